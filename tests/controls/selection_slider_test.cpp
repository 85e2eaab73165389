// The selection slider: Scroll for every value a user's move puts in place,
// Change once at the end of the move, neither for the program's own values;
// the selection kept as set and painted; ticks only when asked for.

#include "controls/SelectionSlider.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using controls::SelectionSlider;

// Records both signals of one slider in a single list, so a test can compare their order as well
// as their values. The range 0 to 30 and the page step 5 are the base of the numbers expected
// below.
class SliderTest : public ::testing::Test {
protected:
    SliderTest()
        : slider(Qt::Horizontal)
    {
        slider.setRange(0, 30);
        slider.setPageStep(5);
        slider.resize(400, 40);
        QObject::connect(&slider, &SelectionSlider::Scroll, [this] { events.push_back(slider.value()); });
        // The range starts at 0, so a Scroll entry is 0 or more and a Change entry is -1 or less;
        // even Change at 0 is distinct, as -1.
        QObject::connect(&slider, &SelectionSlider::Change, [this] { events.push_back(-1 - slider.value()); });
    }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // sendEvent delivers before it returns, so the event can live on the stack and the list is
        // up to date for the next check.
        QMouseEvent e(type, QPointF(at), QPointF(slider.mapToGlobal(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(&slider, &e);
    }

    // Scroll events as the value then in place; Change as -1 - value.
    std::vector<int> events;
    // Declared after the list its connections write to, so it is destroyed first.
    SelectionSlider slider;
};

TEST_F(SliderTest, ADragScrollsAtEachNewValueAndChangesOnceAtTheRelease)
{
    slider.setValue(5);
    mouse(QEvent::MouseButtonPress, slider.pointOfValue(5), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, slider.pointOfValue(12), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, slider.pointOfValue(15), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(slider.mouseMoveUnderWay());
    mouse(QEvent::MouseButtonRelease, slider.pointOfValue(15), Qt::LeftButton, Qt::NoButton);
    // The press on the handle adds nothing; the moves give 12 and 15, and the release gives -1 -
    // 15 = -16.
    EXPECT_EQ(events, (std::vector<int>{12, 15, -16}));
    EXPECT_FALSE(slider.mouseMoveUnderWay());
}

TEST_F(SliderTest, ADragBackToItsStartStillChangesAtTheRelease)
{
    slider.setValue(5);
    mouse(QEvent::MouseButtonPress, slider.pointOfValue(5), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, slider.pointOfValue(9), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, slider.pointOfValue(5), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, slider.pointOfValue(5), Qt::LeftButton, Qt::NoButton);
    // Returning to 5 is itself a new value after 9, so it scrolls; the release then gives -6
    // although the drag ended where it began.
    EXPECT_EQ(events, (std::vector<int>{9, 5, -6}));

    events.clear();
    mouse(QEvent::MouseButtonPress, slider.pointOfValue(5), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, slider.pointOfValue(5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(events, (std::vector<int>{-6})) << "a press without a move still ends with Change";
}

TEST_F(SliderTest, KeysWheelAndGrooveClicksScrollThenChange)
{
    slider.setValue(10);
    QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_EQ(events, (std::vector<int>{11, -12}));

    events.clear();
    QTest::keyClick(&slider, Qt::Key_PageUp);
    // One page up from 11 is 11 + 5 = 16, followed by Change as -17.
    EXPECT_EQ(events, (std::vector<int>{16, -17}));

    events.clear();
    QTest::keyClick(&slider, Qt::Key_End);
    EXPECT_EQ(events, (std::vector<int>{30, -31}));

    events.clear();
    QTest::keyClick(&slider, Qt::Key_End);
    EXPECT_EQ(events, std::vector<int>{}) << "a key that moves nothing is no move";

    events.clear();
    // An angle delta of -120 is one notch down. The value starts at the maximum, so it has room to
    // move.
    QWheelEvent wheel(QPointF(slider.pointOfValue(30)), QPointF(slider.mapToGlobal(slider.pointOfValue(30))), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&slider, &wheel);
    ASSERT_EQ(events.size(), 2u);
    // Only the direction is checked, not how far a notch goes.
    EXPECT_LT(events[0], 30);
    EXPECT_EQ(events[1], -1 - events[0]);

    // A click on the groove away from the handle moves the value and ends there.
    events.clear();
    slider.setValue(0);
    mouse(QEvent::MouseButtonPress, slider.pointOfValue(25), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, slider.pointOfValue(25), Qt::LeftButton, Qt::NoButton);
    // The checks leave open how far the press moves the value and in how many steps, but exactly
    // one entry may be negative: the single Change.
    ASSERT_GE(events.size(), 2u);
    EXPECT_GT(events[0], 0);
    EXPECT_EQ(events.back(), -1 - slider.value());
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](int e) { return e < 0; }), 1);
}

TEST_F(SliderTest, TheProgramsOwnValuesRaiseNothing)
{
    int changed = 0;
    QObject::connect(&slider, &QAbstractSlider::valueChanged, [&changed] { ++changed; });
    slider.setValue(7);
    slider.setValue(30);
    // Lowering the maximum pulls the value from 30 to 20, which is the third valueChanged; Scroll
    // and Change still stay silent.
    slider.setMaximum(20);
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(events, std::vector<int>{});
}

TEST_F(SliderTest, TheSelectionIsKeptAsSetAndPainted)
{
    slider.SelStart(10);
    slider.SelLength(15);
    // The selection ends at 10 + 15 = 25, now past the maximum, and must not be cut to fit.
    slider.setMaximum(20);
    EXPECT_EQ(slider.SelStart(), 10);
    EXPECT_EQ(slider.SelLength(), 15) << "kept beyond a smaller Max";

    slider.SelectRange(false);
    // The reference picture: the later grabs differ from it only in the selection settings, so a
    // difference in pixels comes from the selection.
    const QImage plain = slider.grab().toImage();
    slider.SelectRange(true);
    const QImage shown = slider.grab().toImage();
    EXPECT_NE(plain, shown);
    slider.SelLength(0);
    EXPECT_EQ(slider.grab().toImage(), plain) << "an empty selection paints nothing";
}

TEST_F(SliderTest, TicksOnlyWhenAFrequencyIsGiven)
{
    slider.TickMarks(QSlider::TicksBelow);
    slider.TickFrequency(0);
    EXPECT_EQ(slider.tickPosition(), QSlider::NoTicks);
    // The side chosen earlier is remembered while the frequency is 0 and takes effect once a
    // frequency arrives.
    slider.TickFrequency(2);
    EXPECT_EQ(slider.tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(slider.tickInterval(), 2);
    slider.TickFrequency(0);
    EXPECT_EQ(slider.tickPosition(), QSlider::NoTicks);
    EXPECT_EQ(slider.TickFrequency(), 0);
}

} // namespace

// The preview's fast wind on a stopped clock: FFWD and RWD held with the
// left mouse button step once at the press, once after 0.2 s and then every
// 0.08 s; the release seeks and resumes; the moves that must end do end.
//
// The clock is the program's monotonic clock, stopped: each wait of the
// wind runs the pending events and moves it to the wait's end. The test
// watches the slider's values with the clock reading and posts the release
// (or what ends the wind) once the wanted time is reached.

#include "PreviewKit.h"

#include "platform/core/Clock.h"

#include <QFocusEvent>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <string>

using namespace previewkit;

namespace {

int64_t nowUs()
{
    return std::llround(platform::Clock::now() * 1e6);
}

class PreviewWind : public PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        platform::Clock::setManual(true);
        platform::Clock::setNow(100.0);
    }
    void TearDown() override
    {
        platform::Clock::setManual(false);
        PreviewTest::TearDown();
    }

    // Opens a 30-s file and plays it to `seconds`.
    void playTo(int seconds)
    {
        ASSERT_NE(open(30), nullptr);
        press(ui().PlayAll);
        for (int i = 0; i < seconds * 10; ++i)
            tick();
        ASSERT_EQ(value(), seconds);
        ASSERT_TRUE(player.IsWaveOutOpen());
    }

    // Holds `button` from now; `at` runs once when a step lands at or after
    // `afterUs` microseconds. Returns when the press handler has returned.
    void hold(QPushButton *button, int64_t afterUs, std::function<void()> at)
    {
        const int64_t t0 = nowUs();
        bool done = false;
        const auto c = QObject::connect(ui().Slider1, &QAbstractSlider::valueChanged, [&, t0](int v) {
            const int64_t t = nowUs() - t0;
            steps.emplace_back(t, v);
            if (!done && t >= afterUs) {
                done = true;
                at();
            }
        });
        const int before = clicks();
        mouse(button, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(clicks(), before + 1) << "one click at the press";
        QObject::disconnect(c);
        pump();
    }

    void postRelease(QPushButton *button)
    {
        QCoreApplication::postEvent(button,
                                    new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5),
                                                    QPointF(button->mapToGlobal(QPoint(5, 5))), Qt::LeftButton,
                                                    Qt::NoButton, Qt::NoModifier));
    }

    // The value shown `us` microseconds after the press.
    int valueAt(int64_t us) const
    {
        int v = -1;
        for (const auto &[t, value] : steps)
            if (t <= us)
                v = value;
        return v;
    }

    std::vector<std::pair<int64_t, int>> steps; // (microseconds after the press, value)
};

TEST_F(PreviewWind, HoldingFfwdStepsAtOnceAfterTwoTenthsThenEveryEightyMilliseconds)
{
    playTo(5);
    hold(ui().FFWD, 1000000, [this] { postRelease(ui().FFWD); });
    EXPECT_EQ(valueAt(0), 6);
    EXPECT_EQ(valueAt(190000), 6);
    EXPECT_EQ(valueAt(200000), 7);
    EXPECT_EQ(valueAt(280000), 8);
    EXPECT_EQ(valueAt(1000000), 17);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), (std::pair<int64_t, int>{1000000, 17})) << "no step after the release";
    EXPECT_EQ(steps.size(), 12u);

    EXPECT_FALSE(window->run().keyHeld());
    EXPECT_FALSE(window->run().wasPlaying());
    EXPECT_EQ(value(), 17);
    EXPECT_EQ(window->ClockText, QStringLiteral("00:00:17"));
    EXPECT_TRUE(window->run().playing());
    EXPECT_TRUE(player.IsWaveOutOpen());
    EXPECT_EQ(player.playStartPos(), int64_t(17) * 44100 * 4) << "resumed from the frame of 17 s";
    EXPECT_TRUE(ui().Timer1->isActive());
    EXPECT_FALSE(ui().FFWD->isDown());
}

TEST_F(PreviewWind, RwdMirrorsAndAlwaysResumes)
{
    playTo(20);
    hold(ui().RWD, 1000000, [this] { postRelease(ui().RWD); });
    EXPECT_EQ(valueAt(0), 19);
    EXPECT_EQ(valueAt(190000), 19);
    EXPECT_EQ(valueAt(200000), 18);
    EXPECT_EQ(valueAt(1000000), 8);
    EXPECT_TRUE(window->run().playing());
    EXPECT_EQ(player.playStartPos(), int64_t(8) * 44100 * 4);

    // Held down to the start: it stops at 0 and still resumes on release.
    steps.clear();
    for (int i = 0; i < 10; ++i)
        tick();
    hold(ui().RWD, 10000000, [] {});
    EXPECT_EQ(value(), 0);
    EXPECT_TRUE(window->run().keyHeld()) << "held until the release";
    mouse(ui().RWD, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    pump();
    EXPECT_FALSE(window->run().keyHeld());
    EXPECT_TRUE(window->run().playing());
    EXPECT_EQ(player.playStartPos(), 0);
}

TEST_F(PreviewWind, AClickMovesExactlyOneSecond)
{
    ASSERT_NE(open(30), nullptr);
    for (QPushButton *b : {ui().FFWD, ui().RWD}) {
        SCOPED_TRACE(b == ui().FFWD ? "FFWD" : "RWD");
        ui().Slider1->setValue(10);
        steps.clear();
        postRelease(b); // handled in the wind's first pause
        hold(b, 0, [] {});
        EXPECT_EQ(value(), b == ui().FFWD ? 11 : 9);
        EXPECT_EQ(steps.size(), 1u);
        EXPECT_FALSE(window->run().keyHeld());
        EXPECT_FALSE(window->run().playing()) << "nothing played before";
        EXPECT_EQ(fileFrame(), int64_t(value()) * 44100);
    }
}

TEST_F(PreviewWind, TheRightButtonAndSpaceDoNothing)
{
    ASSERT_NE(open(30), nullptr);
    ui().Slider1->setValue(10);
    for (QPushButton *b : {ui().FFWD, ui().RWD}) {
        mouse(b, QEvent::MouseButtonPress, QPoint(5, 5), Qt::RightButton, Qt::RightButton);
        mouse(b, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::RightButton, Qt::NoButton);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    }
    EXPECT_EQ(value(), 10);
    EXPECT_EQ(clicks(), 0);
    EXPECT_FALSE(window->run().keyHeld());
}

TEST_F(PreviewWind, FfwdHeldToTheEndAfterPlayingStaysStoppedUntilStop)
{
    playTo(25);
    hold(ui().FFWD, 10000000, [] {});
    EXPECT_EQ(value(), 30);
    mouse(ui().FFWD, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    pump();
    EXPECT_FALSE(window->run().keyHeld());
    EXPECT_FALSE(player.IsWaveOutOpen()) << "no resume at the end";
    EXPECT_TRUE(window->run().playing());
    EXPECT_FALSE(ui().Timer1->isActive());
    EXPECT_FALSE(ui().PlayAll->isEnabled());
    EXPECT_FALSE(ui().CloseForm->isEnabled());
    EXPECT_TRUE(press(ui().Stop_It));
    EXPECT_FALSE(window->run().playing());
    EXPECT_TRUE(ui().PlayAll->isEnabled());
    EXPECT_TRUE(ui().CloseForm->isEnabled());
    EXPECT_EQ(value(), 30);
}

struct EndingCase {
    const char *name;
    std::function<void(Preview_OutWave &)> end;
};

void PrintTo(const EndingCase &c, std::ostream *os)
{
    *os << c.name;
}

class PreviewWindEnds : public PreviewWind, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(PreviewWindEnds, AsItsReleaseWould)
{
    playTo(5);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.data()));
    hold(ui().FFWD, 500000, [this] { GetParam().end(*window); });
    EXPECT_FALSE(window->run().keyHeld());
    EXPECT_EQ(value(), 11) << "the step at 0.52 s was the last";
    EXPECT_TRUE(window->run().playing());
    EXPECT_EQ(player.playStartPos(), int64_t(11) * 44100 * 4);
    EXPECT_FALSE(ui().FFWD->isDown());
    // A release that comes afterwards changes nothing.
    const int startsBefore = starts();
    mouse(ui().FFWD, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(starts(), startsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, PreviewWindEnds,
    ::testing::Values(EndingCase{"FocusLost",
                                 [](Preview_OutWave &w) {
                                     QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                                     QCoreApplication::sendEvent(w.ui().FFWD, &out);
                                 }},
                      EndingCase{"WindowDeactivated",
                                 [](Preview_OutWave &w) {
                                     // Another window of the desktop takes the activation.
                                     auto *other = new QWidget;
                                     other->setAttribute(Qt::WA_DeleteOnClose);
                                     other->show();
                                     other->activateWindow();
                                     QObject::connect(&w, &QObject::destroyed, other, &QWidget::close);
                                 }},
                      EndingCase{"ButtonDisabled", [](Preview_OutWave &w) { w.ui().FFWD->setEnabled(false); }},
                      EndingCase{"ButtonHidden", [](Preview_OutWave &w) { w.ui().FFWD->hide(); }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PreviewWind, ACloseRequestDuringAWindIsIgnored)
{
    playTo(5);
    bool closed = true;
    hold(ui().FFWD, 500000, [this, &closed] {
        closed = window->close();
        postRelease(ui().FFWD);
    });
    EXPECT_FALSE(closed);
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->unloaded());
    EXPECT_TRUE(window->run().playing());
    EXPECT_TRUE(window->close()) << "once released, the window closes";
}

} // namespace

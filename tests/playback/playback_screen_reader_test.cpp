// The preview and the juke-box as a screen reader meets them: windows, not
// areas of the main window; a clock that is one text, the time it shows; a
// style switch named by what it chooses; count lists labelled by their
// options; sliders that a value set through the reader moves as the user's
// own move does.

#include "ClickByName.h"
#include "JukeKit.h"
#include "PreviewKit.h"

#include "platform/core/ProgramFolder.h"

#include "playback/PlayJukeBox.h"
#include "shared/core/TextNumbers.h"

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

using namespace previewkit;

namespace {

using jukekit::SilentMedia;
using playback::PlayJukeBox;

// Opens the preview and the juke-box and questions them through Qt's accessibility interfaces, so
// each check sees the role, name, description, relation or value that a screen reader would get.
// The preview opens first in most tests and is reached through `window` and ui(), while
// openJukeBox() leaves the second window in `box`. setThroughReader() writes a slider's value by
// the accessible route, and the tests then compare the player, the clock and the run state.
// ScreenReaderWalk derives from this fixture to repeat the broader checks in each language. The
// language and the program folder are shared by the whole process, so the fixtures set them before
// any window opens.
class ScreenReader : public PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        shared::SetLanguage(QStringLiteral("US"));
    }
    void TearDown() override
    {
        // The juke-box was opened on `main`, so it goes before the base fixture is taken down. In
        // a test that never opened one the pointer is null and the delete does nothing.
        delete box.data();
        PreviewTest::TearDown();
    }

    PlayJukeBox &openJukeBox()
    {
        // The two paths are appended, so a second call in one test would leave four entries.
        main.entries << QStringLiteral("/music/1.wav") << QStringLiteral("/music/2.wav");
        box = PlayJukeBox::open(main, [] { return new SilentMedia; });
        return *box;
    }

    // Qt keeps the returned interface in its own cache, so callers must not delete it.
    static QAccessibleInterface *reader(QWidget *w) { return QAccessible::queryAccessibleInterface(w); }

    // Sets `slider` to `value` through its accessible value interface.
    static void setThroughReader(QWidget *slider, int value)
    {
        // The pointer is null for a control that exposes no value. The assertion then leaves only
        // this helper, and the calling test runs on to its own checks.
        QAccessibleValueInterface *v = reader(slider)->valueInterface();
        ASSERT_NE(v, nullptr);
        v->setCurrentValue(value);
    }

    // Turns null by itself if the window is destroyed earlier, which keeps the delete in
    // TearDown() from running twice on one object.
    QPointer<PlayJukeBox> box;
};

TEST_F(ScreenReader, ThePreviewAndTheJukeBoxAreWindows)
{
    ASSERT_NE(open(30), nullptr);
    EXPECT_EQ(reader(window.data())->role(), QAccessible::Window);
    EXPECT_EQ(reader(window.data())->text(QAccessible::Name), QStringLiteral(" Sonvarik - Trial run"));
    PlayJukeBox &juke = openJukeBox();
    EXPECT_EQ(reader(&juke)->role(), QAccessible::Window);
    EXPECT_EQ(reader(&juke)->text(QAccessible::Name), QStringLiteral(" Juke-Box"));
}

TEST_F(ScreenReader, TheClockIsOneTextThatFollowsTheTimeItShows)
{
    ASSERT_NE(open(30), nullptr);
    QAccessibleInterface *clock = reader(ui().Clock);
    EXPECT_EQ(clock->role(), QAccessible::StaticText);
    EXPECT_EQ(clock->childCount(), 0) << "its picture cells are not shown on their own";
    press(ui().PlayAll);
    // 12.5 seconds must read as 12: the clock drops the fraction and does not round up.
    tick(12500);
    EXPECT_EQ(clock->text(QAccessible::Name), QStringLiteral("00:00:12"));
    // The slider is moved while the sound still plays, so after Stop the clock has to show the
    // slider's 25 seconds and not the 12 it had reached.
    ui().Slider1->setValue(25);
    press(ui().Stop_It);
    EXPECT_EQ(clock->text(QAccessible::Name), QStringLiteral("00:00:25"));
}

TEST_F(ScreenReader, TheClockReadsTheLoadsTimeAndNothingEmptyStandsUnderIt)
{
    ASSERT_NE(open(30), nullptr);
    // Before the first Play, what a reader finds in the clock's frame.
    QAccessibleInterface *frame = reader(ui().Frame2);
    QStringList texts;
    // Gathers the visible static texts that are direct children of the frame. Comparing the whole
    // list with a single entry catches an empty text as well as a second one beside the clock.
    for (int i = 0; i < frame->childCount(); ++i) {
        QAccessibleInterface *child = frame->child(i);
        if (child->role() == QAccessible::StaticText && !child->state().invisible)
            texts << child->text(QAccessible::Name);
    }
    EXPECT_EQ(texts, QStringList{QStringLiteral("00:00:00")});
}

// Every window of the sound, in each language: no control without a name.
class ScreenReaderWalk : public ScreenReader, public ::testing::WithParamInterface<const char *> {
protected:
    void SetUp() override
    {
        // The base SetUp() chooses US, so the parameter's language has to be set after it. The
        // program folder comes before the language, whose table is looked for there.
        ScreenReader::SetUp();
        platform::setProgramFolder(QStringLiteral(SONVARIK_BINARY_DIR));
        shared::SetLanguage(QString::fromLatin1(GetParam()));
        // Stops the test if the language was not taken over; otherwise the FR run could pass while
        // checking English windows.
        ASSERT_EQ(shared::declare().Language, QString::fromLatin1(GetParam()));
    }
    void TearDown() override
    {
        // The windows close first, while their language is still in force, and only then do the
        // shared language and folder go back for the next test.
        ScreenReader::TearDown();
        shared::SetLanguage(QStringLiteral("US"));
        platform::setProgramFolder(QString());
    }
};

TEST_P(ScreenReaderWalk, NamesEveryControlOfThePreviewAndTheJukeBox)
{
    ASSERT_NE(open(30), nullptr);
    // Comparing with an empty list, instead of testing a flag, makes a failure print the controls
    // that have no name.
    EXPECT_EQ(testsupport::unnamedControls(window.data()), QStringList());
    press(ui().PlayAll);
    tick(1500);
    EXPECT_EQ(testsupport::unnamedControls(window.data()), QStringList()) << "playing";
    press(ui().Stop_It);
    EXPECT_EQ(testsupport::unnamedControls(&openJukeBox()), QStringList());
}

// The markers set with the keys: the slider moved by arrows, then Begin
// and End pressed with Space. A reader hears the selection's times beside
// the slider's name, in the language in force.
TEST_P(ScreenReaderWalk, TheTrackTimeSliderStatesTheSelection)
{
    ASSERT_NE(open(30), nullptr);
    controls::SelectionSlider *slider = ui().Slider1;
    // Moves forward only: Right is pressed until the value reaches `seconds`, and a slider already
    // there gets no key. The calls must therefore come in rising order, 5 and then 12.
    const auto moveTo = [slider](int seconds) {
        slider->setFocus();
        while (slider->value() < seconds)
            QTest::keyClick(slider, Qt::Key_Right);
    };
    const auto pressBySpace = [](QPushButton *button) {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    };
    moveTo(5);
    pressBySpace(ui().Begin_Selection);
    moveTo(12);
    pressBySpace(ui().End_Selection);
    ASSERT_EQ(slider->SelStart(), 5);
    // The slider stores a length, not an end: 12 - 5 = 7. The description has to turn it back into
    // the end time, 00:00:12.
    ASSERT_EQ(slider->SelLength(), 7);
    const bool french = QString::fromLatin1(GetParam()) == QLatin1String("FR");
    EXPECT_EQ(reader(slider)->text(QAccessible::Description),
              french ? QStringLiteral("Sélection de 00:00:05 à 00:00:12")
                     : QStringLiteral("Selection from 00:00:05 to 00:00:12"));
    // The name stays the plain track time label, so the selection is told in the description
    // alone.
    EXPECT_EQ(reader(slider)->text(QAccessible::Name), shared::GetLocalString(shared::txt::TrackTime));
}

// The generator ends each test's name with US or FR in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Languages, ScreenReaderWalk, ::testing::Values("US", "FR"),
                         [](const auto &info) { return std::string(info.param); });

TEST_F(ScreenReader, TheClockStyleSwitchIsNamedByWhatItChooses)
{
    ASSERT_NE(open(30), nullptr);
    const QString name = shared::GetLocalString(shared::txt::ClockDigitStyle);
    EXPECT_EQ(name, QStringLiteral("Clock digits: plain or with unlit segments"));
    EXPECT_EQ(reader(ui().DisplayHL)->text(QAccessible::Name), name);
    EXPECT_EQ(ui().DisplayHL->toolTip(), name);
    EXPECT_NE(reader(ui().DisplayHL)->text(QAccessible::Name), ui().Frame2->title());
}

TEST_F(ScreenReader, EachCountListIsLabelledByItsOption)
{
    PlayJukeBox &juke = openJukeBox();
    const std::pair<QComboBox *, QRadioButton *> rows[] = {{juke.ui().RepeatAll_Value, juke.ui().RepeatAll},
                                                           {juke.ui().RepeatSong_Value, juke.ui().RepeatSong}};
    // Asks for the objects that label the list. The option's text needs only to be among them, so
    // a further label does not fail the test.
    for (const auto &[list, option] : rows) {
        QStringList labels;
        for (const auto &[label, relation] : reader(list)->relations(QAccessible::Label))
            labels << label->text(QAccessible::Name);
        EXPECT_TRUE(labels.contains(option->text()))
            << list->objectName().toStdString() << ": " << labels.join(QStringLiteral(", ")).toStdString();
    }
}

// ---- sliders moved through the reader ----

TEST_F(ScreenReader, ThePositionSetWhileIdleSeeksThere)
{
    ASSERT_NE(open(30), nullptr);
    setThroughReader(ui().Slider1, 12);
    pump();
    EXPECT_EQ(value(), 12);
    // 12 seconds at 44100 frames a second is frame 529200.
    EXPECT_EQ(fileFrame(), 12 * 44100);
    EXPECT_EQ(window->ClockText, QStringLiteral("00:00:12"));
    // A value set through the reader comes without a mouse press or release, so the seek must not
    // leave a drag open, nor start playback.
    EXPECT_FALSE(window->run().dragging());
    EXPECT_FALSE(window->run().playing());
}

TEST_F(ScreenReader, ThePositionSetWhilePlayingPausesOnceAndResumesThere)
{
    ASSERT_TRUE(openPlaying(30));
    // Opening in the playing state has already used the player, so the counts are taken here and
    // compared by difference.
    const int startsBefore = starts();
    const int stopsBefore = stops();
    setThroughReader(ui().Slider1, 20);
    pump();
    EXPECT_EQ(value(), 20);
    EXPECT_EQ(stops(), stopsBefore + 1);
    EXPECT_EQ(starts(), startsBefore + 1);
    // The player's position is in bytes: 20 seconds x 44100 frames x 4 bytes a frame = 3528000.
    EXPECT_EQ(player.playStartPos(), 20 * 44100 * 4);
    EXPECT_TRUE(window->run().playing());
    EXPECT_FALSE(window->run().dragging());
}

TEST_F(ScreenReader, TheBalanceAndTheStyleSwitchSetThroughTheReaderTakeEffect)
{
    ASSERT_NE(open(30), nullptr);
    setThroughReader(ui().Balance, 10);
    EXPECT_EQ(window->LeftVolume, 0);
    EXPECT_EQ(window->RightVolume, 32767);
    // The volume packs the right channel in the high 16 bits and the left in the low 16: 32767 is
    // 0x7FFF, and a left of 0 gives 0x7FFF0000.
    EXPECT_EQ(player.volume(), 0x7FFF0000u);
    setThroughReader(ui().DisplayHL, 0);
    EXPECT_EQ(window->ClockStyle, 0);
    EXPECT_EQ(window->clockCells()[0], 101) << "digits with their unlit segments";
}

} // namespace

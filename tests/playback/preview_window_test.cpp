// The preview window on the fake back end: opening, the main window's lock,
// the transport, following playback and its end, drags and keys, markers
// and selection, the clock, unloading.

#include "PreviewKit.h"

#include "ClickByName.h"
#include "InLanguage.h"
#include "TestSupport.h"

#include "controls/Label3D.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RegistryStore.h"
#include "shared/Resources.h"
#include "shared/WindowRegistry.h"
#include "shared/core/SoundErrorTexts.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <optional>

#include <string>

using namespace previewkit;

namespace {

// ---- opening ----

struct OpenCase {
    // Length of the wave file opened for the case. It is also the expected slider maximum, since
    // the slider counts whole seconds.
    int seconds;
    const char *status; // after the path
    // Expected tick spacing in seconds; 0 stands for a slider without tick marks, which the test
    // turns into NoTicks instead of TicksBelow.
    int ticks;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the result when a case
// fails, in place of the raw bytes of the struct.
void PrintTo(const OpenCase &c, std::ostream *os)
{
    *os << c.seconds << " s";
}

class PreviewOpening : public PreviewTest, public ::testing::WithParamInterface<OpenCase> {};

// Opens a file of the given length and compares what the load derives from it: the status text,
// the slider's range, ticks and steps, and the duration held by the run state. The range starts at
// 0 and ends at the length, so a 30 s file has 31 slider positions.
TEST_P(PreviewOpening, StatusSliderAndTicks)
{
    const OpenCase &c = GetParam();
    ASSERT_NE(open(c.seconds), nullptr);
    EXPECT_EQ(statusText(), shared::declare().InputFile + QString::fromUtf8(c.status));
    EXPECT_EQ(ui().Slider1->maximum(), c.seconds);
    EXPECT_EQ(ui().Slider1->minimum(), 0);
    EXPECT_EQ(ui().Slider1->TickFrequency(), c.ticks);
    EXPECT_EQ(ui().Slider1->tickPosition(), c.ticks == 0 ? QSlider::NoTicks : QSlider::TicksBelow);
    EXPECT_EQ(ui().Slider1->singleStep(), 1);
    EXPECT_EQ(ui().Slider1->pageStep(), 5);
    EXPECT_EQ(window->run().duration(), c.seconds);
}

// The lengths sit around the points where the ticks change: 10 s still has none, 11 s has one a
// second, 30 s and 50 s have one every 2 s and 205 s one every 10 s. The last row also checks the
// minutes, 205 s being 3 × 60 + 25, shown as 00:03:25.
INSTANTIATE_TEST_SUITE_P(
    Lengths, PreviewOpening,
    ::testing::Values(OpenCase{5, " - 00:00:05 - [5 sec]", 0}, OpenCase{10, " - 00:00:10 - [10 sec]", 0},
                      OpenCase{11, " - 00:00:11 - [11 sec]", 1}, OpenCase{30, " - 00:00:30 - [30 sec]", 2},
                      OpenCase{50, " - 00:00:50 - [50 sec]", 2}, OpenCase{205, " - 00:03:25 - [205 sec]", 10}));

// Pins the state right after the load, before anything is pressed. The clock text is still empty,
// its cells are all 0 and the timer is at rest, because nothing has updated the clock yet; the
// later clock tests start from here.
TEST_F(PreviewTest, LoadSetsCaptionTextsVolumeAndLeavesTheClockAndTimerAlone)
{
    shared::declare().AppTitle = QStringLiteral("Sonvarik");
    ASSERT_NE(open(30), nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral(" Sonvarik - Trial run"));
    EXPECT_TRUE(window->isVisible());
    // The main window is its parent, yet it is a top-level window of its own: the parent gives
    // ownership, not embedding.
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), main.widget());
    EXPECT_EQ(shared::windows().PreviewWindow, window.data());
    EXPECT_EQ(ui().Frame2->title(), QStringLiteral("Timer"));
    EXPECT_EQ(ui().Label3DLeft->Caption(), QStringLiteral("Left"));
    EXPECT_EQ(ui().Label3DRight->Caption(), QStringLiteral("Right"));
    EXPECT_EQ(ui().PlayAll->toolTip(), QStringLiteral("Play"));
    EXPECT_EQ(ui().FFWD->toolTip(), QStringLiteral("Fast forward"));
    EXPECT_EQ(window->ClockStyle, 36);
    EXPECT_EQ(ui().DisplayHL->value(), 1);
    EXPECT_EQ(ui().Balance->value(), 0);
    // The stream volume packs both channels into one word, the left in the low 16 bits and the
    // right in the high 16. 0x7FFF in each half is 32767, the value the fields below must agree
    // with.
    EXPECT_EQ(player.volume(), 0x7FFF7FFFu);
    EXPECT_EQ(window->Volume, 32767);
    EXPECT_EQ(window->LeftVolume, 32767);
    EXPECT_EQ(window->RightVolume, 32767);
    EXPECT_FALSE(ui().Timer1->isActive());
    EXPECT_EQ(ui().Timer1->interval(), 100);
    EXPECT_EQ(window->ClockText, QString());
    // Zero in a cell means that no resource bitmap has been chosen for it; the design pictures
    // show until the first clock update.
    EXPECT_EQ(window->clockCells(), (std::array<int, 8>{}));
    EXPECT_EQ(fileFrame(), 0);
    EXPECT_EQ(clicks(), 0);

    // Escape does nothing: a plain window, not a dialog.
    QTest::keyClick(window.data(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
}

// Checks the names that assistive tools and the tests' own lookup rely on. A control added without
// an accessible name makes the first list non-empty, and the list then tells which one it was.
TEST_F(PreviewTest, EveryControlHasARoleAndAName)
{
    ASSERT_NE(open(30), nullptr);
    EXPECT_EQ(testsupport::unnamedControls(window.data()), QStringList());
    for (const char *name : {"Previous marker", "Next marker", "Play", "Stop playing", "Play selection",
                             "Set begin selection marker", "Set end selection marker", "Audio test", "Close",
                             "Fast rewind", "Fast forward", "Track time", "Left/Right", "Timer"})
        EXPECT_NE(testsupport::findControl(window.data(), QString::fromUtf8(name)), nullptr) << name;
    // The clock has a readable name from the load on, although ClockText is still empty then. The
    // update that follows at slider value 0 must leave that name as it is.
    EXPECT_EQ(testsupport::accessibleName(ui().Clock), QStringLiteral("00:00:00")) << "the time of the load";
    window->UpdateClock();
    EXPECT_EQ(testsupport::accessibleName(ui().Clock), QStringLiteral("00:00:00"));
}

// ---- lock and unlock ----

TEST_F(PreviewTest, LocksAndUnlocksExactlyTheListedControls)
{
    using C = Control;
    // While the preview is open these controls of the main window are off. A control that joins or
    // leaves the lock has to be moved between this list and the next.
    const std::vector<C> locked = {C::DriveList,      C::FolderList, C::FileList,    C::TagAll,    C::PlaySelection0,
                                   C::PlaySelection1, C::JobList,    C::UnSelect,    C::EmptyList, C::Preview,
                                   C::Quit,           C::MainMenus,  C::JukeBox_Cmd, C::Start};
    // The about box, the configuration and the output choices stay usable.
    const std::vector<C> kept = {C::About_Cmd, C::Config_Cmd, C::ChannelInfo, C::OutputSampleRate,
                                 C::OutputBitResolution};
    // Two passes, because three of the locked buttons depend on the file list: after the close,
    // TagAll and both PlaySelection buttons come back only if the list has rows. The other locked
    // controls come back in both passes.
    for (const bool rows : {true, false}) {
        SCOPED_TRACE(rows ? "file list with rows" : "empty file list");
        main.rows = rows;
        // The fake main window keeps its records between openings, so they are emptied here;
        // otherwise states left by the first pass could satisfy the checks of the second.
        main.switches.clear();
        main.enabled.clear();
        ASSERT_NE(open(5), nullptr);
        for (C c : locked)
            EXPECT_FALSE(main.isEnabled(c)) << shared::mainControlName(c).toStdString();
        for (C c : kept)
            EXPECT_TRUE(main.isEnabled(c)) << shared::mainControlName(c).toStdString();

        // The window object outlives this call, since its deletion is deferred. That is why it can
        // still be asked for its visibility on the next line.
        window->close();
        EXPECT_FALSE(window->isVisible());
        for (C c : locked) {
            // The expected state differs for these three: with an empty list they must stay
            // disabled after the unlock, as there is nothing to tag or play.
            const bool fileListButton = c == C::TagAll || c == C::PlaySelection0 || c == C::PlaySelection1;
            EXPECT_EQ(main.isEnabled(c), fileListButton ? rows : true) << shared::mainControlName(c).toStdString();
        }
        for (C c : kept)
            EXPECT_TRUE(main.isEnabled(c)) << shared::mainControlName(c).toStdString();
        // Deferred deletions wait for an event loop to take them up. The test body runs outside
        // one, so they are sent by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << "deleted once its handlers have returned";
    }
}

// ---- transport ----

// The enabled state of the eleven buttons in this order: Previous_Marker,
// Next_Marker, PlayAll, Stop_It, PlaySelection, Begin_Selection,
// End_Selection, AudioTest, CloseForm, RWD, FFWD.
struct TransportCase {
    const char *name;
    // The words run from left to right, separated by spaces. For example, "v10 B v20 E L t10 S"
    // selects 10 to 20 s, plays the selection for ten ticks, which is 1 s, and stops at 11 s.
    const char *steps; // words: vN (slider and file to N s), P play, S stop, L play selection, B / E selection
                       // buttons, tN (N ticks of 100 ms), L! (the play-selection handler called directly)
    const char *buttons;
    // Expected playing flag, which is also the expected state of the timer: the table has no row
    // in which one is on without the other.
    bool playing;
    bool selectionMode;
    // Expected slider value in seconds after the last word, rounded from the play position; 2.7 s
    // of playing shows 3.
    int slider;
};

void PrintTo(const TransportCase &c, std::ostream *os)
{
    *os << c.name;
}

class PreviewTransport : public PreviewTest, public ::testing::WithParamInterface<TransportCase> {};

// Interprets the words of the case one after the other on a fresh window with a 30 s file, then
// compares the eleven buttons, both flags, the slider and the timer in one go. A word it does not
// know fails the test, so a typing error in the table cannot pass as a step that does nothing.
TEST_P(PreviewTransport, ButtonsAndState)
{
    const TransportCase &c = GetParam();
    ASSERT_NE(open(30), nullptr);
    // Empty parts are skipped, so the empty string of the "Loaded" row gives no step at all and
    // each word has a first character to look at.
    for (const QString &word : QString::fromUtf8(c.steps).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QChar k = word.at(0);
        if (k == QLatin1Char('v')) {
            // Setting the slider from the program does not move the file, so the file is sought
            // separately, at 44,100 frames a second. Without the seek, playback would start from
            // the old place and the expected slider values would not hold.
            ui().Slider1->setValue(word.mid(1).toInt());
            player.SeekSample(int64_t(word.mid(1).toInt()) * 44100);
        } else if (word == QLatin1String("P"))
            press(ui().PlayAll);
        else if (word == QLatin1String("S"))
            press(ui().Stop_It);
        else if (word == QLatin1String("L"))
            press(ui().PlaySelection);
        else if (word == QLatin1String("L!"))
            window->PlaySelection_Click();
        else if (word == QLatin1String("B"))
            press(ui().Begin_Selection);
        else if (word == QLatin1String("E"))
            press(ui().End_Selection);
        else if (k == QLatin1Char('t'))
            for (int i = word.mid(1).toInt(); i > 0; --i)
                tick();
        else
            FAIL() << "unknown step " << word.toStdString();
    }
    const Preview_OutWave::Controls &u = ui();
    // One character for each button, 1 for enabled. Comparing a whole string shows the complete
    // pattern on failure, not just the first button that differs. The order of the loop must match
    // the order of the strings in the table.
    std::string buttons;
    for (QPushButton *b : {u.Previous_Marker, u.Next_Marker, u.PlayAll, u.Stop_It, u.PlaySelection, u.Begin_Selection,
                           u.End_Selection, u.AudioTest, u.CloseForm, u.RWD, u.FFWD})
        buttons += b->isEnabled() ? '1' : '0';
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(window->run().playing(), c.playing);
    EXPECT_EQ(window->run().selectionMode(), c.selectionMode);
    EXPECT_EQ(value(), c.slider);
    EXPECT_EQ(ui().Timer1->isActive(), c.playing);
}

// Some rows worked out: "t95" after a start at 10 s reaches 19.5 s, which rounds to 20 and ends
// the selection; "v12 P t3" is at 12.3 s and shows 12; "t310" is 31 s, beyond the 30 s file, so
// the slider is back at 0. In "v30 B L!" the play-selection button is disabled, so the handler is
// called directly to show that it refuses by itself.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PreviewTransport,
    ::testing::Values(TransportCase{"Loaded", "", "11110110111", false, false, 0},
                      TransportCase{"Playing", "P", "11010110011", true, false, 0},
                      TransportCase{"PlayingAfterTicks", "P t27", "11010110011", true, false, 3},
                      TransportCase{"Stopped", "P t27 S", "11110110111", false, false, 3},
                      TransportCase{"StopWhileIdleKeepsTheSlider", "v12 S", "11110110111", false, false, 12},
                      TransportCase{"PlayAtTheEndRewinds", "v30 P", "11010110011", true, false, 0},
                      TransportCase{"SelectionSet", "v10 B v20 E", "11111111111", false, false, 20},
                      TransportCase{"PlayingTheSelection", "v10 B v20 E L", "11010110011", true, true, 20},
                      TransportCase{"SelectionStopped", "v10 B v20 E L t10 S", "11111111111", false, false, 11},
                      TransportCase{"SelectionPlayedToItsEnd", "v10 B v20 E L t95", "11111111111", false, false, 20},
                      TransportCase{"PlayAllKeepsSelectionModeOff", "v10 B v20 E v12 P t3", "11010110011", true, false,
                                    12},
                      TransportCase{"SelectionSetWhilePlaying", "P v10 B v20 E", "11010110011", true, false, 20},
                      TransportCase{"SelectedWhilePlayingThenStop", "P v10 B v20 E S", "11111111111", false, false, 20},
                      TransportCase{"EmptySelectionDisables", "v10 B v20 E v25 B", "11110110111", false, false, 25},
                      TransportCase{"SelectionAtTheEndDoesNothing", "v30 B L!", "11110110111", false, false, 30},
                      TransportCase{"PlayedToTheEnd", "P t310", "11110110111", false, false, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// The click belongs to the user's press, not to the action. What the program does on its own, such
// as ending a selection or stopping before a marker jump, must leave the counter alone.
TEST_F(PreviewTest, EveryButtonClicksOnceAndTheProgramsOwnCallsAreSilent)
{
    ASSERT_NE(open(30), nullptr);
    // The order matters: PlayAll disables itself when it starts, and Stop_It comes last so that
    // the loop leaves the transport idle for the selection that follows.
    for (QPushButton *b : {ui().Next_Marker, ui().Previous_Marker, ui().Begin_Selection, ui().End_Selection,
                           ui().PlayAll, ui().Stop_It}) {
        const int before = clicks();
        ASSERT_TRUE(press(b)) << b->objectName().toStdString();
        EXPECT_EQ(clicks(), before + 1) << b->objectName().toStdString();
    }
    // The timer, the selection's end and a marker jump's stop play none of their own.
    select(10, 12);
    const int before = clicks();
    press(ui().PlaySelection);
    // Thirty ticks are 3 s, well past the end of the 2 s selection, so the automatic stop has
    // surely happened before the count is read.
    for (int i = 0; i < 30; ++i)
        tick();
    EXPECT_FALSE(window->run().playing());
    EXPECT_EQ(clicks(), before + 1);
    press(ui().PlayAll);
    press(ui().Next_Marker);
    // Two more than the previous count, for the presses of PlayAll and Next_Marker. A third would
    // mean that the stop inside the jump had clicked as well.
    EXPECT_EQ(clicks(), before + 3);
}

// ---- following playback and its end ----

TEST_F(PreviewTest, TheSliderAndClockFollowThePlayPosition)
{
    ASSERT_NE(open(30), nullptr);
    press(ui().PlayAll);
    // The argument is the sound time in milliseconds; without one a tick stands for a single timer
    // period of 100 ms.
    tick(12500);
    EXPECT_EQ(value(), 12) << "12.5 s rounds to the even neighbour";
    EXPECT_EQ(window->ClockText, QStringLiteral("00:00:12"));
    // The label stays empty while the whole file plays; it reads "SEL" only during the playback of
    // a selection.
    EXPECT_EQ(ui().Timing->text(), QString());
    tick(1000);
    EXPECT_EQ(value(), 14) << "13.5 s";
    EXPECT_EQ(window->ClockText, QStringLiteral("00:00:14"));
    // The cells hold bitmap numbers: 137 plus the digit, and 147 for a colon. 00:00:14 thus ends
    // in 138 for the 1 and 141 for the 4.
    EXPECT_EQ(window->clockCells(), (std::array<int, 8>{137, 137, 147, 137, 137, 147, 138, 141}));
}

// The end comes in two steps that are checked apart. The player closes the device once the last
// buffer is played, and the timer tick after that finds it closed and puts the slider, the clock,
// the buttons and the file back to the start.
TEST_F(PreviewTest, AfterTheLastBufferTheTransportGoesBackToIdleAtZero)
{
    ASSERT_NE(open(30), nullptr);
    press(ui().PlayAll);
    // 29.9 s of a 30 s file: the sound is not finished, so the transport must still be playing
    // although the rounded position would already read 30.
    tick(29900);
    EXPECT_TRUE(window->run().playing());
    play(1500);
    EXPECT_FALSE(player.IsWaveOutOpen()) << "the device closed after the last buffer";
    tick();
    EXPECT_EQ(value(), 0);
    EXPECT_EQ(window->ClockText, QStringLiteral("00:00:00"));
    EXPECT_FALSE(window->run().playing());
    EXPECT_FALSE(ui().Timer1->isActive());
    EXPECT_TRUE(ui().PlayAll->isEnabled());
    EXPECT_TRUE(ui().CloseForm->isEnabled());
    EXPECT_EQ(fileFrame(), 0);
}

// The selection's end is judged by the rounded position, not by the exact frame, so playback stops
// half a second before the end marker. The test counts the ticks to pin that moment.
TEST_F(PreviewTest, ASelectionOfTenToTwentyStopsAtNineteenAndAHalfSeconds)
{
    ASSERT_NE(open(30), nullptr);
    select(10, 20);
    press(ui().PlaySelection);
    // The start position is the frame number times 4: 10 s at 44,100 frames a second is frame
    // 441,000.
    EXPECT_EQ(player.playStartPos(), 441000 * 4);
    int64_t ms = 0;
    // The limit of 20 s ends the loop if the selection should fail to stop; the count below then
    // reports the failure instead of the test hanging.
    while (window->run().playing() && ms < 20000) {
        tick();
        ms += 100;
        // Asked again after the tick, since that tick may have been the one that ended the
        // selection and cleared the label.
        if (window->run().playing()) {
            EXPECT_EQ(ui().Timing->text(), QStringLiteral("SEL"));
        }
    }
    EXPECT_EQ(ms, 9500) << "10 s + 9.5 s: the position rounds to 20";
    EXPECT_EQ(value(), 20);
    EXPECT_EQ(ui().Timing->text(), QString());
    EXPECT_FALSE(window->run().selectionMode());
    // The end marker itself still counts as inside the selection, so 20 s is drawn with the second
    // set of bitmaps: 148 plus the digit, and 158 for a colon.
    EXPECT_EQ(window->clockCells(), (std::array<int, 8>{148, 148, 158, 148, 148, 158, 150, 148})) << "yellow 00:00:20";
    EXPECT_TRUE(ui().PlaySelection->isEnabled());
    EXPECT_TRUE(ui().AudioTest->isEnabled());
}

// ---- drags and keys ----

TEST_F(PreviewTest, ADragWhilePlayingStopsOnceAndResumesWhereItWasReleased)
{
    ASSERT_TRUE(openPlaying(50));
    ASSERT_EQ(value(), 5);
    const int startsBefore = starts();
    const int stopsBefore = stops();
    // Four moves in a single drag. Only the first finds the sound playing and stops it; the
    // release starts it again at the last value, 15 × 44,100 = 661,500 frames.
    drag({12, 13, 14, 15});
    EXPECT_EQ(stops(), stopsBefore + 1) << "stopped once, at the first move";
    EXPECT_EQ(starts(), startsBefore + 1);
    EXPECT_EQ(player.playStartPos(), 661500 * 4) << "resumed from frame 661,500";
    EXPECT_TRUE(window->run().playing());
    EXPECT_FALSE(window->run().dragging());
    EXPECT_FALSE(window->run().wasPlaying());
    EXPECT_TRUE(ui().Timer1->isActive());
    EXPECT_EQ(clicks(), 1) << "the slider makes no click";
}

// The value at the release equals the value at the press. The resume must therefore hang on the
// release itself; a comparison of the two values would see no change and leave the sound stopped.
TEST_F(PreviewTest, ADragThatEndsWhereItStartedStillResumes)
{
    ASSERT_TRUE(openPlaying(50));
    drag({8, 5});
    EXPECT_FALSE(window->run().dragging());
    EXPECT_TRUE(window->run().playing());
    EXPECT_TRUE(player.IsWaveOutOpen());
    EXPECT_EQ(player.playStartPos(), 5 * 44100 * 4);
}

TEST_F(PreviewTest, ADragInASelectionPlaybackResumesInsideAndStopsOutside)
{
    // The same drag once to a point within the selection of 10 to 20 s and once beyond it. Inside,
    // selection playback carries on from the new place; outside, both the sound and selection mode
    // end.
    for (const auto &[to, resumes] : {std::pair{15, true}, std::pair{25, false}}) {
        SCOPED_TRACE(to);
        ASSERT_NE(open(30), nullptr);
        select(10, 20);
        press(ui().PlaySelection);
        // Twenty ticks are 2 s, which takes the slider from 10 to 12 before the drag.
        for (int i = 0; i < 20; ++i)
            tick();
        ASSERT_EQ(value(), 12);
        drag({to});
        EXPECT_EQ(window->run().playing(), resumes);
        EXPECT_EQ(window->run().selectionMode(), resumes);
        EXPECT_EQ(player.IsWaveOutOpen(), resumes);
        EXPECT_EQ(value(), to);
        if (resumes) {
            // It still stops at the selection's end.
            for (int i = 0; i < 60 && window->run().playing(); ++i)
                tick();
            EXPECT_EQ(value(), 20);
        }
        // The window is deleted directly so that the next pass opens a new one in a fresh state;
        // the guarded pointer becomes null by itself.
        delete window.data();
    }
}

// A key on the slider goes through the same pause and resume as a drag: the press moves it by one
// second and stops the sound, the release starts it again. One stop and one start show that the
// two halves are paired.
TEST_F(PreviewTest, AnArrowKeyPausesAndResumesOnce)
{
    ASSERT_TRUE(openPlaying(30));
    const int startsBefore = starts();
    const int stopsBefore = stops();
    QTest::keyClick(ui().Slider1, Qt::Key_Right);
    pump();
    EXPECT_EQ(value(), 4);
    EXPECT_EQ(stops(), stopsBefore + 1);
    EXPECT_EQ(starts(), startsBefore + 1);
    EXPECT_EQ(player.playStartPos(), 4 * 44100 * 4);
    EXPECT_FALSE(window->run().dragging());
}

TEST_F(PreviewTest, TheTimerWaitsWhileADragIsUnderWay)
{
    ASSERT_NE(open(30), nullptr);
    controls::SelectionSlider *s = ui().Slider1;
    // The mouse events are sent one by one, because the test has to look at the window between the
    // move and the release.
    mouse(s, QEvent::MouseButtonPress, s->pointOfValue(0), Qt::LeftButton, Qt::LeftButton);
    mouse(s, QEvent::MouseMove, s->pointOfValue(7), Qt::NoButton, Qt::LeftButton);
    EXPECT_TRUE(window->run().dragging());
    EXPECT_EQ(window->ClockText, QStringLiteral("00:00:07")) << "the clock follows the drag";
    // The handler is called directly in mid-drag. It must not pull the slider back to the play
    // position or take the idle player for a finished one and rewind, so the value stays at 7.
    window->Timer1_Timer();
    EXPECT_EQ(value(), 7);
    mouse(s, QEvent::MouseButtonRelease, s->pointOfValue(7), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(window->run().dragging());
    EXPECT_FALSE(window->run().playing()) << "nothing played before the drag";
    // The release seeks the file even though nothing was playing, so that the next start begins at
    // the chosen second.
    EXPECT_EQ(fileFrame(), 7 * 44100);
}

// ---- markers and selection ----

struct MarkerCase {
    const char *name;
    int selStart, selEnd; // -1: no selection
    int value;
    const char *button; // object name
    int newValue;
    // Expected frame of the file after the press, at 44,100 frames a second. It is 0 in the rows
    // where the button does not move the file, because the file has stood at its start since the
    // opening.
    int64_t seekFrame;
    // Expected selection as begin and length in seconds, not as begin and end.
    int newSelStart, newSelLength;
    bool selectionButtons; // Audio test and Play selection enabled
};

void PrintTo(const MarkerCase &c, std::ostream *os)
{
    *os << c.name;
}

class PreviewMarkers : public PreviewTest, public ::testing::WithParamInterface<MarkerCase> {};

// Sets up a selection if the case has one, puts the slider at a value and presses one marker or
// selection button, then compares the slider, the file and the selection.
TEST_P(PreviewMarkers, SeekAndButtons)
{
    const MarkerCase &c = GetParam();
    ASSERT_NE(open(30), nullptr);
    if (c.selStart >= 0)
        select(c.selStart, c.selEnd);
    // This moves the slider alone and leaves the file at frame 0. Any other frame found afterwards
    // must come from the button's own seek.
    ui().Slider1->setValue(c.value);
    ASSERT_TRUE(testsupport::press(window.data(), QString::fromUtf8(c.button)));
    pump();
    EXPECT_EQ(value(), c.newValue);
    EXPECT_EQ(fileFrame(), c.seekFrame);
    EXPECT_EQ(ui().Slider1->SelStart(), c.newSelStart);
    EXPECT_EQ(ui().Slider1->SelLength(), c.newSelLength);
    EXPECT_EQ(ui().AudioTest->isEnabled(), c.selectionButtons);
    EXPECT_EQ(ui().PlaySelection->isEnabled(), c.selectionButtons);
}

// Jumps go to the nearest marker in their direction, or to the end of the file when there is no
// selection: from 25, Previous lands on 20, and from 5, Next lands on 10. A new marker on the
// wrong side of the other one empties the selection at the new place: End at 8 with a begin of 10
// gives begin 8 and length 0. End at 28 gives begin 10 and length 18.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewMarkers,
    ::testing::Values(
        MarkerCase{"NextWithoutSelectionGoesToTheEnd", -1, -1, 12, "Next_Marker", 30, 0, 0, 0, false},
        MarkerCase{"PreviousWithoutSelectionGoesToTheStart", -1, -1, 12, "Previous_Marker", 0, 0, 0, 0, false},
        MarkerCase{"NextInsideGoesToTheEnd", 10, 20, 15, "Next_Marker", 20, 882000, 10, 10, true},
        MarkerCase{"PreviousInsideGoesToTheBegin", 10, 20, 15, "Previous_Marker", 10, 441000, 10, 10, true},
        MarkerCase{"PreviousAfterGoesToTheEnd", 10, 20, 25, "Previous_Marker", 20, 882000, 10, 10, true},
        MarkerCase{"NextBeforeGoesToTheBegin", 10, 20, 5, "Next_Marker", 10, 441000, 10, 10, true},
        MarkerCase{"BeginInsideShortens", 10, 20, 12, "Begin_Selection", 12, 0, 12, 8, true},
        MarkerCase{"BeginAfterEmpties", 10, 20, 25, "Begin_Selection", 25, 0, 25, 0, false},
        MarkerCase{"EndBeforeBeginEmpties", 10, 20, 8, "End_Selection", 8, 0, 8, 0, false},
        MarkerCase{"EndAfterBeginSets", 10, 20, 28, "End_Selection", 28, 0, 10, 18, true}),
    [](const auto &info) { return std::string(info.param.name); });

// Unlike a drag, a jump to a marker is final: the sound stops and does not start again at the new
// place, so the buttons must be those of the idle transport.
TEST_F(PreviewTest, AMarkerJumpStopsPlaybackAndNeverResumes)
{
    ASSERT_TRUE(openPlaying(30));
    press(ui().Next_Marker);
    EXPECT_EQ(value(), 30);
    EXPECT_FALSE(window->run().playing());
    EXPECT_FALSE(player.IsWaveOutOpen());
    EXPECT_TRUE(ui().PlayAll->isEnabled());
    // The end of the file is no frame to stand at: the file keeps its place.
    press(ui().Previous_Marker);
    EXPECT_EQ(value(), 0);
    EXPECT_EQ(fileFrame(), 0);
}

// ---- clock ----

struct ClockCase {
    int value, selStart, selEnd; // selStart -1: no selection
    // Position of the style switch: 1 gives a ClockStyle of 36, 0 gives a ClockStyle of 0. The
    // value is added to the bitmap numbers.
    int displayHL;
    std::array<int, 8> cells;
};

void PrintTo(const ClockCase &c, std::ostream *os)
{
    *os << "value " << c.value << ", selection " << c.selStart << ".." << c.selEnd << ", DisplayHL " << c.displayHL;
}

class PreviewClockCells : public PreviewTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(PreviewClockCells, FromValueSelectionAndStyle)
{
    const ClockCase &c = GetParam();
    ASSERT_NE(open(30), nullptr);
    if (c.selStart >= 0)
        select(c.selStart, c.selEnd);
    ui().Slider1->setValue(c.value);
    // The style switch, as a user's key moves it.
    if (ui().DisplayHL->value() != c.displayHL)
        QTest::keyClick(ui().DisplayHL, c.displayHL == 0 ? Qt::Key_Down : Qt::Key_Up);
    // The switch stands at 1 after the load, so only the rows with 0 need the key. If the key had
    // no effect, the test stops here rather than report wrong cells.
    ASSERT_EQ(ui().DisplayHL->value(), c.displayHL);
    window->UpdateClock();
    EXPECT_EQ(window->clockCells(), c.cells);
}

// A cell is 101 plus ClockStyle plus the digit, with 10 in place of the digit for a colon and 11
// more inside a selection. For 15 s within 10 to 20 at style 0, the last cell is 101 + 11 + 5 =
// 117. Both ends belong to the selection, as the rows for 10 and 20 show, but an empty selection
// such as 12 to 12 contains nothing, not even its own second.
INSTANTIATE_TEST_SUITE_P(Cases, PreviewClockCells,
                         ::testing::Values(ClockCase{9, 10, 20, 1, {137, 137, 147, 137, 137, 147, 137, 146}},
                                           ClockCase{10, 10, 20, 1, {148, 148, 158, 148, 148, 158, 149, 148}},
                                           ClockCase{20, 10, 20, 1, {148, 148, 158, 148, 148, 158, 150, 148}},
                                           ClockCase{21, 10, 20, 1, {137, 137, 147, 137, 137, 147, 139, 138}},
                                           ClockCase{21, 10, 20, 0, {101, 101, 111, 101, 101, 111, 103, 102}},
                                           ClockCase{15, 10, 20, 0, {112, 112, 122, 112, 112, 122, 113, 117}},
                                           ClockCase{12, 12, 12, 1, {137, 137, 147, 137, 137, 147, 138, 139}},
                                           ClockCase{12, -1, -1, 0, {101, 101, 111, 101, 101, 111, 102, 103}}));

// No clock update is called here: the switch itself has to redraw. The last cell shows the 5 of
// 00:00:05, as 101 + 5 = 106 in one style and 137 + 5 = 142 in the other.
TEST_F(PreviewTest, TheStyleSwitchRedrawsAtOnce)
{
    ASSERT_NE(open(30), nullptr);
    ui().Slider1->setValue(5);
    QTest::keyClick(ui().DisplayHL, Qt::Key_Down);
    EXPECT_EQ(window->ClockStyle, 0);
    EXPECT_EQ(window->clockCells()[7], 106);
    QTest::keyClick(ui().DisplayHL, Qt::Key_Up);
    EXPECT_EQ(window->ClockStyle, 36);
    EXPECT_EQ(window->clockCells()[7], 142);
}

// Builds the expected picture of the clock: the given pixmaps from left to right without gaps, 29
// pixels high like the bitmaps themselves. The total width is summed first because the colons are
// narrower than the digits.
QImage sideBySide(const std::vector<QPixmap> &pictures)
{
    int width = 0;
    for (const QPixmap &p : pictures)
        width += p.width();
    QImage out(width, 29, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::black);
    QPainter painter(&out);
    int x = 0;
    for (const QPixmap &p : pictures) {
        painter.drawPixmap(x, 0, p);
        x += p.width();
    }
    return out;
}

// Converted to the same pixel format as the expected picture, since two images in different
// formats do not compare as equal even when they look the same.
QImage grabClock(QWidget *clock)
{
    return clock->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Compares the clock pixel by pixel, first as it stands after the load with its design pictures,
// then after an update with the bitmaps named by its cells. A gap, a wrong order or a scaled
// picture would show as a difference.
TEST_F(PreviewTest, TheClockShowsTheDesignPicturesThenTheResourceBitmapsSideBySide)
{
    ASSERT_NE(open(30), nullptr);
    const QPixmap digit(QStringLiteral(":/preview/design_digit.png"));
    const QPixmap colon(QStringLiteral(":/preview/design_colon.png"));
    ASSERT_FALSE(digit.isNull());
    EXPECT_EQ(grabClock(ui().Clock), sideBySide({digit, digit, colon, digit, digit, colon, digit, digit}));

    ui().Slider1->setValue(13);
    window->UpdateClock();
    std::vector<QPixmap> bitmaps;
    // The expected picture is made from the numbers the window itself reports; whether these
    // numbers are right is checked by the cell tests. A number without a bitmap stops the test and
    // is named in the message.
    for (int n : window->clockCells()) {
        bitmaps.push_back(shared::resourceBitmap(n));
        ASSERT_FALSE(bitmaps.back().isNull()) << n;
    }
    EXPECT_EQ(grabClock(ui().Clock), sideBySide(bitmaps));
    EXPECT_EQ(bitmaps[0].size(), QSize(16, 29));
    EXPECT_EQ(bitmaps[2].size(), QSize(6, 29));
}

// Each of the two styles has 22 consecutive bitmaps: ten digits and a colon for the normal clock,
// then the same again for the clock inside a selection. The colons are thus at offsets 10 and 21,
// that is 111 and 122 or 147 and 158.
TEST_F(PreviewTest, EveryClockBitmapExistsWithItsSize)
{
    for (int base : {101, 137}) {
        for (int i = 0; i < 22; ++i) {
            const QPixmap p = shared::resourceBitmap(base + i);
            const bool colon = i == 10 || i == 21;
            EXPECT_EQ(p.size(), QSize(colon ? 6 : 16, 29)) << base + i;
        }
    }
}

// ---- balance ----

TEST_F(PreviewTest, BalanceSetsTheStreamVolumeAndHomeAndEndGoToTheEnds)
{
    ASSERT_NE(open(30), nullptr);
    ui().Balance->setFocus();
    QTest::keyClick(ui().Balance, Qt::Key_Right); // +1
    // A step to the right lowers the left channel by a tenth and leaves the right one alone: 32767
    // × 0.9 is about 29490, or 0x7332, in the low half.
    EXPECT_EQ(player.volume(), 0x7FFF7332u);
    QTest::keyClick(ui().Balance, Qt::Key_End);
    EXPECT_EQ(ui().Balance->value(), 10);
    EXPECT_EQ(player.volume(), 0x7FFF0000u);
    QTest::keyClick(ui().Balance, Qt::Key_Home);
    EXPECT_EQ(ui().Balance->value(), -10);
    // At the left end the halves are reversed: the right channel, in the high half, is silent and
    // the left one is at its full 32767.
    EXPECT_EQ(player.volume(), 0x00007FFFu);
    EXPECT_EQ(window->LeftVolume, 32767);
    EXPECT_EQ(window->RightVolume, 0);
    // A key release alone (the slider already at its end) still sets the ends.
    ui().Balance->setValue(3);
    // Only the release is sent. The slider's standard key handling acts on the press, so the move
    // from 3 to 10 must come from the window's own handling of the release.
    QTest::keyRelease(ui().Balance, Qt::Key_End);
    EXPECT_EQ(ui().Balance->value(), 10);
    EXPECT_EQ(player.volume(), 0x7FFF0000u);
    EXPECT_EQ(clicks(), 0);
}

// ---- unload ----

// Closing puts the volume back; it deletes only a test file that this
// window made, never the user's own "Preview.wav" or "PREVIEW.WAV".
TEST_F(PreviewTest, UnloadPutsTheVolumeBackAndLeavesTheUsersPreviewFiles)
{
    // The work folder's path already ends in a separator, so the name is simply appended.
    const QString testFile = shared::declare().WorkFolder + QStringLiteral("Preview.wav");
    // The two names differ only in case and the files get different contents, so each can be
    // checked on its own. This needs a file system that tells upper and lower case apart.
    const QString upper = shared::declare().WorkFolder + QStringLiteral("PREVIEW.WAV");
    ASSERT_TRUE(testsupport::writeFile(testFile, "x"));
    ASSERT_TRUE(testsupport::writeFile(upper, "y"));
    ASSERT_NE(open(30), nullptr);
    // The volume is first moved away from its load value; otherwise the check after the close
    // would pass without anything having been put back.
    QTest::keyClick(ui().Balance, Qt::Key_End);
    ASSERT_EQ(player.volume(), 0x7FFF0000u);
    ASSERT_TRUE(press(ui().CloseForm));
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(testsupport::readFile(testFile), QByteArray("x"));
    EXPECT_EQ(testsupport::readFile(upper), QByteArray("y"));
    EXPECT_EQ(player.volume(), 0x7FFF7FFFu);
    EXPECT_FALSE(player.isFileOpen());
    EXPECT_EQ(shared::windows().PreviewWindow, nullptr);
}

// Closes through the window rather than through its button, so no click is due. The close has to
// stop the sound, release the device and unlock the main window by itself.
TEST_F(PreviewTest, ClosingWhilePlayingStopsWithoutAClick)
{
    ASSERT_NE(open(30), nullptr);
    press(ui().PlayAll);
    tick(2000);
    ASSERT_TRUE(player.IsWaveOutOpen());
    const int before = clicks();
    EXPECT_TRUE(window->close());
    pump();
    EXPECT_EQ(clicks(), before);
    EXPECT_FALSE(player.IsWaveOutOpen());
    EXPECT_TRUE(main.isEnabled(Control::Preview));
}

// Follows the position through a full round: given in the settings, applied at the opening,
// changed by a move, written at the close to both the shared settings and the registry store, and
// read again at the next opening.
TEST_F(PreviewTest, ThePositionIsStoredInTwipsAndReused)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Stored positions are in twips, 15 to the pixel: an offset of 40 pixels is 600 twips.
    shared::declare().PreviewLeft = (screen.left() + 40) * 15;
    shared::declare().PreviewTop = (screen.top() + 30) * 15;
    ASSERT_NE(open(5), nullptr);
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(screen.left() + 40, screen.top() + 30));
    window->move(screen.left() + 50, screen.top() + 60);
    // Read back instead of assumed, because the window system may place the frame elsewhere than
    // asked. It is also read before the close, while the window is sure to exist.
    const QPoint frame = window->frameGeometry().topLeft();
    window->close();
    EXPECT_EQ(shared::declare().PreviewLeft, frame.x() * 15);
    EXPECT_EQ(shared::declare().PreviewTop, frame.y() * 15);
    EXPECT_EQ(platform::RegistryStore::GetSetting(QStringLiteral("WindowsPos"), QStringLiteral("PreviewLeft")),
              QString::number(frame.x() * 15));
    EXPECT_EQ(platform::RegistryStore::GetSetting(QStringLiteral("WindowsPos"), QStringLiteral("PreviewTop")),
              QString::number(frame.y() * 15));

    ASSERT_NE(open(5), nullptr);
    EXPECT_EQ(window->frameGeometry().topLeft(), frame) << "reused at the next opening";
}

TEST_F(PreviewTest, APositionOffEveryScreenCentresTheWindow)
{
    // At 15 twips to the pixel this is more than 133 million pixels, off any real screen, yet it
    // still fits a 32-bit int.
    shared::declare().PreviewLeft = 2000000000;
    shared::declare().PreviewTop = 2000000000;
    ASSERT_NE(open(5), nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // One pixel of tolerance, since the centre of a rectangle with an even width or height falls
    // between two pixels and is rounded.
    EXPECT_LE(std::abs(window->frameGeometry().center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(window->frameGeometry().center().y() - screen.center().y()), 1);
}

TEST_F(PreviewTest, AnEntryThatCannotBeOpenedShowsItsBoxAndNoWindow)
{
    // Sixty-four letters x: long enough to be read as a header, but without the RIFF mark a wave
    // file begins with.
    const QString path = write(QStringLiteral("notwave.wav"), QByteArray(64, 'x'));
    // The answer is queued before the opening, because the message box is modal and would
    // otherwise wait for a user inside the call.
    platform::ModalScript::answerMessage(1);
    EXPECT_EQ(openFile(path, 5), nullptr);
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].prompt, QStringLiteral("Not a wave file !"));
    // The rejected window may still be waiting for its deferred deletion; it has to be gone before
    // the main window's children are searched.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.widget()->findChildren<Preview_OutWave *>().isEmpty());
    // Goes through all the main window's controls, not just the lock's list: a failed opening must
    // not leave any of them disabled.
    for (int c = 0; c < shared::MainControlCount; ++c)
        EXPECT_TRUE(main.isEnabled(Control(c))) << shared::mainControlName(Control(c)).toStdString();
    EXPECT_EQ(shared::windows().PreviewWindow, nullptr);
}

// ---- a device that cannot be opened ----

// The player's device box lets the 100-ms timer run its end steps; the
// start that failed must leave Playing as those steps left it.
class PreviewRefusedDevice : public PreviewTest, public ::testing::WithParamInterface<bool> {};

// Runs the refused start for both play buttons. The timer handler is entered while the start is
// still inside the player's message box, so the start code must not set the playing flag after the
// box returns.
TEST_P(PreviewRefusedDevice, LeavesTheFlagAndTheButtonsAtRest)
{
    const bool selection = GetParam();
    ASSERT_NE(open(20), nullptr);
    // Selected in both cases, so that PlaySelection and AudioTest have a reason to be enabled
    // again at the end, whichever button was pressed.
    select(5, 15);
    driver.refuseOpens(platform::WaveResult::NoDevice);
    platform::ModalStep box;
    box.kind = platform::ModalRecord::Kind::Message;
    box.answer = platform::answer::Ok;
    // Called while the box is up, in place of a real timer event that the box's own event loop
    // would let through.
    box.act = [this](QDialog &) { window->Timer1_Timer(); };
    platform::ModalScript::push(box);
    ASSERT_TRUE(press(selection ? ui().PlaySelection : ui().PlayAll));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].prompt, shared::waveOutErrorText(int32_t(platform::WaveResult::NoDevice)));
    EXPECT_FALSE(window->run().playing());
    EXPECT_FALSE(window->run().selectionMode());
    EXPECT_FALSE(ui().Timer1->isActive());
    for (QPushButton *b : {ui().PlayAll, ui().PlaySelection, ui().AudioTest, ui().CloseForm})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // A new selection finds the window at rest too.
    ui().Slider1->setValue(6);
    // A begin marker at 6 s within the selection of 5 to 15 s leaves a selection that is not
    // empty. Its buttons are enabled only when the window is not playing, so a stale playing flag
    // would show here.
    press(ui().Begin_Selection);
    EXPECT_TRUE(ui().PlaySelection->isEnabled());
    EXPECT_TRUE(ui().AudioTest->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Start, PreviewRefusedDevice, ::testing::Bool(),
                         [](const auto &i) { return std::string(i.param ? "PlaySelection" : "PlayAll"); });

// A device lost while playing (its box lets the timer tick): the sound
// stops where it was, and the window stands there as after Stop, with the
// slider, the clock and the next start at that place.
TEST_F(PreviewTest, ADeviceLostWhilePlayingKeepsThePlaceAsStopDoes)
{
    ASSERT_NE(open(30), nullptr);
    press(ui().PlayAll);
    // 12.5 s rounds to the even 12, which is the value the slider and the clock must still show
    // after the loss.
    tick(12500);
    ASSERT_EQ(value(), 12);
    platform::ModalStep box;
    box.kind = platform::ModalRecord::Kind::Message;
    box.answer = platform::answer::Ok;
    box.act = [this](QDialog &) { window->Timer1_Timer(); };
    platform::ModalScript::push(box);
    // The loss is only announced here; the pump that follows lets the player notice it and open
    // its box, whose action enters the timer handler.
    driver.loseDevices();
    pump();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].prompt, shared::waveOutErrorText(int32_t(platform::WaveResult::DeviceLost)));
    // One more tick once the box is closed. It must change nothing: a late tick could otherwise
    // take the closed device for the normal end of the file and rewind to 0.
    tick();
    EXPECT_FALSE(window->run().playing());
    EXPECT_FALSE(ui().Timer1->isActive());
    EXPECT_EQ(value(), 12);
    EXPECT_EQ(window->ClockText, QStringLiteral("00:00:12"));
    // The file stands near 12.5 s. A range of one second is checked because the test does not fix
    // the exact frame at which the sound broke off.
    EXPECT_GE(fileFrame(), 44100 * 12);
    EXPECT_LE(fileFrame(), 44100 * 13);
    EXPECT_TRUE(ui().PlayAll->isEnabled());
    EXPECT_EQ(boxes().size(), 1u);
}

// The device boxes speak the language in force: a device that will not
// open and one lost while playing, in English and in French.
struct DeviceBoxCase {
    const char *language;
    bool lost; // lost while playing, else refused at the start
    // The complete text of the box in UTF-8, compared as a whole, so a change of wording in either
    // language has to be made here too.
    const char *text;
};

void PrintTo(const DeviceBoxCase &c, std::ostream *os)
{
    *os << c.language << (c.lost ? " lost" : " refused");
}

class PreviewDeviceBox : public testsupport::InLanguage<PreviewTest, DeviceBoxCase> {};

// Brings up the same boxes as the two tests before, but without timer calls from inside them; only
// the wording is of interest. The language of the case is put in force by the fixture.
TEST_P(PreviewDeviceBox, SpeaksTheLanguageInForce)
{
    const DeviceBoxCase &c = GetParam();
    ASSERT_NE(open(20), nullptr);
    // Queued ahead of both branches, since the box opens within the pump in one and within the
    // press in the other.
    platform::ModalScript::answerMessage(platform::answer::Ok);
    if (c.lost) {
        press(ui().PlayAll);
        tick(2500);
        driver.loseDevices();
        pump();
    } else {
        // The refusal must be set before the press, because the device is opened by the start of
        // playback and not when the file is loaded.
        driver.refuseOpens(platform::WaveResult::NoDevice);
        press(ui().PlayAll);
    }
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].prompt, QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, PreviewDeviceBox,
    ::testing::Values(DeviceBoxCase{"US", false, "No sound output device is available."},
                      DeviceBoxCase{"FR", false, "Aucun périphérique de sortie audio n'est disponible."},
                      DeviceBoxCase{"US", true,
                                    "The sound output device is no longer available (unplugged, or the sound "
                                    "server stopped)."},
                      DeviceBoxCase{"FR", true,
                                    "Le périphérique de sortie audio n'est plus disponible (débranché, ou le "
                                    "serveur de son s'est arrêté)."}));

} // namespace

// Play and Stop of the main window's file list, on a real media control
// whose sound goes to the fake wave-out back end: what each step enables,
// the end of the file, failures, a vanished file, a double-click mid-play,
// the caption of a minimised window and what a screen reader is told.

#include "PlaybackKit.h"

#include "platform/core/FileFaults.h"
#include "shared/core/Language.h"
#include "shared/core/SoundErrorTexts.h"

#include <QAccessible>
#include <QFile>
#include <QListWidget>

using namespace playbackkit;

namespace {

using controls::GraphicButton;

// Presses Play and Stop in a real main window and compares its controls with an expected state
// after each step. Expect holds that state, expectState checks it, and hasFocus tells where the
// keyboard focus went. Sound goes to a fake driver and time passes only as the tests run it, so
// the end of a file falls at a known moment: a.wav is still playing after 900 ms and over after
// 1100. Clicks and message boxes are read from logs, which a test clears just before the step it
// wants to measure.
struct Expect {
    bool playVisible, playEnabled;
    bool stopVisible, stopEnabled;
    // One flag serves three buttons, because they must be enabled and disabled together.
    bool commands; // JukeBox_Cmd, Preview, Start
    bool jobList;
    bool bar;
};

// The window's focus is on `button` (or its inner button).
bool hasFocus(Main &m, QWidget *button)
{
    QWidget *f = m.focusWidget();
    // The focus usually sits on a widget inside the button, and isAncestorOf() is false for the
    // widget itself, so both are asked. The window may also have no focus widget at all.
    return f && (f == button || button->isAncestorOf(f));
}

void expectState(const Main &m, const Expect &e, const char *step)
{
    SCOPED_TRACE(step);
    const Main::Controls &ui = m.ui();
    // isHidden() asks about the control's own flag, so the answer does not depend on whether its
    // parents are shown.
    EXPECT_EQ(!ui.PlaySelection[0]->isHidden(), e.playVisible);
    EXPECT_EQ(ui.PlaySelection[0]->Enabled(), e.playEnabled);
    EXPECT_EQ(!ui.PlaySelection[1]->isHidden(), e.stopVisible);
    EXPECT_EQ(ui.PlaySelection[1]->Enabled(), e.stopEnabled);
    for (const GraphicButton *b : {ui.JukeBox_Cmd, ui.Preview, ui.Start})
        EXPECT_EQ(b->Enabled(), e.commands) << b->objectName().toStdString();
    EXPECT_EQ(ui.JobList->isEnabled(), e.jobList);
    EXPECT_EQ(!ui.ProgressBar->isHidden(), e.bar);
}

TEST_F(PlaybackTest, EachStepEnablesWhatItShould)
{
    Main &m = openMain();
    const Main::Controls &ui = m.ui();
    // A ticked file fills the playlist, without which the three command buttons would be disabled
    // even at rest.
    tickRow(QStringLiteral("a.wav"));
    ASSERT_EQ(ui.JobList->count(), 1);
    select(QStringLiteral("a.wav"));
    expectState(m, {true, true, false, true, true, true, false}, "at rest");

    platform::SoundLog::clear();
    // A short interval, so that the 300 ms run below is sure to include a status update that moves
    // the bar.
    m.parts().media->setUpdateInterval(100);
    ASSERT_TRUE(pressPlay());
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(m.MciPlaying);
    EXPECT_EQ(m.PlayingFile, F + "/a.wav");
    // The hidden button keeps its enabled state: Play is enabled though Stop has taken its place,
    // just as Stop was at rest.
    expectState(m, {false, true, true, true, false, false, true}, "Play");
    EXPECT_EQ(ui.PlaySelection[1]->ToolTip(), QStringLiteral("Stop playing (%1/a.wav)").arg(F));
    EXPECT_TRUE(hasFocus(m, ui.PlaySelection[1]));

    run(300);
    EXPECT_GT(ui.ProgressBar->Value(), 0.0f) << "one status update has moved the bar";
    EXPECT_EQ(m.MciPlaying, true);

    // Ticking a file would normally enable the commands. During playback the playlist grows to two
    // entries, but the commands stay locked.
    tickRow(QStringLiteral("m.wav"));
    EXPECT_EQ(ui.JobList->count(), 2);
    expectState(m, {false, true, true, true, false, false, true}, "tick m.wav");

    // Emptying the file list must not disturb the file being played or take the Stop button away.
    m.work().browser().setFolderPath(folder(QStringLiteral("E")));
    EXPECT_EQ(ui.FileList->topLevelItemCount(), 0);
    expectState(m, {false, true, true, true, false, false, true}, "folder changed to an empty one");

    platform::SoundLog::clear();
    ASSERT_TRUE(pressStop());
    EXPECT_EQ(clicks(), 1);
    EXPECT_FALSE(m.MciPlaying);
    // Play returns disabled because the list on show has no row to play, while the commands return
    // enabled because the playlist still has two entries.
    expectState(m, {true, false, false, false, true, true, false}, "Stop");
    EXPECT_EQ(ui.ProgressBar->Value(), 0.0f);
    EXPECT_EQ(m.parts().media->mode(), platform::MediaControl::Mode::NotOpen);
    // Gives a late notification time to arrive; none may raise a box after Stop.
    run(1000);
    EXPECT_TRUE(messages().empty());
}

TEST_F(PlaybackTest, TheEndOfTheFileRestoresEverything)
{
    Main &m = openMain();
    select(QStringLiteral("a.wav"));
    ASSERT_TRUE(pressPlay());
    expectState(m, {false, true, true, true, false, false, true}, "playing, empty playlist");
    run(900);
    EXPECT_TRUE(m.MciPlaying);
    platform::SoundLog::clear();
    run(200);
    EXPECT_FALSE(m.MciPlaying);
    // The commands stay disabled because the playlist is empty, not because of the playback that
    // has ended.
    expectState(m, {true, true, false, true, false, true, false}, "at the end, empty playlist");
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(m.parts().media->mode(), platform::MediaControl::Mode::NotOpen);
    // The device received the complete sound data, so the end was not reported early.
    EXPECT_EQ(driver.devices().back().handedOver, aData());
}

TEST_F(PlaybackTest, PlayWithNoSelectedRowDoesNothing)
{
    Main &m = openMain();
    m.ui().FileList->clearSelection();
    m.ui().FileList->setCurrentItem(nullptr);
    platform::SoundLog::clear();
    // The signal is emitted directly, so the handler runs whatever state the button is in and must
    // itself cope with a missing row.
    emit m.ui().PlaySelection[0]->Click();
    EXPECT_EQ(clicks(), 1);
    EXPECT_FALSE(m.MciPlaying);
    EXPECT_FALSE(m.ui().PlaySelection[0]->isHidden());
    EXPECT_TRUE(m.ui().ProgressBar->isHidden());
    EXPECT_EQ(driver.openAttempts(), 0);
    EXPECT_TRUE(messages().empty());
}

TEST_F(PlaybackTest, AFileThatCannotPlayLeavesTheWindowAtRestAndSaysWhyOnce)
{
    struct Case {
        const char *name;
        // Breaks the file or the device after the window has listed a.wav, so the failure is met
        // only when Play is pressed.
        std::function<void(PlaybackTest &)> spoil;
        QString box;
    };
    // The refusing device comes last, as nothing in the loop lifts the refusal again.
    const Case cases[] = {
        {"junk after the scan",
         [](PlaybackTest &t) { ASSERT_TRUE(testsupport::writeFile(t.F + "/a.wav", QByteArray(20, 'j'))); },
         QStringLiteral("Not a wave file !")},
        {"unreadable after the scan",
         [](PlaybackTest &t) {
             // The 70 given here comes back in the box, appended to language string 173.
             platform::FileFaults::add(
                 {t.F + "/a.wav", platform::FileOperation::Open, 70, 0, platform::FileFaults::Always});
         },
         shared::GetLocalString(173) + QStringLiteral("70")},
        {"device refuses to open", [](PlaybackTest &t) { t.driver.refuseOpens(platform::WaveResult::NoDevice); },
         shared::mediaErrorText(platform::mci::DeviceNotReady)},
    };
    Main &m = openMain();
    // A file other than the spoilt one is ticked, so the commands have a playlist and must be
    // enabled again after each failure.
    tickRow(QStringLiteral("t.wav"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScopedFileFaults faults;
        // Restores a good a.wav, which the case before may have overwritten with junk.
        write(F + "/a.wav", waveOf(2, 44100, 16, aData()));
        c.spoil(*this);
        select(QStringLiteral("a.wav"));
        platform::SoundLog::clear();
        ModalScript::clearRecords();
        ModalScript::answerMessage(1);
        ASSERT_TRUE(pressPlay());
        EXPECT_EQ(clicks(), 1) << "only the press's own click";
        EXPECT_FALSE(m.MciPlaying);
        expectState(m, {true, true, false, true, true, true, false}, c.name);
        EXPECT_TRUE(hasFocus(m, m.ui().PlaySelection[0]));
        EXPECT_NE(m.parts().media->error(), 0);
        // Longer than a.wav lasts, so a delayed start or a second box would be noticed.
        run(1200);
        EXPECT_FALSE(m.MciPlaying);
        const auto boxes = messages();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].prompt, c.box);
        EXPECT_EQ(boxes[0].style, 48);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Sonvarik"));
        EXPECT_EQ(m.ui().FileList->topLevelItemCount(), 3) << "the row stays: the file is there";
    }
}

TEST_F(PlaybackTest, ALostDeviceEndsThePlayAndTheWindowRestsAfterOneBox)
{
    Main &m = openMain();
    select(QStringLiteral("a.wav"));
    ASSERT_TRUE(pressPlay());
    run(200);
    // While minimised, the window's caption names the playing file, so losing the device must also
    // bring the document's caption back.
    m.showMinimized();
    ModalScript::answerMessage(1);
    driver.loseDevices();
    pump();
    EXPECT_FALSE(m.MciPlaying);
    EXPECT_TRUE(m.ui().PlaySelection[1]->isHidden());
    EXPECT_EQ(m.windowTitle(), QStringLiteral(" Sonvarik - Untitled"));
    EXPECT_TRUE(m.SavedCaption.isEmpty());
    const auto boxes = messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, shared::mediaErrorText(platform::mci::Hardware));
}

TEST_F(PlaybackTest, AVanishedFileIsDroppedFromTheListAndThePlaylist)
{
    Main &m = openMain();
    const Main::Controls &ui = m.ui();
    tickRow(QStringLiteral("a.wav"));
    select(QStringLiteral("a.wav"));
    // Removed after the list was filled, so the row is still there to be played.
    ASSERT_TRUE(QFile::remove(F + "/a.wav"));
    platform::SoundLog::clear();
    ModalScript::answerMessage(1);
    ASSERT_TRUE(pressPlay());

    const auto boxes = messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt,
              QStringLiteral("This file doesn't exist any more and will be removed from the \"Waveform input\" list :"
                             "\r\n\r\n%1/a.wav")
                  .arg(F));
    EXPECT_EQ(boxes[0].style, 48);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(row(QStringLiteral("a.wav")), nullptr);
    EXPECT_EQ(ui.FileList->topLevelItemCount(), 2);
    // a.wav was the only entry, so dropping it empties the playlist and brings up the notice for
    // an empty one.
    EXPECT_EQ(ui.JobList->count(), 0);
    EXPECT_FALSE(ui.NoJobFile->isHidden());
    EXPECT_EQ(clicks(), 1) << "the emptied playlist is purged silently";
    EXPECT_FALSE(m.MciPlaying);
    EXPECT_EQ(driver.openAttempts(), 0);
}

TEST_F(PlaybackTest, DoubleClickMidPlaySwitchesFilesWithoutAClick)
{
    Main &m = openMain();
    select(QStringLiteral("m.wav"));
    ASSERT_TRUE(pressPlay());
    run(300);
    // m.wav ends with no events running: its end is on its way.
    driver.advanceMs(300);
    // Delivers posted events only. The window still counts as playing, so the end of m.wav is
    // pending when the next file is started.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(m.MciPlaying);

    select(QStringLiteral("a.wav"));
    platform::SoundLog::clear();
    emit m.ui().FileList->itemDoubleClicked(row(QStringLiteral("a.wav")), 0);
    pump();
    EXPECT_EQ(clicks(), 0);
    EXPECT_TRUE(m.MciPlaying);
    EXPECT_EQ(m.PlayingFile, F + "/a.wav");
    EXPECT_EQ(m.parts().media->mode(), platform::MediaControl::Mode::Playing);
    // The pending end belongs to m.wav. Were it taken for the end of a.wav, playback would be over
    // before these 900 ms have passed.
    run(900);
    EXPECT_TRUE(m.MciPlaying);
    run(200);
    EXPECT_FALSE(m.MciPlaying);
    EXPECT_EQ(driver.devices().back().handedOver, aData());

    // Enter plays one click, then the same.
    select(QStringLiteral("t.wav"));
    platform::SoundLog::clear();
    m.work().browser().FileList_KeyUp(13);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(m.PlayingFile, F + "/t.wav");
    EXPECT_TRUE(m.MciPlaying);
}

TEST_F(PlaybackTest, AMinimisedWindowNamesThePlayingFile)
{
    Main &m = openMain();
    // Gives the caption a "(changed)" suffix, so that restoring it exactly can be told from
    // rebuilding a plain one.
    m.document().markChanged();
    const QString before = m.windowTitle();
    EXPECT_EQ(before, QStringLiteral(" Sonvarik - Untitled (changed)"));

    // No playback: minimising changes nothing.
    m.showMinimized();
    EXPECT_EQ(m.windowTitle(), before);
    m.showNormal();

    select(QStringLiteral("a.wav"));
    ASSERT_TRUE(pressPlay());
    m.showMinimized();
    EXPECT_EQ(m.windowTitle(), QStringLiteral(" Sonvarik - %1/a.wav").arg(F));
    EXPECT_EQ(m.SavedCaption, before);
    m.showNormal();
    EXPECT_EQ(m.windowTitle(), before);
    EXPECT_TRUE(m.SavedCaption.isEmpty());

    // A second change of state while minimised keeps the first saved caption.
    m.showMinimized();
    // Saving the caption again here would store the playing file's name over the real one, which
    // could then not be restored.
    m.setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
    EXPECT_EQ(m.SavedCaption, before);
    // The file ends while the window is still minimised, and the caption must come back without
    // waiting for it to be restored.
    run(1100);
    EXPECT_FALSE(m.MciPlaying);
    EXPECT_EQ(m.windowTitle(), before);
    EXPECT_TRUE(m.SavedCaption.isEmpty());
}

TEST_F(PlaybackTest, ScreenReadersHearTheButtonsAndTheBar)
{
    Main &m = openMain();
    const Main::Controls &ui = m.ui();
    select(QStringLiteral("a.wav"));
    // The accessible button is the widget inside the GraphicButton, so that one is queried rather
    // than its container.
    auto inner = [](GraphicButton *b) { return b->findChild<QWidget *>(); };
    auto iface = [](QWidget *w) { return QAccessible::queryAccessibleInterface(w); };

    // Both interfaces are fetched before Play and asked again afterwards, so the new name and
    // visibility must show through the same objects.
    QAccessibleInterface *play = iface(inner(ui.PlaySelection[0]));
    QAccessibleInterface *stop = iface(inner(ui.PlaySelection[1]));
    ASSERT_NE(play, nullptr);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(play->role(), QAccessible::Button);
    EXPECT_EQ(play->text(QAccessible::Name), QStringLiteral("Play a"));
    EXPECT_TRUE(stop->state().invisible);

    m.parts().media->setUpdateInterval(250);
    ASSERT_TRUE(pressPlay());
    EXPECT_EQ(stop->text(QAccessible::Name), QStringLiteral("Stop playing (%1/a.wav)").arg(F));
    EXPECT_FALSE(stop->state().invisible);
    EXPECT_TRUE(play->state().invisible);

    run(600);
    QAccessibleInterface *bar = iface(ui.ProgressBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::ProgressBar);
    EXPECT_EQ(bar->text(QAccessible::Name), F + "/a.wav");
    EXPECT_TRUE(bar->text(QAccessible::Value).endsWith(QLatin1Char('%')));
    ASSERT_NE(bar->valueInterface(), nullptr);
    // With updates every 250 ms, the last one within the 600 ms run comes at 500 ms. That is half
    // of a file of about one second, hence 0.5 and not 0.6.
    EXPECT_NEAR(bar->valueInterface()->currentValue().toDouble(), 0.5, 0.02);
}

} // namespace

// The main window's commands that open other windows, through the real
// window: their checks, boxes, click sounds and follow-ups. The windows that
// are not part of the program yet are stand-ins; the scripts do what the real
// window would do (set RefreshAfterConfig, add playlist entries).

#include "ClickByName.h"
#include "RealMainKit.h"

#include "mainwindow/Main.h"
#include "mainwindow/MainCommands.h"
#include "mainwindow/core/ProcessingRun.h"
#include "platform/core/ProgramFolder.h"
#include "shared/core/Declare.h"

#include "Version.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads stand at global scope
// beside the Qt types, outside the unnamed namespace below.
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace {

using namespace browserkit;
using mainwindow::Main;

// Counts the wait box's showings.
class ShowSpy : public QObject {
public:
    // The spy matches by object name, so it can be set up before the box exists, and it still has
    // its count once the box is gone.
    explicit ShowSpy(const QString &name)
        : m_name(name)
    {
        // A filter on the application sees the events of every object in the GUI thread before the
        // object itself does, so no pointer to the box is needed.
        qApp->installEventFilter(this);
    }
    ~ShowSpy() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Counts Show events, not distinct windows: a box shown, hidden and shown again adds two.
        // Tests that expect a showing therefore ask for at least one.
        if (event->type() == QEvent::Show && watched->objectName() == m_name)
            ++shown;
        // False lets the event go on to its receiver; true would swallow the Show event and
        // disturb the window being watched.
        return false;
    }

private:
    QString m_name;
};

// GoogleTest builds a new fixture for each test, so each starts with its own loaded main window.
// Folder F is made but not browsed; a test that needs rows in the file list calls browse() after
// writing its files.
class Commands : public RealMainTest {
protected:
    void SetUp() override
    {
        // An overriding SetUp replaces the base's, so the kit's own preparation has to be called
        // here, before the folder and the window are asked for.
        RealMainTest::SetUp();
        F = folder(QStringLiteral("F"));
        loadMain();
    }
    Main &main() { return *m_main; }

    // Shows folder F in the browser.
    void browse(const QString &dir)
    {
        // The folder goes in with a trailing slash and is reported back without one, which is why
        // the check below compares with the bare `dir`.
        main().setDriveAndFolder(dir + QLatin1Char('/'));
        ASSERT_EQ(main().work().browser().folderPath(), dir);
    }
    // Puts `paths` in the playlist as the program's own additions do.
    void fill(const QStringList &paths)
    {
        for (const QString &p : paths)
            main().addPlaylistEntry(p);
        // Entries added one by one don't go through a button of the window, so the playlist's
        // commands are switched on here for the tests that press them.
        main().work().playlist().EnableFunctions(true);
        // Keeps the path and name state but clears the changed mark. With the mark left on, the
        // wizard would first ask its save question and use up an answer meant for another box.
        main().document().restore(main().document().path(), main().document().hasName(), false);
    }
    QStringList jobList() const { return m_main->work().playlist().entries(); }
    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < m_main->ui().FileList->topLevelItemCount(); ++i)
            out << m_main->ui().FileList->topLevelItem(i)->text(0);
        return out;
    }
    // The preview window, a plain top-level window owned by the main window.
    QWidget *preview() const
    {
        // Null when no such window exists. The search stops at the main window's direct children,
        // so the preview must be parented to it to be found.
        return m_main->findChild<QWidget *>(QStringLiteral("Preview_OutWave"), Qt::FindDirectChildrenOnly);
    }

    QWidget *window(const char *name) const
    {
        return m_main->findChild<QWidget *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    }
    // The total since the log was last cleared, not the clicks of the last command. Tests clear
    // the log just before the action they measure.
    static qsizetype clicks() { return platform::SoundLog::files().size(); }

    QString F;
};

// ---- preview -----------------------------------------------------------------

TEST_F(Commands, PreviewWithoutASelectionDoesNothing)
{
    write(F + QStringLiteral("/a.wav"), aWav());
    fill({F + QStringLiteral("/a.wav")});
    // Index -1 leaves no entry selected although the playlist has one, so the preview command is
    // on but has nothing to play.
    main().work().playlist().selectEntry(-1);
    platform::SoundLog::clear();
    EXPECT_TRUE(testsupport::press(&main(), QStringLiteral("Preview")));
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(preview(), nullptr);
}

TEST_F(Commands, PreviewOfAVanishedEntryRemovesItAndItsRowAndRescans)
{
    const QString x = F + QStringLiteral("/x.wav");
    write(x, aWav());
    // The folder is read while x.wav still exists. Were the file removed first, there would be no
    // row whose removal could be checked.
    browse(F);
    ASSERT_EQ(rows(), QStringList{QStringLiteral("x.wav")});
    fill({x});
    main().work().playlist().selectEntry(0);
    QFile::remove(x);

    // The box is modal and opens inside the press below, so its answer has to be queued
    // beforehand.
    ModalScript::answerMessage(platform::answer::Ok);
    EXPECT_TRUE(testsupport::press(&main(), QStringLiteral("Preview")));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].prompt,
              QStringLiteral("This file doesn't exist any more and will be removed from the playlist :\r\n\r\n") + x);
    EXPECT_EQ(messages()[0].style, 48);
    EXPECT_EQ(messages()[0].title, QStringLiteral("Warning"));
    EXPECT_TRUE(jobList().isEmpty());
    EXPECT_TRUE(rows().isEmpty());
    // The rescan of the emptied folder shows its notice.
    EXPECT_TRUE(main().ui().FileList->isHidden());
    EXPECT_FALSE(main().ui().NoWaveFile->isHidden());
    EXPECT_EQ(preview(), nullptr);
}

TEST_F(Commands, PreviewOfAMonoFileIsRefusedAndTheEntryKept)
{
    const QString mono = F + QStringLiteral("/mono.wav");
    // One second of sound: 44100 samples of 2 bytes on one channel make 88200 bytes a second. The
    // length would pass the one-second check, so the refusal comes from the single channel.
    write(mono, silentWave(1, 44100, 16, 88200));
    fill({mono});
    main().work().playlist().selectEntry(0);
    ModalScript::answerMessage(platform::answer::Ok);
    EXPECT_TRUE(testsupport::press(&main(), QStringLiteral("Preview")));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].prompt, QStringLiteral("This file is not karaoke compatible :\r\n\r\n") + mono);
    EXPECT_EQ(messages()[0].style, 64);
    EXPECT_EQ(messages()[0].title, QStringLiteral("Information"));
    // Unlike a vanished file, an unsuitable one stays in the playlist.
    EXPECT_EQ(jobList(), QStringList{mono});
    EXPECT_EQ(preview(), nullptr);
}

TEST_F(Commands, PreviewNeedsHalfASecondRoundedToOne)
{
    // 0.4 s, 0.5 s (rounds to 0, halves to even) and 0.6 s at 176 400 bytes a second.
    const std::pair<int, bool> cases[] = {{70560, false}, {88200, false}, {105840, true}};
    // The opening case has to come last: preview() would find its window in any later round, and
    // the null check for a refused file would fail.
    for (const auto &[bytes, opens] : cases) {
        SCOPED_TRACE(bytes);
        const QString path = F + QStringLiteral("/t%1.wav").arg(bytes);
        write(path, silentWave(2, 44100, 16, bytes));
        // Empties the playlist so that this round's file is entry 0, the one selected below.
        main().work().playlist().EmptyList_Click();
        fill({path});
        main().work().playlist().selectEntry(0);
        ModalScript::clearRecords();
        // An answer is queued just for the rounds that show a box; one left over could be taken by
        // a later box.
        if (!opens)
            ModalScript::answerMessage(platform::answer::Ok);
        EXPECT_TRUE(testsupport::press(&main(), QStringLiteral("Preview")));
        if (opens) {
            EXPECT_TRUE(messages().empty());
            QWidget *window = preview();
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isVisible());
            EXPECT_FALSE(window->isModal());
            EXPECT_TRUE(window->isWindow());
            // 105840 / 176400 = 0.6, which rounds to 1. The preview receives its track through
            // these shared fields, so they are checked along with the window.
            EXPECT_EQ(shared::declare().TrackSeconds, 1);
            EXPECT_EQ(shared::declare().InputFile, path);
        } else {
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_EQ(messages()[0].prompt,
                      QStringLiteral("Audio test can't be performed on a file shorter than 1 sec."));
            EXPECT_EQ(messages()[0].style, 48);
            EXPECT_EQ(preview(), nullptr);
        }
    }
}

TEST_F(Commands, ADoubleClickOnAnEntryPreviewsWithoutAClick)
{
    const QString path = F + QStringLiteral("/a.wav");
    write(path, aWav());
    fill({path});
    main().work().playlist().selectEntry(0);
    platform::SoundLog::clear();
    // Calls the double-click handler directly. The click sound belongs to the button, so the log
    // stays empty while the preview opens all the same.
    main().work().playlist().JobList_DblClick();
    EXPECT_EQ(clicks(), 0);
    EXPECT_NE(preview(), nullptr);
}

// ---- juke-box ----------------------------------------------------------------

TEST_F(Commands, JukeBoxNamesTheVanishedEntriesInOrderAndOpensWithTheRest)
{
    const QString gone1 = F + QStringLiteral("/gone1.wav"), ok = F + QStringLiteral("/ok.wav"),
                  gone2 = F + QStringLiteral("/gone2.wav");
    for (const QString &p : {gone1, ok, gone2})
        write(p, aWav());
    browse(F);
    // The surviving entry sits between two that vanish, so a purge that lost its place after
    // removing the first would skip or drop the wrong one.
    fill({gone1, ok, gone2});
    QFile::remove(gone1);
    QFile::remove(gone2);
    // One answer for each vanished entry, since each gets its own box.
    ModalScript::answerMessage(platform::answer::Ok);
    ModalScript::answerMessage(platform::answer::Ok);
    platform::SoundLog::clear();

    // The return value tells whether the juke-box opened: true here with one entry left, false in
    // the next test where none is.
    EXPECT_TRUE(main().commands().JukeBox_Cmd_Click());
    EXPECT_EQ(clicks(), 1);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_TRUE(messages()[0].prompt.endsWith(gone1));
    EXPECT_TRUE(messages()[1].prompt.endsWith(gone2));
    EXPECT_EQ(jobList(), QStringList{ok});
    EXPECT_EQ(rows(), QStringList{QStringLiteral("ok.wav")});
    EXPECT_EQ(tickedRows(), QStringList{QStringLiteral("ok.wav")});
    QWidget *jukeBox = window("PlayJukeBox");
    ASSERT_NE(jukeBox, nullptr);
    EXPECT_TRUE(jukeBox->isVisible());
    EXPECT_FALSE(jukeBox->isModal());
}

TEST_F(Commands, JukeBoxWithEveryEntryGonePurgesSilentlyAndOpensNothing)
{
    const QString a = F + QStringLiteral("/a.wav"), b = F + QStringLiteral("/b.wav");
    write(a, aWav());
    write(b, aWav());
    fill({a, b});
    QFile::remove(a);
    QFile::remove(b);
    ModalScript::answerMessage(platform::answer::Ok);
    ModalScript::answerMessage(platform::answer::Ok);
    platform::SoundLog::clear();

    EXPECT_FALSE(main().commands().JukeBox_Cmd_Click());
    EXPECT_EQ(clicks(), 1); // the button's own; the purge is silent
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_TRUE(jobList().isEmpty());
    // The emptied playlist shows its own notice, as the emptied file list does in the preview
    // test.
    EXPECT_FALSE(main().ui().NoJobFile->isHidden());
    EXPECT_EQ(window("PlayJukeBox"), nullptr);
}

TEST_F(Commands, JukeBoxKeepsTheRowsOfAnotherFolder)
{
    const QString other = folder(QStringLiteral("G")) + QStringLiteral("/far.wav");
    const QString here = F + QStringLiteral("/here.wav");
    write(other, aWav());
    write(here, aWav());
    write(F + QStringLiteral("/far.wav"), aWav()); // same name, other folder
    browse(F);
    fill({other, here});
    // Just G's far.wav goes. F has a row with the same name, and a purge that matched rows by bare
    // file name would take it away too.
    QFile::remove(other);
    ModalScript::answerMessage(platform::answer::Ok);

    EXPECT_TRUE(main().commands().JukeBox_Cmd_Click());
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_EQ(jobList(), QStringList{here});
    // Both rows of F stay, although the playlist has lost the entry called far.wav.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("far.wav"), QStringLiteral("here.wav")}));
}

TEST_F(Commands, JukeBoxButtonClicksOnceAndTheClosedJukeBoxGivesTheWindowBack)
{
    const QString a = F + QStringLiteral("/a.wav");
    write(a, aWav());
    fill({a});
    platform::SoundLog::clear();
    EXPECT_TRUE(testsupport::press(&main(), QStringLiteral("JukeBox_Cmd")));
    EXPECT_EQ(clicks(), 1);
    QWidget *jukeBox = window("PlayJukeBox");
    ASSERT_NE(jukeBox, nullptr);
    // A second press brings the same window up.
    EXPECT_TRUE(testsupport::press(&main(), QStringLiteral("JukeBox_Cmd")));
    EXPECT_EQ(main().findChildren<QWidget *>(QStringLiteral("PlayJukeBox")).size(), 1);

    // Switched off by hand so that the checks after the close prove something: the controls come
    // back on because the juke-box closed, not because they were on already.
    main().enableControls({shared::MainControl::JobList, shared::MainControl::Start}, false);
    jukeBox->close();
    // Lets the events posted by the close run before the controls are looked at.
    QApplication::processEvents();
    EXPECT_TRUE(main().ui().JobList->isEnabled());
    EXPECT_TRUE(main().ui().Start->Enabled());
}

// ---- modal windows -----------------------------------------------------------

TEST_F(Commands, ConfigurationRescansOnlyWhenTheDialogAsksForIt)
{
    write(F + QStringLiteral("/a.wav"), aWav());
    write(F + QStringLiteral("/mono.wav"), silentWave(1, 44100, 16, 88200));
    // With unsupported files not hidden, reading a folder that holds the mono file raises the
    // NotCompatible box. Counting those boxes therefore counts the rescans.
    shared::declare().HideNonSupported = false;
    answerNotCompatible("No");
    browse(F);
    // Drops the box raised by browse() itself.
    ModalScript::clearRecords();
    auto notCompatibleBoxes = [] {
        int n = 0;
        for (const auto &r : ModalScript::records())
            n += r.objectName == QLatin1String("NotCompatible");
        return n;
    };

    for (const bool refresh : {true, false}) {
        SCOPED_TRACE(refresh);
        ModalScript::clearRecords();
        platform::SoundLog::clear();
        // The script runs while the dialog is open and sets the flag as the dialog would; the
        // command reads it after the dialog has closed.
        ModalScript::answerDialog([refresh](QDialog &dialog) {
            EXPECT_EQ(dialog.objectName(), QStringLiteral("Configuration"));
            shared::declare().RefreshAfterConfig = refresh;
        });
        // Queued behind the dialog's answer because the rescan's box comes after it. Without a
        // rescan no box is due, so none is queued.
        if (refresh)
            answerNotCompatible("No");
        main().ui().MenuConfig->trigger();
        EXPECT_EQ(clicks(), 1);
        EXPECT_EQ(dialogs().front().owner, &main());
        EXPECT_EQ(notCompatibleBoxes(), refresh ? 1 : 0);
    }
}

TEST_F(Commands, AboutFromTheMenuPlaysOneClickAndOpensTheModalBox)
{
    platform::SoundLog::clear();
    ModalScript::answerDialog([](QDialog &dialog) { EXPECT_EQ(dialog.objectName(), QStringLiteral("AboutBox")); });
    EXPECT_TRUE(testsupport::press(&main(), QStringLiteral("MenuAbout")));
    EXPECT_EQ(clicks(), 1);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0].objectName, QStringLiteral("AboutBox"));
    EXPECT_EQ(dialogs()[0].owner, &main());

    ModalScript::answerDialog([](QDialog &) {});
    EXPECT_TRUE(testsupport::press(&main(), QStringLiteral("About_Cmd")));
    // The log isn't cleared between the two ways in, so the menu's click and the button's add up
    // to 2.
    EXPECT_EQ(clicks(), 2);
    EXPECT_EQ(dialogs().size(), 2u);
}

TEST_F(Commands, WebOpensTheConfiguredAddressOnce)
{
    platform::SoundLog::clear();
    EXPECT_TRUE(testsupport::press(&main(), QStringLiteral("MenuWeb")));
    EXPECT_EQ(clicks(), 1);
    std::vector<platform::ModalRecord> opened = records(platform::ModalRecord::Kind::Url);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].url, QUrl(QString::fromUtf8(version::WebAddress)));
    EXPECT_TRUE(opened[0].url.scheme() == QLatin1String("https") || opened[0].url.scheme() == QLatin1String("http"));
}

// ---- wizard ------------------------------------------------------------------

TEST_F(Commands, WizardCancelledAtTheSaveQuestionDoesNotOpen)
{
    write(F + QStringLiteral("/a.wav"), aWav());
    fill({F + QStringLiteral("/a.wav")});
    // The third argument sets the changed mark, which makes the wizard ask about saving first.
    main().document().restore(main().document().path(), main().document().hasName(), true);
    ModalScript::answerMessage(platform::answer::Cancel);
    main().ui().MenuWizard->trigger();
    EXPECT_EQ(messages().size(), 1u);
    EXPECT_TRUE(dialogs().empty());
    // Cancel leaves the document as it was, with its unsaved changes still marked.
    EXPECT_TRUE(main().document().changed());
}

TEST_F(Commands, WizardWithAnEmptyPlaylistAndNothingAddedShowsNoWaitBox)
{
    // Set up before the command, because a box shown and closed again within the trigger would
    // leave nothing to look for afterwards.
    ShowSpy spy(QStringLiteral("PleaseWait"));
    ModalScript::answerDialog([](QDialog &dialog) { EXPECT_EQ(dialog.objectName(), QStringLiteral("Wizard")); });
    main().ui().MenuWizard->trigger();
    EXPECT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(spy.shown, 0);
    EXPECT_TRUE(main().ui().DesignArea->isEnabled());
    EXPECT_TRUE(main().menuBar()->isEnabled());
}

TEST_F(Commands, WizardTicksThePlaylistsRowsAndMarksAChangeOnlyWhenEntriesWereAdded)
{
    const QString a = F + QStringLiteral("/a.wav"), b = F + QStringLiteral("/b.wav"), c = F + QStringLiteral("/c.wav");
    write(a, aWav());
    write(b, aWav());
    write(c, aWav());
    browse(F);
    fill({a});
    // Taken while the document is unchanged, so it serves both as the expected title and as the
    // base for the " (changed)" one.
    const QString caption = main().windowTitle();

    // Nothing added: ticks again, no changed mark.
    ShowSpy spy(QStringLiteral("PleaseWait"));
    ModalScript::answerDialog([](QDialog &) {});
    main().ui().MenuWizard->trigger();
    // The playlist has an entry, so the wait box appears even though the wizard added nothing.
    EXPECT_GE(spy.shown, 1);
    EXPECT_EQ(tickedRows(), QStringList{QStringLiteral("a.wav")});
    EXPECT_EQ(main().windowTitle(), caption);
    EXPECT_FALSE(main().document().changed());

    // Two added by the wizard (as the real one appends them).
    ModalScript::answerDialog([this, b, c](QDialog &) {
        main().addPlaylistEntry(b);
        main().addPlaylistEntry(c);
    });
    main().ui().MenuWizard->trigger();
    EXPECT_EQ(tickedRows(), (QStringList{QStringLiteral("a.wav"), QStringLiteral("b.wav"), QStringLiteral("c.wav")}));
    EXPECT_EQ(main().windowTitle(), caption + QStringLiteral(" (changed)"));
    EXPECT_TRUE(main().document().changed());
    // The totals cover the three 2.5-second files.
    EXPECT_DOUBLE_EQ(main().work().playlist().PlaylistSeconds, 7.5);
    EXPECT_EQ(main().ui().TotalDuration_Value->text(), QStringLiteral("00:00:08"));
    EXPECT_FALSE(mainwindow::PleaseWait::isLoaded());
    EXPECT_TRUE(main().ui().DesignArea->isEnabled());
}

// ---- the processing run's juke-box ----------------------------------------------

TEST_F(Commands, AnAutoLoadRunOpensTheJukeBoxAndItsCloseGivesTheWindowBack)
{
    const QString in = folder(QStringLiteral("I"));
    const QString work = folder(QStringLiteral("W")) + QLatin1Char('/');
    write(in + QStringLiteral("/A.wav"), silentWave(2, 44100, 16, 176400));
    browse(in);
    emit main().ui().TagAll->Click();
    main().document().restore(main().document().path(), main().document().hasName(), false);
    auto &d = shared::declare();
    // The folder carries its trailing slash, since the output path is the folder and file name
    // joined as they stand.
    d.WorkFolder = work;
    d.AutoLoad = true;
    d.AutoDelete = false;
    d.HighQuality = false;
    // The run is over when this returns, so the checks below need no waiting.
    emit main().ui().Start->Click();

    // The playlist now holds the run's output in place of its input: A.wav has given way to
    // A_YRN.wav in the work folder.
    EXPECT_EQ(jobList(), QStringList{work + QStringLiteral("A_YRN.wav")});
    QWidget *jukeBox = window("PlayJukeBox");
    ASSERT_NE(jukeBox, nullptr);
    // The juke-box keeps the window's lists and commands off while it is open.
    EXPECT_FALSE(main().ui().JobList->isEnabled());
    EXPECT_FALSE(main().ui().Start->Enabled());
    jukeBox->close();
    // As in the button test, posted events have to run before the controls are checked.
    QApplication::processEvents();
    EXPECT_TRUE(main().ui().JobList->isEnabled());
    EXPECT_TRUE(main().ui().Start->Enabled());
    EXPECT_TRUE(main().ui().Quit->Enabled());
}

} // namespace

// The playlist wizard window: load, layouts, scans with Stop, transfers into
// the playlist, closing, Browse and the animation, against a stand-in main
// window.

#include "ClickByName.h"
#include "RecordingMainWindow.h"
#include "TestSupport.h"

#include "controls/GraphicButton.h"
#include "controls/ProgressBar.h"
#include "mainwindow/Wizard.h"
#include "platform/BusyPointer.h"
#include "platform/Modal.h"
#include "platform/core/Clock.h"
#include "platform/core/FileFaults.h"
#include "platform/core/FolderList.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/Sounds.h"
#include "platform/core/Twips.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <sys/stat.h>

using mainwindow::FileVerdict;
using mainwindow::Wizard;

namespace {

// SetUp hands this to the program as its click sound, and clicks() looks for the same name in the
// sound log.
const QString ClickSound = QStringLiteral("/tmp/click-for-wizard-tests.wav");
// The blank lines that push the summary down in its box. summaryText() gives them as "\r\n", while
// the text box itself gives back plain "\n".
const QString SixLines = QStringLiteral("\r\n\r\n\r\n\r\n\r\n\r\n");

QByteArray goodWave()
{
    return testsupport::makeWave(2, 44100, 16, QByteArray(400, '\x10'));
}

// Counts since the log was last cleared, so a test either clears the log first or compares with an
// earlier count.
int clicks()
{
    return int(platform::SoundLog::files().count(ClickSound));
}

// Runs `action` once from the event pump of whatever runs next.
void fromPump(std::function<void()> action)
{
    // A zero timer fires at the next turn of the event loop, which during a scan or transfer is
    // the wizard's own pumping. The actions capture locals of the test by reference, so they must
    // have run before the test returns.
    QTimer::singleShot(0, std::move(action));
}

// Much of what the wizard reads is global to the process: language, declared settings, settings
// file, sound log and dialog script. SetUp puts the parts it touches into a known state, so that
// one test does not see what another left there.
class WizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        // Paths below are built as root + "/" + name and compared as text with what the scan
        // reports, so the root must have the same normal form.
        root = platform::normalFolderPath(temp.path());
        shared::SetLanguage(QStringLiteral("US"));
        auto &d = shared::declare();
        d.TahomaInstalled = true;
        d.ClickSoundFile = ClickSound;
        // Takes away a settings file left by an earlier test, with any window position stored in
        // it.
        QFile::remove(platform::RegistryStore::filePath());
        platform::SoundLog::clear();
        platform::ModalScript::clearRecords();
    }

    // The tree R of the scan's checks (see the scan's own tests).
    QString makeTree()
    {
        // The checks in here are EXPECT and not ASSERT, because a fatal assertion can only stand
        // in a function returning void and this one returns the path.
        const QString R = root + "/R";
        const QByteArray good = goodWave();
        EXPECT_TRUE(testsupport::writeFile(R + "/a.wav", good));
        EXPECT_TRUE(testsupport::writeFile(R + "/x.wave", good));
        EXPECT_TRUE(
            testsupport::writeFile(R + "/sub/B.WAV", testsupport::makeWave(2, 22050, 8, QByteArray(100, '\x80'))));
        EXPECT_TRUE(testsupport::writeFile(R + "/sub/.hid/c.wav", good));
        EXPECT_TRUE(testsupport::writeFile(R + "/sub/.d.wav", good));
        EXPECT_TRUE(
            testsupport::writeFile(R + "/sub/mono.wav", testsupport::makeWave(1, 44100, 16, QByteArray(100, '\0'))));
        // Only the "RIFF" mark at the front is overwritten; the rest stays a good wave file, so
        // the header test alone can turn it down.
        QByteArray bad = good;
        bad.replace(0, 4, "JUNK");
        EXPECT_TRUE(testsupport::writeFile(R + "/sub/bad.wav", bad));
        // A link back to the top: a walk that followed it would go round without end.
        EXPECT_TRUE(QFile::link(R, R + "/sub/loop"));
        // Opening a FIFO for reading blocks until a writer comes, so a scan that tried to test
        // this file would hang.
        EXPECT_EQ(mkfifo(QFile::encodeName(R + "/sub/f.wav").constData(), 0644), 0);
        QString deep = R;
        // Twelve folders inside one another. With R, sub and sub/.hid they make the 15 folders the
        // scan should count.
        for (int i = 1; i <= 12; ++i)
            deep += QStringLiteral("/d%1").arg(i);
        deepFile = deep + "/deep.wav";
        EXPECT_TRUE(testsupport::writeFile(deepFile, good));
        return R;
    }

    // A folder holding good wave files of the given names.
    QString makeFolder(const QString &name, const QStringList &files)
    {
        const QString folder = root + "/" + name;
        // Made on its own first, so that an empty list of files still leaves an existing, empty
        // folder.
        EXPECT_TRUE(QDir().mkpath(folder));
        for (const QString &file : files)
            EXPECT_TRUE(testsupport::writeFile(folder + "/" + file, goodWave()));
        return folder;
    }

    // Shows the window without running it modally, so the test keeps control and works it through
    // its signals. The turn of events lets the showing take effect before sizes and visibility are
    // read.
    std::unique_ptr<Wizard> open()
    {
        auto w = std::make_unique<Wizard>(main);
        w->show();
        QCoreApplication::processEvents();
        return w;
    }

    // The whole scan runs inside this one click, and the call returns when it is over. Whatever
    // has to happen during the scan must be set up before: with fromPump(), with setFileTest(), or
    // with a queued answer for a box.
    void scan(Wizard &w, const QString &folder)
    {
        w.ui().SearchFrom->setText(folder);
        emit w.ui().ScanBtn->Click();
    }

    QStringList found(const Wizard &w) const
    {
        QStringList list;
        for (int i = 0; i < w.ui().MatchList->count(); ++i)
            list << w.ui().MatchList->item(i)->text();
        return list;
    }

    // True only with both buttons on. False may mean that just one is off, so where both must be
    // off after a transfer the tests look at each by itself.
    static bool transfersEnabled(const Wizard &w) { return w.ui().OneToBtn->Enabled() && w.ui().AllToBtn->Enabled(); }

    static int px(int twips) { return platform::twipsToPixels(twips); }

    QTemporaryDir temp;
    QString root;
    QString deepFile;
    // The wizards are built on this object and are local to the test bodies, so they are gone
    // before it is destroyed with the fixture.
    testsupport::RecordingMainWindow main;
};

} // namespace

// ---------------------------------------------------------------- load

TEST_F(WizardTest, LoadsCollapsedAndIdle)
{
    auto w = open();
    const auto &ui = w->ui();
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" PlaylistWizard"));
    // The collapsed layout: height 187 with the bar and Close at 120. Once a scan reaches its file
    // phase the same three read 480 and 416.
    EXPECT_EQ(w->height(), 187);
    EXPECT_EQ(ui.ProgressBar->y(), 120);
    EXPECT_EQ(ui.CloseWizardBtn->y(), 120);
    EXPECT_FALSE(ui.Frame2->isVisible());
    EXPECT_FALSE(ui.ProgressBar->isVisible());
    EXPECT_FALSE(ui.NoMatchList->isVisible());
    // The summary box lies exactly over the found list, so showing it is enough to cover the list.
    EXPECT_EQ(ui.NoMatchList->geometry(), ui.MatchList->geometry());
    EXPECT_TRUE(ui.NoMatchList->isReadOnly());
    EXPECT_FALSE(ui.CheckYRNCompat->isChecked());
    EXPECT_TRUE(ui.ScanBtn->Enabled());
    EXPECT_TRUE(ui.BrowseBtn->Enabled());
    EXPECT_TRUE(ui.CloseWizardBtn->Enabled());
    EXPECT_FALSE(ui.StopBtn->Enabled());
    for (QLabel *picture : ui.Pictures)
        EXPECT_FALSE(picture->isVisible());
    EXPECT_TRUE(ui.Picture1->isVisible());
    EXPECT_EQ(ui.MatchList->palette().color(QPalette::Base), QColor(0xE0, 0xE0, 0xE0));
    // Every face and picture is in the program's resources.
    for (controls::GraphicButton *button :
         {ui.BrowseBtn, ui.ScanBtn, ui.StopBtn, ui.OneToBtn, ui.AllToBtn, ui.CloseWizardBtn}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_FALSE(button->PictureUp().isNull());
        EXPECT_FALSE(button->PictureDown().isNull());
        EXPECT_FALSE(button->PictureDisabled().isNull());
    }
    for (QLabel *picture : ui.Pictures)
        EXPECT_FALSE(picture->pixmap().isNull()) << picture->objectName().toStdString();
    // The value at rest. While the animation runs, the number moves among 2, 3 and 4 instead.
    EXPECT_EQ(w->shownPicture(), 5);
}

TEST_F(WizardTest, StartFolderIsTheSavedOneWhenItExistsElseHome)
{
    const QString home = QDir::homePath() + "/";
    const QString existing = makeFolder("start", {}) + "/";
    struct Case {
        QString initialPath;
        QString expected;
    };
    // No saved folder, one that does not exist and one that does: the first two fall back to the
    // home folder.
    for (const Case &c : {Case{QString(), home}, Case{root + "/missing/", home}, Case{existing, existing}}) {
        SCOPED_TRACE(c.initialPath.toStdString());
        // Set before the wizard is built, since the constructor already fills the text box from
        // it; the window need not be shown for this.
        shared::declare().InitialPath = c.initialPath;
        Wizard w(main);
        EXPECT_EQ(w.StartFolder(), c.expected);
        EXPECT_EQ(w.ui().SearchFrom->text(), c.expected);
        EXPECT_EQ(w.ui().SearchFrom->toolTip(), c.expected);
    }
}

TEST_F(WizardTest, OpensAtItsSavedPlaceOrCentred)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    {
        // No position has been saved at this point. One pixel of tolerance covers the rounding of
        // a centre when sizes are odd or even.
        Wizard w(main);
        const QRect frame = w.frameGeometry();
        EXPECT_NEAR(frame.center().x(), screen.center().x(), 1);
        EXPECT_NEAR(frame.center().y(), screen.center().y(), 1);
    }
    auto &d = shared::declare();
    // Positions are kept in twips, 15 to the pixel here: 3000 / 15 = 200 across and 1500 / 15 =
    // 100 down.
    d.WizardLeft = 3000;
    d.WizardTop = 1500;
    {
        Wizard w(main);
        EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(200, 100));
    }
    // 30 000 pixels out on both axes, far off the screen: such a place is not used, and the window
    // is centred as if none had been saved.
    d.WizardLeft = 30000 * 15;
    d.WizardTop = 30000 * 15;
    {
        Wizard w(main);
        EXPECT_NEAR(w.frameGeometry().center().x(), screen.center().x(), 1);
    }
}

TEST_F(WizardTest, EveryControlIsFoundByItsAccessibleName)
{
    auto w = open();
    const auto &ui = w->ui();
    struct Case {
        QWidget *control;
        const char *name;
        QAccessible::Role role;
    };
    const Case cases[] = {
        {ui.BrowseBtn, "Browse...", QAccessible::Button},
        {ui.ScanBtn, "Scan Now !", QAccessible::Button},
        {ui.StopBtn, "Stop searching !", QAccessible::Button},
        {ui.OneToBtn, "File to playlist", QAccessible::Button},
        {ui.AllToBtn, "All to playlist", QAccessible::Button},
        {ui.CloseWizardBtn, "Close", QAccessible::Button},
        {ui.CheckYRNCompat, "Hide not supported wave files", QAccessible::CheckBox},
        {ui.ProgressBar, "PlaylistWizard", QAccessible::ProgressBar},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QObject *found = testsupport::findControl(w.get(), QString::fromUtf8(c.name));
        ASSERT_NE(found, nullptr);
        // A picture button answers through its inner push button.
        QWidget *widget = qobject_cast<QWidget *>(found);
        // Either the control itself or a direct child of it is accepted, because the name of a
        // picture button is held by the push button inside.
        EXPECT_TRUE(widget == c.control || widget->parentWidget() == c.control);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(widget)->role(), c.role);
    }
    // The text box is named by its label, which itself reads the same.
    EXPECT_EQ(testsupport::accessibleName(ui.SearchFrom), QStringLiteral("Searching in :"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(ui.SearchFrom)->role(), QAccessible::EditableText);
    // The found list and the summary in its place are both "Files found".
    EXPECT_EQ(testsupport::accessibleName(ui.MatchList), QStringLiteral("Files found"));
    EXPECT_EQ(testsupport::accessibleName(ui.NoMatchList), QStringLiteral("Files found"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(ui.MatchList)->role(), QAccessible::List);
    // Guards controls added later: one without an accessible name would show up in this list even
    // though no case above mentions it.
    EXPECT_EQ(testsupport::unnamedControls(w.get()), QStringList());
    EXPECT_EQ(ui.Frame1->title(), QStringLiteral("Find musics"));
    EXPECT_EQ(ui.Frame2->title(), QStringLiteral("Files found"));
    EXPECT_EQ(ui.Label1->text(), QStringLiteral("Searching in :"));
}

// ---------------------------------------------------------------- scan

TEST_F(WizardTest, ScanListsTheTreeSortedThenAllGoToThePlaylist)
{
    const QString R = makeTree();
    // The box is the wizard's own, not the setting of the main window's list.
    shared::declare().HideNonSupported = true;
    auto w = open();
    const auto &ui = w->ui();
    EXPECT_FALSE(ui.CheckYRNCompat->isChecked());
    scan(*w, R);
    // Sorted without regard to case over the full path: "a.wav" before "d1", and in sub ".hid"
    // before "B.WAV" before "mono.wav". Left out are x.wave, the hidden .d.wav, bad.wav without
    // its mark, the FIFO and all that lies behind the link.
    const QStringList expected = {R + "/a.wav", deepFile, R + "/sub/.hid/c.wav", R + "/sub/B.WAV", R + "/sub/mono.wav"};
    EXPECT_EQ(found(*w), expected);
    EXPECT_EQ(w->search().FolderCount(), 15);
    EXPECT_TRUE(platform::ModalScript::records().empty()) << "no box";
    // Expanded, results on show, idle again.
    EXPECT_EQ(w->height(), 480);
    EXPECT_EQ(ui.ProgressBar->y(), 416);
    EXPECT_EQ(ui.CloseWizardBtn->y(), 416);
    EXPECT_TRUE(ui.Frame2->isVisible());
    EXPECT_FALSE(ui.ProgressBar->isVisible());
    EXPECT_TRUE(transfersEnabled(*w));
    EXPECT_EQ(ui.MatchList->currentRow(), 0);
    EXPECT_TRUE(ui.ScanBtn->Enabled());
    EXPECT_FALSE(ui.StopBtn->Enabled());
    EXPECT_TRUE(ui.CheckYRNCompat->isEnabled());
    EXPECT_EQ(w->shownPicture(), 5);
    // The frame is back at its start too, so the next scan's animation begins from the same
    // picture.
    EXPECT_EQ(w->search().animation().frame(), 0);

    // The scan button may have clicked already, so only the difference counts.
    const int before = clicks();
    emit ui.AllToBtn->Click();
    EXPECT_EQ(clicks(), before + 1) << "one click in all";
    EXPECT_EQ(main.entries, expected);
    EXPECT_EQ(w->summaryText(), SixLines + "5 files added to playlist");
    // The same text as above read from the control: QPlainTextEdit gives line ends back as a
    // single "\n".
    EXPECT_EQ(ui.NoMatchList->toPlainText(), QStringLiteral("\n\n\n\n\n\n5 files added to playlist"));
    EXPECT_TRUE(ui.NoMatchList->isVisible());
    EXPECT_FALSE(ui.OneToBtn->Enabled());
    EXPECT_FALSE(ui.AllToBtn->Enabled());
    EXPECT_TRUE(ui.Frame2->isEnabled());
    EXPECT_TRUE(ui.ScanBtn->Enabled());
    // The last of the five entries added, counted from 0.
    EXPECT_EQ(main.selected, 4);

    // A second scan starts afresh: the summary hidden, the count from 0,
    // and nothing goes into the playlist twice.
    scan(*w, R);
    EXPECT_EQ(found(*w), expected);
    EXPECT_EQ(w->AddedCount(), 0);
    EXPECT_FALSE(ui.NoMatchList->isVisible());
    EXPECT_TRUE(transfersEnabled(*w));
    // The same five paths are found again, but each is in the playlist already. The list is worked
    // through, nothing is added, and the summary says so.
    emit ui.AllToBtn->Click();
    EXPECT_EQ(main.entries, expected);
    EXPECT_EQ(w->summaryText(), SixLines + "No file added to playlist");
}

TEST_F(WizardTest, FoundFilesEnterTheListInBatchesOfUniformRows)
{
    // Names of both cases, so that batches merge into the sorted list.
    QStringList names;
    // 40 files, b00.wav to b19.wav and A00.wav to A19.wav. Sorted without regard to case the A
    // names all come before the b names, so a batch seldom just goes on at the end.
    for (int i = 0; i < 20; ++i)
        names << QStringLiteral("b%1.wav").arg(i, 2, 10, QLatin1Char('0'))
              << QStringLiteral("A%1.wav").arg(i, 2, 10, QLatin1Char('0'));
    const QString folder = makeFolder("many", names);
    QStringList expected;
    for (const QString &n : names)
        expected << folder + "/" + n;
    // Case is ignored first and only decides between names that are otherwise equal, which gives
    // one fixed order.
    std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });

    // The counts the list shows as each file is tested; `step` moves the
    // program's clock on before each test.
    auto countsSeen = [this](Wizard &w, const QString &from, double step) {
        // Collects the different row counts seen by the file tests. A batch shows up as a count of
        // its own only if another file is tested after it.
        std::set<int> seen;
        w.setFileTest([&](const QString &path) {
            seen.insert(w.ui().MatchList->count());
            // Time passes only here, by a fixed step for each file, so the batches do not depend
            // on the speed of the machine or disk.
            platform::Clock::advanceTo(platform::Clock::now() + step);
            return mainwindow::WizardFileTest(path);
        });
        scan(w, from);
        // The count before the first file is listed says nothing about batches.
        seen.erase(0);
        return seen;
    };

    // A stopped clock: the first file at once, the others in one batch at
    // the end.
    platform::Clock::setManual(true);
    auto w = open();
    EXPECT_TRUE(w->ui().MatchList->uniformItemSizes());
    // The first file is listed at once, so each later test sees one row. The other 39 come in
    // after the last test, when no test is left to see them.
    EXPECT_EQ(countsSeen(*w, folder, 0.0), (std::set<int>{1}));
    EXPECT_EQ(found(*w), expected);
    EXPECT_EQ(w->ui().MatchList->currentRow(), 0);

    // Time moving on 0.03 s a file: a batch every four files, merged in
    // order.
    const std::set<int> seen = countsSeen(*w, folder, 0.03);
    // A batch of four files gives the counts 1, 5, 9 and so on to 37, ten in all for 40 files. The
    // bounds leave some room for where a batch falls, yet rule out both a single batch and a
    // row-by-row fill.
    EXPECT_GE(seen.size(), 5u);
    EXPECT_LE(seen.size(), 12u);
    EXPECT_EQ(found(*w), expected);
    // The clock is shared by the whole process; left on manual it would stand still for the tests
    // that follow.
    platform::Clock::setManual(false);
}

TEST_F(WizardTest, TickedBoxLeavesOutWhatCannotBeConverted)
{
    const QString R = makeTree();
    auto w = open();
    w->ui().CheckYRNCompat->setChecked(true);
    scan(*w, R);
    // Only mono.wav is missing compared with the scan of the same tree with the box unticked.
    EXPECT_EQ(found(*w), (QStringList{R + "/a.wav", deepFile, R + "/sub/.hid/c.wav", R + "/sub/B.WAV"}));
}

TEST_F(WizardTest, NoMatchCollapsesAndSaysSo)
{
    const QString folder = makeFolder("empty", {});
    auto w = open();
    // The box opens inside the scan, so its answer has to be waiting before the scan starts.
    platform::ModalScript::answerMessage(platform::answer::Ok);
    scan(*w, folder);
    ASSERT_EQ(platform::ModalScript::records().size(), 1u);
    const platform::ModalRecord &box = platform::ModalScript::records()[0];
    EXPECT_EQ(box.prompt, QStringLiteral("No match file found in this folder !"));
    EXPECT_EQ(box.style, 64);
    EXPECT_EQ(box.title, QStringLiteral("Information"));
    EXPECT_EQ(w->height(), 187);
    EXPECT_FALSE(w->ui().Frame2->isVisible());
    EXPECT_TRUE(w->ui().ScanBtn->Enabled());
}

// ---------------------------------------------------------------- Stop

TEST_F(WizardTest, StopWhileCollectingEndsCollapsedEmptyAndSilent)
{
    const QString R = makeTree();
    auto w = open();
    bool pressed = false;
    // Runs at the first turn of events inside the scan, when folders are still being collected.
    fromPump([&] {
        // While folders are collected: collapsed, the bar on show and
        // animated.
        pressed = true;
        EXPECT_TRUE(w->scanning());
        EXPECT_EQ(w->height(), 187);
        EXPECT_FALSE(w->ui().Frame2->isVisible());
        EXPECT_TRUE(w->ui().ProgressBar->isVisible());
        EXPECT_EQ(w->ui().ProgressBar->y(), 120);
        EXPECT_TRUE(w->ui().Timing->isActive());
        emit w->ui().StopBtn->Click();
    });
    scan(*w, R);
    // Without this check the test could pass with the checks in the action never made.
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(w->ui().Timing->isActive());
    EXPECT_EQ(found(*w), QStringList());
    EXPECT_EQ(w->height(), 187);
    EXPECT_FALSE(w->ui().Frame2->isVisible());
    // A Stop this early is not reported as "No match": no file has been looked at yet.
    EXPECT_TRUE(platform::ModalScript::records().empty());
    EXPECT_TRUE(w->ui().ScanBtn->Enabled());
    EXPECT_FALSE(w->ui().StopBtn->Enabled());
    EXPECT_FALSE(w->ui().ProgressBar->isVisible());
    EXPECT_FALSE(w->scanning());
}

// Escape leaves a search alone; the program told to end, whose modal layer
// cancels the window, stops it without a box.
TEST_F(WizardTest, CancelledAsTheProgramEndsTheSearchStops)
{
    const QString R = makeTree();
    auto w = open();
    bool cancelled = false;
    fromPump([&] {
        cancelled = true;
        // The key alone must not end the scan, as the next line checks while still inside it.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_TRUE(w->scanning());
        // Has to be set before reject(): the flag is what tells the end of the program from a
        // user's Escape, which has just been ignored.
        shared::declare().EndRequested = true;
        // reject() is virtual, so the call through the base class still reaches the wizard's own
        // answer to it.
        static_cast<QDialog *>(w.get())->reject();
    });
    scan(*w, R);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(w->scanning());
    EXPECT_EQ(found(*w), QStringList());
    EXPECT_TRUE(platform::ModalScript::records().empty());
}

TEST_F(WizardTest, StopAfterOneListedFileKeepsIt)
{
    const QString R = makeTree();
    auto w = open();
    bool armed = false;
    // Waits for the first row to enter the list. Stop is not clicked from within the model's
    // signal but queued, so it arrives at the next turn of events with the insertion complete. The
    // flag keeps later rows from queuing it again.
    QObject::connect(w->ui().MatchList->model(), &QAbstractItemModel::rowsInserted, w.get(), [&] {
        if (!armed) {
            armed = true;
            fromPump([&] {
                // The file phase: expanded, a true progress, no animation.
                EXPECT_EQ(w->height(), 480);
                EXPECT_TRUE(w->ui().Frame2->isVisible());
                EXPECT_EQ(w->ui().ProgressBar->y(), 416);
                EXPECT_TRUE(w->ui().ProgressBar->isVisible());
                EXPECT_GT(w->ui().ProgressBar->Value(), 0.0f);
                EXPECT_FALSE(w->ui().Timing->isActive());
                EXPECT_EQ(w->shownPicture(), 5);
                EXPECT_FALSE(transfersEnabled(*w));
                emit w->ui().StopBtn->Click();
            });
        }
    });
    scan(*w, R);
    EXPECT_TRUE(armed);
    // The Stop was handled before a second file could be listed. What was listed stays, selected
    // and ready to be transferred.
    EXPECT_EQ(found(*w).size(), 1);
    EXPECT_EQ(w->ui().MatchList->currentRow(), 0);
    EXPECT_TRUE(transfersEnabled(*w));
    EXPECT_EQ(w->height(), 480);
    EXPECT_TRUE(platform::ModalScript::records().empty());
}

TEST_F(WizardTest, StopBeforeAnyListedFileSaysNoMatch)
{
    const QString R = makeTree();
    auto w = open();
    w->setFileTest([&](const QString &) {
        // Queued from the file test, so Stop falls into the file phase and not into the collecting
        // of folders. With nothing listed by then, the scan ends with the "No match" box and the
        // collapsed window, where a Stop during the collecting is silent.
        fromPump([&] { emit w->ui().StopBtn->Click(); });
        return FileVerdict{true, false};
    });
    platform::ModalScript::answerMessage(platform::answer::Ok);
    scan(*w, R);
    ASSERT_EQ(platform::ModalScript::records().size(), 1u);
    EXPECT_EQ(platform::ModalScript::records()[0].prompt, QStringLiteral("No match file found in this folder !"));
    EXPECT_EQ(platform::ModalScript::records()[0].style, 64);
    EXPECT_EQ(platform::ModalScript::records()[0].title, QStringLiteral("Information"));
    EXPECT_EQ(w->height(), 187);
}

TEST_F(WizardTest, TheSearchFolderCannotBeChangedDuringAScan)
{
    const QString R = makeTree();
    auto w = open();
    QLineEdit *folder = w->ui().SearchFrom;
    bool tried = false;
    w->setFileTest([&](const QString &path) {
        // One try is enough; for the other files the real header test runs undisturbed.
        if (!tried) {
            tried = true;
            const QString before = folder->text();
            // Key presses are sent as a user would type them. The box stays enabled and can take
            // the focus, so it is the read-only state that has to keep them out.
            folder->setFocus();
            QTest::keyClicks(folder, QStringLiteral("xyz"));
            EXPECT_EQ(folder->text(), before);
            EXPECT_TRUE(folder->isReadOnly());
            EXPECT_TRUE(folder->isEnabled()) << "the folder stays readable";
        }
        return mainwindow::WizardFileTest(path);
    });
    scan(*w, R);
    EXPECT_TRUE(tried);
    EXPECT_FALSE(folder->isReadOnly()) << "editable again once the scan is over";
}

// ---------------------------------------------------------------- closing

TEST_F(WizardTest, OnlyCloseClosesTheWindow)
{
    const QString R = makeTree();
    auto w = open();
    // Tries both ways round the Close button: the window's own close request and Escape. It is
    // used with the wizard idle, scanning and transferring, and must fail in each state.
    auto tryToClose = [&] {
        w->close();
        QTest::keyClick(w.get(), Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
    };
    tryToClose();

    // While scanning.
    int checks = 0;
    w->setFileTest([&](const QString &path) {
        if (checks++ == 0) {
            tryToClose();
            const auto &ui = w->ui();
            EXPECT_FALSE(ui.ScanBtn->Enabled());
            EXPECT_FALSE(ui.BrowseBtn->Enabled());
            EXPECT_FALSE(ui.CloseWizardBtn->Enabled());
            EXPECT_FALSE(ui.CheckYRNCompat->isEnabled());
            EXPECT_TRUE(ui.StopBtn->Enabled());
            // A double click adds nothing during a scan.
            w->MatchList_DblClick();
            EXPECT_TRUE(main.entries.isEmpty());
            // Neither does a Close click.
            w->CloseWizardBtn_Click();
            EXPECT_TRUE(w->isVisible());
        }
        return mainwindow::WizardFileTest(path);
    });
    scan(*w, R);
    EXPECT_GT(checks, 0);

    // During All to playlist.
    bool tried = false;
    // Queued before the click on "All to playlist" and run by the transfer's own turn of events,
    // which is the only moment when the transferring state can be seen from here.
    fromPump([&] {
        tried = true;
        EXPECT_TRUE(w->transferring());
        EXPECT_TRUE(platform::busyPointer()) << "hourglass";
        tryToClose();
        EXPECT_FALSE(w->ui().ScanBtn->Enabled());
        EXPECT_FALSE(w->ui().BrowseBtn->Enabled());
        EXPECT_FALSE(w->ui().CloseWizardBtn->Enabled());
        // The whole frame is disabled, not just its buttons, so the list cannot be worked during
        // the transfer either.
        EXPECT_FALSE(w->ui().Frame2->isEnabled());
    });
    emit w->ui().AllToBtn->Click();
    EXPECT_TRUE(tried);
    EXPECT_FALSE(platform::busyPointer());
    EXPECT_EQ(main.entries.size(), 5);

    // Close itself stores the position and closes.
    w->move(200, 100);
    // Read back instead of assuming 200 and 100, since where the frame really lands is up to the
    // window system.
    const QPoint frame = w->frameGeometry().topLeft();
    emit w->ui().CloseWizardBtn->Click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // Stored as twips, the pixels times 15: a frame at 200 would give 3000. The value goes both
    // into the running program's settings and into the stored ones, checked below.
    EXPECT_EQ(shared::declare().WizardLeft, frame.x() * 15);
    EXPECT_EQ(shared::declare().WizardTop, frame.y() * 15);
    EXPECT_EQ(platform::RegistryStore::GetSetting("WindowsPos", "WizardLeft"), QString::number(frame.x() * 15));
    EXPECT_EQ(platform::RegistryStore::GetSetting("WindowsPos", "WizardTop"), QString::number(frame.y() * 15));
}

// ---------------------------------------------------------------- transfers

TEST_F(WizardTest, FileToPlaylistCountsWhatItAdds)
{
    struct Case {
        QStringList files;      // in the folder
        QStringList inPlaylist; // names already in the playlist
        QString summary;
        int added;
    };
    // Between them the cases cover the three wordings of the summary: several files, exactly one,
    // and none. In the last case the names differ only in case and both must be added.
    const Case cases[] = {
        {{"1.wav", "2.wav", "3.wav"}, {"2.wav"}, "2 files added to playlist", 2},
        {{"1.wav", "2.wav"}, {"1.wav"}, "1 file added to playlist", 1},
        {{"1.wav"}, {"1.wav"}, "No file added to playlist", 0},
        // Paths are compared exactly.
        {{"A.wav", "a.wav"}, {}, "2 files added to playlist", 2},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.summary.toStdString());
        // A folder of its own for each case, so that files of an earlier case are not found again.
        const QString folder = makeFolder(QStringLiteral("case%1").arg(n++), c.files);
        main.entries.clear();
        for (const QString &name : c.inPlaylist)
            main.entries << folder + "/" + name;
        auto w = open();
        scan(*w, folder);
        ASSERT_EQ(found(*w).size(), c.files.size());
        // Drops the click of the scan button, leaving only the transfers to be counted.
        platform::SoundLog::clear();
        // One click for each file found, without choosing rows, because each transfer selects the
        // next entry. A file already in the playlist leaves the list and makes its click all the
        // same; it just does not count as added.
        for (int i = 0; i < c.files.size(); ++i)
            emit w->ui().OneToBtn->Click();
        EXPECT_EQ(clicks(), c.files.size());
        EXPECT_EQ(w->AddedCount(), c.added);
        EXPECT_EQ(w->summaryText(), SixLines + c.summary);
        EXPECT_EQ(main.entries.size(), c.inPlaylist.size() + c.added);
        EXPECT_FALSE(w->ui().OneToBtn->Enabled());
        EXPECT_FALSE(w->ui().AllToBtn->Enabled());
        // Nothing left to move: a double click does nothing.
        w->MatchList_DblClick();
        EXPECT_EQ(main.entries.size(), c.inPlaylist.size() + c.added);
    }
}

TEST_F(WizardTest, TheNextEntryIsSelectedAfterATransfer)
{
    const QString folder = makeFolder("three", {"1.wav", "2.wav", "3.wav"});
    auto w = open();
    scan(*w, folder);
    QListWidget *list = w->ui().MatchList;
    // The last of three: the new last.
    list->setCurrentRow(2);
    emit w->ui().OneToBtn->Click();
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentRow(), 1);
    // Put back for the cases below.
    list->addItem(folder + "/3.wav");
    main.entries.clear();
    // From the middle: the entry now at that place.
    list->setCurrentRow(1);
    // The list is 1, 2, 3 again. With 2.wav gone from row 1, 3.wav moves up into that row and is
    // selected.
    w->MatchList_DblClick();
    EXPECT_EQ(main.entries, QStringList{folder + "/2.wav"});
    EXPECT_EQ(list->currentItem()->text(), folder + "/3.wav");
    // From the end: the new last entry.
    emit w->ui().OneToBtn->Click();
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentRow(), 0);
    // With nothing selected nothing moves.
    list->clearSelection();
    emit w->ui().OneToBtn->Click();
    EXPECT_EQ(list->count(), 1);
    EXPECT_EQ(main.entries.size(), 2);
    // One file is still in the list, so the summary must not have taken its place.
    EXPECT_TRUE(w->ui().NoMatchList->isHidden());
}

// ---------------------------------------------------------------- animation

TEST_F(WizardTest, TheTimerAnimatesBarColourAndPicture)
{
    auto w = open();
    controls::ProgressBar *bar = w->ui().ProgressBar;
    // Puts the animation at its start, as a scan would, without walking any folders. The timer's
    // handler is then called by hand, so no real time has to pass.
    w->search().begin();
    bar->Value(0.0f);
    std::vector<int> pictures;
    for (int i = 0; i < 20; ++i) {
        w->Timing_Timer();
        pictures.push_back(w->shownPicture());
    }
    // Twenty ticks of one twentieth each fill the bar. The next one empties it and moves to the
    // second colour.
    EXPECT_EQ(bar->Value(), 1.0f);
    EXPECT_EQ((std::vector<int>(pictures.begin(), pictures.begin() + 4)), (std::vector<int>{2, 3, 4, 3}));
    w->Timing_Timer();
    EXPECT_EQ(bar->Value(), 0.0f);
    EXPECT_EQ(bar->ForeColor(), 0x800080u);
    // At half a second a tick, a full sweep of 21 ticks takes 10.5 seconds.
    EXPECT_EQ(w->ui().Timing->interval(), 500);
}

// ---------------------------------------------------------------- the entry

TEST_F(WizardTest, ShowWizardOpensItModalOverTheMainWindow)
{
    // ShowWizard() returns only after the dialog has closed, so the script must be in place first.
    // It sees just a QDialog and finds the button by its object name.
    platform::ModalScript::answerDialog([](QDialog &dialog) {
        emit dialog.findChild<controls::GraphicButton *>(QStringLiteral("CloseWizardBtn"))->Click();
    });
    mainwindow::ShowWizard(main);
    ASSERT_EQ(platform::ModalScript::records().size(), 1u);
    EXPECT_EQ(platform::ModalScript::records()[0].objectName, QStringLiteral("Wizard"));
    // The owner must be the main window, or the wizard would not be modal over it.
    EXPECT_EQ(platform::ModalScript::records()[0].owner, main.widget());
    EXPECT_EQ(platform::ModalScript::records()[0].answer, QDialog::Accepted);
}

// ---------------------------------------------------------------- Browse

TEST_F(WizardTest, BrowseTakesTheChosenFolderWithItsSeparator)
{
    const QString folder = makeFolder("chosen", {});
    auto w = open();
    const QString start = w->StartFolder();
    struct Case {
        QString answer;
        QString shown;
    };
    // The order matters. A folder gets its slash, the root is not given a second one, and the
    // empty answer of the last case is a cancelled chooser, which leaves the "/" of the case
    // before in the box.
    for (const Case &c : {Case{folder, folder + "/"}, Case{QStringLiteral("/"), QStringLiteral("/")},
                          Case{QString(), QStringLiteral("/")}}) {
        SCOPED_TRACE(c.answer.toStdString());
        platform::SoundLog::clear();
        platform::ModalScript::clearRecords();
        platform::ModalScript::answerFolder(c.answer);
        emit w->ui().BrowseBtn->Click();
        EXPECT_EQ(w->ui().SearchFrom->text(), c.shown);
        EXPECT_EQ(w->ui().SearchFrom->toolTip(), c.shown);
        EXPECT_EQ(clicks(), 1);
        ASSERT_EQ(platform::ModalScript::records().size(), 1u);
        EXPECT_EQ(platform::ModalScript::records()[0].kind, platform::ModalRecord::Kind::Folder);
        EXPECT_EQ(platform::ModalScript::records()[0].title, QStringLiteral("Select search start folder"));
        EXPECT_EQ(platform::ModalScript::records()[0].owner, w.get());
    }
    // Browsing changes the text box only; the start folder stays what it was when the window
    // opened.
    EXPECT_EQ(w->StartFolder(), start);
}

TEST_F(WizardTest, BrowseCancelledOverAnEmptiedBoxBringsTheStartFolderBack)
{
    auto w = open();
    w->ui().SearchFrom->setText(QString());
    // An empty answer stands for Cancel. A box with text would keep it, but an empty one would
    // leave nothing to scan, so the start folder is put in.
    platform::ModalScript::answerFolder(QString());
    emit w->ui().BrowseBtn->Click();
    EXPECT_EQ(w->ui().SearchFrom->text(), w->StartFolder());
    EXPECT_EQ(w->ui().SearchFrom->toolTip(), w->StartFolder());
}

TEST_F(WizardTest, AnUnreachableFolderIsAnsweredByItsErrorAndTheChooserComesBack)
{
    const QString folder = makeFolder("chosen", {});
    struct Case {
        int error;
        int text;
        int style;
    };
    // Errors 71 and 76 share one text and a box that can be cancelled; 68 and 75 each have a text
    // and style of their own and are answered with OK.
    for (const Case &c : {Case{71, 212, 49}, Case{76, 212, 49}, Case{68, 214, 48}, Case{75, 215, 16}}) {
        SCOPED_TRACE(c.error);
        platform::ScopedFileFaults faults;
        // The fault stays on for each attempt, so listing the chosen folder cannot succeed later
        // in the same case.
        platform::FileFaults::add({folder, platform::FileOperation::List, c.error, 0, platform::FileFaults::Always});
        auto w = open();
        // Differs from both the chosen folder and the start folder, so the last checks can tell
        // which of the three ends up in the box.
        w->ui().SearchFrom->setText(QStringLiteral("/typed/"));
        platform::SoundLog::clear();
        platform::ModalScript::clearRecords();
        platform::ModalScript::answerFolder(folder);
        if (c.style == 49)
            platform::ModalScript::answerMessage(platform::answer::Cancel);
        else
            platform::ModalScript::answerMessage(platform::answer::Ok);
        // The chooser again, cancelled this time.
        platform::ModalScript::answerFolder(QString());
        emit w->ui().BrowseBtn->Click();

        const auto &records = platform::ModalScript::records();
        // Chooser, error box, chooser: the answers queued above are used up in that order.
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[1].kind, platform::ModalRecord::Kind::Message);
        EXPECT_EQ(records[1].prompt, shared::GetLocalString(c.text));
        EXPECT_EQ(records[1].style, c.style);
        EXPECT_EQ(records[1].title, QStringLiteral("Access failure"));
        EXPECT_EQ(records[2].kind, platform::ModalRecord::Kind::Folder);
        EXPECT_EQ(clicks(), 2) << "the chooser comes back with its click";
        // After a failed choice, cancelling brings back the start folder, not the text typed
        // before.
        EXPECT_EQ(w->ui().SearchFrom->text(), w->StartFolder());
        EXPECT_EQ(w->ui().SearchFrom->toolTip(), w->StartFolder());
    }
}

TEST_F(WizardTest, OkOnTheDiskBoxProbesAgain)
{
    const QString folder = makeFolder("chosen", {});
    platform::ScopedFileFaults faults;
    // Only the first listing fails. OK makes the wizard try the same folder again, and this time
    // it is accepted.
    platform::FileFaults::failOnce(folder, platform::FileOperation::List, 71);
    auto w = open();
    platform::ModalScript::answerFolder(folder);
    platform::ModalScript::answerMessage(platform::answer::Ok);
    platform::SoundLog::clear();
    emit w->ui().BrowseBtn->Click();
    // The chooser and one error box: the second attempt needs no new choice, hence also the single
    // click below.
    EXPECT_EQ(platform::ModalScript::records().size(), 2u);
    EXPECT_EQ(w->ui().SearchFrom->text(), folder + "/");
    EXPECT_EQ(clicks(), 1);
}

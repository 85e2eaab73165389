// The main window through its shared interface, as the other windows drive
// it: every control by its name, a modeless window's lock and unlock, the
// playlist, the browser folder, the caption, centring and the recent-list
// capacity.

#include "ClickByName.h"
#include "MainTestSupport.h"
#include "TestSupport.h"

#include "controls/GraphicButton.h"
#include "shared/core/MainWindowHost.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeWidget>

using maintest::MainTest;
using shared::MainControl;

namespace {

// The enabled state of the main window's control called `name`, as the
// user sees it.
bool enabledByName(const mainwindow::Main &main, const QString &name)
{
    // The order of the lookups matters: a menu and a picture button are widgets too, and the plain
    // widget lookup would find them first. A menu's state is read from its action, which is what
    // the menu bar shows.
    if (auto *menu = main.findChild<QMenu *>(name))
        return menu->menuAction()->isEnabled();
    if (auto *button = main.findChild<controls::GraphicButton *>(name))
        return button->Enabled();
    if (auto *widget = main.findChild<QWidget *>(name))
        return widget->isEnabled();
    // An action is no widget, so the lookups above cannot find it.
    if (auto *action = main.findChild<QAction *>(name))
        return action->isEnabled();
    // An unknown name is recorded as a failure, so the false returned here cannot pass for a
    // disabled control.
    ADD_FAILURE() << "no control " << name.toStdString();
    return false;
}

// The controls in the order of the enumeration. MainMenus is among them although it stands for
// several menus at once, so callers that look controls up by name must treat it apart.
std::vector<MainControl> everyControl()
{
    std::vector<MainControl> all;
    // The body is the central area and the menu bar together, no control
    // of its own name.
    for (int i = 0; i < shared::MainControlCount; ++i)
        if (MainControl(i) != MainControl::WindowBody)
            all.push_back(MainControl(i));
    return all;
}

// The object names of the menus that MainControl::MainMenus switches together.
const QStringList TopMenus{QStringLiteral("MenuCompil"), QStringLiteral("MenuOptions"), QStringLiteral("MenuLanguage"),
                           QStringLiteral("MenuHelp")};

// The lock a modeless window puts on the main window while it is open, and
// the unlock as it closes, driven through the interface alone.
void lockLikePreview(shared::MainWindowHost &host)
{
    // Only the kind of lock is passed; which controls go off is decided by the main window.
    host.setPlaybackLock(shared::PlaybackLock::Preview);
}

void unlockLikePreview(shared::MainWindowHost &host)
{
    host.setPlaybackLock(shared::PlaybackLock::None);
}

// Each test gets its own temporary folder and loads its window itself through loadMain().
class MainHostTest : public MainTest {
protected:
    void SetUp() override
    {
        MainTest::SetUp();
        // A fatal failure in SetUp() keeps the test body from running without a folder.
        ASSERT_TRUE(m_folder.isValid());
    }
    // Ends in a slash, so file names can be appended directly and the result can be compared with
    // browserFolder().
    QString folder() const { return m_folder.path() + QLatin1Char('/'); }
    // A folder holding one usable wave file, shown in the browser.
    void browseFolderWithAWave(mainwindow::Main &main)
    {
        // The 4000 zero bytes are 1000 stereo frames of 16 bits, a short silence. The file is
        // written before the list is refreshed, or the refresh would not find it.
        ASSERT_TRUE(testsupport::writeFile(folder() + QStringLiteral("A.wav"),
                                           testsupport::makeWave(2, 44100, 16, QByteArray(4000, '\0'))));
        main.setDriveAndFolder(folder());
        main.refreshFileList();
    }

    QTemporaryDir m_folder;
};

// Every control is switched off in turn while all others are on, and the state of every named
// control is checked each time, so a switch that reaches a second control is caught too.
TEST_F(MainHostTest, EachControlIsSwitchedByItsNameAndNoOtherChanges)
{
    mainwindow::Main &main = loadMain();
    main.showWindow();
    shared::MainWindowHost &host = main;
    for (MainControl c : everyControl()) {
        const QString name = shared::mainControlName(c);
        const QStringList names = c == MainControl::MainMenus ? TopMenus : QStringList{name};
        // Everything on, then only `c` off.
        for (MainControl other : everyControl())
            host.enableControl(other, true);
        // Everything was put on again just before, so a control left off by an earlier round
        // cannot blur this one.
        host.enableControl(c, false);
        for (MainControl other : everyControl()) {
            // MainMenus has no single control to look up; its menus are checked by name after the
            // loop.
            if (other == MainControl::MainMenus)
                continue;
            const QString otherName = shared::mainControlName(other);
            // Expected off is whatever bears one of the switched names: one control as a rule, all
            // of TopMenus when c is MainMenus.
            EXPECT_EQ(enabledByName(main, otherName), !names.contains(otherName))
                << "switching " << name.toStdString() << " left " << otherName.toStdString();
        }
        host.enableControl(c, true);
        for (const QString &n : names)
            EXPECT_TRUE(enabledByName(main, n)) << n.toStdString();
    }
}

// Runs twice on the same window, first with an empty file list and then with one row, because the
// unlock treats the file list's buttons differently in the two cases.
TEST_F(MainHostTest, AModelessWindowLocksAndGivesBackTheWindow)
{
    mainwindow::Main &main = loadMain();
    main.showWindow();
    for (const bool withRows : {false, true}) {
        SCOPED_TRACE(withRows);
        if (withRows)
            browseFolderWithAWave(main);
        // The first round relies on a freshly loaded window having no rows.
        ASSERT_EQ(main.fileListHasRows(), withRows);
        // In the first round A.wav is not written yet; an entry is just a path and need not exist.
        // The second round keeps the entry of the first.
        if (main.playlistCount() == 0)
            main.addPlaylistEntry(folder() + QStringLiteral("A.wav"));
        // With everything on beforehand, what is off below was put off by the lock.
        for (MainControl c : everyControl())
            main.enableControl(c, true);

        lockLikePreview(main);
        for (const QString &name :
             {QStringLiteral("DriveList"), QStringLiteral("FolderList"), QStringLiteral("FileList"),
              QStringLiteral("TagAll"), QStringLiteral("PlaySelection(0)"), QStringLiteral("PlaySelection(1)"),
              QStringLiteral("JobList"), QStringLiteral("UnSelect"), QStringLiteral("EmptyList"),
              QStringLiteral("Preview"), QStringLiteral("Quit"), QStringLiteral("JukeBox_Cmd"), QStringLiteral("Start"),
              QStringLiteral("MenuCompil"), QStringLiteral("MenuOptions"), QStringLiteral("MenuLanguage"),
              QStringLiteral("MenuHelp")})
            EXPECT_FALSE(enabledByName(main, name)) << name.toStdString();
        // The about box and the settings stay reachable.
        EXPECT_TRUE(enabledByName(main, QStringLiteral("About_Cmd")));
        EXPECT_TRUE(enabledByName(main, QStringLiteral("Config_Cmd")));

        // The unlock does not simply bring back the earlier state: TagAll and the two play buttons
        // were on before the lock, yet without rows they come back disabled.
        unlockLikePreview(main);
        for (const QString &name :
             {QStringLiteral("DriveList"), QStringLiteral("FolderList"), QStringLiteral("FileList"),
              QStringLiteral("JobList"), QStringLiteral("UnSelect"), QStringLiteral("EmptyList"),
              QStringLiteral("Preview"), QStringLiteral("Quit"), QStringLiteral("JukeBox_Cmd"), QStringLiteral("Start"),
              QStringLiteral("MenuCompil"), QStringLiteral("MenuHelp")})
            EXPECT_TRUE(enabledByName(main, name)) << name.toStdString();
        // The file list's buttons only with rows to act on.
        for (const QString &name :
             {QStringLiteral("TagAll"), QStringLiteral("PlaySelection(0)"), QStringLiteral("PlaySelection(1)")})
            EXPECT_EQ(enabledByName(main, name), withRows) << name.toStdString();
    }
}

// Walks one playlist through adding, looking up, selecting and removing, so each step depends on
// the entries left by the one before.
TEST_F(MainHostTest, PlaylistBrowserAndCaption)
{
    mainwindow::Main &main = loadMain();
    main.showWindow();
    shared::MainWindowHost &host = main;
    browseFolderWithAWave(main);
    EXPECT_EQ(host.browserFolder(), folder());

    const QString a = folder() + QStringLiteral("A.wav");
    const QString b = folder() + QStringLiteral("B.wav");
    EXPECT_FALSE(host.hasPlaylistEntry(a));
    host.addPlaylistEntry(a);
    host.addPlaylistEntry(b);
    EXPECT_EQ(host.playlistCount(), 2);
    EXPECT_EQ(host.playlistEntry(1), b);
    // An index past the end gives an empty string.
    EXPECT_EQ(host.playlistEntry(2), QString());
    EXPECT_TRUE(host.hasPlaylistEntry(a));
    EXPECT_FALSE(host.hasPlaylistEntry(folder() + QStringLiteral("a.wav"))) << "another file";
    // Paths are compared with their case, so a.WAV does not match A.wav and nothing is removed.
    host.removePlaylistEntry(folder() + QStringLiteral("a.WAV"));
    EXPECT_EQ(host.playlistCount(), 2);
    // The notice for an empty playlist is hidden while there are entries.
    EXPECT_FALSE(main.ui().NoJobFile->isVisible());
    // The file list's tick follows the playlist.
    ASSERT_EQ(main.ui().FileList->topLevelItemCount(), 1);
    EXPECT_EQ(main.ui().FileList->topLevelItem(0)->checkState(0), Qt::Checked);

    host.selectPlaylistEntry(1);
    EXPECT_EQ(host.selectedPlaylistEntry(), 1);
    // Removing entry 0 moves B.wav from index 1 to 0, and the selection follows it there. A.wav
    // also loses its tick in the file list.
    host.removePlaylistEntry(a);
    EXPECT_EQ(host.playlistCount(), 1);
    EXPECT_EQ(host.playlistEntry(0), b);
    EXPECT_EQ(host.selectedPlaylistEntry(), 0);
    EXPECT_EQ(main.ui().FileList->topLevelItem(0)->checkState(0), Qt::Unchecked);
    // Playlist edits mark the document as changed.
    EXPECT_TRUE(main.document().changed());

    host.setCaption(QStringLiteral(" Sonvarik - B.wav"));
    EXPECT_EQ(host.caption(), QStringLiteral(" Sonvarik - B.wav"));
    EXPECT_EQ(main.windowTitle(), QStringLiteral(" Sonvarik - B.wav"));
    EXPECT_EQ(host.widget(), &main);
}

TEST_F(MainHostTest, CentringAndRecentCapacity)
{
    mainwindow::Main &main = loadMain();
    main.showWindow();
    // Moved off first, so the window cannot pass by already standing in the centre.
    main.move(3, 4);
    main.centreWindow();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = main.frameGeometry();
    // Centres are whole pixels, so rounding may put them one apart.
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);

    auto &d = shared::declare();
    // Lowering the capacity to 3 cuts the count of 8 down to 3 and writes the new capacity to the
    // store; raising it to 7 afterwards leaves the count at 3, since dropped entries do not come
    // back.
    d.MaxMRUSize = 10;
    d.MRUSize = 8;
    main.saveRecentCapacity(3);
    EXPECT_EQ(d.MaxMRUSize, 3);
    EXPECT_EQ(d.MRUSize, 3);
    EXPECT_TRUE(maintest::storeContents().count(QStringLiteral("History/MaxMRUSize=3")));
    main.saveRecentCapacity(7);
    EXPECT_EQ(d.MaxMRUSize, 7);
    EXPECT_EQ(d.MRUSize, 3);
}

TEST_F(MainHostTest, PictureButtonsPressedByTheirNames)
{
    mainwindow::Main &main = loadMain();
    main.showWindow();
    browseFolderWithAWave(main);
    // By its name in the window, then by what a screen reader calls it.
    ASSERT_TRUE(testsupport::press(&main, QStringLiteral("TagAll")));
    EXPECT_EQ(main.playlistCount(), 1);
    // The name is asked of the button inside the picture button, the part that a screen reader
    // meets.
    EXPECT_EQ(testsupport::accessibleName(main.ui().EmptyList->findChild<QAbstractButton *>()),
              QStringLiteral("Purge playlist"));
    ASSERT_TRUE(testsupport::press(&main, QStringLiteral("Purge playlist")));
    EXPECT_EQ(main.playlistCount(), 0);
    // A disabled button takes no press.
    main.enableControl(MainControl::TagAll, false);
    // The press still reports true, as the button was found; the playlist staying empty shows that
    // nothing happened.
    ASSERT_TRUE(testsupport::press(&main, QStringLiteral("TagAll")));
    EXPECT_EQ(main.playlistCount(), 0);
    ASSERT_TRUE(testsupport::pick(&main, QStringLiteral("ChannelInfo"), QStringLiteral("Mono")));
    EXPECT_EQ(main.ui().ChannelInfo->currentIndex(), 1);
}

TEST_F(MainHostTest, EveryControlHasAnAccessibleName)
{
    mainwindow::Main &main = loadMain();
    main.showWindow();
    // Joined into one string, so a failure lists the controls that lack a name.
    EXPECT_EQ(testsupport::unnamedControls(&main).join(QStringLiteral(", ")).toStdString(), "");
    EXPECT_EQ(testsupport::accessibleName(main.ui().JobList), QStringLiteral("Playlist"));
    EXPECT_EQ(testsupport::accessibleName(main.ui().PlaySelection[1]->findChild<QAbstractButton *>()),
              QStringLiteral("Stop playing"));
    // The output choices by what they choose, not by the value they show.
    // (On Linux a reader takes a list's caption from the label it is the
    // buddy of, its name being its value.)
    const std::pair<QWidget *, QString> lists[] = {{main.ui().ChannelInfo, QStringLiteral("Output mode")},
                                                   {main.ui().OutputSampleRate, QStringLiteral("Sample rate")},
                                                   {main.ui().OutputBitResolution, QStringLiteral("Bit resolution")}};
    // Each list must carry its caption twice: as its own accessible name, and through exactly one
    // label related to it.
    for (const auto &[list, caption] : lists) {
        EXPECT_EQ(list->accessibleName(), caption);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(list);
        // Stops the test here, since the loop below uses the interface.
        ASSERT_NE(iface, nullptr);
        QStringList labels;
        for (const auto &[other, relation] : iface->relations(QAccessible::Label))
            labels << other->text(QAccessible::Name);
        EXPECT_EQ(labels, QStringList{caption}) << list->objectName().toStdString();
    }
}

} // namespace

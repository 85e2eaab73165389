// The main window: its controls and menus, closing, F4, size limits, the
// load and the unload.

#include "MainTestSupport.h"

#include "mainwindow/RecentMenu.h"

#include "controls/GraphicButton.h"
#include "controls/ProgressBar.h"
#include "mainwindow/core/MainStore.h"
#include "platform/core/RegistryStore.h"
#include "shared/MainWindowHook.h"
#include "shared/WindowRegistry.h"

#include "TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QTreeWidget>

#include <algorithm>
#include <iterator>

namespace {

using maintest::MainTest;
using mainwindow::Main;

// The kind is passed to inherits(), which needs the full name with its namespace and also accepts
// a base class. Left and top are relative to the container, not to the window.
struct ControlRow {
    const char *name;
    const char *kind;             // class the control inherits
    const char *container;        // parent's object name
    int left, top, width, height; // twips
};

// There are 15 twips to a pixel and every figure here divides evenly, so the test's integer
// division loses nothing. DriveList, for example, is at 120, 240 with 3015 by 315 twips, which is
// 8, 16 with 201 by 21 pixels. The two PlaySelection buttons share one rectangle, as only one of
// them is to be shown at a time.
const ControlRow kControls[] = {
    {"DriveFrame", "QGroupBox", "DesignArea", 120, 0, 3255, 735},
    {"DriveList", "QComboBox", "DriveFrame", 120, 240, 3015, 315},
    {"FolderFrame", "QGroupBox", "DesignArea", 120, 840, 3255, 1935},
    {"FolderList", "QListWidget", "FolderFrame", 120, 240, 3015, 1440},
    {"FileFrame", "QGroupBox", "DesignArea", 3480, 0, 5895, 2775},
    {"FileList", "QTreeWidget", "FileFrame", 120, 240, 5655, 1935},
    // The load puts the two notices on their lists' top and height.
    {"NoWaveFile", "QPlainTextEdit", "FileFrame", 240, 240, 5415, 1935},
    {"TagAll", "controls::GraphicButton", "FileFrame", 240, 2280, 1095, 375},
    {"ProgressBar", "controls::ProgressBar", "FileFrame", 1560, 2280, 2775, 375},
    {"PlaySelection(0)", "controls::GraphicButton", "FileFrame", 4560, 2280, 1095, 375},
    {"PlaySelection(1)", "controls::GraphicButton", "FileFrame", 4560, 2280, 1095, 375},
    {"JobFrame", "QGroupBox", "DesignArea", 120, 2880, 9255, 2655},
    {"OutInfoFrame", "QGroupBox", "JobFrame", 120, 240, 2535, 2295},
    // Each figure below its caption, so that both show whole in French too.
    {"TotalDuration", "QLabel", "OutInfoFrame", 120, 120, 2295, 255},
    {"TotalDuration_Value", "QLabel", "OutInfoFrame", 240, 375, 2175, 255},
    {"OutFileSize", "QLabel", "OutInfoFrame", 120, 630, 2295, 255},
    {"OutFileSize_Value", "QLabel", "OutInfoFrame", 240, 885, 2175, 255},
    {"ChannelInfo", "QComboBox", "OutInfoFrame", 120, 1185, 2295, 315},
    {"OutputSampleRate", "QComboBox", "OutInfoFrame", 120, 1530, 2295, 315},
    {"OutputBitResolution", "QComboBox", "OutInfoFrame", 120, 1875, 2295, 315},
    {"JobList", "QListWidget", "JobFrame", 2760, 240, 6375, 1815},
    {"NoJobFile", "QPlainTextEdit", "JobFrame", 2880, 240, 6135, 1815},
    {"UnSelect", "controls::GraphicButton", "JobFrame", 2880, 2160, 1455, 375},
    {"EmptyList", "controls::GraphicButton", "JobFrame", 4440, 2160, 1455, 375},
    {"Preview", "controls::GraphicButton", "JobFrame", 6000, 2160, 1455, 375},
    {"JukeBox_Cmd", "controls::GraphicButton", "JobFrame", 7560, 2160, 1455, 375},
    {"ExecFrame", "QGroupBox", "DesignArea", 120, 5640, 4575, 735},
    {"Config_Cmd", "controls::GraphicButton", "ExecFrame", 480, 300, 1575, 375},
    {"Start", "controls::GraphicButton", "ExecFrame", 2520, 300, 1575, 375},
    {"MainFrame", "QGroupBox", "DesignArea", 4800, 5640, 4575, 735},
    {"About_Cmd", "controls::GraphicButton", "MainFrame", 480, 300, 1575, 375},
    {"Quit", "controls::GraphicButton", "MainFrame", 2520, 300, 1575, 375},
    {"StatusBar", "QStatusBar", "DesignArea", 0, 6255, 9480, 255},
};

TEST_F(MainTest, EveryControlHasItsNameKindAndDesignRectangle)
{
    Main &m = loadMain();
    // This matches the StatusBar row, which closes the design area at the bottom: (6255 + 255) /
    // 15 = 434 pixels high and 9480 / 15 = 632 wide.
    EXPECT_EQ(m.ui().DesignArea->size(), QSize(632, 434));
    for (const ControlRow &row : kControls) {
        // Adds the control's name to each failure message inside the loop, which would otherwise
        // not say which row was being checked.
        SCOPED_TRACE(row.name);
        auto *control = m.findChild<QWidget *>(QString::fromLatin1(row.name));
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->inherits(row.kind));
        EXPECT_EQ(control->parentWidget()->objectName(), QString::fromLatin1(row.container));
        EXPECT_EQ(control->geometry(), QRect(row.left / 15, row.top / 15, row.width / 15, row.height / 15));
    }
    EXPECT_EQ(m.ui().FileList->columnCount(), 6);
}

// The menus, entry by entry; "-" is a separator.
TEST_F(MainTest, MenusHoldTheirEntriesInOrder)
{
    // The window is built but not loaded, so the menus have to be complete from construction on.
    Main &m = makeMain();
    // Separators are written as "-", so their number and position are checked along with the
    // entries.
    auto names = [](const QMenu *menu) {
        QStringList out;
        for (const QAction *a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        return out;
    };
    QStringList top;
    for (const QAction *a : m.menuBar()->actions())
        top << a->menu()->objectName();
    EXPECT_EQ(top, (QStringList{"MenuCompil", "MenuOptions", "MenuLanguage", "MenuHelp"}));
    EXPECT_EQ(names(m.ui().MenuCompil),
              (QStringList{"MenuNew", "MenuOpen", "MenuRecent", "-", "MenuWizard", "-", "MenuSave", "MenuSaveAs", "-",
                           "MenuExit"}));
    // The hidden design entry belongs to Reopen but is none of its entries.
    EXPECT_EQ(names(m.ui().MenuRecent), (QStringList{"-", "MenuClearMRU"}));
    // Being a child object only ties the entry's lifetime to the menu. A menu shows just the
    // actions added to it, which is why RecentList0 is missing from the names above.
    EXPECT_EQ(m.ui().RecentList0->parent(), m.ui().MenuRecent);
    EXPECT_EQ(names(m.ui().MenuOptions), (QStringList{"MenuConfig", "-", "MenuCustom"}));
    EXPECT_EQ(names(m.ui().MenuLanguage), (QStringList{"MenuLanguageFR", "MenuLanguageUS"}));
    EXPECT_EQ(names(m.ui().MenuHelp), (QStringList{"MenuWeb", "-", "MenuAbout"}));
    EXPECT_FALSE(m.ui().RecentList0->isVisible());
}

TEST_F(MainTest, TheThirteenMenuEntriesShowTheirPictures)
{
    Main &m = loadMain();
    const auto &ui = m.ui();
    // A submenu's picture belongs to the action that opens it, so Reopen is represented by its
    // menuAction().
    const QAction *withPictures[] = {ui.MenuNew,       ui.MenuOpen,   ui.MenuRecent->menuAction(),
                                     ui.MenuWizard,    ui.MenuSave,   ui.MenuSaveAs,
                                     ui.MenuExit,      ui.MenuConfig, ui.MenuCustom,
                                     ui.MenuWeb,       ui.MenuAbout,  ui.MenuLanguageFR,
                                     ui.MenuLanguageUS};
    for (const QAction *a : withPictures) {
        SCOPED_TRACE(a->objectName().toStdString());
        EXPECT_FALSE(a->icon().isNull());
        // QIcon does not scale pictures up: a source smaller than 12 x 12 would come back smaller
        // and fail here.
        EXPECT_EQ(a->icon().pixmap(QSize(12, 12)).size(), QSize(12, 12));
        // Qt can hide icons in menus by an application-wide setting, so having an icon is not
        // enough for it to show.
        EXPECT_TRUE(a->isIconVisibleInMenu());
    }
    EXPECT_TRUE(ui.MenuClearMRU->icon().isNull());
}

// Every picture button shows a 16 x 16 picture of its own in each state, its
// face centred across the button.
TEST_F(MainTest, EveryPictureButtonHasItsThreePicturesCentred)
{
    Main &m = makeMain();
    const auto &ui = m.ui();
    controls::GraphicButton *const buttons[] = {
        ui.TagAll,  ui.PlaySelection[0], ui.PlaySelection[1], ui.UnSelect, ui.EmptyList,
        ui.Preview, ui.JukeBox_Cmd,      ui.Config_Cmd,       ui.Start,    ui.About_Cmd,
        ui.Quit};
    // No picture button of the window is left out of the list above.
    for (controls::GraphicButton *found : m.findChildren<controls::GraphicButton *>())
        EXPECT_NE(std::find(std::begin(buttons), std::end(buttons), found), std::end(buttons))
            << found->objectName().toStdString();
    // Copies of one pixmap share a cacheKey. If two buttons were given the same pixmap, the set
    // would end up smaller than the number of buttons.
    QSet<qint64> upPictures;
    for (controls::GraphicButton *button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        for (const QPixmap &picture : {button->PictureUp(), button->PictureDown(), button->PictureDisabled()}) {
            EXPECT_FALSE(picture.isNull());
            EXPECT_EQ(picture.size(), QSize(16, 16));
        }
        // Pixmaps have no comparison of their own, so they are converted to images, which compare
        // by content.
        EXPECT_NE(button->PictureUp().toImage(), button->PictureDown().toImage());
        EXPECT_NE(button->PictureUp().toImage(), button->PictureDisabled().toImage());
        upPictures.insert(button->PictureUp().cacheKey());
        // The width goes back from pixels to twips, a 73 pixel button giving 1095. Half of what
        // the face leaves free is its left offset.
        EXPECT_EQ(button->ImageLeft(), (button->width() * 15 - controls::GraphicButton::FaceSizeTwips) / 2);
    }
    // Play and stop share a place but not a picture; no two commands do.
    EXPECT_EQ(upPictures.size(), qsizetype(std::size(buttons)));
}

TEST_F(MainTest, CloseLeavesTheWindowOpen)
{
    Main &m = loadMain();
    m.showWindow();
    // Without this the check after close() would prove nothing, as a window that was not shown
    // could not have stayed open.
    ASSERT_TRUE(m.isVisible());
    // close() returns false when the close event is refused. Leaving the program goes through Exit
    // or Quit instead, which the tests further down cover.
    EXPECT_FALSE(m.close());
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(calls.quits, 0);
}

// Records the keys that reach a control.
class KeySpy : public QObject {
public:
    int keys = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Press and release count separately, so one full keystroke adds two. Returning false
        // passes the event on, so the spy does not change what the control receives.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            ++keys;
        return false;
    }
};

TEST_F(MainTest, F4ReachesNoControlAndOpensNothing)
{
    Main &m = loadMain();
    m.showWindow();
    QComboBox *list = m.ui().ChannelInfo;
    // The spy may live on the stack although the list outlives it, because Qt drops an event
    // filter when its object is destroyed.
    KeySpy spy;
    list->installEventFilter(&spy);
    // Plain F4 would open the drop-down list and Alt+F4 is the usual key for closing a window. The
    // last pair shows that other modifiers make no difference.
    for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::AltModifier),
                                       Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, mods);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F4, mods);
        // sendEvent delivers at once and does not take ownership, so events on the stack are fine
        // here. postEvent would need them on the heap.
        QApplication::sendEvent(list, &press);
        QApplication::sendEvent(list, &release);
    }
    // Lets queued work run first, so that a list or a close started with a delay would be seen by
    // the checks below.
    QApplication::processEvents();
    // Filters on the application run before those on the object. A count of zero therefore means
    // the key was stopped before it got to the list.
    EXPECT_EQ(spy.keys, 0);
    EXPECT_FALSE(list->view()->isVisible());
    EXPECT_TRUE(m.isVisible());

    // Other keys still arrive.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(list, &down);
    // Only a press was sent, hence one and not two. It also proves that the spy works, without
    // which the zero above would mean little.
    EXPECT_EQ(spy.keys, 1);
}

TEST_F(MainTest, SizeStaysBetweenTheDesignSizeAndTheScreen)
{
    Main &m = makeMain();
    // Taken before the load, because the size the window is built with is what the load must
    // record in DesignWidthPx and DesignHeightPx and use as the minimum.
    const QSize design = m.size();
    m.load();
    const QSize screen = m.screen()->geometry().size();
    EXPECT_EQ(QSize(m.DesignWidthPx, m.DesignHeightPx), design);
    EXPECT_EQ(m.minimumSize(), design);
    EXPECT_EQ(m.maximumSize(), screen);
    // QWidget keeps each resize within its minimum and maximum, so 50 x 50 ends at the design size
    // and 10000 x 10000 at the screen size.
    m.resize(50, 50);
    EXPECT_EQ(m.size(), design);
    m.resize(10000, 10000);
    EXPECT_EQ(m.size(), screen);
}

TEST_F(MainTest, UnhookPutsTheOwnLimitsBackAndDoesNothingWithoutAHook)
{
    QWidget plain;
    const QSize min = plain.minimumSize(), max = plain.maximumSize();
    // Called before any hook exists: there are no remembered limits, so the widget must keep its
    // own.
    shared::UnhookMainWindow(&plain);
    EXPECT_EQ(plain.minimumSize(), min);
    // The limits have to be in place before HookMainWindow is called. They are pixels, not twips:
    // 300 and 200 come back unchanged as the minimum size.
    shared::declare().MinTrackWidth = 300;
    shared::declare().MinTrackHeight = 200;
    shared::declare().MaxTrackWidth = 700;
    shared::declare().MaxTrackHeight = 500;
    shared::HookMainWindow(&plain);
    EXPECT_TRUE(shared::isMainWindowHooked(&plain));
    EXPECT_EQ(plain.minimumSize(), QSize(300, 200));
    EXPECT_EQ(plain.maximumSize(), QSize(700, 500));
    shared::UnhookMainWindow(&plain);
    EXPECT_FALSE(shared::isMainWindowHooked(&plain));
    // Hooking replaces the widget's limits, so the old ones must be remembered until the unhook.
    // The limits found at the start are expected back, not Qt's defaults in general.
    EXPECT_EQ(plain.minimumSize(), min);
    EXPECT_EQ(plain.maximumSize(), max);
}

TEST_F(MainTest, LockAndUnlockPairUp)
{
    QWidget a, b;
    shared::UnlockWindow(); // none locked: nothing happens
    EXPECT_TRUE(a.updatesEnabled());
    // A locked window has its updates switched off and does not repaint until UnlockWindow, so
    // each successful lock needs an unlock after it.
    ASSERT_TRUE(shared::LockWindow(&a));
    EXPECT_FALSE(a.updatesEnabled());
    // A refused lock returns false and leaves the second window painting. Its caller must not
    // unlock, since UnlockWindow takes no window and would release the first one.
    EXPECT_FALSE(shared::LockWindow(&b)); // one window at a time
    EXPECT_TRUE(b.updatesEnabled());
    shared::UnlockWindow();
    EXPECT_TRUE(a.updatesEnabled());
    EXPECT_EQ(shared::lockedWindow(), nullptr);
    shared::UnlockWindow();
    EXPECT_TRUE(a.updatesEnabled());
}

TEST_F(MainTest, LoadPreparesTheWindow)
{
    Main &m = loadMain();
    const auto &d = shared::declare();
    const auto &ui = m.ui();
    EXPECT_EQ(shared::windows().MainWindow, &m);
    EXPECT_EQ(shared::windows().MenuCompil, ui.MenuCompil);
    EXPECT_EQ(shared::windows().MenuHelp, ui.MenuHelp);
    // AppPath ends with a slash, so file names are appended directly, as in the "Untitled" path
    // below.
    EXPECT_EQ(d.AppPath, programFolder() + QLatin1Char('/'));
    EXPECT_EQ(d.IniFile, programFolder() + QStringLiteral("/YRN.ini"));
    EXPECT_TRUE(QFile::exists(d.IniFile)); // the settings file was made
    EXPECT_EQ(m.document().path(), d.AppPath + QStringLiteral("Untitled"));
    EXPECT_EQ(m.windowTitle(), QStringLiteral(" Sonvarik - Untitled"));
    EXPECT_FALSE(m.document().hasName());
    EXPECT_FALSE(d.PostProcessRefresh);
    EXPECT_TRUE(d.ShowHeaderWarning);

    EXPECT_FALSE(ui.TagAll->Enabled());
    // isHidden() reads the control's own flag. isVisible() would also be false for each control as
    // long as the window itself is not shown.
    EXPECT_FALSE(ui.PlaySelection[0]->isHidden());
    EXPECT_TRUE(ui.PlaySelection[1]->isHidden());
    EXPECT_FALSE(ui.PlaySelection[0]->Enabled());
    EXPECT_FALSE(ui.PlaySelection[1]->Enabled());
    EXPECT_EQ(ui.JobList->count(), 0);
    EXPECT_EQ(ui.JobList->toolTip(), QString());
    EXPECT_FALSE(ui.NoJobFile->isHidden());
    EXPECT_TRUE(ui.ProgressBar->isHidden());
    EXPECT_EQ(ui.ProgressBar->Value(), 0.0f);
    EXPECT_FALSE(ui.MenuRecent->menuAction()->isEnabled());
    // back() on an empty vector is undefined, so the test has to stop here if no call was
    // recorded. The last call counts: with an empty playlist the functions end up disabled.
    ASSERT_FALSE(calls.enableFunctions.empty());
    EXPECT_FALSE(calls.enableFunctions.back());
    // The order is part of the check: the three settings are expected in this sequence, with
    // nothing else sent to the media control during the load.
    EXPECT_EQ(calls.media, (QStringList{"Notify=1", "Wait=0", "DeviceType=WaveAudio"}));
    EXPECT_FALSE(m.MciPlaying);
}

TEST_F(MainTest, FirstRunCentresStoresTheCapacityAndRegisters)
{
    Main &m = loadMain();
    const auto &d = shared::declare();
    // With no saved geometry the load takes the first-run path: the capacity gets its default of
    // 5, in memory and in the store, and the program is registered once.
    EXPECT_EQ(d.MaxMRUSize, 5);
    EXPECT_EQ(platform::RegistryStore::GetSetting(QStringLiteral("History"), QStringLiteral("MaxMRUSize")),
              QStringLiteral("5"));
    EXPECT_EQ(calls.registrations, 1);
    const QRect screen = m.screen()->geometry();
    EXPECT_EQ(m.pos(), QPoint((screen.width() - m.width()) / 2, (screen.height() - m.height()) / 2));
}

TEST_F(MainTest, ASavedGeometryIsRestoredAndNothingIsRegistered)
{
    auto &d = shared::declare();
    // Saved geometry is in twips, so 30 * 15 is 30 pixels. It must be set before the load, which
    // reads it to place the window and to tell a later run from the first.
    d.MainTop = 30 * 15;
    d.MainLeft = 40 * 15;
    d.MainHeight = 500 * 15;
    d.MainWidth = 700 * 15;
    Main &m = loadMain();
    EXPECT_EQ(m.pos(), QPoint(40, 30));
    EXPECT_EQ(m.size(), QSize(700, 500));
    EXPECT_EQ(calls.registrations, 0);
    // On a later run the default of 5 is not put in. What the store holds is used, and a missing
    // value counts as 0.
    EXPECT_EQ(d.MaxMRUSize, 0); // read from the (empty) store
}

TEST_F(MainTest, APositionOnNoScreenCentresTheWindowAtItsSavedSize)
{
    auto &d = shared::declare();
    // Only the position is unusable here, so only it is replaced. On a screen of 1920 x 1080 the
    // window would go to (1920 - 700) / 2 = 610 and (1080 - 500) / 2 = 290. It still counts as a
    // later run, so nothing is registered.
    d.MainTop = -90000 * 15;
    d.MainLeft = 90000 * 15;
    d.MainHeight = 500 * 15;
    d.MainWidth = 700 * 15;
    Main &m = loadMain();
    const QRect screen = m.screen()->geometry();
    EXPECT_EQ(m.size(), QSize(700, 500));
    EXPECT_EQ(m.pos(), QPoint((screen.width() - 700) / 2, (screen.height() - 500) / 2));
    EXPECT_EQ(calls.registrations, 0);
}

TEST_F(MainTest, ASavedSizeLargerThanTheScreenIsFittedIntoIt)
{
    auto &d = shared::declare();
    d.MainTop = 30 * 15;
    d.MainLeft = 40 * 15;
    // 999999 twips are 66666 pixels, more than a screen holds.
    d.MainHeight = 999999;
    d.MainWidth = 999999;
    Main &m = loadMain();
    // The available area leaves out task bars and the like, and the frame geometry includes the
    // title bar and borders. The whole frame must fit, so it starts at the area's top left corner
    // and the saved position is not used.
    const QRect area = m.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(m.frameGeometry())) << m.frameGeometry().x() << "," << m.frameGeometry().y() << " "
                                                  << m.frameGeometry().width() << "x" << m.frameGeometry().height();
    EXPECT_EQ(m.frameGeometry().topLeft(), area.topLeft());
}

TEST_F(MainTest, ExitUnloadsSavesGeometryClosesTheMediaAndQuits)
{
    QTemporaryDir temp;
    auto &d = shared::declare();
    d.ClickSoundFile = temp.filePath(QStringLiteral("YRN_click.tmp"));
    d.AboutMidiFile = temp.filePath(QStringLiteral("YRN_tune.tmp"));
    // A few bytes are enough, as the test only looks at whether the unload deletes both files.
    // They have to exist first, or their absence afterwards would prove nothing.
    ASSERT_TRUE(testsupport::writeFile(d.ClickSoundFile, "RIFF"));
    ASSERT_TRUE(testsupport::writeFile(d.AboutMidiFile, "MThd"));

    Main &m = loadMain();
    m.showWindow();
    m.move(64, 48);
    m.resize(700, 520);
    // Read back instead of assuming 64, 48, because the window system may place the window
    // differently. The stored values are compared with this position.
    const QPoint position = m.pos();
    // Drops the settings sent during the load, so that "Close" must be the only thing the exit
    // sends.
    calls.media.clear();
    platform::SoundLog::clear();

    m.ui().MenuExit->trigger();

    EXPECT_EQ(platform::SoundLog::files(), QStringList{d.ClickSoundFile}); // one click
    EXPECT_TRUE(platform::ModalScript::records().empty()) << "an empty playlist: no save question";
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(calls.media, QStringList{QStringLiteral("Close")});
    EXPECT_EQ(calls.quits, 1);
    EXPECT_FALSE(QFile::exists(d.ClickSoundFile));
    EXPECT_FALSE(QFile::exists(d.AboutMidiFile));
    EXPECT_FALSE(shared::isMainWindowHooked(&m));
    // The whole store is compared, so an extra key fails as well as a missing one. Sizes are saved
    // in twips: 520 * 15 = 7800 and 700 * 15 = 10500. MaxMRUSize comes from the first-run load,
    // and the empty recent list leaves a count of 0 and no entry keys.
    const std::set<QString> expected = {
        QStringLiteral("History/MaxMRUSize=5"),
        QStringLiteral("History/MRUSize=0"),
        QStringLiteral("WindowsPos/MainTop=%1").arg(position.y() * 15),
        QStringLiteral("WindowsPos/MainLeft=%1").arg(position.x() * 15),
        QStringLiteral("WindowsPos/MainHeight=%1").arg(520 * 15),
        QStringLiteral("WindowsPos/MainWidth=%1").arg(700 * 15),
    };
    EXPECT_EQ(maintest::storeContents(), expected);

    // A second unload does nothing more.
    m.unload();
    EXPECT_EQ(calls.quits, 1);
}

TEST_F(MainTest, QuitStaysWhenTheSaveQuestionIsCancelled)
{
    Main &m = loadMain();
    m.showWindow();
    // The question needs a playlist that has entries and is marked as changed. The exit test above
    // shows that an empty one brings up no question.
    m.addPlaylistEntry(QStringLiteral("/music/a.wav"));
    m.document().markChanged();
    // The answer must be queued before the click, because the question is asked and answered
    // inside Quit_Click.
    platform::ModalScript::answerMessage(platform::answer::Cancel);
    m.Quit_Click();
    ASSERT_EQ(platform::ModalScript::records().size(), 1u);
    EXPECT_EQ(platform::ModalScript::records()[0].title, m.document().path());
    EXPECT_TRUE(m.isVisible());
    // Cancel stops the exit before anything is torn down: the window stays and no quit is
    // requested. The one sound is the click on the button.
    EXPECT_EQ(calls.quits, 0);
    EXPECT_EQ(platform::SoundLog::files().size(), 1);
}

// ---- recent keys

struct RecentCase {
    // The name becomes part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char *name;
    QStringList entries;
    std::set<QString> expected;
};

// GoogleTest finds this function through the type's namespace, so it has to stay beside
// RecentCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RecentCase &c, std::ostream *os)
{
    *os << c.name;
}

// TestWithParam cannot be used here, because it brings its own Test base and MainTest is already a
// fixture. Only the parameter interface is added.
class RecentKeys : public MainTest, public ::testing::WithParamInterface<RecentCase> {};

TEST_P(RecentKeys, UnloadWritesTheCountAndRemovesLaterKeys)
{
    // Fills ten keys with old values, so that leftovers show up. With three entries, keys 1 to 3
    // (a, b and c) are overwritten and 4 to 10 must go. With none, all ten must go and only the
    // count of 0 remains.
    for (int i = 1; i <= 10; ++i)
        platform::RegistryStore::SaveSetting(QStringLiteral("History"), mainwindow::recentKey(i),
                                             QStringLiteral("/stale/%1.yrn").arg(i));
    // writeRecentList collects its writes and removals in this object, and the store is updated by
    // the Apply call.
    platform::RegistryChanges changes;
    mainwindow::writeRecentList(changes, GetParam().entries);
    platform::RegistryStore::Apply(changes);
    EXPECT_EQ(maintest::storeContents(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RecentKeys,
                         ::testing::Values(RecentCase{"three",
                                                      {"/p/one.yrn", "/p/two.yrn", "/p/three.yrn"},
                                                      {"History/MRUSize=3", "History/a=/p/one.yrn",
                                                       "History/b=/p/two.yrn", "History/c=/p/three.yrn"}},
                                           RecentCase{"none", {}, {"History/MRUSize=0"}}),
                         [](const ::testing::TestParamInfo<RecentCase> &info) { return std::string(info.param.name); });

TEST_F(MainTest, StoredRecentEntriesComeBackInOrderAndStaleKeysGo)
{
    using platform::RegistryStore;
    const QString h = QStringLiteral("History");
    RegistryStore::SaveSetting(h, QStringLiteral("MaxMRUSize"), QStringLiteral("5"));
    // The count decides how many entries are read back: ten keys are stored but only the first
    // three are valid. The other seven must be gone after the unload.
    RegistryStore::SaveSetting(h, QStringLiteral("MRUSize"), QStringLiteral("3"));
    for (int i = 1; i <= 10; ++i)
        RegistryStore::SaveSetting(h, mainwindow::recentKey(i), QStringLiteral("/p/%1.yrn").arg(i));
    auto &d = shared::declare();
    // One pixel from the corner and 600 x 600 pixels in size. A saved geometry makes this a later
    // run, so the capacity comes from the store.
    d.MainTop = d.MainLeft = 15;
    d.MainHeight = d.MainWidth = 15 * 600;

    Main &m = loadMain();
    EXPECT_EQ(d.MaxMRUSize, 5);
    EXPECT_EQ(m.recent().entries(), (QStringList{"/p/1.yrn", "/p/2.yrn", "/p/3.yrn"}));
    m.unload();
    QStringList keys;
    // The store's contents come sorted, and capital letters sort before small ones. That puts
    // MRUSize ahead of MaxMRUSize, and both ahead of the entry keys a, b and c. Keys outside
    // History, such as the window position, are left out.
    for (const QString &line : maintest::storeContents())
        if (line.startsWith(h))
            keys << line;
    EXPECT_EQ(keys,
              (QStringList{"History/MRUSize=3", "History/MaxMRUSize=5", "History/a=/p/1.yrn", "History/b=/p/2.yrn",
                           "History/c=/p/3.yrn"}));
}

// ---- fallback font

TEST_F(MainTest, FallbackFontChangesOnlyTheFamilyWhenTahomaIsMissing)
{
    for (bool tahoma : {true, false}) {
        SCOPED_TRACE(tahoma ? "Tahoma installed" : "Tahoma missing");
        // Must be set before load(), which is where the fallback is applied.
        shared::declare().TahomaInstalled = tahoma;
        Main &m = makeMain();
        // Each widget is compared with its own earlier font, since sizes and weights may differ
        // from one control to the next.
        std::map<QWidget *, QFont> before;
        for (QWidget *w : m.findChildren<QWidget *>())
            before[w] = w->font();
        m.load();
        int changed = 0;
        for (QWidget *w : m.findChildren<QWidget *>()) {
            // Left out are windows, which include pop-up menus, the menu bar with its direct
            // children, and widgets that appeared only during the load and so have no earlier
            // font.
            if (w->isWindow() || qobject_cast<QMenuBar *>(w) || qobject_cast<QMenuBar *>(w->parentWidget())
                || !before.count(w))
                continue;
            const QFont now = w->font();
            EXPECT_EQ(now.pointSizeF(), before[w].pointSizeF()) << w->objectName().toStdString();
            EXPECT_EQ(now.weight(), before[w].weight()) << w->objectName().toStdString();
            if (tahoma) {
                EXPECT_EQ(now.family(), before[w].family()) << w->objectName().toStdString();
            } else {
                EXPECT_EQ(now.family(), QStringLiteral("MS Sans Serif")) << w->objectName().toStdString();
                ++changed;
            }
        }
        if (!tahoma) {
            // Guards against a pass in which the loop skipped nearly everything. The design table
            // alone lists 33 controls, so more than 30 must have been compared.
            EXPECT_GT(changed, 30);
            // The menu bar was skipped in the loop and is checked here: it must not take the
            // fallback family.
            EXPECT_NE(m.menuBar()->font().family(), QStringLiteral("MS Sans Serif"));
        }
    }
}

} // namespace

// The custom settings dialog over a stand-in main window.

#include "settings/Custom.h"

#include "controls/GraphicButton.h"
#include "platform/Modal.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/Sounds.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include "ClickByName.h"
#include "RecordingMainWindow.h"
#include "StoreContents.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>

using platform::ModalScript;
using platform::RegistryStore;
using settings::Custom;

namespace {

using testsupport::describe;
using testsupport::Store;
using testsupport::storeContents;

// Opens the real custom settings dialog modally and checks what it shows, what it stores and what
// it asks of the main window. A test prepares the shared Declare values and the registry store,
// then hands run() a callback that acts on the open dialog and ends by pressing Cancel or
// CloseConfig. Once run() returns, the test compares the whole store, the shared values, the
// recorded main window calls and the click count with what it expects. The store file, the sound
// log and Declare outlive a single test, so SetUp clears the first two, and a test sets the
// Declare fields it depends on.
class CustomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shared::SetLanguage(QStringLiteral("US"));
        auto &d = shared::declare();
        d.TahomaInstalled = true;
        d.ClickSoundFile = QStringLiteral("/tmp/click-for-tests.wav");
        // Every test starts from an empty store. A test that seeds nothing can therefore take an
        // empty setting to mean that the dialog wrote nothing.
        QFile::remove(RegistryStore::filePath());
        platform::SoundLog::clear();
        main.window.resize(632, 434);
        main.window.show();
    }
    void TearDown() override { QFile::remove(RegistryStore::filePath()); }

    // The store as the program leaves it after a few runs: every window
    // placed, eight recent playlists, French, a start folder, no warning.
    void seedStore()
    {
        // Each position gets its own multiple of 1500 (1500, 3000, 4500 and so on), so a value
        // that ends up under the wrong key shows in a comparison.
        int n = 1;
        for (const shared::WindowPosition &p : shared::WindowPositions)
            RegistryStore::SaveNumber(QStringLiteral("WindowsPos"), QString::fromLatin1(p.name), 1500 * n++);
        RegistryStore::SaveSetting(QStringLiteral("History"), QStringLiteral("MaxMRUSize"), QStringLiteral("10"));
        RegistryStore::SaveSetting(QStringLiteral("History"), QStringLiteral("MRUSize"), QStringLiteral("8"));
        // Eight entries, a to h, agree with the MRUSize of 8 stored above; the capacity of 10
        // leaves room for two more.
        for (char c = 'a'; c <= 'h'; ++c)
            RegistryStore::SaveSetting(QStringLiteral("History"), QString(QLatin1Char(c)),
                                       QStringLiteral("/lists/%1.yrn").arg(QLatin1Char(c)));
        RegistryStore::SaveSetting(QStringLiteral("Custom"), QStringLiteral("Language"), QStringLiteral("FR"));
        RegistryStore::SaveSetting(QStringLiteral("Custom"), QStringLiteral("InitialPath"), QStringLiteral("/old/"));
        RegistryStore::SaveSetting(QStringLiteral("Custom"), QStringLiteral("HideWarning"), QStringLiteral("1"));
        // The shared values are filled from the store just written, so memory and store agree
        // before the dialog opens and a later difference comes from the dialog.
        auto &d = shared::declare();
        for (const shared::WindowPosition &p : shared::WindowPositions)
            d.*p.value = RegistryStore::GetNumber(QStringLiteral("WindowsPos"), QString::fromLatin1(p.name));
        // The dialog's own place on the 800 x 600 offscreen screen.
        d.CustomTop = 1500;
        // Positions count 15 units to the pixel: 3000 puts the left edge at x 200 and 1500 above
        // puts the top at y 100. The loop's own values for these two fields are replaced, here and
        // in the store.
        d.CustomLeft = 3000;
        RegistryStore::SaveNumber(QStringLiteral("WindowsPos"), QStringLiteral("CustomTop"), 1500);
        RegistryStore::SaveNumber(QStringLiteral("WindowsPos"), QStringLiteral("CustomLeft"), 3000);
        d.MaxMRUSize = 10;
        d.MRUSize = 8;
        d.InitialPath = QStringLiteral("/old/");
        d.HideWarning = true;
    }

    // Opens the dialog through its entry point; `act` runs while it shows.
    bool run(const std::function<void(Custom &)> &act)
    {
        // The script has to be registered before ShowCustom, which returns only after the modal
        // dialog has ended. The callback must therefore close the dialog itself. A failed ASSERT
        // in here leaves only this lambda, not the calling test.
        ModalScript::answerDialog([act](QDialog &d) {
            auto *custom = qobject_cast<Custom *>(&d);
            ASSERT_NE(custom, nullptr);
            act(*custom);
        });
        // The result is true when the dialog ended through CloseConfig and false when it ended
        // through Cancel.
        return settings::ShowCustom(main);
    }

    // Counts only log entries equal to the click file set in SetUp, so another sound would not
    // change the number.
    int clicks() const { return int(platform::SoundLog::files().count(shared::declare().ClickSoundFile)); }

    testsupport::RecordingMainWindow main;
};

// ---------------------------------------------------------------- load

TEST_F(CustomTest, LoadShowsTheTextsTheCapacityAndTwoUntickedBoxes)
{
    auto &d = shared::declare();
    // Capacity and current length differ on purpose: 7 must select the list entry, while 4 must
    // appear in the tooltips. Equal numbers would hide a mix-up of the two.
    d.MaxMRUSize = 7;
    d.MRUSize = 4;
    d.InitialPath = QStringLiteral("/old/");
    main.folder = QStringLiteral("/new/");
    run([&](Custom &c) {
        const auto &ui = c.ui();
        EXPECT_EQ(c.windowTitle(), QStringLiteral(" Custom settings"));
        EXPECT_EQ(ui.Frame1->title(), QStringLiteral("General settings"));
        EXPECT_EQ(ui.Label1->text(), QStringLiteral("Most recent playlist list can contain up to :"));
        EXPECT_EQ(ui.Label2->text(), QStringLiteral("file name(s)"));
        EXPECT_EQ(ui.Frame2->title(), QStringLiteral("Opening options"));
        EXPECT_EQ(ui.Check1->text(), QStringLiteral("Center to screen all windows positions"));
        EXPECT_EQ(ui.Check1->toolTip(), QStringLiteral("Initialize windows positions to default"));
        for (QWidget *w : std::initializer_list<QWidget *>{ui.Label1, ui.Label2, ui.Combo1})
            EXPECT_EQ(w->toolTip(), QStringLiteral("Current playlist list size : 4 file name(s)"));
        EXPECT_EQ(ui.Cancel->ToolTip(), QStringLiteral("Cancel and close"));
        EXPECT_EQ(ui.CloseConfig->ToolTip(), QStringLiteral("Apply, save and close"));

        // ASSERT stops the callback here if the count is wrong, before the loop reads entries by
        // index. Entries run from 0 to 10, so index and capacity are the same number and a
        // capacity of 7 is index 7.
        ASSERT_EQ(ui.Combo1->count(), 11);
        for (int i = 0; i <= 10; ++i)
            EXPECT_EQ(ui.Combo1->itemText(i), QString::number(i));
        EXPECT_FALSE(ui.Combo1->isEditable());
        EXPECT_EQ(ui.Combo1->currentIndex(), 7);
        EXPECT_FALSE(ui.Check1->isChecked());
        EXPECT_FALSE(ui.Check2->isChecked());

        EXPECT_FALSE(c.windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(c.isModal());
        EXPECT_EQ(c.parentWidget(), &main.window);

        // Every control can be found and named by a screen reader.
        EXPECT_EQ(testsupport::unnamedControls(&c).join(QStringLiteral(", ")).toStdString(), "");
        // The list is labelled by Label1 (on Linux its name is its value).
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(ui.Combo1);
        ASSERT_NE(list, nullptr);
        bool labelled = false;
        // Looks through the label relations of the list for one whose object is Label1; once
        // found, the flag stays true whatever relations follow.
        for (const auto &[other, relation] : list->relations(QAccessible::Label))
            labelled = labelled || (other->object() == ui.Label1 && relation == QAccessible::Label);
        EXPECT_TRUE(labelled);
        EXPECT_EQ(testsupport::accessibleName(ui.Picture1), ui.Frame1->title());
        EXPECT_EQ(testsupport::accessibleName(ui.Picture2), ui.Frame2->title());
        // The accessible name has no leading space, unlike the window title checked above.
        EXPECT_EQ(testsupport::accessibleName(ui.Picture3), QStringLiteral("Custom settings"));
        for (const char *name : {"Cancel and close", "Apply, save and close"})
            EXPECT_NE(testsupport::findControl(&c, QString::fromLatin1(name)), nullptr) << name;
        testsupport::press(&c, QStringLiteral("Cancel"));
    });
    // The single click belongs to the Cancel press; opening the dialog and reading its controls
    // plays none.
    EXPECT_EQ(clicks(), 1);
}

TEST_F(CustomTest, EveryTextComesFromTheFrenchServerWhenItIsConnected)
{
    // The program folder is set before the language is switched. The ASSERT below then confirms
    // that French was taken, since the text checks would mean nothing in another language.
    platform::setProgramFolder(QStringLiteral(SONVARIK_BINARY_DIR));
    shared::SetLanguage(QStringLiteral("FR"));
    ASSERT_EQ(shared::declare().Language, QStringLiteral("FR"));
    run([&](Custom &c) {
        const auto &ui = c.ui();
        for (const QString &text : {c.windowTitle(), ui.Frame1->title(), ui.Label1->text(), ui.Label2->text(),
                                    ui.Frame2->title(), ui.Check1->text(), ui.Check2->text(), ui.Check1->toolTip(),
                                    ui.Combo1->toolTip(), ui.Cancel->ToolTip(), ui.CloseConfig->ToolTip()}) {
            EXPECT_FALSE(text.contains(QStringLiteral("[X]"))) << text.toStdString();
            // Trimming matters because the title starts with a space: a title with nothing after
            // that space must count as empty.
            EXPECT_FALSE(text.trimmed().isEmpty());
        }
        EXPECT_NE(c.windowTitle(), QStringLiteral(" Custom settings"));
        testsupport::press(&c, QStringLiteral("Cancel"));
    });
    // The program folder is global and SetUp does not reset it, so it is put back here for the
    // tests that follow.
    shared::SetLanguage(QString());
    platform::setProgramFolder(QString());
}

TEST_F(CustomTest, ASavedPlaceOnAScreenIsKeptAndOneOffEveryScreenCentres)
{
    auto &d = shared::declare();
    d.CustomTop = 1500;
    d.CustomLeft = 3000;
    run([&](Custom &c) {
        // Left 3000 / 15 gives x 200 and top 1500 / 15 gives y 100. QPoint takes x first, the
        // reverse of the order in which the two fields are set above.
        EXPECT_EQ(c.frameGeometry().topLeft(), QPoint(200, 100));
        testsupport::press(&c, QStringLiteral("Cancel"));
    });
    // 32-bit values whose 16-bit sum would wrap to 0, far off the screen.
    d.CustomTop = 32768 * 15;
    d.CustomLeft = -32768 * 15;
    run([&](Custom &c) {
        const QRect screen = c.screen()->geometry();
        const QRect frame = c.frameGeometry();
        // The saved values mean 32768 pixels down and 32768 pixels to the left, so the dialog must
        // fall back to the centre. One pixel of slack covers integer rounding when the screen and
        // frame sizes differ by an odd number.
        EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
        EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);
        testsupport::press(&c, QStringLiteral("Cancel"));
    });
}

// ---------------------------------------------------------------- start folder

struct FolderCase {
    // Used for the printed parameter and as the test name suffix, so it must be unique and hold
    // only characters that GoogleTest accepts in a name.
    const char *name;
    QString initialPath; // "T" stands for the test folder
    QString folder;      // the browser's folder, ending in "/"
    // False when the browser's folder already equals the saved start folder, which leaves nothing
    // for the box to change.
    bool enabled;
    QString toolTip; // after "Open folder on start will be "
    // Empty for the disabled cases: the store starts empty and Apply must write no InitialPath to
    // it.
    QString stored;  // InitialPath after Apply with the box ticked
};
// Lets GoogleTest print a failing case by its name instead of as raw bytes. It has to stay in the
// same namespace as FolderCase to be found.
std::ostream &operator<<(std::ostream &os, const FolderCase &c)
{
    return os << c.name;
}

// Joins the fixture's SetUp and run() with GetParam(), which TEST_P needs.
class CustomFolderTest : public CustomTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(CustomFolderTest, StartFolderBoxComparesExactlyAndStoresOneSlash)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString T = dir.path();
    ASSERT_TRUE(QDir(T).mkdir(QStringLiteral("m")));
    // Replaces every capital T, so "T/m instead of T/M" gets the real path twice. Case texts must
    // not use a capital T for anything else. The string is taken by value because replace()
    // changes it in place.
    auto expand = [&](QString s) { return s.replace(QLatin1Char('T'), T); };
    const FolderCase c = GetParam();
    shared::declare().InitialPath = expand(c.initialPath);
    main.folder = expand(c.folder);

    const bool applied = run([&](Custom &dialog) {
        QCheckBox *box = dialog.ui().Check2;
        EXPECT_EQ(box->isEnabled(), c.enabled);
        if (c.enabled) {
            EXPECT_EQ(box->text(), QStringLiteral("Go directly to the current folder on next start"));
            EXPECT_EQ(box->toolTip(), QStringLiteral("Open folder on start will be ") + expand(c.toolTip));
            testsupport::tick(&dialog, QStringLiteral("Check2"));
            EXPECT_TRUE(box->isChecked());
        } else {
            EXPECT_EQ(box->text(), QStringLiteral("Current folder is already the default folder"));
            EXPECT_TRUE(box->toolTip().isEmpty());
        }
        testsupport::press(&dialog, QStringLiteral("CloseConfig"));
    });
    EXPECT_TRUE(applied);
    const QString stored = RegistryStore::GetSetting(QStringLiteral("Custom"), QStringLiteral("InitialPath"));
    EXPECT_EQ(stored, expand(c.stored));
    // In a disabled case the shared value keeps the folder set at the start, such as T/m/, while
    // the expected stored text is empty, so the two are compared only when the box could be
    // ticked.
    if (c.enabled) {
        EXPECT_EQ(shared::declare().InitialPath, expand(c.stored));
    }
}

// OtherCase differs only in letter case and must still count as another folder. RootShown checks
// that the root keeps its slash in the tooltip and is stored as "/", not "//". NoneSaved has no
// "instead of" part because there is no earlier folder to name.
INSTANTIATE_TEST_SUITE_P(Folders, CustomFolderTest,
                         ::testing::Values(FolderCase{"NoneSaved", "", "T/m/", true, "T/m", "T/m/"},
                                           FolderCase{"SameFolder", "T/m/", "T/m/", false, "", ""},
                                           FolderCase{"OtherCase", "T/M/", "T/m/", true, "T/m instead of T/M", "T/m/"},
                                           FolderCase{"RootSaved", "/", "/", false, "", ""},
                                           FolderCase{"RootShown", "T/", "/", true, "/ instead of T", "/"}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- ways out

TEST_F(CustomTest, CloseRequestsAndEscapeLeaveTheDialogOpenSilently)
{
    seedStore();
    const Store before = storeContents();
    // A full copy, not a reference, so later changes to the shared values cannot alter it.
    const shared::Declare saved = shared::declare();
    run([&](Custom &c) {
        // Leaves a pending change in the dialog, so a close request that applied anything would
        // show up in the store comparison.
        c.ui().Check1->setChecked(true);
        EXPECT_FALSE(c.close());
        // A Qt event starts out accepted, so finding it not accepted afterwards proves that the
        // dialog refused it.
        QCloseEvent event;
        QApplication::sendEvent(&c, &event);
        EXPECT_FALSE(event.isAccepted());
        QTest::keyClick(&c, Qt::Key_Escape);
        // Escape is also sent to the list, because a key that a child widget does not use travels
        // up to the dialog.
        QTest::keyClick(c.ui().Combo1, Qt::Key_Escape);
        EXPECT_TRUE(c.isVisible());
        EXPECT_EQ(storeContents(), before);
        EXPECT_EQ(clicks(), 0);
        // The refused requests leave the modal dialog running; this press is what lets run()
        // return.
        testsupport::press(&c, QStringLiteral("Cancel"));
    });
    EXPECT_EQ(shared::declare().MaxMRUSize, saved.MaxMRUSize);
}

TEST_F(CustomTest, CancelAfterChangingEverythingStoresOnlyItsPosition)
{
    seedStore();
    Store expected = storeContents();
    QPoint position;
    const bool applied = run([&](Custom &c) {
        testsupport::pick(&c, QStringLiteral("Combo1"), QStringLiteral("3"));
        testsupport::tick(&c, QStringLiteral("Check1"));
        main.folder = QStringLiteral("/elsewhere/");
        // setChecked works whether or not the box is enabled, so the change is made regardless of
        // the folder seen when the dialog loaded.
        c.ui().Check2->setChecked(true);
        // Moves the dialog off its seeded place, so the stored position must be the new one: (200,
        // 100) becomes (231, 117), stored as left 3465 and top 1755.
        c.move(c.pos() + QPoint(31, 17));
        position = c.frameGeometry().topLeft();
        testsupport::press(&c, QStringLiteral("Cancel"));
        EXPECT_FALSE(c.isVisible());
    });
    EXPECT_FALSE(applied);
    EXPECT_EQ(clicks(), 1);
    expected[QStringLiteral("WindowsPos/CustomTop")] = QString::number(position.y() * 15);
    expected[QStringLiteral("WindowsPos/CustomLeft")] = QString::number(position.x() * 15);
    EXPECT_EQ(storeContents(), expected) << describe(storeContents());
    const auto &d = shared::declare();
    EXPECT_EQ(d.CustomTop, position.y() * 15);
    EXPECT_EQ(d.CustomLeft, position.x() * 15);
    EXPECT_EQ(d.MaxMRUSize, 10);
    // Still the value seedStore gave it as the fifth position in the table: the ticked reset box
    // has no effect after Cancel.
    EXPECT_EQ(d.DSPTop, 1500 * 5);
    EXPECT_EQ(d.InitialPath, QStringLiteral("/old/"));
    EXPECT_TRUE(main.calls.empty());
}

TEST_F(CustomTest, ApplySetsTheCapacityThroughTheMainWindowAndStoresItsPosition)
{
    seedStore();
    Store expected = storeContents();
    QPoint position;
    const bool applied = run([&](Custom &c) {
        testsupport::pick(&c, QStringLiteral("Combo1"), QStringLiteral("3"));
        position = c.frameGeometry().topLeft();
        testsupport::press(&c, QStringLiteral("CloseConfig"));
    });
    EXPECT_TRUE(applied);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(main.calls, std::vector<QString>{QStringLiteral("saveRecentCapacity(3)")});
    expected[QStringLiteral("WindowsPos/CustomTop")] = QString::number(position.y() * 15);
    expected[QStringLiteral("WindowsPos/CustomLeft")] = QString::number(position.x() * 15);
    EXPECT_EQ(storeContents(), expected) << describe(storeContents());
}

TEST_F(CustomTest, ApplyWithTheResetDeletesThePositionsAndTheWarningChoice)
{
    seedStore();
    Store expected = storeContents();
    const shared::Declare before = shared::declare();
    main.folder = QStringLiteral("/music/M/");
    QSize frame;
    run([&](Custom &c) {
        testsupport::pick(&c, QStringLiteral("Combo1"), QStringLiteral("3"));
        testsupport::tick(&c, QStringLiteral("Check1"));
        testsupport::tick(&c, QStringLiteral("Check2"));
        // The frame size must be read while the dialog is open; the expected centred position is
        // worked out from it after run() has returned.
        frame = c.frameGeometry().size();
        testsupport::press(&c, QStringLiteral("CloseConfig"));
    });
    EXPECT_EQ(clicks(), 1);
    // The comparison covers order as well as content: the capacity is saved first, then the main
    // window is centred.
    EXPECT_EQ(main.calls,
              (std::vector<QString>{QStringLiteral("saveRecentCapacity(3)"), QStringLiteral("centreWindow")}));

    const QRect screen = main.window.screen()->geometry();
    // An odd pixel difference gives a half: 1 pixel is 15, whose half 7.5 becomes 8, while 3
    // pixels are 45, whose half 22.5 becomes 22. An even difference divides exactly. The formula
    // expects a difference of zero or more, so the frame must fit on the screen.
    const auto half = [](int pixels) { // pixels × 15 / 2, halves to even
        const int twips = pixels * 15;
        return twips / 2 + ((twips % 2) && ((twips / 2) % 2) ? 1 : 0);
    };
    const int top = half(screen.height() - frame.height());
    const int left = half(screen.width() - frame.width());
    for (const shared::WindowPosition &p : shared::WindowPositions)
        expected.erase(QStringLiteral("WindowsPos/") + QString::fromLatin1(p.name));
    expected.erase(QStringLiteral("Custom/HideWarning"));
    // Set after the erase loop, so these two keys are expected whatever the table lists. With the
    // reset, the dialog stores the centred position rather than the place where it was showing.
    expected[QStringLiteral("WindowsPos/CustomTop")] = QString::number(top);
    expected[QStringLiteral("WindowsPos/CustomLeft")] = QString::number(left);
    expected[QStringLiteral("Custom/InitialPath")] = QStringLiteral("/music/M/");
    EXPECT_EQ(storeContents(), expected) << describe(storeContents());

    const auto &d = shared::declare();
    EXPECT_EQ(d.CustomTop, top);
    EXPECT_EQ(d.CustomLeft, left);
    // Pointers to members let one loop check the eight positions that the reset must also set to
    // zero in memory.
    for (int32_t shared::Declare::*v :
         {&shared::Declare::DSPTop, &shared::Declare::DSPLeft, &shared::Declare::JukeTop, &shared::Declare::JukeLeft,
          &shared::Declare::PreviewTop, &shared::Declare::PreviewLeft, &shared::Declare::WizardTop,
          &shared::Declare::WizardLeft})
        EXPECT_EQ(d.*v, 0);
    // The main window's own four values stay as they were in memory; the dialog asks for centring
    // through centreWindow instead of zeroing them.
    EXPECT_EQ(d.MainTop, before.MainTop);
    EXPECT_EQ(d.MainLeft, before.MainLeft);
    EXPECT_EQ(d.MainHeight, before.MainHeight);
    EXPECT_EQ(d.MainWidth, before.MainWidth);
    EXPECT_EQ(d.InitialPath, QStringLiteral("/music/M/"));
    EXPECT_TRUE(d.HideWarning); // the stored choice went; this run keeps its own
}

TEST(CustomFolder, ComparedFolderDropsOneTrailingSlashButNotTheRoot)
{
    EXPECT_EQ(settings::comparedFolder(QStringLiteral("/music/")), QStringLiteral("/music"));
    EXPECT_EQ(settings::comparedFolder(QStringLiteral("/music")), QStringLiteral("/music"));
    // Dropping this slash would turn the root into an empty string, the same as having no saved
    // folder. An empty input comes back empty.
    EXPECT_EQ(settings::comparedFolder(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(settings::comparedFolder(QString()), QString());
}

} // namespace

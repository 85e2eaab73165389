// Settings > Custom settings through the real main window: what the dialog
// leaves in the store, in the program-wide state and in the Reopen menu, and
// what the next exit and the next start make of it.

#include "BrowserKit.h"
#include "ClickByName.h"
#include "MainFixture.h"
#include "StoreContents.h"

#include "mainwindow/Main.h"
#include "mainwindow/RecentMenu.h"
#include "mainwindow/core/MainStore.h"
#include "mainwindow/core/RecentList.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RegistryStore.h"
#include "settings/Custom.h"
#include "shared/core/Declare.h"

#include <QComboBox>
#include <QMenu>
#include <QScreen>
#include <QSettings>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using browserkit::BrowserTest;
using mainwindow::Main;
using platform::ModalScript;
using platform::RegistryStore;
using settings::Custom;
using testsupport::describe;
using testsupport::Store;
using testsupport::storeContents;

// Works the Custom settings dialog through the real main window and compares the whole store
// afterwards with a snapshot taken before. The fixture seeds the store and copies it into the
// program-wide state; a test then loads the window, opens the dialog with a callback that works
// its controls, and checks the store, shared::declare() and the Reopen menu. Expected stores are
// built by editing a copy of the snapshot, so a key written or removed by mistake shows up too.
// Seeding has to come before loadMain(), since the eight seeded entries are expected in the menu
// right after it.
const QString WindowsPos = QStringLiteral("WindowsPos");

class CustomCommand : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        platform::setProgramFolder(folder(QStringLiteral("program")));
        // The store file is removed before seeding, so keys left by an earlier run can't get into
        // the snapshot.
        QFile::remove(RegistryStore::filePath());
        auto &d = shared::declare();
        d.ClickSoundFile = QStringLiteral("/tmp/click-for-tests.wav");
        P = folder(QStringLiteral("P"));
        M = folder(QStringLiteral("M"));

        // The store after a few runs: every window placed, eight recent
        // playlists, French, a start folder, no legal warning.
        const std::map<QString, int> positions{{"MainTop", 1500},       {"MainLeft", 1800},  {"MainHeight", 434 * 15},
                                               {"MainWidth", 632 * 15}, {"DSPTop", 300},     {"DSPLeft", 450},
                                               {"JukeTop", 600},        {"JukeLeft", 750},   {"PreviewTop", 900},
                                               {"PreviewLeft", 1050},   {"CustomTop", 1500}, {"CustomLeft", 3000},
                                               {"WizardTop", 1200},     {"WizardLeft", 1350}};
        // Positions are stored in units of 15 to a pixel: a height of 434 pixels goes in as 6510,
        // a width of 632 as 9480.
        for (const auto &[name, value] : positions)
            RegistryStore::SaveNumber(WindowsPos, name, value);
        // MaxMRUSize is the capacity and MRUSize the number of entries in use. With 8 of 10 taken,
        // a new capacity of 3 has to drop five.
        RegistryStore::SaveSetting(QStringLiteral("History"), QStringLiteral("MaxMRUSize"), QStringLiteral("10"));
        RegistryStore::SaveSetting(QStringLiteral("History"), QStringLiteral("MRUSize"), QStringLiteral("8"));
        for (int i = 1; i <= 8; ++i)
            RegistryStore::SaveSetting(QStringLiteral("History"), mainwindow::recentKey(i), playlist(i));
        RegistryStore::SaveSetting(QStringLiteral("Custom"), QStringLiteral("Language"), QStringLiteral("FR"));
        RegistryStore::SaveSetting(QStringLiteral("Custom"), QStringLiteral("InitialPath"), QStringLiteral("/old/"));
        RegistryStore::SaveSetting(QStringLiteral("Custom"), QStringLiteral("HideWarning"), QStringLiteral("1"));
        // Taken after the last seed and before a window exists, so a test can copy it and change
        // just the keys it expects to differ.
        seeded = storeContents();
        readStoreAsTheStartDoes();
    }
    void TearDown() override
    {
        // The window goes first, while the program folder and the store file are still in place.
        m_main.reset();
        platform::setProgramFolder(QString());
        QFile::remove(RegistryStore::filePath());
        BrowserTest::TearDown();
    }

    // What the start-up window reads of the store.
    static void readStoreAsTheStartDoes()
    {
        auto &d = shared::declare();
        // Each row of the table pairs a key name with a pointer to a member of the shared state,
        // so the field is filled through p.value. A position added to the table is then read here
        // too.
        for (const shared::WindowPosition &p : shared::WindowPositions)
            d.*p.value = RegistryStore::GetNumber(WindowsPos, QString::fromLatin1(p.name));
        d.InitialPath = RegistryStore::GetSetting(QStringLiteral("Custom"), QStringLiteral("InitialPath"));
        // A number other than 1 gives false. The restart in the second test relies on this once
        // the value has been erased.
        d.HideWarning = RegistryStore::GetNumber(QStringLiteral("Custom"), QStringLiteral("HideWarning")) == 1;
    }

    // Gives a path by number and creates nothing on disk. Number 1 is the first entry of the
    // Reopen menu and belongs to recentKey(1).
    QString playlist(int i) const { return P + QStringLiteral("/%1.yrn").arg(i); }

    Main &loadMain()
    {
        mainwindow::MainOptions o;
        // Counts the calls in the fixture. The lambda holds this, so the window must not outlive
        // the fixture; TearDown() resets it.
        o.registerFileType = [this](const platform::FileTypeRegistration &) { ++registrations; };
        m_main = mainfixture::makeMain(mainfixture::Start::Shown, std::move(o));
        // The second test expects this folder, slash included, to replace the seeded /old/ as
        // InitialPath.
        m_main->setDriveAndFolder(M + QLatin1Char('/'));
        return *m_main;
    }

    // Settings > Custom settings, with `act` working the dialog.
    void openCustom(Main &m, const std::function<void(Custom &)> &act)
    {
        // Queued before the menu command is pressed, because the dialog runs inside that press.
        // The callback is over when press() returns, so tests can pass lambdas that capture their
        // locals by reference.
        ModalScript::answerDialog([act](QDialog &d) {
            auto *custom = qobject_cast<Custom *>(&d);
            // A fatal check leaves just this lambda: act is not run on a null pointer, but the
            // test itself goes on.
            ASSERT_NE(custom, nullptr);
            act(*custom);
        });
        EXPECT_TRUE(testsupport::press(&m, QStringLiteral("MenuCustom")));
    }

    QStringList reopenEntries(const Main &m) const
    {
        QStringList out;
        // Filters by object name and visibility, so hidden slots and other actions in the menu
        // don't count as entries.
        for (const QAction *a : m.ui().MenuRecent->actions())
            if (a->objectName().startsWith(QLatin1String("RecentList(")) && a->isVisible())
                out << a->text();
        return out;
    }
    QStringList expectedEntries(int count) const
    {
        QStringList out;
        for (int i = 1; i <= count; ++i)
            out << mainwindow::recentMenuText(i, playlist(i));
        return out;
    }

    QString P, M;
    Store seeded;
    int registrations = 0;
    std::unique_ptr<Main> m_main;
};

// Lowering the capacity trims the list in memory and in the menu at once, while the store gets the
// new capacity and the dialog's position. History/MRUSize stays 8 and the keys of entries 4 to 8
// remain, so the expected store leaves them as seeded.
TEST_F(CustomCommand, ApplyALowerCapacity)
{
    Main &m = loadMain();
    ASSERT_EQ(reopenEntries(m), expectedEntries(8));
    QPoint at;
    // Cleared after loadMain(), so sounds from the start are not counted.
    platform::SoundLog::clear();
    openCustom(m, [&](Custom &c) {
        testsupport::pick(&c, QStringLiteral("Combo1"), QStringLiteral("3"));
        // Read before the press, which closes the dialog.
        at = c.frameGeometry().topLeft();
        testsupport::press(&c, QStringLiteral("CloseConfig"));
    });
    EXPECT_EQ(platform::SoundLog::files().size(), 2); // the menu's and Apply's

    Store expected = seeded;
    expected[QStringLiteral("History/MaxMRUSize")] = QStringLiteral("3");
    expected[QStringLiteral("WindowsPos/CustomTop")] = QString::number(at.y() * 15);
    expected[QStringLiteral("WindowsPos/CustomLeft")] = QString::number(at.x() * 15);
    EXPECT_EQ(storeContents(), expected) << describe(storeContents());
    EXPECT_EQ(shared::declare().MRUSize, 3);
    EXPECT_EQ(reopenEntries(m), expectedEntries(3));
}

TEST_F(CustomCommand, ApplyWithTheResetAndTheStartFolderThenExitAndStartAgain)
{
    Main &m = loadMain();
    // Without this move, the centring check further down could pass with a window that had not
    // been moved at all.
    m.move(m.pos() + QPoint(37, 21)); // off centre
    // A copy and not a reference, as the dialog changes the shared state that it is compared with.
    const shared::Declare before = shared::declare();
    QSize dialog;
    openCustom(m, [&](Custom &c) {
        testsupport::pick(&c, QStringLiteral("Combo1"), QStringLiteral("3"));
        testsupport::tick(&c, QStringLiteral("Check1"));
        testsupport::tick(&c, QStringLiteral("Check2"));
        dialog = c.frameGeometry().size();
        testsupport::press(&c, QStringLiteral("CloseConfig"));
    });

    const QRect screen = m.screen()->geometry();
    // Three pixels make 45, whose half of 22.5 goes to 22; five make 75, whose 37.5 goes to 38.
    // The division drops the half, and one is added back when that leaves an odd number.
    auto half = [](int pixels) { // pixels × 15 / 2, halves to even
        const int twips = pixels * 15;
        return twips / 2 + ((twips % 2) && ((twips / 2) % 2) ? 1 : 0);
    };
    Store expected = seeded;
    // The erasing comes before the assignments below, so that the dialog's own new position,
    // written after the reset, is not taken out again.
    for (const shared::WindowPosition &p : shared::WindowPositions)
        expected.erase(QStringLiteral("WindowsPos/") + QString::fromLatin1(p.name));
    expected.erase(QStringLiteral("Custom/HideWarning"));
    expected[QStringLiteral("WindowsPos/CustomTop")] = QString::number(half(screen.height() - dialog.height()));
    expected[QStringLiteral("WindowsPos/CustomLeft")] = QString::number(half(screen.width() - dialog.width()));
    expected[QStringLiteral("Custom/InitialPath")] = M + QLatin1Char('/');
    expected[QStringLiteral("History/MaxMRUSize")] = QStringLiteral("3");
    EXPECT_EQ(storeContents(), expected) << describe(storeContents());

    const auto &d = shared::declare();
    // The other windows' places are zeroed in memory too, whereas the main window's four values
    // stay as they were although their keys are gone from the store.
    for (int32_t shared::Declare::*v :
         {&shared::Declare::DSPTop, &shared::Declare::DSPLeft, &shared::Declare::JukeTop, &shared::Declare::JukeLeft,
          &shared::Declare::PreviewTop, &shared::Declare::PreviewLeft, &shared::Declare::WizardTop,
          &shared::Declare::WizardLeft})
        EXPECT_EQ(d.*v, 0);
    EXPECT_EQ(d.MainTop, before.MainTop);
    EXPECT_EQ(d.MainLeft, before.MainLeft);
    EXPECT_EQ(d.MainHeight, before.MainHeight);
    EXPECT_EQ(d.MainWidth, before.MainWidth);
    EXPECT_EQ(d.InitialPath, M + QLatin1Char('/'));
    const QRect frame = m.frameGeometry();
    // One pixel of slack, because QRect::center() is a whole number and an even width or height
    // has no middle pixel.
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);
    EXPECT_EQ(reopenEntries(m), expectedEntries(3));

    // Exit writes the main window's four values again, the three entries
    // left and nothing beyond them.
    const QRect placed = m.frameGeometry();
    m.ui().MenuExit->trigger();
    const Store afterExit = storeContents();
    for (const char *name : {"MainTop", "MainLeft", "MainHeight", "MainWidth"})
        EXPECT_TRUE(afterExit.count(QStringLiteral("WindowsPos/") + QString::fromLatin1(name))) << name;
    EXPECT_EQ(afterExit.at(QStringLiteral("WindowsPos/MainTop")), QString::number(placed.top() * 15));
    EXPECT_EQ(afterExit.at(QStringLiteral("History/MRUSize")), QStringLiteral("3"));
    // Keys 4 to 8 were seeded and Apply left them alone, so their absence here shows that exit
    // clears what lies beyond the list.
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(afterExit.count(QStringLiteral("History/") + mainwindow::recentKey(i)), i <= 3 ? 1u : 0u) << i;
    EXPECT_EQ(afterExit.count(QStringLiteral("Custom/HideWarning")), 0u) << "the warning shows again";
    EXPECT_EQ(afterExit.at(QStringLiteral("Custom/Language")), QStringLiteral("FR"));

    // The next start is no first run.
    m_main.reset();
    // Stands for a new process: the shared state is reset, two values are set by hand and the rest
    // is read from the store that exit left.
    shared::resetDeclare();
    shared::declare().AppTitle = QStringLiteral("Sonvarik");
    shared::declare().TahomaInstalled = true;
    readStoreAsTheStartDoes();
    // Set back to zero so that calls made by the first loadMain() don't count.
    registrations = 0;
    loadMain();
    EXPECT_EQ(registrations, 0);
    EXPECT_EQ(RegistryStore::GetSetting(QStringLiteral("History"), QStringLiteral("MaxMRUSize")), QStringLiteral("3"));
    EXPECT_FALSE(shared::declare().HideWarning);
}

TEST_F(CustomCommand, CancelAfterChangingEverythingRewritesOnlyItsPosition)
{
    Main &m = loadMain();
    QPoint at;
    openCustom(m, [&](Custom &c) {
        testsupport::pick(&c, QStringLiteral("Combo1"), QStringLiteral("0"));
        testsupport::tick(&c, QStringLiteral("Check1"));
        testsupport::tick(&c, QStringLiteral("Check2"));
        // Moved so that the closing position differs from the one the dialog opened at; the corner
        // is read after the move.
        c.move(c.pos() + QPoint(11, 7));
        at = c.frameGeometry().topLeft();
        testsupport::press(&c, QStringLiteral("Cancel"));
    });
    Store expected = seeded;
    expected[QStringLiteral("WindowsPos/CustomTop")] = QString::number(at.y() * 15);
    expected[QStringLiteral("WindowsPos/CustomLeft")] = QString::number(at.x() * 15);
    EXPECT_EQ(storeContents(), expected) << describe(storeContents());
    EXPECT_EQ(shared::declare().MRUSize, 8);
    EXPECT_EQ(reopenEntries(m), expectedEntries(8));
}

TEST_F(CustomCommand, CapacityZeroEmptiesReopenAndTenChangesOnlyTheCapacity)
{
    Main &m = loadMain();
    openCustom(m, [&](Custom &c) {
        testsupport::pick(&c, QStringLiteral("Combo1"), QStringLiteral("0"));
        testsupport::press(&c, QStringLiteral("CloseConfig"));
    });
    EXPECT_EQ(shared::declare().MRUSize, 0);
    EXPECT_TRUE(reopenEntries(m).isEmpty());
    EXPECT_FALSE(m.ui().MenuRecent->menuAction()->isEnabled());

    // Five entries and a capacity of 10: the list stays as it is.
    openCustom(m, [&](Custom &c) {
        testsupport::pick(&c, QStringLiteral("Combo1"), QStringLiteral("5"));
        testsupport::press(&c, QStringLiteral("CloseConfig"));
    });
    // Added from 5 down to 1, because a new entry goes to the top and number 1 has to end up
    // first.
    for (int i = 5; i >= 1; --i)
        m.recent().AddToRecentList(playlist(i));
    ASSERT_EQ(reopenEntries(m), expectedEntries(5));
    openCustom(m, [&](Custom &c) {
        // The dialog opens on the capacity applied last time; the item for 5 is at index 5.
        EXPECT_EQ(c.ui().Combo1->currentIndex(), 5);
        testsupport::pick(&c, QStringLiteral("Combo1"), QStringLiteral("10"));
        testsupport::press(&c, QStringLiteral("CloseConfig"));
    });
    // Capacity and count are separate: the first grows to 10, while the second stays at the five
    // entries there are.
    EXPECT_EQ(shared::declare().MaxMRUSize, 10);
    EXPECT_EQ(shared::declare().MRUSize, 5);
    EXPECT_EQ(reopenEntries(m), expectedEntries(5));
}

} // namespace

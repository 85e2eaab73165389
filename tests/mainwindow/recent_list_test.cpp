// The recent-playlist list: its operations and captions as plain functions,
// then the Reopen menu of the real window with a store, reopening, a vanished
// entry, Clear this list and the custom-settings command.

#include "ClickByName.h"
#include "RealMainKit.h"

#include "mainwindow/DocumentCommands.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainCommands.h"
#include "mainwindow/RecentMenu.h"
#include "mainwindow/core/MainStore.h"
#include "mainwindow/core/PlaylistFile.h"
#include "mainwindow/core/RecentList.h"
#include "platform/core/PathCodec.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RegistryStore.h"
#include "shared/core/OneLineName.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QSettings>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ostream>
#include <set>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace {

using mainwindow::RecentSlots;

// ---- the plain functions ---------------------------------------------------

struct AddCase {
    const char *name;
    QStringList before; // the valid paths
    int capacity;
    QString path;
    QStringList after;
};

void PrintTo(const AddCase &c, std::ostream *os)
{
    *os << c.name;
}

class AddToRecent : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddToRecent, PutsThePathOnTop)
{
    const AddCase &c = GetParam();
    RecentSlots paths;
    for (qsizetype i = 0; i < c.before.size(); ++i)
        paths[size_t(i)] = c.before[i];
    const int count = mainwindow::addRecentPath(paths, int(c.before.size()), c.capacity, c.path);
    EXPECT_EQ(QStringList(paths.begin(), paths.begin() + count), c.after);
    // Slot 1 holds the path even when it is not counted.
    EXPECT_EQ(paths[0], c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AddToRecent,
    ::testing::Values(AddCase{"foundAt1", {"a", "b", "c"}, 5, "a", {"a", "b", "c"}},
                      AddCase{"foundAt3of5", {"a", "b", "c", "d", "e"}, 5, "c", {"c", "a", "b", "d", "e"}},
                      AddCase{"foundLast", {"a", "b", "c"}, 3, "c", {"c", "a", "b"}},
                      AddCase{"newIntoFull", {"a", "b", "c", "d", "e"}, 5, "n", {"n", "a", "b", "c", "d"}},
                      AddCase{"newWithRoom", {"a", "b"}, 5, "n", {"n", "a", "b"}},
                      AddCase{"intoEmpty", {}, 5, "n", {"n"}}, AddCase{"capacityZero", {}, 0, "n", {}},
                      AddCase{"caseMatters", {"/p/a.yrn"}, 5, "/p/A.yrn", {"/p/A.yrn", "/p/a.yrn"}}),
    [](const auto &info) { return std::string(info.param.name); });

struct CaptionCase {
    QString path;
    QString shown;
};

TEST(RecentCaption, ShortensLongPathsAfterASlash)
{
    const CaptionCase cases[] = {
        {"/srv/music/playlists/party-03.yrn", "/srv/music/playlists/party-03.yrn"},     // 33: whole
        {"/srv/music/playlists/party-203.yrn", "/sr.../music/playlists/party-203.yrn"}, // 34
        {"/home/u01/Playlists/Party/Summer/hits2003.yrn", "/ho.../Party/Summer/hits2003.yrn"},
        {"/home/u01/a_very_long_playlist_file_name_here.yrn", "/ho...ng_playlist_file_name_here.yrn"},
        {"/home/u01/Rock & Roll/My party mix.yrn", "/ho.../Rock & Roll/My party mix.yrn"},
        {"/p/short.yrn", "/p/short.yrn"},
        // The first tail of 31 characters or more stops the search.
        {"/a/b/0123456789012345678901234567890/x.yrn", "/a/.../x.yrn"},
        // Characters, not bytes or UTF-16 units, are counted.
        {QString::fromUtf8("/home/u01/été/🎵🎵🎵/chansons-de-l-été.yrn"),
         QString::fromUtf8("/ho.../été/🎵🎵🎵/chansons-de-l-été.yrn")},
    };
    for (const CaptionCase &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(mainwindow::recentDisplayText(c.path), c.shown);
        EXPECT_EQ(mainwindow::recentEntryName(3, c.path), QStringLiteral("3 - ") + c.shown);
    }
    EXPECT_EQ(mainwindow::recentMenuText(1, QStringLiteral("/home/u01/Rock & Roll/My party mix.yrn")),
              QStringLiteral("1 - /ho.../Rock && Roll/My party mix.yrn"));
}

// ---- the window ------------------------------------------------------------

using browserkit::RealMainTest;
using mainwindow::Main;
using platform::ModalRecord;
using platform::ModalScript;
using platform::RegistryStore;

const QString History = QStringLiteral("History");

class RecentWindow : public RealMainTest {
protected:
    void SetUp() override
    {
        RealMainTest::SetUp();
        QFile::remove(RegistryStore::filePath());
        // A saved position, as the start-up window reads it: no first run,
        // the capacity as stored.
        auto &d = shared::declare();
        d.MainTop = d.MainLeft = 150;
        d.MainHeight = 434 * 15;
        d.MainWidth = 632 * 15;
        P = folder(QStringLiteral("P"));
        wave = folder(QStringLiteral("W")) + QStringLiteral("/song.wav");
        write(wave, browserkit::aWav());
    }
    static void store(const QString &key, const QString &value) { RegistryStore::SaveSetting(History, key, value); }
    // A playlist file holding the one wave file.
    void writePlaylist(const QString &path)
    {
        QByteArray bytes;
        ASSERT_TRUE(bool(mainwindow::encodePlaylist({wave}, bytes)));
        write(path, bytes);
    }
    // The menu entries for `paths`, in order.
    static QStringList entriesFor(const QStringList &paths)
    {
        QStringList out;
        for (qsizetype i = 0; i < paths.size(); ++i)
            out << mainwindow::recentMenuText(int(i + 1), paths[i]);
        return out;
    }
    QStringList inP(const QStringList &names) const
    {
        QStringList out;
        for (const QString &n : names)
            out << P + QLatin1Char('/') + n;
        return out;
    }
    // The Reopen menu's run-time entries as the user reads them.
    static QStringList menuTexts(const Main &m)
    {
        QStringList out;
        for (const QAction *a : m.ui().MenuRecent->actions())
            if (a->objectName().startsWith(QLatin1String("RecentList(")) && a->isVisible())
                out << a->text();
        return out;
    }
    // The accessible names of the Reopen menu's items, in order: the
    // separator's (empty) before the last; the hidden design entry is none.
    static QStringList accessibleNames(const Main &m)
    {
        QStringList out;
        QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(m.ui().MenuRecent);
        for (int i = 0; menu && i < menu->childCount(); ++i)
            if (QAccessibleInterface *item = menu->child(i))
                out << item->text(QAccessible::Name);
        return out;
    }
    static std::set<QString> historyKeys()
    {
        QSettings s(RegistryStore::filePath(), QSettings::IniFormat);
        s.beginGroup(History);
        std::set<QString> out;
        for (const QString &k : s.childKeys())
            out.insert(k + QLatin1Char('=') + s.value(k).toString());
        return out;
    }

    QString P;
    QString wave;
};

TEST_F(RecentWindow, TheStoredListIsReopenedChosenClearedAndWrittenBack)
{
    store(QStringLiteral("MaxMRUSize"), QStringLiteral("5"));
    store(QStringLiteral("MRUSize"), QStringLiteral("3"));
    store(QStringLiteral("a"), P + QStringLiteral("/one.yrn"));
    store(QStringLiteral("b"), P + QStringLiteral("/two.yrn"));
    store(QStringLiteral("c"), P + QStringLiteral("/three.yrn"));
    writePlaylist(P + QStringLiteral("/two.yrn"));
    Main &m = loadMain();

    EXPECT_TRUE(m.ui().MenuRecent->menuAction()->isEnabled());
    EXPECT_EQ(menuTexts(m), entriesFor(inP({"one.yrn", "two.yrn", "three.yrn"})));
    // Found by their accessible names, with Clear this list after them.
    QStringList names;
    for (const QString &p : inP({"one.yrn", "two.yrn", "three.yrn"}))
        names << mainwindow::recentEntryName(int(names.size() + 1), p);
    EXPECT_EQ(accessibleNames(m), (names + QStringList{QString(), QStringLiteral("Clear this list")}));
    // The order in the menu: the entries, separator, Clear.
    const QList<QAction *> actions = m.ui().MenuRecent->actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_FALSE(actions.contains(m.ui().RecentList0));
    EXPECT_TRUE(actions[3]->isSeparator());
    EXPECT_EQ(actions[4], m.ui().MenuClearMRU);

    // Choosing "two" (valid) opens it and moves it to the top; the menu is
    // rebuilt under the running entry.
    platform::SoundLog::clear();
    EXPECT_TRUE(testsupport::press(&m, QStringLiteral("RecentList(2)")));
    QApplication::processEvents();
    EXPECT_EQ(platform::SoundLog::files().size(), 1);
    EXPECT_EQ(m.document().path(), P + QStringLiteral("/two.yrn"));
    EXPECT_EQ(m.ui().JobList->count(), 1);
    EXPECT_EQ(m.windowTitle(), QStringLiteral(" Sonvarik - two.yrn"));
    EXPECT_EQ(menuTexts(m), entriesFor(inP({"two.yrn", "one.yrn", "three.yrn"})));

    // Clear this list: one click, the menu empties; the store changes at exit.
    platform::SoundLog::clear();
    EXPECT_TRUE(testsupport::press(&m, QStringLiteral("MenuClearMRU")));
    EXPECT_EQ(platform::SoundLog::files().size(), 1);
    EXPECT_TRUE(menuTexts(m).isEmpty());
    EXPECT_FALSE(m.ui().MenuRecent->menuAction()->isEnabled());
    EXPECT_EQ(shared::declare().MRUSize, 0);
    EXPECT_TRUE(historyKeys().count(QStringLiteral("MRUSize=3")));

    m.document().restore(m.document().path(), m.document().hasName(), false);
    m.ui().MenuExit->trigger();
    EXPECT_EQ(historyKeys(), (std::set<QString>{QStringLiteral("MRUSize=0"), QStringLiteral("MaxMRUSize=5")}));
}

TEST_F(RecentWindow, AVanishedEntryEmptiesThePlaylistShowsTheBoxAndStaysListed)
{
    store(QStringLiteral("MaxMRUSize"), QStringLiteral("5"));
    store(QStringLiteral("MRUSize"), QStringLiteral("2"));
    store(QStringLiteral("a"), P + QStringLiteral("/one.yrn"));
    store(QStringLiteral("b"), P + QStringLiteral("/gone.yrn"));
    Main &m = loadMain();
    m.addPlaylistEntry(wave);
    m.document().restore(P + QStringLiteral("/one.yrn"), true, false);

    ModalScript::answerMessage(platform::answer::Ok);
    EXPECT_TRUE(testsupport::press(&m, QStringLiteral("RecentList(2)")));

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].prompt,
              QStringLiteral("Unable to load playlist !\r\n\r\n") + P + QStringLiteral("/gone.yrn"));
    EXPECT_EQ(messages()[0].style, 48);
    EXPECT_EQ(messages()[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(m.ui().JobList->count(), 0);
    EXPECT_EQ(m.windowTitle(), QStringLiteral(" Sonvarik - Untitled"));
    EXPECT_FALSE(m.document().changed());
    EXPECT_FALSE(m.document().hasName());
    EXPECT_EQ(menuTexts(m), entriesFor(inP({"one.yrn", "gone.yrn"})));
}

TEST_F(RecentWindow, AnEntryOpensUnderItsNameOnDisk)
{
    store(QStringLiteral("MaxMRUSize"), QStringLiteral("5"));
    store(QStringLiteral("MRUSize"), QStringLiteral("1"));
    store(QStringLiteral("a"), P + QStringLiteral("/Party.YRN"));
    writePlaylist(P + QStringLiteral("/party.yrn"));
    Main &m = loadMain();
    EXPECT_TRUE(testsupport::press(&m, QStringLiteral("RecentList(1)")));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(m.document().path(), P + QStringLiteral("/party.yrn"));
    EXPECT_EQ(m.windowTitle(), QStringLiteral(" Sonvarik - party.yrn"));
    EXPECT_EQ(m.ui().JobList->count(), 1);
    // The name read goes to the top of the list as it stands on disk.
    EXPECT_EQ(m.recent().entries().value(0), P + QStringLiteral("/party.yrn"));
}

TEST_F(RecentWindow, CancellingTheSaveQuestionKeepsThePlaylist)
{
    store(QStringLiteral("MaxMRUSize"), QStringLiteral("5"));
    store(QStringLiteral("MRUSize"), QStringLiteral("1"));
    store(QStringLiteral("a"), P + QStringLiteral("/gone.yrn"));
    Main &m = loadMain();
    m.addPlaylistEntry(wave);
    m.document().restore(m.document().path(), m.document().hasName(), true);

    ModalScript::answerMessage(platform::answer::Cancel);
    EXPECT_TRUE(testsupport::press(&m, QStringLiteral("RecentList(1)")));
    EXPECT_EQ(messages().size(), 1u); // the save question alone
    EXPECT_EQ(m.ui().JobList->count(), 1);
    EXPECT_TRUE(m.document().changed());
}

TEST_F(RecentWindow, AnEmptyStoredEntryIsSkippedAndCountsAreClamped)
{
    store(QStringLiteral("MaxMRUSize"), QStringLiteral("12"));
    store(QStringLiteral("MRUSize"), QStringLiteral("4"));
    store(QStringLiteral("a"), P + QStringLiteral("/one.yrn"));
    store(QStringLiteral("b"), P + QStringLiteral("/two.yrn"));
    store(QStringLiteral("c"), P + QStringLiteral("/three.yrn"));
    store(QStringLiteral("d"), QString());
    Main &m = loadMain();
    EXPECT_EQ(shared::declare().MaxMRUSize, 10);
    EXPECT_EQ(shared::declare().MRUSize, 3);
    EXPECT_EQ(menuTexts(m), entriesFor(inP({"one.yrn", "two.yrn", "three.yrn"})));
}

TEST_F(RecentWindow, CountsBeyond32BitsAreLimitedNotEmptied)
{
    store(QStringLiteral("MaxMRUSize"), QStringLiteral("99999999999"));
    store(QStringLiteral("MRUSize"), QStringLiteral("4294967298"));
    store(QStringLiteral("a"), P + QStringLiteral("/one.yrn"));
    store(QStringLiteral("b"), P + QStringLiteral("/two.yrn"));
    Main &m = loadMain();
    EXPECT_EQ(shared::declare().MaxMRUSize, 10);
    EXPECT_EQ(shared::declare().MRUSize, 2);
    EXPECT_EQ(menuTexts(m), entriesFor(inP({"one.yrn", "two.yrn"})));
}

TEST_F(RecentWindow, CapacityZeroListsNothing)
{
    store(QStringLiteral("MaxMRUSize"), QStringLiteral("0"));
    Main &m = loadMain();
    writePlaylist(P + QStringLiteral("/one.yrn"));
    m.recent().AddToRecentList(P + QStringLiteral("/one.yrn"));
    EXPECT_TRUE(menuTexts(m).isEmpty());
    EXPECT_FALSE(m.ui().MenuRecent->menuAction()->isEnabled());
    EXPECT_EQ(m.recent().slot(1), P + QStringLiteral("/one.yrn"));
}

// The custom-settings dialog, played by the script: it lowers the capacity
// as the real dialog does, through the main window's one interface.
TEST_F(RecentWindow, CustomSettingsLoweringTheCapacityKeepsTheMostRecentInOrder)
{
    store(QStringLiteral("MaxMRUSize"), QStringLiteral("10"));
    store(QStringLiteral("MRUSize"), QStringLiteral("8"));
    for (int i = 1; i <= 8; ++i)
        store(mainwindow::recentKey(i), P + QStringLiteral("/%1.yrn").arg(i));
    Main &m = loadMain();
    ASSERT_EQ(menuTexts(m).size(), 8);

    platform::SoundLog::clear();
    ModalScript::answerDialog([&m](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("Custom"));
        m.saveRecentCapacity(3);
    });
    m.ui().MenuCustom->trigger();
    EXPECT_EQ(platform::SoundLog::files().size(), 1);
    ASSERT_EQ(dialogs().size(), 1u);
    EXPECT_EQ(dialogs()[0].owner, &m);
    EXPECT_EQ(menuTexts(m), entriesFor(inP({"1.yrn", "2.yrn", "3.yrn"})));
    EXPECT_EQ(shared::declare().MRUSize, 3);

    ModalScript::answerDialog([&m](QDialog &) { m.saveRecentCapacity(0); });
    m.ui().MenuCustom->trigger();
    EXPECT_TRUE(menuTexts(m).isEmpty());
    EXPECT_FALSE(m.ui().MenuRecent->menuAction()->isEnabled());

    // Closed without a change: the list stays as it was.
    ModalScript::answerDialog([&m](QDialog &) { m.saveRecentCapacity(5); });
    m.ui().MenuCustom->trigger();
    m.recent().AddToRecentList(P + QStringLiteral("/new.yrn"));
    ModalScript::answerDialog([](QDialog &) {});
    m.ui().MenuCustom->trigger();
    EXPECT_EQ(menuTexts(m), entriesFor(inP({"new.yrn"})));
}

TEST_F(RecentWindow, AmpersandsShowAsTheyAre)
{
    store(QStringLiteral("MaxMRUSize"), QStringLiteral("5"));
    Main &m = loadMain();
    m.recent().AddToRecentList(QStringLiteral("/home/u01/Rock & Roll/My party mix.yrn"));
    EXPECT_EQ(menuTexts(m), QStringList{QStringLiteral("1 - /ho.../Rock && Roll/My party mix.yrn")});
    EXPECT_EQ(accessibleNames(m).value(0), QStringLiteral("1 - /ho.../Rock & Roll/My party mix.yrn"));
}

// The program itself, started with a playlist of an old collection on its
// command line and ended as Exit ends it; the next start reopens the
// playlist from the Reopen menu. The recent list goes through the store's
// file between the two, as it does between two runs.
TEST_F(RecentWindow, ANameThatIsNotUtf8IsReopenedAtTheNextStart)
{
    const testsupport::Latin1Tree tree = testsupport::makeLatin1Tree(folder(QStringLiteral("L")), browserkit::aWav());
    ASSERT_FALSE(tree.wave.isEmpty());
    const QString playlist = tree.folder + platform::pathFromBytes("/l\xe9.yrn");
    QByteArray bytes;
    ASSERT_TRUE(bool(mainwindow::encodePlaylist({tree.wave}, bytes)));
    write(playlist, bytes);
    // No legal warning to answer.
    RegistryStore::SaveSetting(QStringLiteral("Custom"), QStringLiteral("HideWarning"), QStringLiteral("1"));

    // The program folder of the run: a copy of the program, whose settings
    // file and work folder go beside it.
    const QString bin = folder(QStringLiteral("bin"));
    const QString program = bin + QStringLiteral("/sonvarik");
    ASSERT_TRUE(QFile::copy(QStringLiteral(SONVARIK_BINARY_DIR "/sonvarik"), program));
    const QByteArray programBytes = platform::pathBytes(program);
    const QByteArray argument = platform::pathBytes(playlist);
    std::vector<char *> argv = {const_cast<char *>(programBytes.constData()), const_cast<char *>(argument.constData()),
                                nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, programBytes.constData(), nullptr, nullptr, argv.data(), environ), 0);
    // The settings file is written by the main window's load, after the
    // program has begun to listen for the termination signal.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!QFile::exists(bin + QStringLiteral("/YRN.ini")) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(QFile::exists(bin + QStringLiteral("/YRN.ini")));
    ::kill(pid, SIGTERM);
    int status = 0;
    pid_t ended = 0;
    while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ended != pid) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the program did not end";
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    Main &m = loadMain();
    ASSERT_EQ(m.recent().entries().size(), 1);
    EXPECT_EQ(platform::pathBytes(m.recent().entries().value(0)).toStdString(), argument.toStdString());
    EXPECT_TRUE(testsupport::press(&m, QStringLiteral("RecentList(1)")));
    QApplication::processEvents();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(platform::pathBytes(m.document().path()).toStdString(), argument.toStdString());
    EXPECT_EQ(m.ui().JobList->count(), 1);
}

// A playlist's name with a line break, a tab or a byte of an old Latin-1
// name is shown in Reopen and in the caption as the file list shows names:
// a visible mark, the Latin-1 character; the entry still opens the file.
struct ShownName {
    const char *name;
    QByteArray bytes; // the file's name on disk
    const char *shown;
};

void PrintTo(const ShownName &c, std::ostream *os)
{
    *os << c.name;
}

class RecentShownName : public RecentWindow, public ::testing::WithParamInterface<ShownName> {};

TEST_P(RecentShownName, IsShownAsTheFileListShowsIt)
{
    const QString playlist = P + QLatin1Char('/') + platform::pathFromBytes(GetParam().bytes);
    const QString shown = QString::fromUtf8(GetParam().shown);
    writePlaylist(playlist);
    store(QStringLiteral("MaxMRUSize"), QStringLiteral("5"));
    store(QStringLiteral("MRUSize"), QStringLiteral("1"));
    RegistryStore::SaveSetting(History, QStringLiteral("a"), playlist);
    Main &m = loadMain();

    ASSERT_EQ(menuTexts(m).size(), 1);
    EXPECT_TRUE(menuTexts(m)[0].endsWith(QLatin1Char('/') + shown)) << menuTexts(m)[0].toStdString();
    EXPECT_TRUE(accessibleNames(m).value(0).endsWith(QLatin1Char('/') + shown));
    // The file list's own display of the name.
    EXPECT_EQ(shared::oneLineName(platform::pathFromBytes(GetParam().bytes)), shown);

    EXPECT_TRUE(testsupport::press(&m, QStringLiteral("RecentList(1)")));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(m.document().path(), playlist);
    EXPECT_EQ(m.windowTitle(), QStringLiteral(" Sonvarik - ") + shown);
    EXPECT_EQ(m.ui().JobList->count(), 1);
    // A name that is not UTF-8 is removed by its bytes (the temporary folder
    // could not remove it).
    ::unlink(platform::pathBytes(playlist).constData());
}

INSTANTIATE_TEST_SUITE_P(Names, RecentShownName,
                         ::testing::Values(ShownName{"line_break", "a\nb.yrn", "a\u2424b.yrn"},
                                           ShownName{"carriage_return", "a\r.yrn", "a\u240D.yrn"},
                                           ShownName{"tab", "a\tb.yrn", "a\u2409b.yrn"},
                                           ShownName{"latin1", "l\xe9.yrn", "l\u00e9.yrn"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

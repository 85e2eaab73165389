// The playlist file through the document: exact bytes, the ".Wav" lookup,
// crafted files and what each leaves behind, and saves that fail.

#include "DocumentKit.h"
#include "platform/core/AtomicSave.h"
#include "platform/core/PathCodec.h"

#include <QFile>
#include <QStorageInfo>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

using namespace documentkit;
using mainwindow::PlaylistHeaderBytes;

namespace {

// Runs playlists through saving and loading against a window that records what is done to it, and
// checks the bytes on disk, the message boxes and the state left behind. A saved file is the
// header and then one entry per path, with the last four characters cut off, each byte lowered by
// one and a zero byte at the end; loading reverses this and keeps the entries whose wave file is
// found. Boxes are answered from ModalScript, so answers are queued before the command runs.
// Failures are injected through FileFaults, and one test fills a real volume.
const QString CrLf = QStringLiteral("\r\n");

QByteArray fromHex(const char *hex)
{
    // The spaces let the expected bytes be written in readable groups and are taken out before
    // decoding.
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// ---- writing ------------------------------------------------------------------

TEST_F(DocumentTest, SaveWritesTheExactBytesAndLoadGivesThePathsBack)
{
    window.playlist = {QStringLiteral("/music/a.wav"), QStringLiteral("/music/Caf\u00e9 1.wav")};
    const QString file = P(QStringLiteral("two.yrn"));
    EXPECT_EQ(doc.SaveYRNFile(file), mainwindow::SaveResult::Proceed);
    EXPECT_FALSE(window.menuSave);
    EXPECT_EQ(window.recent, QStringList{file});
    EXPECT_TRUE(messages().empty());
    // The header takes 23 bytes, /music/a with its zero 9, and the second path with its zero 15,
    // which makes 47. The shift works on UTF-8 bytes: S goes from 53 to 52, and the accented e
    // from C3 A9 to C2 A8.
    const QByteArray expected = fromHex("52 6e 6d 75 60 71 68 6a 1f 43 60 73 60 1f 45 68 6b 64 1f 75 30 2d 30"
                                        "2e 6c 74 72 68 62 2e 60 00"
                                        "2e 6c 74 72 68 62 2e 42 60 65 c2 a8 1f 30 00");
    ASSERT_EQ(expected.size(), 47);
    EXPECT_EQ(testsupport::readFile(file), expected);

    // The same entries in a folder that holds the files come back as they were.
    const QStringList entries = {wave(QStringLiteral("a.wav")), wave(QStringLiteral("Caf\u00e9 1.wav"))};
    // Loading drops entries whose file is missing, so the way back needs paths of files made by
    // wave().
    window.playlist = entries;
    ASSERT_EQ(doc.SaveYRNFile(file), mainwindow::SaveResult::Proceed);
    window.playlist.clear();
    window.setPlaylistPath(file);
    doc.LoadYRNFile(file);
    EXPECT_EQ(window.playlist, entries);
    EXPECT_TRUE(messages().empty());
}

// An old collection's Latin-1 names are stored as their bytes and come back
// as the same bytes, the file still there to be found; the playlist file
// may have such a name as well.
TEST_F(DocumentTest, ANameThatIsNotUtf8IsSavedAndLoadedByteForByte)
{
    const testsupport::Latin1Tree tree = testsupport::makeLatin1Tree(waveDir.path(), "RIFF");
    ASSERT_FALSE(tree.wave.isEmpty());
    window.playlist = {tree.wave};
    // The playlist itself is named in Latin-1 too.
    const QString file = tree.folder + platform::pathFromBytes("/list\xe9.yrn");
    ASSERT_EQ(doc.SaveYRNFile(file), mainwindow::SaveResult::Proceed);
    QByteArray stored;
    // The .wav goes before the shift, and the path's own bytes are used. The accented e is the
    // single byte E9 here and is stored as E8; a conversion to UTF-8 would make two bytes of it
    // and name another file.
    for (const char c : platform::pathBytes(tree.wave).chopped(4))
        stored.append(char(uint8_t(c) - mainwindow::PlaylistShift));
    EXPECT_EQ(testsupport::readFile(file), header() + stored + '\0');
    EXPECT_EQ(testsupport::folderNameBytes(tree.folder), (std::vector<QByteArray>{"caf\xe9.wav", "list\xe9.yrn"}));

    window.playlist.clear();
    window.setPlaylistPath(file);
    doc.LoadYRNFile(file);
    ASSERT_EQ(window.playlist, QStringList{tree.wave});
    // The raw bytes are compared as well as the strings, since it is the bytes that name the file
    // on disk.
    EXPECT_EQ(platform::pathBytes(window.playlist[0]), platform::pathBytes(tree.wave));
    EXPECT_TRUE(messages().empty());
}

TEST_F(DocumentTest, EmptyPlaylistIsTheHeaderAloneAndShortPathsOnlyTheirEnd)
{
    const QString file = P(QStringLiteral("p.yrn"));
    doc.SaveYRNFile(file);
    EXPECT_EQ(testsupport::readFile(file), header());
    EXPECT_EQ(header().size(), PlaylistHeaderBytes);

    // Four characters are cut whatever they are. That leaves nothing of a.wa or of the shorter ab,
    // so each is stored as a lone zero byte, while /x/y.wav is stored as /x/y.
    window.playlist = {QStringLiteral("a.wa"), QStringLiteral("ab"), QStringLiteral("/x/y.wav")};
    doc.SaveYRNFile(file);
    EXPECT_EQ(testsupport::readFile(file), header() + QByteArray(2, '\0') + shifted(QStringLiteral("/x/y")) + '\0');
}

TEST_F(DocumentTest, DotWavIsLookedUpAsOnDisk)
{
    const QString song = wave(QStringLiteral("song.wav"));
    const QString loud = wave(QStringLiteral("LOUD.WAV"));
    const QString wave5 = wave(QStringLiteral("x.wave"));
    // x.wave loses its last four letters and is stored as "x.", so the load looks for x..wav and
    // finds nothing. LOUD.WAV is stored as LOUD and has to come back with the capitals it has on
    // disk.
    window.playlist = {song, loud, wave5};
    const QString file = P(QStringLiteral("d.yrn"));
    ASSERT_EQ(doc.SaveYRNFile(file), mainwindow::SaveResult::Proceed);

    window.playlist.clear();
    window.setPlaylistPath(file);
    doc.LoadYRNFile(file);
    EXPECT_EQ(window.playlist, (QStringList{song, loud}));
    EXPECT_TRUE(messages().empty()) << "x.wave is dropped without a box";
    EXPECT_EQ(window.selected, 0);
    EXPECT_TRUE(window.document.hasName());
    EXPECT_FALSE(window.document.changed());
    EXPECT_EQ(window.caption, QStringLiteral(" Sonvarik - d.yrn"));
    EXPECT_FALSE(window.menuSave) << "disabled after EnableFunctions(True)";
    // The wait box is the first call and the last, so the commands, the notice and the folder list
    // are dealt with while it is up.
    const std::vector<std::string> order = {"loadWaitBox", "EnableFunctions(True)", "showPlaylistNotice",
                                            "FolderList_Change", "unloadWaitBox"};
    EXPECT_EQ(window.calls, order);
    EXPECT_TRUE(window.windowEnabled);
    EXPECT_FALSE(window.waitBoxOpen);
    EXPECT_FALSE(platform::busyPointer());
}

// ---- crafted files ---------------------------------------------------------------

enum class Box { None, Version, NotValid, Unable, LoadError };

// One row of the table: a file's bytes and what loading it must leave. The rows are static and
// exist before a fixture does, so the bytes come from a function that is given the wave folder's
// paths when the test runs.
struct Crafted {
    const char *name;
    // Builds the file's bytes; D(name) gives a path in the wave folder.
    std::function<QByteArray(const std::function<QString(const char *)> &D)> bytes;
    // None also means that no answer is queued, so a row expecting it must not bring up a box.
    Box box;
    QStringList entries; // names in the wave folder expected in the playlist
    bool named;          // the document has a name afterwards (a name also makes the caption)
    // Whether the file goes into the recent list. It is kept apart from named, because a valid
    // file whose entries have all vanished gets no name but is still listed.
    bool recent;
};

// GoogleTest finds this function through the type's namespace and prints the row's name in place
// of the struct's raw bytes.
void PrintTo(const Crafted &c, std::ostream *os)
{
    *os << c.name;
}

// A free function, because the lambdas in the table have no fixture to call header() on.
QByteArray headerBytes()
{
    QByteArray out;
    for (const char c : mainwindow::PlaylistHeader.toUtf8())
        out.append(char(c - 1));
    return out;
}
// Shifts entries and altered headers alike. The closing zero is left to the caller, so that a row
// can leave it out.
QByteArray sh(const QString &text)
{
    QByteArray out;
    for (const char c : text.toUtf8())
        out.append(char(uint8_t(c) - 1));
    return out;
}

// In EntriesAndLeftovers, a is kept, gone has no file, the empty entry between two zeros is
// skipped, and the last b is dropped for want of its zero although b.wav exists. In EntryByteFF, a
// is already in the playlist when the bad byte stops the load, so it stays, and the good b after
// it is not taken.
const Crafted CraftedFiles[] = {
    {"VersionTen",
     [](auto &) { return sh(QStringLiteral("Sonvarik Data File v1.0")); },
     Box::Version,
     {},
     false,
     false},
    {"OtherHeader",
     [](auto &) { return sh(QStringLiteral("Sonvarik Dat4 File v1.1")); },
     Box::NotValid,
     {},
     false,
     false},
    {"ShortByOne", [](auto &) { return headerBytes().left(22); }, Box::NotValid, {}, false, false},
    {"FirstTwentyBytes", [](auto &) { return headerBytes().left(20); }, Box::NotValid, {}, false, false},
    {"EmptyFile", [](auto &) { return QByteArray(); }, Box::NotValid, {}, false, false},
    {"HeaderByteFF",
     [](auto &) {
         // Reading raises each byte by one, and FF has no value above it in a byte. In the header
         // this makes the file invalid; in an entry it ends in the load error box.
         QByteArray b = headerBytes();
         b[3] = char(0xFF);
         return b;
     },
     Box::NotValid,
     {},
     false,
     false},
    {"EntriesAndLeftovers",
     [](auto &D) { return headerBytes() + sh(D("a")) + '\0' + sh(D("gone")) + '\0' + '\0' + sh(D("b")); },
     Box::None,
     {"a.wav"},
     true,
     true},
    {"DuplicatesKept",
     [](auto &D) { return headerBytes() + sh(D("a")) + '\0' + sh(D("a")) + '\0'; },
     Box::None,
     {"a.wav", "a.wav"},
     true,
     true},
    {"AllGone",
     [](auto &D) { return headerBytes() + sh(D("gone")) + '\0' + sh(D("lost")) + '\0'; },
     Box::Unable,
     {},
     false,
     true},
    // A valid playlist whose files have all vanished is still one the user
    // opened: it goes to the top of Reopen.
    {"NoEntries", [](auto &) { return headerBytes(); }, Box::Unable, {}, false, true},
    {"EntryByteFF",
     [](auto &D) { return headerBytes() + sh(D("a")) + '\0' + sh(D("b")) + char(0xFF) + '\0' + sh(D("b")) + '\0'; },
     Box::LoadError,
     {"a.wav"},
     false,
     false},
};

class CraftedFile : public DocumentTest, public ::testing::WithParamInterface<Crafted> {};

TEST_P(CraftedFile, BoxAndStateAfterwards)
{
    const Crafted &c = GetParam();
    // Both files exist for each row, so a b missing from the playlist is due to the file's bytes
    // and not to the disk.
    wave(QStringLiteral("a.wav"));
    wave(QStringLiteral("b.wav"));
    const QString file = P(QStringLiteral("crafted.yrn"));
    ASSERT_TRUE(
        testsupport::writeFile(file, c.bytes([this](const char *name) { return D(QString::fromLatin1(name)); })));

    // Opened over a new playlist, the name passed as the commands pass it:
    // the document's own path, which a failed load resets.
    if (c.box != Box::None)
        ModalScript::answerMessage(platform::answer::Ok);
    window.setPlaylistPath(file);
    // The box must still name the chosen file, although a failed load puts the document's own path
    // back to Untitled.
    doc.LoadYRNFile(window.document.path());

    const auto shown = messages();
    if (c.box == Box::None) {
        EXPECT_TRUE(shown.empty());
    } else {
        // Fatal, because shown[0] is read next and an empty list has no such element.
        ASSERT_EQ(shown.size(), 1u);
        const ModalRecord &m = shown[0];
        switch (c.box) {
        case Box::Version:
            EXPECT_EQ(m.prompt,
                      QStringLiteral("This playlist version is v1.0 instead of v1.1 expected.") + CrLf + CrLf
                          + QStringLiteral("Playlist can't be loaded.") + CrLf + CrLf + file);
            EXPECT_EQ(m.style, 16);
            EXPECT_EQ(m.title, QStringLiteral("Warning"));
            break;
        case Box::NotValid:
            EXPECT_EQ(m.prompt, QStringLiteral("Not a valid playlist !") + CrLf + CrLf + file);
            EXPECT_EQ(m.style, 16);
            EXPECT_EQ(m.title, QStringLiteral("Warning"));
            break;
        case Box::Unable:
            EXPECT_EQ(m.prompt, QStringLiteral("Unable to load playlist !") + CrLf + CrLf + file);
            EXPECT_EQ(m.style, 48);
            EXPECT_EQ(m.title, QStringLiteral("Warning"));
            break;
        case Box::LoadError:
            EXPECT_EQ(m.prompt,
                      QStringLiteral("An error has occured in LoadYRNFile.") + CrLf + CrLf
                          + QStringLiteral("Error code 5 - A value given to the program is not valid"));
            EXPECT_EQ(m.style, 16);
            EXPECT_EQ(m.title, QStringLiteral("Sonvarik - Error while loading playlist"));
            break;
        case Box::None: break;
        }
        EXPECT_EQ(m.owner, &window.widget);
    }

    QStringList expected;
    for (const QString &n : c.entries)
        expected.append(D(n));
    // Compared as whole lists, so order and repeats count: DuplicatesKept expects a.wav twice.
    EXPECT_EQ(window.playlist, expected);
    EXPECT_EQ(window.document.hasName(), c.named);
    EXPECT_FALSE(window.document.changed());
    EXPECT_EQ(window.document.path(), c.named ? file : P(QStringLiteral("Untitled")));
    EXPECT_EQ(window.caption,
              c.named ? QStringLiteral(" Sonvarik - crafted.yrn") : QStringLiteral(" Sonvarik - Untitled"));
    EXPECT_EQ(window.recent, c.recent ? QStringList{file} : QStringList{});
    // Whatever happened, the window is back.
    EXPECT_TRUE(window.windowEnabled);
    EXPECT_FALSE(window.waitBoxOpen);
    EXPECT_FALSE(platform::busyPointer());
    // The commands follow the playlist.
    EXPECT_EQ(window.called("EnableFunctions(True)"), !expected.isEmpty());
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Table, CraftedFile, ::testing::ValuesIn(CraftedFiles),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DocumentTest, FailedOpenNamesTheChosenFileAndKeepsItOutOfTheRecentList)
{
    const QString file = P(QStringLiteral("empty.yrn"));
    ASSERT_TRUE(testsupport::writeFile(file, QByteArray()));
    // The command first asks for a file and then shows its error, and the answers are given in
    // that order.
    ModalScript::answerFile(file);
    ModalScript::answerMessage(platform::answer::Ok);
    doc.MenuOpen_Click();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].prompt, QStringLiteral("Not a valid playlist !") + CrLf + CrLf + file);
    EXPECT_TRUE(window.recent.isEmpty());
    EXPECT_EQ(window.document.path(), P(QStringLiteral("Untitled")));
}

TEST_F(DocumentTest, FailedLoadForgetsAnEarlierName)
{
    // A named playlist is opened over by a file whose header is wrong: a
    // later Save must not write "Untitled" into the program folder.
    const QString file = P(QStringLiteral("bad.yrn"));
    ASSERT_TRUE(testsupport::writeFile(file, QByteArray("nonsense, not a playlist")));
    // Sets up a playlist that was saved once and edited since. The failed load has to drop the
    // name but leave the changed mark, or the unsaved edit would no longer be asked about.
    window.setPlaylistHasName(true);
    window.setPlaylistChanged(true);
    window.setPlaylistPath(file);
    ModalScript::answerMessage(platform::answer::Ok);
    doc.LoadYRNFile(file);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_FALSE(window.document.hasName());
    EXPECT_TRUE(window.document.changed()) << "kept as it was";
    EXPECT_EQ(window.caption, QStringLiteral(" Sonvarik - Untitled (changed)"));

    window.playlist = {wave(QStringLiteral("a.wav"))};
    ModalScript::answerFile(QString()); // the Save command asks for a name
    // With the name gone, Save has to ask for one. The last record being a SaveFile chooser shows
    // that it asked and did not write to the path still set in the document.
    doc.MenuSave_Click();
    EXPECT_FALSE(QFile::exists(P(QStringLiteral("Untitled"))));
    ASSERT_EQ(ModalScript::records().back().kind, ModalRecord::Kind::SaveFile);
}

TEST_F(DocumentTest, ReadFailureAfterTheHeaderIsTheLoadErrorBox)
{
    wave(QStringLiteral("a.wav"));
    const QString file = P(QStringLiteral("r.yrn"));
    // The entry is well formed and its a.wav exists, so the error box can be put down to the
    // injected read failure.
    QByteArray bytes = header() + shifted(D(QStringLiteral("a"))) + '\0';
    ASSERT_TRUE(testsupport::writeFile(file, bytes));
    // The header's read passes, the next fails.
    platform::FileFaults::failOnce(file, platform::FileOperation::Read, 57, 2);
    ModalScript::answerMessage(platform::answer::Ok);
    window.setPlaylistPath(file);
    doc.LoadYRNFile(file);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].prompt,
              QStringLiteral("An error has occured in LoadYRNFile.") + CrLf + CrLf
                  + QStringLiteral("Error code 57 - Reading or writing the disk failed"));
    EXPECT_TRUE(window.recent.isEmpty());
    EXPECT_FALSE(window.document.hasName());
}

TEST_F(DocumentTest, UnopenableFileIsNotAValidPlaylist)
{
    // The file is not created. Failing to open it ends in the same box as a wrong header, without
    // an error code, unlike the read failure in the test above.
    const QString file = P(QStringLiteral("missing.yrn"));
    ModalScript::answerMessage(platform::answer::Ok);
    window.setPlaylistPath(file);
    doc.LoadYRNFile(file);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].prompt, QStringLiteral("Not a valid playlist !") + CrLf + CrLf + file);
    EXPECT_TRUE(window.recent.isEmpty());
}

// ---- saves that fail ------------------------------------------------------------------

class FailedSave : public DocumentTest {
protected:
    // A named, changed playlist whose file holds `old`.
    void prepare(const QString &folder, const QStringList &entries)
    {
        file = folder + QStringLiteral("/list.yrn");
        // The old content differs from the entries the tests try to save, so even a partial
        // overwrite shows in the byte comparison.
        old = header() + shifted(QStringLiteral("/old/one")) + '\0';
        // A failed ASSERT in this helper returns from the helper and not from the test that called
        // it.
        ASSERT_TRUE(testsupport::writeFile(file, old));
        window.playlist = entries;
        window.setPlaylistPath(file);
        window.setPlaylistHasName(true);
        window.setPlaylistChanged(true);
        ASSERT_EQ(window.caption, QStringLiteral(" Sonvarik - list.yrn (changed)"));
        window.menuSave = true;
        ModalScript::answerMessage(platform::answer::Ok); // the error box
    }

    // Expects one box with the given code and everything else as prepare() left it: file, folder,
    // flags and caption. Messages are counted from the start of the record, so a test that calls
    // this in a loop has to clear the records on each turn.
    void expectNothingWritten(const QString &folder, int error, const char *description)
    {
        ASSERT_EQ(messages().size(), 1u);
        const ModalRecord m = messages()[0];
        EXPECT_EQ(m.prompt,
                  QStringLiteral("An error has occured in SaveYRNFile.") + CrLf + CrLf
                      + QStringLiteral("Error code %1 - %2").arg(error).arg(QLatin1String(description)));
        EXPECT_EQ(m.style, 16);
        EXPECT_EQ(m.title, QStringLiteral("Sonvarik - Error while writing playlist"));
        EXPECT_EQ(testsupport::readFile(file), old) << "the old file is byte-identical";
        // The whole listing is compared, so nothing but list.yrn may be put in the folder
        // beforehand.
        EXPECT_EQ(namesIn(folder), QStringList{QStringLiteral("list.yrn")}) << "no temporary file is left";
        EXPECT_TRUE(window.document.changed());
        EXPECT_TRUE(window.document.hasName());
        EXPECT_TRUE(window.menuSave);
        EXPECT_TRUE(window.recent.isEmpty());
        // The caption still says the playlist is not saved.
        EXPECT_EQ(window.caption, QStringLiteral(" Sonvarik - list.yrn (changed)"));
    }

    // Enough entries for several blocks of the writer.
    static QStringList manyEntries()
    {
        // Each path has 46 characters and is stored as 42 bytes and a zero. Sixty of them take
        // 2580 bytes, and the header brings the file to 2603.
        QStringList entries;
        for (int i = 0; i < 60; ++i)
            entries.append(
                QStringLiteral("/music/a rather long folder name/track %1.wav").arg(i, 3, 10, QLatin1Char('0')));
        return entries;
    }

    QString file;
    QByteArray old;
};

TEST_F(FailedSave, ByteAtOrBelowTheShiftFailsBeforeAnythingIsWritten)
{
    // Lowered by one, 01 would become 00, the byte that ends an entry, and 00 has nothing below
    // it. The good entry ahead of the bad one shows that the whole list is encoded before the file
    // is touched.
    for (const QChar bad : {QChar(0x01), QChar(0x00)}) {
        SCOPED_TRACE(int(bad.unicode()));
        ModalScript::clearRecords();
        prepare(programDir.path(),
                {QStringLiteral("/music/fine.wav"), QStringLiteral("/music/b") + bad + QStringLiteral("d.wav")});
        doc.MenuSave_Click();
        expectNothingWritten(programDir.path(), 5, "A value given to the program is not valid");
    }
}

TEST_F(FailedSave, WriteFailingHalfWayLeavesTheOldFile)
{
    prepare(programDir.path(), manyEntries());
    QByteArray encoded;
    ASSERT_TRUE(mainwindow::encodePlaylist(window.playlist, encoded));
    // A file of one block would not reach the failing write. Checking the size here makes a change
    // of block size show up as such and not as a missing error box.
    ASSERT_GT(encoded.size(), 2 * platform::AtomicSaveBlockBytes);
    // The first block is written, the second finds the disk full.
    platform::FileFaults::add({file, platform::FileOperation::Write, 61, 1, 1});
    doc.MenuSave_Click();
    expectNothingWritten(programDir.path(), 61, "The disk is full");
}

TEST_F(FailedSave, RenameFailingLeavesTheOldFile)
{
    prepare(programDir.path(), manyEntries());
    // The rename comes after the new content has been written under another name. Failing at this
    // point shows that the old file stays until it is replaced and that the temporary one is
    // cleared away.
    platform::FileFaults::failOnce(file, platform::FileOperation::Rename, 75);
    doc.MenuSave_Click();
    expectNothingWritten(programDir.path(), 75, "Permission denied");
}

// A Yes to the save question whose write fails ends the command that asked:
// New keeps the playlist, Open opens no chooser, Quit does not unload.
TEST_F(FailedSave, YesWhoseWriteFailsStopsTheCommand)
{
    // Pointers to members let the three commands go through the same steps and checks.
    const std::pair<const char *, void (DocumentCommands::*)()> commands[] = {
        {"New", &DocumentCommands::MenuNew_Click},
        {"Open", &DocumentCommands::MenuOpen_Click},
        {"Quit", &DocumentCommands::Quit_Click},
    };
    for (const auto &[name, command] : commands) {
        SCOPED_TRACE(name);
        // Starts the script afresh, so that the count of two records below covers this turn alone.
        ModalScript::begin();
        // Yes is queued ahead of prepare(), which adds the Ok for the error box: the question
        // comes first and the error after it.
        ModalScript::answerMessage(platform::answer::Yes);
        prepare(programDir.path(), {QStringLiteral("/music/a.wav")});
        platform::FileFaults::failOnce(file, platform::FileOperation::Rename, 75);
        (doc.*command)();

        EXPECT_EQ(ModalScript::records().size(), 2u) << "the question and the error box, no chooser";
        EXPECT_EQ(window.playlist, QStringList{QStringLiteral("/music/a.wav")});
        EXPECT_FALSE(window.unloaded);
        EXPECT_TRUE(window.document.changed());
        EXPECT_EQ(window.caption, QStringLiteral(" Sonvarik - list.yrn (changed)"));
    }

    // The question itself says how it ended.
    ModalScript::answerMessage(platform::answer::Yes);
    ModalScript::answerMessage(platform::answer::Ok);
    // The failure set in the loop was good for one rename, so it is set again for this save.
    platform::FileFaults::failOnce(file, platform::FileOperation::Rename, 75);
    // The playlist is still marked as changed after the loop's last turn, which is why there is a
    // question to answer. A failed write and a cancelled question give different results, though
    // both stop the command.
    EXPECT_EQ(doc.AskSaveChanges(), mainwindow::SaveResult::Failed);
    ModalScript::answerMessage(platform::answer::Cancel);
    EXPECT_EQ(doc.AskSaveChanges(), mainwindow::SaveResult::Cancelled);
    ModalScript::answerMessage(platform::answer::No);
    EXPECT_EQ(doc.AskSaveChanges(), mainwindow::SaveResult::Proceed);
    // No goes on without saving, and the failed Yes wrote nothing, so the old bytes are still
    // there.
    EXPECT_EQ(testsupport::readFile(file), old);
}

// A real full disk: a small tmpfs, where the test may mount one.
class FullTmpfs : public FailedSave {
protected:
    void SetUp() override
    {
        FailedSave::SetUp();
        mountPoint = programDir.path() + QStringLiteral("/small");
        ASSERT_TRUE(QDir().mkpath(mountPoint));
        if (::geteuid() != 0)
            GTEST_SKIP() << "not root: mounting a tmpfs is not allowed; the injected failure covers this path";
        const QByteArray target = QFile::encodeName(mountPoint);
        // The 64k hold the old playlist easily and are used up by sixteen blocks of 4096 bytes at
        // most.
        if (::mount("sonvarik-test", target.constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno)
                         << "); the injected failure covers this path";
        // Set after the mount has succeeded, because TearDown() also runs after a skip and must
        // not unmount what was not mounted.
        mounted = true;
    }
    void TearDown() override
    {
        // Done ahead of the base class, since a folder with a volume mounted on it can't be
        // deleted. MNT_DETACH takes the mount away even if a file on it is still in use.
        if (mounted)
            ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);
        FailedSave::TearDown();
    }

    // Fills the volume until a write finds no room.
    void fill()
    {
        QFile filler(mountPoint + QStringLiteral("/filler"));
        // Unbuffered, so write() reports at once what the volume took. Through Qt's buffer, a full
        // disk would show up later, when the buffer is flushed.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        // Ends at the first write that fails or falls short. The limit of 1000 blocks, about 4 MB,
        // stops the loop if the volume turns out larger than expected.
        for (int i = 0; i < 1000 && filler.write(block) == block.size(); ++i) {}
        filler.close();
    }

    QString mountPoint;
    bool mounted = false;
};

TEST_F(FullTmpfs, DiskFullLeavesTheOldFile)
{
    // The old file needs room itself, so it is written before the volume is filled.
    prepare(mountPoint, manyEntries());
    fill();
    // With space left over, the save might succeed, and the checks below would then say nothing
    // about a full disk.
    ASSERT_EQ(QStorageInfo(mountPoint).bytesAvailable(), 0);
    doc.MenuSave_Click();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].prompt,
              QStringLiteral("An error has occured in SaveYRNFile.") + CrLf + CrLf
                  + QStringLiteral("Error code 61 - The disk is full"));
    EXPECT_EQ(testsupport::readFile(file), old);
    // The filler shares the folder with the playlist, so expectNothingWritten(), which allows
    // list.yrn alone, can't be used here. A third name would be a temporary file left behind.
    EXPECT_EQ(namesIn(mountPoint), (QStringList{QStringLiteral("filler"), QStringLiteral("list.yrn")}));
    EXPECT_TRUE(window.document.changed());
}

} // namespace

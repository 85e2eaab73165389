// The settings file: defaults, repair of invalid values, and what stays
// untouched.

#include "TestSupport.h"

#include "platform/core/FileFaults.h"

#include "platform/Modal.h"
#include "shared/core/Declare.h"
#include "shared/core/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace shared;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Tests loading, repairing and writing the settings file on real files in a temporary folder. The
// Settings fixture points the global declare() at that folder; a typical test writes a file, calls
// LoadIniSettings and compares both the bytes on disk and the running values. %P in the texts
// stands for the folder and is filled in by withP. Two parameterized suites reuse the fixture, one
// for UTF-16 files and one that alters a single line of this default text.
const char *const kDefaultFile = "[General Settings]\n"
                                 "WorkFolder=%P/\n"
                                 "AutoLoad=True\n"
                                 "AutoDelete=False\n"
                                 "[Stereo Settings]\n"
                                 "LChannel=Karaoke\n"
                                 "RChannel=Karaoke\n"
                                 "[Mono Settings]\n"
                                 "MChannel=Karaoke\n"
                                 "[Advanced Settings]\n"
                                 "NamingOption=1\n"
                                 "HideNonSupported=True\n"
                                 "HighQuality=True\n";

// The running settings as text, in table order, so that whole sets compare
// at once.
QStringList runningValues()
{
    const Declare &d = declare();
    auto b = [](bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); };
    // The order must match kSettings and the enum further down, because ValueLineAndRunningValue
    // picks an entry of this list by the setting's index.
    return {d.WorkFolder,
            b(d.AutoLoad),
            b(d.AutoDelete),
            d.LChannel,
            d.RChannel,
            d.MChannel,
            QString::number(d.NamingOption),
            b(d.HideNonSupported),
            b(d.HighQuality)};
}

// Tells whether a file was written between two moments. Replacing it by a new file normally
// changes the inode, and writing it in place changes the modification time, so the two are
// compared together.
struct FileId {
    ino_t inode = 0;
    qint64 mtimeNs = 0;
    bool operator==(const FileId &) const = default;
};

FileId fileId(const QString &path)
{
    struct stat st {};
    // A file that cannot be examined gives the zero id, which differs from the id of a real file.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // Seconds are widened to 64 bits before the multiplication: 2 s and 5 ns become 2000000005.
    return {st.st_ino, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

class Settings : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // without its folder.
        ASSERT_TRUE(dir.isValid());
        // absolutePath gives no trailing slash, so AppPath adds one below. The default WorkFolder
        // is therefore written as %P/ in the expected texts.
        P = QDir(dir.path()).absolutePath();
        declare().AppPath = P + QLatin1Char('/');
        declare().IniFile = declare().AppPath + QStringLiteral("YRN.ini");
        // The records are shared by the whole process; clearing them here makes TearDown judge
        // this test alone.
        platform::ModalScript::clearRecords();
    }
    void TearDown() override
    {
        // No procedure of the settings file shows anything.
        EXPECT_TRUE(platform::ModalScript::records().empty());
    }
    // Works on a copy, since QByteArray::replace changes the array it is called on.
    QByteArray withP(const QByteArray &text) const { return QByteArray(text).replace("%P", P.toUtf8()); }
    QString ini() const { return declare().IniFile; }

    QTemporaryDir dir;
    QString P;
};

TEST_F(Settings, MissingFileGetsTheNineDefaultsInTableOrder)
{
    // No file exists yet, so this one call has to create it and also set the running values.
    LoadIniSettings();
    EXPECT_EQ(readFile(ini()), withP(kDefaultFile));
    EXPECT_EQ(runningValues(),
              (QStringList{P + "/", "True", "False", "Karaoke", "Karaoke", "Karaoke", "1", "True", "True"}));
}

TEST_F(Settings, EmptyFileGetsTheSameDefaults)
{
    ASSERT_TRUE(writeFile(ini(), ""));
    LoadIniSettings();
    EXPECT_EQ(readFile(ini()), withP(kDefaultFile));
}

TEST_F(Settings, HandEditedFileIsRepairedOnlyWhereInvalid)
{
    // Mixes valid and invalid lines. The section and key in lower case, 0 as a boolean, Mute for
    // the right channel, the blank before 2 and the quoted TRUE are all accepted. The missing
    // folder, the lower-case karaoke, Mute for mono and the word yes are not, and AutoDelete is
    // absent.
    ASSERT_TRUE(writeFile(ini(),
                          "; edited by hand\n"
                          "[general settings]\n"
                          "WorkFolder=/nonexistent/\n"
                          "autoload=0\n"
                          "[Stereo Settings]\n"
                          "LChannel=karaoke\n"
                          "RChannel=Mute\n"
                          "\n"
                          "[Mono Settings]\n"
                          "MChannel=Mute\n"
                          "[Advanced Settings]\n"
                          "NamingOption= 2\n"
                          "HideNonSupported=yes\n"
                          "HighQuality = \"TRUE\"\n"));
    LoadIniSettings();
    // Accepted lines keep their spelling, blanks and quotes, as do the comment and the empty line.
    // Rejected ones get the default value, and the absent AutoDelete is added at the end of its
    // section, before the next header.
    const QByteArray expected = withP("; edited by hand\n"
                                      "[general settings]\n"
                                      "WorkFolder=%P/\n"
                                      "autoload=0\n"
                                      "AutoDelete=False\n"
                                      "[Stereo Settings]\n"
                                      "LChannel=Karaoke\n"
                                      "RChannel=Mute\n"
                                      "\n"
                                      "[Mono Settings]\n"
                                      "MChannel=Karaoke\n"
                                      "[Advanced Settings]\n"
                                      "NamingOption= 2\n"
                                      "HideNonSupported=True\n"
                                      "HighQuality = \"TRUE\"\n");
    EXPECT_EQ(readFile(ini()), expected);
    const QStringList running{P + "/", "False", "False", "Karaoke", "Mute", "Karaoke", "2", "True", "True"};
    EXPECT_EQ(runningValues(), running);

    // A second start finds nothing to repair and does not touch the file.
    const FileId before = fileId(ini());
    // Starts again from fresh running values, so the second load cannot pass on leftovers of the
    // first. The paths have to be set again afterwards.
    resetDeclare();
    declare().AppPath = P + QLatin1Char('/');
    declare().IniFile = declare().AppPath + QStringLiteral("YRN.ini");
    LoadIniSettings();
    EXPECT_EQ(readFile(ini()), expected);
    // Equal bytes would not rule out a rewrite with the same content; the unchanged inode and time
    // do.
    EXPECT_EQ(fileId(ini()), before);
    EXPECT_EQ(runningValues(), running);
}

TEST_F(Settings, FileFoundWithoutRegardToCaseIsTheOneReadAndRepaired)
{
    const QString onDisk = P + QStringLiteral("/yrn.INI");
    // Mix is valid and shows that this file was read. The lower-case karaoke forces a repair,
    // which shows that the write goes to the same file and not to a new YRN.ini.
    ASSERT_TRUE(writeFile(onDisk,
                          withP(kDefaultFile)
                              .replace("LChannel=Karaoke", "LChannel=Mix")
                              .replace("RChannel=Karaoke", "RChannel=karaoke")));
    LoadIniSettings();
    EXPECT_FALSE(QFileInfo::exists(ini()));
    EXPECT_EQ(readFile(onDisk), withP(kDefaultFile).replace("LChannel=Karaoke", "LChannel=Mix"));
    EXPECT_EQ(declare().LChannel, QStringLiteral("Mix"));
    EXPECT_EQ(declare().RChannel, QStringLiteral("Karaoke"));
}

TEST_F(Settings, UnwritableProgramFolderUsesTheDefaultsSilently)
{
    ASSERT_TRUE(writeFile(P + QStringLiteral("/plain"), "x"));
    // A folder below a regular file can be neither read nor written, root or
    // not.
    declare().AppPath = P + QStringLiteral("/plain/");
    declare().IniFile = declare().AppPath + QStringLiteral("YRN.ini");
    LoadIniSettings();
    // WorkFolder still takes the program folder as its default, although no such folder can exist
    // here.
    EXPECT_EQ(runningValues(),
              (QStringList{P + "/plain/", "True", "False", "Karaoke", "Karaoke", "Karaoke", "1", "True", "True"}));
    EXPECT_EQ(readFile(P + QStringLiteral("/plain")), QByteArray("x"));
}

// The settings file as Windows Notepad saves it ("Unicode", CR LF): every
// setting read, a repaired key written back in the file's own encoding, the
// other lines as they were. Without its byte-order mark the file reads as
// nothing and is replaced whole, never added to.
struct EncodedFile {
    const char *name;
    QByteArray mark;        // the byte-order mark the file starts with
    bool bigEndian = false; // its UTF-16 byte order
    bool readable = true;   // it is read as settings
};

void PrintTo(const EncodedFile &c, std::ostream *os)
{
    *os << c.name;
}

// Writes each code unit byte by byte, so the result does not depend on the byte order of the
// machine. The letter L, U+004C, becomes 4C 00 in little-endian and 00 4C in big-endian order. No
// mark is added; the caller puts it in front.
QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray out;
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// Takes the temporary folder and the check for dialogs from Settings; WithParamInterface only adds
// the parameter, since Settings already derives from testing::Test.
class SettingsEncoding : public Settings, public ::testing::WithParamInterface<EncodedFile> {};

TEST_P(SettingsEncoding, IsReadAndRepairedInTheFilesOwnEncoding)
{
    const EncodedFile &c = GetParam();
    // Three keys get valid values that differ from the defaults, so a file that was not read
    // cannot pass as read. The fourth, karaoke in lower case, is there to force exactly one
    // repair.
    const QString text = QString::fromUtf8(withP(kDefaultFile)
                                               .replace("AutoLoad=True", "AutoLoad=False")
                                               .replace("RChannel=Karaoke", "RChannel=Mix")
                                               .replace("NamingOption=1", "NamingOption=3")
                                               .replace("LChannel=Karaoke", "LChannel=karaoke"))
                             .replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    ASSERT_TRUE(writeFile(ini(), c.mark + utf16(text, c.bigEndian)));
    const SettingsRepairs repairs = LoadIniSettings();

    if (c.readable) {
        EXPECT_EQ(runningValues(),
                  (QStringList{P + "/", "False", "False", "Karaoke", "Mix", "Karaoke", "3", "True", "True"}));
        QString repaired = text;
        repaired.replace(QStringLiteral("LChannel=karaoke"), QStringLiteral("LChannel=Karaoke"));
        // Besides the one repaired word, the mark, the byte order and the CR LF line ends must all
        // survive the rewrite.
        EXPECT_EQ(readFile(ini()), c.mark + utf16(repaired, c.bigEndian));
        // reset holds indices in table order: WorkFolder 0, AutoLoad 1, AutoDelete 2, LChannel 3.
        EXPECT_EQ(repairs.reset, std::vector<size_t>{3});
        EXPECT_FALSE(repairs.fileReplaced);
    } else {
        EXPECT_EQ(runningValues(),
                  (QStringList{P + "/", "True", "False", "Karaoke", "Karaoke", "Karaoke", "1", "True", "True"}));
        // The replacement is the plain default text with LF line ends; nothing of the UTF-16
        // content remains.
        EXPECT_EQ(readFile(ini()), withP(kDefaultFile));
        EXPECT_TRUE(repairs.fileReplaced);
    }
    EXPECT_FALSE(repairs.notKept);
}

INSTANTIATE_TEST_SUITE_P(Encodings, SettingsEncoding,
                         ::testing::Values(EncodedFile{"utf16le", "\xFF\xFE", false, true},
                                           EncodedFile{"utf16be", "\xFE\xFF", true, true},
                                           EncodedFile{"utf16le_without_mark", "", false, false},
                                           EncodedFile{"utf16be_without_mark", "", true, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// A file of bytes that hold no line of settings is replaced by the defaults
// whole; a file damaged in part keeps every line it can read.
TEST_F(Settings, AFileWithNothingReadableIsReplacedWhole)
{
    static const char junk[] = "\x00\x01\x02garbage\x00\xff\n\x00\x00\x00";
    // The length is passed explicitly because the data starts with a zero byte, at which a C
    // string would end. The 1 taken off is the literal's own terminator.
    ASSERT_TRUE(writeFile(ini(), QByteArray(junk, sizeof junk - 1)));
    EXPECT_TRUE(LoadIniSettings().fileReplaced);
    EXPECT_EQ(readFile(ini()), withP(kDefaultFile));

    // Drops the last key and appends 64 zero bytes, so the file is damaged but its other lines can
    // still be read.
    QByteArray damaged = withP(kDefaultFile).replace("HighQuality=True\n", "");
    damaged += QByteArray(64, '\0');
    ASSERT_TRUE(writeFile(ini(), damaged));
    const SettingsRepairs repairs = LoadIniSettings();
    EXPECT_FALSE(repairs.fileReplaced);
    EXPECT_TRUE(repairs.reset.empty()) << "a missing key only takes its default";
    // Only the beginning is compared: the readable lines must be kept in place, while what follows
    // them is left open.
    EXPECT_TRUE(readFile(ini()).startsWith(withP(kDefaultFile).replace("HighQuality=True\n", "")));
}

TEST_F(Settings, WriteIniTellsWhetherTheFileWasSavedAndWhyNot)
{
    // The file does not exist yet, so this call creates it along with the section. The result can
    // be tested as a bool and carries the error number of a failed write.
    EXPECT_TRUE(WriteIni(ini(), "Mono Settings", "MChannel", "Mix"));
    EXPECT_EQ(readFile(ini()), QByteArray("[Mono Settings]\nMChannel=Mix\n"));
    // The folder none was never created, so the write cannot succeed, and the reason comes back as
    // a number.
    EXPECT_EQ(WriteIni(P + QStringLiteral("/none/YRN.ini"), "Mono Settings", "MChannel", "Mix").error, 76);
    platform::ScopedFileFaults faults;
    // Makes a single write to this file fail with 61. WriteIni must hand the same number on and
    // leave the earlier content whole.
    platform::FileFaults::failOnce(ini(), platform::FileOperation::Write, 61);
    EXPECT_EQ(WriteIni(ini(), "Mono Settings", "MChannel", "Left").error, 61);
    EXPECT_EQ(readFile(ini()), QByteArray("[Mono Settings]\nMChannel=Mix\n")) << "the old file stays";
}

TEST_F(Settings, ReadIniReadsValuesOfAnyLengthWhole)
{
    // Each é takes two bytes in UTF-8, so the value is 3000 characters but 6000 bytes long; a
    // fixed buffer, or a mix-up of bytes and characters, would show.
    const QString value = QString(3000, QChar(0x00E9));
    ASSERT_TRUE(writeFile(ini(), "[General Settings]\nWorkFolder=" + value.toUtf8() + "\n"));
    EXPECT_EQ(ReadIni(ini(), "General Settings", "WorkFolder"), value);
    // An absent key and an absent file both read as an empty string. QString treats null and empty
    // as equal, so this comparison does not tell them apart.
    EXPECT_EQ(ReadIni(ini(), "General Settings", "AutoLoad"), QString());
    EXPECT_EQ(ReadIni(P + QStringLiteral("/missing.ini"), "General Settings", "WorkFolder"), QString());
}

TEST_F(Settings, LongWorkFolderSurvivesTheNextStart)
{
    // Over 270 characters, as Browse accepts and Save writes it.
    const QString folder = P + QLatin1Char('/') + QString(150, QLatin1Char('a')) + QLatin1Char('/')
        + QString(120, QChar(0x00E9)) + QLatin1Char('/');
    // The folder has to exist, or loading would reset WorkFolder to the default. Its parts are 150
    // and 240 bytes long in UTF-8, each below the usual limit of 255 bytes for one name.
    ASSERT_TRUE(QDir().mkpath(folder));
    // The line end is part of the pattern, so just the end of the WorkFolder line is replaced.
    const QByteArray file = withP(kDefaultFile).replace(P.toUtf8() + "/\n", folder.toUtf8() + "\n");
    ASSERT_TRUE(writeFile(ini(), file));
    LoadIniSettings();
    EXPECT_EQ(declare().WorkFolder, folder);
    EXPECT_EQ(readFile(ini()), file);
}

// ---- the repair rules, one key at a time ---------------------------------

struct RepairCase {
    const char *name;
    int setting;                      // index in kSettings
    // The optional keeps a missing key apart from a key with an empty value, such as "RChannel=",
    // which is still a line in the file.
    std::optional<const char *> line; // the key's line in the file; nullopt: missing
    const char *running;              // the running value afterwards, as text
    const char *after;                // the key's line afterwards
};

void PrintTo(const RepairCase &c, std::ostream *os)
{
    *os << c.name;
}

// Each case runs in a fresh folder from the Settings fixture, so no repaired file carries over to
// the next.
class SettingsRepair : public Settings, public testing::WithParamInterface<RepairCase> {};

// The default file with one line changed or removed. A missing key comes
// back at the end of its section.
TEST_P(SettingsRepair, ValueLineAndRunningValue)
{
    const RepairCase &c = GetParam();
    const SettingDef &def = kSettings[size_t(c.setting)];
    // Built from the settings table and not from the text above, so the lookup below also fails
    // when the two disagree about a default.
    const QByteArray defaultLine = QByteArray(def.key) + '=' + defaultSettingText(def).toUtf8();

    QList<QByteArray> lines = withP(kDefaultFile).split('\n');
    lines.removeLast(); // after the final LF
    const qsizetype at = lines.indexOf(withP(defaultLine));
    // Fatal, because the index is used on both lists below and -1 would be out of range.
    ASSERT_GE(at, 0) << defaultLine.constData();
    QList<QByteArray> before = lines;
    QList<QByteArray> after = lines;
    if (c.line) {
        before[at] = withP(*c.line);
        after[at] = withP(c.after);
    } else {
        before.removeAt(at);
        after.removeAt(at);
        // Looks for the end of the section: the next line starting with a bracket, or the end of
        // the list. With AutoLoad removed from index 2, AutoDelete moves there and the next header
        // is at 3, so AutoLoad is expected at 3, after AutoDelete. With HighQuality removed there
        // is no further header and the line goes last.
        qsizetype end = at;
        while (end < after.size() && !after[end].startsWith('['))
            ++end;
        after.insert(end, withP(c.after));
    }
    // join puts LF only between lines, so the final one, dropped with the empty last element, is
    // added again.
    ASSERT_TRUE(writeFile(ini(), before.join('\n') + '\n'));

    LoadIniSettings();

    EXPECT_EQ(readFile(ini()), after.join('\n') + '\n');
    // The same index selects the definition in kSettings and the running value, which is why the
    // two orders must agree.
    EXPECT_EQ(runningValues()[c.setting], QString::fromUtf8(withP(c.running)));
}

// Indices 0 to 8 in the order of kSettings and runningValues; a setting added or moved in the
// table must be moved here as well.
enum { WorkFolder, AutoLoad, AutoDelete, LChannel, RChannel, MChannel, NamingOption, HideNonSupported, HighQuality };

// An accepted value keeps its line as written; a rejected one is replaced by the default on disk
// and in memory. For booleans any number other than zero is True, so 0.5 and -1 count as True, but
// 1,5 is no number. NamingOption rounds halves to the even neighbour and must then lie in 1 to 3:
// 2.5 and 1.5 both give 2, while 3.5 gives 4 and 0.4 gives 0, so both fall back to 1. 258 must be
// rejected, though cut to one byte it would be a valid 2. Mute is refused only for MChannel.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRepair,
    testing::Values(
        RepairCase{"folder_valid", WorkFolder, "WorkFolder=%P/", "%P/", "WorkFolder=%P/"},
        RepairCase{"folder_quoted", WorkFolder, "WorkFolder = \"%P/\"", "%P/", "WorkFolder = \"%P/\""},
        RepairCase{"folder_empty", WorkFolder, "WorkFolder=", "%P/", "WorkFolder=%P/"},
        RepairCase{"folder_deleted", WorkFolder, "WorkFolder=%P/gone/", "%P/", "WorkFolder=%P/"},
        RepairCase{"folder_missing", WorkFolder, std::nullopt, "%P/", "WorkFolder=%P/"},
        // A hand-written folder without its final separator: the outputs
        // still go inside it; the line stays as the user wrote it.
        RepairCase{"folder_without_separator", WorkFolder, "WorkFolder=%P", "%P/", "WorkFolder=%P"},
        RepairCase{"folder_doubled_separator", WorkFolder, "WorkFolder=%P//", "%P/", "WorkFolder=%P//"},
        RepairCase{"bool_zero", AutoLoad, "AutoLoad=0", "False", "AutoLoad=0"},
        RepairCase{"bool_minus_one", AutoLoad, "AutoLoad=-1", "True", "AutoLoad=-1"},
        RepairCase{"bool_upper_case", AutoLoad, "AutoLoad=TRUE", "True", "AutoLoad=TRUE"},
        RepairCase{"bool_lower_false", AutoLoad, "AutoLoad=false", "False", "AutoLoad=false"},
        RepairCase{"bool_fraction", AutoLoad, "AutoLoad=0.5", "True", "AutoLoad=0.5"},
        RepairCase{"bool_quoted_blanks", AutoLoad, "AutoLoad=\" False \"", "False", "AutoLoad=\" False \""},
        RepairCase{"bool_word", AutoLoad, "AutoLoad=yes", "True", "AutoLoad=True"},
        RepairCase{"bool_locale_comma", AutoLoad, "AutoLoad=1,5", "True", "AutoLoad=True"},
        RepairCase{"bool_empty", AutoLoad, "AutoLoad=", "True", "AutoLoad=True"},
        RepairCase{"bool_missing", AutoLoad, std::nullopt, "True", "AutoLoad=True"},
        RepairCase{"autodelete_one", AutoDelete, "AutoDelete=1", "True", "AutoDelete=1"},
        RepairCase{"autodelete_word", AutoDelete, "AutoDelete=maybe", "False", "AutoDelete=False"},
        RepairCase{"left_mute_stays", LChannel, "LChannel=Mute", "Mute", "LChannel=Mute"},
        RepairCase{"left_mix", LChannel, "LChannel=Mix", "Mix", "LChannel=Mix"},
        RepairCase{"left_lower_case", LChannel, "LChannel=karaoke", "Karaoke", "LChannel=Karaoke"},
        RepairCase{"right_right", RChannel, "RChannel=Right", "Right", "RChannel=Right"},
        RepairCase{"right_empty", RChannel, "RChannel=", "Karaoke", "RChannel=Karaoke"},
        RepairCase{"right_missing", RChannel, std::nullopt, "Karaoke", "RChannel=Karaoke"},
        RepairCase{"mono_mute_rejected", MChannel, "MChannel=Mute", "Karaoke", "MChannel=Karaoke"},
        RepairCase{"mono_left", MChannel, "MChannel=Left", "Left", "MChannel=Left"},
        RepairCase{"mono_upper_case", MChannel, "MChannel=KARAOKE", "Karaoke", "MChannel=Karaoke"},
        RepairCase{"naming_blank", NamingOption, "NamingOption= 2", "2", "NamingOption= 2"},
        RepairCase{"naming_quoted_blanks", NamingOption, "NamingOption=\" 3 \"", "3", "NamingOption=\" 3 \""},
        RepairCase{"naming_half_down_to_even", NamingOption, "NamingOption=2.5", "2", "NamingOption=2.5"},
        RepairCase{"naming_half_up_to_even", NamingOption, "NamingOption=1.5", "2", "NamingOption=1.5"},
        RepairCase{"naming_exponent", NamingOption, "NamingOption=3e0", "3", "NamingOption=3e0"},
        RepairCase{"naming_rounds_to_four", NamingOption, "NamingOption=3.5", "1", "NamingOption=1"},
        RepairCase{"naming_rounds_to_zero", NamingOption, "NamingOption=0.4", "1", "NamingOption=1"},
        RepairCase{"naming_zero", NamingOption, "NamingOption=0", "1", "NamingOption=1"},
        RepairCase{"naming_four", NamingOption, "NamingOption=4", "1", "NamingOption=1"},
        RepairCase{"naming_out_of_byte", NamingOption, "NamingOption=258", "1", "NamingOption=1"},
        RepairCase{"naming_negative", NamingOption, "NamingOption=-2", "1", "NamingOption=1"},
        RepairCase{"naming_locale_comma", NamingOption, "NamingOption=2,0", "1", "NamingOption=1"},
        RepairCase{"naming_text", NamingOption, "NamingOption=two", "1", "NamingOption=1"},
        RepairCase{"naming_missing", NamingOption, std::nullopt, "1", "NamingOption=1"},
        RepairCase{"hide_word", HideNonSupported, "HideNonSupported=yes", "True", "HideNonSupported=True"},
        RepairCase{"hide_false", HideNonSupported, "HideNonSupported=False", "False", "HideNonSupported=False"},
        RepairCase{"quality_quoted", HighQuality, "HighQuality = \"TRUE\"", "True", "HighQuality = \"TRUE\""},
        RepairCase{"quality_zero", HighQuality, "HighQuality=0", "False", "HighQuality=0"},
        RepairCase{"quality_missing", HighQuality, std::nullopt, "True", "HighQuality=True"}),
    [](const testing::TestParamInfo<RepairCase> &i) { return std::string(i.param.name); });

// ---- the snapshot a dialog keeps ------------------------------------------

TEST_F(Settings, ASnapshotPutsBackEveryRunningSettingAsTaken)
{
    LoadIniSettings();
    const QStringList loaded = runningValues();
    const SettingsSnapshot taken = SettingsSnapshot::take();
    // A value is looked up by pointer to the Declare member, so a snapshot can be read without
    // restoring it.
    EXPECT_TRUE(taken.value(&Declare::HideNonSupported));
    EXPECT_EQ(taken.value(&Declare::MChannel), QStringLiteral("Karaoke"));

    Declare &d = declare();
    d.WorkFolder = QStringLiteral("/elsewhere/");
    // Booleans are flipped rather than set, so each of the nine settings differs from its loaded
    // value and a field that restore forgets is noticed.
    d.AutoLoad = !d.AutoLoad;
    d.AutoDelete = !d.AutoDelete;
    d.LChannel = d.RChannel = d.MChannel = QStringLiteral("Mix");
    d.NamingOption = 3;
    d.HideNonSupported = !d.HideNonSupported;
    d.HighQuality = !d.HighQuality;
    // Confirms that comparison notices the changes; otherwise the last check of this test would
    // prove nothing.
    EXPECT_FALSE(SettingsSnapshot::take() == taken);

    taken.restore();
    EXPECT_EQ(runningValues(), loaded);
    EXPECT_TRUE(SettingsSnapshot::take() == taken);
}

} // namespace

// ProfileFile: the INI rules of the settings file, reading and writing.

#include "TestSupport.h"

#include "platform/core/PathCodec.h"
#include "platform/core/ProfileFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using platform::ProfileFile;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Repeats a whole string, since QString's own fill takes a single UTF-16 unit and U+1F3B5 needs
// two: 254 of them make 508 units.
QString repeated(const QString &piece, int times)
{
    QString s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

// One file's bytes, one lookup and the text it must give. The file is kept as bytes, not as a
// QString, so that line ends, a byte-order mark and the encoding reach the reader unchanged.
struct ReadCase {
    // Also becomes part of the test's name, so it must be unique in its list and hold only
    // letters, digits and underscores.
    const char *name;
    std::optional<QByteArray> file; // nullopt: no file
    QString section;
    QString key;
    // Counts a closing zero, as a C buffer would: 255 leaves room for 254 characters, and 4 cuts
    // abcdef to abc. A character outside the 16-bit range counts once though it takes two units,
    // so 300 of U+1F3B5 are cut to 254 whole ones.
    int bufferSize;
    QString expected; // with the default "dflt"
};

// GoogleTest finds this overload through the argument's namespace; without it a failing case would
// be shown as the struct's raw bytes.
void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, ReturnsTheValueByTheProfileRules)
{
    const ReadCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("YRN.ini"));
    if (c.file) {
        ASSERT_TRUE(writeFile(path, *c.file));
    }
    // readString() returns only text, with no status, so a missing file, section or key can be
    // told only by the default coming back. An empty value is found, and gives an empty string
    // instead.
    EXPECT_EQ(ProfileFile(path).readString(c.section, c.key, QStringLiteral("dflt"), c.bufferSize), c.expected);
}

// The names looked up by the read cases, apart from caller_blanks_trimmed, which pads both with
// blanks to show that the lookup trims what it is given.
const QString S = QStringLiteral("General Settings");
const QString K = QStringLiteral("WorkFolder");

// The order of the steps matters here. Blanks around the value go first, then one matching pair of
// quotes, then the cut: " /a/ " in quotes keeps its inner blanks, a doubled pair loses only its
// outer quotes, and "abcdef" in quotes with a buffer of 4 gives abc, where cutting first would
// have kept the opening quote. The search stops at the first section of the name, so a key found
// only in a second section of that name gives the default. The default is cut as well: dflt with a
// buffer of 3 gives df.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    testing::Values(
        ReadCase{"exact", QByteArray("[General Settings]\nWorkFolder=/a/\n"), S, K, 255, "/a/"},
        ReadCase{"names_without_case", QByteArray("[GENERAL settings]\nworkfolder=/a/\n"), S, K, 255, "/a/"},
        ReadCase{"blanks_around_names_and_value",
                 QByteArray("  [ General Settings ]  \n \t WorkFolder \t=  /a b/  \t\n"), S, K, 255, "/a b/"},
        ReadCase{"caller_blanks_trimmed", QByteArray("[General Settings]\nWorkFolder=/a/\n"),
                 QStringLiteral(" General Settings "), QStringLiteral(" WorkFolder "), 255, "/a/"},
        ReadCase{"double_quotes", QByteArray("[General Settings]\nWorkFolder = \"  /a/  \" \n"), S, K, 255, "  /a/  "},
        ReadCase{"single_quotes", QByteArray("[General Settings]\nWorkFolder='/a/'\n"), S, K, 255, "/a/"},
        ReadCase{"one_pair_only", QByteArray("[General Settings]\nWorkFolder=\"\"/a/\"\"\n"), S, K, 255, "\"/a/\""},
        ReadCase{"unbalanced_quote_kept", QByteArray("[General Settings]\nWorkFolder=\"/a/\n"), S, K, 255, "\"/a/"},
        ReadCase{"mixed_quotes_kept", QByteArray("[General Settings]\nWorkFolder=\"/a/'\n"), S, K, 255, "\"/a/'"},
        ReadCase{"no_comment_inside_value", QByteArray("[General Settings]\nWorkFolder=/a/ ; note\n"), S, K, 255,
                 "/a/ ; note"},
        ReadCase{"empty_value_is_not_the_default", QByteArray("[General Settings]\nWorkFolder=\n"), S, K, 255, ""},
        ReadCase{"first_key_wins", QByteArray("[General Settings]\nWorkFolder=/1/\nWorkFolder=/2/\n"), S, K, 255,
                 "/1/"},
        ReadCase{"first_section_wins", QByteArray("[General Settings]\nOther=x\n[general settings]\nWorkFolder=/2/\n"),
                 S, K, 255, "dflt"},
        ReadCase{"comment_line_inert", QByteArray("[General Settings]\n;WorkFolder=/c/\nWorkFolder=/a/\n"), S, K, 255,
                 "/a/"},
        ReadCase{"comment_line_only", QByteArray("[General Settings]\n; WorkFolder=/c/\n"), S, K, 255, "dflt"},
        ReadCase{"line_without_equals", QByteArray("[General Settings]\nWorkFolder\nWorkFolder=/a/\n"), S, K, 255,
                 "/a/"},
        ReadCase{"key_before_any_section", QByteArray("WorkFolder=/x/\n[General Settings]\n"), S, K, 255, "dflt"},
        ReadCase{"key_in_other_section", QByteArray("[Stereo Settings]\nWorkFolder=/x/\n"), S, K, 255, "dflt"},
        ReadCase{"crlf_lines", QByteArray("[General Settings]\r\nWorkFolder=/a/\r\n"), S, K, 255, "/a/"},
        ReadCase{"no_final_newline", QByteArray("[General Settings]\nWorkFolder=/a/"), S, K, 255, "/a/"},
        ReadCase{"byte_order_mark_skipped", QByteArray("\xEF\xBB\xBF[General Settings]\nWorkFolder=/a/\n"), S, K, 255,
                 "/a/"},
        ReadCase{"utf8_value", QByteArray("[General Settings]\nWorkFolder=/m\xC3\xBAsica/\n"), S, K, 255,
                 QStringLiteral("/m\u00FAsica/")},
        ReadCase{"long_value_cut_to_254", QByteArray("[General Settings]\nWorkFolder=") + QByteArray(300, 'x') + "\n",
                 S, K, 255, QString(254, QLatin1Char('x'))},
        ReadCase{"cut_counts_characters_not_bytes",
                 QByteArray("[General Settings]\nWorkFolder=") + repeated(QStringLiteral("\u00E9"), 300).toUtf8()
                     + "\n",
                 S, K, 255, repeated(QStringLiteral("\u00E9"), 254)},
        ReadCase{"cut_keeps_surrogate_pairs_whole",
                 QByteArray("[General Settings]\nWorkFolder=") + repeated(QStringLiteral("\U0001F3B5"), 300).toUtf8()
                     + "\n",
                 S, K, 255, repeated(QStringLiteral("\U0001F3B5"), 254)},
        ReadCase{"cut_after_quotes_are_stripped", QByteArray("[General Settings]\nWorkFolder=\"abcdef\"\n"), S, K, 4,
                 "abc"},
        ReadCase{"missing_key", QByteArray("[General Settings]\nAutoLoad=True\n"), S, K, 255, "dflt"},
        ReadCase{"missing_file", std::nullopt, S, K, 255, "dflt"},
        ReadCase{"default_cut_too", std::nullopt, S, K, 3, "df"}),
    [](const testing::TestParamInfo<ReadCase> &i) { return std::string(i.param.name); });

// The file before, one write, and the whole file after it. Comparing all the bytes shows a change
// to any other line, not just a wrong value.
struct WriteCase {
    const char *name;
    std::optional<QByteArray> before; // nullopt: no file
    QString section;
    QString key;
    // Written as given, without trimming or added quotes: " 2" gives the line "A= 2".
    QString value;
    QByteArray after;
};

void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProfileWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ChangesOnlyTheKeyLine)
{
    const WriteCase &c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("YRN.ini"));
    // No file and an empty file are separate cases, and both must end as the same two lines, a
    // section header and its key.
    if (c.before) {
        ASSERT_TRUE(writeFile(path, *c.before));
    }
    const ProfileFile file(path);
    const platform::Status s = file.writeString(c.section, c.key, c.value);
    ASSERT_TRUE(s.ok()) << s.error;
    EXPECT_EQ(readFile(path), c.after);
    // What was written reads back (trimmed of blanks and quotes).
    QString expected = c.value.trimmed();
    // Reading trims what writing kept, so " 2" comes back as "2"; hence the comparison with the
    // trimmed value.
    EXPECT_EQ(file.readString(c.section, c.key, QStringLiteral("dflt"), 255), expected);
}

// A key that is found has its whole line rewritten with the caller's spelling: "A = old " becomes
// "A=new", and autoload=0 becomes AutoLoad=True. Of two equal keys only the first changes, which
// is the one a read returns. A new key goes after the section's last line that is not blank, so
// C=3 lands before the empty line that parts [S] from [T]. A last line without an end gets one
// first, or the new text would join it. Added lines end in CRLF where the file's lines do. The
// bytes FF FE must survive, so other lines cannot pass through a text decoding.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    testing::Values(
        WriteCase{"new_file", std::nullopt, "S", "A", "1", "[S]\nA=1\n"},
        WriteCase{"empty_file", QByteArray(""), "S", "A", "1", "[S]\nA=1\n"},
        WriteCase{"value_replaced_in_place", QByteArray("; top\n[S]\nA = old \nB=2\n"), "S", "A", "new",
                  "; top\n[S]\nA=new\nB=2\n"},
        WriteCase{"key_matched_without_case", QByteArray("[s]\nautoload=0\n"), "S", "AutoLoad", "True",
                  "[s]\nAutoLoad=True\n"},
        WriteCase{"first_key_replaced", QByteArray("[S]\nA=1\nA=2\n"), "S", "A", "3", "[S]\nA=3\nA=2\n"},
        WriteCase{"value_written_as_given", QByteArray("[S]\nA=1\n"), "S", "A", " 2", "[S]\nA= 2\n"},
        WriteCase{"missing_key_at_end_of_section", QByteArray("[S]\nA=1\n\n[T]\nB=2\n"), "S", "C", "3",
                  "[S]\nA=1\nC=3\n\n[T]\nB=2\n"},
        WriteCase{"missing_key_in_last_section", QByteArray("[S]\nA=1\n[T]\nB=2\n"), "T", "C", "3",
                  "[S]\nA=1\n[T]\nB=2\nC=3\n"},
        WriteCase{"missing_key_in_empty_section", QByteArray("[S]\n[T]\n"), "S", "A", "1", "[S]\nA=1\n[T]\n"},
        WriteCase{"missing_key_no_final_newline", QByteArray("[S]\nA=1"), "S", "C", "3", "[S]\nA=1\nC=3\n"},
        WriteCase{"missing_section_at_end", QByteArray("[S]\nA=1\n"), "T", "B", "2", "[S]\nA=1\n[T]\nB=2\n"},
        WriteCase{"missing_section_no_final_newline", QByteArray("[S]\nA=1"), "T", "B", "2", "[S]\nA=1\n[T]\nB=2\n"},
        WriteCase{"other_lines_byte_for_byte",
                  QByteArray("  odd line \t\n;c\n[S]  \nX = \"q\" \n\xFF\xFE\nA=1\n\n\n[T]\n"), "S", "A", "2",
                  "  odd line \t\n;c\n[S]  \nX = \"q\" \n\xFF\xFE\nA=2\n\n\n[T]\n"},
        WriteCase{"byte_order_mark_kept", QByteArray("\xEF\xBB\xBF[S]\nA=1\n"), "S", "A", "2",
                  "\xEF\xBB\xBF[S]\nA=2\n"},
        WriteCase{"crlf_file_keeps_crlf", QByteArray("[S]\r\nA=1\r\n"), "S", "A", "2", "[S]\r\nA=2\r\n"},
        WriteCase{"crlf_file_new_lines_crlf", QByteArray("[S]\r\nA=1\r\n"), "T", "B", "2",
                  "[S]\r\nA=1\r\n[T]\r\nB=2\r\n"},
        WriteCase{"utf8_value", QByteArray("[S]\n"), "S", "A", QStringLiteral("/m\u00FAsica/"),
                  "[S]\nA=/m\xC3\xBAsica/\n"},
        // A key that starts with the mark is a name like any other; only the
        // file's own mark, at its very start, is skipped.
        WriteCase{"key_starting_with_byte_order_mark", QByteArray("[S]\nA=1\n"), "S", QStringLiteral("\uFEFFA"), "2",
                  "[S]\nA=1\n\xEF\xBB\xBF"
                  "A=2\n"},
        WriteCase{"key_with_mark_after_the_files_own", QByteArray("\xEF\xBB\xBF[S]\nA=1\n"), "S",
                  QStringLiteral("\uFEFFA"), "2",
                  "\xEF\xBB\xBF[S]\nA=1\n\xEF\xBB\xBF"
                  "A=2\n"},
        WriteCase{"section_starting_with_byte_order_mark", QByteArray("[S]\nA=1\n"), QStringLiteral("\uFEFFS"), "A",
                  "2", "[S]\nA=1\n[\xEF\xBB\xBFS]\nA=2\n"}),
    [](const testing::TestParamInfo<WriteCase> &i) { return std::string(i.param.name); });

TEST(ProfileWriteFailure, MissingFolderFailsWith76AndCreatesNothing)
{
    QTemporaryDir dir;
    // Only the path is made, not the folder: the write must report the missing parent and not
    // create it on the way.
    const QString folder = dir.filePath(QStringLiteral("none"));
    const platform::Status s = ProfileFile(folder + QStringLiteral("/YRN.ini")).writeString("S", "A", "1");
    EXPECT_EQ(s.error, 76);
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(ProfileWriteFailure, FolderBelowARegularFileFailsWith76)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("plain")), "x"));
    // The parent exists but is no folder, which gives the same number as a missing one; the plain
    // file must keep its content.
    EXPECT_EQ(ProfileFile(dir.filePath(QStringLiteral("plain/YRN.ini"))).writeString("S", "A", "1").error, 76);
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("plain"))), QByteArray("x"));
}

TEST(ProfileWriteFailure, AFolderInPlaceOfTheFileIsAnAccessError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("YRN.ini")));
    // Here the parent is fine and the target itself is a folder, hence 75 and not 76. The folder
    // must still be there afterwards, not replaced by a file.
    EXPECT_EQ(ProfileFile(dir.filePath(QStringLiteral("YRN.ini"))).writeString("S", "A", "1").error, 75);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("YRN.ini"))).isDir());
}

TEST(ProfileWriteFailure, NamesAndValuesThatWouldBreakLinesAreRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("YRN.ini"));
    const QByteArray before("[S]\nA=1\n");
    ASSERT_TRUE(writeFile(path, before));
    const ProfileFile file(path);
    // Plain C strings keep the table short; the loop turns them into QStrings.
    struct Bad {
        const char *section;
        const char *key;
        const char *value;
    };
    // Each entry would read back as something else. "1\n[X]" would start a new section, and the
    // key "A=B" would be read as key A with the value B=1. A key starting with ";" would make a
    // comment, one starting with "[" could pass for a header, and "S]" would close its header
    // early. A key of one blank is refused like an empty one, since names are trimmed.
    for (const Bad &b :
         {Bad{"S", "A", "1\n[X]"}, Bad{"S", "A", "1\r"}, Bad{"S", "A=B", "1"}, Bad{"S", "", "1"}, Bad{"S", " ", "1"},
          Bad{"", "A", "1"}, Bad{"S]", "A", "1"}, Bad{"S\nT", "A", "1"}, Bad{"S", ";A", "1"}, Bad{"S", "[A", "1"}}) {
        EXPECT_EQ(
            file.writeString(QString::fromUtf8(b.section), QString::fromUtf8(b.key), QString::fromUtf8(b.value)).error,
            5)
            << b.section << "/" << b.key;
    }
    // All the refused writes share this one file, so a single check after the loop shows that none
    // of them touched it.
    EXPECT_EQ(readFile(path), before);
}

// A work folder of an old collection (Latin-1 bytes): written as its bytes,
// read back as the same path, the other lines kept.
TEST(ProfileValues, AFolderThatIsNotUtf8ComesBackByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("YRN.ini"));
    ASSERT_TRUE(testsupport::writeFile(path, "[Other]\nold=caf\xe9\n"));
    // The byte FA is not valid UTF-8 here, so the path holds it as the lone code unit U+DCFA. The
    // write has to turn that unit back into the one byte; an ordinary UTF-8 conversion would lose
    // it.
    const QString folder = platform::pathFromBytes("/m\xfasica/");
    const ProfileFile file(path);
    ASSERT_TRUE(file.writeString("Settings", "WorkFolder", folder).ok());
    EXPECT_EQ(testsupport::readFile(path), QByteArray("[Other]\nold=caf\xe9\n[Settings]\nWorkFolder=/m\xfasica/\n"));
    EXPECT_EQ(platform::pathBytes(file.readString("Settings", "WorkFolder", QString(), 1024)), "/m\xfasica/");
    // This line was never written through ProfileFile, so it shows that reading alone also keeps a
    // stray byte, here E9, in a form pathBytes() can restore.
    EXPECT_EQ(platform::pathBytes(file.readString("Other", "old", QString(), 1024)), "caf\xe9");
}

TEST(ProfileWriteFailure, ALeftoverTemporaryFileIsNotLeft)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("YRN.ini"));
    // Two writes, because the first creates the file and the second changes one that exists;
    // neither may leave a second file beside it.
    ASSERT_TRUE(ProfileFile(path).writeString("S", "A", "1").ok());
    ASSERT_TRUE(ProfileFile(path).writeString("S", "B", "2").ok());
    // QDir leaves out names starting with a dot unless Hidden is given, and a temporary file could
    // have such a name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("YRN.ini")});
}

} // namespace

/*
 * Checks what stands between a playlist and a run: how output files are named, how much disk space
 * is missing and how that is worded, and how playlist bytes are written and read back. The checks
 * are mostly tables or byte arrays handed to plain functions; one reads a real temporary file
 * under an armed read fault. The default QLocale and the language in shared::declare() are
 * process-wide, so a test that changes either sets it back before it ends.
 */
#include "TestSupport.h"

#include "mainwindow/core/PlaylistFile.h"
#include "mainwindow/core/RunChecks.h"
#include "platform/core/FileFaults.h"
#include "shared/core/Declare.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mainwindow;

// Options 1, 2 and 3 give a suffix, a prefix with a leading underscore and a prefix without one.
// The suffix goes in after the last four characters are cut, whatever they are: "b.wave" loses
// "wave", keeps its dot and becomes "b._YRN.wav".
TEST(OutputName, NamingOptions)
{
    struct Case {
        const char *entry;
        int option;
        const char *out;
    };
    const Case cases[] = {
        {"I/Track 1.wav", 1, "W/Track 1_YRN.wav"}, {"I/Track 1.wav", 2, "W/_YRN_Track 1.wav"},
        {"I/Track 1.wav", 3, "W/YRN_Track 1.wav"}, {"I/XXX mix.wav", 1, "W/XXX mix_YRN.wav"},
        {"I/b.wave", 1, "W/b._YRN.wav"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BuildOutputName(QString::fromUtf8(c.entry), QStringLiteral("W/"), c.option), QString::fromUtf8(c.out))
            << c.entry << " option " << c.option;
}

// The room a run needs against the free space, and the message's figure
// and advice when it is missing.
TEST(DiskSpace, Table)
{
    // The 64-bit type matters: 3 GiB does not fit in a 32-bit int.
    constexpr int64_t MB = 1048576;
    constexpr int64_t GiB = 1024 * MB;
    struct Case {
        DiskSpaceInput in;
        // No value means the run fits; a shortfall of zero is not reported as a number.
        std::optional<int64_t> missing;
        const char *figure; // in the message, English
    };
    // With the last flag on, the third figure less the fourth counts as extra room. In the first
    // row 180 - 120 leaves 60 MB short, and 100 - 50 brings that down to 10; the second row has
    // the flag off and stays at 60. The last row has equal figures, so the flag gains nothing.
    const Case cases[] = {
        {{180 * MB, 120 * MB, 100 * MB, 50 * MB, true}, 10 * MB, "10"},
        {{180 * MB, 120 * MB, 100 * MB, 50 * MB, false}, 60 * MB, "60"},
        {{100 * MB, 120 * MB, 0, 0, false}, std::nullopt, nullptr},
        {{180 * MB, 120 * MB, 150 * MB, 50 * MB, true}, std::nullopt, nullptr},
        {{3 * GiB, 1 * GiB, GiB + GiB + GiB / 2, GiB, true}, 512 * MB, "512"},
        {{3 * GiB, 4 * GiB, 0, 0, false}, std::nullopt, nullptr},
        {{6174044, 4194304, 0, 0, false}, 6174044 - 4194304, "1.9"},
        {{6174044, 4194304, 6174044, 6174044, true}, 6174044 - 4194304, "1.9"},
    };
    QLocale::setDefault(QLocale(QLocale::English));
    for (const Case &c : cases) {
        EXPECT_EQ(missingDiskBytes(c.in), c.missing) << c.in.needed << " " << c.in.freeBytes;
        // Rows that fit have a null figure and no value to dereference, so they must stop here.
        if (!c.missing)
            continue;
        const QString m = diskSpaceMessage(QStringLiteral("/"), *c.missing, c.in.autoDelete);
        EXPECT_TRUE(m.startsWith(QStringLiteral("Not enough disk space/: missing ") + QLatin1String(c.figure)
                                 + QStringLiteral(" MB.\r\n")))
            << m.toStdString();
        // Deleting the inputs is advised only when it is not already on.
        EXPECT_EQ(m.contains(QStringLiteral("- Enable automatic original files deletion")), !c.in.autoDelete);
    }
    QLocale::setDefault(QLocale::c());
}

// The figure has at most one decimal, and a whole number shows none. The decimal sign follows the
// interface's language and not the default QLocale, so a French locale alone still gives "1.9".
TEST(DiskSpace, MegabyteFigure)
{
    QLocale::setDefault(QLocale(QLocale::English));
    EXPECT_EQ(formatMissingMegabytes(12 * 1048576), QStringLiteral("12"));
    EXPECT_EQ(formatMissingMegabytes(1048576 * 49 / 4), QStringLiteral("12.2")); // 12.25 -> 12.2
    EXPECT_EQ(formatMissingMegabytes(6174044 - 4194304), QStringLiteral("1.9"));
    EXPECT_EQ(formatMissingMegabytes(512 * 1048576), QStringLiteral("512"));
    QLocale::setDefault(QLocale(QLocale::French));
    EXPECT_EQ(formatMissingMegabytes(6174044 - 4194304), QStringLiteral("1.9")) << "the system's locale";
    QLocale::setDefault(QLocale::c());
    shared::declare().Language = QStringLiteral("FR");
    EXPECT_EQ(formatMissingMegabytes(6174044 - 4194304), QStringLiteral("1,9")) << "the interface's language";
    // Later tests in the same process read this setting, and the disk space table expects a
    // decimal point.
    shared::declare().Language = QStringLiteral("US");
}

// Writing drops the ".wav" ending, so the names come back without it. The bytes are spelled out
// because a round trip alone would not notice a format change made to both the writer and the
// reader.
TEST(PlaylistFile, ExactBytesAndBack)
{
    QByteArray out;
    const QStringList entries{QStringLiteral("/music/a.wav"), QStringLiteral("/music/Caf\u00e9 1.wav")};
    ASSERT_TRUE(encodePlaylist(entries, out));
    const QByteArray expected = QByteArray::fromHex("526e6d756071686a1f436073601f45686b641f75302d30"
                                                    "2e6c747268622e6000"
                                                    "2e6c747268622e426065c2a81f3000");
    EXPECT_EQ(out.toHex(' '), expected.toHex(' '));

    const DecodedPlaylist back = decodePlaylist(out);
    EXPECT_EQ(back.header, DecodedPlaylist::Header::Ok);
    EXPECT_EQ(back.entries, (QStringList{QStringLiteral("/music/a"), QStringLiteral("/music/Caf\u00e9 1")}));
}

TEST(PlaylistFile, UnwritableByteFailsWholeSave)
{
    // The old content shows that a failed save leaves the caller's buffer untouched, with no
    // half-written list in it. Bytes are stored lowered by one, so \x01 would become the zero that
    // ends an entry.
    QByteArray out = "old";
    EXPECT_EQ(encodePlaylist({QStringLiteral("/a/b\x01x.wav")}, out).error, 5);
    EXPECT_EQ(out, QByteArray("old"));
}

TEST(PlaylistFile, HeaderVerdicts)
{
    QByteArray good;
    ASSERT_TRUE(encodePlaylist({}, good));
    EXPECT_EQ(good.size(), 23);
    QByteArray v10 = good;
    // The last of the 23 header bytes holds the final version digit, stored one lower like the
    // rest. Changing it alone gives WrongVersion with the version text, while a short or damaged
    // header gives Invalid.
    v10[22] = char('0' - 1);
    const auto version = decodePlaylist(v10);
    EXPECT_EQ(version.header, DecodedPlaylist::Header::WrongVersion);
    EXPECT_EQ(version.versionRead, QStringLiteral("v1.0"));
    EXPECT_EQ(decodePlaylist(good.left(20)).header, DecodedPlaylist::Header::Invalid);
    QByteArray ff = good;
    ff[3] = char(0xFF);
    EXPECT_EQ(decodePlaylist(ff).header, DecodedPlaylist::Header::Invalid);
}

TEST(PlaylistFile, ANonPlaylistIsRefusedAfterItsHeaderAlone)
{
    // However large the file, nothing past the header is read: a second
    // read would use up the armed fault.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.wav"));
    ASSERT_TRUE(testsupport::writeFile(file, QByteArray("RIFF") + QByteArray(4 * 1024 * 1024, 'x')));
    platform::ScopedFileFaults faults;
    platform::FileFaults::failOnce(file, platform::FileOperation::Read, 57, 2);
    EXPECT_EQ(readPlaylistFile(file).header, DecodedPlaylist::Header::Invalid);
    // Still pending means that the second read, for which the fault was armed, never took place.
    EXPECT_EQ(platform::FileFaults::pending(), 1);
}

TEST(PlaylistFile, PiecesOfAnySizeDecodeAsTheWholeAndAnOverLongEntryIsDropped)
{
    QByteArray bytes;
    // The writer accepts the over-long entry; the limit is applied on reading, where that entry is
    // dropped without an error and the one after it is still found.
    ASSERT_TRUE(encodePlaylist(
        {QStringLiteral("/m/a.wav"), QString(PlaylistMaxEntryBytes + 10, QLatin1Char('y')), QStringLiteral("/m/b.wav")},
        bytes));
    const DecodedPlaylist whole = decodePlaylist(bytes);
    EXPECT_EQ(whole.entries, (QStringList{QStringLiteral("/m/a"), QStringLiteral("/m/b")}));

    PlaylistDecoder pieces;
    ASSERT_TRUE(pieces.header(bytes.left(PlaylistHeaderBytes)));
    // Steps of seven bytes make entries and their closing zeros fall across piece borders, so the
    // decoder has to carry an unfinished entry from one feed to the next. The header goes in
    // first, by its own call.
    for (qsizetype at = PlaylistHeaderBytes; at < bytes.size(); at += 7)
        pieces.feed(bytes.mid(at, 7));
    EXPECT_EQ(pieces.result().entries, whole.entries);
    EXPECT_FALSE(pieces.result().entryError);
}

TEST(PlaylistFile, EntriesStage)
{
    QByteArray bytes;
    ASSERT_TRUE(encodePlaylist({}, bytes));
    auto shifted = [](const char *t) {
        QByteArray b(t);
        for (auto &c : b)
            c = char(uint8_t(c) - 1);
        return b;
    };
    // Two complete entries, then an empty one, then a name with no closing zero. Only the first
    // two are listed, and the ending is not an error.
    bytes += shifted("D/a") + '\0' + shifted("D/gone") + '\0' + '\0' + shifted("D/b");
    const auto d = decodePlaylist(bytes);
    EXPECT_EQ(d.entries, (QStringList{QStringLiteral("D/a"), QStringLiteral("D/gone")}));
    EXPECT_FALSE(d.entryError);

    // 0xFF cannot be a stored byte, as adding the one back would give 256. It raises entryError,
    // but the entries read before it are kept.
    QByteArray bad = bytes.left(23) + shifted("D/a") + '\0' + char(0xFF) + '\0';
    const auto e = decodePlaylist(bad);
    EXPECT_TRUE(e.entryError);
    EXPECT_EQ(e.entries, QStringList{QStringLiteral("D/a")});
}

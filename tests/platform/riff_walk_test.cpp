// The wave records and the one walk to the "data" chunk.

#include "TestSupport.h"
#include "WaveFixtures.h"

#include "platform/core/FileFaults.h"
#include "platform/core/RiffWalk.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using testsupport::ExtraChunk;
using testsupport::fillerChunk;
using testsupport::WaveSpec;

namespace {

QByteArray le32(uint32_t v)
{
    QByteArray b;
    testsupport::putU32(b, v);
    return b;
}

struct WalkCase {
    const char *name;
    QByteArray bytes;
    bool dataFound;
    uint32_t dataSize;
    int64_t dataOffset; // first sample byte (header + 8)
};

void PrintTo(const WalkCase &c, std::ostream *os) { *os << c.name; }

WaveSpec good() { return WaveSpec{}; }

WaveSpec withChunk(ExtraChunk c)
{
    WaveSpec s;
    s.before.push_back(std::move(c));
    return s;
}

WaveSpec fmtLength(uint32_t length, bool writeExtra = true)
{
    WaveSpec s;
    s.fmtLength = length;
    if (!writeExtra)
        s.fmtExtra.clear();
    return s;
}

QByteArray cut(QByteArray b, int size) { return b.left(size); }

std::vector<WalkCase> walkCases()
{
    std::vector<WalkCase> v;
    v.push_back({"canonical", good().bytes(), true, 44100, 44});
    v.push_back({"fmt_length_18", fmtLength(18).bytes(), true, 44100, 46});
    {
        // Length 12: the walk still reads the format record's 16 bytes and
        // looks for the first chunk at 36.
        WaveSpec s = fmtLength(12);
        v.push_back({"fmt_length_12", s.bytes(), true, 44100, 44});
    }
    {
        WaveSpec s = fmtLength(0xFFFFFFF0u);
        v.push_back({"fmt_length_FFFFFFF0", s.bytes(), false, 0, 0});
    }
    {
        WaveSpec s = fmtLength(0x80000000u);
        v.push_back({"fmt_length_80000000", s.bytes(), false, 0, 0});
    }
    {
        WaveSpec s = fmtLength(40);
        s.formatTag = 0xFFFE;
        v.push_back({"extensible_fmt_length_40", s.bytes(), true, 44100, 68});
    }
    v.push_back({"list_26", withChunk(fillerChunk("LIST", 26)).bytes(), true, 44100, 78});
    v.push_back({"list_25_unpadded", withChunk(fillerChunk("LIST", 25)).bytes(), true, 44100, 77});
    v.push_back({"list_25_pad_zero", withChunk(fillerChunk("LIST", 25, QByteArray(1, '\0'))).bytes(), true,
                 44100, 78});
    v.push_back({"list_0", withChunk(fillerChunk("LIST", 0)).bytes(), true, 44100, 52});
    {
        WaveSpec s;
        s.before = {fillerChunk("JUNK", 28), fillerChunk("fact", 4), fillerChunk("LIST", 7, QByteArray(1, '\0'))};
        v.push_back({"three_chunks_last_padded", s.bytes(), true, 44100, 36 + 36 + 12 + 16 + 8});
    }
    v.push_back({"list_FFFFFFF8", withChunk({"LIST", 0xFFFFFFF8u, {}}).bytes(), false, 0, 0});
    v.push_back({"list_7FFFFFFF", withChunk({"LIST", 0x7FFFFFFFu, {}}).bytes(), false, 0, 0});
    v.push_back({"list_FFFFFFFF", withChunk({"LIST", 0xFFFFFFFFu, {}}).bytes(), false, 0, 0});
    {
        WaveSpec s = withChunk(fillerChunk("LIST", 26));
        s.withData = false;
        v.push_back({"list_26_then_end", s.bytes(), false, 0, 0});
    }
    v.push_back({"cut_inside_data_header", cut(good().bytes(), 40), false, 0, 0});
    v.push_back({"cut_after_data_header", cut(good().bytes(), 44), true, 44100, 44});
    v.push_back({"cut_after_byte_28", cut(good().bytes(), 28), false, 0, 0});
    v.push_back({"riff_header_alone", cut(good().bytes(), 20), false, 0, 0});
    v.push_back({"empty", QByteArray(), false, 0, 0});
    {
        WaveSpec s;
        s.dataSize = 176400;
        s.dataSizeGiven = true;
        s.dataBytes = 1000;
        v.push_back({"data_size_past_end", s.bytes(), true, 176400, 44});
    }
    {
        WaveSpec s;
        s.dataSize = 0x80000000u;
        s.dataSizeGiven = true;
        s.dataBytes = 16;
        v.push_back({"data_size_80000000", s.bytes(), true, 0x80000000u, 44});
    }
    {
        WaveSpec s;
        s.dataBytes = 0;
        v.push_back({"data_size_0", s.bytes(), true, 0, 44});
    }
    {
        WaveSpec s;
        s.riffId = "RIFX";
        v.push_back({"rifx", s.bytes(), true, 44100, 44});
    }
    {
        // "data" must match exactly: "DATA" and "dat " are skipped like any chunk.
        WaveSpec s;
        s.before = {fillerChunk("DATA", 4), fillerChunk("dat ", 2)};
        v.push_back({"data_id_exact", s.bytes(), true, 44100, 36 + 12 + 10 + 8});
    }
    return v;
}

class RiffWalkTable : public ::testing::TestWithParam<WalkCase> {
protected:
    QTemporaryDir dir;
};

} // namespace

TEST_P(RiffWalkTable, FindsDataOrEndsAtTheEnd)
{
    const WalkCase &c = GetParam();
    const QString path = dir.filePath(QStringLiteral("f.wav"));
    ASSERT_TRUE(testsupport::writeFile(path, c.bytes));

    WaveLayout w;
    const Status s = walkToData(path, w);
    ASSERT_TRUE(s.ok()) << s.error;
    EXPECT_EQ(w.dataFound, c.dataFound);
    EXPECT_EQ(w.dataSize, c.dataSize);
    EXPECT_EQ(w.dataOffset, c.dataOffset);
    EXPECT_EQ(w.fileSize, c.bytes.size());

    // The same walk over an in-memory device (which refuses seeks past its end).
    QBuffer buffer;
    buffer.setData(c.bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    WaveLayout m;
    ASSERT_TRUE(walkToData(buffer, m).ok());
    EXPECT_EQ(m.dataFound, c.dataFound);
    EXPECT_EQ(m.dataSize, c.dataSize);
    EXPECT_EQ(m.dataOffset, c.dataOffset);
}

INSTANTIATE_TEST_SUITE_P(Files, RiffWalkTable, ::testing::ValuesIn(walkCases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RiffWalk, EveryStepMovesForwardAndTheReadsAreFew)
{
    // A walk over chunks whose sizes would point backwards if read signed.
    for (uint32_t size : {0xFFFFFFF8u, 0xFFFFFFF0u, 0x80000000u, 0xFFFFFFFFu}) {
        QByteArray bytes = WaveSpec{}.bytes().left(36);
        bytes.append("LIST");
        bytes.append(le32(size));
        bytes.append(QByteArray(64, 'x'));
        std::vector<int64_t> positions;
        WaveLayout w;
        const Status s = walkToData(
            [&](int64_t pos, int64_t n, QByteArray &out) {
                positions.push_back(pos);
                out = bytes.mid(qsizetype(std::min<int64_t>(pos, bytes.size())), qsizetype(n));
                return Status::success();
            },
            bytes.size(), w);
        ASSERT_TRUE(s.ok());
        EXPECT_FALSE(w.dataFound);
        ASSERT_LE(positions.size(), 4u) << size;
        for (size_t i = 2; i < positions.size(); ++i)
            EXPECT_GE(positions[i], positions[i - 1]) << size; // the pad probe and the header share a place
    }
}

TEST(RiffWalk, PadByteSkippedOnlyWhenTheNextIdStartsOneByteFurther)
{
    // After an odd chunk whose end holds a printable id, nothing is skipped
    // even when a pad-like byte follows: the unpadded reading wins.
    WaveSpec s;
    s.before = {fillerChunk("LIST", 25)};
    QByteArray bytes = s.bytes();
    WaveLayout w;
    QBuffer b(&bytes);
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    ASSERT_TRUE(walkToData(b, w).ok());
    EXPECT_EQ(w.dataOffset, 36 + 8 + 25 + 8);

    // A pad byte that is itself printable makes the end look like an id:
    // the walk reads " dat" as a chunk and goes on from there; it still ends.
    WaveSpec p;
    p.before = {fillerChunk("LIST", 25, QByteArray(1, ' '))};
    QByteArray padded = p.bytes();
    QBuffer pb(&padded);
    ASSERT_TRUE(pb.open(QIODevice::ReadOnly));
    ASSERT_TRUE(walkToData(pb, w).ok());
    EXPECT_FALSE(w.dataFound);
}

TEST(RiffWalk, DataBytesPresent)
{
    WaveLayout w;
    w.dataFound = true;
    w.dataOffset = 44;
    w.dataSize = 176400;
    w.fileSize = 1044;
    EXPECT_EQ(w.dataBytesPresent(), 1000);
    w.fileSize = 44 + 176400 + 10;
    EXPECT_EQ(w.dataBytesPresent(), 176400);
    w.fileSize = 40;
    EXPECT_EQ(w.dataBytesPresent(), 0);
    w.dataFound = false;
    w.fileSize = 1044;
    EXPECT_EQ(w.dataBytesPresent(), 0);
}

TEST(RiffRecords, FieldsAreLittleEndianAndSignedWhereTheRecordSaysSo)
{
    QByteArray b;
    b.append("RIFF");
    b.append(le32(0x01020304));
    b.append("WAVEfmt ");
    b.append(le32(0x80000000u));
    testsupport::putU16(b, 0xFFFE);
    testsupport::putU16(b, 0xFFFF);
    b.append(le32(0xFFFFFFFFu));
    b.append(le32(176400));
    testsupport::putU16(b, 4);
    testsupport::putU16(b, 16);

    const RiffHeader h = parseRiffHeader(b);
    EXPECT_TRUE(idEquals(h.RiffId, "RIFF"));
    EXPECT_EQ(h.RiffSize, 0x01020304u);
    EXPECT_TRUE(idEquals(h.WaveId, "WAVE"));
    EXPECT_TRUE(idEquals(h.FmtId, "fmt "));
    EXPECT_EQ(h.FmtLength, 0x80000000u);
    EXPECT_LT(h.fmtLengthSigned(), 16);

    const FormatRecord f = parseFormatRecord(b.mid(20));
    EXPECT_EQ(f.FormatTag, -2);
    EXPECT_EQ(f.Channels, -1);
    EXPECT_EQ(f.SamplesPerSec, -1);
    EXPECT_EQ(f.AvgBytesPerSec, 176400);
    EXPECT_EQ(f.BlockAlign, 4);
    EXPECT_EQ(f.BitsPerSample, 16);

    const ChunkHeader c = parseChunkHeader(QByteArray("data") + le32(0xFFFFFFF8u));
    EXPECT_TRUE(idEquals(c.Id, "data"));
    EXPECT_EQ(c.Size, 0xFFFFFFF8u);
}

TEST(RiffRecords, MissingBytesReadAsZero)
{
    // 22 bytes: the format tag is there, the rest of the record is not.
    QByteArray b = WaveSpec{}.bytes().left(22);
    const RiffHeader h = parseRiffHeader(b);
    EXPECT_EQ(h.FmtLength, 16u);
    const FormatRecord f = parseFormatRecord(b.mid(20));
    EXPECT_EQ(f.FormatTag, 1);
    EXPECT_EQ(f.Channels, 0);
    EXPECT_EQ(f.SamplesPerSec, 0);
    EXPECT_EQ(f.BitsPerSample, 0);

    const RiffHeader partial = parseRiffHeader(QByteArray("RI"));
    EXPECT_EQ(partial.RiffId[0], 'R');
    EXPECT_EQ(partial.RiffId[2], '\0');
    EXPECT_EQ(partial.RiffSize, 0u);
}

TEST(RiffRecords, PrintableIds)
{
    EXPECT_TRUE(isPrintableId({'d', 'a', 't', 'a'}));
    EXPECT_TRUE(isPrintableId({' ', '~', '0', 'Z'}));
    EXPECT_FALSE(isPrintableId({'\0', 'd', 'a', 't'}));
    EXPECT_FALSE(isPrintableId({'d', 'a', 't', '\x7F'}));
    EXPECT_FALSE(isPrintableId({'\x1F', 'a', 'b', 'c'}));
}

TEST(RiffWalk, HeaderRecordsOfAnOpenDevice)
{
    QByteArray bytes = WaveSpec{}.bytes();
    QBuffer b(&bytes);
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    RiffHeader h;
    FormatRecord f;
    ASSERT_TRUE(readHeaderRecords(b, h, f).ok());
    EXPECT_EQ(f.SamplesPerSec, 44100);
    EXPECT_EQ(f.AvgBytesPerSec, 176400);
    EXPECT_EQ(h.FmtLength, 16u);
}

TEST(RiffWalk, OpenFailuresCarryTheirNumber)
{
    QTemporaryDir dir;
    WaveLayout w;
    EXPECT_EQ(walkToData(dir.filePath(QStringLiteral("missing.wav")), w).error, 53);
    EXPECT_EQ(walkToData(dir.filePath(QStringLiteral("nofolder/x.wav")), w).error, 76);
    EXPECT_EQ(walkToData(dir.path(), w).error, 75);
    EXPECT_FALSE(w.dataFound);
}

TEST(RiffWalk, ReadFailuresAreReportedNotMistakenForTheEnd)
{
    ScopedFileFaults faults;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.wav"));
    WaveSpec s = withChunk(fillerChunk("LIST", 26));
    ASSERT_TRUE(testsupport::writeFile(path, s.bytes()));

    for (int nth = 1; nth <= 3; ++nth) {
        FileFaults::failOnce(path, FileOperation::Read, 57, nth);
        WaveLayout w;
        EXPECT_EQ(walkToData(path, w).error, 57) << nth;
        EXPECT_FALSE(w.dataFound);
        EXPECT_EQ(FileFaults::pending(), 0);
    }
    WaveLayout w;
    ASSERT_TRUE(walkToData(path, w).ok());
    EXPECT_EQ(w.dataOffset, 78);

    FileFaults::failOnce(path, FileOperation::Open, 70);
    EXPECT_EQ(walkToData(path, w).error, 70);
    EXPECT_TRUE(walkToData(path, w).ok());
}

TEST(RiffWalk, DeviceReadsAreSeenByTheFaults)
{
    ScopedFileFaults faults;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.wav"));
    ASSERT_TRUE(testsupport::writeFile(path, WaveSpec{}.bytes()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    FileFaults::failOnce(path, FileOperation::Read, 68, 2);
    WaveLayout w;
    EXPECT_EQ(walkToData(f, w).error, 68);
    EXPECT_TRUE(walkToData(f, w).ok());
    EXPECT_EQ(w.dataOffset, 44);
}

// The wave records and the one walk to the "data" chunk.

#include "TestSupport.h"
#include "WaveFixtures.h"

#include "platform/core/FileFaults.h"
#include "platform/core/RiffWalk.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

using namespace platform;
using testsupport::ExtraChunk;
using testsupport::fillerChunk;
using testsupport::WaveSpec;

namespace {

// Builds wave files in memory, from a WaveSpec or chunk by chunk, and checks where the chunk walk
// and the named search land in them. The same walk is driven through a path, an open device, a
// read function and a ChunkReader, and the recorded reads show how much of the file it touched.
// Expected offsets are sums: the plain header takes 36 bytes, each chunk adds 8 plus its body and
// pad byte, and the samples start 8 after the "data" header. Reaching the end without "data" is a
// success with nothing found; only a failed open or read is an error.
QByteArray le32(uint32_t v)
{
    QByteArray b;
    testsupport::putU32(b, v);
    return b;
}

// One file and the layout expected from it. Where no data is found, size and offset must both be
// 0. The name becomes part of the test's name, so it has to be unique and made of letters, digits
// and underscores.
struct WalkCase {
    const char *name;
    QByteArray bytes;
    bool dataFound;
    uint32_t dataSize;
    int64_t dataOffset; // first sample byte (header + 8)
};

// GoogleTest calls this to show the parameter; printing the name keeps the file's bytes out of the
// output.
void PrintTo(const WalkCase &c, std::ostream *os)
{
    *os << c.name;
}

WaveSpec good()
{
    return WaveSpec{};
}

WaveSpec withChunk(ExtraChunk c)
{
    WaveSpec s;
    s.before.push_back(std::move(c));
    return s;
}

// Sets the length the header states, which need not match the bytes written: with 12, "data" still
// stands at 36.
WaveSpec fmtLength(uint32_t length, bool writeExtra = true)
{
    WaveSpec s;
    s.fmtLength = length;
    if (!writeExtra)
        s.fmtExtra.clear();
    return s;
}

QByteArray cut(QByteArray b, int size)
{
    return b.left(size);
}

std::vector<WalkCase> walkCases()
{
    std::vector<WalkCase> v;
    v.push_back({"canonical", good().bytes(), true, 44100, 44});
    // The format body starts at 20, so a length of 18 puts the samples at 20 + 18 + 8 = 46.
    v.push_back({"fmt_length_18", fmtLength(18).bytes(), true, 44100, 46});
    {
        // Length 12: the walk still reads the format record's 16 bytes and
        // looks for the first chunk at 36.
        WaveSpec s = fmtLength(12);
        v.push_back({"fmt_length_12", s.bytes(), true, 44100, 44});
    }
    {
        // Must be taken as unsigned: the next chunk would lie almost 4 GiB on, past the end. As a
        // signed number it is -16 and would lead back to offset 4.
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
    // 36 + 8 + 26 + 8 = 78. The next two have an odd body of 25: without a pad byte the samples
    // start at 77, with one at 78.
    v.push_back({"list_26", withChunk(fillerChunk("LIST", 26)).bytes(), true, 44100, 78});
    v.push_back({"list_25_unpadded", withChunk(fillerChunk("LIST", 25)).bytes(), true, 44100, 77});
    v.push_back({"list_25_pad_zero", withChunk(fillerChunk("LIST", 25, QByteArray(1, '\0'))).bytes(), true, 44100, 78});
    v.push_back({"list_0", withChunk(fillerChunk("LIST", 0)).bytes(), true, 44100, 52});
    {
        WaveSpec s;
        s.before = {fillerChunk("JUNK", 28), fillerChunk("fact", 4), fillerChunk("LIST", 7, QByteArray(1, '\0'))};
        // The sum is 36, then 8 + 28, 8 + 4 and 8 + 7 + 1 for the three chunks, then the "data"
        // header: 108.
        v.push_back({"three_chunks_last_padded", s.bytes(), true, 44100, 36 + 36 + 12 + 16 + 8});
    }
    // Read as signed this size is -8, which cancels the 8 bytes of the header, and the walk would
    // stay on the same chunk for good.
    v.push_back({"list_FFFFFFF8", withChunk({"LIST", 0xFFFFFFF8u, {}}).bytes(), false, 0, 0});
    // The largest positive signed size: adding the chunk's position and header in 32 bits would
    // overflow.
    v.push_back({"list_7FFFFFFF", withChunk({"LIST", 0x7FFFFFFFu, {}}).bytes(), false, 0, 0});
    v.push_back({"list_FFFFFFFF", withChunk({"LIST", 0xFFFFFFFFu, {}}).bytes(), false, 0, 0});
    {
        WaveSpec s = withChunk(fillerChunk("LIST", 26));
        s.withData = false;
        v.push_back({"list_26_then_end", s.bytes(), false, 0, 0});
    }
    v.push_back({"cut_inside_data_header", cut(good().bytes(), 40), false, 0, 0});
    // The "data" header ends exactly at 44, so it counts as found with its stated size although no
    // sample follows. Four bytes fewer, as in the case above, and it is not found.
    v.push_back({"cut_after_data_header", cut(good().bytes(), 44), true, 44100, 44});
    v.push_back({"cut_after_byte_28", cut(good().bytes(), 28), false, 0, 0});
    v.push_back({"riff_header_alone", cut(good().bytes(), 20), false, 0, 0});
    v.push_back({"empty", QByteArray(), false, 0, 0});
    {
        WaveSpec s;
        s.dataSize = 176400;
        s.dataSizeGiven = true;
        s.dataBytes = 1000;
        // The walk reports the size the header states, 176400, and does not cut it to the 1000
        // bytes there are; dataBytesPresent does that.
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
        // The first id does not stop the walk, and the sizes are still read as little-endian.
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

// GoogleTest creates a new fixture object for each case, so each has its own folder and "f.wav"
// cannot clash.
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
    // The data has to be set before the open, since QBuffer ignores setData while it is open.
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
        // Keeps the header without its "data" chunk; with the LIST header and 64 filler bytes the
        // file has 108 bytes.
        QByteArray bytes = WaveSpec{}.bytes().left(36);
        bytes.append("LIST");
        bytes.append(le32(size));
        bytes.append(QByteArray(64, 'x'));
        std::vector<int64_t> positions;
        WaveLayout w;
        const Status s = walkToData(
            [&](int64_t pos, int64_t n, QByteArray &out) {
                positions.push_back(pos);
                // The position may lie far past the end, so it is clamped to the size. The result
                // is then empty and the read still succeeds, which is how the walk learns of the
                // end.
                out = bytes.mid(qsizetype(std::min<int64_t>(pos, bytes.size())), qsizetype(n));
                return Status::success();
            },
            bytes.size(), w);
        ASSERT_TRUE(s.ok());
        EXPECT_FALSE(w.dataFound);
        // The limit also catches a walk that circles: a step backwards would add reads without
        // end.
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
    // The chunk ends at 36 + 8 + 25 = 69, where "data" starts at once. Those four bytes are a
    // printable id, so the walk does not look one byte further.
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
    // The id at 69 reads " dat", and its size is made of "a" and the first three bytes of 44100:
    // 0x00AC4461, over 11 million. That leads past the end, so the real "data" is missed.
    p.before = {fillerChunk("LIST", 25, QByteArray(1, ' '))};
    QByteArray padded = p.bytes();
    QBuffer pb(&padded);
    ASSERT_TRUE(pb.open(QIODevice::ReadOnly));
    ASSERT_TRUE(walkToData(pb, w).ok());
    // The layout still held the first walk's result, so this also shows that a walk resets it.
    EXPECT_FALSE(w.dataFound);
}

TEST(RiffWalk, DataBytesPresent)
{
    WaveLayout w;
    w.dataFound = true;
    w.dataOffset = 44;
    w.dataSize = 176400;
    w.fileSize = 1044;
    // 1044 - 44 = 1000 bytes are there out of 176400 stated. Bytes behind the data do not count,
    // and a file that ends before the data offset gives 0 and not -4.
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
    // The same four bytes as a signed number are negative, so they compare as less than 16, while
    // FmtLength keeps them unsigned.
    EXPECT_LT(h.fmtLengthSigned(), 16);

    // The format record starts at 20: 12 bytes of RIFF header, then the "fmt " id and its length.
    // Its fields are signed, so 0xFFFE reads as -2 and 0xFFFF as -1.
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

    // Two bytes fill half of the first id; the rest of it and the fields behind it are zero.
    const RiffHeader partial = parseRiffHeader(QByteArray("RI"));
    EXPECT_EQ(partial.RiffId[0], 'R');
    EXPECT_EQ(partial.RiffId[2], '\0');
    EXPECT_EQ(partial.RiffSize, 0u);
}

TEST(RiffRecords, PrintableIds)
{
    // Printable means 0x20 to 0x7E, blank and "~" included. A zero byte in front makes an id
    // unprintable, which is how a zero pad byte before "data" is told from a chunk that starts
    // there.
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
    // Two chunks larger than a block: the walk reads three blocks, at 0 and
    // after each chunk.
    WaveSpec s;
    // Each chunk takes 10008 bytes, so the reads start at 0, 10044 and 20052, and each can be made
    // to fail in turn.
    s.before = {fillerChunk("LIST", 10000), fillerChunk("JUNK", 10000)};
    ASSERT_TRUE(testsupport::writeFile(path, s.bytes()));

    for (int nth = 1; nth <= 3; ++nth) {
        FileFaults::failOnce(path, FileOperation::Read, 57, nth);
        WaveLayout w;
        EXPECT_EQ(walkToData(path, w).error, 57) << nth;
        EXPECT_FALSE(w.dataFound);
        // Nothing pending proves that the walk did make its nth read; otherwise the fault would
        // stay armed and hit the next round.
        EXPECT_EQ(FileFaults::pending(), 0);
    }
    WaveLayout w;
    ASSERT_TRUE(walkToData(path, w).ok());
    EXPECT_EQ(w.dataOffset, 36 + 2 * 10008 + 8);

    FileFaults::failOnce(path, FileOperation::Open, 70);
    EXPECT_EQ(walkToData(path, w).error, 70);
    EXPECT_TRUE(walkToData(path, w).ok());
}

TEST(RiffWalk, DeviceReadsAreSeenByTheFaults)
{
    ScopedFileFaults faults;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.wav"));
    ASSERT_TRUE(testsupport::writeFile(path, withChunk(fillerChunk("LIST", 6000)).bytes()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The device was opened by the caller, yet its reads are matched to the fault by the file's
    // path.
    FileFaults::failOnce(path, FileOperation::Read, 68, 2);
    WaveLayout w;
    EXPECT_EQ(walkToData(f, w).error, 68);
    // The second walk uses the same open device and gets the right offset, so it does not depend
    // on where the failed walk left it.
    EXPECT_TRUE(walkToData(f, w).ok());
    EXPECT_EQ(w.dataOffset, 36 + 6008 + 8);
}

// ---- the reader and the named search -----------------------------------------

namespace {

// The size field holds the body's length without the pad byte. Asking for a pad on an even body
// adds nothing.
QByteArray chunk(const char *id, const QByteArray &body, bool pad = false)
{
    QByteArray b(id, 4);
    b.append(le32(uint32_t(body.size())));
    b.append(body);
    if (pad && body.size() % 2 == 1)
        b.append('\0');
    return b;
}

// "RIFF", a size, "WAVE", then the chunks as given, in their order.
QByteArray form(const QList<QByteArray> &chunks)
{
    QByteArray b("RIFF");
    // The stated form size is 0, so a search that relied on it in place of the file's real size
    // would find nothing.
    b.append(le32(0));
    b.append("WAVE");
    for (const QByteArray &c : chunks)
        b.append(c);
    return b;
}

QByteArray formatBody(int length = 16)
{
    // Borrows the 16 format bytes of the default wave, at offset 20. A longer body is filled up
    // with zeros, a shorter one is cut.
    QByteArray f = WaveSpec{}.bytes().mid(20, 16);
    f.append(QByteArray(std::max(0, length - 16), '\0'));
    return f.left(length);
}

// A reader over bytes in memory that records every read.
struct MemoryFile {
    QByteArray bytes;
    std::vector<std::pair<int64_t, int64_t>> reads;
    int failAt = 0; // the n-th read fails with 57
    // The reader's function keeps a pointer to this object, so the object must outlive the reader
    // and stay where it is. The size is taken now, so the bytes must be complete before the call.
    ChunkReader reader()
    {
        return ChunkReader(
            [this](int64_t pos, int64_t n, QByteArray &out) {
                // Recorded before the failure check, so a failed read counts too and failAt hits
                // exactly one read.
                reads.emplace_back(pos, n);
                if (failAt != 0 && int(reads.size()) == failAt)
                    return Status::failure(57);
                out = bytes.mid(qsizetype(std::min<int64_t>(pos, bytes.size())), qsizetype(n));
                return Status::success();
            },
            bytes.size());
    }
};

struct SearchCase {
    const char *name;
    QByteArray bytes;
    const char *id;
    int64_t from;
    bool found;
    int64_t offset; // of the chunk header
    uint32_t size;
};

void PrintTo(const SearchCase &c, std::ostream *os)
{
    *os << c.name;
}

// The form header takes 12 bytes and the format chunk 24, so what follows starts at 36. The LIST
// chunk takes 34 with its pad byte and 33 without.
std::vector<SearchCase> searchCases()
{
    const QByteArray fmt = chunk("fmt ", formatBody());
    const QByteArray data = chunk("data", QByteArray(8, '\x11'));
    const QByteArray list = chunk("LIST", QByteArray(25, 'x'), true);
    std::vector<SearchCase> v;
    v.push_back({"fmt_first", form({fmt, data}), "fmt ", FirstChunkOffset, true, 12, 16});
    v.push_back({"data_after_fmt", form({fmt, data}), "data", 36, true, 36, 8});
    // Any order: the format chunk behind a padded odd chunk.
    v.push_back({"fmt_after_padded_list", form({list, fmt, data}), "fmt ", FirstChunkOffset, true, 12 + 34, 16});
    v.push_back({"data_after_padded_list", form({fmt, list, data}), "data", 36, true, 36 + 34, 8});
    v.push_back(
        {"unpadded_odd_chunk", form({fmt, chunk("LIST", QByteArray(25, 'x')), data}), "data", 36, true, 36 + 33, 8});
    // A "data" before the format chunk is not found by a search that starts
    // behind the format chunk.
    v.push_back({"data_before_fmt", form({data, fmt}), "data", 12 + 16 + 24, false, 0, 0});
    v.push_back({"missing", form({fmt}), "data", 36, false, 0, 0});
    // The header of the wanted chunk is cut by the end of the file.
    v.push_back({"header_cut", form({fmt}) + QByteArray("data\x08\0", 6), "data", 36, false, 0, 0});
    // A header that is whole but whose body passes the end is found.
    v.push_back(
        {"body_cut", form({fmt}) + QByteArray("data") + le32(1000) + QByteArray(10, 'x'), "data", 36, true, 36, 1000});
    // The "data" chunk does follow the header, but it lies inside the body that LIST claims, so
    // the search passes over it to the end.
    v.push_back(
        {"size_FFFFFFFF", form({fmt, chunk("LIST", {}).left(4) + le32(0xFFFFFFFFu), data}), "data", 36, false, 0, 0});
    v.push_back({"from_past_the_end", form({fmt, data}), "data", 1000, false, 0, 0});
    // A negative start counts as 0. The search has no notion of the form header, so "RIFF" is
    // itself read as a chunk of size 0.
    v.push_back({"from_negative", form({}) + data, "RIFF", -5, true, 0, 0});
    v.push_back({"empty_file", QByteArray(), "data", 0, false, 0, 0});
    return v;
}

class ChunkSearchTable : public ::testing::TestWithParam<SearchCase> {};

} // namespace

TEST_P(ChunkSearchTable, FindsTheNamedChunkInsideTheFile)
{
    const SearchCase &c = GetParam();
    MemoryFile file{c.bytes, {}, 0};
    ChunkReader reader = file.reader();
    std::optional<Chunk> found;
    // Copied into an array of five with a closing zero, the same shape as the literals given to
    // findChunk elsewhere.
    char id[5] = {};
    std::memcpy(id, c.id, 4);
    ASSERT_TRUE(findChunk(reader, c.from, id, found).ok());
    ASSERT_EQ(found.has_value(), c.found);
    for (const auto &[pos, n] : file.reads)
        EXPECT_LE(pos + n, c.bytes.size()) << "read past the end";
    // The fields below may only be read when a chunk was found, as the optional is empty
    // otherwise.
    if (!c.found)
        return;
    EXPECT_EQ(found->offset, c.offset);
    EXPECT_EQ(found->size, c.size);
    EXPECT_TRUE(idEquals(found->id, id));
    EXPECT_LE(found->bodyOffset(), c.bytes.size());
    // In the "body_cut" case the body starts at 44 in a file of 54 bytes, so 10 of the stated 1000
    // are present.
    EXPECT_EQ(found->bytesPresent(c.bytes.size()), std::min<int64_t>(c.size, c.bytes.size() - found->bodyOffset()));
}

INSTANTIATE_TEST_SUITE_P(Files, ChunkSearchTable, ::testing::ValuesIn(searchCases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ChunkSearch, FormatThenDataAsAPlayerOpensAFile)
{
    // The format chunk of 40 bytes behind an odd padded chunk, then the data:
    // the search from the format chunk's end finds the samples.
    const QByteArray bytes = form(
        {chunk("JUNK", QByteArray(3, 'j'), true), chunk("fmt ", formatBody(40)), chunk("data", QByteArray(6, 'd'))});
    MemoryFile file{bytes, {}, 0};
    ChunkReader reader = file.reader();
    std::optional<Chunk> fmt;
    ASSERT_TRUE(findChunk(reader, FirstChunkOffset, "fmt ", fmt).ok());
    ASSERT_TRUE(fmt);
    // JUNK takes 8 + 3 and a pad byte, 12 in all, from offset 12. The format chunk at 24 takes 8 +
    // 40, so the next header is at 72 and the samples at 80.
    EXPECT_EQ(fmt->offset, 12 + 12);
    EXPECT_EQ(fmt->size, 40u);
    int64_t next = 0;
    ASSERT_TRUE(nextChunkOffset(reader, *fmt, next).ok());
    EXPECT_EQ(next, 24 + 48);
    std::optional<Chunk> data;
    ASSERT_TRUE(findChunk(reader, next, "data", data).ok());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->bodyOffset(), 24 + 48 + 8);
    EXPECT_EQ(data->bytesPresent(bytes.size()), 6);
    // Both searches and the step between them use the same reader, which keeps its block, so the
    // bytes are fetched once.
    EXPECT_EQ(file.reads.size(), 1u) << "a small file is one read";
}

TEST(ChunkSearch, ManySmallChunksAreReadABlockAtATime)
{
    // 200 000 empty chunks (1.6 MB) before the data.
    constexpr int count = 200000;
    QByteArray bytes = WaveSpec{}.bytes().left(36);
    bytes.reserve(36 + count * 8 + 16);
    const QByteArray empty = QByteArray("JUNK") + le32(0);
    for (int i = 0; i < count; ++i)
        bytes.append(empty);
    bytes.append("data");
    bytes.append(le32(4));
    bytes.append("abcd");
    MemoryFile file{bytes, {}, 0};
    ChunkReader reader = file.reader();
    WaveLayout w;
    ASSERT_TRUE(walkToData(reader, w).ok());
    EXPECT_TRUE(w.dataFound);
    EXPECT_EQ(w.dataOffset, 36 + int64_t(count) * 8 + 8);
    // Blocks grow to 64 KiB while the chunks follow one another.
    EXPECT_LE(file.reads.size(), size_t(bytes.size() / ChunkReader::MaxBlockBytes + 8));
    // Each read must start where the last one ended. The headers start at 36, 44 and so on, so a
    // block that ends at a multiple of 8 cuts one in half, and its first part has to be carried
    // over.
    for (size_t i = 1; i < file.reads.size(); ++i)
        EXPECT_EQ(file.reads[i].first, file.reads[i - 1].first + file.reads[i - 1].second) << "no byte read twice";
}

TEST(ChunkSearch, AJumpReadsOneSmallBlockAtTheNextHeader)
{
    WaveSpec s;
    s.before = {fillerChunk("LIST", 300000)};
    MemoryFile file{s.bytes(), {}, 0};
    ChunkReader reader = file.reader();
    WaveLayout w;
    ASSERT_TRUE(walkToData(reader, w).ok());
    EXPECT_EQ(w.dataOffset, 36 + 300008 + 8);
    ASSERT_EQ(file.reads.size(), 2u);
    // The body of 300000 bytes is skipped: the second read starts right at the "data" header,
    // 300044.
    EXPECT_EQ(file.reads[1].first, 36 + 300008);
    EXPECT_EQ(file.reads[1].second, ChunkReader::FirstBlockBytes);
}

TEST(ChunkSearch, AFailedReadKeepsNothingAndIsReadAgain)
{
    WaveSpec s;
    s.before = {fillerChunk("LIST", 10000)};
    MemoryFile file{s.bytes(), {}, 2};
    ChunkReader reader = file.reader();
    WaveLayout w;
    // The first read covers the start of the file; the second, at the header behind LIST, is the
    // one that fails.
    EXPECT_EQ(walkToData(reader, w).error, 57);
    EXPECT_FALSE(w.dataFound);
    // The same reader, asked again, reads that block again and goes on.
    std::optional<Chunk> data;
    ASSERT_TRUE(findChunk(reader, 36, "data", data).ok());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->bodyOffset(), 36 + 10008 + 8);
    // Two reads from the failed walk and two from this search. The block at the start had to be
    // fetched again as well, because the failure left the reader without one.
    ASSERT_EQ(file.reads.size(), 4u);
    EXPECT_EQ(file.reads[3].first, 36 + 10008);
}

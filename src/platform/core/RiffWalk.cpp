#include "platform/core/RiffWalk.h"

#include "platform/core/LittleEndian.h"
#include "platform/core/ReadOnlyFile.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {

namespace {
using le::byteAt;
using le::read16At;
using le::read32At;

ChunkId idAt(QByteArrayView b, qsizetype at)
{
    ChunkId r{};
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = char(byteAt(b, at + qsizetype(i)));
    return r;
}
} // namespace

bool idEquals(const ChunkId &a, const char (&text)[5])
{
    return std::memcmp(a.data(), text, 4) == 0;
}

bool isPrintableId(const ChunkId &id)
{
    return std::all_of(id.begin(), id.end(), [](char c) {
        const auto u = uint8_t(c);
        return u >= 0x20 && u <= 0x7E;
    });
}

RiffHeader parseRiffHeader(const QByteArray &b)
{
    RiffHeader h;
    h.RiffId = idAt(b, 0);
    h.RiffSize = read32At(b, 4);
    h.WaveId = idAt(b, 8);
    h.FmtId = idAt(b, 12);
    h.FmtLength = read32At(b, 16);
    return h;
}

FormatRecord parseFormatRecord(const QByteArray &b)
{
    FormatRecord f;
    f.FormatTag = int16_t(read16At(b, 0));
    f.Channels = int16_t(read16At(b, 2));
    f.SamplesPerSec = int32_t(read32At(b, 4));
    f.AvgBytesPerSec = int32_t(read32At(b, 8));
    f.BlockAlign = int16_t(read16At(b, 12));
    f.BitsPerSample = int16_t(read16At(b, 14));
    return f;
}

ChunkHeader parseChunkHeader(const QByteArray &b)
{
    ChunkHeader c;
    c.Id = idAt(b, 0);
    c.Size = read32At(b, 4);
    return c;
}

int64_t WaveLayout::dataBytesPresent() const
{
    if (!dataFound)
        return 0;
    const int64_t left = fileSize - dataOffset;
    if (left <= 0)
        return 0;
    return std::min<int64_t>(left, int64_t(dataSize));
}

Status readHeaderRecords(QIODevice &file, RiffHeader &riff, FormatRecord &format)
{
    QByteArray head;
    if (Status s = readDeviceAt(file, 0, RiffHeaderBytes + FormatRecordBytes, head); !s)
        return s;
    riff = parseRiffHeader(head);
    format = parseFormatRecord(head.mid(RiffHeaderBytes));
    return Status::success();
}

// ---- the reader ------------------------------------------------------------

ChunkReader::ChunkReader(ReadAt read, int64_t fileSize)
    : m_read(std::move(read))
    , m_fileSize(std::max<int64_t>(0, fileSize))
{}

Status ChunkReader::bytesAt(int64_t position, int64_t bytes, QByteArrayView &out)
{
    out = {};
    if (position < 0 || bytes < 0)
        return Status::failure(err::InvalidCall);
    // Nothing of the file lies there: no read.
    const int64_t wanted = std::min(bytes, m_fileSize - position);
    if (wanted <= 0)
        return Status::success();

    const int64_t blockEnd = m_blockStart + m_block.size();
    if (position < m_blockStart || position + wanted > blockEnd) {
        // A request that carries on from the block (a header across its end,
        // or the next one right after it) belongs to a run of small steps:
        // the bytes already held are kept, the read starts where they end and
        // reaches further each time. A jump starts small.
        const bool carriesOn = !m_block.isEmpty() && position >= m_blockStart && position <= blockEnd;
        m_nextBlockBytes = carriesOn ? std::min(m_nextBlockBytes * 2, MaxBlockBytes) : FirstBlockBytes;
        QByteArray kept = carriesOn ? m_block.sliced(qsizetype(position - m_blockStart)) : QByteArray();
        const int64_t readFrom = position + kept.size();
        const int64_t length =
            std::min(std::max(wanted - int64_t(kept.size()), m_nextBlockBytes), m_fileSize - readFrom);
        m_block.clear();
        m_blockStart = position;
        ++m_reads;
        QByteArray got;
        if (Status s = m_read(readFrom, length, got); !s)
            return s;
        kept.append(got);
        m_block = std::move(kept);
    }
    const int64_t at = position - m_blockStart;
    const int64_t have = std::min<int64_t>(wanted, m_block.size() - at);
    if (have > 0)
        out = QByteArrayView(m_block).sliced(qsizetype(at), qsizetype(have));
    return Status::success();
}

// ---- searching -------------------------------------------------------------

int64_t Chunk::bytesPresent(int64_t fileSize) const
{
    const int64_t left = fileSize - bodyOffset();
    if (left <= 0)
        return 0;
    return std::min<int64_t>(left, int64_t(size));
}

Status nextChunkOffset(ChunkReader &reader, const Chunk &chunk, int64_t &next)
{
    next = chunk.bodyOffset() + int64_t(chunk.size);
    if (chunk.size % 2 == 0)
        return Status::success();
    // A writer that follows the RIFF rule pads an odd chunk with one byte;
    // one that does not starts the next chunk right away. Skip the pad only
    // when the stated end holds no chunk id and the byte after it starts one.
    QByteArrayView probe;
    if (Status s = reader.bytesAt(next, 5, probe); !s)
        return s;
    if (probe.size() == 5 && !isPrintableId(idAt(probe, 0)) && isPrintableId(idAt(probe, 1)))
        next += 1;
    return Status::success();
}

Status findChunk(ChunkReader &reader, int64_t from, const char (&id)[5], std::optional<Chunk> &found)
{
    found.reset();
    // Every step moves forward by at least a chunk header, and the search
    // ends where fewer than 8 bytes are left, so it ends on every file.
    int64_t pos = std::max<int64_t>(0, from);
    for (;;) {
        QByteArrayView raw;
        if (Status s = reader.bytesAt(pos, ChunkHeaderBytes, raw); !s)
            return s;
        if (raw.size() < ChunkHeaderBytes)
            return Status::success();
        Chunk chunk;
        chunk.id = idAt(raw, 0);
        chunk.size = read32At(raw, 4);
        chunk.offset = pos;
        if (idEquals(chunk.id, id)) {
            found = chunk;
            return Status::success();
        }
        if (Status s = nextChunkOffset(reader, chunk, pos); !s)
            return s;
    }
}

Status readHeaderRecords(ChunkReader &reader, RiffHeader &riff, FormatRecord &format)
{
    QByteArrayView raw;
    if (Status s = reader.bytesAt(0, RiffHeaderBytes + FormatRecordBytes, raw); !s)
        return s;
    const QByteArray head = raw.toByteArray();
    riff = parseRiffHeader(head);
    format = parseFormatRecord(head.mid(RiffHeaderBytes));
    return Status::success();
}

Status walkToData(ChunkReader &reader, WaveLayout &out)
{
    RiffHeader riff;
    FormatRecord format;
    if (Status s = readHeaderRecords(reader, riff, format); !s) {
        out = WaveLayout{};
        out.fileSize = reader.fileSize();
        return s;
    }
    return walkToData(reader, riff, format, out);
}

Status walkToData(ChunkReader &reader, const RiffHeader &riff, const FormatRecord &format, WaveLayout &out)
{
    out = WaveLayout{};
    out.fileSize = reader.fileSize();
    out.riff = riff;
    out.format = format;

    // The format chunk's length as an unsigned size: only its bytes beyond 16
    // are skipped, so a length below 16 puts the first chunk at 36.
    const int64_t first = RiffHeaderBytes + std::max<int64_t>(int64_t(out.riff.FmtLength), FormatRecordBytes);
    std::optional<Chunk> data;
    if (Status s = findChunk(reader, first, "data", data); !s)
        return s;
    if (data) {
        out.dataFound = true;
        out.dataSize = data->size;
        out.dataOffset = data->bodyOffset();
    }
    return Status::success();
}

Status walkToData(const ReadAt &read, int64_t fileSize, WaveLayout &out)
{
    ChunkReader reader(read, fileSize);
    return walkToData(reader, out);
}

Status walkToData(QIODevice &file, WaveLayout &out)
{
    return walkToData(
        [&file](int64_t position, int64_t bytes, QByteArray &got) { return readDeviceAt(file, position, bytes, got); },
        file.size(), out);
}

Status walkToData(const QString &path, WaveLayout &out)
{
    ReadOnlyFile f;
    if (Status s = f.open(path); !s) {
        out = WaveLayout{};
        return s;
    }
    return walkToData([&f](int64_t position, int64_t bytes, QByteArray &got) { return f.readAt(position, bytes, got); },
                      f.size(), out);
}

} // namespace platform

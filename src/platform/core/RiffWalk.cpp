#include "platform/core/RiffWalk.h"

#include "platform/core/ReadOnlyFile.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
uint8_t byteAt(const QByteArray &b, qsizetype at)
{
    return at >= 0 && at < b.size() ? uint8_t(b[at]) : 0;
}
uint16_t u16(const QByteArray &b, qsizetype at)
{
    return uint16_t(byteAt(b, at) | (uint16_t(byteAt(b, at + 1)) << 8));
}
uint32_t u32(const QByteArray &b, qsizetype at)
{
    return uint32_t(u16(b, at)) | (uint32_t(u16(b, at + 2)) << 16);
}
ChunkId idAt(const QByteArray &b, qsizetype at)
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
    h.RiffSize = u32(b, 4);
    h.WaveId = idAt(b, 8);
    h.FmtId = idAt(b, 12);
    h.FmtLength = u32(b, 16);
    return h;
}

FormatRecord parseFormatRecord(const QByteArray &b)
{
    FormatRecord f;
    f.FormatTag = int16_t(u16(b, 0));
    f.Channels = int16_t(u16(b, 2));
    f.SamplesPerSec = int32_t(u32(b, 4));
    f.AvgBytesPerSec = int32_t(u32(b, 8));
    f.BlockAlign = int16_t(u16(b, 12));
    f.BitsPerSample = int16_t(u16(b, 14));
    return f;
}

ChunkHeader parseChunkHeader(const QByteArray &b)
{
    ChunkHeader c;
    c.Id = idAt(b, 0);
    c.Size = u32(b, 4);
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

Status walkToData(const ReadAt &read, int64_t fileSize, WaveLayout &out)
{
    out = WaveLayout{};
    out.fileSize = fileSize;

    QByteArray raw;
    if (Status s = read(0, RiffHeaderBytes + FormatRecordBytes, raw); !s)
        return s;
    out.riff = parseRiffHeader(raw);
    out.format = parseFormatRecord(raw.mid(RiffHeaderBytes));

    // The format chunk's length as an unsigned size: only its bytes beyond 16
    // are skipped, so a length below 16 puts the first chunk at 36.
    const uint32_t fmtLength = out.riff.FmtLength;
    int64_t pos = RiffHeaderBytes + std::max<int64_t>(int64_t(fmtLength), FormatRecordBytes);

    // Every step moves forward by at least a chunk header, and the walk ends
    // where fewer than 8 bytes could be read, so it ends on every file.
    for (;;) {
        if (Status s = read(pos, ChunkHeaderBytes, raw); !s)
            return s;
        if (raw.size() < ChunkHeaderBytes)
            return Status::success();
        const ChunkHeader chunk = parseChunkHeader(raw);
        if (idEquals(chunk.Id, "data")) {
            out.dataFound = true;
            out.dataSize = chunk.Size;
            out.dataOffset = pos + ChunkHeaderBytes;
            return Status::success();
        }
        int64_t next = pos + ChunkHeaderBytes + int64_t(chunk.Size);
        if (chunk.Size % 2 == 1) {
            // A writer that follows the RIFF rule pads an odd chunk with one
            // byte; one that does not starts the next chunk right away. Skip
            // the pad only when the stated end holds no chunk id and the
            // byte after it starts one.
            if (Status s = read(next, 5, raw); !s)
                return s;
            if (raw.size() == 5 && !isPrintableId(idAt(raw, 0)) && isPrintableId(idAt(raw, 1)))
                next += 1;
        }
        pos = next;
    }
}

Status walkToData(QIODevice &file, WaveLayout &out)
{
    return walkToData(
        [&file](int64_t position, int64_t bytes, QByteArray &got) {
            return readDeviceAt(file, position, bytes, got);
        },
        file.size(), out);
}

Status walkToData(const QString &path, WaveLayout &out)
{
    ReadOnlyFile f;
    if (Status s = f.open(path); !s) {
        out = WaveLayout{};
        return s;
    }
    return walkToData(
        [&f](int64_t position, int64_t bytes, QByteArray &got) { return f.readAt(position, bytes, got); },
        f.size(), out);
}

} // namespace platform

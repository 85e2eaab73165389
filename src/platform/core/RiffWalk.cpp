#include "platform/core/RiffWalk.h"

#include <QFile>
#include <QIODevice>

#include <cstring>

namespace platform {

namespace {
uint16_t u16(const QByteArray &b, int at)
{
    auto byte = [&](int i) -> uint16_t { return i < b.size() ? uint8_t(b[i]) : 0; };
    return uint16_t(byte(at) | (byte(at + 1) << 8));
}
uint32_t u32(const QByteArray &b, int at)
{
    return uint32_t(u16(b, at)) | (uint32_t(u16(b, at + 2)) << 16);
}
ChunkId id(const QByteArray &b, int at)
{
    ChunkId r{};
    for (int i = 0; i < 4; ++i)
        r[size_t(i)] = at + i < b.size() ? b[at + i] : '\0';
    return r;
}
bool printableId(const QByteArray &b, int at)
{
    if (at + 4 > b.size())
        return false;
    for (int i = 0; i < 4; ++i) {
        const auto c = uint8_t(b[at + i]);
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

// Reads up to n bytes at pos; returns what was there (short at the end).
Status readAt(QIODevice &f, int64_t pos, int64_t n, QByteArray &out)
{
    out.clear();
    if (!f.seek(pos))
        return Status::failure(err::DeviceIO);
    out = f.read(n);
    if (out.isNull() && n > 0 && f.atEnd())
        out = QByteArray();
    if (out.size() == 0 && n > 0 && !f.atEnd() && pos < f.size())
        return Status::failure(err::DeviceIO);
    return Status::success();
}
} // namespace

bool idEquals(const ChunkId &a, const char (&text)[5])
{
    return std::memcmp(a.data(), text, 4) == 0;
}

RiffHeader parseRiffHeader(const QByteArray &b)
{
    RiffHeader h;
    h.RiffId = id(b, 0);
    h.RiffSize = u32(b, 4);
    h.WaveId = id(b, 8);
    h.FmtId = id(b, 12);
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
    c.Id = id(b, 0);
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
    return std::min<int64_t>(left, dataSize);
}

Status readHeaderRecords(QIODevice &file, RiffHeader &riff, FormatRecord &format)
{
    QByteArray head;
    if (Status s = readAt(file, 0, RiffHeaderBytes + FormatRecordBytes, head); !s)
        return s;
    riff = parseRiffHeader(head);
    format = parseFormatRecord(head.mid(int(RiffHeaderBytes)));
    return Status::success();
}

Status walkToData(QIODevice &file, WaveLayout &out)
{
    out = WaveLayout{};
    out.fileSize = file.size();
    if (Status s = readHeaderRecords(file, out.riff, out.format); !s)
        return s;

    const uint32_t fmtLength = out.riff.FmtLength;
    int64_t pos = RiffHeaderBytes + (fmtLength > 16 ? int64_t(fmtLength) : 16);

    while (pos + ChunkHeaderBytes <= out.fileSize) {
        QByteArray raw;
        if (Status s = readAt(file, pos, ChunkHeaderBytes, raw); !s)
            return s;
        if (raw.size() < ChunkHeaderBytes)
            break;
        const ChunkHeader chunk = parseChunkHeader(raw);
        if (idEquals(chunk.Id, "data")) {
            out.dataFound = true;
            out.dataSize = chunk.Size;
            out.dataOffset = pos + ChunkHeaderBytes;
            return Status::success();
        }
        int64_t next = pos + ChunkHeaderBytes + int64_t(chunk.Size);
        if (chunk.Size % 2 == 1 && next + 1 + ChunkHeaderBytes <= out.fileSize) {
            // Is the chunk padded? Look at both candidate ids.
            QByteArray probe;
            if (Status s = readAt(file, next, 5, probe); !s)
                return s;
            if (!printableId(probe, 0) && printableId(probe, 1))
                next += 1;
        }
        pos = next;
    }
    return Status::success();
}

Status walkToData(const QString &path, WaveLayout &out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        out = WaveLayout{};
        return Status::failure(errorFromFileError(f.error(), path));
    }
    return walkToData(f, out);
}

} // namespace platform

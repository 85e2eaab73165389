#pragma once
// The wave file records and the one walk to the "data" chunk.
//
// Every reader of wave files in the program (header check, track time,
// conversion, maximisation, players) finds the samples through walkToData():
// read RiffHeader and FormatRecord at offset 0 (bytes past the end of the
// file read as zero), skip the format chunk's bytes beyond 16, then skip
// chunks until one is called "data".
//
// The walk only ever moves forward and stops when fewer than 8 bytes remain
// where the next chunk header would start, so a damaged size (0xFFFFFFF8,
// which a signed reading would turn into a step backwards) cannot loop. After
// a chunk of odd size it skips the RIFF pad byte only when the four bytes at
// the stated end are not a printable chunk id and the four one byte further
// are, so files written with and without padding both read.
//
// Sizes read from the file are unsigned 32-bit; positions are 64-bit.

#include "platform/core/ErrorCode.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QIODevice;

namespace platform {

using ChunkId = std::array<char, 4>;

bool idEquals(const ChunkId &id, const char (&text)[5]);

struct RiffHeader {                // 20 bytes at offset 0
    ChunkId RiffId{};              // "RIFF"
    uint32_t RiffSize = 0;
    ChunkId WaveId{};              // "WAVE"
    ChunkId FmtId{};               // "fmt ": the format chunk must come first
    uint32_t FmtLength = 0;        // compare through fmtLengthSigned()
    // The format chunk length as the header check compares it (signed:
    // 0x80000000 and above count as below 16).
    int32_t fmtLengthSigned() const { return int32_t(FmtLength); }
};

struct FormatRecord {              // 16 bytes at offset 20
    int16_t FormatTag = 0;         // 1 = PCM
    int16_t Channels = 0;
    int32_t SamplesPerSec = 0;
    int32_t AvgBytesPerSec = 0;
    int16_t BlockAlign = 0;
    int16_t BitsPerSample = 0;
};

struct ChunkHeader {               // 8 bytes
    ChunkId Id{};
    uint32_t Size = 0;
};

inline constexpr int64_t RiffHeaderBytes = 20;
inline constexpr int64_t FormatRecordBytes = 16;
inline constexpr int64_t ChunkHeaderBytes = 8;
inline constexpr int64_t CanonicalHeaderBytes = 44;

// Decoding of the fixed records from raw bytes, field by field, little-endian
// (missing bytes read as zero; bytes beyond the record are ignored).
RiffHeader parseRiffHeader(const QByteArray &bytes);     // bytes 0..19
FormatRecord parseFormatRecord(const QByteArray &bytes); // bytes 20..35 of the file, given as 16 bytes
ChunkHeader parseChunkHeader(const QByteArray &bytes);

// True when all four bytes are printable ASCII (0x20 to 0x7E).
bool isPrintableId(const ChunkId &id);

// What the walk found.
struct WaveLayout {
    RiffHeader riff;
    FormatRecord format;
    bool dataFound = false;    // false: no "data" chunk before the end of the file
    uint32_t dataSize = 0;     // as the "data" chunk states it (may pass the end of the file)
    int64_t dataOffset = 0;    // first sample byte (0 when dataFound is false)
    int64_t fileSize = 0;      // bytes in the file when it was walked
    // The data bytes that are really present in the file.
    int64_t dataBytesPresent() const;
};

// Reads the first 36 bytes (RiffHeader and FormatRecord) of an open device.
// Returns an error number when a read fails.
Status readHeaderRecords(QIODevice &file, RiffHeader &riff, FormatRecord &format);

// Reads up to `bytes` bytes at `position` into `out`; fewer (none) at or past
// the end of the file is not a failure. Returns an error number on failure.
// A caller may wrap its reads this way to run its error convention (retry
// questions) around each single read of the walk.
using ReadAt = std::function<Status(int64_t position, int64_t bytes, QByteArray &out)>;

// The walk over any reader; `fileSize` only fills WaveLayout::fileSize. A
// missing "data" chunk is not an error: dataFound stays false. Returns the
// first failing read's error number (the layout then holds what was found).
Status walkToData(const ReadAt &read, int64_t fileSize, WaveLayout &out);

// Walks an open, readable, seekable device to its "data" chunk. Reads go
// through readDeviceAt, so injected faults apply.
Status walkToData(QIODevice &file, WaveLayout &out);

// Opens `path` read-only (ReadOnlyFile) and walks it.
Status walkToData(const QString &path, WaveLayout &out);

} // namespace platform

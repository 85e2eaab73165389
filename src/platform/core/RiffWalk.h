#pragma once
// The wave file records and the one chunk walk of the program.
//
// Every reader of wave files in the program (header check, track time,
// conversion, maximisation, players) finds its chunks through this walk:
// walkToData() reads RiffHeader and FormatRecord at offset 0 (bytes past the
// end of the file read as zero), skips the format chunk's bytes beyond 16,
// then searches for the chunk called "data"; findChunk() searches for any
// named chunk from any position, so a reader that accepts the chunks in any
// order (the format chunk need not come first) uses the same steps.
//
// A search only ever moves forward and stops when fewer than 8 bytes remain
// in the file where the next chunk header would start, so a damaged size
// (0xFFFFFFF8, which a signed reading would turn into a step backwards)
// cannot loop and no position it reports lies past the end of the file.
// After a chunk of odd size it skips the RIFF pad byte only when the four
// bytes at the stated end are not a printable chunk id and the four one byte
// further are, so files written with and without padding both read.
//
// The file is read through a ChunkReader: one read fills a block, and every
// chunk header inside that block is taken from memory, so a file of millions
// of small chunks costs a few hundred reads, not millions.
//
// Sizes read from the file are unsigned 32-bit; positions are 64-bit.

#include "platform/core/ErrorCode.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QIODevice;

namespace platform {

using ChunkId = std::array<char, 4>;

bool idEquals(const ChunkId &id, const char (&text)[5]);

struct RiffHeader {   // 20 bytes at offset 0
    ChunkId RiffId{}; // "RIFF"
    uint32_t RiffSize = 0;
    ChunkId WaveId{};       // "WAVE"
    ChunkId FmtId{};        // "fmt ": the format chunk must come first
    uint32_t FmtLength = 0; // compare through fmtLengthSigned()
    // The format chunk length as the header check compares it (signed:
    // 0x80000000 and above count as below 16).
    int32_t fmtLengthSigned() const { return int32_t(FmtLength); }
};

struct FormatRecord {      // 16 bytes at offset 20
    int16_t FormatTag = 0; // 1 = PCM
    int16_t Channels = 0;
    int32_t SamplesPerSec = 0;
    int32_t AvgBytesPerSec = 0;
    int16_t BlockAlign = 0;
    int16_t BitsPerSample = 0;
};

struct ChunkHeader { // 8 bytes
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
    bool dataFound = false; // false: no "data" chunk before the end of the file
    uint32_t dataSize = 0;  // as the "data" chunk states it (may pass the end of the file)
    int64_t dataOffset = 0; // first sample byte (0 when dataFound is false)
    int64_t fileSize = 0;   // bytes in the file when it was walked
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

// Reads a file for the walk, a block at a time. A request that lies inside
// the block held is answered from memory; any other is one read of a new
// block starting at the requested position: small after a jump (a chunk
// skipped), doubling while the requests follow one another (a run of small
// chunks), and never past `fileSize`. A failed read keeps nothing, so the
// same request reads again.
class ChunkReader {
public:
    static constexpr int64_t FirstBlockBytes = 4096;
    static constexpr int64_t MaxBlockBytes = 65536;

    ChunkReader(ReadAt read, int64_t fileSize);

    // The bytes at [position, position + bytes) that the file holds (fewer
    // at its end, none past it). `out` stays valid until the next call.
    Status bytesAt(int64_t position, int64_t bytes, QByteArrayView &out);

    int64_t fileSize() const { return m_fileSize; }
    // Reads made so far (each one block).
    int64_t reads() const { return m_reads; }

private:
    ReadAt m_read;
    int64_t m_fileSize = 0;
    QByteArray m_block;
    int64_t m_blockStart = 0;
    int64_t m_nextBlockBytes = FirstBlockBytes;
    int64_t m_reads = 0;
};

// Where the chunks of a RIFF form begin: right after "RIFF", its size and the
// form type.
inline constexpr int64_t FirstChunkOffset = 12;

// A chunk header found in the file.
struct Chunk {
    ChunkId id{};
    uint32_t size = 0;  // as the header states it (may pass the end of the file)
    int64_t offset = 0; // of its 8-byte header
    int64_t bodyOffset() const { return offset + ChunkHeaderBytes; }
    // The body bytes that are really present in a file of `fileSize` bytes.
    int64_t bytesPresent(int64_t fileSize) const;
};

// Searches forward from `from` for the first chunk called `id` (compared
// exactly), stepping over every other chunk by its size and the pad rule.
// `found` is empty when the file ends first. Returns the first failing
// read's error number.
Status findChunk(ChunkReader &reader, int64_t from, const char (&id)[5], std::optional<Chunk> &found);

// Where the chunk after `chunk` starts: past its body and, after an odd size,
// past a pad byte under the pad rule.
Status nextChunkOffset(ChunkReader &reader, const Chunk &chunk, int64_t &next);

// RiffHeader and FormatRecord from the first 36 bytes (missing bytes read as
// zero).
Status readHeaderRecords(ChunkReader &reader, RiffHeader &riff, FormatRecord &format);

// The walk to the "data" chunk over a reader. A missing "data" chunk is not
// an error: dataFound stays false. Returns the first failing read's error
// number (the layout then holds what was found).
Status walkToData(ChunkReader &reader, WaveLayout &out);

// The same walk after RiffHeader and FormatRecord were read from the
// reader's file (by a check that reads them first): they are not read again.
Status walkToData(ChunkReader &reader, const RiffHeader &riff, const FormatRecord &format, WaveLayout &out);

// The same over any reader; `fileSize` bounds the walk and fills
// WaveLayout::fileSize.
Status walkToData(const ReadAt &read, int64_t fileSize, WaveLayout &out);

// Walks an open, readable, seekable device to its "data" chunk. Reads go
// through readDeviceAt, so injected faults apply.
Status walkToData(QIODevice &file, WaveLayout &out);

// Opens `path` read-only (ReadOnlyFile) and walks it.
Status walkToData(const QString &path, WaveLayout &out);

} // namespace platform

// The chunk walk and the header tests over any bytes: every walk ends inside
// the file, reads nothing outside it, and finds the same chunks however the
// file is read.

#include "FuzzCheck.h"

#include "platform/core/RiffWalk.h"
#include "shared/core/HeaderTests.h"
#include "shared/core/WaveTime.h"

#include <QBuffer>

#include <cstdint>
#include <cstring>
#include <optional>

using namespace platform;

namespace {

struct MemoryFile {
    QByteArray bytes;
    int64_t reads = 0;
    ChunkReader reader()
    {
        return ChunkReader(
            [this](int64_t position, int64_t count, QByteArray &out) {
                ++reads;
                FUZZ_CHECK(position >= 0 && count > 0 && position + count <= bytes.size());
                out = bytes.mid(qsizetype(position), qsizetype(count));
                return Status::success();
            },
            bytes.size());
    }
};

void checkChunk(const std::optional<Chunk> &chunk, int64_t from, int64_t size)
{
    if (!chunk)
        return;
    FUZZ_CHECK(chunk->offset >= from);
    FUZZ_CHECK(chunk->bodyOffset() <= size);
    FUZZ_CHECK(chunk->bytesPresent(size) >= 0 && chunk->bytesPresent(size) <= size - chunk->bodyOffset());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MemoryFile file{QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))};
    const int64_t fileSize = file.bytes.size();

    // The walk to the samples.
    ChunkReader reader = file.reader();
    WaveLayout walked;
    FUZZ_CHECK(walkToData(reader, walked).ok());
    FUZZ_CHECK(walked.fileSize == fileSize);
    if (walked.dataFound) {
        FUZZ_CHECK(walked.dataOffset >= 44 && walked.dataOffset <= fileSize);
    } else {
        FUZZ_CHECK(walked.dataOffset == 0 && walked.dataSize == 0);
    }
    const int64_t present = walked.dataBytesPresent();
    FUZZ_CHECK(present >= 0 && present <= fileSize - walked.dataOffset);
    // Each read starts at a chunk header at least 8 bytes past the last one.
    FUZZ_CHECK(file.reads <= fileSize / 8 + 2);

    // The same walk through a device.
    QBuffer device;
    device.setData(file.bytes);
    device.open(QIODevice::ReadOnly);
    WaveLayout throughDevice;
    FUZZ_CHECK(walkToData(device, throughDevice).ok());
    FUZZ_CHECK(throughDevice.dataFound == walked.dataFound);
    FUZZ_CHECK(throughDevice.dataOffset == walked.dataOffset);
    FUZZ_CHECK(throughDevice.dataSize == walked.dataSize);

    // A player's search: the format chunk anywhere, then the samples after it.
    ChunkReader search = file.reader();
    std::optional<Chunk> fmt;
    FUZZ_CHECK(findChunk(search, FirstChunkOffset, "fmt ", fmt).ok());
    checkChunk(fmt, FirstChunkOffset, fileSize);
    if (fmt) {
        int64_t next = 0;
        FUZZ_CHECK(nextChunkOffset(search, *fmt, next).ok());
        FUZZ_CHECK(next > fmt->offset);
        std::optional<Chunk> samples;
        FUZZ_CHECK(findChunk(search, next, "data", samples).ok());
        checkChunk(samples, next, fileSize);
    }
    // Any name from anywhere.
    if (size >= 5) {
        char id[5] = {};
        std::memcpy(id, data + 1, 4);
        const int64_t from = int64_t(data[0]) * 3 - 20;
        std::optional<Chunk> any;
        FUZZ_CHECK(findChunk(search, from, id, any).ok());
        checkChunk(any, std::max<int64_t>(0, from), fileSize);
    }

    // The header tests and the track time take any records.
    const int text = shared::headerFault(walked.riff, walked.format);
    FUZZ_CHECK(text == 0 || (text >= 147 && text <= 154));
    // A time, when there is one, counts only the data bytes the file holds.
    if (const std::optional<double> seconds = shared::trackSeconds(walked)) {
        FUZZ_CHECK(*seconds >= 0.0);
        FUZZ_CHECK(*seconds <= double(walked.fileSize));
    }
    return 0;
}

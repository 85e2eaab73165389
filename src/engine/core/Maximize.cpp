/*
 * Normalises the data of a finished wave file in two passes over the same byte range. The first
 * pass opens the file for reading and gathers each channel's extremes; the gains follow from
 * those, and the second pass reopens the file and reads, scales and writes back one block at a
 * time. The data offset, the whole-frame length and one buffer are shared by both passes. A step
 * that does not complete ends the run through `abort`, which removes the file.
 */
#include "engine/core/Maximize.h"

#include "engine/core/BlockWalk.h"
#include "engine/core/EngineFile.h"
#include "engine/core/GainKernels.h"
#include "platform/core/BlockBuffer.h"
#include "platform/core/FileSystem.h"
#include "platform/core/RiffWalk.h"

#include <algorithm>

namespace engine {

namespace {

using platform::Status;
namespace err = platform::err;

} // namespace

StepOutcome Maximize(const QString &fileName, int bits, int channels, StepSequence &steps, const QString &faultPath)
{
    const shared::ErrorRow &row = shared::rows::Maximize;
    shared::Asker &asker = steps.asker();
    EngineFile file(fileName, faultPath);
    // Closes the file before deleting it and hands the outcome back unchanged; the result of the
    // deletion is dropped so that it cannot replace the reason for stopping.
    auto abort = [&](StepOutcome o) {
        file.close();
        (void)platform::deleteFile(fileName);
        return o;
    };

    // ---- peak search ----
    steps.start(captions::PeakSearch, colours::PeakSearch, true);
    platform::WaveLayout layout;
    if (StepOutcome o = runStep(row, asker,
                                [&] {
                                    if (Status s = file.open(EngineFile::Mode::Read); !s)
                                        return s.error;
                                    return platform::walkToData(file.device(), layout).error;
                                });
        !o.completed())
        return abort(o);
    // Also guards the division below: zero channels would make `frameBytes` zero.
    if (!((bits == 8 || bits == 16) && (channels == 1 || channels == 2)))
        return StepOutcome::done();
    // The walk can succeed without meeting a data chunk, so its absence is turned into an error
    // here and goes through the same row as a failed read.
    if (StepOutcome o = runStep(row, asker, [&] { return layout.dataFound ? 0 : err::InputPastEnd; }); !o.completed())
        return abort(o);

    // Whole frames only: a trailing partial frame stays as it is.
    const int64_t frameBytes = int64_t(channels) * bits / 8;
    // Integer division drops the partial frame: 10 data bytes of 16-bit stereo (4 bytes a frame)
    // give 10 / 4 * 4 = 8.
    const int64_t total = layout.dataBytesPresent() / frameBytes * frameBytes;
    const int64_t start = layout.dataOffset;
    platform::BlockBuffer buffer(size_t(std::min<int64_t>(total, BlockBytes)));

    Peak16 peaks16[2];
    Peak8 peaks8[2];
    StepOutcome o = walkBlocks(total, steps, row, [&](int64_t offset, int64_t bytes) {
        if (Status s = file.seek(start + offset); !s)
            return s.error;
        if (Status s = file.read(buffer.data(), bytes); !s)
            return s.error;
        // The peaks of a block are merged only once it has been read whole,
        // so a retried read counts nothing twice (maxima are idempotent
        // anyway).
        if (bits == 16)
            scanPeaks16(buffer.data(), bytes, channels, peaks16);
        else
            scanPeaks8(buffer.data(), bytes, channels, peaks8);
        return 0;
    });
    if (!o.completed())
        return abort(o);
    file.close();

    // ---- gain ----
    steps.start(captions::Gain, colours::Gain, true);
    float gains[2];
    for (int c = 0; c < 2; ++c)
        gains[c] = bits == 16 ? gainFor(peaks16[c]) : gainFor(peaks8[c]);
    // The tables serve 8-bit data only, so 16-bit files pass 0 channels.
    const Gain8Tables tables8(gains, bits == 8 ? channels : 0);

    // One handle opened for reading and writing rewrites the samples in
    // place: the header and everything around the data stay byte for byte.
    if (StepOutcome opened = runStep(row, asker, [&] { return file.open(EngineFile::Mode::ReadWrite).error; });
        !opened.completed())
        return abort(opened);
    o = walkBlocks(total, steps, row, [&](int64_t offset, int64_t bytes) {
        if (Status s = file.seek(start + offset); !s)
            return s.error;
        if (Status s = file.read(buffer.data(), bytes); !s)
            return s.error;
        const bool inRange = bits == 16 ? applyGain16(buffer.data(), bytes, channels, gains)
                                        : applyGain8(buffer.data(), bytes, channels, tables8);
        // Leaves before the write, because the buffer's contents are unspecified once a result is
        // out of range.
        if (!inRange)
            return err::Overflow;
        // Reading moved the position past the block; without this second seek the scaled samples
        // would land on the next one.
        if (Status s = file.seek(start + offset); !s)
            return s.error;
        return file.write(buffer.data(), bytes).error;
    });
    if (!o.completed())
        return abort(o);
    file.close();
    return StepOutcome::done();
}

} // namespace engine

#include "engine/core/Execute.h"

#include "engine/core/BlockWalk.h"
#include "engine/core/EngineFile.h"
#include "engine/core/GainKernels.h"
#include "engine/core/Maximize.h"
#include "engine/core/Resample.h"
#include "platform/core/BlockBuffer.h"
#include "platform/core/FileSystem.h"
#include "platform/core/PartialOutput.h"
#include "platform/core/RiffWalk.h"

namespace engine {

namespace {

using platform::Status;
namespace err = platform::err;

// Error for an input without a "data" chunk: the walk reached the end of the
// file without finding the samples.
constexpr int NoDataChunk = err::InputPastEnd;

// Closes both files and removes the output by its exact path.
void discardOutput(EngineFile &input, EngineFile &output, const QString &outputPath)
{
    input.close();
    output.close();
    (void)platform::deleteFile(outputPath);
}

} // namespace

StepOutcome Execute(const ConversionRequest &request, StepObserver &observer, int64_t *convertedBytes)
{
    const shared::ErrorRow &row = shared::rows::Execute;
    shared::Asker &asker = observer.asker();
    EngineFile input(request.inputFile);
    // Every byte goes to the output's temporary file, which takes the
    // output's name only once it is whole; the fault seam knows it by the
    // output's name.
    platform::PartialOutput partial(request.outputFile);
    EngineFile output(partial.path(), request.outputFile);
    auto abort = [&](StepOutcome o) {
        discardOutput(input, output, request.outputFile);
        partial.discard();
        return o;
    };

    // An output that is the input (by another spelling or a link) would be
    // emptied before a byte of it was read: refused before anything is
    // opened, and nothing is deleted.
    if (platform::isSameFile(request.inputFile, request.outputFile))
        return refuseStep(row, asker, err::PathFileAccess);

    // Everything that can refuse the file is settled before the output is
    // created, so a refused file leaves nothing behind.
    if (StepOutcome o = runStep(row, asker, [&] { return input.open(EngineFile::Mode::Read).error; });
        !o.completed())
        return abort(o);
    platform::WaveLayout layout;
    if (StepOutcome o = runStep(row, asker, [&] { return platform::walkToData(input.device(), layout).error; });
        !o.completed())
        return abort(o);

    SizePlan sizes;
    const OutputFormat out = request.outputFormat();
    InputFormat in;
    in.bits = layout.format.BitsPerSample == 16 ? 16 : 8;
    in.sampleRate = layout.format.SamplesPerSec;
    const std::optional<ChannelPlan> plan = makeChannelPlan(request);
    const StepOutcome checked = runStep(row, asker, [&] {
        if (!layout.dataFound)
            return NoDataChunk;
        // A word outside the set must not pass as a header-only success.
        if (!plan)
            return err::InvalidCall;
        return computeSizes(in, out, layout.dataOffset, layout.dataBytesPresent(), request, sizes).error;
    });
    if (!checked.completed())
        return abort(checked);
    if (convertedBytes)
        *convertedBytes = sizes.inputBytes;

    const WaveHeader header{out, sizes.dataSize};
    const auto headerBytes = header.bytes();
    if (StepOutcome o = runStep(row, asker, [&] {
            if (Status s = partial.create(); !s)
                return s.error;
            if (Status s = output.open(EngineFile::Mode::ReadWrite); !s)
                return s.error;
            // The most the file ever holds: a full disk shows here, before
            // any work.
            const int64_t most = WaveHeaderBytes + std::max<int64_t>(sizes.generatedBytes, sizes.dataSize);
            if (Status s = platform::reserveFileSpace(output.device(), most); !s)
                return s.error;
            if (Status s = output.seek(0); !s)
                return s.error;
            return output.write(headerBytes.data(), WaveHeaderBytes).error;
        });
        !o.completed())
        return abort(o);

    const bool ratesDiffer = in.sampleRate != out.sampleRate;
    StepSequence steps(observer, stepCountSuffix(ratesDiffer, request.highQuality));
    steps.start(captions::Generation, colours::Generation, true);

    const BlockKernel kernel = selectKernel(in.bits, out.bits, *plan);
    const int64_t inFrame = in.frameBytes();
    const int64_t outPerFrame = out.blockAlign();
    const int64_t blockCapacity = std::min<int64_t>(sizes.inputBytes, BlockBytes);
    // Maximisation at the input's rate needs no written samples to find its
    // peaks: the first pass converts and measures, and the gain pass
    // converts again and writes each sample once, already scaled. Both
    // passes run the same kernel on the same input, so the bytes are those
    // of converting, then rescaling the converted file.
    const bool measureOnly = request.highQuality && !ratesDiffer;
    Peak16 peaks16[2];
    Peak8 peaks8[2];
    {
        // Both buffers in one allocation: with huge pages, one page fault.
        platform::BlockBuffer buffers(size_t(blockCapacity + blockCapacity / inFrame * outPerFrame));
        uint8_t *const inBuffer = buffers.data();
        uint8_t *const outBuffer = buffers.data() + blockCapacity;

        const StepOutcome generated = walkBlocks(sizes.inputBytes, steps, row, [&](int64_t offset, int64_t bytes) {
            // Both files are sought to the block's start, so a retry repeats
            // the whole block.
            if (Status s = input.seek(sizes.inputOffset + offset); !s)
                return s.error;
            if (Status s = input.read(inBuffer, bytes); !s)
                return s.error;
            // No kernel runs on zero frames (an empty data chunk, one
            // shorter than a frame, an empty audio-test range): there is no
            // buffer then.
            const size_t produced = bytes >= inFrame ? kernel(inBuffer, size_t(bytes), outBuffer, *plan) : 0;
            if (measureOnly) {
                // The peaks of a block are merged only once it is whole, and
                // maxima are idempotent: a retried block counts nothing twice.
                if (out.bits == 16)
                    scanPeaks16(outBuffer, int64_t(produced), out.channels, peaks16);
                else
                    scanPeaks8(outBuffer, int64_t(produced), out.channels, peaks8);
                return 0;
            }
            if (Status s = output.seek(WaveHeaderBytes + offset / inFrame * outPerFrame); !s)
                return s.error;
            return output.write(outBuffer, int64_t(produced)).error;
        });
        if (!generated.completed())
            return abort(generated);
    }

    if (measureOnly) {
        const shared::ErrorRow &gainRow = shared::rows::Maximize;
        // The peak search was the first pass: its step shows its points at once.
        steps.start(captions::PeakSearch, colours::PeakSearch, true);
        if (StepOutcome o = walkBlocks(sizes.generatedBytes, steps, gainRow, [](int64_t, int64_t) { return 0; });
            !o.completed())
            return abort(o);

        steps.start(captions::Gain, colours::Gain, true);
        float gains[2];
        for (int c = 0; c < 2; ++c)
            gains[c] = out.bits == 16 ? gainFor(peaks16[c]) : gainFor(peaks8[c]);
        const Gain8Tables tables8(gains, out.bits == 8 ? out.channels : 0);
        // The blocks are those of the output, as for a rewrite of the
        // converted file: each takes the input frames that make it.
        const int64_t outCapacity = std::min<int64_t>(sizes.generatedBytes, BlockBytes);
        const int64_t inCapacity = outCapacity / outPerFrame * inFrame;
        platform::BlockBuffer buffers(size_t(inCapacity + outCapacity));
        uint8_t *const inBuffer = buffers.data();
        uint8_t *const outBuffer = buffers.data() + inCapacity;
        const StepOutcome scaled = walkBlocks(sizes.generatedBytes, steps, gainRow, [&](int64_t offset, int64_t bytes) {
            if (bytes <= 0)
                return 0;
            const int64_t inBytes = bytes / outPerFrame * inFrame;
            if (Status s = input.seek(sizes.inputOffset + offset / outPerFrame * inFrame); !s)
                return s.error;
            if (Status s = input.read(inBuffer, inBytes); !s)
                return s.error;
            kernel(inBuffer, size_t(inBytes), outBuffer, *plan);
            const bool inRange = out.bits == 16 ? applyGain16(outBuffer, bytes, out.channels, gains)
                                                : applyGain8(outBuffer, bytes, out.channels, tables8);
            if (!inRange)
                return int(err::Overflow);
            if (Status s = output.seek(WaveHeaderBytes + offset); !s)
                return s.error;
            return output.write(outBuffer, bytes).error;
        });
        if (!scaled.completed())
            return abort(scaled);
    }
    input.close();
    output.close();

    if (ratesDiffer) {
        const float ratio = float(out.sampleRate) / float(in.sampleRate);
        const StepOutcome resampled = Resample(partial.path(), ratio, out, steps, request.outputFile);
        if (!resampled.completed())
            return abort(resampled);
        if (request.highQuality) {
            const StepOutcome maximized = Maximize(partial.path(), out.bits, out.channels, steps, request.outputFile);
            if (!maximized.completed())
                return abort(maximized);
        }
    }
    if (StepOutcome o = runStep(row, asker, [&] { return partial.commit().error; }); !o.completed())
        return abort(o);
    return StepOutcome::done();
}

} // namespace engine

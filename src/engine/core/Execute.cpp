#include "engine/core/Execute.h"

#include "engine/core/BlockWalk.h"
#include "engine/core/EngineFile.h"
#include "engine/core/Maximize.h"
#include "engine/core/Resample.h"
#include "platform/core/BlockBuffer.h"
#include "platform/core/FileSystem.h"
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
    QFile::remove(outputPath);
}

} // namespace

StepOutcome Execute(const ConversionRequest &request, StepObserver &observer, int64_t *convertedBytes)
{
    const shared::ErrorRow &row = shared::rows::Execute;
    shared::Asker &asker = observer.asker();
    EngineFile input(request.inputFile);
    EngineFile output(request.outputFile);
    auto abort = [&](StepOutcome o) {
        discardOutput(input, output, request.outputFile);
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
            if (Status s = output.open(EngineFile::Mode::WriteTruncate); !s)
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
    // Both buffers in one allocation: with huge pages, one page fault.
    platform::BlockBuffer buffers(size_t(blockCapacity + blockCapacity / inFrame * outPerFrame));
    uint8_t *const inBuffer = buffers.data();
    uint8_t *const outBuffer = buffers.data() + blockCapacity;

    const StepOutcome generated = walkBlocks(sizes.inputBytes, steps, row, [&](int64_t offset, int64_t bytes) {
        // Both files are sought to the block's start, so a retry repeats the
        // whole block.
        if (Status s = input.seek(sizes.inputOffset + offset); !s)
            return s.error;
        if (Status s = input.read(inBuffer, bytes); !s)
            return s.error;
        // No kernel runs on zero frames (an empty data chunk, one shorter
        // than a frame, an empty audio-test range): there is no buffer then.
        const size_t produced = bytes >= inFrame ? kernel(inBuffer, size_t(bytes), outBuffer, *plan) : 0;
        if (Status s = output.seek(WaveHeaderBytes + offset / inFrame * outPerFrame); !s)
            return s.error;
        return output.write(outBuffer, int64_t(produced)).error;
    });
    if (!generated.completed())
        return abort(generated);
    input.close();
    output.close();
    buffers = platform::BlockBuffer();

    if (ratesDiffer) {
        const float ratio = float(out.sampleRate) / float(in.sampleRate);
        const StepOutcome resampled = Resample(request.outputFile, ratio, out, steps);
        if (!resampled.completed()) {
            QFile::remove(request.outputFile);
            return resampled;
        }
    }
    if (request.highQuality)
        return Maximize(request.outputFile, out.bits, out.channels, steps);
    return StepOutcome::done();
}

} // namespace engine

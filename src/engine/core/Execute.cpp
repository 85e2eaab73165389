#include "engine/core/Execute.h"

#include "engine/core/BlockWalk.h"
#include "engine/core/EngineFile.h"
#include "engine/core/OutputChecks.h"
#include "engine/core/PiecePipeline.h"
#include "engine/core/Resample.h"
#include "platform/core/FileSystem.h"
#include "platform/core/PartialOutput.h"
#include "platform/core/RiffWalk.h"
#include "shared/core/Language.h"

#include <optional>

namespace engine {

namespace {

using platform::Status;
namespace err = platform::err;

// Error for an input without a "data" chunk: the walk reached the end of the
// file without finding the samples.
constexpr int NoDataChunk = err::InputPastEnd;

// Closes both files. The output's old file, if any, was never touched: only
// the partial (removed by its owner) held this run's bytes.
void discardOutput(EngineFile &input, EngineFile &output)
{
    input.close();
    output.close();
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
    // The pieces on their way through the workers, once the files are open
    // (see below). Everything the workers use is the pipeline's own or the
    // files above, so they end, on every way out, before any of it goes;
    // they end before the files close.
    std::optional<PiecePipeline> pipeline;
    auto abort = [&](StepOutcome o) {
        pipeline.reset();
        discardOutput(input, output);
        partial.discard();
        return o;
    };

    // An output the system cannot name, the input itself or a folder is
    // refused in words before anything is opened, and nothing is deleted.
    if (const std::optional<OutputRefusal> refused = refusedOutput(request.inputFile, request.outputFile))
        return StepOutcome::failed(shared::ReportInWords(row, refused->error, refusalWords(*refused), asker));
    // Another conversion is writing this output now: its partial stays, and
    // so does the file under the output's name.
    if (partial.writtenElsewhere())
        return StepOutcome::failed(shared::ReportInWords(
            row, err::PermissionDenied,
            shared::GetLocalString(shared::txt::OutputInUse) + QStringLiteral("\r\n\r\n") + request.outputFile, asker));

    // Everything that can refuse the file is settled before the output is
    // created, so a refused file leaves nothing behind.
    if (StepOutcome o = runStep(row, asker, [&] { return input.open(EngineFile::Mode::Read).error; }); !o.completed())
        return abort(o);
    platform::WaveLayout layout;
    if (StepOutcome o = runStep(row, asker, [&] { return platform::walkToData(input.device(), layout).error; });
        !o.completed())
        return abort(o);

    SizePlan sizes;
    const OutputFormat out = request.format;
    InputFormat in;
    in.bits = layout.format.BitsPerSample == 16 ? 16 : 8;
    in.sampleRate = layout.format.SamplesPerSec;
    const std::optional<ChannelPlan> plan = makeChannelPlan(request);
    const int sizeError = [&] {
        if (!layout.dataFound)
            return NoDataChunk;
        // A word outside the set must not pass as a header-only success.
        if (!plan)
            return err::InvalidCall;
        return computeSizes(in, out, layout.dataOffset, layout.dataBytesPresent(), request, sizes).error;
    }();
    if (sizeError == err::Overflow) {
        // The output's sizes would not fit the RIFF fields: said in words,
        // naming the file that is too large, the input itself when even it
        // passes what the fields can count.
        const bool inputTooLarge = layout.dataOffset + layout.dataBytesPresent() - 8 > int64_t(UINT32_MAX);
        const QString words = inputTooLarge
            ? shared::GetLocalString(shared::txt::InputTooLarge) + QStringLiteral("\r\n\r\n") + request.inputFile
            : shared::GetLocalString(shared::txt::OutputTooLarge) + QStringLiteral("\r\n\r\n") + request.outputFile;
        return abort(StepOutcome::failed(shared::ReportInWords(row, sizeError, words, asker)));
    }
    if (sizeError != 0)
        return abort(refuseStep(row, asker, sizeError));
    if (convertedBytes)
        *convertedBytes = sizes.inputBytes;

    const WaveHeader header{out, sizes.dataSize};
    const auto headerBytes = header.bytes();
    if (StepOutcome o = runStep(row, asker,
                                [&] {
                                    if (Status s = partial.create(); !s)
                                        return s.error;
                                    if (Status s = output.open(EngineFile::Mode::ReadWrite); !s)
                                        return s.error;
                                    // The most the file ever holds: a full disk shows here, before
                                    // any work.
                                    const int64_t most = WaveHeaderBytes + int64_t(sizes.dataSize);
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

    // The converted frames go through the resampler and the gain on their
    // way to the file, piece by piece: no sample is written before it is
    // final, and memory stays flat whatever the ratio.
    pipeline.emplace(input, output, in, out, sizes, *plan);
    const WorkBehind behind = pipeline->behind();

    // With high quality the first pass only measures the final samples'
    // peaks; the gain pass produces them again and writes each once, already
    // scaled. Both passes run the same kernels on the same input, so the
    // bytes are those of converting, resampling, then rescaling the file.
    const bool measureOnly = request.highQuality;
    // Whose work a failure in a pass was. When the rates differ the
    // resampler chooses the input frames each piece reads and makes the
    // frames written, so those reads and writes are resampling's work, in
    // either pass; the gain's own arithmetic is maximisation's.
    const shared::ErrorRow &sampleRow = ratesDiffer ? shared::rows::Resample : row;
    const auto generate = [&](int64_t offset, int64_t bytes) {
        // A retry repeats the whole block: every piece reads and writes at
        // its own position.
        const int64_t first = offset / in.frameBytes();
        const StreamResampler::Range made = pipeline->outputOf(first, first + bytes / in.frameBytes());
        return pipeline->produce(made.first, made.end,
                                 measureOnly ? PiecePipeline::End::Measure : PiecePipeline::End::Write);
    };
    const RowOf sampleRowOf = [&](int) -> const shared::ErrorRow & { return sampleRow; };
    const StepOutcome generated = walkBlocks(sizes.inputBytes, steps, sampleRowOf, generate, behind);
    if (!generated.completed())
        return abort(generated);

    if (ratesDiffer) {
        // The resampling was done with the generation: the step shows its
        // points (one per block of converted samples, then one at 1) at once.
        steps.start(captions::Resampling, colours::Resampling, /*clearMessage=*/false);
        const int64_t blocks = sizes.inputFrames / (BlockBytes / out.blockAlign());
        for (int64_t i = 1; i <= blocks; ++i)
            if (steps.progress(i, blocks))
                return abort(StepOutcome::cancelled());
        if (steps.progressAt(1.0f))
            return abort(StepOutcome::cancelled());
    }

    if (measureOnly) {
        const shared::ErrorRow &gainRow = shared::rows::Maximize;
        const int64_t dataBytes = int64_t(sizes.dataSize);
        // The peak search was the first pass: its step shows its points at once.
        steps.start(captions::PeakSearch, colours::PeakSearch, true);
        if (StepOutcome o = walkBlocks(dataBytes, steps, gainRow, [](int64_t, int64_t) { return 0; }); !o.completed())
            return abort(o);

        steps.start(captions::Gain, colours::Gain, true);
        pipeline->fixGain();
        const RowOf rowOf = [&](int) -> const shared::ErrorRow & {
            return pipeline->takeGainFailure() || !ratesDiffer ? gainRow : shared::rows::Resample;
        };
        // The blocks are those of the output, as for a rewrite of the
        // finished file.
        const StepOutcome scaled = walkBlocks(
            dataBytes, steps, rowOf,
            [&](int64_t offset, int64_t bytes) {
                const int64_t first = offset / out.blockAlign();
                return pipeline->produce(first, first + bytes / out.blockAlign(), PiecePipeline::End::ScaleAndWrite);
            },
            behind);
        if (!scaled.completed())
            return abort(scaled);
    }
    pipeline.reset();
    input.close();
    output.close();

    if (StepOutcome o = runStep(row, asker, [&] { return partial.commit().error; }); !o.completed())
        return abort(o);
    return StepOutcome::done();
}

} // namespace engine

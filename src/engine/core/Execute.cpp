#include "engine/core/Execute.h"

#include "engine/core/BlockWalk.h"
#include "engine/core/EngineFile.h"
#include "engine/core/GainKernels.h"
#include "engine/core/OutputChecks.h"
#include "engine/core/Resample.h"
#include "platform/core/BlockBuffer.h"
#include "platform/core/FileSystem.h"
#include "platform/core/PartialOutput.h"
#include "platform/core/PieceWorkers.h"
#include "platform/core/RiffWalk.h"
#include "shared/core/Language.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <functional>
#include <optional>
#include <utility>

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
    // The pieces' workers, once the files are open (see below); they end
    // before the files close.
    std::optional<platform::PieceWorkers> workers;
    auto abort = [&](StepOutcome o) {
        workers.reset();
        discardOutput(input, output, request.outputFile);
        partial.discard();
        return o;
    };

    // An output the system cannot name, the input itself or a folder is
    // refused in words before anything is opened, and nothing is deleted.
    if (const std::optional<OutputRefusal> refused = refusedOutput(request.inputFile, request.outputFile))
        return StepOutcome::failed(shared::ReportInWords(row, refused->error, refusalWords(*refused), asker));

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

    const BlockKernel kernel = selectKernel(in.bits, out.bits, *plan);
    const int64_t inFrame = in.frameBytes();
    const int64_t outFrame = out.blockAlign();
    const int64_t totalFrames = sizes.inputFrames;
    std::optional<StreamResampler> resampler;
    if (ratesDiffer) {
        // computeSizes accepted the pair: a supported factor.
        const ResampleFactor factor = *resampleFactorOf(float(out.sampleRate) / float(in.sampleRate));
        resampler.emplace(factor, selectResampleKernel(out.bits, out.channels, factor), int(outFrame), totalFrames);
    }
    const auto outputOf = [&](int64_t first, int64_t end) {
        return resampler ? resampler->outputOf(first, end) : StreamResampler::Range{first, end};
    };
    const auto sourceOf = [&](int64_t first, int64_t end) {
        return resampler ? resampler->sourceOf(first, end) : StreamResampler::Range{first, end};
    };

    // The converted frames go through the resampler and the gain on their
    // way to the file, piece by piece: no sample is written before it is
    // final. A piece is at most a block of input, of converted frames and
    // of output, so that memory stays flat whatever the ratio.
    // A piece's input, converted frames and output fit one mebibyte, which
    // keeps the working set in the cache and memory flat. Raising reads one
    // neighbour on each side of a piece, hence the 4 frames off the power of
    // two; pieces start on multiples of 4 frames, as lowering needs.
    const int64_t growth = resampler && out.sampleRate > in.sampleRate ? out.sampleRate / in.sampleRate : 1;
    const int64_t pieceBudget = BlockBytes;
    const int64_t bytesPerFrame = inFrame + outFrame + (resampler ? outFrame * growth : 0);
    const int64_t pieceFrames = int64_t(std::bit_floor(uint64_t(pieceBudget / bytesPerFrame))) - (resampler ? 4 : 0);
    const int64_t pieceSpan = pieceFrames + (resampler ? 2 : 0);
    const int64_t outCapacity = resampler ? resampler->scratchBytes(pieceFrames) : 0;
    // Each piece's whole work, from its read to its write, runs on one of
    // the workers (see PieceWorkers), which take the pieces in turn. A
    // piece's buffers are a set of their own, used again once its job is
    // done; the fault seam is asked on this thread, in the order of the
    // operations, as each piece is handed over.
    constexpr int Workers = 2;
    constexpr int Sets = 2 * Workers;
    const int64_t setBytes = pieceSpan * inFrame + pieceSpan * outFrame + outCapacity;
    platform::BlockBuffer buffers(size_t(Sets * setBytes));
    platform::PieceWorkers::Ticket setJob[Sets] = {};
    int nextSet = 0;
    workers.emplace(Workers);

    // What a piece's job does with the final samples of its output frames
    // (first frame, samples, bytes), on the worker: 0 or an error number.
    using Sink = std::function<int(int64_t, uint8_t *, int64_t)>;
    // The final samples of output frames [first, end), piece by piece, each
    // handed to `sink` by its job. `writes`: the sink writes to the output.
    const auto produce = [&](int64_t first, int64_t end, const Sink &sink, bool writes) -> int {
        const StreamResampler::Range source = sourceOf(first, end);
        for (int64_t s = source.first; s < source.end; s += pieceFrames) {
            const int64_t e = std::min(source.end, s + pieceFrames);
            if (Status st = input.countRead(); !st)
                return st.error;
            if (writes) {
                if (Status st = output.countWrite(); !st)
                    return st.error;
            }
            const int set = std::exchange(nextSet, (nextSet + 1) % Sets);
            workers->wait(setJob[set]);
            uint8_t *const inBuffer = buffers.data() + set * setBytes;
            setJob[set] = workers->run([&, s, e, inBuffer, sink]() -> int {
                uint8_t *const convertedBuffer = inBuffer + pieceSpan * inFrame;
                uint8_t *const outBuffer = convertedBuffer + pieceSpan * outFrame;
                const StreamResampler::Range read =
                    resampler ? resampler->framesRead(s, e) : StreamResampler::Range{s, e};
                if (Status st = input.readPiece(sizes.inputOffset + read.first * inFrame, read.count() * inFrame, inBuffer);
                    !st)
                    return st.error;
                clearWideRegisterState();
                const int64_t converted =
                    int64_t(kernel(inBuffer, size_t(read.count() * inFrame), convertedBuffer, *plan));
                const StreamResampler::Range made = outputOf(s, e);
                if (!resampler)
                    return sink(made.first, convertedBuffer, converted);
                return sink(made.first, outBuffer + resampler->run(convertedBuffer, s, e, outBuffer),
                            made.count() * outFrame);
            });
        }
        return 0;
    };
    const auto write = [&](int64_t frame, uint8_t *samples, int64_t bytes) {
        return output.writePiece(WaveHeaderBytes + frame * outFrame, bytes, samples).error;
    };
    const WorkBehind behind{[&] { return workers->last(); }, [&](uint64_t ticket) { return workers->settle(ticket); }};

    // With high quality the first pass only measures the final samples'
    // peaks; the gain pass produces them again and writes each once, already
    // scaled. Both passes run the same kernels on the same input, so the
    // bytes are those of converting, resampling, then rescaling the file.
    const bool measureOnly = request.highQuality;
    // The extremes each set's jobs found, merged once the pass is done (no
    // order of the pieces would change them, and a set runs one job at a
    // time).
    struct Peaks {
        Peak16 of16[2];
        Peak8 of8[2];
    };
    Peaks setPeaks[Sets];
    const auto measure = [&](int64_t, uint8_t *samples, int64_t bytes) {
        // Maxima are idempotent: a retried block counts nothing twice.
        const auto set = (samples - buffers.data()) / setBytes;
        if (out.bits == 16)
            scanPeaks16(samples, bytes, out.channels, setPeaks[set].of16);
        else
            scanPeaks8(samples, bytes, out.channels, setPeaks[set].of8);
        return 0;
    };
    // Whose work a failure in a pass was. When the rates differ the
    // resampler chooses the input frames each piece reads and makes the
    // frames written, so those reads and writes are resampling's work, in
    // either pass; the gain's own arithmetic is maximisation's.
    const shared::ErrorRow &sampleRow = resampler ? shared::rows::Resample : row;
    const auto generate = [&](int64_t offset, int64_t bytes) {
        // A retry repeats the whole block: every piece reads and writes at
        // its own position.
        const int64_t first = offset / inFrame;
        const StreamResampler::Range made = outputOf(first, first + bytes / inFrame);
        return measureOnly ? produce(made.first, made.end, measure, false) : produce(made.first, made.end, write, true);
    };
    const RowOf sampleRowOf = [&](int) -> const shared::ErrorRow & { return sampleRow; };
    const StepOutcome generated = walkBlocks(sizes.inputBytes, steps, sampleRowOf, generate, behind);
    if (!generated.completed())
        return abort(generated);

    if (resampler) {
        // The resampling was done with the generation: the step shows its
        // points (one per block of converted samples, then one at 1) at once.
        steps.start(captions::Resampling, colours::Resampling, /*clearMessage=*/false);
        const int64_t blocks = totalFrames / (BlockBytes / outFrame);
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
        Peaks peaks;
        for (const Peaks &found : setPeaks) {
            for (int c = 0; c < 2; ++c) {
                mergePeaks(peaks.of16[c], found.of16[c]);
                mergePeaks(peaks.of8[c], found.of8[c]);
            }
        }
        float gains[2];
        for (int c = 0; c < 2; ++c)
            gains[c] = out.bits == 16 ? gainFor(peaks.of16[c]) : gainFor(peaks.of8[c]);
        const Gain8Tables tables8(gains, out.bits == 8 ? out.channels : 0);
        // Set by the job whose gain failed; read once that job is settled.
        std::atomic<bool> gainFailed = false;
        const auto scaleAndWrite = [&](int64_t frame, uint8_t *samples, int64_t bytes) {
            const bool inRange = out.bits == 16 ? applyGain16(samples, bytes, out.channels, gains)
                                                : applyGain8(samples, bytes, out.channels, tables8);
            if (!inRange) {
                gainFailed = true;
                return int(err::Overflow);
            }
            return write(frame, samples, bytes);
        };
        const RowOf rowOf = [&](int) -> const shared::ErrorRow & {
            return gainFailed.exchange(false) || !resampler ? gainRow : shared::rows::Resample;
        };
        // The blocks are those of the output, as for a rewrite of the
        // finished file.
        const StepOutcome scaled = walkBlocks(
            dataBytes, steps, rowOf,
            [&](int64_t offset, int64_t bytes) {
                const int64_t first = offset / outFrame;
                return produce(first, first + bytes / outFrame, scaleAndWrite, true);
            },
            behind);
        if (!scaled.completed())
            return abort(scaled);
    }
    workers.reset();
    input.close();
    output.close();

    if (StepOutcome o = runStep(row, asker, [&] { return partial.commit().error; }); !o.completed())
        return abort(o);
    return StepOutcome::done();
}

} // namespace engine

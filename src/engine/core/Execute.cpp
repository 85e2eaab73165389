#include "engine/core/Execute.h"

#include "engine/core/BlockWalk.h"
#include "engine/core/EngineFile.h"
#include "engine/core/GainKernels.h"
#include "engine/core/Resample.h"
#include "platform/core/BlockBuffer.h"
#include "platform/core/FileSystem.h"
#include "platform/core/PartialOutput.h"
#include "platform/core/RiffWalk.h"
#include "shared/core/Language.h"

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
    // The pieces are written behind (EngineFile::startWritingBehind): while
    // the writer copies one piece into the file, the next ones are converted
    // in the other sets of buffers. A set is used again once the write from
    // it is done. One more set is the helper's (see measurePieces).
    constexpr int Sets = 3;
    constexpr int HelperSet = Sets;
    const int64_t setBytes = pieceSpan * inFrame + pieceSpan * outFrame + outCapacity;
    platform::BlockBuffer buffers(size_t((Sets + 1) * setBytes));
    platform::FileQueue::Ticket setWritten[Sets] = {};
    int nextSet = 0;
    const auto inBufferOf = [&](int set) { return buffers.data() + set * setBytes; };
    const auto framesRead = [&](int64_t s, int64_t e) {
        return resampler ? resampler->framesRead(s, e) : StreamResampler::Range{s, e};
    };

    // The final samples of the piece of source frames [s, e) from its
    // input, in `set`'s buffers. Arithmetic alone: it runs on either thread.
    struct Piece {
        uint8_t *samples = nullptr;
        int64_t bytes = 0;
        int64_t firstFrame = 0; // the output frame of the first sample
    };
    const auto convertPiece = [&](int set, int64_t s, int64_t e, const uint8_t *samplesIn) {
        uint8_t *const convertedBuffer = inBufferOf(set) + pieceSpan * inFrame;
        uint8_t *const outBuffer = convertedBuffer + pieceSpan * outFrame;
        clearWideRegisterState();
        const int64_t converted =
            int64_t(kernel(samplesIn, size_t(framesRead(s, e).count() * inFrame), convertedBuffer, *plan));
        const StreamResampler::Range made = outputOf(s, e);
        if (!resampler)
            return Piece{convertedBuffer, converted, made.first};
        return Piece{outBuffer + resampler->run(convertedBuffer, s, e, outBuffer), made.count() * outFrame, made.first};
    };

    // Hands `sink` the final samples of one piece, made in `set`: (output
    // frame of the piece, samples, bytes).
    using Sink = std::function<int(int64_t, uint8_t *, int64_t)>;
    const auto onePiece = [&](int set, int64_t s, int64_t e, const Sink &sink) -> int {
        output.waitWritten(setWritten[set]);
        const StreamResampler::Range read = framesRead(s, e);
        const uint8_t *samplesIn = nullptr;
        if (Status st =
                input.readAt(sizes.inputOffset + read.first * inFrame, read.count() * inFrame, inBufferOf(set), samplesIn);
            !st)
            return st.error;
        const Piece piece = convertPiece(set, s, e, samplesIn);
        const int error = sink(piece.firstFrame, piece.samples, piece.bytes);
        setWritten[set] = output.lastWrite();
        return error;
    };
    // Hands `sink` the final samples of output frames [first, end) in
    // pieces, in order.
    const auto produce = [&](int64_t first, int64_t end, const Sink &sink) -> int {
        const StreamResampler::Range source = sourceOf(first, end);
        for (int64_t s = source.first; s < source.end; s += pieceFrames) {
            const int set = std::exchange(nextSet, (nextSet + 1) % Sets);
            if (const int error = onePiece(set, s, std::min(source.end, s + pieceFrames), sink))
                return error;
        }
        return 0;
    };
    const auto write = [&](int64_t frame, uint8_t *samples, int64_t bytes) {
        return output.writeAt(WaveHeaderBytes + frame * outFrame, samples, bytes).error;
    };
    // The input is read ahead, and the pieces are written behind.
    input.startReadingAhead(pieceSpan * inFrame, layout.dataOffset + layout.dataBytesPresent());
    output.startWritingBehind();
    const WritesBehind behind{[&] { return output.lastWrite(); },
                              [&](uint64_t ticket) { return output.settleWrites(ticket); }};

    // With high quality the first pass only measures the final samples'
    // peaks; the gain pass produces them again and writes each once, already
    // scaled. Both passes run the same kernels on the same input, so the
    // bytes are those of converting, resampling, then rescaling the file.
    const bool measureOnly = request.highQuality;
    struct Peaks {
        Peak16 of16[2];
        Peak8 of8[2];
    };
    Peaks peaks;
    const auto scan = [&](Peaks &into, const uint8_t *samples, int64_t bytes) {
        // Maxima are idempotent: a retried block counts nothing twice.
        if (out.bits == 16)
            scanPeaks16(samples, bytes, out.channels, into.of16);
        else
            scanPeaks8(samples, bytes, out.channels, into.of8);
    };
    const auto measure = [&](int64_t, uint8_t *samples, int64_t bytes) {
        scan(peaks, samples, bytes);
        return 0;
    };
    // The measuring pass takes the pieces two by two: the input's helper
    // thread reads, converts and scans the second while this thread does
    // the first. The peaks are merged in piece order (extremes: no order
    // would change them), and the fault seam is asked for each read in that
    // order too. A piece the helper could not read is read again here,
    // which tells its failure.
    const auto measurePieces = [&](int64_t first, int64_t end) -> int {
        const StreamResampler::Range source = sourceOf(first, end);
        for (int64_t s = source.first; s < source.end; s += 2 * pieceFrames) {
            const int64_t e = std::min(source.end, s + pieceFrames);
            const int64_t e2 = std::min(source.end, e + pieceFrames);
            Peaks helped;
            bool measured = false;
            platform::FileQueue::Ticket ticket = 0;
            if (e < e2) {
                const StreamResampler::Range read = framesRead(e, e2);
                const int64_t want = read.count() * inFrame;
                uint8_t *const into = inBufferOf(HelperSet);
                ticket = input.readOnHelper(sizes.inputOffset + read.first * inFrame, into, want,
                                            [&, e, e2, want, into](int64_t got) {
                                                if (got != want)
                                                    return;
                                                const Piece piece = convertPiece(HelperSet, e, e2, into);
                                                scan(helped, piece.samples, piece.bytes);
                                                measured = true;
                                            });
            }
            const int error = onePiece(0, s, e, measure);
            // The helper works in `helped` and its own set: done before
            // either goes.
            input.waitHelper(ticket);
            if (error != 0)
                return error;
            if (e == e2)
                continue;
            if (!measured) {
                if (const int again = onePiece(0, e, e2, measure))
                    return again;
                continue;
            }
            if (Status st = input.countRead(); !st)
                return st.error;
            for (int c = 0; c < 2; ++c) {
                Peak16 &p = peaks.of16[c];
                const Peak16 &h = helped.of16[c];
                p = Peak16{std::max(p.peak, h.peak), std::min(p.low, h.low), std::max(p.high, h.high)};
                Peak8 &q = peaks.of8[c];
                q = Peak8{std::max(q.largest, helped.of8[c].largest), std::min(q.smallest, helped.of8[c].smallest)};
            }
        }
        return 0;
    };
    // Whose work a failure in a pass was. When the rates differ the
    // resampler chooses the input frames each piece reads and makes the
    // frames written, so those reads and writes are resampling's work, in
    // either pass; the gain's own arithmetic is maximisation's.
    const shared::ErrorRow &sampleRow = resampler ? shared::rows::Resample : row;
    const auto generate = [&](int64_t offset, int64_t bytes) {
        // A retry repeats the whole block: every piece seeks both files.
        const int64_t first = offset / inFrame;
        const StreamResampler::Range made = outputOf(first, first + bytes / inFrame);
        return measureOnly ? measurePieces(made.first, made.end) : produce(made.first, made.end, write);
    };
    const RowOf sampleRowOf = [&](int) -> const shared::ErrorRow & { return sampleRow; };
    const StepOutcome generated = measureOnly ? walkBlocks(sizes.inputBytes, steps, sampleRow, generate)
                                              : walkBlocks(sizes.inputBytes, steps, sampleRowOf, generate, behind);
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
        float gains[2];
        for (int c = 0; c < 2; ++c)
            gains[c] = out.bits == 16 ? gainFor(peaks.of16[c]) : gainFor(peaks.of8[c]);
        const Gain8Tables tables8(gains, out.bits == 8 ? out.channels : 0);
        bool gainFailed = false;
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
            return std::exchange(gainFailed, false) || !resampler ? gainRow : shared::rows::Resample;
        };
        // The blocks are those of the output, as for a rewrite of the
        // finished file.
        const StepOutcome scaled = walkBlocks(
            dataBytes, steps, rowOf,
            [&](int64_t offset, int64_t bytes) {
                const int64_t first = offset / outFrame;
                return produce(first, first + bytes / outFrame, scaleAndWrite);
            },
            behind);
        if (!scaled.completed())
            return abort(scaled);
    }
    input.close();
    output.close();

    if (StepOutcome o = runStep(row, asker, [&] { return partial.commit().error; }); !o.completed())
        return abort(o);
    return StepOutcome::done();
}

} // namespace engine

/*
 * Converts frame ranges in pieces on worker threads. The producing thread cuts a range into pieces
 * and gives each a buffer set; the job then reads, converts and, where the rates differ, resamples
 * it, and finally measures its peaks or writes it, scaled or not. Sets are reused in rotation,
 * each only after its previous job has finished. A maximised output needs a measuring pass first,
 * then `fixGain`, and only then pieces that end in `ScaleAndWrite`.
 */
#include "engine/core/PiecePipeline.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace engine {

using platform::Status;
namespace err = platform::err;

// Copies both gains, so the jobs do not depend on the caller's array. `channels8` is 0 for 16-bit
// output, which uses no tables.
PiecePipeline::Gain::Gain(const float *channelGains, int channels8)
    : gains{channelGains[0], channelGains[1]}
    , tables8(channelGains, channels8)
{}

PiecePipeline::PiecePipeline(EngineFile &input, EngineFile &output, const InputFormat &in, const OutputFormat &out,
                             const SizePlan &sizes, const ChannelPlan &plan)
    : m_input(input)
    , m_output(output)
    , m_shared(makeShared(input, output, in, out, sizes, plan))
    , m_buffers(size_t(Sets * m_shared.setBytes))
    , m_workers(Workers)
{}

PiecePipeline::~PiecePipeline()
{
    // Jobs that have not started yet see the flag and return 0 without touching the files; one
    // already running completes. Relaxed order is enough because the flag publishes no other data.
    m_ending.store(true, std::memory_order_relaxed);
    // m_workers, the last member, is destroyed first: it waits for the jobs.
}

PiecePipeline::Shared PiecePipeline::makeShared(const EngineFile &input, const EngineFile &output,
                                                const InputFormat &in, const OutputFormat &out,
                                                const SizePlan &sizes, const ChannelPlan &plan)
{
    Shared s{.input = input,
             .output = output,
             .inputOffset = sizes.inputOffset,
             .inFrame = in.frameBytes(),
             .outFrame = out.blockAlign(),
             .out = out,
             .kernel = selectKernel(in.bits, out.bits, plan),
             .plan = plan,
             .resampler = std::nullopt};
    const bool ratesDiffer = in.sampleRate != out.sampleRate;
    if (ratesDiffer) {
        // computeSizes accepted the pair: a supported factor.
        const ResampleFactor factor = *resampleFactorOf(float(out.sampleRate) / float(in.sampleRate));
        s.resampler.emplace(factor, selectResampleKernel(out.bits, out.channels, factor), int(s.outFrame),
                            sizes.inputFrames);
    }
    // A piece's input, converted frames and output fit one mebibyte, which
    // keeps the working set in the cache and memory flat whatever the
    // ratio. Raising reads one neighbour on each side of a piece, hence the
    // 4 frames off the power of two; pieces start on multiples of 4 frames,
    // as lowering needs.
    const int64_t growth = ratesDiffer && out.sampleRate > in.sampleRate ? out.sampleRate / in.sampleRate : 1;
    // Raising 16-bit stereo from 22050 to 44100 has growth 2 and needs 4 + 4 + 4 * 2 = 16 bytes a
    // frame. A mebibyte then holds 65536 frames, which becomes 65532 after taking off 4, with a
    // span of 65534.
    const int64_t bytesPerFrame = s.inFrame + s.outFrame + (ratesDiffer ? s.outFrame * growth : 0);
    s.pieceFrames = int64_t(std::bit_floor(uint64_t(BlockBytes / bytesPerFrame))) - (ratesDiffer ? 4 : 0);
    s.pieceSpan = s.pieceFrames + (ratesDiffer ? 2 : 0);
    // The scratch size depends on `pieceFrames`, so that must be settled first.
    const int64_t outCapacity = ratesDiffer ? s.resampler->scratchBytes(s.pieceFrames) : 0;
    // One set is three regions in a row: input, converted frames, resampled output. `runPiece`
    // derives its pointers from the same sizes in the same order, so the two must change together.
    s.setBytes = s.pieceSpan * s.inFrame + s.pieceSpan * s.outFrame + outCapacity;
    return s;
}

StreamResampler::Range PiecePipeline::outputOf(int64_t first, int64_t end) const
{
    return m_shared.resampler ? m_shared.resampler->outputOf(first, end) : StreamResampler::Range{first, end};
}

// Takes output frames and works back to the source frames they need. A return of 0 means only that
// the pieces were handed over; an error inside a job surfaces later, through its ticket.
int PiecePipeline::produce(int64_t first, int64_t end, End ending)
{
    const StreamResampler::Range source =
        m_shared.resampler ? m_shared.resampler->sourceOf(first, end) : StreamResampler::Range{first, end};
    const bool writes = ending != End::Measure;
    for (int64_t s = source.first; s < source.end; s += m_shared.pieceFrames) {
        const int64_t e = std::min(source.end, s + m_shared.pieceFrames);
        // Reads and writes are counted here, in piece order, so the count does not depend on which
        // worker runs first. A failure returns before a set is taken, leaving the rotation as it
        // was.
        if (Status st = m_input.countRead(); !st)
            return st.error;
        if (writes) {
            if (Status st = m_output.countWrite(); !st)
                return st.error;
        }
        const int set = std::exchange(m_nextSet, (m_nextSet + 1) % Sets);
        // Waits for the set's previous job, which may still be using the buffers and results. This
        // also limits the pieces in flight to `Sets`.
        m_workers.wait(m_setJob[size_t(set)]);
        // `ScaleAndWrite` dereferences `m_gain`, so `fixGain` must have run before.
        const Piece piece{s,
                          e,
                          ending,
                          m_buffers.data() + set * m_shared.setBytes,
                          &m_results[size_t(set)],
                          ending == End::ScaleAndWrite ? &*m_gain : nullptr};
        // The piece is captured by value because it ends with this round of the loop; the two
        // members can be captured by reference because they outlive the workers.
        m_setJob[size_t(set)] = m_workers.run([&shared = m_shared, &ending = m_ending, piece] {
            return ending.load(std::memory_order_relaxed) ? 0 : runPiece(shared, piece);
        });
    }
    return 0;
}

// Runs on a worker and changes only its own set's buffers and results, so it needs no lock.
int PiecePipeline::runPiece(const Shared &shared, const Piece &piece)
{
    uint8_t *const inBuffer = piece.buffers;
    uint8_t *const convertedBuffer = inBuffer + shared.pieceSpan * shared.inFrame;
    uint8_t *const outBuffer = convertedBuffer + shared.pieceSpan * shared.outFrame;
    // With a resampler the range read can be wider than the piece, taking in neighbouring frames;
    // the span of the buffers leaves room for two extra.
    const StreamResampler::Range read = shared.resampler ? shared.resampler->framesRead(piece.first, piece.end)
                                                         : StreamResampler::Range{piece.first, piece.end};
    if (Status st = shared.input.readPiece(shared.inputOffset + read.first * shared.inFrame,
                                           read.count() * shared.inFrame, inBuffer);
        !st)
        return st.error;
    clearWideRegisterState();
    const int64_t converted =
        int64_t(shared.kernel(inBuffer, size_t(read.count() * shared.inFrame), convertedBuffer, shared.plan));

    // The piece's final samples: its output frames from `frame` on.
    int64_t frame = piece.first;
    uint8_t *samples = convertedBuffer;
    int64_t bytes = converted;
    if (shared.resampler) {
        const StreamResampler::Range made = shared.resampler->outputOf(piece.first, piece.end);
        frame = made.first;
        // `run` returns the offset in `outBuffer` at which the piece's own output begins, so
        // `samples` need not point to the start of the region.
        samples = outBuffer + shared.resampler->run(convertedBuffer, piece.first, piece.end, outBuffer);
        bytes = made.count() * shared.outFrame;
    }

    const OutputFormat &out = shared.out;
    switch (piece.ending) {
    case End::Measure:
        // Maxima are idempotent: a retried block counts nothing twice.
        if (out.bits == 16)
            scanPeaks16(samples, bytes, out.channels, piece.results->peaks.of16);
        else
            scanPeaks8(samples, bytes, out.channels, piece.results->peaks.of8);
        return 0;
    case End::ScaleAndWrite: {
        const bool inRange = out.bits == 16 ? applyGain16(samples, bytes, out.channels, piece.gain->gains)
                                            : applyGain8(samples, bytes, out.channels, piece.gain->tables8);
        if (!inRange) {
            // Marks this overflow as coming from the gain, so `takeGainFailure` can tell it from
            // other errors. Nothing of the piece is written.
            piece.results->gainFailed = true;
            return err::Overflow;
        }
        break;
    }
    case End::Write:
        break;
    }
    // The position follows from the frame number alone, so pieces may finish in any order.
    return shared.output.writePiece(WaveHeaderBytes + frame * shared.outFrame, bytes, samples).error;
}

WorkBehind PiecePipeline::behind()
{
    // Both callbacks capture `this` and must not be called after the pipeline is gone.
    return WorkBehind{[this] { return m_workers.last(); },
                      [this](uint64_t ticket) { return m_workers.settle(ticket); }};
}

void PiecePipeline::fixGain()
{
    // Every job of the measuring pass is done (and seen done) before its
    // peaks are read; no order of the pieces would change the merge.
    m_workers.wait(m_workers.last());
    Peaks peaks;
    for (const SetResults &found : m_results) {
        for (int c = 0; c < 2; ++c) {
            mergePeaks(peaks.of16[c], found.peaks.of16[c]);
            mergePeaks(peaks.of8[c], found.peaks.of8[c]);
        }
    }
    const OutputFormat &out = m_shared.out;
    float gains[2];
    for (int c = 0; c < 2; ++c)
        gains[c] = out.bits == 16 ? gainFor(peaks.of16[c]) : gainFor(peaks.of8[c]);
    // Replaces any earlier gain, to which jobs hold plain pointers; the wait above ensures that
    // none is still using it.
    m_gain.emplace(gains, out.bits == 8 ? out.channels : 0);
}

bool PiecePipeline::takeGainFailure()
{
    bool failed = false;
    // The exchange stands first so that every flag is cleared; with `failed` on the left,
    // short-circuiting would leave later flags set for the next call.
    for (SetResults &r : m_results)
        failed = r.gainFailed.exchange(false) || failed;
    return failed;
}

} // namespace engine

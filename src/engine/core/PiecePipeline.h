#pragma once
// The pieces of one conversion on their way through the worker threads.
//
// A pass asks for output frames [first, end); the pipeline cuts the input
// frames that make them into pieces of at most a mebibyte of work (input,
// converted frames and resampled output) and hands each to one of two
// workers (platform::PieceWorkers), which reads it, converts it, resamples
// it when the rates differ, and then ends it as the pass says: measures
// its peaks, writes it, or scales it by the gain and writes it. The fault
// seam (FileFaults) is asked on the conversion's thread as each piece is
// handed over, in the order of the operations.
//
// Threads and ownership: made, asked and destroyed on the conversion's
// thread. A job reads only Shared (fixed before the first job, const),
// the gain (fixed between the passes, while no job runs), and its own set:
// the set's buffers and peaks, which no other job touches until the set's
// previous job is done; and whether the pipeline is going. The files are reached through their position-based
// calls alone. The workers are the last member, so they end, with every
// job they were given, before anything a job uses goes, also when an
// exception leaves the conversion with pieces in flight. The input and
// output files are the caller's and must outlive the pipeline.

#include "engine/core/BlockWalk.h"
#include "engine/core/Conversion.h"
#include "engine/core/EngineFile.h"
#include "engine/core/GainKernels.h"
#include "engine/core/Resample.h"
#include "platform/core/BlockBuffer.h"
#include "platform/core/PieceWorkers.h"

#include <array>
#include <atomic>
#include <optional>

namespace engine {

class PiecePipeline {
public:
    // What a piece's job does with its final samples.
    enum class End {
        Measure,       // merges their peaks into its set's
        Write,         // writes them to the output
        ScaleAndWrite, // scales them by the gain, then writes them
    };

    // `sizes` from computeSizes for these formats; `plan` the file's modes.
    PiecePipeline(EngineFile &input, EngineFile &output, const InputFormat &in, const OutputFormat &out,
                  const SizePlan &sizes, const ChannelPlan &plan);
    // Pieces handed over and not yet begun are dropped; those under way
    // are finished. Nothing waits for the reads and writes of a conversion
    // that has already ended early (once its work is settled there are
    // none).
    ~PiecePipeline();
    PiecePipeline(const PiecePipeline &) = delete;
    PiecePipeline &operator=(const PiecePipeline &) = delete;

    // The output frames made from input frames [first, end).
    StreamResampler::Range outputOf(int64_t first, int64_t end) const;

    // Hands over the pieces that make output frames [first, end), each to
    // end as `end` says; 0, or the error the fault seam gave a piece's read
    // or write (the pieces before it were handed over).
    int produce(int64_t first, int64_t end, End ending);
    // The work still under way, for walkBlocks.
    WorkBehind behind();

    // Between the passes, once the measuring pass is settled: the gain
    // from every set's peaks, for the pieces that end ScaleAndWrite.
    void fixGain();
    // Whether a job's gain left the sample range since the last call
    // (asked once the failure is settled).
    bool takeGainFailure();

private:
    // The peaks of the 16-bit or the 8-bit output's channels.
    struct Peaks {
        Peak16 of16[2];
        Peak8 of8[2];
    };
    // What every job reads, fixed before the first one.
    struct Shared {
        const EngineFile &input;
        const EngineFile &output;
        int64_t inputOffset = 0; // first byte of frame 0 of the conversion
        int64_t inFrame = 0;     // input frame bytes
        int64_t outFrame = 0;    // output frame bytes
        OutputFormat out;
        BlockKernel kernel = nullptr;
        ChannelPlan plan;
        std::optional<StreamResampler> resampler; // when the rates differ
        int64_t pieceFrames = 0; // source frames per piece, at most
        int64_t pieceSpan = 0;   // frames a piece's buffers hold
        int64_t setBytes = 0;    // one set of a piece's buffers
    };
    // The gain of the second pass.
    struct Gain {
        // `channels8`: the output's channels when it is 8-bit, else 0.
        Gain(const float *channelGains, int channels8);
        float gains[2];
        Gain8Tables tables8;
    };
    // What the job of a set writes besides its buffers.
    struct SetResults {
        Peaks peaks;
        std::atomic<bool> gainFailed = false;
    };
    // One piece: source frames [first, end), its set's buffers and results.
    struct Piece {
        int64_t first = 0;
        int64_t end = 0;
        End ending = End::Write;
        uint8_t *buffers = nullptr;
        SetResults *results = nullptr;
        const Gain *gain = nullptr; // ScaleAndWrite only
    };

    static constexpr int Workers = 2;
    // Sets of buffers: a piece's set is used again once its job is done.
    static constexpr int Sets = 2 * Workers;

    static Shared makeShared(const EngineFile &input, const EngineFile &output, const InputFormat &in,
                             const OutputFormat &out, const SizePlan &sizes, const ChannelPlan &plan);
    // A piece's whole work, on a worker: 0 or an error number.
    static int runPiece(const Shared &shared, const Piece &piece);

    EngineFile &m_input;  // asked by the fault seam only
    EngineFile &m_output; // likewise
    const Shared m_shared;
    platform::BlockBuffer m_buffers; // Sets sets of setBytes
    std::array<SetResults, Sets> m_results;
    std::optional<const Gain> m_gain;
    // The conversion's thread's own: which set goes next, and each set's
    // last job.
    int m_nextSet = 0;
    std::array<platform::PieceWorkers::Ticket, Sets> m_setJob{};
    // Set once the pipeline goes: a job that has not begun does nothing.
    std::atomic<bool> m_ending = false;
    // Last: see above.
    platform::PieceWorkers m_workers;
};

} // namespace engine

#pragma once
// Changing the sample rate of a finished output file by 1/4, 1/2, 2 or 4.
// A conversion resamples its samples while it produces them
// (StreamResampler, below), with the bytes Resample gives for the file.
//
// `fileName` holds the 44-byte header (already announcing the final sizes)
// and the samples at the input rate, in `format`'s channels and bits.
// Resample runs one step ("Resampling", purple, Message kept) through
// `steps` and rewrites the samples in that same file, never a second one:
// lowering walks the blocks forward, writing behind what it reads, raising
// walks them backward from the end, writing ahead of it. The header is
// neither read nor rewritten: the file ends up 44 + D bytes long, D being
// what generation announced. On a cancel or a failure the file is deleted
// and the outcome says which. Errors go through the "Resample" row of the
// retry convention with steps.asker(), a Yes repeating the read or write
// from the block's start. `faultPath` (default: `fileName`) is the name the
// fault seam knows the file by.
//
// The data are cut into independent blocks of 1 MiB of input (a whole number
// of frames, a multiple of 4 frames) and a shorter remainder of whole
// frames. A progress point follows the read of each full block, before it is
// converted (the n-th point after the n-th block handled), and one more at 1
// comes last, before the remainder when lowering (also when there is no full
// block, or no data). Memory: one input block and its output buffer.
//
// The block rules (ResampleKernel), per block of n frames:
//   lowering by 1/f: frames 0, f, 2f, ... copied whole; ceil(n / f) frames;
//   raising by f:    per channel, every sample followed by f - 1 samples
//                    interpolated toward the next one, in double precision
//                    and rounded half to even; the last frame of the block
//                    interpolates back toward the previous sample (mono x2:
//                    averages with the rounded sample inserted before it);
//                    a block of one frame repeats that frame.

#include "engine/core/Conversion.h"

#include <cstdint>
#include <optional>

namespace engine {

enum class ResampleFactor : uint8_t { Quarter, Half, Double, Quadruple };

// The factor of an output/input rate ratio, compared exactly with 0.25, 0.5,
// 2 and 4; nothing for any other value.
std::optional<ResampleFactor> resampleFactorOf(float ratio);

// Output frames for `frames` input frames of one block.
int64_t resampledFrames(int64_t frames, ResampleFactor factor);

// Converts `frames` whole frames at `in` into `out` (which holds
// resampledFrames(frames) frames) and returns the output frame count.
using ResampleKernel = int64_t (*)(const uint8_t *in, int64_t frames, uint8_t *out);

// The kernel for 8/16 bits, 1/2 channels and a factor; null for any other
// bits or channel count. Chosen once per file.
ResampleKernel selectResampleKernel(int bits, int channels, ResampleFactor factor);

// Resampling of converted frames while they are produced, piece by piece,
// with the bytes Resample gives for the whole file: the block rules apply to
// the same blocks of BlockBytes of converted frames, wherever the pieces are
// cut. Frames are counted from the first converted frame; "source" frames
// are at the input rate, "output" frames at the output rate. A piece starts
// on a multiple of 4 source frames.
class StreamResampler {
public:
    struct Range {
        int64_t first = 0;
        int64_t end = 0;
        int64_t count() const { return end - first; }
    };

    // `totalFrames` converted frames of `frameBytes` bytes, to be resampled
    // by `factor`; `kernel` is selectResampleKernel's for their format.
    StreamResampler(ResampleFactor factor, ResampleKernel kernel, int frameBytes, int64_t totalFrames);

    // The output frames made from source frames [first, end).
    Range outputOf(int64_t first, int64_t end) const;
    // The source frames that make output frames [first, end).
    Range sourceOf(int64_t first, int64_t end) const;
    // The source frames run() reads for the piece [first, end): one more on
    // a side where the piece is cut inside a block, since raising
    // interpolates across the cut.
    Range framesRead(int64_t first, int64_t end) const;
    // Output bytes run() may touch for a piece of `frames` source frames.
    int64_t scratchBytes(int64_t frames) const;

    // Resamples the piece [first, end) from `in` (the frames of framesRead,
    // from its first) into `out` (scratchBytes long); returns the offset in
    // `out` at which the piece's outputOf frames start.
    int64_t run(const uint8_t *in, int64_t first, int64_t end, uint8_t *out) const;

private:
    ResampleFactor m_factor;
    ResampleKernel m_kernel;
    int64_t m_frameBytes;
    int64_t m_total;
    int64_t m_blockFrames;
    int64_t m_scale;
    bool m_raising;
};

StepOutcome Resample(const QString &fileName, float ratio, const OutputFormat &format, StepSequence &steps,
                     const QString &faultPath = QString());

} // namespace engine

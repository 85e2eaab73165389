#include "engine/core/Resample.h"

#include "engine/core/EngineFile.h"
#include "engine/core/SampleMath.h"
#include "platform/core/BlockBuffer.h"
#include "platform/core/FileSystem.h"
#include "platform/core/PartialOutput.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <optional>

namespace engine {

namespace {

// ---- block rules ---------------------------------------------------------------

template <class S>
inline int32_t loadSample(const uint8_t *buffer, int64_t index)
{
    if constexpr (sizeof(S) == 1)
        return buffer[index];
    else
        return math::loadS16(buffer + 2 * index);
}

template <class S>
inline void storeSample(uint8_t *buffer, int64_t index, int32_t v)
{
    if constexpr (sizeof(S) == 1)
        buffer[index] = uint8_t(v);
    else
        math::storeS16(buffer + 2 * index, v);
}

// Keeps frames 0, F, 2F, ... whole (both channels together).
template <int FrameBytes, int F>
int64_t lower(const uint8_t *in, int64_t frames, uint8_t *out)
{
    const int64_t kept = (frames + F - 1) / F;
    for (int64_t m = 0; m < kept; ++m)
        for (int b = 0; b < FrameBytes; ++b)
            out[m * FrameBytes + b] = in[m * F * FrameBytes + b];
    return kept;
}

// The f - 1 samples inserted after `a`, interpolated toward `b`:
// x2: a/2 + b/2; x4: (a/4)*3 + b/4, a/2 + b/2, a/4 + (b/4)*3. With 8- and
// 16-bit samples these doubles are exact, so the integer forms below round
// the very same values half to even.
template <class S, int Ch, int F>
inline void writeInterpolated(uint8_t *out, int64_t frame, int c, int32_t a, int32_t b)
{
    const int64_t base = frame * F;
    storeSample<S>(out, base * Ch + c, a);
    if constexpr (F == 2) {
        storeSample<S>(out, (base + 1) * Ch + c, math::halfEven2(a + b));
    } else {
        storeSample<S>(out, (base + 1) * Ch + c, math::halfEven4(3 * a + b));
        storeSample<S>(out, (base + 2) * Ch + c, math::halfEven2(a + b));
        storeSample<S>(out, (base + 3) * Ch + c, math::halfEven4(a + 3 * b));
    }
}

template <class S, int Ch, int F>
int64_t raise(const uint8_t *in, int64_t frames, uint8_t *out)
{
    if (frames == 0)
        return 0;
    const int64_t last = frames - 1;
    // Frame by frame with the channels inside: a contiguous walk the
    // compiler turns into vector code (a walk per channel strides).
    for (int64_t k = 0; k < last; ++k)
        for (int c = 0; c < Ch; ++c)
            writeInterpolated<S, Ch, F>(out, k, c, loadSample<S>(in, k * Ch + c), loadSample<S>(in, (k + 1) * Ch + c));

    for (int c = 0; c < Ch; ++c) {
        // End rule: the block's last frame looks back, never into the next
        // block. A lone frame has nothing to look back to and is repeated
        // (interpolating toward itself gives the sample again).
        const int32_t a = loadSample<S>(in, last * Ch + c);
        int32_t b = a;
        if (frames > 1) {
            if constexpr (Ch == 1 && F == 2)
                b = loadSample<S>(out, 2 * last - 1); // the rounded sample inserted before
            else
                b = loadSample<S>(in, (last - 1) * Ch + c);
        }
        writeInterpolated<S, Ch, F>(out, last, c, a, b);
    }
    return frames * F;
}

template <class S, int Ch>
ResampleKernel kernelFor(ResampleFactor factor)
{
    constexpr int FrameBytes = int(sizeof(S)) * Ch;
    switch (factor) {
    case ResampleFactor::Quarter: return &lower<FrameBytes, 4>;
    case ResampleFactor::Half: return &lower<FrameBytes, 2>;
    case ResampleFactor::Double: return &raise<S, Ch, 2>;
    case ResampleFactor::Quadruple: return &raise<S, Ch, 4>;
    }
    return nullptr;
}

int64_t scaleOf(ResampleFactor factor)
{
    switch (factor) {
    case ResampleFactor::Quarter: return 4;
    case ResampleFactor::Half: return 2;
    case ResampleFactor::Double: return 2;
    case ResampleFactor::Quadruple: return 4;
    }
    return 1;
}

bool isLowering(ResampleFactor factor)
{
    return factor == ResampleFactor::Quarter || factor == ResampleFactor::Half;
}

// ---- the step ----------------------------------------------------------------------

// The file of one run; whatever happens, the destructor closes it. The
// outcome decides whether it is deleted.
class ResampleRun {
public:
    ResampleRun(const QString &fileName, const QString &faultPath, StepSequence &steps)
        : m_file(fileName, faultPath)
        , m_steps(steps)
    {}

    StepOutcome run(ResampleFactor factor, ResampleKernel kernel, int frameBytes);

private:
    // Runs one file operation under the "Resample" row; false = give up.
    bool attempt(const std::function<platform::Status()> &op);
    // Closes and deletes the file.
    StepOutcome abandon(StepOutcome outcome);

    EngineFile m_file;
    StepSequence &m_steps;
    int m_lastError = 0;
};

bool ResampleRun::attempt(const std::function<platform::Status()> &op)
{
    // The box (or the No) comes while the file is still open: the error is
    // shown before anything is closed or deleted.
    const auto r = shared::runWithRetry(
        shared::rows::Resample, [&] { return op().error; }, m_steps.asker());
    m_lastError = r.error;
    return r.outcome == shared::RetryOutcome::Done;
}

StepOutcome ResampleRun::abandon(StepOutcome outcome)
{
    m_file.close();
    if (platform::folderExists(m_file.path()))
        (void)platform::deleteFile(m_file.path());
    return outcome;
}

StepOutcome ResampleRun::run(ResampleFactor factor, ResampleKernel kernel, int frameBytes)
{
    const auto failed = [this] { return abandon(StepOutcome::failed(m_lastError)); };

    // The samples are rewritten in the file itself: no second file of the
    // output's size ever exists, and the header stays as generation wrote it
    // (its sizes already describe the resampled data).
    if (!attempt([&] { return m_file.open(EngineFile::Mode::ReadWrite); }))
        return failed();

    m_steps.start(captions::Resampling, colours::Resampling, /*clearMessage=*/false);

    // Whole frames only: generation writes nothing else, so a stray byte
    // could only come from outside and is left out.
    const int64_t dataBytes = std::max<int64_t>(0, m_file.size() - WaveHeaderBytes);
    const int64_t frames = dataBytes / frameBytes;
    const int64_t blockFrames = BlockBytes / frameBytes;
    const int64_t blocks = frames / blockFrames;
    const int64_t remainderFrames = frames - blocks * blockFrames;
    const int64_t outBlockBytes = resampledFrames(blockFrames, factor) * frameBytes;
    const int64_t outRemainderBytes = resampledFrames(remainderFrames, factor) * frameBytes;
    const int64_t outEnd = WaveHeaderBytes + blocks * outBlockBytes + outRemainderBytes;

    // Both buffers in one allocation: with huge pages, fewer page faults.
    platform::BlockBuffer buffers(size_t(BlockBytes + outBlockBytes));
    uint8_t *const in = buffers.data();
    uint8_t *const out = buffers.data() + BlockBytes;

    // A block is read whole before its output is written, and no write
    // reaches a block not yet read (lowering writes behind the reads going
    // forward, raising ahead of them going backward), so a retried read or
    // write finds its block as it was.
    const auto readAt = [&](int64_t inputPos, int64_t bytes) {
        return attempt([&] {
            if (auto s = m_file.seek(inputPos); !s)
                return s;
            return m_file.read(in, bytes);
        });
    };
    const auto writeAt = [&](int64_t outputPos, int64_t bytes) {
        return attempt([&] {
            if (auto s = m_file.seek(outputPos); !s)
                return s;
            return m_file.write(out, bytes);
        });
    };
    const auto block = [&](int64_t index, int64_t done) {
        if (!readAt(WaveHeaderBytes + index * BlockBytes, BlockBytes))
            return std::optional(failed());
        if (m_steps.progress(done, blocks))
            return std::optional(abandon(StepOutcome::cancelled()));
        kernel(in, blockFrames, out);
        if (!writeAt(WaveHeaderBytes + index * outBlockBytes, outBlockBytes))
            return std::optional(failed());
        return std::optional<StepOutcome>();
    };
    const auto remainder = [&] {
        if (remainderFrames == 0)
            return true;
        if (!readAt(WaveHeaderBytes + blocks * BlockBytes, remainderFrames * frameBytes))
            return false;
        kernel(in, remainderFrames, out);
        return writeAt(WaveHeaderBytes + blocks * outBlockBytes, outRemainderBytes);
    };

    if (isLowering(factor)) {
        for (int64_t i = 1; i <= blocks; ++i)
            if (auto ended = block(i - 1, i))
                return *ended;
        if (m_steps.progressAt(1.0f))
            return abandon(StepOutcome::cancelled());
        if (!remainder())
            return failed();
    } else {
        // The file grows to its final size at once, so that a full disk is
        // found before the first block.
        if (!attempt([&] { return platform::reserveFileSpace(m_file.device(), outEnd); }))
            return failed();
        if (!remainder())
            return failed();
        for (int64_t i = 1; i <= blocks; ++i)
            if (auto ended = block(blocks - i, i))
                return *ended;
        if (m_steps.progressAt(1.0f))
            return abandon(StepOutcome::cancelled());
    }
    if (!attempt([&] { return platform::truncateFile(m_file.device(), outEnd); }))
        return failed();
    m_file.close();
    return StepOutcome::done();
}

} // namespace

std::optional<ResampleFactor> resampleFactorOf(float ratio)
{
    if (ratio == 0.25f)
        return ResampleFactor::Quarter;
    if (ratio == 0.5f)
        return ResampleFactor::Half;
    if (ratio == 2.0f)
        return ResampleFactor::Double;
    if (ratio == 4.0f)
        return ResampleFactor::Quadruple;
    return std::nullopt;
}

int64_t resampledFrames(int64_t frames, ResampleFactor factor)
{
    const int64_t f = scaleOf(factor);
    return isLowering(factor) ? (frames + f - 1) / f : frames * f;
}

ResampleKernel selectResampleKernel(int bits, int channels, ResampleFactor factor)
{
    if (bits == 8 && channels == 1)
        return kernelFor<uint8_t, 1>(factor);
    if (bits == 8 && channels == 2)
        return kernelFor<uint8_t, 2>(factor);
    if (bits == 16 && channels == 1)
        return kernelFor<int16_t, 1>(factor);
    if (bits == 16 && channels == 2)
        return kernelFor<int16_t, 2>(factor);
    return nullptr;
}

StreamResampler::StreamResampler(ResampleFactor factor, ResampleKernel kernel, int frameBytes, int64_t totalFrames)
    : m_factor(factor)
    , m_kernel(kernel)
    , m_frameBytes(frameBytes)
    , m_total(totalFrames)
    , m_blockFrames(BlockBytes / frameBytes)
    , m_scale(scaleOf(factor))
    , m_raising(!isLowering(factor))
{}

StreamResampler::Range StreamResampler::outputOf(int64_t first, int64_t end) const
{
    if (m_raising)
        return {first * m_scale, end * m_scale};
    return {(first + m_scale - 1) / m_scale, (end + m_scale - 1) / m_scale};
}

StreamResampler::Range StreamResampler::sourceOf(int64_t first, int64_t end) const
{
    if (m_raising)
        return {first / m_scale, (end + m_scale - 1) / m_scale};
    return {std::min(first * m_scale, m_total), std::min(end * m_scale, m_total)};
}

StreamResampler::Range StreamResampler::framesRead(int64_t first, int64_t end) const
{
    if (!m_raising || first >= end)
        return {first, end};
    // Blocks start at multiples of the block; the last one ends at the total.
    const bool cutBefore = first % m_blockFrames != 0;
    const bool cutAfter = end % m_blockFrames != 0 && end != m_total;
    return {first - (cutBefore ? 1 : 0), end + (cutAfter ? 1 : 0)};
}

int64_t StreamResampler::scratchBytes(int64_t frames) const
{
    return m_raising ? (frames + 2) * m_scale * m_frameBytes : resampledFrames(frames, m_factor) * m_frameBytes;
}

int64_t StreamResampler::run(const uint8_t *in, int64_t first, int64_t end, uint8_t *out) const
{
    if (first >= end)
        return 0;
    if (!m_raising) {
        // Blocks are multiples of 4 frames and pieces start on one: the
        // frames kept from the piece are the ones each block keeps.
        m_kernel(in, end - first, out);
        return 0;
    }
    // Each part of the piece inside one block is raised with its block's
    // neighbours: the frame before it (its interpolated frames are dropped)
    // and the frame after it (the end rule's frames are dropped), so that
    // only a block's true end takes the end rule.
    const Range read = framesRead(first, end);
    const int64_t lead = first - read.first;
    int64_t at = 0; // output frames written so far, the dropped ones included
    for (int64_t s = first; s < end;) {
        const int64_t blockEnd = std::min((s / m_blockFrames + 1) * m_blockFrames, m_total);
        const int64_t e = std::min(end, blockEnd);
        const int64_t lo = s == first ? read.first : s;
        const int64_t hi = e == end ? read.end : e;
        m_kernel(in + (lo - read.first) * m_frameBytes, hi - lo, out + at * m_frameBytes);
        at += (e - lo) * m_scale;
        s = e;
    }
    return lead * m_scale * m_frameBytes;
}

StepOutcome Resample(const QString &fileName, float ratio, const OutputFormat &format, StepSequence &steps,
                     const QString &faultPath)
{
    const auto factor = resampleFactorOf(ratio);
    const ResampleKernel kernel = factor ? selectResampleKernel(format.bits, format.channels, *factor) : nullptr;
    // The callers pass only the supported arguments; anything else fails
    // through the error box instead of writing.
    if (!kernel) {
        const auto r = shared::runWithRetry(
            shared::rows::Resample, [] { return platform::err::InvalidCall; }, steps.asker());
        if (platform::folderExists(fileName))
            (void)platform::deleteFile(fileName);
        return StepOutcome::failed(r.error);
    }
    ResampleRun run(fileName, faultPath, steps);
    return run.run(*factor, kernel, format.blockAlign());
}

} // namespace engine

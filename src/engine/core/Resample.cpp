#include "engine/core/Resample.h"

#include "engine/core/EngineFile.h"
#include "engine/core/SampleMath.h"
#include "platform/core/BlockBuffer.h"
#include "platform/core/FileSystem.h"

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

// Both files of one run; whatever happens, the destructor closes them. The
// outcome decides what is deleted.
class ResampleRun {
public:
    ResampleRun(const QString &fileName, StepSequence &steps) : m_source(fileName), m_steps(steps) {}

    StepOutcome run(ResampleFactor factor, ResampleKernel kernel, int frameBytes);

private:
    // Runs one file operation under the "Resample" row; false = give up.
    bool attempt(const std::function<platform::Status()> &op);
    // Closes both files and deletes the output and the temporary file.
    StepOutcome abandon(StepOutcome outcome);

    EngineFile m_source;
    // Made by this run, so never anyone else's file.
    std::optional<EngineFile> m_temp;
    StepSequence &m_steps;
    int m_lastError = 0;
};

bool ResampleRun::attempt(const std::function<platform::Status()> &op)
{
    // The box (or the No) comes while the files are still open: the error is
    // shown before anything is closed or deleted.
    const auto r = shared::runWithRetry(shared::rows::Resample, [&] { return op().error; }, m_steps.asker());
    m_lastError = r.error;
    return r.outcome == shared::RetryOutcome::Done;
}

StepOutcome ResampleRun::abandon(StepOutcome outcome)
{
    m_source.close();
    if (m_temp) {
        m_temp->close();
        QFile::remove(m_temp->path());
    }
    if (QFile::exists(m_source.path()))
        QFile::remove(m_source.path());
    return outcome;
}

StepOutcome ResampleRun::run(ResampleFactor factor, ResampleKernel kernel, int frameBytes)
{
    const auto failed = [this] { return abandon(StepOutcome::failed(m_lastError)); };

    if (!attempt([&] { return m_source.open(EngineFile::Mode::Read); }))
        return failed();
    // A new file of a name no file has, in the output's own folder (so that
    // it can take the output's place by a rename): whatever else lies there,
    // the input among them, is never opened.
    QString tempPath;
    if (!attempt([&] {
            return platform::createTemporaryFile(QFileInfo(m_source.path()).path(), QStringLiteral("YRN"),
                                                 tempPath);
        }))
        return failed();
    m_temp.emplace(tempPath);
    if (!attempt([&] { return m_temp->open(EngineFile::Mode::ReadWrite); }))
        return failed();

    // The header is copied as it stands; its sizes already describe the
    // resampled data.
    uint8_t header[WaveHeaderBytes];
    if (!attempt([&] {
            if (auto s = m_source.seek(0); !s)
                return s;
            return m_source.read(header, WaveHeaderBytes);
        }))
        return failed();
    if (!attempt([&] {
            if (auto s = m_temp->seek(0); !s)
                return s;
            return m_temp->write(header, WaveHeaderBytes);
        }))
        return failed();

    m_steps.start(captions::Resampling, colours::Resampling, /*clearMessage=*/false);

    // Whole frames only: generation writes nothing else, so a stray byte
    // could only come from outside and is left out.
    const int64_t dataBytes = std::max<int64_t>(0, m_source.size() - WaveHeaderBytes);
    const int64_t frames = dataBytes / frameBytes;
    const int64_t blockFrames = BlockBytes / frameBytes;
    const int64_t blocks = frames / blockFrames;
    const int64_t remainderFrames = frames - blocks * blockFrames;
    const int64_t outBlockBytes = resampledFrames(blockFrames, factor) * frameBytes;

    // Both buffers in one allocation: with huge pages, fewer page faults.
    platform::BlockBuffer buffers(size_t(BlockBytes + outBlockBytes));
    uint8_t *const in = buffers.data();
    uint8_t *const out = buffers.data() + BlockBytes;

    const auto readAt = [&](int64_t inputPos, int64_t bytes) {
        return attempt([&] {
            if (auto s = m_source.seek(inputPos); !s)
                return s;
            return m_source.read(in, bytes);
        });
    };
    const auto writeAt = [&](int64_t outputPos, int64_t bytes) {
        return attempt([&] {
            if (auto s = m_temp->seek(outputPos); !s)
                return s;
            return m_temp->write(out, bytes);
        });
    };

    for (int64_t i = 1; i <= blocks; ++i) {
        if (!readAt(WaveHeaderBytes + (i - 1) * BlockBytes, BlockBytes))
            return failed();
        if (m_steps.progress(i, blocks))
            return abandon(StepOutcome::cancelled());
        kernel(in, blockFrames, out);
        if (!writeAt(WaveHeaderBytes + (i - 1) * outBlockBytes, outBlockBytes))
            return failed();
    }

    if (m_steps.progressAt(1.0f))
        return abandon(StepOutcome::cancelled());

    if (remainderFrames > 0) {
        const int64_t outFrames = resampledFrames(remainderFrames, factor);
        if (!readAt(WaveHeaderBytes + blocks * BlockBytes, remainderFrames * frameBytes))
            return failed();
        kernel(in, remainderFrames, out);
        if (!writeAt(WaveHeaderBytes + blocks * outBlockBytes, outFrames * frameBytes))
            return failed();
    }

    m_source.close();
    m_temp->close();

    // One rename: the output is never missing, even when it fails.
    if (!attempt([&] { return platform::replaceFile(m_temp->path(), m_source.path()); }))
        return failed();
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

StepOutcome Resample(const QString &fileName, float ratio, const OutputFormat &format, StepSequence &steps)
{
    const auto factor = resampleFactorOf(ratio);
    const ResampleKernel kernel =
        factor ? selectResampleKernel(format.bits, format.channels, *factor) : nullptr;
    // The callers pass only the supported arguments; anything else fails
    // through the error box instead of writing.
    if (!kernel) {
        const auto r = shared::runWithRetry(
            shared::rows::Resample, [] { return platform::err::InvalidCall; }, steps.asker());
        if (QFile::exists(fileName))
            QFile::remove(fileName);
        return StepOutcome::failed(r.error);
    }
    ResampleRun run(fileName, steps);
    return run.run(*factor, kernel, format.blockAlign());
}

} // namespace engine

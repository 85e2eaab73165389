#include "engine/core/Maximize.h"

#include "engine/core/BlockWalk.h"
#include "engine/core/EngineFile.h"
#include "engine/core/Rounding.h"
#include "platform/core/RiffWalk.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {

using platform::Status;
namespace err = platform::err;

// Peaks of one channel.
struct Peak16 {
    int32_t peak = 0; // largest |s|, −32768 counted as 32767
    int32_t low = 32767;
    int32_t high = -32768;
};
struct Peak8 {
    int32_t largest = 0;
    int32_t smallest = 255;
};

// The loops keep their running values in locals: the data are bytes, which
// may alias anything, so values kept behind pointers would be reloaded and
// stored for every sample.
template <int Channels>
void scan16(const uint8_t *data, int64_t bytes, Peak16 *peaks)
{
    // Only the extremes are tracked per sample (they vectorise); the peak
    // follows from them once per block.
    int16_t low[Channels], high[Channels];
    for (int c = 0; c < Channels; ++c) {
        low[c] = int16_t(peaks[c].low);
        high[c] = int16_t(peaks[c].high);
    }
    const int64_t frames = bytes / (2 * Channels);
    for (int64_t k = 0; k < frames; ++k) {
        int16_t s[Channels];
        std::memcpy(s, data + 2 * Channels * k, 2 * Channels);
        for (int c = 0; c < Channels; ++c) {
            low[c] = std::min(low[c], s[c]);
            high[c] = std::max(high[c], s[c]);
        }
    }
    for (int c = 0; c < Channels; ++c) {
        if (frames == 0)
            continue;
        // −32768 has no positive 16-bit counterpart and counts as 32767.
        const int32_t negative = std::min(-int32_t(low[c]), 32767);
        peaks[c] = Peak16{std::max({peaks[c].peak, int32_t(high[c]), negative}), low[c], high[c]};
    }
}

template <int Channels>
void scan8(const uint8_t *data, int64_t bytes, Peak8 *peaks)
{
    int32_t largest[Channels], smallest[Channels];
    for (int c = 0; c < Channels; ++c) {
        largest[c] = peaks[c].largest;
        smallest[c] = peaks[c].smallest;
    }
    const int64_t frames = bytes / Channels;
    for (int64_t k = 0; k < frames; ++k) {
        for (int c = 0; c < Channels; ++c) {
            const int32_t b = data[Channels * k + c];
            largest[c] = std::max(largest[c], b);
            smallest[c] = std::min(smallest[c], b);
        }
    }
    for (int c = 0; c < Channels; ++c)
        peaks[c] = Peak8{largest[c], smallest[c]};
}

// Returns false when a result left the sample range (which the gains rule
// out; it is reported rather than clamped).
template <int Channels>
bool gain16(uint8_t *data, int64_t bytes, const float *gains)
{
    // The samples are walked flat, in groups of Lanes with the channel gains
    // repeated across the group: contiguous, branch-free work the compiler
    // turns into vector code (an interleaved per-channel walk stays scalar).
    constexpr int Lanes = 16;
    static_assert(Lanes % Channels == 0);
    double g[Lanes];
    for (int j = 0; j < Lanes; ++j)
        g[j] = double(gains[j % Channels]);
    const int64_t samples = bytes / (2 * Channels) * Channels;
    int32_t outOfRange = 0;
    int64_t i = 0;
    auto one = [&](int16_t &s, double gain) {
        // The float32 gain times the sample, exact in double, halves to even.
        const auto r = int32_t(roundHalfEven(gain * double(s)));
        outOfRange |= int32_t(uint32_t(r + 32768) > 65535u);
        s = int16_t(r);
    };
    for (; i + Lanes <= samples; i += Lanes) {
        int16_t s[Lanes];
        std::memcpy(s, data + 2 * i, sizeof s);
        for (int j = 0; j < Lanes; ++j)
            one(s[j], g[j]);
        std::memcpy(data + 2 * i, s, sizeof s);
    }
    for (; i < samples; ++i) {
        int16_t s;
        std::memcpy(&s, data + 2 * i, 2);
        one(s, g[i % Channels]);
        std::memcpy(data + 2 * i, &s, 2);
    }
    return outOfRange == 0;
}

template <int Channels>
bool gain8(uint8_t *data, int64_t bytes, const float *gains)
{
    double g[Channels];
    for (int c = 0; c < Channels; ++c)
        g[c] = double(gains[c]);
    int32_t outOfRange = 0;
    const int64_t frames = bytes / Channels;
    for (int64_t k = 0; k < frames; ++k) {
        for (int c = 0; c < Channels; ++c) {
            const double b = data[Channels * k + c];
            // The two single-precision stores of the work value.
            const float w1 = float((2.0 * b / 255.0 - 1.0) * g[c]);
            const float w2 = float(double(w1) * 255.0 / 2.0 + 127.5);
            const auto r = int32_t(roundHalfEven(double(w2)));
            outOfRange |= int32_t(uint32_t(r) > 255u);
            data[Channels * k + c] = uint8_t(r);
        }
    }
    return outOfRange == 0;
}

float gainFor(const Peak16 &p)
{
    // A flat channel (silence, a constant, or a lone −32768 peak) stays.
    if (p.peak == 0 || p.low == p.high)
        return 1.0f;
    return float(32767.0 / double(p.peak));
}

float gainFor(const Peak8 &p)
{
    if (p.largest <= p.smallest)
        return 1.0f;
    const double x = p.largest, m = p.smallest;
    if (255.0 - x < m)
        return float(1.0 / (2.0 * x / 255.0 - 1.0));
    return float(1.0 / (1.0 - 2.0 * m / 255.0));
}

} // namespace

StepOutcome Maximize(const QString &fileName, int bits, int channels, StepSequence &steps)
{
    const shared::ErrorRow &row = shared::rows::Maximize;
    shared::Asker &asker = steps.asker();
    EngineFile file(fileName);
    auto abort = [&](StepOutcome o) {
        file.close();
        QFile::remove(fileName);
        return o;
    };

    // ---- peak search ----
    steps.start(captions::PeakSearch, colours::PeakSearch, true);
    platform::WaveLayout layout;
    if (StepOutcome o = runStep(row, asker, [&] {
            if (Status s = file.open(EngineFile::Mode::Read); !s)
                return s.error;
            return platform::walkToData(file.device(), layout).error;
        });
        !o.completed())
        return abort(o);
    if (!((bits == 8 || bits == 16) && (channels == 1 || channels == 2)))
        return StepOutcome::done();
    if (StepOutcome o = runStep(row, asker, [&] { return layout.dataFound ? 0 : err::InputPastEnd; });
        !o.completed())
        return abort(o);

    // Whole frames only: a trailing partial frame stays as it is.
    const int64_t frameBytes = int64_t(channels) * bits / 8;
    const int64_t total = layout.dataBytesPresent() / frameBytes * frameBytes;
    const int64_t start = layout.dataOffset;
    std::vector<uint8_t> buffer(size_t(std::min<int64_t>(total, BlockBytes)));

    Peak16 peaks16[2];
    Peak8 peaks8[2];
    StepOutcome o = walkBlocks(total, steps, row, [&](int64_t offset, int64_t bytes) {
        if (Status s = file.seek(start + offset); !s)
            return s.error;
        if (Status s = file.read(buffer.data(), bytes); !s)
            return s.error;
        // The peaks of a block are merged only once it has been read whole,
        // so a retried read counts nothing twice (maxima are idempotent
        // anyway).
        if (bits == 16)
            channels == 2 ? scan16<2>(buffer.data(), bytes, peaks16) : scan16<1>(buffer.data(), bytes, peaks16);
        else
            channels == 2 ? scan8<2>(buffer.data(), bytes, peaks8) : scan8<1>(buffer.data(), bytes, peaks8);
        return 0;
    });
    if (!o.completed())
        return abort(o);
    file.close();

    // ---- gain ----
    steps.start(captions::Gain, colours::Gain, true);
    float gains[2];
    for (int c = 0; c < 2; ++c)
        gains[c] = bits == 16 ? gainFor(peaks16[c]) : gainFor(peaks8[c]);

    // One handle opened for reading and writing rewrites the samples in
    // place: the header and everything around the data stay byte for byte.
    if (StepOutcome opened = runStep(row, asker, [&] { return file.open(EngineFile::Mode::ReadWrite).error; });
        !opened.completed())
        return abort(opened);
    o = walkBlocks(total, steps, row, [&](int64_t offset, int64_t bytes) {
        if (Status s = file.seek(start + offset); !s)
            return s.error;
        if (Status s = file.read(buffer.data(), bytes); !s)
            return s.error;
        bool inRange;
        if (bits == 16)
            inRange = channels == 2 ? gain16<2>(buffer.data(), bytes, gains) : gain16<1>(buffer.data(), bytes, gains);
        else
            inRange = channels == 2 ? gain8<2>(buffer.data(), bytes, gains) : gain8<1>(buffer.data(), bytes, gains);
        if (!inRange)
            return err::Overflow;
        if (Status s = file.seek(start + offset); !s)
            return s.error;
        return file.write(buffer.data(), bytes).error;
    });
    if (!o.completed())
        return abort(o);
    file.close();
    return StepOutcome::done();
}

} // namespace engine

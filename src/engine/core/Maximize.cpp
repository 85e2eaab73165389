#include "engine/core/Maximize.h"

#include "engine/core/BlockWalk.h"
#include "engine/core/EngineFile.h"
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

template <int Channels>
void scan16(const uint8_t *data, int64_t bytes, Peak16 *peaks)
{
    const int64_t samples = bytes / 2;
    for (int64_t k = 0; k < samples; k += Channels) {
        for (int c = 0; c < Channels; ++c) {
            int16_t s;
            std::memcpy(&s, data + 2 * (k + c), 2);
            const int32_t v = s;
            const int32_t a = v < 0 ? std::min(-v, 32767) : v;
            peaks[c].peak = std::max(peaks[c].peak, a);
            peaks[c].low = std::min(peaks[c].low, v);
            peaks[c].high = std::max(peaks[c].high, v);
        }
    }
}

template <int Channels>
void scan8(const uint8_t *data, int64_t bytes, Peak8 *peaks)
{
    for (int64_t k = 0; k < bytes; k += Channels) {
        for (int c = 0; c < Channels; ++c) {
            const int32_t b = data[k + c];
            peaks[c].largest = std::max(peaks[c].largest, b);
            peaks[c].smallest = std::min(peaks[c].smallest, b);
        }
    }
}

// Returns false when a result left the sample range (which the gains rule
// out; it is reported rather than clamped).
template <int Channels>
bool gain16(uint8_t *data, int64_t bytes, const float *gains)
{
    const int64_t samples = bytes / 2;
    double lowest = 0, highest = 0;
    for (int64_t k = 0; k < samples; k += Channels) {
        for (int c = 0; c < Channels; ++c) {
            int16_t s;
            std::memcpy(&s, data + 2 * (k + c), 2);
            // The float32 gain times the sample, exact in double, halves to even.
            const double v = std::nearbyint(double(gains[c]) * double(s));
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
            const auto out = int16_t(std::clamp(v, -32768.0, 32767.0));
            std::memcpy(data + 2 * (k + c), &out, 2);
        }
    }
    return lowest >= -32768.0 && highest <= 32767.0;
}

template <int Channels>
bool gain8(uint8_t *data, int64_t bytes, const float *gains)
{
    double lowest = 0, highest = 0;
    for (int64_t k = 0; k < bytes; k += Channels) {
        for (int c = 0; c < Channels; ++c) {
            const double b = data[k + c];
            // The two single-precision stores of the work value.
            const float w1 = float((2.0 * b / 255.0 - 1.0) * double(gains[c]));
            const float w2 = float(double(w1) * 255.0 / 2.0 + 127.5);
            const double v = std::nearbyint(double(w2));
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
            data[k + c] = uint8_t(std::clamp(v, 0.0, 255.0));
        }
    }
    return lowest >= 0.0 && highest <= 255.0;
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

#include "engine/core/GainKernels.h"

#include "engine/core/Rounding.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

static_assert(std::endian::native == std::endian::little,
              "the block loops move little-endian samples with plain loads and stores");

namespace {

// The scans walk the samples flat, in groups of Lanes with lane j keeping
// the extremes of channel j % Channels: contiguous, branch-free work that
// the compiler turns into vector minimum and maximum instructions (an
// interleaved per-channel walk stays scalar). The running values live in
// locals: the data are bytes, which may alias anything.
template <int Channels>
void scan16(const uint8_t *data, int64_t bytes, Peak16 *peaks)
{
    constexpr int Lanes = 16;
    static_assert(Lanes % Channels == 0);
    const int64_t samples = bytes / (2 * Channels) * Channels;
    if (samples == 0)
        return;
    int16_t low[Lanes], high[Lanes];
    for (int j = 0; j < Lanes; ++j) {
        low[j] = int16_t(peaks[j % Channels].low);
        high[j] = int16_t(peaks[j % Channels].high);
    }
    int64_t i = 0;
    for (; i + Lanes <= samples; i += Lanes) {
        int16_t s[Lanes];
        std::memcpy(s, data + 2 * i, sizeof s);
        for (int j = 0; j < Lanes; ++j) {
            low[j] = std::min(low[j], s[j]);
            high[j] = std::max(high[j], s[j]);
        }
    }
    for (; i < samples; ++i) {
        int16_t s;
        std::memcpy(&s, data + 2 * i, 2);
        const auto j = size_t(i % Channels);
        low[j] = std::min(low[j], s);
        high[j] = std::max(high[j], s);
    }
    for (int c = 0; c < Channels; ++c) {
        int32_t lo = low[c], hi = high[c];
        for (int j = c; j < Lanes; j += Channels) {
            lo = std::min<int32_t>(lo, low[j]);
            hi = std::max<int32_t>(hi, high[j]);
        }
        // −32768 has no positive 16-bit counterpart and counts as 32767.
        const int32_t negative = std::min(-lo, 32767);
        peaks[c] = Peak16{std::max({peaks[c].peak, hi, negative}), lo, hi};
    }
}

template <int Channels>
void scan8(const uint8_t *data, int64_t bytes, Peak8 *peaks)
{
    constexpr int Lanes = 32;
    static_assert(Lanes % Channels == 0);
    const int64_t samples = bytes / Channels * Channels;
    if (samples == 0)
        return;
    uint8_t smallest[Lanes], largest[Lanes];
    for (int j = 0; j < Lanes; ++j) {
        smallest[j] = uint8_t(peaks[j % Channels].smallest);
        largest[j] = uint8_t(std::clamp(peaks[j % Channels].largest, 0, 255));
    }
    int64_t i = 0;
    for (; i + Lanes <= samples; i += Lanes) {
        uint8_t b[Lanes];
        std::memcpy(b, data + i, sizeof b);
        for (int j = 0; j < Lanes; ++j) {
            smallest[j] = std::min(smallest[j], b[j]);
            largest[j] = std::max(largest[j], b[j]);
        }
    }
    for (; i < samples; ++i) {
        const auto j = size_t(i % Channels);
        smallest[j] = std::min(smallest[j], data[i]);
        largest[j] = std::max(largest[j], data[i]);
    }
    for (int c = 0; c < Channels; ++c) {
        int32_t lo = smallest[c], hi = largest[c];
        for (int j = c; j < Lanes; j += Channels) {
            lo = std::min<int32_t>(lo, smallest[j]);
            hi = std::max<int32_t>(hi, largest[j]);
        }
        // The largest byte starts at 0 whatever the data, as the search defines it.
        peaks[c] = Peak8{std::max(peaks[c].largest, hi), lo};
    }
}

} // namespace

void scanPeaks16(const uint8_t *data, int64_t bytes, int channels, Peak16 *peaks)
{
    channels == 2 ? scan16<2>(data, bytes, peaks) : scan16<1>(data, bytes, peaks);
}

void scanPeaks8(const uint8_t *data, int64_t bytes, int channels, Peak8 *peaks)
{
    channels == 2 ? scan8<2>(data, bytes, peaks) : scan8<1>(data, bytes, peaks);
}

float gainFor(const Peak16 &p)
{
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

int32_t gainSample16(int32_t sample, float gain)
{
    // The float32 gain times the sample, exact in double, halves to even.
    return int32_t(roundHalfEven(double(gain) * double(sample)));
}

int32_t gainSample8(int32_t byte, float gain)
{
    const double b = byte;
    // The two single-precision stores of the work value.
    const float w1 = float((2.0 * b / 255.0 - 1.0) * double(gain));
    const float w2 = float(double(w1) * 255.0 / 2.0 + 127.5);
    return int32_t(roundHalfEven(double(w2)));
}

bool applyGain16(uint8_t *data, int64_t bytes, int channels, const float *gains)
{
    const int64_t samples = bytes / (2 * channels) * channels;
    const float g[2] = {gains[0], channels == 2 ? gains[1] : gains[0]};
    // Every result + 32768: a bit above the low 16 marks one outside the range.
    uint32_t outside = 0;
    int64_t i = 0;
#if defined(__SSE2__)
    // Eight samples at a time, widened to 32 bits and converted to double two
    // at a time; samples 2k and 2k + 1 are a left and a right sample. Adding
    // 1.5 × 2^52 to the exact product rounds it half to even exactly as
    // roundHalfEven does, and leaves the integer in the low 32 bits of the
    // double. GCC does not vectorise this form by itself.
    const __m128d gain = _mm_set_pd(double(g[1]), double(g[0]));
    const __m128d shift = _mm_set1_pd(6755399441055744.0);
    const __m128i bias = _mm_set1_epi32(32768);
    __m128i outsideLanes = _mm_setzero_si128();
    const auto scaled = [&](__m128i two) {
        return _mm_castpd_ps(_mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(two), gain), shift));
    };
    for (; i + 8 <= samples; i += 8) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + 2 * i));
        const __m128i low = _mm_srai_epi32(_mm_unpacklo_epi16(s, s), 16);
        const __m128i high = _mm_srai_epi32(_mm_unpackhi_epi16(s, s), 16);
        const __m128i r0 = _mm_castps_si128(_mm_shuffle_ps(scaled(low), scaled(_mm_shuffle_epi32(low, 0xEE)),
                                                           _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i r1 = _mm_castps_si128(_mm_shuffle_ps(scaled(high), scaled(_mm_shuffle_epi32(high, 0xEE)),
                                                           _MM_SHUFFLE(2, 0, 2, 0)));
        outsideLanes = _mm_or_si128(outsideLanes,
                                    _mm_or_si128(_mm_add_epi32(r0, bias), _mm_add_epi32(r1, bias)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(data + 2 * i), _mm_packs_epi32(r0, r1));
    }
    uint32_t lanes[4];
    _mm_storeu_si128(reinterpret_cast<__m128i *>(lanes), outsideLanes);
    outside = lanes[0] | lanes[1] | lanes[2] | lanes[3];
#endif
    for (; i < samples; ++i) {
        int16_t s;
        std::memcpy(&s, data + 2 * i, 2);
        const int32_t r = gainSample16(s, g[i % 2]);
        outside |= uint32_t(r + 32768);
        s = int16_t(r);
        std::memcpy(data + 2 * i, &s, 2);
    }
    return (outside & 0xFFFF0000u) == 0;
}

Gain8Tables::Gain8Tables(const float *gains, int channels)
{
    for (int c = 0; c < channels; ++c) {
        for (int b = 0; b < 256; ++b) {
            const int32_t r = gainSample8(b, gains[c]);
            entries[size_t(c)][size_t(b)] = r >= 0 && r <= 255 ? uint16_t(r) : uint16_t(0x100 | (r & 0xFF));
        }
    }
}

bool applyGain8(uint8_t *data, int64_t bytes, int channels, const Gain8Tables &tables)
{
    const auto &left = tables.entries[0];
    const auto &right = tables.entries[1];
    uint32_t flags = 0;
    if (channels == 2) {
        const int64_t frames = bytes / 2;
        for (int64_t k = 0; k < frames; ++k) {
            const uint16_t l = left[data[2 * k]];
            const uint16_t r = right[data[2 * k + 1]];
            flags |= uint32_t(l | r);
            data[2 * k] = uint8_t(l);
            data[2 * k + 1] = uint8_t(r);
        }
    } else {
        for (int64_t k = 0; k < bytes; ++k) {
            const uint16_t v = left[data[k]];
            flags |= v;
            data[k] = uint8_t(v);
        }
    }
    return (flags & 0xFF00u) == 0;
}

} // namespace engine

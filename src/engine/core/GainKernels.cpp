#include "engine/core/GainKernels.h"

#include "engine/core/Rounding.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define SONVARIK_GAIN_WIDE 1
#endif

namespace engine {

static_assert(std::endian::native == std::endian::little,
              "the block loops move little-endian samples with plain loads and stores");

namespace {

// The scans keep running extremes per channel in locals (the data are bytes,
// which may alias anything, so values kept behind pointers would be reloaded
// for every sample). Where the processor has vector units, the bulk goes
// through vector minimum and maximum over 16 bytes at a time, lane j holding
// channel j % Channels; the frames after the last whole vector are walked
// one by one.
template <int Channels>
void scan16(const uint8_t *data, int64_t bytes, Peak16 *peaks)
{
    const int64_t samples = bytes / (2 * Channels) * Channels;
    if (samples == 0)
        return;
    int32_t lo[Channels], hi[Channels];
    for (int c = 0; c < Channels; ++c) {
        lo[c] = peaks[c].low;
        hi[c] = peaks[c].high;
    }
    int64_t i = 0;
#if defined(__SSE2__)
    __m128i low = _mm_set1_epi16(32767);
    __m128i high = _mm_set1_epi16(-32768);
    for (; i + 8 <= samples; i += 8) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + 2 * i));
        low = _mm_min_epi16(low, s);
        high = _mm_max_epi16(high, s);
    }
    int16_t lowLanes[8], highLanes[8];
    _mm_storeu_si128(reinterpret_cast<__m128i *>(lowLanes), low);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(highLanes), high);
    for (int j = 0; j < 8; ++j) {
        lo[j % Channels] = std::min<int32_t>(lo[j % Channels], lowLanes[j]);
        hi[j % Channels] = std::max<int32_t>(hi[j % Channels], highLanes[j]);
    }
#endif
    for (; i < samples; i += Channels) {
        for (int c = 0; c < Channels; ++c) {
            int16_t s;
            std::memcpy(&s, data + 2 * (i + c), 2);
            lo[c] = std::min<int32_t>(lo[c], s);
            hi[c] = std::max<int32_t>(hi[c], s);
        }
    }
    for (int c = 0; c < Channels; ++c) {
        // −32768 has no positive 16-bit counterpart and counts as 32767.
        const int32_t negative = std::min(-lo[c], 32767);
        peaks[c] = Peak16{std::max({peaks[c].peak, hi[c], negative}), lo[c], hi[c]};
    }
}

template <int Channels>
void scan8(const uint8_t *data, int64_t bytes, Peak8 *peaks)
{
    const int64_t samples = bytes / Channels * Channels;
    if (samples == 0)
        return;
    int32_t lo[Channels], hi[Channels];
    for (int c = 0; c < Channels; ++c) {
        lo[c] = peaks[c].smallest;
        hi[c] = peaks[c].largest;
    }
    int64_t i = 0;
#if defined(__SSE2__)
    __m128i low = _mm_set1_epi8(char(0xFF));
    __m128i high = _mm_setzero_si128();
    for (; i + 16 <= samples; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        low = _mm_min_epu8(low, b);
        high = _mm_max_epu8(high, b);
    }
    uint8_t lowLanes[16], highLanes[16];
    _mm_storeu_si128(reinterpret_cast<__m128i *>(lowLanes), low);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(highLanes), high);
    for (int j = 0; j < 16; ++j) {
        lo[j % Channels] = std::min<int32_t>(lo[j % Channels], lowLanes[j]);
        hi[j % Channels] = std::max<int32_t>(hi[j % Channels], highLanes[j]);
    }
#endif
    for (; i < samples; i += Channels) {
        for (int c = 0; c < Channels; ++c) {
            lo[c] = std::min<int32_t>(lo[c], data[i + c]);
            hi[c] = std::max<int32_t>(hi[c], data[i + c]);
        }
    }
    // The largest byte starts at 0 whatever the data, as the search defines it.
    for (int c = 0; c < Channels; ++c)
        peaks[c] = Peak8{hi[c], lo[c]};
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

void mergePeaks(Peak16 &into, const Peak16 &other)
{
    into = Peak16{std::max(into.peak, other.peak), std::min(into.low, other.low), std::max(into.high, other.high)};
}

void mergePeaks(Peak8 &into, const Peak8 &other)
{
    into = Peak8{std::max(into.largest, other.largest), std::min(into.smallest, other.smallest)};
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

namespace {

// The samples from `i` on, rescaled in place; returns every result + 32768
// or-ed together (a bit above the low 16 marks one outside the range).
uint32_t gain16Baseline(uint8_t *data, int64_t samples, const float *g, int64_t i)
{
    uint32_t outside = 0;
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
        const __m128i r0 = _mm_castps_si128(
            _mm_shuffle_ps(scaled(low), scaled(_mm_shuffle_epi32(low, 0xEE)), _MM_SHUFFLE(2, 0, 2, 0)));
        const __m128i r1 = _mm_castps_si128(
            _mm_shuffle_ps(scaled(high), scaled(_mm_shuffle_epi32(high, 0xEE)), _MM_SHUFFLE(2, 0, 2, 0)));
        outsideLanes = _mm_or_si128(outsideLanes, _mm_or_si128(_mm_add_epi32(r0, bias), _mm_add_epi32(r1, bias)));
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
    return outside;
}

#if defined(SONVARIK_GAIN_WIDE)
// The wide path: the build does not assume the instructions, so the caller
// checks the processor first. The product of a float32 gain and a 16-bit
// sample is exact in double.
// Four samples scaled: the low 32 bits of each of the four doubles.
__attribute__((target("avx2"))) inline __m128i scaled4(__m128i four, __m256d gain)
{
    const __m256d shift = _mm256_set1_pd(6755399441055744.0);
    const __m256i lowHalves = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    const __m256d d = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(four), gain), shift);
    return _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_castpd_si256(d), lowHalves));
}

// Eight samples at a time in single precision. The float32 product q of the
// gain and a sample is the exact product v correctly rounded, and every
// half (k + 0.5) is a float while |q| < 2^22: rounding never carries v
// across a half, so q rounds to the integer v rounds to unless q is itself
// a half, where v may lie on either side of it. A group of eight with such a
// product, rare, goes through the doubles above instead. A product of
// 2^22 or more is far outside the range, whatever its rounding.
__attribute__((target("avx2"))) uint32_t gain16Wide(uint8_t *data, int64_t samples, const float *g)
{
    const __m256 gain = _mm256_setr_ps(g[0], g[1], g[0], g[1], g[0], g[1], g[0], g[1]);
    const __m256d exactGain = _mm256_set_pd(double(g[1]), double(g[0]), double(g[1]), double(g[0]));
    // Adding and taking back 1.5 × 2^23 rounds to an integer, halves to even.
    const __m256 rounder = _mm256_set1_ps(12582912.0f);
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
    const __m256i bias = _mm256_set1_epi32(32768);
    __m256i outsideLanes = _mm256_setzero_si256();
    int64_t i = 0;
    for (; i + 8 <= samples; i += 8) {
        const __m256i s =
            _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(data + 2 * i)));
        const __m256 q = _mm256_mul_ps(_mm256_cvtepi32_ps(s), gain);
        const __m256 r = _mm256_sub_ps(_mm256_add_ps(q, rounder), rounder);
        const __m256 distance = _mm256_and_ps(_mm256_sub_ps(q, r), magnitude);
        __m256i results;
        if (_mm256_movemask_ps(_mm256_cmp_ps(distance, half, _CMP_GE_OQ)) == 0)
            results = _mm256_cvtps_epi32(r);
        else
            results = _mm256_set_m128i(scaled4(_mm256_extracti128_si256(s, 1), exactGain),
                                       scaled4(_mm256_castsi256_si128(s), exactGain));
        outsideLanes = _mm256_or_si256(outsideLanes, _mm256_add_epi32(results, bias));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(data + 2 * i),
                         _mm_packs_epi32(_mm256_castsi256_si128(results), _mm256_extracti128_si256(results, 1)));
    }
    uint32_t lanes[8];
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(lanes), outsideLanes);
    uint32_t outside = 0;
    for (uint32_t lane : lanes)
        outside |= lane;
    return outside | gain16Baseline(data, samples, g, i);
}
#endif

uint32_t gain16On(GainPath path, uint8_t *data, int64_t samples, const float *g)
{
#if defined(SONVARIK_GAIN_WIDE)
    if (path == GainPath::Wide)
        return gain16Wide(data, samples, g);
#endif
    (void)path;
    return gain16Baseline(data, samples, g, 0);
}

bool applyGain16Path(GainPath path, uint8_t *data, int64_t bytes, int channels, const float *gains)
{
    const int64_t samples = bytes / (2 * channels) * channels;
    const float g[2] = {gains[0], channels == 2 ? gains[1] : gains[0]};
    return (gain16On(path, data, samples, g) & 0xFFFF0000u) == 0;
}

} // namespace

#if defined(SONVARIK_GAIN_WIDE)
namespace {
__attribute__((target("avx"))) void zeroUpperHalves()
{
    _mm256_zeroupper();
}
} // namespace
#endif

void clearWideRegisterState()
{
#if defined(SONVARIK_GAIN_WIDE)
    static const bool wideRegisters = __builtin_cpu_supports("avx");
    if (wideRegisters)
        zeroUpperHalves();
#endif
}

bool gainPathAvailable(GainPath path)
{
    if (path == GainPath::Baseline)
        return true;
#if defined(SONVARIK_GAIN_WIDE)
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
#else
    return false;
#endif
}

bool applyGain16On(GainPath path, uint8_t *data, int64_t bytes, int channels, const float *gains)
{
    return applyGain16Path(gainPathAvailable(path) ? path : GainPath::Baseline, data, bytes, channels, gains);
}

bool applyGain16(uint8_t *data, int64_t bytes, int channels, const float *gains)
{
    static const GainPath best = gainPathAvailable(GainPath::Wide) ? GainPath::Wide : GainPath::Baseline;
    return applyGain16Path(best, data, bytes, channels, gains);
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

#include "engine/core/Kernels16.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define SONVARIK_KERNELS_WIDE 1
#endif

namespace engine {

static_assert(std::endian::native == std::endian::little,
              "the kernels move little-endian samples with plain loads and stores");

namespace {

template <ChannelMode M>
inline int32_t sample(int32_t l, int32_t r)
{
    // Right shifts of negative values round toward negative infinity (C++20).
    if constexpr (M == ChannelMode::Karaoke)
        return (l - r) >> 1;
    else if constexpr (M == ChannelMode::Mix)
        return (l + r) >> 1;
    else if constexpr (M == ChannelMode::Left)
        return l;
    else if constexpr (M == ChannelMode::Right)
        return r;
    else
        return 0;
}

// A frame is handled as one 32-bit word (left sample in the low half): plain
// integer operations on whole words are what the compiler turns into vector
// code; 16-bit pairs copied through small arrays stay scalar.
inline uint32_t loadFrame(const uint8_t *p)
{
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}
inline int32_t leftOf(uint32_t w)
{
    return int32_t(w << 16) >> 16;
}
inline int32_t rightOf(uint32_t w)
{
    return int32_t(w) >> 16;
}

// The loop of a stereo kernel, inlined into each build of it below.
template <ChannelMode L, ChannelMode R>
inline __attribute__((always_inline)) size_t stereoLoop(const uint8_t *in, size_t inBytes, uint8_t *out)
{
    const size_t frames = inBytes / 4;
    for (size_t k = 0; k < frames; ++k) {
        const uint32_t w = loadFrame(in + 4 * k);
        const int32_t left = sample<L>(leftOf(w), rightOf(w));
        // The same word on both sides copies the left result.
        const int32_t right = (L == R) ? left : sample<R>(leftOf(w), rightOf(w));
        const uint32_t o = (uint32_t(left) & 0xFFFFu) | uint32_t(right) << 16;
        std::memcpy(out + 4 * k, &o, 4);
    }
    return frames * 4;
}

template <ChannelMode L, ChannelMode R>
size_t stereo(const uint8_t *in, size_t inBytes, uint8_t *out, const ChannelPlan &)
{
    return stereoLoop<L, R>(in, inBytes, out);
}

#if defined(SONVARIK_KERNELS_WIDE)
// The same loop built for AVX2, twice as wide; chosen at run time when the
// processor has it (the build does not assume it).
template <ChannelMode L, ChannelMode R>
__attribute__((target("avx2"))) size_t stereoWide(const uint8_t *in, size_t inBytes, uint8_t *out, const ChannelPlan &)
{
    return stereoLoop<L, R>(in, inBytes, out);
}
#endif

template <ChannelMode M>
size_t mono(const uint8_t *in, size_t inBytes, uint8_t *out, const ChannelPlan &)
{
    const size_t frames = inBytes / 4;
    for (size_t k = 0; k < frames; ++k) {
        const uint32_t w = loadFrame(in + 4 * k);
        const auto o = uint16_t(sample<M>(leftOf(w), rightOf(w)));
        std::memcpy(out + 2 * k, &o, 2);
    }
    return frames * 2;
}

size_t silence(const uint8_t *, size_t inBytes, uint8_t *out, const ChannelPlan &plan)
{
    const size_t bytes = (inBytes / 4) * (plan.monoOutput ? 2 : 4);
    std::memset(out, 0, bytes);
    return bytes;
}

using K = ChannelMode;

template <K L>
constexpr std::array<BlockKernel, 5> row()
{
    return {&stereo<L, K::Karaoke>, &stereo<L, K::Mix>, &stereo<L, K::Left>, &stereo<L, K::Right>, &stereo<L, K::Mute>};
}

// [left][right], in the order of ChannelMode. Mute/Mute is full-length
// silence (stereo<Mute, Mute> writes the same zeros).
constexpr std::array<std::array<BlockKernel, 5>, 5> StereoKernels{row<K::Karaoke>(), row<K::Mix>(), row<K::Left>(),
                                                                  row<K::Right>(), row<K::Mute>()};

#if defined(SONVARIK_KERNELS_WIDE)
template <K L>
constexpr std::array<BlockKernel, 5> wideRow()
{
    return {&stereoWide<L, K::Karaoke>, &stereoWide<L, K::Mix>, &stereoWide<L, K::Left>, &stereoWide<L, K::Right>,
            &stereoWide<L, K::Mute>};
}

constexpr std::array<std::array<BlockKernel, 5>, 5> StereoKernelsWide{
    wideRow<K::Karaoke>(), wideRow<K::Mix>(), wideRow<K::Left>(), wideRow<K::Right>(), wideRow<K::Mute>()};
#endif

constexpr std::array<BlockKernel, 5> MonoKernels{&mono<K::Karaoke>, &mono<K::Mix>, &mono<K::Left>, &mono<K::Right>,
                                                 &silence};

} // namespace

BlockKernel selectKernel16to16(const ChannelPlan &plan)
{
    if (plan.monoOutput)
        return MonoKernels[size_t(plan.mono)];
#if defined(SONVARIK_KERNELS_WIDE)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide)
        return StereoKernelsWide[size_t(plan.left)][size_t(plan.right)];
#endif
    return StereoKernels[size_t(plan.left)][size_t(plan.right)];
}

} // namespace engine

#include "engine/core/Kernels16.h"

#include <bit>
#include <cstring>

namespace engine {

static_assert(std::endian::native == std::endian::little,
              "the kernels move little-endian samples with plain loads and stores");

namespace {

template <ChannelMode M>
inline int16_t sample(int32_t l, int32_t r)
{
    // Right shifts of negative values round toward negative infinity (C++20).
    if constexpr (M == ChannelMode::Karaoke)
        return int16_t((l - r) >> 1);
    else if constexpr (M == ChannelMode::Mix)
        return int16_t((l + r) >> 1);
    else if constexpr (M == ChannelMode::Left)
        return int16_t(l);
    else if constexpr (M == ChannelMode::Right)
        return int16_t(r);
    else
        return 0;
}

template <ChannelMode L, ChannelMode R>
size_t stereo(const uint8_t *in, size_t inBytes, uint8_t *out, const ChannelPlan &)
{
    const size_t frames = inBytes / 4;
    for (size_t k = 0; k < frames; ++k) {
        int16_t s[2];
        std::memcpy(s, in + 4 * k, 4);
        const int16_t left = sample<L>(s[0], s[1]);
        // The same word on both sides copies the left result.
        const int16_t right = (L == R) ? left : sample<R>(s[0], s[1]);
        const int16_t o[2] = {left, right};
        std::memcpy(out + 4 * k, o, 4);
    }
    return frames * 4;
}

template <ChannelMode M>
size_t mono(const uint8_t *in, size_t inBytes, uint8_t *out, const ChannelPlan &)
{
    const size_t frames = inBytes / 4;
    for (size_t k = 0; k < frames; ++k) {
        int16_t s[2];
        std::memcpy(s, in + 4 * k, 4);
        const int16_t o = sample<M>(s[0], s[1]);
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
    return {&stereo<L, K::Karaoke>, &stereo<L, K::Mix>, &stereo<L, K::Left>, &stereo<L, K::Right>,
            &stereo<L, K::Mute>};
}

// [left][right], in the order of ChannelMode. Mute/Mute is full-length
// silence (stereo<Mute, Mute> writes the same zeros).
constexpr std::array<std::array<BlockKernel, 5>, 5> StereoKernels{
    row<K::Karaoke>(), row<K::Mix>(), row<K::Left>(), row<K::Right>(), row<K::Mute>()};

constexpr std::array<BlockKernel, 5> MonoKernels{&mono<K::Karaoke>, &mono<K::Mix>, &mono<K::Left>,
                                                 &mono<K::Right>, &silence};

} // namespace

BlockKernel selectKernel16to16(const ChannelPlan &plan)
{
    if (plan.monoOutput)
        return MonoKernels[size_t(plan.mono)];
    return StereoKernels[size_t(plan.left)][size_t(plan.right)];
}

} // namespace engine

#include "engine/core/Kernels8.h"

#include "engine/core/SampleMath.h"

#include <array>
#include <bit>
#include <cstring>

namespace engine {

static_assert(std::endian::native == std::endian::little,
              "the kernels move little-endian samples with plain loads and stores");

namespace {

using K = ChannelMode;
using math::halfEven2;
using math::halfEven514;
using math::nearest257;

// Frames are moved as whole words (left sample in the low part) split and
// joined by shifts and masks: what vector units do best, where separate
// narrow loads and stores need shuffles.
inline std::array<int32_t, 2> loadBytePair(const uint8_t *p)
{
    uint16_t w;
    std::memcpy(&w, p, 2);
    return {w & 0xFF, w >> 8};
}

inline void storeBytePair(uint8_t *p, int32_t l, int32_t r)
{
    const auto w = uint16_t((uint32_t(l) & 0xFFu) | (uint32_t(r) & 0xFFu) << 8);
    std::memcpy(p, &w, 2);
}

// One family: how a frame is read, what each mode gives, how a sample is
// stored. InFrame and OutSample are byte counts.
struct From16To8 {
    static constexpr size_t InFrame = 4;
    static constexpr size_t OutSample = 1;
    using Frame = std::array<int32_t, 2>;
    static Frame load(const uint8_t *p)
    {
        uint32_t w;
        std::memcpy(&w, p, 4);
        return {int32_t(w << 16) >> 16, int32_t(w) >> 16};
    }

    template <K M>
    static int32_t value(int32_t l, int32_t r)
    {
        // (x/2 ± y/2 + 32768) / 257 is (x ± y + 65536) / 514 exactly.
        if constexpr (M == K::Karaoke)
            return halfEven514(l - r + 65536);
        else if constexpr (M == K::Mix)
            return halfEven514(l + r + 65536);
        else if constexpr (M == K::Left)
            return nearest257(l + 32768);
        else if constexpr (M == K::Right)
            return nearest257(r + 32768);
        else
            return 128;
    }
    static void store(uint8_t *p, int32_t v) { *p = uint8_t(v); }
    static void storeFrame(uint8_t *p, int32_t l, int32_t r) { storeBytePair(p, l, r); }
};

struct From8To8 {
    static constexpr size_t InFrame = 2;
    static constexpr size_t OutSample = 1;
    using Frame = std::array<int32_t, 2>;
    static Frame load(const uint8_t *p) { return loadBytePair(p); }

    template <K M>
    static int32_t value(int32_t l, int32_t r)
    {
        // The whole number is formed in 32 bits: (255 - R) + L reaches 510.
        if constexpr (M == K::Karaoke)
            return halfEven2((255 - r) + l);
        else if constexpr (M == K::Mix)
            return halfEven2(l + r);
        else if constexpr (M == K::Left)
            return l;
        else if constexpr (M == K::Right)
            return r;
        else
            return 128;
    }
    static void store(uint8_t *p, int32_t v) { *p = uint8_t(v); }
    static void storeFrame(uint8_t *p, int32_t l, int32_t r) { storeBytePair(p, l, r); }
};

struct From8To16 {
    static constexpr size_t InFrame = 2;
    static constexpr size_t OutSample = 2;
    using Frame = std::array<int32_t, 2>;
    static Frame load(const uint8_t *p) { return loadBytePair(p); }

    template <K M>
    static int32_t value(int32_t l, int32_t r)
    {
        // s / 2 * 257 - 32768 is (s * 257 - 65536) / 2: exact halves, rounded
        // to even. Formed in 32 bits (v * 257 reaches 131,070).
        if constexpr (M == K::Karaoke)
            return halfEven2(((255 - r) + l) * 257 - 65536);
        else if constexpr (M == K::Mix)
            return halfEven2((l + r) * 257 - 65536);
        else if constexpr (M == K::Left)
            return l * 257 - 32768;
        else if constexpr (M == K::Right)
            return r * 257 - 32768;
        else
            return 0;
    }
    static void store(uint8_t *p, int32_t v) { math::storeS16(p, v); }
    static void storeFrame(uint8_t *p, int32_t l, int32_t r)
    {
        const uint32_t w = (uint32_t(l) & 0xFFFFu) | uint32_t(r) << 16;
        std::memcpy(p, &w, 4);
    }
};

template <class F, K L, K R>
size_t stereo(const uint8_t *in, size_t inBytes, uint8_t *out, const ChannelPlan &)
{
    const size_t frames = inBytes / F::InFrame;
    for (size_t k = 0; k < frames; ++k) {
        const auto s = F::load(in + k * F::InFrame);
        const int32_t left = F::template value<L>(s[0], s[1]);
        // The same word on both sides copies the left result.
        const int32_t right = (L == R) ? left : F::template value<R>(s[0], s[1]);
        F::storeFrame(out + 2 * k * F::OutSample, left, right);
    }
    return frames * 2 * F::OutSample;
}

template <class F, K M>
size_t mono(const uint8_t *in, size_t inBytes, uint8_t *out, const ChannelPlan &)
{
    const size_t frames = inBytes / F::InFrame;
    for (size_t k = 0; k < frames; ++k) {
        const auto s = F::load(in + k * F::InFrame);
        F::store(out + k * F::OutSample, F::template value<M>(s[0], s[1]));
    }
    return frames * F::OutSample;
}

template <class F, K L>
constexpr std::array<BlockKernel, 5> row()
{
    return {&stereo<F, L, K::Karaoke>, &stereo<F, L, K::Mix>, &stereo<F, L, K::Left>, &stereo<F, L, K::Right>,
            &stereo<F, L, K::Mute>};
}

// Indexed in the order of ChannelMode: [left][right] and [mono]. Mute/Mute
// (and a mono Mute) is full-length silence at the output's zero level.
template <class F>
struct Table {
    static constexpr std::array<std::array<BlockKernel, 5>, 5> Stereo{
        row<F, K::Karaoke>(), row<F, K::Mix>(), row<F, K::Left>(), row<F, K::Right>(), row<F, K::Mute>()};
    static constexpr std::array<BlockKernel, 5> Mono{&mono<F, K::Karaoke>, &mono<F, K::Mix>, &mono<F, K::Left>,
                                                     &mono<F, K::Right>, &mono<F, K::Mute>};
};

template <class F>
BlockKernel select(const ChannelPlan &plan)
{
    if (plan.monoOutput)
        return Table<F>::Mono[size_t(plan.mono)];
    return Table<F>::Stereo[size_t(plan.left)][size_t(plan.right)];
}

} // namespace

BlockKernel selectKernel16to8(const ChannelPlan &plan)
{
    return select<From16To8>(plan);
}
BlockKernel selectKernel8to8(const ChannelPlan &plan)
{
    return select<From8To8>(plan);
}
BlockKernel selectKernel8to16(const ChannelPlan &plan)
{
    return select<From8To16>(plan);
}

} // namespace engine

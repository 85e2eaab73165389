// Placeholder until the 8-bit conversions land (this file is replaced by
// them): every 8-bit family writes the zero level, with the right sizes.
#include "engine/core/Kernels8.h"

#include <cstring>

namespace engine {

namespace {
template <int InFrame, int OutSample, uint8_t Zero>
size_t silence(const uint8_t *, size_t inBytes, uint8_t *out, const ChannelPlan &plan)
{
    const size_t frames = inBytes / InFrame;
    const size_t bytes = frames * (plan.monoOutput ? 1 : 2) * OutSample;
    std::memset(out, Zero, bytes);
    return bytes;
}
} // namespace

BlockKernel selectKernel16to8(const ChannelPlan &) { return &silence<4, 1, 128>; }
BlockKernel selectKernel8to8(const ChannelPlan &) { return &silence<2, 1, 128>; }
BlockKernel selectKernel8to16(const ChannelPlan &) { return &silence<2, 2, 0>; }

} // namespace engine

#pragma once
// The 16-bit to 16-bit block kernels: the 25 stereo mode pairs and the mono
// modes, each its own loop so the walk over the samples tests no mode.
//
// Per frame (L, R), in 32-bit integers: Karaoke (L − R) >> 1 and Mix
// (L + R) >> 1, both rounded toward negative infinity (−1 gives −1, +1
// gives 0); Left L; Right R; Mute 0. Every result fits 16 bits.

#include "engine/core/Conversion.h"

namespace engine {

BlockKernel selectKernel16to16(const ChannelPlan &plan);

} // namespace engine

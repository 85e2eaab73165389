#pragma once
// Block kernels for the 8-bit formats: 16-bit input to 8-bit output, 8-bit
// input to 8-bit output and 8-bit input to 16-bit output.
//
// implemented with the 8-bit conversions
//
// Each selector returns the kernel for one file's channel plan (chosen once,
// so the per-sample loop tests no mode); the contract of the kernels is
// BlockKernel's (Conversion.h): whole stereo input frames in, bytes out.

#include "engine/core/Conversion.h"

namespace engine {

BlockKernel selectKernel16to8(const ChannelPlan &plan);
BlockKernel selectKernel8to8(const ChannelPlan &plan);
BlockKernel selectKernel8to16(const ChannelPlan &plan);

} // namespace engine

#pragma once
// Block kernels for the 8-bit formats: 16-bit input to 8-bit output, 8-bit
// input to 8-bit output and 8-bit input to 16-bit output.
//
// Each selector returns the kernel for one file's channel plan (chosen once,
// so the per-sample loop tests no mode); the contract of the kernels is
// BlockKernel's: whole stereo input frames in, bytes out.
//
// Per frame (L, R), every result rounded to the nearest integer, halves to
// even, and always inside the output range (no clamp, no error):
//
//   16 -> 8   Karaoke (L/2 - R/2 + 32768) / 257, Mix (L/2 + R/2 + 32768) / 257,
//             Left (L + 32768) / 257, Right (R + 32768) / 257; the halves are
//             exact, not floored, so Karaoke and Mix can land on k + 0.5.
//   8 -> 8    Karaoke ((255 - R) + L) / 2, Mix L/2 + R/2, Left L, Right R.
//   8 -> 16   Karaoke ((255 - R) + L) / 2 * 257 - 32768,
//             Mix (L/2 + R/2) * 257 - 32768, Left L * 257 - 32768,
//             Right R * 257 - 32768 (0 -> -32768, 128 -> 128, 255 -> 32767).
//
// "Mute" is the zero level of the output: 128 in 8-bit, 0 in 16-bit. Karaoke
// is left minus right on either output channel; the same word on both
// channels copies the left sample. Mono output writes one sample per frame.

#include "engine/core/Conversion.h"

namespace engine {

BlockKernel selectKernel16to8(const ChannelPlan &plan);
BlockKernel selectKernel8to8(const ChannelPlan &plan);
BlockKernel selectKernel8to16(const ChannelPlan &plan);

} // namespace engine

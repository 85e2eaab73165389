#pragma once
// High-quality maximisation: a per-channel peak normalisation of a finished
// output file, rewritten in place.
//
// Two steps through `steps`: "Scanning maximum" (teal) finds each channel's
// peak, "Performing dynamic maximization" (maroon) multiplies every sample
// by its channel's gain and writes it back in place. Only
// whole frames take part; a byte that is not part of a whole frame stays.
//
// 16-bit: G = float32(32767 / peak) (peak 0, or a channel of equal samples,
// keeps G = 1; −32768 counts as 32767); s' = G × s in double, rounded half to
// even. 8-bit: the scale around 127.5 with float32 stores; a flat
// channel keeps G = 1. A cancel or failure deletes the file; errors go
// through the "Maximize" row of the retry convention. `faultPath` (default:
// `fileName`) is the name the fault seam knows the file by.

#include "engine/core/Conversion.h"

namespace engine {

StepOutcome Maximize(const QString &fileName, int bits, int channels, StepSequence &steps,
                     const QString &faultPath = QString());

} // namespace engine

#pragma once
// Rounding to the nearest integer with halves to even, for the sample loops.

namespace engine {

// The same result as std::nearbyint in the default rounding mode, for
// |v| < 2^51 (every sample value and product the engine forms): adding and
// taking away 1.5 × 2^52 leaves no fraction bits, so the floating-point
// unit's own round-to-even does the work. Unlike the library call it stays
// in registers and lets the loops vectorise. Needs IEEE arithmetic (no
// -ffast-math, which would fold the two operations away).
inline double roundHalfEven(double v)
{
    constexpr double Shift = 6755399441055744.0; // 1.5 × 2^52
    return (v + Shift) - Shift;
}

} // namespace engine

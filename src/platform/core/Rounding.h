#pragma once
// The run time's rounding of a number to an integer: to the nearest, halves
// to even, whatever the floating-point unit's rounding mode. Free of Qt, for
// widget-free code and for placing widgets alike.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace platform {

// x rounded to the nearest integer, halves to even (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2). Not-a-number and infinities come back unchanged.
inline double roundHalfEven(double x)
{
    if (!std::isfinite(x))
        return x;
    const double below = std::floor(x);
    const double diff = x - below; // exact: both lie within one unit
    if (diff < 0.5)
        return below;
    if (diff > 0.5)
        return below + 1.0;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

// x rounded (halves to even) to a 32-bit integer; nothing when x is not a
// number or the result does not fit (the run time's overflow, error 6).
inline std::optional<std::int32_t> nearestInt32(double x)
{
    const double r = roundHalfEven(x);
    if (!(r >= double(std::numeric_limits<std::int32_t>::min())
          && r <= double(std::numeric_limits<std::int32_t>::max())))
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

// x rounded (halves to even) and clamped to the int range; not-a-number gives
// 0. For placing widgets, where an overflow has no better answer.
inline int nearestIntClamped(double x)
{
    const double r = roundHalfEven(x);
    if (std::isnan(r))
        return 0;
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

// numerator / denominator rounded to the nearest integer, halves to even,
// computed exactly in integers (no floating point, so no rounding error
// however large the values). `denominator` must be above 0; the caller
// keeps numerator within int64 (a 32-bit count times a 32-bit count fits).
inline std::int64_t nearestRatio(std::int64_t numerator, std::int64_t denominator)
{
    std::int64_t q = numerator / denominator;
    std::int64_t r = numerator % denominator;
    if (r < 0) { // floor division: 0 <= r < denominator
        q -= 1;
        r += denominator;
    }
    const std::int64_t rest = denominator - r; // r compared with half, without overflow
    if (r < rest)
        return q;
    if (r > rest)
        return q + 1;
    return (q % 2 == 0) ? q : q + 1;
}

} // namespace platform

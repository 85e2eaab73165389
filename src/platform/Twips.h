#pragma once
// Twips (1/1440 inch) and pixels.
//
// Positions and sizes that the program keeps in twips stay in twips; they
// become pixels only where a widget is placed, at a fixed 15 twips per pixel
// (96 dots per inch). "Nearest" is the run time's rounding: to the nearest
// integer, halves to even.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace platform {

inline constexpr int TwipsPerPixel = 15;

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

// Twips to pixels, nearest (8 twips -> 1 px, 67.5 -> 4.5 -> 4).
inline int twipsToPixels(double twips)
{
    return nearestIntClamped(twips / TwipsPerPixel);
}

inline QPoint twipsToPixels(double leftTwips, double topTwips)
{
    return {twipsToPixels(leftTwips), twipsToPixels(topTwips)};
}

inline QSize twipsSizeToPixels(double widthTwips, double heightTwips)
{
    return {twipsToPixels(widthTwips), twipsToPixels(heightTwips)};
}

// A rectangle given as left, top, width and height in twips; each of the four
// is converted on its own, as a control placed by these values would be.
inline QRect twipsRectToPixels(double leftTwips, double topTwips, double widthTwips,
                               double heightTwips)
{
    return {twipsToPixels(leftTwips), twipsToPixels(topTwips), twipsToPixels(widthTwips),
            twipsToPixels(heightTwips)};
}

// Pixels to twips (exact), clamped to the int range.
inline int pixelsToTwips(int pixels)
{
    const std::int64_t t = std::int64_t(pixels) * TwipsPerPixel;
    if (t > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (t < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

} // namespace platform

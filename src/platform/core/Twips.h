#pragma once
// Twips (1/1440 inch) and pixels.
//
// Positions and sizes that the program keeps in twips stay in twips; they
// become pixels only where a widget is placed, at a fixed 15 twips per pixel
// (96 dots per inch). "Nearest" is the run time's rounding: to the nearest
// integer, halves to even.

#include "platform/core/Rounding.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <limits>

namespace platform {

inline constexpr int TwipsPerPixel = 15;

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
inline QRect twipsRectToPixels(double leftTwips, double topTwips, double widthTwips, double heightTwips)
{
    return {twipsToPixels(leftTwips), twipsToPixels(topTwips), twipsToPixels(widthTwips), twipsToPixels(heightTwips)};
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

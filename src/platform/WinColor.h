#pragma once
// Windows colour numbers.
//
// A colour number is either a red-green-blue value 0x00BBGGRR, or a system
// colour: the high bit set and a Windows system colour index in the low byte
// (0x8000000F button face, 0x8000000E highlight text, ...). A system colour
// takes the colour of the matching role of a widget's palette, so it follows
// the desktop theme. Never read a colour number with QColor::fromRgb: the
// byte order is the other way round (0x00FF0000 is blue here).

#include <QColor>
#include <QPalette>

#include <cstdint>

namespace platform {

using WinColor = std::uint32_t;

inline constexpr WinColor SystemColorFlag = 0x80000000u;

// The system colours the program uses by name.
namespace syscolor {
inline constexpr WinColor WindowBackground = 0x80000005u;
inline constexpr WinColor WindowText = 0x80000008u;
inline constexpr WinColor Highlight = 0x8000000Du;
inline constexpr WinColor HighlightText = 0x8000000Eu;
inline constexpr WinColor ButtonFace = 0x8000000Fu;
inline constexpr WinColor ButtonText = 0x80000012u;
} // namespace syscolor

// True for a number with the high bit set.
constexpr bool isSystemColor(WinColor c)
{
    return (c & SystemColorFlag) != 0;
}

// The number of an opaque red-green-blue triple.
constexpr WinColor winRgb(int red, int green, int blue)
{
    return WinColor(red & 0xFF) | (WinColor(green & 0xFF) << 8) | (WinColor(blue & 0xFF) << 16);
}

// The colour a number stands for. A system colour is looked up in `palette`
// (normally the palette of the widget that draws it). A number that names no
// colour (top byte neither 0x00 nor 0x80, or an unknown system index) gives
// an invalid QColor; callers decide what to draw then.
QColor fromWinColor(WinColor c, const QPalette &palette);

// The same, with the application's palette.
QColor fromWinColor(WinColor c);

// The 0x00BBGGRR number of a colour (alpha is dropped). An invalid colour
// gives 0 (black).
WinColor toWinColor(const QColor &color);

} // namespace platform

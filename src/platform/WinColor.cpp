#include "platform/WinColor.h"

#include <QGuiApplication>

#include <optional>

namespace platform {

namespace {

struct PaletteSlot {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Windows system colour indices (COLOR_xxx) and the palette role that plays
// the same part in a Qt theme.
std::optional<PaletteSlot> slotForIndex(unsigned index)
{
    using P = QPalette;
    switch (index) {
    case 0: return PaletteSlot{P::Active, P::Button};             // scroll bar
    case 1: return PaletteSlot{P::Active, P::Dark};               // desktop
    case 2: return PaletteSlot{P::Active, P::Highlight};          // active caption
    case 3: return PaletteSlot{P::Inactive, P::Mid};              // inactive caption
    case 4: return PaletteSlot{P::Active, P::Window};             // menu
    case 5: return PaletteSlot{P::Active, P::Base};               // window background
    case 6: return PaletteSlot{P::Active, P::Shadow};             // window frame
    case 7: return PaletteSlot{P::Active, P::WindowText};         // menu text
    case 8: return PaletteSlot{P::Active, P::Text};               // window text
    case 9: return PaletteSlot{P::Active, P::HighlightedText};    // caption text
    case 10: return PaletteSlot{P::Active, P::Button};            // active border
    case 11: return PaletteSlot{P::Inactive, P::Button};          // inactive border
    case 12: return PaletteSlot{P::Active, P::Mid};               // application workspace
    case 13: return PaletteSlot{P::Active, P::Highlight};         // highlight
    case 14: return PaletteSlot{P::Active, P::HighlightedText};   // highlight text
    case 15: return PaletteSlot{P::Active, P::Button};            // button face
    case 16: return PaletteSlot{P::Active, P::Dark};              // button shadow
    case 17: return PaletteSlot{P::Disabled, P::Text};            // grey text
    case 18: return PaletteSlot{P::Active, P::ButtonText};        // button text
    case 19: return PaletteSlot{P::Inactive, P::HighlightedText}; // inactive caption text
    case 20: return PaletteSlot{P::Active, P::Light};             // button highlight
    case 21: return PaletteSlot{P::Active, P::Shadow};            // 3-D dark shadow
    case 22: return PaletteSlot{P::Active, P::Midlight};          // 3-D light
    case 23: return PaletteSlot{P::Active, P::ToolTipText};       // info text
    case 24: return PaletteSlot{P::Active, P::ToolTipBase};       // info background
    case 26: return PaletteSlot{P::Active, P::Link};              // hot-tracked item
    case 27: return PaletteSlot{P::Active, P::Highlight};         // active caption gradient
    case 28: return PaletteSlot{P::Inactive, P::Mid};             // inactive caption gradient
    case 29: return PaletteSlot{P::Active, P::Highlight};         // menu highlight
    case 30: return PaletteSlot{P::Active, P::Window};            // menu bar
    default: return std::nullopt;
    }
}

} // namespace

QColor fromWinColor(WinColor c, const QPalette &palette)
{
    const unsigned top = c >> 24;
    if (top == 0x00)
        return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    if (top != 0x80 || (c & 0x00FFFF00u) != 0)
        return {};
    const auto slot = slotForIndex(c & 0xFF);
    if (!slot)
        return {};
    return palette.color(slot->group, slot->role);
}

QColor fromWinColor(WinColor c)
{
    return fromWinColor(c, QGuiApplication::palette());
}

WinColor toWinColor(const QColor &color)
{
    if (!color.isValid())
        return 0;
    const QColor rgb = color.toRgb();
    return winRgb(rgb.red(), rgb.green(), rgb.blue());
}

} // namespace platform

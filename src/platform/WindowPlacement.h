#pragma once
// Where a top-level window opens: at its saved position, or centred.
//
// Every window of the program that remembers its place keeps it in twips
// (the platform's twip conversions) and opens through placeWindow(): at that place when
// one is saved and the window would show there on some screen, otherwise
// centred on the primary screen; either way whole inside that screen. A
// position left on a screen that is gone would leave the window where
// nobody can reach it.
//
// Positions are those of the window's frame (its top-left corner with the
// title bar). Before a window is first shown its frame is not known yet: a
// window centred then is centred again once shown (isPlacedAtSaved() false),
// and a window kept on screen is kept there again once the window manager
// has framed it (its title bar and borders then count).
//
// UI thread only.

#include <cstdint>

class QSize;
class QWidget;

namespace platform {

// The saved-pair rule of the program's windows: a pair whose sum (taken
// without overflow) is 0 is "not set", and the window is centred.
inline bool isPositionSet(int64_t leftTwips, int64_t topTwips)
{
    return leftTwips + topTwips != 0;
}

// Moves `window` to (leftTwips, topTwips) when `isSet` and the window there
// would overlap at least one screen, else centres it on the primary screen;
// then keeps it on screen (keepOnScreen), now and from then on
// (keepOnScreenFromNowOn). Returns true when the window went to the saved
// position.
bool placeWindow(QWidget &window, bool isSet, int64_t leftTwips, int64_t topTwips);

// Fits the window into the available area (less panels and docks) of the
// screen it lands on (the one holding its top-left corner, else the one
// showing most of it): its size first (never below its minimum
// size), then its place, so that its title bar can always be reached. A
// place or size saved on a larger screen, or with a screen since gone,
// would leave it out of reach.
void keepOnScreen(QWidget &window);

// The largest size of the window inside its frame that the available area
// of the screen it is on leaves room for: the area less the title bar and
// borders, as far as the window manager has drawn them yet.
QSize roomOnScreen(const QWidget &window);

// Keeps the window on screen (keepOnScreen) whenever it is shown, whenever
// its frame changes (the window manager frames it after it is shown) and
// whenever the program resizes it: a layout that grows it downwards, a
// fixed size that changes, a minimum size raised above its size. A window
// placed wholly on its screen would otherwise grow past the screen's edge,
// its lower buttons out of reach. A resize or move by the user through the
// window system is left as the user made it. Once per window; a second
// call changes nothing.
void keepOnScreenFromNowOn(QWidget &window);

// Centres the window's frame on the primary screen.
void centreOnPrimaryScreen(QWidget &window);

// Centres the window's frame on the full geometry of the screen it is on
// (the primary screen when it is on none).
void centreOnOwnScreen(QWidget &window);

} // namespace platform

#pragma once
// The font rule every window but the start-up window applies first in its
// load.
//
// The windows are designed in "Tahoma". When the start-up window found no
// such font (declare().TahomaInstalled False), ApplyFallbackFont gives every
// control of the window the family "MS Sans Serif"; only the family changes,
// sizes and weights stay. With Tahoma installed it does nothing.
//
// Controls are visited in order (depth first, in the order they were
// created), the way a window lists its controls: the program's own controls
// are single controls, not entered. GraphicButton and ProgressBar take the
// family through their Font property; Label3D has no font and keeps its own.
// Menus, menu bars and windows of their own (owned dialogs, pop-ups) are
// passed over. Nothing here fails.
//
// UI thread only.

class QWidget;

namespace shared {

// The family of the fallback font.
inline constexpr const char *FallbackFontFamily = "MS Sans Serif";

void ApplyFallbackFont(QWidget *window);

} // namespace shared

#pragma once
// Switching the main window's four top menus on and off.

namespace shared {

// Sets the enabled state of MenuCompil, MenuOptions, MenuLanguage and
// MenuHelp (shared::windows(); the main window hands them over when it loads), in
// that order. A disabled menu's title is greyed in the menu bar and the menu
// cannot be opened. A menu not handed over is skipped. UI thread.
void EnableMainMenus(bool state);

} // namespace shared

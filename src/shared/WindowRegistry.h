#pragma once
// The windows that shared procedures need as owners or switch on and off,
// registered by the windows themselves as they load and unregistered as
// they go. Kept apart from the program-wide variables (shared::declare()),
// which hold values only and live in a library without widgets.
//
// None of the pointers is owned. UI thread only.

class QWidget;
class QMenu;

namespace shared {

struct WindowRegistry {
    QWidget *MainWindow = nullptr;    // owner of the header boxes and run windows
    QWidget *PreviewWindow = nullptr; // owner of the processing window in preview mode
    QMenu *MenuCompil = nullptr;      // the main window's four top menus
    QMenu *MenuOptions = nullptr;
    QMenu *MenuLanguage = nullptr;
    QMenu *MenuHelp = nullptr;
};

// The one instance.
WindowRegistry &windows();

// Forgets every window (tests).
void resetWindows();

} // namespace shared

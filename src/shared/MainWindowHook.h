#pragma once
// The main window's size limits and the drawing lock.
//
// HookMainWindow() makes the window keep to the tracking limits of the
// program-wide state (MinTrackWidth/Height, pixels of the window's client
// area including its menu bar; MaxTrackWidth/Height, pixels of the whole
// window with its title bar and borders once the window manager has framed
// it, the limits being applied again then): it can be neither made nor
// resized smaller or larger. UnhookMainWindow() puts the window's own
// limits back; without a hook it does nothing. A window is hooked at most
// once; a second hook only applies the current limits again.
//
// LockWindow() stops the drawing of one window (updates disabled) until
// UnlockWindow(); as with the system's update lock, only one window is locked
// at a time: locking another one while a window is locked fails, and
// unlocking with none locked does nothing.
//
// UI thread only.

class QWidget;

namespace shared {

void HookMainWindow(QWidget *window);
void UnhookMainWindow(QWidget *window);

// True while `window` is hooked.
bool isMainWindowHooked(const QWidget *window);

// Returns false (and locks nothing) when another window is locked.
bool LockWindow(QWidget *window);
void UnlockWindow();

// The window locked now, or nullptr.
QWidget *lockedWindow();

} // namespace shared

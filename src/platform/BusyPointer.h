#pragma once
// The busy (hourglass) pointer: one application-wide state, set or cleared,
// not a stack. Setting it twice and clearing it once leaves the normal
// pointer. UI thread; needs a QApplication.

namespace platform {

// Shows the busy pointer over every window of the program, or the normal one.
void setBusyPointer(bool busy);

// True while the busy pointer is shown.
bool busyPointer();

} // namespace platform

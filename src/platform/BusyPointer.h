#pragma once
// The program's mouse pointer over all its windows: one application-wide
// state, not a stack. It is the default pointer, the busy (hourglass)
// pointer, or a custom pointer with a picture of its own (the about box's
// hand over its web link). Setting a state replaces the one before;
// setting the busy pointer twice and clearing it once leaves the default.
// UI thread; needs a QApplication.

class QCursor;

namespace platform {

enum class PointerState { Default, Busy, Custom };

PointerState pointerState();

// Shows the busy pointer over every window of the program, or the default
// one. Clearing also ends a custom pointer.
void setBusyPointer(bool busy);

// True while the busy pointer is shown.
bool busyPointer();

// Shows `cursor` as the custom pointer over every window of the program.
void setCustomPointer(const QCursor &cursor);

// Back to the default pointer, whatever was shown.
void setDefaultPointer();

} // namespace platform

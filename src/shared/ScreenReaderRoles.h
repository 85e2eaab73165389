#pragma once
// What screen readers are told of the program's frames.
//
// A frame with a caption is a group named by its caption. A frame without
// one only draws a line around controls that have names of their own: it
// is told as a plain container (as a window's unnamed areas are), not as a
// group without a name. Checkable frames keep Qt's own description.

namespace shared {

// Installs the description once; the program's start calls it before any
// window is built. UI thread.
void installScreenReaderRoles();

} // namespace shared

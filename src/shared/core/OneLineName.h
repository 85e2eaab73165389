#pragma once
// How a file name or path is shown wherever the user reads one: the file
// list, the playlist, the Reopen menu and the main window's caption.
//
// A Linux file name may hold a line break, a tab or another control
// character. Shown as they are, a line break splits one name into what looks
// like two, a tab in a menu entry moves the rest of the name to where a
// shortcut goes, and a caption may lose the rest of its line. A byte of an
// old Latin-1 name, which the program keeps as an escaped byte (PathCodec.h),
// would be drawn as a replacement mark. Only what is shown changes: the
// data keep the name as it is on disk.
//
// Pure functions, any thread.

#include <QString>

namespace shared {

// `text` as it is shown:
// - line breaks (LF, CR, the Unicode line and paragraph separators) become
//   the visible symbols for a new line (U+2424) and a carriage return
//   (U+240D);
// - the other control characters (U+0000 to U+001F, U+007F) become their
//   visible symbols (U+2400 + code, U+2421 for DEL), a tab U+2409;
// - a byte of a name that is not UTF-8 shows as the Latin-1 character of
//   that byte ("caf\xe9" as "café"), or as U+FFFD for a byte that is a
//   control code in Latin-1 (0x80 to 0x9F).
// A text that holds none of them is returned as it is; applied twice, it
// changes nothing more.
QString oneLineName(const QString &text);

} // namespace shared

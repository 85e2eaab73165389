#pragma once
// The program's resources known by number: pictures (bitmaps, icons,
// cursors), the click sound (WAVE 101) and the about-box tune (MIDI 101).
//
// Every window takes a numbered resource from here, never from a path of
// its own, so that a number names the same picture in every window (the
// juke-box and the configuration dialog show the same icons 101 to 108).
// The data are our own work, made by the scripts under scripts/ and built
// into the program.
//
// A number the program has no resource for gives a null picture, empty
// bytes and an empty path; nothing is shown or reported.
//
// The pictures need a QGuiApplication; UI thread only.

#include <QByteArray>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace shared {

enum class ResourceKind { Bitmap, Icon, Cursor, Wave, Midi };

// Where the resource lives in the program's built-in files (":/...").
QString resourcePath(ResourceKind kind, int number);

// The raw bytes of the resource.
QByteArray resourceBytes(ResourceKind kind, int number);

// A picture resource (bitmap, icon or cursor) as a pixmap.
QPixmap resourcePicture(ResourceKind kind, int number);

inline QPixmap resourceBitmap(int number)
{
    return resourcePicture(ResourceKind::Bitmap, number);
}
inline QPixmap resourceIcon(int number)
{
    return resourcePicture(ResourceKind::Icon, number);
}

// The program's own icon (every window's, the about box's, the desktop
// entry's): one square PNG per size a desktop uses, smallest first, each
// drawn at its size.
QStringList programIconFiles();
QIcon programIcon();

} // namespace shared

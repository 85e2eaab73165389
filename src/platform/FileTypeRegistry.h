#pragma once
// Desktop registration of the program's playlist file type.
//
// On Linux a file type is made known to the desktop by three files under the
// user's data folder (XDG_DATA_HOME, else ~/.local/share):
//   mime/packages/<name>.xml          a shared-mime-info package: the MIME
//                                     type, its comment (the description),
//                                     its glob ("*" + extension) and icon;
//   applications/<name>.desktop       a desktop entry that opens such a file
//                                     with the program (Exec), not shown in
//                                     menus (NoDisplay=true);
//   icons/hicolor/<N>x<N>/apps/<name>.png  the icon both of them name, one
//                                     file per size given.
// Then update-mime-database and update-desktop-database are run on their
// folders, each only when it is installed, with an argument list (never a
// shell). Nothing else is written: no default-application choice is made.
//
// The open command is the program path quoted by the desktop-entry rules
// followed by " %f" (desktopExecValue()). A path that those rules cannot
// express (one holding "=" or a control character) registers nothing.
//
// Files are replaced atomically. Nothing here shows anything; the result
// says what happened and callers are free to ignore it. UI thread (it waits
// for the update tools, at most a few seconds each).

#include <QString>
#include <QStringList>

namespace platform {

struct FileTypeRegistration {
    QString appTitle;      // the program title: desktop entry name ("Sonvarik")
    QString description;   // the file type's description (MIME comment), plain text
    QString extension;     // with its point: ".yrn"
    QString programPath;   // absolute path of the program file
    QStringList iconFiles; // square PNG pictures (files or ":/" resources), one per size, installed as the icon
};

enum class RegisterResult {
    Registered,        // the three files were written (the tools' results are not looked at)
    UnsafeProgramPath, // "=" or a control character in the path: nothing written
    WriteFailed,       // a file or folder could not be written (earlier files may stay)
};

// The base name of the files and of the icon: "sonvarik".
QString fileTypeBaseName(const QString &appTitle);

// The MIME type: "application/x-sonvarik-playlist".
QString fileTypeMimeType(const QString &appTitle);

// The user's data folder: XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share. Without a trailing "/".
QString userDataFolder();

// The Exec value for `programPath`: the path in double quotes (a backslash
// before '"', '`', '$' and '\'; '%' doubled), then " %f", then every
// backslash doubled as the desktop entry's string escape asks. Empty when
// the path holds "=" or a control character (U+0000..U+001F, U+007F) and so
// cannot be written.
QString desktopExecValue(const QString &programPath);

// Writes the registration under userDataFolder().
RegisterResult RegisterFileType(const FileTypeRegistration &registration);

} // namespace platform

#pragma once
// The playlist named on the command line.
//
// The program takes one path: the arguments after the program's name joined
// with single blanks, whatever their number and length. Nothing is trimmed
// or unquoted, so a quoted path, a path with trailing blanks or two paths
// name no file and open nothing. The path is looked up as FileExists() does
// (exact name first, then without regard to case) and the playlist is opened
// under the name as it stands on disk.

#include <QString>
#include <QStringList>

namespace mainwindow {

// The command-line text: `arguments` (as QCoreApplication::arguments() gives
// them, the program first) less the program, joined with " ".
QString GetCommandLine(const QStringList &arguments);

// The file to open for a command-line text, as named on disk; "" when the
// text is empty or names no existing file.
QString commandLinePlaylist(const QString &commandLine);

} // namespace mainwindow

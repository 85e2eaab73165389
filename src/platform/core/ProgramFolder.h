#pragma once
// The program folder: the folder of the executable (language servers and the
// default settings live there). Tests may point it elsewhere.

#include <QString>
#include <QStringList>

namespace platform {

// The program folder's absolute path, without a trailing "/".
QString programFolder();

// Overrides the program folder (tests); an empty path restores the default.
void setProgramFolder(const QString &path);

// Keeps the program's arguments as main() has them (after QApplication took
// its own options), so that a path given there keeps its bytes; Qt's
// arguments() decodes a name that is not UTF-8 lossily.
void setProgramArguments(int argc, const char *const *argv);

// The arguments kept by setProgramArguments(), the program's name first,
// each decoded by pathFromBytes(); QCoreApplication::arguments() when none
// were kept.
QStringList programArguments();

} // namespace platform

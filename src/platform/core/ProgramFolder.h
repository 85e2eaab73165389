#pragma once
// The program folder: the folder of the executable (language servers and the
// default settings live there). Tests may point it elsewhere.

#include <QString>

namespace platform {

// The program folder's absolute path, without a trailing "/".
QString programFolder();

// Overrides the program folder (tests); an empty path restores the default.
void setProgramFolder(const QString &path);

} // namespace platform

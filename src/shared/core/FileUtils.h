#pragma once
// File and folder tests shared by every window.

#include <QString>

namespace shared {

// True when `path` names an existing regular file. The exact name is looked
// for first, then the one name in that folder that matches without regard to
// case; `onDisk` (optional) receives the name as it stands on disk. A name is
// never a wildcard pattern. A name without a folder is False.
bool FileExists(const QString &path, QString *onDisk = nullptr);

// True when `path` names an existing folder (or an existing file).
bool FolderExists(const QString &path);

} // namespace shared

#pragma once
// File and folder tests and the temporary folder, shared by every window.
// They never fail: any failure of the underlying calls gives False (or the
// fallback folder). UI thread.

#include <QString>

namespace shared {

// True when `path` names an existing regular file. The exact name is looked
// for first, then the one name in that folder that matches without regard to
// case (with several such names, the first in code-point order); `onDisk`
// (optional) receives the name as it stands on disk, which callers open. A
// name is never a wildcard pattern. A name without a folder ("song.wav"), a
// folder, a path ending in "/" and "" are False.
bool FileExists(const QString &path, QString *onDisk = nullptr);

// True when something exists under `path`: a folder (with or without a
// trailing "/") or a file (without one).
bool FolderExists(const QString &path);

// Whether a file can be created, written and deleted in `folder` (ending in
// "/"): a new "YRN_" file is created there, one blank is written into it,
// and it is deleted. Any failed step gives false (a missing folder, a file in
// its place, a folder that cannot be written); the later steps still run,
// so no file is left behind that could be deleted.
bool IsFolderWritable(const QString &folder);

// The temporary folder with a trailing "/": TMP, then TEMP (which wins), a
// value used as it stands; with neither set, the system temporary folder.
QString GetTempFolder();

} // namespace shared

#pragma once
// The folder list: what a folder list box shows for a current folder.
//
// The list holds the current folder's ancestors from the root down to the
// current folder itself, then the current folder's subfolders. Subfolders are
// real folders only: a symbolic link to a folder is not offered (so a walk
// through the list can never loop or show a folder twice), nor is a hidden
// (dot) folder. Subfolders are ordered by name without regard to case, then
// by code point, so the order never depends on the folder listing.
//
// Paths use "/" and carry no trailing "/" except the root "/" itself.
// No function here shows anything. A folder that cannot be listed is
// reported to the caller with its run-time error number (76 missing or not
// a folder, 75 not readable, ...), never passed off as an empty folder; the
// listings honour the injected file faults (FileOperation::List).
// Safe on any thread.

#include "platform/core/ErrorCode.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace platform {

struct FolderEntry {
    QString path;      // full path of the folder
    QString name;      // what the list shows: the last component, "/" for the root
    int level = 0;     // depth below the root (the root is 0)
    bool open = false; // an ancestor or the current folder, not a subfolder
};

// `path` made absolute and clean ("/a/b/../c/" gives "/a/c"); "" for "".
QString normalFolderPath(const QString &path);

// The folder that holds `path` ("/a/b" gives "/a"); the root stays "/".
QString parentFolder(const QString &path);

// `path` with "/" appended when it does not already end with one.
QString folderPrefix(const QString &path);

// A folder setting as the program uses it: `path` ending in exactly one "/"
// ("/music/out" and "/music/out//" give "/music/out/", "/" stays "/");
// "" stays "".
QString withTrailingSeparator(const QString &path);

// The names of the real, visible subfolders of `folder`, ordered as above,
// into `names` (emptied first).
Status listSubfolders(const QString &folder, QStringList &names);

// The names of the visible regular files of `folder` (links to regular
// files included; folders, devices, sockets and broken links left out), in
// code-point order, into `names` (emptied first).
Status listFiles(const QString &folder, QStringList &names);

// The whole list for the current folder `path` (normalised first):
// ancestors and the folder itself (open), then its subfolders. `listing`
// (optional) receives the result of listing the subfolders; a folder that
// cannot be listed still shows its ancestors and itself.
QVector<FolderEntry> folderListEntries(const QString &path, Status *listing = nullptr);

// Every name of `folder`, hidden ones and every kind of entry included, in
// the order of searchSubfolders(), into `names` (emptied first).
Status listFolderNames(const QString &folder, QStringList &names);

// ---- listings of a tree search ---------------------------------------------
//
// A search walks a whole folder tree, so it must neither loop nor open what
// is not a file. Both listings read `folder` (with or without a trailing "/")
// once and return the names ordered like listSubfolders(). A folder that
// cannot be opened or read fails with the error number of the failing call,
// mapped as every file error is (76 for a missing folder below a missing
// parent, 53 below an existing one, 75 for an unreadable one ...), or with
// an injected FileOperation::List fault, and leaves `names` empty.

// Every real subfolder, hidden (dot) folders included. A symbolic link is
// never a folder here, whatever it points to, so a walk can never come back
// to a folder it has seen.
Status searchSubfolders(const QString &folder, QStringList &names);

// The visible regular files whose name ends in `extension` without regard to
// case (".wav" takes "B.WAV" but not "x.wave"; "" takes every name). A link
// to a regular file counts; folders, FIFOs, sockets and devices never do, so
// a caller can open every name without blocking. Hidden (dot) files are left
// out.
Status searchFiles(const QString &folder, const QString &extension, QStringList &names);

// searchSubfolders() and searchFiles() from one reading of `folder`, for a
// search that wants both: the same names in the same order, a listing the
// tree's walk does not pay twice. A failure leaves both lists empty.
Status searchFolder(const QString &folder, const QString &extension, QStringList &subfolders, QStringList &files);

} // namespace platform

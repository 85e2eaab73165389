#pragma once
// File-system services of the platform layer: existence tests with case
// resolution, volumes and free space, the temporary folder, exclusive
// temporary files, file opening that keeps the exact cause of a failure,
// deleting a file and the completeness test of a written wave file.
//
// Paths use "/" as separator. Functions that can fail return an error number
// of the error table (captured from errno at the failing call), never a
// message.
// No function here shows anything. Safe to call from any thread.

#include "platform/core/ErrorCode.h"

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace platform {

class HeldTemporaryFile;

// True when `path` names an existing regular file (or a link to one).
//
// The exact name is looked for first; when it is absent, the names of the
// folder are compared with the last component without regard to case. If
// several names match that way and none exactly, the first of them in
// code-point order wins ("Song.WAV" before "song.wav"), so the answer never
// depends on the order of the folder listing. `onDisk` (optional) receives
// the path with the name as it stands on disk; callers open that name.
//
// The name is never a pattern ("*", "?" and "[" are plain characters). A
// name without "/" (nothing to say where it is), a path ending in "/", a
// folder and "" are all False.
bool fileExists(const QString &path, QString *onDisk = nullptr);

// fileExists() for a batch of paths (the entries of a playlist file, most of
// them in one folder): each folder is listed at most once for the search
// without regard to case, instead of once per name. The exact name is still
// looked for on disk at every call; only the listings are kept, so one
// object serves one batch and is then dropped. Same answers as fileExists()
// while the folders do not change.
class FileNameResolver {
public:
    bool fileExists(const QString &path, QString *onDisk = nullptr);

private:
    // Folder -> case-folded name -> the names of the listing that fold to it.
    QHash<QString, QHash<QString, QStringList>> m_listings;
};

// True when both paths name one existing file: the same device and inode,
// whatever the spelling ("a.wav", "./a.wav"), a symbolic link or a hard
// link. False when either does not exist.
bool isSameFile(const QString &a, const QString &b);

// True when the system cannot take `path` as a name: one of its components
// has more than 255 bytes (NAME_MAX), or the whole path is longer than the
// system's limit (PATH_MAX less its terminating NUL). Counted in the bytes
// the path is given to the system as (pathBytes), never in characters.
bool nameTooLong(const QString &path);

// The most bytes a component of a path may have.
inline constexpr int MaxNameBytes = 255;

// What the system says of `path`, a link followed. Nothing exists for "" or
// any failure.
struct PathInfo {
    bool exists = false;
    bool isFile = false; // a regular file
    bool isFolder = false;
    bool isLink = false;        // the name itself is a symbolic link (even a broken one)
    bool ownerWritable = false; // the owner's write bit
    int64_t size = 0;           // bytes, for a regular file
    uint64_t device = 0;        // which file it is: device and inode
    uint64_t inode = 0;
};
PathInfo pathInfo(const QString &path);

// Gives `from` the name `to` (one rename(2), no copy). With `replace`, an
// existing `to` is replaced in one step; without, it is never replaced and
// the rename fails with 58. No fault seam: callers ask it themselves under
// the operation they stand for.
Status renamePath(const QString &from, const QString &to, bool replace);

// A path as Qt's own file choosers give it back to the path on disk. Qt
// decodes a name that is not UTF-8 with U+FFFD in place of its bytes, which
// opens nothing; each component holding U+FFFD is matched against the names
// of its folder as Qt would show them, and the one name that matches gives
// its bytes (PathCodec). A component that matches no name or several stays
// as given; a path without U+FFFD is returned as it is.
QString pathFromQtName(const QString &qtPath);

// True when something exists under `path`: a folder, given with or without a
// trailing "/", or a file given without one. "" and any failure are False.
bool folderExists(const QString &path);

// The mount point of the volume that holds `path` ("/" for the root file
// system); "" when the path does not exist. Where no mount holds the path (a
// root folder that is no mount point, as in a chroot), the volume is "/".
QString volumeOf(const QString &path);

// The mount points of the mounted, ready volumes: "/" first, then the others
// in code-point order, without repeats.
QStringList volumes();

// Bytes available to the user on the volume holding `folder`; 0 when the
// folder does not exist or is no folder. Where no mount holds the folder,
// the figure comes from its file system itself.
qint64 freeSpaceBytes(const QString &folder);

// Tests: replaces the look-up of the mount point that holds a path (by
// default the system's mount table); "" stands for "no mount holds it". An
// empty function restores the default.
void setMountLookupForTests(std::function<QString(const QString &path)> lookup);

// The temporary folder, ending in "/". The variable TMP is read first, then
// TEMP, which wins when both are set; an empty variable counts as unset, and
// a value is used as it stands, so "/b/" gives "/b//". With neither set, the
// system temporary folder (QDir::tempPath(), which follows TMPDIR, else
// "/tmp") followed by "/".
QString temporaryFolder();

// Creates a new, empty file named `prefix` + 8 random hexadecimal digits +
// ".tmp" in `folder` (with or without a trailing "/"), exclusively (never an
// existing file) and readable and writable by the owner alone. On success
// `createdPath` receives its path. A missing folder gives 76. Creating a
// file in a folder is a FileOperation::Write on the folder for FileFaults,
// the name being unknown before.
// With `hold`, the new file is held from the moment it exists
// (HeldTemporaryFile): no other program's start can take it for a leftover.
Status createTemporaryFile(const QString &folder, const QString &prefix, QString &createdPath,
                           HeldTemporaryFile *hold = nullptr);

// Puts `from` in the place of `to` in one step (a rename within one folder):
// `to`, when it exists, is replaced, never missing in between, and the file
// that takes its place gets its permission bits. Asks the fault seam
// (Rename, on `from`) first.
Status replaceFile(const QString &from, const QString &to);

// How openFile() opens a file.
enum class OpenFor {
    Read,      // existing file, read only
    Write,     // created or truncated, write only
    ReadWrite, // created when missing, kept otherwise
    Update,    // existing file, read and written, never created or cut
    Append,    // created when missing, writes go to the end
    CreateNew, // created, fails with 58 when the name exists
};

// Opens `path` into `file` (its file name is set to `path`, see below). The error
// number comes from the errno of the failing open: 53 for a missing
// file in an existing folder, 76 for a missing folder or a path below a
// regular file, 75 for a folder, 58 for CreateNew over an existing name.
// Files are created with mode 0666 less the umask.
// `extra` adds Qt modes that change no system flag (QIODevice::Unbuffered).
// A name that is not UTF-8 is opened by the system under the path's own
// bytes (PathCodec) and handed to `file` as a handle: its fileName() is then
// empty.
Status openFile(QFile &file, const QString &path, OpenFor mode, QIODevice::OpenMode extra = QIODevice::NotOpen);

// Deletes the file `path` (the exact name, never a name found without
// regard to case).
Status deleteFile(const QString &path);

// True when `path` is a whole wave file as the program writes them: it
// exists and holds exactly the 44 header bytes plus the data size its
// header announces (bytes 40-43). A conversion counts only with one.
bool outputIsComplete(const QString &path);

// Reads exactly `bytes` bytes at `position` of the open file `fd` into
// `into`: error 62 when the file ends first, else the mapped errno.
Status readFully(int fd, const QString &path, int64_t position, int64_t bytes, uint8_t *into);
// Writes all `bytes` bytes from `from` at `position` of the open file `fd`.
Status writeFully(int fd, const QString &path, int64_t position, int64_t bytes, const uint8_t *from);

} // namespace platform

#pragma once
// Temporary files that outlive a killed program only until its next start.
//
// The program keeps a few files in the temporary folder for its whole run
// (the click sound, the about tune) and deletes them when it ends. A program
// that is killed cannot delete them; the next start does, but must never
// take the files of an instance that still runs (another test process, a
// second user session sharing the folder).
//
// So every such file is held while its program runs: a shared advisory lock
// (flock) on an open descriptor, which the system releases when the process
// ends, however it ends. removeLeftoverTemporaryFiles() deletes only the
// files of the given name pattern that are the user's own and that nobody
// holds.
//
// Any thread; a HeldTemporaryFile belongs to one owner at a time.

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {

class HeldTemporaryFile {
public:
    HeldTemporaryFile() = default;
    // Holds the existing file `path`; holds nothing when it cannot be opened.
    explicit HeldTemporaryFile(const QString &path);
    ~HeldTemporaryFile();
    HeldTemporaryFile(HeldTemporaryFile &&other) noexcept;
    HeldTemporaryFile &operator=(HeldTemporaryFile &&other) noexcept;
    HeldTemporaryFile(const HeldTemporaryFile &) = delete;
    HeldTemporaryFile &operator=(const HeldTemporaryFile &) = delete;

    // Takes over the open descriptor `fd` and holds its file (the descriptor
    // is closed when the hold cannot be taken).
    static HeldTemporaryFile adopt(int fd);

    bool held() const { return m_fd >= 0; }
    // Lets the file go (it stays on disk).
    void release();

private:
    int m_fd = -1;
};

// Deletes, in `folder`, every regular file named `prefix` + 8 hexadecimal
// digits + ".tmp" (the names createTemporaryFile() gives) that belongs to
// the user running the program and that no running program holds. Returns
// how many were deleted. A folder that cannot be listed deletes nothing.
int removeLeftoverTemporaryFiles(const QString &folder, const QString &prefix);

// The walk behind the removals: calls `leftover` for every regular file of
// the folder `encodedFolder` (its bytes on disk) whose name `wanted`
// accepts, that belongs to the user running the program and that no running
// program holds, with the file open and locked (`dirFd` the folder's
// descriptor, `fd` the file's) for as long as the call lasts. Returns how
// many calls answered true. A folder that cannot be listed calls nothing.
int forEachUnheldFile(const QByteArray &encodedFolder, const std::function<bool(const char *name)> &wanted,
                      const std::function<bool(int dirFd, const char *name, int fd)> &leftover);

// Renames, in the folder `encodedFolder` (its bytes on disk), every regular
// file of the user's that nobody holds and whose name `newName` maps to a
// name (empty: leave it), to that name in the same folder, never replacing
// a file. Returns how many were renamed.
int renameUnheldFiles(const QByteArray &encodedFolder,
                      const std::function<QByteArray(const QByteArray &name)> &newName);

} // namespace platform

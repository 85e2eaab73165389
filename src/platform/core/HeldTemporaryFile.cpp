/*
 * Marks files as in use with a shared flock, and finds the ones no longer in use by trying for an
 * exclusive lock on each. The two sides share no memory: the kernel's lock is their only link, so
 * it works between processes. One walk does the finding and calls back with the file still locked;
 * deleting and renaming are both callbacks passed to it.
 */
#include "platform/core/HeldTemporaryFile.h"

#include "platform/core/PathCodec.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

HeldTemporaryFile::HeldTemporaryFile(const QString &path)
    : HeldTemporaryFile(adopt(::open(pathBytes(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)))
{}

// LOCK_SH lets several holders share one file. Without LOCK_NB the call waits while a walk has the
// file locked exclusively.
HeldTemporaryFile HeldTemporaryFile::adopt(int fd)
{
    HeldTemporaryFile hold;
    if (fd < 0)
        return hold;
    if (::flock(fd, LOCK_SH) != 0) {
        ::close(fd);
        return hold;
    }
    hold.m_fd = fd;
    return hold;
}

HeldTemporaryFile::~HeldTemporaryFile()
{
    release();
}

HeldTemporaryFile::HeldTemporaryFile(HeldTemporaryFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{}

HeldTemporaryFile &HeldTemporaryFile::operator=(HeldTemporaryFile &&other) noexcept
{
    // Without this test, a self-move would close the descriptor and lose the hold.
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void HeldTemporaryFile::release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Resetting to -1 makes a second call harmless, such as the destructor's after an explicit
    // release().
    m_fd = -1;
}

namespace {

bool isTemporaryName(const char *name, const QByteArray &prefix)
{
    const size_t length = std::strlen(name);
    const size_t p = size_t(prefix.size());
    // The length is compared first, which keeps the later offsets inside the name. With prefix
    // "ab" a name needs 14 bytes: digits at 2 to 9, ".tmp" from 10.
    if (length != p + 8 + 4 || std::strncmp(name, prefix.constData(), p) != 0 || std::strcmp(name + p + 8, ".tmp") != 0)
        return false;
    for (size_t i = p; i < p + 8; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

} // namespace

int forEachUnheldFile(const QByteArray &encodedFolder, const std::function<bool(const char *name)> &wanted,
                      const std::function<bool(int dirFd, const char *name, int fd)> &leftover)
{
    DIR *dir = ::opendir(encodedFolder.constData());
    if (!dir)
        return 0;
    int count = 0;
    const uid_t me = ::getuid();
    while (const dirent *entry = ::readdir(dir)) {
        if (!wanted(entry->d_name))
            continue;
        // O_NOFOLLOW makes a symbolic link fail here, and O_NONBLOCK keeps a FIFO without a writer
        // from stalling the walk before fstat() can reject it.
        const int fd = ::openat(::dirfd(dir), entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st {};
        // Held by a running program: the lock is refused at once.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == me && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && leftover(::dirfd(dir), entry->d_name, fd))
            ++count;
        ::close(fd);
    }
    ::closedir(dir);
    return count;
}

int removeLeftoverTemporaryFiles(const QString &folder, const QString &prefix)
{
    // The prefix is compared as bytes because readdir() gives names as bytes.
    const QByteArray encodedPrefix = pathBytes(prefix);
    return forEachUnheldFile(
        pathBytes(folder.isEmpty() ? QStringLiteral(".") : folder),
        [&](const char *name) { return isTemporaryName(name, encodedPrefix); },
        [](int dirFd, const char *name, int) { return ::unlinkat(dirFd, name, 0) == 0; });
}

int renameUnheldFiles(const QByteArray &encodedFolder, const std::function<QByteArray(const QByteArray &name)> &newName)
{
    // newName runs twice for a file that is renamed, once to select it and once for the target, so
    // it must give the same answer both times.
    return forEachUnheldFile(
        encodedFolder, [&](const char *name) { return !newName(QByteArray(name)).isEmpty(); },
        [&](int dirFd, const char *name, int) {
            const QByteArray target = newName(QByteArray(name));
#if defined(__linux__) && defined(RENAME_NOREPLACE)
            if (::renameat2(dirFd, name, dirFd, target.constData(), RENAME_NOREPLACE) == 0)
                return true;
            // EINVAL or ENOSYS means the flag or the call is not supported here, so the link
            // method below is tried. Other errors, such as EEXIST for a taken name, leave the file
            // as it is.
            if (errno != EINVAL && errno != ENOSYS)
                return false;
#endif
            // A hard link fails on an existing name.
            if (::linkat(dirFd, name, dirFd, target.constData(), 0) != 0)
                return false;
            (void)::unlinkat(dirFd, name, 0);
            return true;
        });
}

} // namespace platform

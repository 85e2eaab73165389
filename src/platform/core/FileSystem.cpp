/*
 * Wraps POSIX file calls and Qt's storage queries for paths whose names may not be valid UTF-8,
 * and reports failures as a Status or as false, 0 or an empty answer. System calls get the bytes
 * from pathBytes(); where Qt would encode a path to other bytes, openFile() and the volume queries
 * take a detour. Several operations ask FileFaults::check() before they touch the disk, so an
 * armed fault comes back as their error. volumeOf() and freeSpaceBytes() share one replaceable
 * mount lookup, and FileNameResolver reuses folder listings between calls.
 */
#include "platform/core/FileSystem.h"

#include "platform/core/FileFaults.h"
#include "platform/core/FolderList.h"
#include "platform/core/HeldTemporaryFile.h"
#include "platform/core/LittleEndian.h"
#include "platform/core/PathCodec.h"
#include "platform/core/RiffWalk.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <limits>
#include <utility>

#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {

namespace {

bool statPath(const QString &path, struct stat &st)
{
    if (path.isEmpty())
        return false;
    return ::stat(pathBytes(path).constData(), &st) == 0;
}

bool isRegularFile(const QString &path)
{
    struct stat st {};
    return statPath(path, st) && S_ISREG(st.st_mode);
}

bool isFolder(const QString &path)
{
    struct stat st {};
    return statPath(path, st) && S_ISDIR(st.st_mode);
}

// Holds the lookup that mountOf() asks in place of the system; while it is empty, QStorageInfo
// answers. It has no lock, so set it while no other thread is asking for a volume.
std::function<QString(const QString &)> &mountLookup()
{
    static std::function<QString(const QString &)> lookup;
    return lookup;
}

// `path`, or its nearest ancestor that Qt can name: QStorageInfo asks the
// system under a re-encoded name, which a folder that is not UTF-8 does not
// survive. Its volume is that ancestor's unless it is a mount point itself.
QString nameableByQt(QString path)
{
    // The two encodings agree when Qt can name the path. For /a/b/c where the middle name holds a
    // byte that is not UTF-8, c goes first, then b, and /a is returned.
    while (pathBytes(path) != QFile::encodeName(path)) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return QStringLiteral("/");
        path.truncate(slash);
    }
    return path;
}

// The mount point that holds an existing path, or "" when no mount does.
QString mountOf(const QString &path)
{
    if (const auto &lookup = mountLookup())
        return lookup(path);
    const QStorageInfo info(nameableByQt(path));
    return info.isValid() ? info.rootPath() : QString();
}

} // namespace

void setMountLookupForTests(std::function<QString(const QString &path)> lookup)
{
    mountLookup() = std::move(lookup);
}

bool fileExists(const QString &path, QString *onDisk)
{
    return FileNameResolver().fileExists(path, onDisk);
}

// Tries the exact name first, then looks in the folder's listing for regular files whose folded
// name is the same. A listing is read once and reused by later calls on this resolver, so a file
// made since is still found by its exact name but not under a variant of it. `onDisk` is written
// only on success.
bool FileNameResolver::fileExists(const QString &path, QString *onDisk)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || slash == path.size() - 1)
        return false;
    if (isRegularFile(path)) {
        if (onDisk)
            *onDisk = path;
        return true;
    }

    const QString folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    auto listing = m_listings.constFind(folder);
    if (listing == m_listings.cend()) {
        if (!isFolder(folder))
            return false;
        QHash<QString, QStringList> names;
        QStringList all;
        // Hidden names count; what is not a file is sorted out below.
        (void)listFolderNames(folder, all);
        for (const QString &name : std::as_const(all))
            names[foldedName(name)].append(name);
        listing = m_listings.insert(folder, std::move(names));
    }

    // Only the names that match take part in the choice, so the order of
    // the listing never decides.
    const QString prefix = path.left(slash + 1);
    QString best;
    for (const QString &candidate : listing->value(foldedName(path.mid(slash + 1)))) {
        // The listing can hold folders, and names deleted since it was read, so each candidate is
        // checked on disk.
        if (!isRegularFile(prefix + candidate))
            continue;
        // If Data.wav and data.wav both match, Data.wav wins, because 'D' has the lower code.
        if (best.isEmpty() || candidate.compare(best, Qt::CaseSensitive) < 0)
            best = candidate;
    }
    if (best.isEmpty())
        return false;
    if (onDisk)
        *onDisk = prefix + best;
    return true;
}

// Compares device and inode after following links, so hard links and symbolic links to one file
// count as the same. If either path cannot be reached the answer is false.
bool isSameFile(const QString &a, const QString &b)
{
    struct stat sa {};
    struct stat sb {};
    return statPath(a, sa) && statPath(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool nameTooLong(const QString &path)
{
    const QByteArray bytes = pathBytes(path);
    // PATH_MAX includes the terminating null, so a path of exactly PATH_MAX bytes is already too
    // long. Lengths are in bytes, not characters.
    if (bytes.size() >= PATH_MAX)
        return true;
    qsizetype start = 0;
    while (start <= bytes.size()) {
        qsizetype slash = bytes.indexOf('/', start);
        if (slash < 0)
            slash = bytes.size();
        if (slash - start > MaxNameBytes)
            return true;
        start = slash + 1;
    }
    return false;
}

// For a link, everything but isLink describes its target. A dangling link gives isLink true and
// exists false; a missing name leaves the defaults in place.
PathInfo pathInfo(const QString &path)
{
    PathInfo info;
    if (path.isEmpty())
        return info;
    const QByteArray name = pathBytes(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return info;
    info.isLink = S_ISLNK(st.st_mode);
    if (info.isLink && ::stat(name.constData(), &st) != 0)
        return info;
    info.exists = true;
    info.isFile = S_ISREG(st.st_mode);
    info.isFolder = S_ISDIR(st.st_mode);
    info.ownerWritable = (st.st_mode & S_IWUSR) != 0;
    info.size = info.isFile ? int64_t(st.st_size) : 0;
    info.device = uint64_t(st.st_dev);
    info.inode = uint64_t(st.st_ino);
    return info;
}

// Without `replace` it tries three ways in turn: an exclusive rename, a hard link followed by
// removing the old name, and a look followed by a plain rename. In the first two the system itself
// refuses an existing target in the step that takes the name.
Status renamePath(const QString &from, const QString &to, bool replace)
{
    const QByteArray source = pathBytes(from);
    const QByteArray target = pathBytes(to);
    if (replace) {
        if (::rename(source.constData(), target.constData()) != 0)
            return Status::failure(errorFromErrno(errno, to));
        return Status::success();
    }
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return Status::success();
    // EINVAL and ENOSYS mean that the file system or the kernel does not support the exclusive
    // rename, so the next way is tried; any other error is final. EEXIST concerns the target and
    // is reported with its path.
    if (const int e = errno; e != EINVAL && e != ENOSYS)
        return Status::failure(errorFromErrno(e, e == EEXIST ? to : from));
#endif
    // A file system without the exclusive rename: a hard link fails on an
    // existing name; a source that cannot be linked is renamed after a look.
    if (::link(source.constData(), target.constData()) == 0) {
        (void)::unlink(source.constData());
        return Status::success();
    }
    if (errno == EEXIST)
        return Status::failure(err::FileExists);
    struct stat st {};
    // lstat() also sees a dangling link under the target name, which stat() would report as
    // missing.
    if (::lstat(target.constData(), &st) == 0)
        return Status::failure(err::FileExists);
    if (::rename(source.constData(), target.constData()) != 0)
        return Status::failure(errorFromErrno(errno, from));
    return Status::success();
}

// Recovers names in which Qt's decoding put U+FFFD for bytes it could not read. Each such part is
// looked up in the folder resolved so far, so the parts must be handled from left to right.
QString pathFromQtName(const QString &qtPath)
{
    constexpr QChar Replacement(char16_t(0xFFFD));
    if (!qtPath.contains(Replacement))
        return qtPath;
    const QStringList parts = qtPath.split(QLatin1Char('/'));
    QString resolved = parts[0];
    for (qsizetype i = 1; i < parts.size(); ++i) {
        QString part = parts[i];
        if (part.contains(Replacement)) {
            QStringList names;
            (void)listFolderNames(resolved.isEmpty() ? QStringLiteral("/") : resolved, names);
            QString match;
            int matches = 0;
            for (const QString &name : std::as_const(names)) {
                if (QFile::decodeName(pathBytes(name)) == part) {
                    match = name;
                    ++matches;
                }
            }
            // Different names can decode to the same text: the single bytes FE and FF both become
            // U+FFFD. With no match or several, the part stays as given.
            if (matches == 1)
                part = match;
        }
        resolved += QLatin1Char('/') + part;
    }
    return resolved;
}

// True for anything stat() can reach, files included, so volumeOf() takes the path of a file too.
bool folderExists(const QString &path)
{
    struct stat st {};
    return statPath(path, st);
}

QString volumeOf(const QString &path)
{
    if (!folderExists(path))
        return {};
    const QString root = mountOf(path);
    return root.isEmpty() ? QStringLiteral("/") : root;
}

QStringList volumes()
{
    QStringList roots;
    const auto mounted = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &v : mounted) {
        if (v.isValid() && v.isReady())
            roots.append(v.rootPath());
    }
    // Taking "/" out before sorting and putting it back in front keeps it first, listed once, and
    // present even when Qt does not report it.
    roots.removeAll(QStringLiteral("/"));
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    roots.prepend(QStringLiteral("/"));
    return roots;
}

// Returns 0 for a full volume, but also for a path that is not a folder or a query that fails; the
// caller cannot tell these apart.
qint64 freeSpaceBytes(const QString &folder)
{
    if (!isFolder(folder))
        return 0;
    if (mountOf(folder).isEmpty()) {
        struct statvfs fs {};
        if (::statvfs(pathBytes(folder).constData(), &fs) != 0)
            return 0;
        return qint64(std::min<unsigned long long>((unsigned long long)fs.f_bavail * fs.f_frsize,
                                                   (unsigned long long)std::numeric_limits<qint64>::max()));
    }
    const QStorageInfo info(nameableByQt(folder));
    if (!info.isValid() || !info.isReady())
        return 0;
    return std::max<qint64>(0, info.bytesAvailable());
}

QString temporaryFolder()
{
    QString result;
    const QString tmp = qEnvironmentVariable("TMP");
    if (!tmp.isEmpty())
        result = tmp + QLatin1Char('/');
    const QString temp = qEnvironmentVariable("TEMP");
    // TEMP is looked at after TMP and so wins: TMP=/x with TEMP=/y gives /y/.
    if (!temp.isEmpty())
        result = temp + QLatin1Char('/');
    if (result.isEmpty()) {
        // QDir::tempPath() is empty when TMPDIR names no existing folder;
        // the name then stands as given, like TMP and TEMP.
        result = QDir::tempPath();
        if (result.isEmpty())
            result = qEnvironmentVariable("TMPDIR");
        if (result.isEmpty())
            result = QStringLiteral("/tmp");
        if (!result.endsWith(QLatin1Char('/')))
            result += QLatin1Char('/');
    }
    return result;
}

Status createTemporaryFile(const QString &folder, const QString &prefix, QString &createdPath, HeldTemporaryFile *hold)
{
    if (folder.isEmpty())
        return Status::failure(err::PathNotFound);
    // A slash would put the file into another folder, and a null would cut the name short in the
    // system call.
    if (prefix.contains(QLatin1Char('/')) || prefix.contains(QChar(0)))
        return Status::failure(err::BadFileName);
    if (const int injected = FileFaults::check(folder, FileOperation::Write))
        return Status::failure(injected);
    QString base = folder;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    base += prefix;

    // A clash with an existing name only means "try another"; any other
    // failure is the folder's and is final.
    for (int attempt = 0; attempt < 64; ++attempt) {
        const quint32 r = QRandomGenerator::system()->generate();
        // The number 0x1a2b gives the ending 00001a2b.tmp. O_EXCL below makes the test for a clash
        // and the creation one step, so an existing file is not opened by mistake.
        const QString candidate = base + QStringLiteral("%1.tmp").arg(r, 8, 16, QLatin1Char('0'));
        const int fd =
            ::open(pathBytes(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            // The umask may only take rights away, but be explicit anyway.
            (void)::fchmod(fd, S_IRUSR | S_IWUSR);
            // With `hold`, the open descriptor passes to *hold; without it, only the empty file
            // remains.
            if (hold)
                *hold = HeldTemporaryFile::adopt(fd);
            else
                ::close(fd);
            createdPath = candidate;
            return Status::success();
        }
        const int e = errno;
        if (e != EEXIST)
            return Status::failure(errorFromErrno(e, candidate));
    }
    return Status::failure(err::FileExists);
}

Status replaceFile(const QString &from, const QString &to)
{
    if (const int injected = FileFaults::check(from, FileOperation::Rename))
        return Status::failure(injected);
    const QByteArray source = pathBytes(from);
    struct stat old {};
    // The old file's mode is copied before the rename, so that the new file does not first appear
    // under `to` with other rights. A failure here is ignored and does not stop the replacement.
    if (statPath(to, old))
        (void)::chmod(source.constData(), old.st_mode & 07777);
    if (::rename(source.constData(), pathBytes(to).constData()) != 0)
        return Status::failure(errorFromErrno(errno, to));
    return Status::success();
}

// Keeps each mode twice, as `flags` for the system and as `qtMode` for Qt. The two must mean the
// same, because the system call stands in for Qt's open when Qt would encode the name differently,
// and is repeated to learn the errno when Qt's own open fails.
Status openFile(QFile &file, const QString &path, OpenFor mode, QIODevice::OpenMode extra)
{
    int flags = 0;
    QIODevice::OpenMode qtMode;
    switch (mode) {
    case OpenFor::Read:
        flags = O_RDONLY;
        qtMode = QIODevice::ReadOnly;
        break;
    case OpenFor::Write:
        flags = O_WRONLY | O_CREAT | O_TRUNC;
        qtMode = QIODevice::WriteOnly | QIODevice::Truncate;
        break;
    case OpenFor::ReadWrite:
        flags = O_RDWR | O_CREAT;
        qtMode = QIODevice::ReadWrite;
        break;
    case OpenFor::Update:
        flags = O_RDWR;
        qtMode = QIODevice::ReadWrite | QIODevice::ExistingOnly;
        break;
    case OpenFor::Append:
        flags = O_WRONLY | O_CREAT | O_APPEND;
        qtMode = QIODevice::WriteOnly | QIODevice::Append;
        break;
    case OpenFor::CreateNew:
        flags = O_WRONLY | O_CREAT | O_EXCL;
        qtMode = QIODevice::WriteOnly | QIODevice::NewOnly;
        break;
    }
    if (file.isOpen())
        file.close();
    file.setFileName(path);
    const QByteArray bytes = pathBytes(path);
    if (bytes != QFile::encodeName(path)) {
        // A name that is not UTF-8: Qt would open it re-encoded, another
        // name. The system opens the bytes and Qt takes the handle (the
        // QFile then keeps no name).
        const int fd = ::open(bytes.constData(), flags | O_CLOEXEC, 0666);
        if (fd < 0)
            return Status::failure(errorFromErrno(errno, path));
        struct stat st {};
        // The system lets a folder be opened for reading, so it has to be turned away here.
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            return Status::failure(err::PathFileAccess);
        }
        // Creating, truncating and testing for existence were already done by ::open() through
        // `flags`; Qt only needs to know the kind of access.
        const QIODevice::OpenMode handleMode =
            qtMode & ~(QIODevice::Truncate | QIODevice::NewOnly | QIODevice::ExistingOnly);
        // On success the QFile owns the descriptor and closes it; on failure it must be closed
        // here.
        if (!file.open(fd, handleMode | extra, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return Status::failure(err::PathFileAccess);
        }
        return Status::success();
    }
    errno = 0;
    if (file.open(qtMode | extra))
        return Status::success();

    // Qt keeps only a message, not the cause. Ask the system the same
    // question once more and take its errno.
    const QFileDevice::FileError qtError = file.error();
    const int fd = ::open(bytes.constData(), flags | O_CLOEXEC, 0666);
    if (fd < 0)
        return Status::failure(errorFromErrno(errno, path));
    // Qt refuses a folder; so does the program. Anything else changed in
    // between, and the Qt error is all there is.
    struct stat st {};
    const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    ::close(fd);
    if (folder)
        return Status::failure(err::PathFileAccess);
    // A Qt error that maps to 0 must not look like success, so it becomes PathFileAccess.
    const int e = errorFromFileError(qtError, path);
    return Status::failure(e ? e : err::PathFileAccess);
}

Status deleteFile(const QString &path)
{
    if (const int injected = FileFaults::check(path, FileOperation::Remove))
        return Status::failure(injected);
    // unlink(), not remove(): a folder of that name is never taken away.
    if (::unlink(pathBytes(path).constData()) != 0)
        return Status::failure(errorFromErrno(errno, path));
    return Status::success();
}

// Compares the length stored in the header with the real size: a stored 1000 needs a file of
// exactly CanonicalHeaderBytes + 1000 bytes. A shorter or longer file, or one that cannot be
// opened or read, counts as incomplete.
bool outputIsComplete(const QString &path)
{
    QFile file;
    if (FileFaults::check(path, FileOperation::Open) != 0 || !openFile(file, path, OpenFor::Read))
        return false;
    if (!file.seek(40))
        return false;
    const QByteArray d = file.read(4);
    if (d.size() != 4)
        return false;
    const uint32_t dataSize = le::read32At(d, 0);
    // Both terms are widened to 64 bits first, so a stored length near 4 GiB does not wrap.
    return file.size() == int64_t(CanonicalHeaderBytes) + int64_t(dataSize);
}

namespace {

// Moves all `bytes` bytes with `move(done)` (pread or pwrite of what is
// left), again after an interruption; `stopped` is the error when the file
// takes or gives nothing more.
template <class Move>
Status moveFully(const QString &path, int64_t bytes, int stopped, Move move)
{
    // If the first call moves 60 of 100 bytes, the next gets done = 60 and asks for the other 40.
    // Zero bytes succeed without a call.
    for (int64_t done = 0; done < bytes;) {
        const ssize_t moved = move(done);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved < 0)
            return Status::failure(errorFromErrno(errno, path));
        if (moved == 0)
            return Status::failure(stopped);
        done += moved;
    }
    return Status::success();
}

} // namespace

Status readFully(int fd, const QString &path, int64_t position, int64_t bytes, uint8_t *into)
{
    return moveFully(path, bytes, err::InputPastEnd, [&](int64_t done) {
        return ::pread(fd, into + done, size_t(bytes - done), off_t(position + done));
    });
}

// Writes at the given position and leaves the descriptor's own offset alone. Linux ignores the
// position on a descriptor opened with O_APPEND, so do not pass one.
Status writeFully(int fd, const QString &path, int64_t position, int64_t bytes, const uint8_t *from)
{
    return moveFully(path, bytes, err::DeviceIO, [&](int64_t done) {
        return ::pwrite(fd, from + done, size_t(bytes - done), off_t(position + done));
    });
}

} // namespace platform

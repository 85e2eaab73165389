#include "platform/core/PartialOutput.h"

#include "platform/core/FileSystem.h"
#include "platform/core/HeldTemporaryFile.h"
#include "platform/core/PathCodec.h"

#include "Version.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cctype>
#include <cerrno>
#include <climits>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A record: this first line, then "device inode born seconds nanoseconds"
// (born 1 when the file system gave the birth time, else 0 and the two
// numbers 0), then the partial file's absolute path, its bytes to the end.
constexpr char RecordHeader[] = "Sonvarik partial output\n";
constexpr qint64 MaxRecordBytes = 65536;
constexpr char RecordSuffix[] = ".rec";
constexpr int RecordNameDigits = 16;

struct Identity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool born = false;
    long long bornSeconds = 0;
    unsigned long long bornNanoseconds = 0;

    bool sameFile(const Identity &other) const
    {
        if (device != other.device || inode != other.inode)
            return false;
        // An inode number can be given again to a later file; its birth
        // time tells them apart where the file system keeps one.
        return !born || !other.born || (bornSeconds == other.bornSeconds && bornNanoseconds == other.bornNanoseconds);
    }
};

Identity identityOf(int fd, const struct stat &st)
{
    Identity id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
#if defined(__linux__) && defined(STATX_BTIME)
    struct statx stx {};
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME, &stx) == 0 && (stx.stx_mask & STATX_BTIME)) {
        id.born = true;
        id.bornSeconds = stx.stx_btime.tv_sec;
        id.bornNanoseconds = stx.stx_btime.tv_nsec;
    }
#else
    (void)fd;
#endif
    return id;
}

QByteArray recordText(const Identity &id, const QByteArray &path)
{
    QByteArray text(RecordHeader);
    text += QByteArray::number(id.device) + ' ' + QByteArray::number(id.inode) + ' ' + (id.born ? '1' : '0') + ' '
        + QByteArray::number(id.bornSeconds) + ' ' + QByteArray::number(id.bornNanoseconds) + '\n';
    return text + path;
}

// Parses a record; false when it is not one.
bool parseRecord(const QByteArray &text, Identity &id, QByteArray &path)
{
    if (!text.startsWith(RecordHeader))
        return false;
    const qsizetype start = qsizetype(sizeof(RecordHeader) - 1);
    const qsizetype end = text.indexOf('\n', start);
    if (end < 0)
        return false;
    const QList<QByteArray> fields = text.mid(start, end - start).split(' ');
    if (fields.size() != 5)
        return false;
    bool ok[5] = {};
    id.device = fields[0].toULongLong(&ok[0]);
    id.inode = fields[1].toULongLong(&ok[1]);
    id.born = fields[2] == "1";
    ok[2] = fields[2] == "1" || fields[2] == "0";
    id.bornSeconds = fields[3].toLongLong(&ok[3]);
    id.bornNanoseconds = fields[4].toULongLong(&ok[4]);
    for (bool b : ok)
        if (!b)
            return false;
    path = text.mid(end + 1);
    return path.startsWith('/') && !path.contains('\0');
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

QByteArray readUpTo(int fd, qint64 limit)
{
    QByteArray bytes;
    char buffer[4096];
    while (bytes.size() < limit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    return bytes;
}

// Creates `folder` and its missing parents, for the user alone.
void makeFolder(const QByteArray &folder)
{
    for (qsizetype slash = folder.indexOf('/', 1); slash >= 0; slash = folder.indexOf('/', slash + 1))
        (void)::mkdir(folder.left(slash).constData(), 0700);
    (void)::mkdir(folder.constData(), 0700);
}

bool isRecordName(const char *name)
{
    const QByteArray n(name);
    const qsizetype suffix = qsizetype(sizeof(RecordSuffix) - 1);
    if (n.size() != RecordNameDigits + suffix || !n.endsWith(RecordSuffix))
        return false;
    for (qsizetype i = 0; i < RecordNameDigits; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(n[i])))
            return false;
    return true;
}

// Removes the file a record names when it is still that very file, the
// user's, a partial file by its name, and nobody holds it.
bool removeRecordedFile(const Identity &recorded, const QByteArray &path)
{
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    if (!name.startsWith('.') || !name.endsWith(".partial"))
        return false;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() && identityOf(fd, st).sameFile(recorded)
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Still that file under that name when it goes.
        struct stat named {};
        if (::lstat(path.constData(), &named) == 0 && named.st_dev == st.st_dev && named.st_ino == st.st_ino)
            removed = ::unlink(path.constData()) == 0;
    }
    ::close(fd);
    return removed;
}

} // namespace

QString partialRecordFolder()
{
    QByteArray base = qgetenv("XDG_STATE_HOME");
    // A relative value is to be ignored.
    if (!base.startsWith('/')) {
        const QByteArray home = qgetenv("HOME");
        if (!home.startsWith('/'))
            return {};
        base = home + "/.local/state";
    }
    return pathFromBytes(base) + QLatin1Char('/') + QString::fromLatin1(version::ProductName)
        + QStringLiteral("/partial");
}

int removeLeftoverPartialOutputs(const QString &recordFolder)
{
    if (recordFolder.isEmpty())
        return 0;
    // A record no running program holds: its program is gone, and so may be
    // the file it was writing.
    return forEachUnheldFile(
        pathBytes(recordFolder), [](const char *name) { return isRecordName(name); },
        [](int dirFd, const char *name, int fd) {
            Identity recorded;
            QByteArray path;
            const bool removed =
                parseRecord(readUpTo(fd, MaxRecordBytes), recorded, path) && removeRecordedFile(recorded, path);
            (void)::unlinkat(dirFd, name, 0);
            return removed;
        });
}

PartialOutput::PartialOutput(QString finalPath)
    : m_final(std::move(finalPath))
    , m_path(pathFor(m_final))
{}

PartialOutput::~PartialOutput()
{
    discard();
}

QString PartialOutput::pathFor(const QString &finalPath)
{
    const qsizetype slash = finalPath.lastIndexOf(QLatin1Char('/'));
    return finalPath.left(slash + 1) + QLatin1Char('.') + finalPath.mid(slash + 1) + QStringLiteral(".partial");
}

Status PartialOutput::create()
{
    discard();
    const QByteArray name = pathBytes(m_path);
    // What a killed run left is ours to replace; anything else of that
    // name (a folder) makes the exclusive create below fail.
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode))
        (void)::unlink(name.constData());
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return Status::failure(errorFromErrno(errno, m_path));
    struct stat made {};
    const bool known = ::fstat(fd, &made) == 0;
    const Identity identity = identityOf(fd, made);
    m_hold = HeldTemporaryFile::adopt(fd);
    m_created = true;

    // The record, for the next start should this process be killed. The
    // conversion does not depend on it: without one, only a kill leaves the
    // file until the same output is converted again.
    const QString folder = partialRecordFolder();
    if (!known || !m_hold.held() || folder.isEmpty())
        return Status::success();
    QByteArray absolute = name;
    if (!absolute.startsWith('/')) {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd))
            return Status::success();
        absolute = QByteArray(cwd) + '/' + absolute;
    }
    const QByteArray folderBytes = pathBytes(folder);
    makeFolder(folderBytes);
    const QByteArray text = recordText(identity, absolute);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray record = folderBytes + '/'
            + QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(RecordNameDigits, '0')
            + RecordSuffix;
        const int recordFd = ::open(record.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (recordFd < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        // Held before a byte is in it: a start now sees a record in use.
        if (::flock(recordFd, LOCK_SH) != 0 || !writeAll(recordFd, text)) {
            (void)::unlink(record.constData());
            ::close(recordFd);
            break;
        }
        m_recordHold = HeldTemporaryFile::adopt(recordFd);
        m_record = pathFromBytes(record);
        break;
    }
    return Status::success();
}

Status PartialOutput::commit()
{
    const Status s = replaceFile(m_path, m_final);
    if (s) {
        m_created = false;
        letGo();
    }
    return s;
}

void PartialOutput::discard()
{
    if (!m_created)
        return;
    (void)::unlink(pathBytes(m_path).constData());
    m_created = false;
    letGo();
}

void PartialOutput::letGo()
{
    if (!m_record.isEmpty())
        (void)::unlink(pathBytes(m_record).constData());
    m_record.clear();
    m_recordHold.release();
    m_hold.release();
}

Status reserveFileSpace(QFile &file, int64_t bytes)
{
    const int fd = file.handle();
    if (fd < 0)
        return Status::failure(err::BadFileName);
    if (bytes <= 0)
        return Status::success();
#if defined(__linux__)
    // fallocate(2) itself, not posix_fallocate(), which writes zeros where
    // the file system cannot reserve: that would cost a second write.
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(bytes)) == 0)
        return Status::success();
    const int e = errno;
    if (e == EOPNOTSUPP || e == ENOSYS || e == EINVAL)
        return Status::success();
    return Status::failure(errorFromErrno(e, file.fileName()));
#else
    return Status::success();
#endif
}

Status truncateFile(QFile &file, int64_t bytes)
{
    if (file.resize(bytes))
        return Status::success();
    return Status::failure(err::DeviceIO);
}

} // namespace platform

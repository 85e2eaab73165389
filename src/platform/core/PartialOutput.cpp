#include "platform/core/PartialOutput.h"

#include "platform/core/FileSystem.h"
#include "platform/core/HeldTemporaryFile.h"
#include "platform/core/PathCodec.h"

#include "Version.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A record: its kind's first line, then "device inode born seconds
// nanoseconds" (born 1 when the file system gave the birth time, else 0 and
// the two numbers 0), then the file's absolute path, its bytes, and, for a
// file written for another (a partial for its output), a NUL byte and that
// other path. A record of the first version holds the path alone.
constexpr char PartialHeader[] = "Sonvarik partial output\n";
constexpr char AudioTestHeader[] = "Sonvarik audio test file\n";
constexpr char SaveHeader[] = "Sonvarik save\n";
constexpr qint64 MaxRecordBytes = 65536;
constexpr char RecordSuffix[] = ".rec";
constexpr int RecordNameDigits = 16;
// The longest file name the file systems take, in bytes.
constexpr qsizetype NameMax = 255;
// How many names a partial tries past files of those names that are not ours.
constexpr int PartialNames = 8;

using Kind = RecordedFile::Kind;

const char *headerOf(Kind kind)
{
    switch (kind) {
    case Kind::Partial: return PartialHeader;
    case Kind::AudioTest: return AudioTestHeader;
    case Kind::Save: return SaveHeader;
    }
    return PartialHeader;
}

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

struct Record {
    Kind kind = Kind::Partial;
    Identity id;
    QByteArray path;
    QByteArray finalPath;
};

QByteArray recordText(Kind kind, const Identity &id, const QByteArray &path, const QByteArray &finalPath)
{
    QByteArray text(headerOf(kind));
    text += QByteArray::number(id.device) + ' ' + QByteArray::number(id.inode) + ' ' + (id.born ? '1' : '0') + ' '
        + QByteArray::number(id.bornSeconds) + ' ' + QByteArray::number(id.bornNanoseconds) + '\n';
    text += path;
    if (!finalPath.isEmpty())
        text += '\0' + finalPath;
    return text;
}

// Parses a record; false when it is not one.
bool parseRecord(const QByteArray &text, Record &record)
{
    qsizetype start = -1;
    for (Kind kind : {Kind::Partial, Kind::AudioTest, Kind::Save}) {
        if (text.startsWith(headerOf(kind))) {
            record.kind = kind;
            start = qsizetype(std::strlen(headerOf(kind)));
        }
    }
    if (start < 0)
        return false;
    const qsizetype end = text.indexOf('\n', start);
    if (end < 0)
        return false;
    const QList<QByteArray> fields = text.mid(start, end - start).split(' ');
    if (fields.size() != 5)
        return false;
    Identity &id = record.id;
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
    const QByteArray paths = text.mid(end + 1);
    const qsizetype nul = paths.indexOf('\0');
    record.path = nul < 0 ? paths : paths.left(nul);
    record.finalPath = nul < 0 ? QByteArray() : paths.mid(nul + 1);
    return record.path.startsWith('/') && !record.finalPath.contains('\0');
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

// `name` with the working folder before it when it is relative.
QByteArray absoluteBytes(const QByteArray &name)
{
    if (name.startsWith('/'))
        return name;
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd))
        return {};
    return QByteArray(cwd) + '/' + name;
}

// Whether a file named `name` (no folder) can be a file of `kind`.
bool namedAsKind(Kind kind, const QByteArray &name)
{
    switch (kind) {
    case Kind::Partial: return name.startsWith('.') && name.endsWith(".partial");
    case Kind::AudioTest: return name == "Preview.wav";
    case Kind::Save: return name.startsWith('.') && name.endsWith(".save");
    }
    return false;
}

// "." + `name` + `suffix`, or, where that passes the length of a file name,
// the start of `name` cut on a character's first byte, "~" and 16
// hexadecimal digits of a digest of the whole name, then `suffix`.
QByteArray fittingName(const QByteArray &name, const QByteArray &suffix)
{
    const QByteArray whole = '.' + name + suffix;
    if (whole.size() <= NameMax)
        return whole;
    const QByteArray tag = '~' + QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(16);
    qsizetype keep = NameMax - 1 - tag.size() - suffix.size();
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return '.' + name.left(keep) + tag + suffix;
}

// The `n`th name of the partial of the output `finalPath` (its bytes).
QByteArray partialName(const QByteArray &finalPath, int n)
{
    const qsizetype slash = finalPath.lastIndexOf('/');
    const QByteArray suffix = n == 0 ? QByteArray(".partial") : '.' + QByteArray::number(n) + ".partial";
    return finalPath.left(slash + 1) + fittingName(finalPath.mid(slash + 1), suffix);
}

// What became of a recorded file.
enum class Fate {
    Removed,   // it was there, nobody held it: removed
    Gone,      // it is no longer there, or another file took its name
    Undecided, // it cannot be judged now (held, its folder missing)
};

// Removes the file a record names when it is still that very file, the
// user's, named as its kind is, and nobody holds it.
Fate removeRecordedFile(const Record &record)
{
    const QByteArray &path = record.path;
    const qsizetype slash = path.lastIndexOf('/');
    if (!namedAsKind(record.kind, path.mid(slash + 1)))
        return Fate::Gone;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        const int e = errno;
        struct stat folder {};
        // Gone from a folder that is still there; a folder that is missing
        // may only have been renamed or unmounted.
        if (e == ENOENT && ::stat(path.left(std::max<qsizetype>(slash, 1)).constData(), &folder) == 0
            && S_ISDIR(folder.st_mode))
            return Fate::Gone;
        return e == ELOOP ? Fate::Gone : Fate::Undecided;
    }
    Fate fate = Fate::Gone;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        fate = Fate::Undecided;
    } else if (S_ISREG(st.st_mode) && st.st_uid == ::getuid() && identityOf(fd, st).sameFile(record.id)) {
        fate = Fate::Undecided;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Still that file under that name when it goes.
            struct stat named {};
            if (::lstat(path.constData(), &named) == 0 && named.st_dev == st.st_dev && named.st_ino == st.st_ino
                && ::unlink(path.constData()) == 0)
                fate = Fate::Removed;
        }
    }
    ::close(fd);
    return fate;
}

// Walks the records nobody holds; `visit` answers what became of the file a
// record names, nothing for a record that is not its business. A record
// goes when its file is removed or gone, or when it cannot be read.
// Returns how many files were removed.
int walkRecords(const QString &recordFolder, const std::function<std::optional<Fate>(const Record &)> &visit)
{
    if (recordFolder.isEmpty())
        return 0;
    return forEachUnheldFile(
        pathBytes(recordFolder), [](const char *name) { return isRecordName(name); },
        [&](int dirFd, const char *name, int fd) {
            Record record;
            if (!parseRecord(readUpTo(fd, MaxRecordBytes), record)) {
                (void)::unlinkat(dirFd, name, 0);
                return false;
            }
            const std::optional<Fate> fate = visit(record);
            if (fate && *fate != Fate::Undecided)
                (void)::unlinkat(dirFd, name, 0);
            return fate == Fate::Removed;
        });
}

// What lies under a partial's name.
enum class Found {
    Free,  // nothing
    Held,  // a file that a running process holds
    Ours,  // a leftover of a killed run of ours: a record names it, nobody holds either
    Other, // anything else: left alone
};

Found judgePartial(const QByteArray &path)
{
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT ? Found::Free : Found::Other;
    if (!S_ISREG(st.st_mode))
        return Found::Other;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return Found::Other;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        return e == EWOULDBLOCK ? Found::Held : Found::Other;
    }
    struct stat opened {};
    const bool mine = ::fstat(fd, &opened) == 0 && opened.st_uid == ::getuid();
    const Identity id = identityOf(fd, opened);
    ::close(fd);
    if (!mine)
        return Found::Other;
    const QByteArray absolute = absoluteBytes(path);
    bool recorded = false;
    const QString folder = partialRecordFolder();
    if (!folder.isEmpty()) {
        (void)forEachUnheldFile(
            pathBytes(folder), [](const char *name) { return isRecordName(name); },
            [&](int, const char *, int recordFd) {
                Record record;
                if (parseRecord(readUpTo(recordFd, MaxRecordBytes), record) && record.kind == Kind::Partial
                    && record.path == absolute && record.id.sameFile(id))
                    recorded = true;
                return false;
            });
    }
    return recorded ? Found::Ours : Found::Other;
}

// Removes the leftover partial `path` of a killed run and its record.
void removeLeftoverPartial(const QByteArray &path)
{
    const QByteArray absolute = absoluteBytes(path);
    (void)walkRecords(partialRecordFolder(), [&](const Record &record) -> std::optional<Fate> {
        if (record.kind != Kind::Partial || record.path != absolute)
            return std::nullopt;
        return removeRecordedFile(record);
    });
}

// Writes the record of the file `path` (`identity`) in the record folder.
// Empty when none could be written.
QString writeRecord(Kind kind, const Identity &identity, const QByteArray &path, const QByteArray &finalPath,
                    HeldTemporaryFile &recordHold)
{
    const QString folder = partialRecordFolder();
    const QByteArray absolute = absoluteBytes(path);
    if (folder.isEmpty() || absolute.isEmpty())
        return {};
    const QByteArray folderBytes = pathBytes(folder);
    makeFolder(folderBytes);
    const QByteArray text =
        recordText(kind, identity, absolute, finalPath.isEmpty() ? QByteArray() : absoluteBytes(finalPath));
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
        recordHold = HeldTemporaryFile::adopt(recordFd);
        return pathFromBytes(record);
    }
    return {};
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
    // A record no running program holds: its program is gone, and so may be
    // the file it was writing.
    return walkRecords(recordFolder, [](const Record &record) { return removeRecordedFile(record); });
}

// ---------------------------------------------------------------- RecordedFile

RecordedFile::~RecordedFile()
{
    release();
}

RecordedFile::RecordedFile(RecordedFile &&other) noexcept
    : m_path(std::exchange(other.m_path, QString()))
    , m_hold(std::move(other.m_hold))
    , m_record(std::exchange(other.m_record, QString()))
    , m_recordHold(std::move(other.m_recordHold))
    , m_device(other.m_device)
    , m_inode(other.m_inode)
{}

RecordedFile &RecordedFile::operator=(RecordedFile &&other) noexcept
{
    if (this != &other) {
        release();
        m_path = std::exchange(other.m_path, QString());
        m_hold = std::move(other.m_hold);
        m_record = std::exchange(other.m_record, QString());
        m_recordHold = std::move(other.m_recordHold);
        m_device = other.m_device;
        m_inode = other.m_inode;
    }
    return *this;
}

Status RecordedFile::create(Kind kind, const QString &path, const QString &finalPath, RecordedFile &made, int mode)
{
    made.release();
    const QByteArray name = pathBytes(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return Status::failure(errorFromErrno(errno, path));
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    const Identity identity = identityOf(fd, st);
    // Held at once: another process that finds the file now knows it is
    // being written.
    made.m_hold = HeldTemporaryFile::adopt(fd);
    made.m_path = path;
    made.m_device = st.st_dev;
    made.m_inode = st.st_ino;
    // The record, for the next start should this process be killed. The
    // work does not depend on it: without one, only a kill leaves the file.
    if (known)
        made.m_record = writeRecord(kind, identity, name, pathBytes(finalPath), made.m_recordHold);
    return Status::success();
}

Status RecordedFile::createSaveFile(const QString &finalPath, RecordedFile &made, int mode)
{
    const QByteArray final = pathBytes(finalPath);
    const qsizetype slash = final.lastIndexOf('/');
    Status s = Status::failure(err::FileExists);
    for (int attempt = 0; attempt < 16 && s.error == err::FileExists; ++attempt) {
        const QByteArray suffix =
            '.' + QByteArray::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, '0') + ".save";
        const QByteArray name = final.left(slash + 1) + fittingName(final.mid(slash + 1), suffix);
        s = create(Kind::Save, pathFromBytes(name), finalPath, made, mode);
    }
    return s;
}

RecordedFile RecordedFile::adopt(Kind kind, const QString &path)
{
    RecordedFile file;
    const QByteArray name = pathBytes(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return file;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return file;
    }
    const Identity identity = identityOf(fd, st);
    file.m_hold = HeldTemporaryFile::adopt(fd);
    file.m_path = path;
    file.m_device = st.st_dev;
    file.m_inode = st.st_ino;
    file.m_record = writeRecord(kind, identity, name, QByteArray(), file.m_recordHold);
    return file;
}

bool RecordedFile::remove()
{
    if (m_path.isEmpty())
        return false;
    const QByteArray name = pathBytes(m_path);
    struct stat st {};
    bool gone = ::lstat(name.constData(), &st) != 0;
    // Only the very file made or adopted: whatever took its name since stays.
    if (!gone && st.st_dev == m_device && st.st_ino == m_inode)
        gone = ::unlink(name.constData()) == 0;
    release();
    return gone;
}

void RecordedFile::release()
{
    if (!m_record.isEmpty())
        (void)::unlink(pathBytes(m_record).constData());
    m_record.clear();
    m_recordHold.release();
    m_hold.release();
    m_path.clear();
}

// ---------------------------------------------------------------- PartialOutput

PartialOutput::PartialOutput(QString finalPath)
    : m_final(std::move(finalPath))
    , m_path(pathFor(m_final))
{
    const QByteArray final = pathBytes(m_final);
    for (int n = 0; n < PartialNames; ++n) {
        const QByteArray name = partialName(final, n);
        const Found found = judgePartial(name);
        if (found == Found::Other)
            continue;
        m_path = pathFromBytes(name);
        m_elsewhere = found == Found::Held;
        return;
    }
}

PartialOutput::~PartialOutput()
{
    discard();
}

QString PartialOutput::pathFor(const QString &finalPath)
{
    return pathFromBytes(partialName(pathBytes(finalPath), 0));
}

Status PartialOutput::create()
{
    discard();
    const QByteArray name = pathBytes(m_path);
    for (int attempt = 0;; ++attempt) {
        const Status made = RecordedFile::create(Kind::Partial, m_path, m_final, m_file);
        if (made || made.error != err::FileExists || attempt == 2)
            return made;
        switch (judgePartial(name)) {
        case Found::Free: break;
        case Found::Held:
            // Another conversion writes this output now: its file stays.
            m_elsewhere = true;
            return Status::failure(err::PermissionDenied);
        case Found::Ours: removeLeftoverPartial(name); break;
        case Found::Other: return made;
        }
    }
}

Status PartialOutput::commit()
{
    const Status s = replaceFile(m_path, m_final);
    if (s)
        m_file.release();
    return s;
}

void PartialOutput::discard()
{
    (void)m_file.remove();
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

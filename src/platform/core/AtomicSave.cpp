#include "platform/core/AtomicSave.h"

#include "platform/core/FileFaults.h"
#include "platform/core/FileSystem.h"
#include "platform/core/HeldTemporaryFile.h"
#include "platform/core/PartialOutput.h"
#include "platform/core/PathCodec.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
// A write that failed without a cause counts as a full disk.
int writeFailure(const QFileDevice &file, const QString &path)
{
    const int e = errorFromFileError(file.error(), path);
    return e != 0 ? e : err::DiskFull;
}

// Writes `bytes` in blocks, each asking the fault seam under `path`, and
// flushes them.
Status writeBlocks(QFileDevice &file, const QString &path, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        if (const int e = FileFaults::check(path, FileOperation::Write))
            return Status::failure(e);
        const qsizetype length = std::min(AtomicSaveBlockBytes, bytes.size() - done);
        const qint64 written = file.write(bytes.constData() + done, length);
        if (written <= 0)
            return Status::failure(writeFailure(file, path));
        // A short write is followed by another, which reports the cause.
        done += qsizetype(written);
    }
    if (file.error() != QFileDevice::NoError || !file.flush())
        return Status::failure(writeFailure(file, path));
    return Status::success();
}

} // namespace

Status saveFileAtomically(const QString &path, const QByteArray &bytes)
{
    if (const int e = FileFaults::check(path, FileOperation::Open))
        return Status::failure(e);
    // The temporary file is held and recorded while it exists (see
    // RecordedFile): should the program be killed half-way, its next start
    // removes it. It is made for the user alone; a new file gets the usual
    // rights before it takes the name, one that replaces another takes that
    // one's in replaceFile().
    RecordedFile temporary;
    if (!RecordedFile::createSaveFile(path, temporary, 0600)) {
        // A read-only folder, a name taken by a folder, or no folder at all.
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
        return Status::failure(pathInfo(folder).isFolder ? err::PathFileAccess : err::PathNotFound);
    }
    auto fail = [&](Status s) {
        (void)temporary.remove();
        return s;
    };
    // Unbuffered: every block reaches the file at its write, so that a full
    // disk shows there and a cut file never takes the name.
    QFile file;
    if (const Status opened = openFile(file, temporary.path(), OpenFor::Write, QIODevice::Unbuffered); !opened)
        return fail(opened);
    if (const Status written = writeBlocks(file, path, bytes); !written)
        return fail(written);
    if (::fsync(file.handle()) != 0)
        return fail(Status::failure(errorFromErrno(errno, path)));
    file.close();
    if (const int e = FileFaults::check(path, FileOperation::Rename))
        return fail(Status::failure(e));
    if (!pathInfo(path).exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        (void)::chmod(pathBytes(temporary.path()).constData(), 0666 & ~mask);
    }
    if (const Status replaced = replaceFile(temporary.path(), path); !replaced)
        return fail(replaced);
    temporary.release();
    return Status::success();
}

int removeLeftoverSaveTemporaries(const QString &folder, const QString &fileName)
{
    const QByteArray prefix = pathBytes(fileName) + '.';
    const auto wanted = [&prefix](const char *name) {
        const QByteArray n(name);
        if (n.size() != prefix.size() + 6 || !n.startsWith(prefix))
            return false;
        for (qsizetype i = prefix.size(); i < n.size(); ++i) {
            const char c = n[i];
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
                return false;
        }
        return true;
    };
    return forEachUnheldFile(pathBytes(folder.isEmpty() ? QStringLiteral(".") : folder), wanted,
                             [](int dirFd, const char *name, int) { return ::unlinkat(dirFd, name, 0) == 0; });
}

} // namespace platform

#include "platform/core/AtomicSave.h"

#include "platform/core/FileFaults.h"
#include "platform/core/FileSystem.h"
#include "platform/core/PathCodec.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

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

// The save of a path that is not UTF-8, which QSaveFile would re-encode
// into another name: the same steps on the path's own bytes.
Status saveUnderOwnBytes(const QString &path, const QByteArray &bytes)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
    QString temporary;
    if (!createTemporaryFile(folder, QStringLiteral(".save"), temporary))
        return Status::failure(pathInfo(folder).isFolder ? err::PathFileAccess : err::PathNotFound);
    auto fail = [&](Status s) {
        (void)::unlink(pathBytes(temporary).constData());
        return s;
    };
    QFile file;
    if (const Status opened = openFile(file, temporary, OpenFor::Write); !opened)
        return fail(opened);
    if (const Status written = writeBlocks(file, path, bytes); !written)
        return fail(written);
    file.close();
    if (const int e = FileFaults::check(path, FileOperation::Rename))
        return fail(Status::failure(e));
    // A new file gets the usual rights (the temporary file has the owner's
    // alone); one that replaces another takes that one's in replaceFile().
    if (!pathInfo(path).exists) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        (void)::chmod(pathBytes(temporary).constData(), 0666 & ~mask);
    }
    if (const Status replaced = replaceFile(temporary, path); !replaced)
        return fail(replaced);
    return Status::success();
}
} // namespace

Status saveFileAtomically(const QString &path, const QByteArray &bytes)
{
    if (const int e = FileFaults::check(path, FileOperation::Open))
        return Status::failure(e);
    if (pathBytes(path) != QFile::encodeName(path))
        return saveUnderOwnBytes(path, bytes);
    // Unbuffered: a buffered save file flushes only in commit() and, on a
    // full disk, renames the cut temporary file over the old one without
    // reporting the failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // The temporary file could not be created: a read-only folder, a name
        // taken by a folder, or no folder at all.
        const bool folderExists = QFileInfo(QFileInfo(path).absolutePath()).isDir();
        return Status::failure(folderExists ? err::PathFileAccess : err::PathNotFound);
    }

    auto fail = [&](int error) {
        file.cancelWriting();
        return Status::failure(error);
    };
    if (const Status written = writeBlocks(file, path, bytes); !written)
        return fail(written.error);
    if (const int e = FileFaults::check(path, FileOperation::Rename))
        return fail(e);
    if (!file.commit())
        return Status::failure(writeFailure(file, path));
    return Status::success();
}

} // namespace platform

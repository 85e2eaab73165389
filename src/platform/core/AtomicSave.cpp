#include "platform/core/AtomicSave.h"

#include "platform/core/FileFaults.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace platform {

namespace {
// A write that failed without a cause counts as a full disk.
int writeFailure(const QSaveFile &file, const QString &path)
{
    const int e = errorFromFileError(file.error(), path);
    return e != 0 ? e : err::DiskFull;
}
} // namespace

Status saveFileAtomically(const QString &path, const QByteArray &bytes)
{
    if (const int e = FileFaults::check(path, FileOperation::Open))
        return Status::failure(e);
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
    for (qsizetype done = 0; done < bytes.size();) {
        if (const int e = FileFaults::check(path, FileOperation::Write))
            return fail(e);
        const qsizetype length = std::min(AtomicSaveBlockBytes, bytes.size() - done);
        const qint64 written = file.write(bytes.constData() + done, length);
        if (written <= 0)
            return fail(writeFailure(file, path));
        // A short write is followed by another, which reports the cause.
        done += qsizetype(written);
    }
    if (file.error() != QFileDevice::NoError || !file.flush())
        return fail(writeFailure(file, path));
    if (const int e = FileFaults::check(path, FileOperation::Rename))
        return fail(e);
    if (!file.commit())
        return Status::failure(writeFailure(file, path));
    return Status::success();
}

} // namespace platform

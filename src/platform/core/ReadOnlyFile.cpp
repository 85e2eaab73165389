#include "platform/core/ReadOnlyFile.h"

#include "platform/core/FileFaults.h"
#include "platform/core/PathCodec.h"

#include <QFileDevice>
#include <QIODevice>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

Status ReadOnlyFile::open(const QString &path)
{
    m_file.close();
    m_path = path;
    if (const int injected = FileFaults::check(path, FileOperation::Open))
        return Status::failure(injected);
    if (path.isEmpty())
        return Status::failure(errorFromErrno(ENOENT, path));

    const QByteArray name = pathBytes(path);
    // O_NONBLOCK keeps a FIFO from blocking the open; it is cleared again
    // once the file is known to be a regular one.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return Status::failure(errorFromErrno(errno, path));

    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return Status::failure(errorFromErrno(e, path));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Status::failure(errorFromErrno(S_ISDIR(st.st_mode) ? EISDIR : EACCES, path));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);

    m_file.setFileName(path);
    // Unbuffered: every read is one the caller sized (a 20-byte record, a
    // block); a buffer in between would read and copy 16 KiB for a record.
    if (!m_file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Status::failure(err::PathFileAccess);
    }
    return Status::success();
}

Status ReadOnlyFile::readAt(int64_t position, int64_t bytes, QByteArray &out)
{
    return readDeviceAt(m_file, position, bytes, out, m_path);
}

Status readDeviceAt(QIODevice &device, int64_t position, int64_t bytes, QByteArray &out, const QString &faultPath)
{
    out.clear();
    QString path = faultPath;
    if (path.isEmpty())
        if (auto *file = qobject_cast<QFileDevice *>(&device))
            path = file->fileName();
    if (const int injected = FileFaults::check(path, FileOperation::Read))
        return Status::failure(injected);
    if (!device.isOpen() || !device.isReadable())
        return Status::failure(err::BadFileName);
    if (position < 0 || bytes < 0)
        return Status::failure(err::InvalidCall);
    if (bytes == 0)
        return Status::success();

    auto deviceError = [&device]() {
        if (auto *file = qobject_cast<QFileDevice *>(&device))
            if (file->error() != QFileDevice::NoError)
                return errorFromFileError(file->error());
        return err::DeviceIO;
    };

    // A QFile seeks past its end without complaint; other devices refuse.
    // Either way there is nothing to read there.
    if (!device.seek(position))
        return position >= device.size() ? Status::success() : Status::failure(deviceError());

    out.resize(qsizetype(bytes));
    const qint64 got = device.read(out.data(), bytes);
    if (got < 0) {
        out.clear();
        return Status::failure(deviceError());
    }
    out.resize(qsizetype(got));
    return Status::success();
}

} // namespace platform

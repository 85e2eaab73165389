#include "platform/core/PartialOutput.h"

#include "platform/core/FileSystem.h"
#include "platform/core/PathCodec.h"

#include <QFileInfo>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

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
    const QByteArray name = pathBytes(m_path);
    // What a killed run left is ours to replace; anything else of that
    // name (a folder) makes the exclusive create below fail.
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode))
        (void)::unlink(name.constData());
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return Status::failure(errorFromErrno(errno, m_path));
    ::close(fd);
    m_created = true;
    return Status::success();
}

Status PartialOutput::commit()
{
    const Status s = replaceFile(m_path, m_final);
    if (s)
        m_created = false;
    return s;
}

void PartialOutput::discard()
{
    if (!m_created)
        return;
    (void)::unlink(pathBytes(m_path).constData());
    m_created = false;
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

#include "engine/core/EngineFile.h"

#include "platform/core/FileFaults.h"

#include <cerrno>
#include <utility>

namespace engine {

platform::Status EngineFile::open(Mode mode)
{
    close();
    if (const int e = platform::FileFaults::check(m_faultPath, platform::FileOperation::Open))
        return platform::Status::failure(e);
    QIODevice::OpenMode flags;
    switch (mode) {
    case Mode::Read: flags = QIODevice::ReadOnly; break;
    case Mode::WriteTruncate: flags = QIODevice::WriteOnly | QIODevice::Truncate; break;
    // ReadWrite alone keeps the contents (WriteOnly would truncate).
    case Mode::ReadWrite: flags = QIODevice::ReadWrite | QIODevice::ExistingOnly; break;
    }
    errno = 0;
    if (m_file.open(flags | QIODevice::Unbuffered))
        return platform::Status::success();
    // The errno of the failing open() is the best cause we have; QFile keeps
    // only a coarse error kind.
    const int captured = errno;
    int e = captured != 0 ? platform::errorFromErrno(captured, m_path)
                          : platform::errorFromFileError(m_file.error(), m_path);
    if (e == 0)
        e = platform::err::PathFileAccess;
    return platform::Status::failure(e);
}

void EngineFile::close()
{
    if (m_file.isOpen())
        m_file.close();
}

platform::Status EngineFile::seek(int64_t position)
{
    if (!m_file.isOpen())
        return platform::Status::failure(platform::err::BadFileName);
    if (!m_file.seek(position))
        return platform::Status::failure(platform::err::DeviceIO);
    return platform::Status::success();
}

platform::Status EngineFile::read(uint8_t *buffer, int64_t bytes)
{
    if (!m_file.isOpen())
        return platform::Status::failure(platform::err::BadFileName);
    if (const int e = platform::FileFaults::check(m_faultPath, platform::FileOperation::Read))
        return platform::Status::failure(e);
    int64_t done = 0;
    while (done < bytes) {
        errno = 0;
        const qint64 got = m_file.read(reinterpret_cast<char *>(buffer) + done, bytes - done);
        if (got < 0) {
            const int captured = errno;
            return platform::Status::failure(captured != 0 ? platform::errorFromErrno(captured, m_path)
                                                           : platform::err::DeviceIO);
        }
        if (got == 0)
            return platform::Status::failure(platform::err::InputPastEnd);
        done += got;
    }
    return platform::Status::success();
}

platform::Status EngineFile::write(const uint8_t *buffer, int64_t bytes)
{
    if (!m_file.isOpen())
        return platform::Status::failure(platform::err::BadFileName);
    if (const int e = platform::FileFaults::check(m_faultPath, platform::FileOperation::Write))
        return platform::Status::failure(e);
    int64_t done = 0;
    while (done < bytes) {
        errno = 0;
        const qint64 put = m_file.write(reinterpret_cast<const char *>(buffer) + done, bytes - done);
        if (put <= 0) {
            const int captured = errno;
            return platform::Status::failure(captured != 0 ? platform::errorFromErrno(captured, m_path)
                                                           : platform::err::DeviceIO);
        }
        done += put;
    }
    return platform::Status::success();
}

} // namespace engine

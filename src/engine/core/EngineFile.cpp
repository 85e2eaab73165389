#include "engine/core/EngineFile.h"

#include "platform/core/FileFaults.h"
#include "platform/core/FileSystem.h"

#include <cerrno>
#include <utility>

namespace engine {

platform::Status EngineFile::open(Mode mode)
{
    close();
    if (const int e = platform::FileFaults::check(m_faultPath, platform::FileOperation::Open))
        return platform::Status::failure(e);
    platform::OpenFor how = platform::OpenFor::Read;
    switch (mode) {
    case Mode::Read: how = platform::OpenFor::Read; break;
    case Mode::WriteTruncate: how = platform::OpenFor::Write; break;
    case Mode::ReadWrite: how = platform::OpenFor::Update; break;
    }
    // The platform opens the path's own bytes (a name that is not UTF-8
    // included) and keeps the errno of a failing open.
    return platform::openFile(m_file, m_path, how, QIODevice::Unbuffered);
}

void EngineFile::close()
{
    // The workers finish before the descriptor goes.
    m_ahead.reset();
    m_helper.reset();
    m_behind.reset();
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

void EngineFile::startReadingAhead(int64_t pieceBytes, int64_t end)
{
    if (m_file.isOpen() && !m_ahead && pieceBytes > 0)
        m_ahead = std::make_unique<platform::ReadAhead>(m_file.handle(), m_path, pieceBytes, end);
}

platform::Status EngineFile::readAt(int64_t position, int64_t bytes, uint8_t *buffer, const uint8_t *&data)
{
    if (!m_ahead) {
        if (platform::Status s = seek(position); !s)
            return s;
        data = buffer;
        return read(buffer, bytes);
    }
    if (!m_file.isOpen())
        return platform::Status::failure(platform::err::BadFileName);
    if (const int e = platform::FileFaults::check(m_faultPath, platform::FileOperation::Read))
        return platform::Status::failure(e);
    return m_ahead->read(position, bytes, buffer, data);
}

platform::FileQueue::Ticket EngineFile::readOnHelper(int64_t position, uint8_t *into, int64_t bytes,
                                                     std::function<void(int64_t)> then)
{
    if (!m_file.isOpen())
        return 0;
    if (!m_helper)
        m_helper = std::make_unique<platform::FileQueue>(m_file.handle(), platform::FileQueue::Direction::Read, m_path);
    return m_helper->queue(position, into, bytes, std::move(then));
}

platform::Status EngineFile::countRead()
{
    if (!m_file.isOpen())
        return platform::Status::failure(platform::err::BadFileName);
    if (const int e = platform::FileFaults::check(m_faultPath, platform::FileOperation::Read))
        return platform::Status::failure(e);
    return platform::Status::success();
}

void EngineFile::startWritingBehind()
{
    if (m_file.isOpen() && !m_behind)
        m_behind = std::make_unique<platform::FileQueue>(m_file.handle(), platform::FileQueue::Direction::Write, m_path);
}

platform::Status EngineFile::writeAt(int64_t position, uint8_t *buffer, int64_t bytes)
{
    if (!m_behind) {
        if (platform::Status s = seek(position); !s)
            return s;
        return write(buffer, bytes);
    }
    if (const int e = platform::FileFaults::check(m_faultPath, platform::FileOperation::Write))
        return platform::Status::failure(e);
    m_behind->queue(position, buffer, bytes);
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

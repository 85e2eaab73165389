/*
 * Opens, reads and writes one file and turns each failure into a Status with the program's error
 * number. The sequential read and write move the position that seek sets, while the piece calls
 * are given theirs as an argument. A file that is not open gives BadFileName throughout.
 * FileFaults is asked before an open, a sequential read or a sequential write; the piece calls do
 * not ask it here, and count makes that check without moving any bytes.
 */
#include "engine/core/EngineFile.h"

#include "platform/core/FileFaults.h"
#include "platform/core/FileSystem.h"

#include <cerrno>
#include <utility>

namespace engine {

platform::Status EngineFile::open(Mode mode)
{
    // An object can be opened again with another mode; if the new open fails, the earlier file is
    // already closed.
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

// Fills the whole buffer or fails. After a failure the position may have moved, so a repeat has to
// seek first.
platform::Status EngineFile::read(uint8_t *buffer, int64_t bytes)
{
    if (!m_file.isOpen())
        return platform::Status::failure(platform::err::BadFileName);
    if (const int e = platform::FileFaults::check(m_faultPath, platform::FileOperation::Read))
        return platform::Status::failure(e);
    int64_t done = 0;
    // One call may deliver less than asked: if 600 of 1000 bytes arrive, the next turn asks for
    // 400 at offset 600. Zero bytes succeed without a read.
    while (done < bytes) {
        // Cleared so that an old errno is not taken for the cause of this failure; if it stays 0,
        // DeviceIO is reported.
        errno = 0;
        const qint64 got = m_file.read(reinterpret_cast<char *>(buffer) + done, bytes - done);
        if (got < 0) {
            const int captured = errno;
            return platform::Status::failure(captured != 0 ? platform::errorFromErrno(captured, m_path)
                                                           : platform::err::DeviceIO);
        }
        // The end of the file came too early; the bytes read so far stay in the buffer.
        if (got == 0)
            return platform::Status::failure(platform::err::InputPastEnd);
        done += got;
    }
    return platform::Status::success();
}

platform::Status EngineFile::readPiece(int64_t position, int64_t bytes, uint8_t *into) const
{
    if (!m_file.isOpen())
        return platform::Status::failure(platform::err::BadFileName);
    // Works on the handle, beside QFile; the unbuffered open matters here, as bytes held in a
    // QFile buffer would be missed.
    return platform::readFully(m_file.handle(), m_path, position, bytes, into);
}

platform::Status EngineFile::writePiece(int64_t position, int64_t bytes, const uint8_t *from) const
{
    if (!m_file.isOpen())
        return platform::Status::failure(platform::err::BadFileName);
    return platform::writeFully(m_file.handle(), m_path, position, bytes, from);
}

// Needs an open file, like the transfers, and gives the fault's error number if one is set for
// `operation`.
platform::Status EngineFile::count(platform::FileOperation operation)
{
    if (!m_file.isOpen())
        return platform::Status::failure(platform::err::BadFileName);
    if (const int e = platform::FileFaults::check(m_faultPath, operation))
        return platform::Status::failure(e);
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
        // Zero counts as a failure here, since a write that makes no progress would otherwise keep
        // the loop running for ever.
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

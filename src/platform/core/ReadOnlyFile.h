#pragma once
// A file opened read-only for one operation, with failures as run-time error
// numbers.
//
// open() captures errno at the failing call (53 for a missing file in an
// existing folder, 76 for a missing folder, 75 for a folder or any other
// file that is not a regular file ...). Only regular files open: a FIFO
// would block the open, and a device such as /dev/zero would feed a chunk
// walk for ever. Every open and read consults FileFaults first, so tests can
// make either fail. The file is closed when the object goes (RAII).
//
// Not thread-safe; one object per thread.

#include "platform/core/ErrorCode.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>

class QIODevice;

namespace platform {

class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile() = default;
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    // Opens `path` (the exact name) for reading; an open file is closed first.
    Status open(const QString &path);
    bool isOpen() const { return m_file.isOpen(); }
    void close() { m_file.close(); }

    // Reads up to `bytes` bytes at `position` into `out`. Fewer bytes (none
    // past the end of the file) is not a failure; a file that is not open
    // fails with 52, like a read through a closed file number.
    Status readAt(int64_t position, int64_t bytes, QByteArray &out);

    // The size of the open file in bytes (0 when closed).
    int64_t size() const { return m_file.isOpen() ? m_file.size() : 0; }
    const QString &path() const { return m_path; }
    // The underlying device, for code that reads it directly.
    QFile &device() { return m_file; }

private:
    QFile m_file;
    QString m_path;
};

// Reads up to `bytes` bytes at `position` of an open device into `out`, as
// ReadOnlyFile::readAt does. A QFileDevice's fileName() is the path given to
// FileFaults; `faultPath` overrides it when not empty.
Status readDeviceAt(QIODevice &device, int64_t position, int64_t bytes, QByteArray &out,
                    const QString &faultPath = QString());

} // namespace platform

#pragma once
// The files of a conversion step: open, seek, read and write whole blocks,
// with failures mapped to run-time error numbers.
//
// EngineFile owns its handle (closed by the destructor). Reads are exact: a
// block that is not all there fails with error 62 ("Input past end of
// file"), since the steps only ever ask for bytes the walk found present.
//
// Every open, read and write asks the program-wide fault seam
// (FileFaults) first (a piece handed to a worker thread asks it when it is
// handed over), so that tests can make the n-th operation on a file fail
// with a chosen error number and exercise the retry and abort paths
// without permission tricks. A file written in another's
// place (an output's temporary file) asks under that other path, the name
// the file is written for.

#include "platform/core/ErrorCode.h"
#include "platform/core/FileFaults.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <utility>

namespace engine {

class EngineFile {
public:
    enum class Mode {
        Read,          // existing file, read only
        WriteTruncate, // created or emptied, write only
        ReadWrite,     // existing file, rewritten in place, never truncated
    };

    explicit EngineFile(QString path, QString faultPath = QString())
        : m_path(std::move(path))
        , m_faultPath(faultPath.isEmpty() ? m_path : std::move(faultPath))
        , m_file(m_path)
    {}
    EngineFile(const EngineFile &) = delete;
    EngineFile &operator=(const EngineFile &) = delete;
    ~EngineFile() { close(); }

    platform::Status open(Mode mode);
    void close();
    bool isOpen() const { return m_file.isOpen(); }

    platform::Status seek(int64_t position);
    // Reads exactly `bytes` bytes at the current position.
    platform::Status read(uint8_t *buffer, int64_t bytes);
    // Writes all `bytes` bytes at the current position.
    platform::Status write(const uint8_t *buffer, int64_t bytes);
    int64_t size() const { return m_file.size(); }
    QFile &device() { return m_file; }
    const QString &path() const { return m_path; }

    // A piece of the file read or written from any thread, at `position`,
    // with no seek (the position of the file stays as it was). The fault
    // seam is not asked here: whoever hands the piece to another thread
    // asks it first with countRead() or countWrite(), in the order of the
    // operations.
    platform::Status readPiece(int64_t position, int64_t bytes, uint8_t *into) const;
    platform::Status writePiece(int64_t position, int64_t bytes, const uint8_t *from) const;
    platform::Status countRead() { return count(platform::FileOperation::Read); }
    platform::Status countWrite() { return count(platform::FileOperation::Write); }

private:
    platform::Status count(platform::FileOperation operation);

    QString m_path;
    QString m_faultPath;
    QFile m_file;
};

} // namespace engine

#pragma once
// The files of a conversion step: open, seek, read and write whole blocks,
// with failures mapped to run-time error numbers.
//
// EngineFile owns its handle (closed by the destructor). Reads are exact: a
// block that is not all there fails with error 62 ("Input past end of
// file"), since the steps only ever ask for bytes the walk found present.
//
// Every open, read and write asks the program-wide fault seam
// (FileFaults) first, so that tests can make the n-th
// operation on a file fail with a chosen error number and exercise the retry
// and abort paths without permission tricks. A file written in another's
// place (an output's temporary file) asks under that other path, the name
// the file is written for.

#include "platform/core/ErrorCode.h"
#include "platform/core/FileQueue.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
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

    // From here on, readAt() reads ahead: while the caller works on one
    // piece, the next (as far from it as it was from the one before, and as
    // long, none past `end`) is read on a thread of the file's own, into one
    // of two buffers of `pieceBytes` bytes. Until the file is closed.
    void startReadingAhead(int64_t pieceBytes, int64_t end);
    // Reads exactly `bytes` bytes at `position` and sets `data` to them: in
    // `buffer`, or reading ahead in a buffer of the file's own that stays
    // valid until the next readAt().
    platform::Status readAt(int64_t position, int64_t bytes, uint8_t *buffer, const uint8_t *&data);

    // Reads `bytes` bytes at `position` into `into` on a helper thread of
    // the file's own, then runs `then` there with the bytes read (-1:
    // failed), so that a piece is worked on beside the caller's. The fault
    // seam is not asked here: the caller asks it with countRead() when it
    // takes the piece, where the read would have come in order.
    platform::FileQueue::Ticket readOnHelper(int64_t position, uint8_t *into, int64_t bytes,
                                             std::function<void(int64_t)> then);
    // Returns once the helper's piece `ticket` and its `then` are done.
    void waitHelper(platform::FileQueue::Ticket ticket)
    {
        if (m_helper)
            m_helper->wait(ticket);
    }
    // The fault seam's answer for a read made on the helper.
    platform::Status countRead();

    // From here on, writeAt() queues its pieces for a writer thread of the
    // file's own until the file is closed; close() waits for them. Without
    // it, writeAt() writes at once.
    void startWritingBehind();
    // Writes `bytes` bytes at `position`; behind, `buffer` must stay
    // unchanged until waitWritten(lastWrite()) has returned, and a failure
    // of the write itself shows in settleWrites().
    platform::Status writeAt(int64_t position, uint8_t *buffer, int64_t bytes);
    // The newest write queued (0: none, or none behind).
    platform::FileQueue::Ticket lastWrite() const { return m_behind ? m_behind->last() : 0; }
    void waitWritten(platform::FileQueue::Ticket ticket)
    {
        if (m_behind)
            m_behind->wait(ticket);
    }
    // Waits for the writes up to `ticket`: the first failure among them, or 0.
    int settleWrites(platform::FileQueue::Ticket ticket) { return m_behind ? m_behind->settle(ticket) : 0; }

private:
    QString m_path;
    QString m_faultPath;
    QFile m_file;
    std::unique_ptr<platform::ReadAhead> m_ahead;
    std::unique_ptr<platform::FileQueue> m_helper;
    std::unique_ptr<platform::FileQueue> m_behind;
};

} // namespace engine

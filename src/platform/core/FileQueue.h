#pragma once
// Reads or writes pieces of one open file on a thread of its own, in the
// order they were queued, while the caller goes on with other work.
//
// A conversion spends most of its time copying between the page cache and
// its buffers. Its output is written behind: while the writer copies one
// piece into the file, the next is read and converted. Its input is read
// ahead: the piece after the one being converted is already on its way.
//
// Each queued piece is a ticket; the caller keeps the piece's buffer as it
// is (written) or untouched (read) until wait(ticket) has returned.
// A written piece's failure is learnt from settle(), as the first failure
// among the pieces up to a ticket, in run-time error numbers; a read
// piece's outcome from readResult().
//
// Threads: every function but the worker's own is called on one thread,
// the one that made the object. The file descriptor stays the caller's and
// must stay open until the object is gone; the destructor waits for every
// queued piece.

#include "platform/core/ErrorCode.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

class FileQueue {
public:
    using Ticket = uint64_t; // 0: no piece
    enum class Direction { Read, Write };

    FileQueue(int fd, Direction direction, QString path);
    ~FileQueue();
    FileQueue(const FileQueue &) = delete;
    FileQueue &operator=(const FileQueue &) = delete;

    // Queues `bytes` bytes at `offset` in the file, from `data` (Write) or
    // into it (Read); waits while the queue is full. A read's `then` runs on
    // the worker once the piece is read, with the bytes read (-1: failed),
    // before the piece counts as done.
    Ticket queue(int64_t offset, uint8_t *data, int64_t bytes, std::function<void(int64_t)> then = {});
    // The newest ticket (0 before the first piece).
    Ticket last() const { return m_queued.load(std::memory_order_relaxed); }
    // Returns once piece `ticket` and every earlier one are done.
    void wait(Ticket ticket);

    // Write: wait(ticket), then the first failure among the pieces up to
    // `ticket`, forgotten once told; 0 when they were all written. Only the
    // first of several failures is kept: whoever hears of one writes again
    // whatever it had queued since.
    int settle(Ticket ticket);
    // Read: wait(ticket), then the bytes read (fewer at the end of the
    // file), or -1 when the read failed. Asked before Slots more pieces are
    // queued.
    int64_t readResult(Ticket ticket);

    static constexpr uint64_t Slots = 16;

private:
    struct Piece {
        int64_t offset = 0;
        uint8_t *data = nullptr;
        int64_t bytes = 0; // < 0: the worker ends
        int64_t done = 0;  // bytes read or written; -1: failed
        std::function<void(int64_t)> then;
    };

    Ticket push(Piece piece);
    void run();
    int64_t transfer(const Piece &piece, int &failure) const;

    int m_fd;
    Direction m_direction;
    QString m_path;
    Piece m_pieces[Slots];
    std::atomic<uint64_t> m_queued{0}; // pieces queued, by the caller
    std::atomic<uint64_t> m_done{0};   // pieces finished, by the worker
    std::mutex m_failureLock;
    Ticket m_failedTicket = 0; // the first failed write not yet told
    int m_failure = 0;
    std::thread m_worker;
};

// Reads exactly `bytes` bytes at `position` of the open file `fd` into
// `into`, at once: error 62 when the file ends first, else the mapped errno.
Status readFully(int fd, const QString &path, int64_t position, int64_t bytes, uint8_t *into);

// Pieces of a file read ahead: while the caller works on one piece, the
// next (as far from it as it was from the one before, as long, and none
// past `end`) is read by a FileQueue into the other of two buffers of
// `pieceBytes` bytes. A piece that was not read ahead, or whose read ahead
// failed or stopped short, is read at once, which tells its failure.
class ReadAhead {
public:
    ReadAhead(int fd, const QString &path, int64_t pieceBytes, int64_t end);

    // Reads exactly `bytes` bytes at `position` and sets `data` to them: in
    // a buffer of its own that stays valid until the next read(), or in
    // `buffer` for a piece longer than `pieceBytes`.
    Status read(int64_t position, int64_t bytes, uint8_t *buffer, const uint8_t *&data);

private:
    uint8_t *bufferAt(int i) { return m_buffers.get() + i * m_pieceBytes; }

    int m_fd;
    QString m_path;
    // From the ordinary heap: a pair of pieces is less than the huge page
    // a BlockBuffer would round it to.
    std::unique_ptr<uint8_t[]> m_buffers;
    int64_t m_pieceBytes;
    int64_t m_end;
    int m_handedOut = 1; // the buffer read() gave last
    FileQueue::Ticket m_pending = 0;
    int64_t m_pendingOffset = 0;
    int64_t m_lastOffset = -1;
    FileQueue m_queue; // last: it ends first, while the buffers are still there
};

} // namespace platform

/*
 * Runs positional reads or writes on one worker thread, fed through a ring of 16 slots, and builds
 * a two-buffer read-ahead on top of it. push() fills a slot and raises m_queued; run() takes the
 * slots in order and raises m_done after each. These two counters pass a slot back and forth: the
 * caller fills it before its release store, and the worker is finished with it by the time of its
 * own. Write failures travel separately, under m_failureLock, to settle().
 */
#include "platform/core/FileQueue.h"

#include "platform/core/ErrorCode.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include <unistd.h>

namespace platform {

// m_worker is declared last and so starts last, when the slots, counters and lock that run() uses
// are ready.
FileQueue::FileQueue(int fd, Direction direction, QString path)
    : m_fd(fd)
    , m_direction(direction)
    , m_path(std::move(path))
    , m_worker([this] { run(); })
{}

FileQueue::~FileQueue()
{
    // The stop mark is a piece of negative length. It goes through the same ring, so the worker
    // finishes every earlier piece before it returns.
    push(Piece{0, nullptr, -1});
    m_worker.join();
}

FileQueue::Ticket FileQueue::queue(int64_t offset, uint8_t *data, int64_t bytes, std::function<void(int64_t)> then)
{
    return push(Piece{offset, data, bytes, 0, std::move(then)});
}

FileQueue::Ticket FileQueue::push(Piece piece)
{
    // Only the caller's side changes m_queued, so a relaxed load is enough. With 16 pieces queued,
    // the next one needs slot 0 and waits until m_done is at least 1.
    const uint64_t queued = m_queued.load(std::memory_order_relaxed);
    // A full queue: wait for the worker to free the oldest slot.
    for (uint64_t done = m_done.load(std::memory_order_acquire); queued - done >= Slots;
         done = m_done.load(std::memory_order_acquire))
        m_done.wait(done, std::memory_order_acquire);
    m_pieces[queued % Slots] = std::move(piece);
    m_queued.store(queued + 1, std::memory_order_release);
    m_queued.notify_one();
    return queued + 1;
}

void FileQueue::wait(Ticket ticket)
{
    for (uint64_t done = m_done.load(std::memory_order_acquire); done < ticket;
         done = m_done.load(std::memory_order_acquire))
        m_done.wait(done, std::memory_order_acquire);
}

int FileQueue::settle(Ticket ticket)
{
    wait(ticket);
    const std::lock_guard lock(m_failureLock);
    // A failure of ticket 5 stays stored while settle(4) returns 0; settle(6) then reports and
    // clears it.
    if (m_failedTicket == 0 || m_failedTicket > ticket)
        return 0;
    m_failedTicket = 0;
    return std::exchange(m_failure, 0);
}

int64_t FileQueue::readResult(Ticket ticket)
{
    if (ticket == 0)
        return -1;
    wait(ticket);
    // The result lives in the slot only until the slot is filled again: tickets 1 and 17 share
    // slot 0.
    return m_pieces[(ticket - 1) % Slots].done;
}

int64_t FileQueue::transfer(const Piece &piece, int &failure) const
{
    int64_t done = 0;
    while (done < piece.bytes) {
        const ssize_t n = m_direction == Direction::Write
            ? ::pwrite(m_fd, piece.data + done, size_t(piece.bytes - done), off_t(piece.offset + done))
            : ::pread(m_fd, piece.data + done, size_t(piece.bytes - done), off_t(piece.offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            failure = errorFromErrno(errno, m_path);
            return -1;
        }
        if (n == 0) {
            // The end of the file: a read stops short; a write that makes
            // no progress has failed.
            if (m_direction == Direction::Write) {
                failure = err::DeviceIO;
                return -1;
            }
            break;
        }
        done += n;
    }
    return done;
}

void FileQueue::run()
{
    for (uint64_t next = 0;; ++next) {
        for (uint64_t queued = m_queued.load(std::memory_order_acquire); queued == next;
             queued = m_queued.load(std::memory_order_acquire))
            m_queued.wait(queued, std::memory_order_acquire);
        Piece &piece = m_pieces[next % Slots];
        if (piece.bytes < 0)
            return;
        int failure = 0;
        piece.done = transfer(piece, failure);
        if (piece.then) {
            piece.then(piece.done);
            // Frees whatever the callback captured before the piece counts as done, not when the
            // slot is next filled.
            piece.then = nullptr;
        }
        if (failure != 0 && m_direction == Direction::Write) {
            const std::lock_guard lock(m_failureLock);
            if (m_failedTicket == 0) {
                m_failedTicket = next + 1;
                m_failure = failure;
            }
        }
        // Pairs with the acquire loads in wait() and push(), so whoever sees the new count also
        // sees the piece's result and the bytes read.
        m_done.store(next + 1, std::memory_order_release);
        m_done.notify_one();
    }
}

Status readFully(int fd, const QString &path, int64_t position, int64_t bytes, uint8_t *into)
{
    for (int64_t done = 0; done < bytes;) {
        const ssize_t got = ::pread(fd, into + done, size_t(bytes - done), off_t(position + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Status::failure(errorFromErrno(errno, path));
        if (got == 0)
            return Status::failure(err::InputPastEnd);
        done += got;
    }
    return Status::success();
}

ReadAhead::ReadAhead(int fd, const QString &path, int64_t pieceBytes, int64_t end)
    : m_fd(fd)
    , m_path(path)
    , m_buffers(new uint8_t[size_t(2 * pieceBytes)])
    , m_pieceBytes(pieceBytes)
    , m_end(end)
    , m_queue(fd, FileQueue::Direction::Read, path)
{}

Status ReadAhead::read(int64_t position, int64_t bytes, uint8_t *buffer, const uint8_t *&data)
{
    // The piece read ahead went into the buffer not handed out last.
    const int target = 1 - m_handedOut;
    bool ready = false;
    if (m_pending != 0) {
        // Waits even if the piece turns out to be the wrong one, because the worker may still be
        // filling the target buffer.
        const int64_t got = m_queue.readResult(std::exchange(m_pending, 0));
        ready = m_pendingOffset == position && got >= bytes;
    }
    if (bytes > m_pieceBytes) {
        data = buffer;
        return readFully(m_fd, m_path, position, bytes, buffer);
    }
    uint8_t *const into = bufferAt(target);
    if (!ready) {
        if (Status s = readFully(m_fd, m_path, position, bytes, into); !s)
            return s;
    }
    data = into;
    m_handedOut = target;
    // Reads of 100 bytes at 0 and then at 300 give a stride of 300, so 600 is guessed next. After
    // a first read or a step backwards the guess is simply the bytes that follow this piece.
    const int64_t stride = m_lastOffset >= 0 && position > m_lastOffset ? position - m_lastOffset : bytes;
    m_lastOffset = position;
    const int64_t next = position + stride;
    const int64_t nextBytes = std::min(bytes, m_end - next);
    if (nextBytes > 0) {
        m_pendingOffset = next;
        m_pending = m_queue.queue(next, bufferAt(1 - target), nextBytes);
    }
    return Status::success();
}

} // namespace platform

/*
 * Hands pieces from the calling thread to a writer thread through a ring of 16 slots. Two counters
 * that only grow steer it: the caller advances m_queued and sleeps on m_done, the writer does the
 * reverse. Failures travel apart from the counters, under a mutex, since both threads change them.
 */
#include "platform/core/WriteBehind.h"

#include "platform/core/ErrorCode.h"

#include <cerrno>
#include <utility>

#include <unistd.h>

namespace platform {

WriteBehind::WriteBehind(int fd, QString path)
    : m_fd(fd)
    , m_path(std::move(path))
    , m_writer([this] { run(); })
{}

WriteBehind::~WriteBehind()
{
    // The end mark queues behind the real pieces, so the join returns only after each of them has
    // been tried.
    push(Piece{0, nullptr, -1});
    m_writer.join();
}

WriteBehind::Ticket WriteBehind::queue(int64_t offset, const uint8_t *data, int64_t bytes)
{
    return push(Piece{offset, data, bytes});
}

WriteBehind::Ticket WriteBehind::push(const Piece &piece)
{
    // Relaxed is enough: only the calling thread changes this counter.
    const uint64_t queued = m_queued.load(std::memory_order_relaxed);
    // A full queue: wait for the writer to free the oldest slot.
    for (uint64_t done = m_done.load(std::memory_order_acquire); queued - done >= Slots;
         done = m_done.load(std::memory_order_acquire))
        m_done.wait(done, std::memory_order_acquire);
    // Filled before the release store publishes it. Ticket 17 reuses slot 0, so it waits until
    // m_done is at least 1.
    m_pieces[queued % Slots] = piece;
    m_queued.store(queued + 1, std::memory_order_release);
    m_queued.notify_one();
    return queued + 1;
}

void WriteBehind::wait(Ticket ticket)
{
    for (uint64_t done = m_done.load(std::memory_order_acquire); done < ticket;
         done = m_done.load(std::memory_order_acquire))
        m_done.wait(done, std::memory_order_acquire);
}

int WriteBehind::settle(Ticket ticket)
{
    wait(ticket);
    const std::lock_guard lock(m_failureLock);
    // With ticket 5 failed, settle(4) returns 0 and leaves the failure for settle(5).
    if (m_failedTicket == 0 || m_failedTicket > ticket)
        return 0;
    m_failedTicket = 0;
    return std::exchange(m_failure, 0);
}

void WriteBehind::run()
{
    for (uint64_t next = 0;; ++next) {
        for (uint64_t queued = m_queued.load(std::memory_order_acquire); queued == next;
             queued = m_queued.load(std::memory_order_acquire))
            m_queued.wait(queued, std::memory_order_acquire);
        const Piece piece = m_pieces[next % Slots];
        if (piece.bytes < 0)
            return;
        int failure = 0;
        // pwrite may take fewer bytes than asked; the next turn continues after them.
        for (int64_t written = 0; written < piece.bytes;) {
            const ssize_t put = ::pwrite(m_fd, piece.data + written, size_t(piece.bytes - written),
                                         off_t(piece.offset + written));
            if (put < 0 && errno == EINTR)
                continue;
            // A return of 0 sets no errno, hence the fixed error.
            if (put <= 0) {
                failure = put < 0 ? errorFromErrno(errno, m_path) : err::DeviceIO;
                break;
            }
            written += put;
        }
        if (failure != 0) {
            const std::lock_guard lock(m_failureLock);
            if (m_failedTicket == 0) {
                m_failedTicket = next + 1;
                m_failure = failure;
            }
        }
        // Advanced after a failure too, or waiters would sleep forever; stored last, so settle()
        // finds the failure already recorded.
        m_done.store(next + 1, std::memory_order_release);
        m_done.notify_one();
    }
}

} // namespace platform

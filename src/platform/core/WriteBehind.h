#pragma once
// Writes pieces of one open file on a thread of its own, in the order they
// were queued, while the caller goes on reading and converting the next.
//
// Copying a piece into the page cache is most of a conversion's time; done
// behind, it runs beside the reads and the arithmetic instead of after
// them. Each queued piece is a ticket: the caller keeps the piece's bytes
// unchanged until wait(ticket) has returned, and learns a failed write
// from settle(), which reports the first failure among the pieces up to a
// ticket as a run-time error number.
//
// Threads: every function but the writer's own is called on one thread,
// the one that made the object. The file descriptor stays the caller's and
// must stay open until the object is gone; the destructor waits for every
// queued piece.

#include <QString>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace platform {

class WriteBehind {
public:
    using Ticket = uint64_t; // 0: no piece

    WriteBehind(int fd, QString path);
    ~WriteBehind();
    WriteBehind(const WriteBehind &) = delete;
    WriteBehind &operator=(const WriteBehind &) = delete;

    // Queues `bytes` bytes at `data` for `offset` in the file; waits while
    // the queue is full.
    Ticket queue(int64_t offset, const uint8_t *data, int64_t bytes);
    // The newest ticket (0 before the first piece).
    Ticket last() const { return m_queued.load(std::memory_order_relaxed); }
    // Returns once piece `ticket` and every earlier one has been written or
    // has failed.
    void wait(Ticket ticket);
    // wait(ticket), then the first failure among the pieces up to `ticket`,
    // forgotten once told; 0 when they were all written. Only the first of
    // several failures is kept: whoever hears of one writes again whatever
    // it had queued since.
    int settle(Ticket ticket);

private:
    struct Piece {
        int64_t offset = 0;
        const uint8_t *data = nullptr;
        int64_t bytes = 0; // < 0: the writer ends
    };
    static constexpr uint64_t Slots = 16;

    Ticket push(const Piece &piece);
    void run();

    int m_fd;
    QString m_path;
    Piece m_pieces[Slots];
    std::atomic<uint64_t> m_queued{0}; // pieces queued, by the caller
    std::atomic<uint64_t> m_done{0};   // pieces finished, by the writer
    std::mutex m_failureLock;
    Ticket m_failedTicket = 0; // the first failed piece not yet told
    int m_failure = 0;
    std::thread m_writer;
};

} // namespace platform

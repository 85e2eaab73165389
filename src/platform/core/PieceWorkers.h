#pragma once
// Worker threads that run the pieces of a conversion beside the caller.
//
// A conversion spends most of its time copying between the page cache and
// its buffers. Each piece's whole work (read, convert, write) runs on one
// worker, so that the piece stays in that processor's cache from its read
// to its write, while the other workers read and convert the next pieces:
// the writes, which a file takes one at a time, follow one another without
// a gap. Jobs go to the workers in turn; each job is a ticket, and its
// result is a run-time error number (0: done). settle() tells the first
// failure, in ticket order, among the jobs up to a ticket.
//
// A job that throws fails its ticket with that exception: settle() throws
// it on the caller's thread, where it would have been thrown without
// workers.
//
// Threads: every function but the workers' own is called on one thread,
// the one that made the object. The destructor waits for every job (also
// while an exception unwinds the caller): whatever the queued jobs use must
// outlive this object, so an owner declares it after all of that, or makes
// it its last member.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class PieceWorkers {
public:
    using Ticket = uint64_t; // 0: no job
    using Job = std::function<int()>;

    // Up to `workers` threads: as many as the system gives. With none, each
    // job runs at once, in run().
    explicit PieceWorkers(int workers);
    ~PieceWorkers();
    PieceWorkers(const PieceWorkers &) = delete;
    PieceWorkers &operator=(const PieceWorkers &) = delete;

    // Queues `job` on the next worker in turn; waits while its queue is full.
    Ticket run(Job job);
    // The newest ticket (0 before the first job).
    Ticket last() const { return m_tickets; }
    // Returns once job `ticket` and every earlier one are done.
    void wait(Ticket ticket);
    // wait(ticket), then the first failure among the jobs up to `ticket`,
    // forgotten once told; 0 when they all succeeded. Only the first of
    // several failures is kept: whoever hears of one runs again whatever it
    // had queued since. A failure by exception is thrown here.
    int settle(Ticket ticket);

private:
    class Worker;

    // Runs one job, its failure (number or exception) kept for settle().
    void runJob(const Job &job, Ticket ticket);
    void failed(Ticket ticket, int error, std::exception_ptr thrown);

    Ticket m_tickets = 0;
    std::mutex m_failureLock;
    Ticket m_failedTicket = 0; // the first failed job not yet told
    int m_failure = 0;
    std::exception_ptr m_thrown; // its exception, when it threw
    // Last: the workers start once the rest is there, and end (joined)
    // before it goes.
    std::vector<std::unique_ptr<Worker>> m_workers;
};

} // namespace platform

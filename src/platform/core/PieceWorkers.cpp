#include "platform/core/PieceWorkers.h"

#include <system_error>
#include <utility>


namespace platform {

// One thread and its queue of jobs, run in order.
class PieceWorkers::Worker {
public:
    explicit Worker(PieceWorkers &owner)
        : m_owner(owner)
        , m_thread([this] { loop(); })
    {}
    ~Worker()
    {
        push({}, 0);
        m_thread.join();
    }

    // Queues `job`, the owner's `ticket`; waits while the queue is full.
    void push(Job job, Ticket ticket)
    {
        const uint64_t queued = m_queued.load(std::memory_order_relaxed);
        for (uint64_t done = m_done.load(std::memory_order_acquire); queued - done >= Slots;) {
            m_done.wait(done, std::memory_order_acquire);
            done = m_done.load(std::memory_order_acquire);
        }
        m_slots[queued % Slots] = Slot{std::move(job), ticket};
        m_queued.store(queued + 1, std::memory_order_release);
        m_queued.notify_one();
    }
    // Returns once this worker's first `count` jobs are done.
    void waitFor(uint64_t count)
    {
        for (uint64_t done = m_done.load(std::memory_order_acquire); done < count;) {
            m_done.wait(done, std::memory_order_acquire);
            done = m_done.load(std::memory_order_acquire);
        }
    }

private:
    static constexpr uint64_t Slots = 8;
    struct Slot {
        Job job;
        Ticket ticket = 0;
    };

    void loop()
    {
        for (uint64_t next = 0;; ++next) {
            for (uint64_t queued = m_queued.load(std::memory_order_acquire); queued == next;) {
                m_queued.wait(queued, std::memory_order_acquire);
                queued = m_queued.load(std::memory_order_acquire);
            }
            Slot &slot = m_slots[next % Slots];
            if (!slot.job)
                return;
            m_owner.runJob(slot.job, slot.ticket);
            slot.job = nullptr;
            m_done.store(next + 1, std::memory_order_release);
            m_done.notify_one();
        }
    }

    PieceWorkers &m_owner;
    Slot m_slots[Slots];
    std::atomic<uint64_t> m_queued{0};
    std::atomic<uint64_t> m_done{0};
    std::thread m_thread; // last: it starts once the rest is there
};

PieceWorkers::PieceWorkers(int workers)
{
    // A system out of threads gets fewer workers, or none: then each job
    // runs at once, on the caller's thread.
    try {
        for (int i = 0; i < workers; ++i)
            m_workers.push_back(std::make_unique<Worker>(*this));
    } catch (const std::system_error &) {
    }
}

PieceWorkers::~PieceWorkers()
{
    // Each worker runs its queued jobs to the end and is joined, while the
    // failure record their jobs report to is still there.
    m_workers.clear();
}

PieceWorkers::Ticket PieceWorkers::run(Job job)
{
    const Ticket ticket = ++m_tickets;
    if (m_workers.empty()) {
        runJob(job, ticket);
        return ticket;
    }
    m_workers[(ticket - 1) % m_workers.size()]->push(std::move(job), ticket);
    return ticket;
}

void PieceWorkers::wait(Ticket ticket)
{
    // Worker w runs tickets w + 1, w + 1 + n, ...: of those up to `ticket`,
    // it has (ticket - 1 - w) / n + 1 when ticket > w.
    const uint64_t n = m_workers.size();
    for (uint64_t w = 0; w < n && w < ticket; ++w)
        m_workers[w]->waitFor((ticket - 1 - w) / n + 1);
}

int PieceWorkers::settle(Ticket ticket)
{
    wait(ticket);
    std::exception_ptr thrown;
    int failure = 0;
    {
        const std::lock_guard lock(m_failureLock);
        if (m_failedTicket == 0 || m_failedTicket > ticket)
            return 0;
        m_failedTicket = 0;
        thrown = std::exchange(m_thrown, nullptr);
        failure = std::exchange(m_failure, 0);
    }
    if (thrown)
        std::rethrow_exception(thrown);
    return failure;
}

void PieceWorkers::runJob(const Job &job, Ticket ticket)
{
    try {
        if (const int error = job())
            failed(ticket, error, nullptr);
    } catch (...) {
        failed(ticket, 0, std::current_exception());
    }
}

void PieceWorkers::failed(Ticket ticket, int error, std::exception_ptr thrown)
{
    const std::lock_guard lock(m_failureLock);
    if (m_failedTicket == 0 || ticket < m_failedTicket) {
        m_failedTicket = ticket;
        m_failure = error;
        m_thrown = std::move(thrown);
    }
}

} // namespace platform

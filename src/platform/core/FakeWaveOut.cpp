/*
 * Simulates wave output devices that play only when a test moves the simulated time on. Driver and
 * devices share one mutex and one condition variable: advance() waits until the worker of each
 * open device is blocked in wait(), plays one step on each device, raises the epoch to wake the
 * workers, and posts the timers that fell due. What a device was handed, played and dropped goes
 * into a record kept by the driver, which stays readable after the device is closed.
 */
#include "platform/core/FakeWaveOut.h"

#include <algorithm>

namespace platform {

// One fake stream. Its state is guarded by the driver's mutex, which the
// worker takes in every call and the test thread in every driver call.
class FakeWaveOutDriver::Device final : public WaveOutBackEnd {
public:
    Device(FakeWaveOutDriver &driver, size_t index, const WaveFormat &format)
        : m_driver(driver)
        , m_index(index)
        , m_rate(format.SamplesPerSec)
        , m_frameBytes(format.BlockAlign)
    {}

    ~Device() override
    {
        std::lock_guard lock(m_driver.m_mutex);
        // The record stays, only marked closed. Leaving m_open keeps play() and settle() off a
        // destroyed device, and the notification lets a settle() that was waiting for it look
        // again.
        m_driver.m_records[m_index].closed = true;
        auto &open = m_driver.m_open;
        open.erase(std::remove(open.begin(), open.end(), this), open.end());
        m_driver.m_changed.notify_all();
    }

    int64_t writableFrames() override
    {
        std::lock_guard lock(m_driver.m_mutex);
        if (m_lost)
            return -1;
        // With a capacity of 4410 frames, 5000 written and 1000 played, 410 more fit.
        return std::max<int64_t>(0, m_driver.m_capacityFrames - (m_written - m_played));
    }

    int64_t writeFrames(const char *bytes, int64_t frames) override
    {
        std::lock_guard lock(m_driver.m_mutex);
        if (m_lost)
            return -1;
        const int64_t room = std::max<int64_t>(0, m_driver.m_capacityFrames - (m_written - m_played));
        // Takes only what fits and returns that count, so a caller with more frames has to offer
        // the rest again later.
        const int64_t n = std::min(frames, room);
        m_driver.m_records[m_index].handedOver.append(bytes, qsizetype(n * m_frameBytes));
        m_written += n;
        return n;
    }

    int64_t pendingFrames() override
    {
        std::lock_guard lock(m_driver.m_mutex);
        if (m_lost)
            return -1;
        return m_written - m_played;
    }

    void startNow() override {}

    void drop() override
    {
        std::lock_guard lock(m_driver.m_mutex);
        if (m_lost)
            return;
        // Counts the queued frames as gone, which makes the whole capacity writable again.
        m_written = m_played;
        m_remainder = 0;
        ++m_driver.m_records[m_index].drops;
    }

    void wait(bool, int timeoutMs) override
    {
        std::unique_lock lock(m_driver.m_mutex);
        // A wake() that came before the wait is kept in m_woken and used up here, so it is not
        // lost. Neither this path nor a zero timeout marks the device as waiting.
        if (m_woken || timeoutMs == 0) {
            m_woken = false;
            return;
        }
        // Real timeouts mean nothing here: only the clock and wake() end a wait.
        m_waiting = true;
        // Noted under the mutex before sleeping, so a step made from now on differs from it and
        // ends the wait.
        m_seenEpoch = m_driver.m_epoch;
        m_driver.m_changed.notify_all();
        m_driver.m_changed.wait(lock, [&] { return m_woken || m_driver.m_epoch != m_seenEpoch; });
        m_waiting = false;
        m_woken = false;
    }

    void wake() override
    {
        std::lock_guard lock(m_driver.m_mutex);
        m_woken = true;
        m_driver.m_changed.notify_all();
    }

    // ---- called by the driver under its mutex ----

    void play(int64_t microseconds)
    {
        if (m_lost)
            return;
        const int64_t pending = m_written - m_played;
        // The remainder carries part frames between steps: at 44100 Hz a step of 1000 microseconds
        // gives 44 frames and leaves 100000, so the tenth step gives 45 and ten steps make exactly
        // 441.
        const int64_t scaled = int64_t(m_rate) * microseconds + m_remainder;
        const int64_t frames = scaled / 1000000;
        if (frames >= pending) {
            m_played = m_written; // ran dry: it waits for more, silently
            m_remainder = 0;
        } else {
            m_played += frames;
            m_remainder = scaled % 1000000;
        }
        m_driver.m_records[m_index].playedFrames = m_played;
    }

    void lose()
    {
        m_lost = true;
        // Ends a wait in progress, or the next one, so that the worker gets to a call that returns
        // -1.
        m_woken = true;
    }

    // A worker that was notified but has not run yet still has m_waiting set; the wake flag and
    // the epoch show that it has yet to respond.
    bool settled() const { return m_waiting && !m_woken && m_seenEpoch == m_driver.m_epoch; }

private:
    // The driver must outlive its devices, as even their destructor locks its mutex.
    FakeWaveOutDriver &m_driver;
    const size_t m_index;
    const uint32_t m_rate;
    const int64_t m_frameBytes;
    int64_t m_written = 0;
    int64_t m_played = 0;
    int64_t m_remainder = 0; // rate x microseconds not yet a whole frame
    bool m_lost = false;
    bool m_woken = false;
    bool m_waiting = false;
    uint64_t m_seenEpoch = 0;
};

FakeWaveOutDriver::FakeWaveOutDriver(int64_t capacityFrames)
    : m_capacityFrames(std::max<int64_t>(1, capacityFrames))
{}

FakeWaveOutDriver::~FakeWaveOutDriver() = default;

WaveResult FakeWaveOutDriver::open(const WaveFormat &format, std::unique_ptr<WaveOutBackEnd> &out)
{
    std::lock_guard lock(m_mutex);
    ++m_openAttempts;
    if (m_openResult != WaveResult::NoError)
        return m_openResult;
    // Devices refer to their record by index, because a growing vector may move the records. A
    // refused open counts as an attempt but leaves no record.
    m_records.push_back(Record{format, {}, 0, 0, false});
    auto device = std::make_unique<Device>(*this, m_records.size() - 1, format);
    m_open.push_back(device.get());
    out = std::move(device);
    return WaveResult::NoError;
}

WaveResult FakeWaveOutDriver::prepare(const WaveHeader &)
{
    std::lock_guard lock(m_mutex);
    // Counts down to the chosen call: with nth 2 the first call passes, the second returns the set
    // result and later ones pass again. An nth of 0 refuses nothing.
    if (m_prepareCountdown > 0 && --m_prepareCountdown == 0)
        return m_prepareResult;
    return WaveResult::NoError;
}

bool FakeWaveOutDriver::settledLocked() const
{
    // True at once when no device is open.
    return std::all_of(m_open.begin(), m_open.end(), [](const Device *d) { return d->settled(); });
}

void FakeWaveOutDriver::settle()
{
    std::unique_lock lock(m_mutex);
    // Has no time limit: it returns only once each open device's worker has gone back to wait() or
    // closed its device.
    m_changed.wait(lock, [&] { return settledLocked(); });
}

void FakeWaveOutDriver::advance(int64_t microseconds)
{
    // In steps of a millisecond at most, each followed by the workers'
    // response, as a sound card is fed while it plays: a device that holds
    // a tenth of a second never runs dry within one call.
    constexpr int64_t kStep = 1000;
    while (microseconds > 0) {
        const int64_t step = std::min(microseconds, kStep);
        // No step begins while a worker is still responding to the one before; 2500 microseconds
        // run as steps of 1000, 1000 and 500.
        settle();
        {
            std::lock_guard lock(m_mutex);
            m_now += step;
            ++m_epoch;
            for (Device *d : m_open)
                d->play(step);
            m_changed.notify_all();
        }
        microseconds -= step;
        // Called after the mutex is released, because nowMicroseconds() locks it again.
        postDueTimers();
    }
    settle();
}

void FakeWaveOutDriver::callAfter(int milliseconds, QObject *receiver, std::function<void()> callback)
{
    if (!receiver)
        return;
    // A negative delay counts as 0, yet even then the callback is posted only by a later step of
    // advance(). The timer list is not guarded by the mutex, so this belongs on the thread that
    // calls advance().
    m_timers.push_back(
        Timer{nowMicroseconds() + int64_t(std::max(milliseconds, 0)) * 1000, receiver, std::move(callback)});
}

void FakeWaveOutDriver::postDueTimers()
{
    const int64_t now = nowMicroseconds();
    // In the order they fall due; a callback posted here may set a new
    // timer only when it runs, so the list does not change under the loop.
    std::stable_sort(m_timers.begin(), m_timers.end(), [](const Timer &a, const Timer &b) { return a.due < b.due; });
    auto firstLeft = m_timers.begin();
    for (; firstLeft != m_timers.end() && firstLeft->due <= now; ++firstLeft)
        if (firstLeft->receiver)
            QMetaObject::invokeMethod(firstLeft->receiver.data(), std::move(firstLeft->callback), Qt::QueuedConnection);
    m_timers.erase(m_timers.begin(), firstLeft);
}

int64_t FakeWaveOutDriver::nowMicroseconds() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

void FakeWaveOutDriver::refuseOpens(WaveResult result)
{
    std::lock_guard lock(m_mutex);
    m_openResult = result;
}

void FakeWaveOutDriver::refusePrepare(int nth, WaveResult result)
{
    std::lock_guard lock(m_mutex);
    m_prepareCountdown = nth;
    m_prepareResult = result;
}

void FakeWaveOutDriver::loseDevices()
{
    {
        std::lock_guard lock(m_mutex);
        for (Device *d : m_open)
            d->lose();
        m_changed.notify_all();
    }
    // On return the workers have responded to the loss, by closing the device or by waiting again.
    settle();
}

std::vector<FakeWaveOutDriver::Record> FakeWaveOutDriver::devices() const
{
    std::lock_guard lock(m_mutex);
    return m_records;
}

int FakeWaveOutDriver::openAttempts() const
{
    std::lock_guard lock(m_mutex);
    return m_openAttempts;
}

} // namespace platform

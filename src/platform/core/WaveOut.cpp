// The wave-out layer and the worker thread of each open device.
//
// Who owns what: the WaveOut object (UI thread) owns its Device objects and
// the notifier that receives the workers' queued calls. A Device owns its
// back end and its worker; the worker is the only thread that calls the
// back end (wake() aside). On a driver that may hang the worker also opens
// the back end and destroys it when it quits; a closed device waits in the
// layer's closing list until its worker has ended, and one still held up
// by a hung server when the layer goes is left to its worker (which touches
// nothing of the layer after the quit: it posts no notice from then on).
//
// What is locked: everything the worker and the UI thread share in a Device
// (the queue of written headers, the headers handed over and waiting to be
// heard, the frame counts, the reset and quit requests, the lost state) is
// guarded by Device::m_mutex, which the worker never holds while it calls
// the back end. The worker copies the frames it hands over into its own
// scratch buffer under that lock, so once reset() or close() return no
// header is read or written by the worker again. A reset returns the
// headers itself and leaves the back end's drop to the worker. The volume
// is an atomic read by the worker for each copy; a header's Flags are
// atomics.
//
// A stream's source is the worker's alone: it reads it with the lock let go
// (a file read must not hold up the UI thread's calls) and drops what it
// read when a reset or the quit came meanwhile.
//
// How notices reach the UI thread: the worker posts a queued call to the
// layer's notifier for every returned buffer, in the order the buffers were
// written (one thread posts them all). On the UI thread the call looks the
// device up by its handle: a handle that is no longer open, or a receiver
// that has been destroyed, drops the notice; handles are never reused, so a
// notice of a closed device can never reach its successor.

#include "platform/core/WaveOut.h"

#include "platform/core/LittleEndian.h"
#include "platform/core/QueuedCall.h"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {

std::atomic<WaveOutHandle> g_nextHandle{1};

WaveOutHandle newHandle()
{
    WaveOutHandle h = g_nextHandle.fetch_add(1);
    if (h == 0) // after four thousand million opens
        h = g_nextHandle.fetch_add(1);
    return h;
}

// s x v / 65535 rounded to the nearest integer; never half-way, as 65535 is
// odd and s x v an integer.
inline int64_t scaled(int64_t s, int64_t v)
{
    const int64_t p = s * v;
    return p >= 0 ? (p + 32767) / 65535 : -((-p + 32767) / 65535);
}

// How often the worker looks at the play position while it waits for the
// next buffer to be heard: the position query is at most this much behind.
constexpr int kPositionRefreshMs = 50;

// The worker's scratch buffer holds this many bytes (at least one frame).
constexpr int64_t kScratchBytes = 65536;

// How long open() waits for devices still closing, and for a back end its
// worker opens, before it answers and lets the open go on (the window must
// not stop answering); how long a device may take to open before it is
// given up; and how long the layer's end waits for workers still closing
// their back ends.
constexpr int kOpenWaitMs = 50;
constexpr int kReopenWaitMs = 50;
constexpr int kStartBoundMs = 2000;
constexpr int kClosingWaitMs = 100;

} // namespace

WaveFormat WaveFormat::fromBytes(const char *bytes, int64_t size)
{
    WaveFormat f;
    const QByteArrayView b(bytes, bytes ? std::max<int64_t>(size, 0) : 0);
    f.FormatTag = le::read16At(b, 0);
    f.Channels = le::read16At(b, 2);
    f.SamplesPerSec = le::read32At(b, 4);
    f.AvgBytesPerSec = le::read32At(b, 8);
    f.BlockAlign = le::read16At(b, 12);
    f.BitsPerSample = le::read16At(b, 14);
    f.cbSize = le::read16At(b, 16);
    return f;
}

WaveResult checkPcmFormat(const WaveFormat &f)
{
    const bool bitsOk = f.BitsPerSample == 8 || f.BitsPerSample == 16 || f.BitsPerSample == 24 || f.BitsPerSample == 32;
    if (f.FormatTag != 1 || f.Channels == 0 || f.SamplesPerSec == 0 || !bitsOk
        || uint32_t(f.BlockAlign) != uint32_t(f.Channels) * f.BitsPerSample / 8)
        return WaveResult::BadFormat;
    return WaveResult::NoError;
}

void applyVolume(const WaveFormat &format, uint32_t volume, const char *from, char *to, int64_t frames)
{
    const int64_t frameBytes = format.BlockAlign;
    if (frames <= 0 || frameBytes <= 0)
        return;
    if (volume == 0xFFFFFFFFu || (format.Channels == 1 && (volume & 0xFFFF) == 0xFFFF)) {
        if (from != to)
            std::memmove(to, from, size_t(frames * frameBytes));
        return;
    }
    const int64_t left = volume & 0xFFFF;
    const int64_t right = volume >> 16;
    const int channels = format.Channels;
    const int sampleBytes = format.BitsPerSample / 8;
    const auto *src = reinterpret_cast<const uint8_t *>(from);
    auto *dst = reinterpret_cast<uint8_t *>(to);
    for (int64_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const int64_t v = (c % 2 == 0) ? left : right;
            const int64_t at = (i * channels + c) * sampleBytes;
            switch (sampleBytes) {
            case 1: dst[at] = uint8_t(128 + scaled(int64_t(src[at]) - 128, v)); break;
            case 2: {
                const int64_t s = int16_t(le::read16(src + at));
                le::write16(dst + at, uint16_t(int16_t(scaled(s, v))));
                break;
            }
            case 3: {
                int32_t s = int32_t(le::read24(src + at));
                if (s & 0x800000)
                    s -= 0x1000000;
                le::write24(dst + at, uint32_t(int32_t(scaled(s, v))));
                break;
            }
            default: {
                const auto u = le::read32(src + at);
                le::write32(dst + at, uint32_t(int32_t(scaled(int32_t(u), v))));
                break;
            }
            }
        }
    }
}

// The workers of closed devices that are still closing their back ends, in
// every layer of the process (waitForClosingDevices()). Never destroyed: a
// worker left to itself at the program's end may still count down.
struct ClosingWorkers {
    std::mutex mutex;
    std::condition_variable ended;
    int count = 0;

    static ClosingWorkers &instance()
    {
        static ClosingWorkers *const workers = new ClosingWorkers;
        return *workers;
    }
    void add()
    {
        std::lock_guard lock(mutex);
        ++count;
    }
    void remove()
    {
        std::lock_guard lock(mutex);
        --count;
        ended.notify_all();
    }
};

// ---- one open device --------------------------------------------------------

class WaveOut::Device {
public:
    Device(WaveOut &layer, WaveOutDriver &driver, WaveOutHandle handle, const WaveFormat &format,
           std::unique_ptr<WaveOutBackEnd> backEnd, QObject *receiver, WaveDoneHandler onDone,
           std::unique_ptr<WaveSource> source, WaveEndHandler onEnd)
        : m_layer(layer)
        , m_driver(driver)
        , m_handle(handle)
        , m_format(format)
        , m_frameBytes(format.BlockAlign)
        , m_scratchFrames(std::max<int64_t>(1, kScratchBytes / m_frameBytes))
        , m_scratch(size_t(m_scratchFrames * m_frameBytes))
        , m_backEnd(std::move(backEnd))
        , m_opening(m_backEnd == nullptr)
        , m_notices(onDone != nullptr)
        , m_receiver(receiver)
        , m_hasReceiver(receiver != nullptr)
        , m_onDone(std::move(onDone))
        , m_source(std::move(source))
        , m_onEnd(std::move(onEnd))
    {}

    bool isStream() const { return m_source != nullptr; }

    ~Device()
    {
        beginClose();
        join();
    }

    void start()
    {
        m_worker = std::thread([this] { run(); });
    }

    // ---- UI thread -----------------------------------------------------

    // Waits at most `timeoutMs` for a back end the worker opens; NoError
    // when it is open or still opening, else the open's failure.
    WaveResult waitForOpen(int timeoutMs)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !m_opening; });
        return m_opening ? WaveResult::NoError : m_openResult;
    }

    // A back end that is still opening is given up: the device is lost
    // with `result`, as if the open had failed.
    void giveUpOpening(WaveResult result)
    {
        std::lock_guard lock(m_mutex);
        if (m_opening && !m_lost)
            markLost(result);
    }

    WaveResult write(WaveHeader *h)
    {
        {
            std::lock_guard lock(m_mutex);
            if (h->inQueue())
                return WaveResult::StillPlaying;
            if (m_lost)
                return m_lostResult;
            h->Flags.fetch_and(~WaveHeader::Done, std::memory_order_acq_rel);
            h->Flags.fetch_or(WaveHeader::InQueue, std::memory_order_acq_rel);
            m_queue.push_back(h);
        }
        wakeWorker();
        return WaveResult::NoError;
    }

    // Returns every queued header at once; the worker drops what the back
    // end holds when it next runs. Waits for that drop only when the back
    // end never hangs (`waitForDrop`).
    void reset(bool waitForDrop)
    {
        uint64_t request = 0;
        {
            std::lock_guard lock(m_mutex);
            resetLocked();
            request = m_dropRequests;
        }
        wakeWorker();
        if (waitForDrop) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_dropsDone >= request || m_lost || m_finished.load(); });
        }
    }

    // Tells the worker to end (after a reset); it closes the back end on its
    // own thread. Returns at once.
    void beginClose()
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_queue.empty() || !m_handed.empty())
                resetLocked();
            if (!m_quit && m_worker.joinable() && !finished())
                ClosingWorkers::instance().add();
            m_quit = true;
        }
        wakeWorker();
    }

    bool finished() const { return m_finished.load(std::memory_order_acquire); }

    // Waits for the worker to end; at most `timeoutMs` when not negative.
    // True when it has ended (and is joined).
    bool join(int timeoutMs = -1)
    {
        if (!m_worker.joinable())
            return true;
        if (timeoutMs >= 0) {
            std::unique_lock lock(m_mutex);
            if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return finished(); }))
                return false;
        }
        m_worker.join();
        return true;
    }

    // Lets the worker run on alone after its layer has gone: the device is
    // never destroyed (the worker touches nothing else after the quit).
    void abandon() { m_worker.detach(); }

    uint64_t playedBytes()
    {
        std::lock_guard lock(m_mutex);
        return uint64_t(m_playedFrames) * uint64_t(m_frameBytes);
    }

    WaveResult waitForDone(const WaveHeader *h, int64_t timeoutMs)
    {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max<int64_t>(0, timeoutMs));
        std::unique_lock lock(m_mutex);
        m_changed.wait_until(lock, deadline, [&] { return !h->inQueue() || m_lost; });
        if (!h->inQueue())
            return WaveResult::NoError;
        return m_lost ? m_lostResult : WaveResult::StillPlaying;
    }

    std::atomic<uint32_t> m_volume{0xFFFFFFFFu};
    std::vector<WaveHeader *> m_prepared; // UI thread only

    // Notice delivery (UI thread).
    bool receiverAlive() const { return !m_hasReceiver || !m_receiver.isNull(); }
    const WaveDoneHandler &onDone() const { return m_onDone; }
    const WaveEndHandler &onEnd() const { return m_onEnd; }

private:
    struct Handed {
        WaveHeader *header;
        int64_t endFrame; // the header is heard once this many frames have been
    };

    void wakeWorker()
    {
        std::lock_guard lock(m_mutex);
        m_workerWake.notify_all();
        if (m_backEnd)
            m_backEnd->wake();
    }

    // Under the lock, on either thread: everything queued comes back, and
    // what the back end holds was never heard.
    void resetLocked()
    {
        if (!m_lost && m_backEnd) {
            m_writtenFrames = m_playedFrames;
            ++m_dropRequests;
        }
        m_scratchLeft = 0;
        ++m_generation;
        returnEverything(WaveResult::NoError);
        m_changed.notify_all();
    }

    // ---- worker thread ---------------------------------------------------
    //
    // The worker never holds the lock while it calls the back end: a back
    // end that hangs (a stopped sound server) holds up the worker alone.
    // Each call is made with the lock let go, and its answer is thrown away
    // when a reset or the quit came meanwhile.

    template <class Call>
    bool unlocked(std::unique_lock<std::mutex> &lock, Call &&call)
    {
        const uint64_t generation = m_generation;
        lock.unlock();
        call();
        lock.lock();
        return !m_quit && generation == m_generation;
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        if (m_opening)
            openBackEnd(lock);
        for (;;) {
            if (m_quit)
                break;
            if (!m_backEnd) {
                // Nothing to drive: wait for the close.
                m_workerWake.wait(lock, [&] { return m_quit; });
                continue;
            }
            if (m_lost) {
                unlocked(lock, [&] { m_backEnd->wait(false, -1); });
                continue;
            }
            if (m_dropsDone < m_dropRequests) {
                dropNow(lock);
                continue;
            }
            bool forWriting = false;
            int timeoutMs = -1;
            const uint64_t generation = m_generation;
            pump(lock);
            if (m_quit || m_generation != generation)
                continue;
            if (!m_lost) {
                forWriting = !m_queue.empty() || (m_source && !m_sourceDone) || m_scratchLeft > 0;
                if (!m_handed.empty())
                    timeoutMs = msUntilHeard(m_handed.front().endFrame);
                else if (m_source && !m_endPosted && m_writtenFrames > m_playedFrames)
                    timeoutMs = msUntilHeard(m_writtenFrames);
                // A device that was prepared again after running dry may
                // never say it can take frames: look again regularly.
                if (forWriting && (timeoutMs < 0 || timeoutMs > kPositionRefreshMs))
                    timeoutMs = kPositionRefreshMs;
            }
            unlocked(lock, [&] { m_backEnd->wait(forWriting, timeoutMs); });
        }
        // The back end is closed here, off the UI thread: closing a stream
        // of a hung sound server may take as long as the server lets it.
        if (m_backEnd && !m_lost && m_dropsDone < m_dropRequests)
            dropNow(lock);
        std::unique_ptr<WaveOutBackEnd> backEnd = std::move(m_backEnd);
        lock.unlock();
        backEnd.reset();
        lock.lock();
        m_finished.store(true, std::memory_order_release);
        m_changed.notify_all();
        lock.unlock();
        ClosingWorkers::instance().remove();
    }

    void dropNow(std::unique_lock<std::mutex> &lock)
    {
        const uint64_t request = m_dropRequests;
        lock.unlock();
        m_backEnd->drop();
        lock.lock();
        m_dropsDone = std::max(m_dropsDone, request);
        m_changed.notify_all();
    }

    // Opens the back end with the lock let go. A failure, like a device
    // given up meanwhile, makes the device lost; a back end opened after the
    // close or the give-up is closed again at once.
    void openBackEnd(std::unique_lock<std::mutex> &lock)
    {
        std::unique_ptr<WaveOutBackEnd> backEnd;
        WaveResult result = WaveResult::Error;
        lock.unlock();
        result = m_driver.open(m_format, backEnd);
        if (result == WaveResult::NoError && !backEnd)
            result = WaveResult::Error;
        if (result != WaveResult::NoError)
            backEnd.reset();
        lock.lock();
        m_opening = false;
        m_openResult = result;
        if (result == WaveResult::NoError && !m_quit && !m_lost) {
            m_backEnd = std::move(backEnd);
        } else if (result != WaveResult::NoError && !m_lost) {
            markLost(result);
        }
        m_changed.notify_all();
        if (backEnd) {
            lock.unlock();
            backEnd.reset();
            lock.lock();
        }
    }

    int msUntilHeard(int64_t endFrame) const
    {
        const int64_t frames = std::max<int64_t>(0, endFrame - m_playedFrames);
        const int64_t ms = (frames * 1000 + m_format.SamplesPerSec - 1) / m_format.SamplesPerSec;
        return int(std::clamp<int64_t>(ms, 1, kPositionRefreshMs));
    }

    // False when the pump must stop (lost, or a reset or the quit came).
    bool refreshPlayed(std::unique_lock<std::mutex> &lock)
    {
        int64_t pending = 0;
        if (!unlocked(lock, [&] { pending = m_backEnd->pendingFrames(); }))
            return false;
        if (pending < 0) {
            markLost(WaveResult::DeviceLost);
            return false;
        }
        m_playedFrames = std::max(m_playedFrames, m_writtenFrames - pending);
        return true;
    }

    void completeHeard()
    {
        while (!m_handed.empty() && m_handed.front().endFrame <= m_playedFrames) {
            WaveHeader *h = m_handed.front().header;
            m_handed.pop_front();
            complete(h, WaveResult::NoError);
        }
    }

    // Hands over what the device takes and returns what has been heard.
    void pump(std::unique_lock<std::mutex> &lock)
    {
        if (!refreshPlayed(lock))
            return;
        completeHeard();
        while (!m_queue.empty()) {
            WaveHeader *h = m_queue.front();
            const int64_t total = int64_t(h->BufferLength) / m_frameBytes;
            if (m_frontFrames >= total) {
                m_handed.push_back({h, m_writtenFrames});
                m_queue.pop_front();
                m_frontFrames = 0;
                continue;
            }
            int64_t room = 0;
            if (!unlocked(lock, [&] { room = m_backEnd->writableFrames(); }))
                return;
            if (room < 0)
                return markLost(WaveResult::DeviceLost);
            if (room == 0)
                break;
            const int64_t n = std::min({room, total - m_frontFrames, m_scratchFrames});
            // The copy is made under the lock: once a reset has returned, no
            // header is read again.
            applyVolume(m_format, m_volume.load(std::memory_order_relaxed), h->Data + m_frontFrames * m_frameBytes,
                        m_scratch.data(), n);
            int64_t took = 0;
            if (!unlocked(lock, [&] { took = m_backEnd->writeFrames(m_scratch.data(), n); }))
                return;
            if (took < 0)
                return markLost(WaveResult::DeviceLost);
            m_writtenFrames += took;
            m_frontFrames += took;
            if (took < n)
                break;
        }
        if (m_source)
            return feedFromSource(lock);
        if (m_queue.empty() && m_writtenFrames > m_playedFrames) {
            if (!unlocked(lock, [&] { m_backEnd->startNow(); }))
                return;
        }
        if (!refreshPlayed(lock))
            return;
        completeHeard();
    }

    // A stream: reads as much as the device takes, and posts the end once
    // the source has ended and everything has been heard.
    void feedFromSource(std::unique_lock<std::mutex> &lock)
    {
        for (;;) {
            if (m_scratchLeft == 0) {
                if (m_sourceDone)
                    break;
                int64_t room = 0;
                if (!unlocked(lock, [&] { room = m_backEnd->writableFrames(); }))
                    return;
                if (room < 0)
                    return markLost(WaveResult::DeviceLost);
                if (room == 0)
                    return;
                const int64_t want = std::min(room, m_scratchFrames);
                int64_t got = 0;
                if (!unlocked(lock, [&] { got = m_source->readFrames(m_scratch.data(), want); }))
                    return; // what was read is dropped with the rest
                if (got <= 0) {
                    m_sourceDone = true;
                    m_sourceResult = got < 0 ? WaveResult::Error : WaveResult::NoError;
                    break;
                }
                const int64_t frames = std::min(got, want);
                applyVolume(m_format, m_volume.load(std::memory_order_relaxed), m_scratch.data(), m_scratch.data(),
                            frames);
                m_scratchFrom = 0;
                m_scratchLeft = frames;
            }
            int64_t took = 0;
            if (!unlocked(lock, [&] {
                    took = m_backEnd->writeFrames(m_scratch.data() + m_scratchFrom * m_frameBytes, m_scratchLeft);
                }))
                return;
            if (took < 0)
                return markLost(WaveResult::DeviceLost);
            m_writtenFrames += took;
            m_scratchFrom += took;
            m_scratchLeft -= took;
            if (m_scratchLeft > 0)
                return;
        }
        // The source has ended: the device plays out what it holds.
        if (m_writtenFrames > m_playedFrames) {
            if (!unlocked(lock, [&] { m_backEnd->startNow(); }))
                return;
        }
        if (!refreshPlayed(lock))
            return;
        if (m_playedFrames >= m_writtenFrames)
            postEnd(m_sourceResult);
    }

    // Posting stops with the quit: after it the layer may be gone.
    void postEnd(WaveResult result)
    {
        if (m_endPosted)
            return;
        m_endPosted = true;
        m_changed.notify_all();
        if (!m_onEnd || m_quit)
            return;
        m_layer.m_posted.fetch_add(1, std::memory_order_relaxed);
        WaveOut *layer = &m_layer;
        const WaveOutHandle handle = m_handle;
        queueCall(&m_layer.m_notifier, [layer, handle, result] { layer->deliverEnd(handle, result); });
    }

    // `result`: DeviceLost, or why the back end could not be opened.
    void markLost(WaveResult result)
    {
        m_lost = true;
        m_lostResult = result;
        returnEverything(result);
        if (m_source)
            postEnd(result);
        m_changed.notify_all();
    }

    void returnEverything(WaveResult result)
    {
        while (!m_handed.empty()) {
            WaveHeader *h = m_handed.front().header;
            m_handed.pop_front();
            complete(h, result);
        }
        while (!m_queue.empty()) {
            WaveHeader *h = m_queue.front();
            m_queue.pop_front();
            complete(h, result);
        }
        m_frontFrames = 0;
    }

    void complete(WaveHeader *h, WaveResult result)
    {
        // InQueue off and Done on in one step.
        h->Flags.fetch_xor(WaveHeader::InQueue | WaveHeader::Done, std::memory_order_acq_rel);
        m_changed.notify_all();
        if (!m_notices || m_quit)
            return;
        m_layer.m_posted.fetch_add(1, std::memory_order_relaxed);
        WaveOut *layer = &m_layer;
        const WaveOutHandle handle = m_handle;
        queueCall(&m_layer.m_notifier, [layer, handle, h, result] { layer->deliver(handle, h, result); });
    }

    WaveOut &m_layer;
    WaveOutDriver &m_driver;
    const WaveOutHandle m_handle;
    const WaveFormat m_format;
    const int64_t m_frameBytes;
    const int64_t m_scratchFrames;
    std::vector<char> m_scratch;               // worker only
    std::unique_ptr<WaveOutBackEnd> m_backEnd; // set and destroyed by the worker when it opens it
    const bool m_notices;
    const QPointer<QObject> m_receiver;
    const bool m_hasReceiver;
    const WaveDoneHandler m_onDone;
    const std::unique_ptr<WaveSource> m_source; // worker only while it runs
    const WaveEndHandler m_onEnd;

    std::mutex m_mutex;
    std::condition_variable m_changed;    // opened, resets done, buffers returned, device lost, worker ended
    std::condition_variable m_workerWake; // a worker without a back end waits on it
    bool m_opening = false;               // the worker opens the back end
    WaveResult m_openResult = WaveResult::NoError;
    std::deque<WaveHeader *> m_queue; // written, not yet wholly handed over
    int64_t m_frontFrames = 0;        // frames of the queue's first header handed over
    std::deque<Handed> m_handed;      // handed over, not yet heard
    int64_t m_writtenFrames = 0;
    int64_t m_playedFrames = 0;
    uint64_t m_generation = 0;   // moves on with every reset
    uint64_t m_dropRequests = 0; // resets that the back end must see
    uint64_t m_dropsDone = 0;
    bool m_quit = false;
    bool m_lost = false;
    WaveResult m_lostResult = WaveResult::DeviceLost;
    // A stream's state.
    int64_t m_scratchFrom = 0; // first frame of the scratch buffer not yet handed over
    int64_t m_scratchLeft = 0; // frames of the scratch buffer not yet handed over
    bool m_sourceDone = false; // the source has ended
    WaveResult m_sourceResult = WaveResult::NoError;
    bool m_endPosted = false;
    std::atomic<bool> m_finished{false};

    std::thread m_worker;
};

// ---- the layer --------------------------------------------------------------

void WaveOutDriver::callAfter(int milliseconds, QObject *receiver, std::function<void()> callback)
{
    if (!receiver)
        return;
    QTimer::singleShot(std::max(milliseconds, 0), receiver, std::move(callback));
}

WaveOut::WaveOut(WaveOutDriver *driver)
    : m_driver(driver ? driver : &alsaWaveOutDriver())
{}

void WaveOut::callAfter(int milliseconds, QObject *receiver, std::function<void()> callback)
{
    m_driver->callAfter(milliseconds, receiver, std::move(callback));
}

WaveOut::~WaveOut()
{
    while (!m_devices.empty())
        close(m_devices.begin()->first);
    // A worker held up by a hung sound server is let go on its own: it
    // touches nothing of the layer after its quit, and the program must not
    // wait for the server to end.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kClosingWaitMs);
    for (std::unique_ptr<Device> &d : m_closing) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (!d->join(m_driver->mayHang() ? int(std::max<int64_t>(0, left.count())) : -1)) {
            d->abandon();
            d.release(); // its worker still runs in it
        }
    }
}

void WaveOut::reapClosing()
{
    std::erase_if(m_closing, [](const std::unique_ptr<Device> &d) { return d->finished(); });
}

WaveOut::Device *WaveOut::find(WaveOutHandle handle) const
{
    const auto it = m_devices.find(handle);
    return it == m_devices.end() ? nullptr : it->second.get();
}

bool WaveOut::isOpen(WaveOutHandle handle) const
{
    return find(handle) != nullptr;
}

WaveResult WaveOut::open(WaveOutHandle &handle, const WaveFormat &format, QObject *receiver, WaveDoneHandler onDone)
{
    return openDevice(handle, format, receiver, std::move(onDone), nullptr, {});
}

WaveResult WaveOut::openStream(WaveOutHandle &handle, const WaveFormat &format, std::unique_ptr<WaveSource> source,
                               QObject *receiver, WaveEndHandler onEnd)
{
    handle = 0;
    if (!source)
        return WaveResult::InvalidParam;
    return openDevice(handle, format, receiver, {}, std::move(source), std::move(onEnd));
}

WaveResult WaveOut::openDevice(WaveOutHandle &handle, const WaveFormat &format, QObject *receiver,
                               WaveDoneHandler onDone, std::unique_ptr<WaveSource> source, WaveEndHandler onEnd)
{
    handle = 0;
    if (const WaveResult r = checkPcmFormat(format); r != WaveResult::NoError)
        return r;
    // A device closed a moment ago is given a short while to let go of the
    // sound card (a card without a mixer is not opened twice), but no more.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReopenWaitMs);
    for (const std::unique_ptr<Device> &d : m_closing) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        d->join(int(std::max<int64_t>(0, left.count())));
    }
    reapClosing();
    // A back end that may hang is opened by the device's worker; one that
    // never does is opened here, at once.
    const bool onWorker = m_driver->mayHang();
    std::unique_ptr<WaveOutBackEnd> backEnd;
    if (!onWorker) {
        if (const WaveResult r = m_driver->open(format, backEnd); r != WaveResult::NoError)
            return r;
        if (!backEnd)
            return WaveResult::Error;
    }
    const WaveOutHandle id = newHandle();
    Device *opened = nullptr;
    try {
        auto device = std::make_unique<Device>(*this, *m_driver, id, format, std::move(backEnd), receiver,
                                               std::move(onDone), std::move(source), std::move(onEnd));
        device->start();
        opened = device.get();
        m_devices.emplace(id, std::move(device));
    } catch (const std::system_error &) {
        return WaveResult::NoMemory; // no thread to be had
    } catch (const std::bad_alloc &) {
        return WaveResult::NoMemory;
    }
    if (onWorker) {
        // A device that opens at once answers as it always did; one that
        // takes longer opens on while the caller goes on, and is given up
        // (lost with NotReady) when it has not opened
        // within the start bound.
        if (const WaveResult r = opened->waitForOpen(kOpenWaitMs); r != WaveResult::NoError) {
            close(id);
            return r;
        }
        QTimer::singleShot(kStartBoundMs, &m_notifier, [this, id] {
            if (Device *d = find(id))
                d->giveUpOpening(WaveResult::NotReady);
        });
    }
    handle = id;
    return WaveResult::NoError;
}

WaveResult WaveOut::prepareHeader(WaveOutHandle handle, WaveHeader *header)
{
    Device *d = find(handle);
    if (!d)
        return WaveResult::InvalidHandle;
    if (!header)
        return WaveResult::InvalidParam;
    if (header->inQueue())
        return WaveResult::StillPlaying;
    if (const WaveResult r = m_driver->prepare(*header); r != WaveResult::NoError)
        return r;
    if (std::find(d->m_prepared.begin(), d->m_prepared.end(), header) == d->m_prepared.end())
        d->m_prepared.push_back(header);
    return WaveResult::NoError;
}

WaveResult WaveOut::unprepareHeader(WaveOutHandle handle, WaveHeader *header)
{
    Device *d = find(handle);
    if (!d)
        return WaveResult::InvalidHandle;
    if (!header)
        return WaveResult::InvalidParam;
    const auto it = std::find(d->m_prepared.begin(), d->m_prepared.end(), header);
    if (it == d->m_prepared.end())
        return WaveResult::NoError;
    if (header->inQueue())
        d->reset(!m_driver->mayHang());
    d->m_prepared.erase(it);
    return WaveResult::NoError;
}

WaveResult WaveOut::write(WaveOutHandle handle, WaveHeader *header)
{
    Device *d = find(handle);
    if (!d)
        return WaveResult::InvalidHandle;
    if (!header || (header->BufferLength > 0 && !header->Data))
        return WaveResult::InvalidParam;
    if (d->isStream())
        return WaveResult::InvalidParam;
    if (std::find(d->m_prepared.begin(), d->m_prepared.end(), header) == d->m_prepared.end())
        return WaveResult::Unprepared;
    return d->write(header);
}

WaveResult WaveOut::reset(WaveOutHandle handle)
{
    Device *d = find(handle);
    if (!d)
        return WaveResult::InvalidHandle;
    d->reset(!m_driver->mayHang());
    return WaveResult::NoError;
}

WaveResult WaveOut::close(WaveOutHandle handle)
{
    const auto it = m_devices.find(handle);
    if (it == m_devices.end())
        return WaveResult::InvalidHandle;
    std::unique_ptr<Device> device = std::move(it->second);
    m_devices.erase(it);
    device->beginClose();
    // The worker closes the back end on its own thread; a back end that may
    // hang is not waited for.
    if (m_driver->mayHang())
        m_closing.push_back(std::move(device));
    else
        device->join();
    reapClosing();
    return WaveResult::NoError;
}

WaveResult WaveOut::getPosition(WaveOutHandle handle, uint64_t &bytes)
{
    Device *d = find(handle);
    if (!d)
        return WaveResult::InvalidHandle;
    bytes = d->playedBytes();
    return WaveResult::NoError;
}

WaveResult WaveOut::setVolume(WaveOutHandle handle, uint32_t volume)
{
    Device *d = find(handle);
    if (!d)
        return WaveResult::InvalidHandle;
    d->m_volume.store(volume, std::memory_order_relaxed);
    return WaveResult::NoError;
}

WaveResult WaveOut::getVolume(WaveOutHandle handle, uint32_t &volume)
{
    Device *d = find(handle);
    if (!d)
        return WaveResult::InvalidHandle;
    volume = d->m_volume.load(std::memory_order_relaxed);
    return WaveResult::NoError;
}

WaveResult WaveOut::waitForDone(WaveOutHandle handle, const WaveHeader *header, int64_t timeoutMs)
{
    Device *d = find(handle);
    if (!d)
        return WaveResult::InvalidHandle;
    if (!header)
        return WaveResult::InvalidParam;
    return d->waitForDone(header, timeoutMs);
}

void WaveOut::deliver(WaveOutHandle handle, WaveHeader *header, WaveResult result)
{
    Device *d = find(handle);
    if (!d || !d->receiverAlive()) {
        ++m_dropped;
        return;
    }
    ++m_delivered;
    // The buffer is the owner's again from here: its Done flag, set with
    // release by the device's thread, is read with acquire, so that the
    // device's last use of it comes before the owner refills it (whatever
    // the event queue that carried the notice guarantees by itself).
    (void)header->Flags.load(std::memory_order_acquire);
    // The handler may close the device; it runs on a copy.
    const WaveDoneHandler handler = d->onDone();
    handler(handle, header, result);
}

void WaveOut::deliverEnd(WaveOutHandle handle, WaveResult result)
{
    Device *d = find(handle);
    if (!d || !d->receiverAlive()) {
        ++m_dropped;
        return;
    }
    ++m_delivered;
    // The handler may close the device; it runs on a copy.
    const WaveEndHandler handler = d->onEnd();
    handler(handle, result);
}

WaveOut::NoticeCounts WaveOut::noticeCounts() const
{
    return {m_posted.load(std::memory_order_relaxed), m_delivered, m_dropped};
}

bool waitForClosingDevices(int timeoutMs)
{
    ClosingWorkers &w = ClosingWorkers::instance();
    std::unique_lock lock(w.mutex);
    return w.ended.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)), [&] { return w.count == 0; });
}

WaveOut &waveOut()
{
    static WaveOut layer;
    return layer;
}

} // namespace platform

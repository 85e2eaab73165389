// The wave-out layer and the worker thread of each open device.
//
// Who owns what: the WaveOut object (UI thread) owns its Device objects and
// the notifier that receives the workers' queued calls. A Device owns its
// back end and its worker; the worker is the only thread that calls the
// back end (wake() aside) while it runs, and the back end is destroyed on
// the UI thread after the worker has been joined.
//
// What is locked: everything the worker and the UI thread share in a Device
// (the queue of written headers, the headers handed over and waiting to be
// heard, the frame counts, the reset and quit requests, the lost state) is
// guarded by Device::m_mutex. The worker copies the frames it hands over into
// its own scratch buffer under that lock, so once reset() or close() return
// no header is read or written by the worker again. The volume is an atomic
// read by the worker for each copy; a header's Flags are atomics.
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

} // namespace

QString waveOutErrorText(int32_t result)
{
    switch (WaveResult(result)) {
    case WaveResult::NoError: return QStringLiteral("The sound device reported no error.");
    case WaveResult::Error: return QStringLiteral("The sound device reported an unspecified error.");
    case WaveResult::NoDevice: return QStringLiteral("No sound output device is available.");
    case WaveResult::Busy: return QStringLiteral("The sound output device is in use by another program.");
    case WaveResult::InvalidHandle: return QStringLiteral("The sound device is not open.");
    case WaveResult::NoMemory: return QStringLiteral("There is not enough memory for the sound device.");
    case WaveResult::InvalidParam: return QStringLiteral("The sound device was given an invalid buffer.");
    case WaveResult::DeviceLost:
        return QStringLiteral(
            "The sound output device is no longer available (unplugged, or the sound server stopped).");
    case WaveResult::BadFormat: return QStringLiteral("The sound output device cannot play this sound format.");
    case WaveResult::StillPlaying: return QStringLiteral("Sound buffers are still playing on the device.");
    case WaveResult::Unprepared: return QStringLiteral("The sound buffer was not prepared for the device.");
    }
    return QStringLiteral("The sound device reported an unknown error.");
}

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

// ---- one open device --------------------------------------------------------

class WaveOut::Device {
public:
    Device(WaveOut &layer, WaveOutHandle handle, const WaveFormat &format, std::unique_ptr<WaveOutBackEnd> backEnd,
           QObject *receiver, WaveDoneHandler onDone, std::unique_ptr<WaveSource> source, WaveEndHandler onEnd)
        : m_layer(layer)
        , m_handle(handle)
        , m_format(format)
        , m_frameBytes(format.BlockAlign)
        , m_scratchFrames(std::max<int64_t>(1, kScratchBytes / m_frameBytes))
        , m_scratch(size_t(m_scratchFrames * m_frameBytes))
        , m_backEnd(std::move(backEnd))
        , m_notices(onDone != nullptr)
        , m_receiver(receiver)
        , m_hasReceiver(receiver != nullptr)
        , m_onDone(std::move(onDone))
        , m_source(std::move(source))
        , m_onEnd(std::move(onEnd))
    {}

    bool isStream() const { return m_source != nullptr; }

    ~Device() { stop(); }

    void start()
    {
        m_worker = std::thread([this] { run(); });
    }

    // Ends the worker (UI thread). Callers reset first.
    void stop()
    {
        if (!m_worker.joinable())
            return;
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
        }
        m_backEnd->wake();
        m_worker.join();
    }

    // ---- UI thread -----------------------------------------------------

    WaveResult write(WaveHeader *h)
    {
        {
            std::lock_guard lock(m_mutex);
            if (h->inQueue())
                return WaveResult::StillPlaying;
            if (m_lost)
                return WaveResult::DeviceLost;
            h->Flags.fetch_and(~WaveHeader::Done, std::memory_order_acq_rel);
            h->Flags.fetch_or(WaveHeader::InQueue, std::memory_order_acq_rel);
            m_queue.push_back(h);
        }
        m_backEnd->wake();
        return WaveResult::NoError;
    }

    void reset()
    {
        std::unique_lock lock(m_mutex);
        const uint64_t request = ++m_resetRequests;
        lock.unlock();
        m_backEnd->wake();
        lock.lock();
        m_changed.wait(lock, [&] { return m_resetsDone >= request; });
    }

    bool anyQueued()
    {
        std::lock_guard lock(m_mutex);
        return !m_queue.empty() || !m_handed.empty();
    }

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
        return m_lost ? WaveResult::DeviceLost : WaveResult::StillPlaying;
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

    // ---- worker thread ---------------------------------------------------

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_quit)
                return;
            if (m_resetsDone < m_resetRequests) {
                resetNow();
                continue;
            }
            bool forWriting = false;
            int timeoutMs = -1;
            const uint64_t resets = m_resetRequests;
            if (!m_lost) {
                pump(lock);
                if (m_quit || m_resetRequests != resets)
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
            }
            lock.unlock();
            m_backEnd->wait(forWriting, timeoutMs);
            lock.lock();
        }
    }

    int msUntilHeard(int64_t endFrame) const
    {
        const int64_t frames = std::max<int64_t>(0, endFrame - m_playedFrames);
        const int64_t ms = (frames * 1000 + m_format.SamplesPerSec - 1) / m_format.SamplesPerSec;
        return int(std::clamp<int64_t>(ms, 1, kPositionRefreshMs));
    }

    bool refreshPlayed()
    {
        const int64_t pending = m_backEnd->pendingFrames();
        if (pending < 0)
            return false;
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
        if (!refreshPlayed())
            return markLost();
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
            const int64_t room = m_backEnd->writableFrames();
            if (room < 0)
                return markLost();
            if (room == 0)
                break;
            const int64_t n = std::min({room, total - m_frontFrames, m_scratchFrames});
            applyVolume(m_format, m_volume.load(std::memory_order_relaxed), h->Data + m_frontFrames * m_frameBytes,
                        m_scratch.data(), n);
            const int64_t took = m_backEnd->writeFrames(m_scratch.data(), n);
            if (took < 0)
                return markLost();
            m_writtenFrames += took;
            m_frontFrames += took;
            if (took < n)
                break;
        }
        if (m_source)
            return feedFromSource(lock);
        if (m_queue.empty() && m_writtenFrames > m_playedFrames)
            m_backEnd->startNow();
        if (!refreshPlayed())
            return markLost();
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
                const int64_t room = m_backEnd->writableFrames();
                if (room < 0)
                    return markLost();
                if (room == 0)
                    return;
                const int64_t want = std::min(room, m_scratchFrames);
                const uint64_t resets = m_resetRequests;
                lock.unlock();
                const int64_t got = m_source->readFrames(m_scratch.data(), want);
                lock.lock();
                if (m_quit || m_resetRequests != resets)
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
            const int64_t took = m_backEnd->writeFrames(m_scratch.data() + m_scratchFrom * m_frameBytes, m_scratchLeft);
            if (took < 0)
                return markLost();
            m_writtenFrames += took;
            m_scratchFrom += took;
            m_scratchLeft -= took;
            if (m_scratchLeft > 0)
                return;
        }
        // The source has ended: the device plays out what it holds.
        if (m_writtenFrames > m_playedFrames)
            m_backEnd->startNow();
        if (!refreshPlayed())
            return markLost();
        if (m_playedFrames >= m_writtenFrames)
            postEnd(m_sourceResult);
    }

    void postEnd(WaveResult result)
    {
        if (m_endPosted)
            return;
        m_endPosted = true;
        m_changed.notify_all();
        if (!m_onEnd)
            return;
        m_layer.m_posted.fetch_add(1, std::memory_order_relaxed);
        WaveOut *layer = &m_layer;
        const WaveOutHandle handle = m_handle;
        QMetaObject::invokeMethod(
            &m_layer.m_notifier, [layer, handle, result] { layer->deliverEnd(handle, result); }, Qt::QueuedConnection);
    }

    void resetNow()
    {
        if (!m_lost) {
            refreshPlayed();
            m_backEnd->drop();
            m_writtenFrames = m_playedFrames; // what the device held was never heard
        }
        m_scratchLeft = 0;
        returnEverything(WaveResult::NoError);
        m_resetsDone = m_resetRequests;
        m_changed.notify_all();
    }

    void markLost()
    {
        m_lost = true;
        returnEverything(WaveResult::DeviceLost);
        if (m_source)
            postEnd(WaveResult::DeviceLost);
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
        if (!m_notices)
            return;
        m_layer.m_posted.fetch_add(1, std::memory_order_relaxed);
        WaveOut *layer = &m_layer;
        const WaveOutHandle handle = m_handle;
        QMetaObject::invokeMethod(
            &m_layer.m_notifier, [layer, handle, h, result] { layer->deliver(handle, h, result); },
            Qt::QueuedConnection);
    }

    WaveOut &m_layer;
    const WaveOutHandle m_handle;
    const WaveFormat m_format;
    const int64_t m_frameBytes;
    const int64_t m_scratchFrames;
    std::vector<char> m_scratch; // worker only
    std::unique_ptr<WaveOutBackEnd> m_backEnd;
    const bool m_notices;
    const QPointer<QObject> m_receiver;
    const bool m_hasReceiver;
    const WaveDoneHandler m_onDone;
    const std::unique_ptr<WaveSource> m_source; // worker only while it runs
    const WaveEndHandler m_onEnd;

    std::mutex m_mutex;
    std::condition_variable m_changed; // resets done, buffers returned, device lost
    std::deque<WaveHeader *> m_queue;  // written, not yet wholly handed over
    int64_t m_frontFrames = 0;         // frames of the queue's first header handed over
    std::deque<Handed> m_handed;       // handed over, not yet heard
    int64_t m_writtenFrames = 0;
    int64_t m_playedFrames = 0;
    uint64_t m_resetRequests = 0;
    uint64_t m_resetsDone = 0;
    bool m_quit = false;
    bool m_lost = false;
    // A stream's state.
    int64_t m_scratchFrom = 0; // first frame of the scratch buffer not yet handed over
    int64_t m_scratchLeft = 0; // frames of the scratch buffer not yet handed over
    bool m_sourceDone = false; // the source has ended
    WaveResult m_sourceResult = WaveResult::NoError;
    bool m_endPosted = false;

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
    std::unique_ptr<WaveOutBackEnd> backEnd;
    if (const WaveResult r = m_driver->open(format, backEnd); r != WaveResult::NoError)
        return r;
    if (!backEnd)
        return WaveResult::Error;
    const WaveOutHandle id = newHandle();
    try {
        auto device = std::make_unique<Device>(*this, id, format, std::move(backEnd), receiver, std::move(onDone),
                                               std::move(source), std::move(onEnd));
        device->start();
        m_devices.emplace(id, std::move(device));
    } catch (const std::system_error &) {
        return WaveResult::NoMemory; // no thread to be had
    } catch (const std::bad_alloc &) {
        return WaveResult::NoMemory;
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
        d->reset();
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
    d->reset();
    return WaveResult::NoError;
}

WaveResult WaveOut::close(WaveOutHandle handle)
{
    const auto it = m_devices.find(handle);
    if (it == m_devices.end())
        return WaveResult::InvalidHandle;
    Device *d = it->second.get();
    if (d->anyQueued())
        d->reset();
    d->stop();
    m_devices.erase(it);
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

WaveOut &waveOut()
{
    static WaveOut layer;
    return layer;
}

} // namespace platform

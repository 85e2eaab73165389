#pragma once
// WaveOut: the program's sound output. One open device per stream of PCM
// samples; the caller hands it buffers and hears them in order.
//
// The calls follow the wave-out functions of the Windows multimedia library:
// open a device for a PCM format, prepare a buffer's header once, write it
// (queue it), get it back as "done" when its last frame has been heard,
// write it again; reset stops at once and returns everything queued; close
// ends the stream. Handles are ids: a call on a handle that is closed or
// was never opened answers InvalidHandle and touches nothing.
//
// Threads. Every function of a WaveOut object is called on the thread that
// made the object (the UI thread) except where a comment says otherwise.
// Each open device has a worker thread that owns its back end (the ALSA
// PCM), moves the queued bytes to it without blocking, applies the volume as
// the frames go out, and watches the play position. "Buffer done" notices
// go from the worker to the UI thread by queued call, in the order the
// buffers were written; a notice whose device has been closed in the
// meantime, or whose receiver has been destroyed, is dropped. On ALSA the
// worker also opens, drops and closes the PCM: a sound server that hangs
// holds up the worker alone, and no call of the UI thread waits for it.
//
// Units: positions and lengths given in bytes are bytes of the opened
// format; frames are one sample of every channel (BlockAlign bytes). Volumes
// are the 32-bit value of the Windows call: low word left, high word right,
// 0xFFFF leaving a channel as it is.
//
// A device may instead be opened as a stream (openStream): its worker reads
// the frames from a source itself and hands them over as the device takes
// them, so a stream never starves while the UI thread is busy; the UI
// thread only receives the stream's one end notice.
//
// Tests run the layer on a fake back end with a clock stepped by hand
// (FakeWaveOut); the program runs it on ALSA's "default" device.

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace platform {

// Results of the layer's calls (0 is success). The numbers are kept by the
// player as its last multimedia result; their texts are the program's
// (shared::waveOutErrorText), in the language in force.
enum class WaveResult : int32_t {
    NoError = 0,
    Error = 1,         // a failure without a better name
    NoDevice = 2,      // no output device to open
    NotReady = 3,      // the device did not open in time (a sound server that does not answer)
    Busy = 4,          // the device is in use
    InvalidHandle = 5, // closed or unknown handle
    NoMemory = 7,
    InvalidParam = 11, // a null header, a buffer without bytes
    DeviceLost = 19,   // the device went away while open (unplugged, sound server gone)
    BadFormat = 32,    // a format the layer or the device cannot play
    StillPlaying = 33, // the buffer is queued
    Unprepared = 34,   // the header was not prepared on this device
};

// The first 18 bytes of a format chunk's body (WAVEFORMATEX), little-endian.
struct WaveFormat {
    uint16_t FormatTag = 0;
    uint16_t Channels = 0;
    uint32_t SamplesPerSec = 0;
    uint32_t AvgBytesPerSec = 0;
    uint16_t BlockAlign = 0;
    uint16_t BitsPerSample = 0;
    uint16_t cbSize = 0;

    // Decodes up to 18 bytes; missing bytes read as zero.
    static WaveFormat fromBytes(const char *bytes, int64_t size);
};

// NoError for a PCM format the layer plays: tag 1, at least one channel, a
// rate above 0, 8-bit unsigned or 16, 24 or 32-bit signed samples, and
// BlockAlign equal to Channels x BitsPerSample / 8. BadFormat otherwise.
WaveResult checkPcmFormat(const WaveFormat &format);

// A buffer as the caller hands it over (WAVEHDR). The caller owns the bytes
// and the header; while the header is prepared on an open device it must not
// go away, and while it is queued (Flags has InQueue) its bytes must not
// change. Flags is written by the layer and its worker and may be read on
// any thread.
struct WaveHeader {
    static constexpr uint32_t Done = 0x01;    // returned by the device
    static constexpr uint32_t InQueue = 0x10; // written and not yet returned

    char *Data = nullptr;
    uint32_t BufferLength = 0; // bytes to play; a partial last frame is left out
    std::atomic<uint32_t> Flags{0};

    bool inQueue() const { return (Flags.load(std::memory_order_acquire) & InQueue) != 0; }
    bool done() const { return (Flags.load(std::memory_order_acquire) & Done) != 0; }
};

// Scales `frames` frames of `format` from `from` into `to` by `volume`
// (low word left, high word right; mono takes the low word; with more than
// two channels, even channels take the low word and odd ones the high
// word): a signed sample s becomes s x v / 65535 and an 8-bit sample u
// becomes 128 + (u - 128) x v / 65535, both rounded to the nearest integer
// (65535 is odd, so no result lies half-way). `from` and `to` may be the
// same. The format must pass checkPcmFormat().
void applyVolume(const WaveFormat &format, uint32_t volume, const char *from, char *to, int64_t frames);

// ---- back ends ----------------------------------------------------------
//
// A back end is one open output stream. The worker thread of its device is
// the only caller of every function but wake(). None of them blocks except
// wait(). A negative answer from any of them means the device is lost.

class WaveOutBackEnd {
public:
    virtual ~WaveOutBackEnd() = default;

    // Frames the device takes now without blocking.
    virtual int64_t writableFrames() = 0;
    // Hands over up to `frames` whole frames; returns how many it took.
    virtual int64_t writeFrames(const char *bytes, int64_t frames) = 0;
    // Frames handed over that have not been heard yet.
    virtual int64_t pendingFrames() = 0;
    // Starts the sound even when the device holds less than it waits for
    // before starting (the end of a stream shorter than its buffer).
    virtual void startNow() = 0;
    // Stops at once and forgets what it holds.
    virtual void drop() = 0;
    // Returns when the device can take frames (only when `forWriting`),
    // when `timeoutMs` milliseconds have passed (never when negative), or
    // when wake() is or was called since the last return.
    virtual void wait(bool forWriting, int timeoutMs) = 0;
    // Any thread: makes the current or next wait() return at once.
    virtual void wake() = 0;
};

// Opens back ends. A driver whose calls may hang (mayHang()) has open()
// called on the new device's worker thread; any other on the thread that
// owns the WaveOut object.
class WaveOutDriver {
public:
    virtual ~WaveOutDriver() = default;
    // Opens an output stream for a format that passed checkPcmFormat().
    virtual WaveResult open(const WaveFormat &format, std::unique_ptr<WaveOutBackEnd> &out) = 0;
    // True when opening, driving or closing a back end may block for long
    // (a sound server that hangs): the layer then opens and closes it on
    // the device's worker and never waits for it. False: every call
    // returns promptly (a fake for tests).
    virtual bool mayHang() const { return false; }
    // Asked before a header is prepared: NoError lets it be prepared (a
    // fake driver may refuse to test the callers' handling).
    virtual WaveResult prepare(const WaveHeader &) { return WaveResult::NoError; }
    // Runs `callback` once, by a queued call on `receiver`'s thread, when
    // `milliseconds` of this driver's clock have passed, unless `receiver`
    // is destroyed first. The sound card's clock is real time (a single-shot
    // timer); a fake driver counts on the clock its test steps.
    virtual void callAfter(int milliseconds, QObject *receiver, std::function<void()> callback);
};

// The driver of ALSA's "default" device (which reaches PulseAudio or
// PipeWire where they run), the one the program plays on.
WaveOutDriver &alsaWaveOutDriver();

// ---- the layer ----------------------------------------------------------

using WaveOutHandle = uint32_t; // 0 is no device

// The frames of a stream. Made on the UI thread, then read only by the
// stream's worker, and destroyed on the UI thread once the worker has ended.
class WaveSource {
public:
    virtual ~WaveSource() = default;
    // Reads up to `frames` whole frames into `to` (room for that many);
    // returns how many it read, 0 at the end of the source, negative when
    // the source failed. May block for as long as a file read does.
    virtual int64_t readFrames(char *to, int64_t frames) = 0;
};

// The end of a stream: NoError once its last frame has been heard,
// DeviceLost when the device went away, Error when the source failed (after
// what it gave has been heard).
using WaveEndHandler = std::function<void(WaveOutHandle, WaveResult)>;

// A returned buffer: the device, the header, and NoError (played or reset)
// or DeviceLost (returned unplayed because the device went away).
using WaveDoneHandler = std::function<void(WaveOutHandle, WaveHeader *, WaveResult)>;

class WaveOut {
public:
    // Devices come from `driver` (not owned; it must outlive this object);
    // nullptr: ALSA's default device.
    explicit WaveOut(WaveOutDriver *driver = nullptr);
    // Closes every device still open (resetting it first).
    ~WaveOut();
    WaveOut(const WaveOut &) = delete;
    WaveOut &operator=(const WaveOut &) = delete;

    // Opens a device for `format` and starts its worker. On a driver that
    // may hang the worker opens the back end: a refusal that comes within a
    // few tens of milliseconds is answered here; a slower open goes on
    // while the caller does, and if it fails, or has not succeeded within
    // two seconds, the device is lost with the open's failure (NotReady
    // when it took too long): its buffers come back with that result, a
    // stream ends with it, and write() answers it. `onDone` runs on
    // this object's thread for each returned buffer while `receiver` lives
    // and the device is open; both may be null (no notices: a caller that
    // waits with waitForDone()). Volume starts at 0xFFFFFFFF (unchanged).
    WaveResult open(WaveOutHandle &handle, const WaveFormat &format, QObject *receiver, WaveDoneHandler onDone);

    // Opens a device for `format` that plays `source` to its end, fed by its
    // worker; the frames carry the volume set when they are read, a quarter
    // of a second or less ahead of the sound. `onEnd` runs once, on this
    // object's thread, while `receiver` lives and the device is open (it may
    // be null). A stream takes no buffers (write() answers InvalidParam);
    // getPosition(), the volume and close() work as for any device.
    WaveResult openStream(WaveOutHandle &handle, const WaveFormat &format, std::unique_ptr<WaveSource> source,
                          QObject *receiver, WaveEndHandler onEnd);

    // Marks a header prepared on the device. A header with no bytes to
    // play may have a null Data.
    WaveResult prepareHeader(WaveOutHandle handle, WaveHeader *header);
    // Takes the prepared mark off; a queued header resets the device first.
    WaveResult unprepareHeader(WaveOutHandle handle, WaveHeader *header);
    // Queues a prepared header: its BufferLength bytes (whole frames only)
    // are played after those written before. A header of 0 bytes, or of
    // less than a frame, is returned as soon as everything before it has
    // played. Does not block. Unprepared, StillPlaying (already queued),
    // DeviceLost.
    WaveResult write(WaveOutHandle handle, WaveHeader *header);
    // Stops the sound at once and returns every queued buffer as done, in
    // order; no header is read again once it returns. Never waits for the
    // back end: the worker drops what it holds when it next runs.
    WaveResult reset(WaveOutHandle handle);
    // Closes the device (resetting it first when buffers are queued) and
    // ends its worker; later notices of the device are dropped. Never waits
    // for a back end that may hang: the worker closes it on its own thread.
    WaveResult close(WaveOutHandle handle);
    // Bytes of the format heard since the device was opened.
    WaveResult getPosition(WaveOutHandle handle, uint64_t &bytes);
    // Sets the device's volume; the frames that go to the device from now on
    // carry it.
    WaveResult setVolume(WaveOutHandle handle, uint32_t volume);
    WaveResult getVolume(WaveOutHandle handle, uint32_t &volume);

    // Blocks the caller until `header` is done, the device is lost, or
    // `timeoutMs` milliseconds of real time have passed. NoError when done;
    // StillPlaying when the time ran out. Runs no events and needs no
    // receiver.
    WaveResult waitForDone(WaveOutHandle handle, const WaveHeader *header, int64_t timeoutMs);

    bool isOpen(WaveOutHandle handle) const;

    // Runs `callback` on `receiver`'s thread after `milliseconds` of the
    // driver's clock (WaveOutDriver::callAfter): timings that go with the
    // sound, such as a player's periodic status, follow the same clock as
    // the sound does.
    void callAfter(int milliseconds, QObject *receiver, std::function<void()> callback);

    // Notices so far: posted by workers, delivered to a handler, dropped.
    struct NoticeCounts {
        uint64_t posted = 0;
        uint64_t delivered = 0;
        uint64_t dropped = 0;
    };
    NoticeCounts noticeCounts() const;

private:
    class Device;
    WaveResult openDevice(WaveOutHandle &handle, const WaveFormat &format, QObject *receiver, WaveDoneHandler onDone,
                          std::unique_ptr<WaveSource> source, WaveEndHandler onEnd);
    void deliver(WaveOutHandle handle, WaveHeader *header, WaveResult result);
    void deliverEnd(WaveOutHandle handle, WaveResult result);
    Device *find(WaveOutHandle handle) const;
    void reapClosing();

    WaveOutDriver *m_driver;
    QObject m_notifier; // receives the workers' queued calls; lives as long as any worker
    std::map<WaveOutHandle, std::unique_ptr<Device>> m_devices;
    std::vector<std::unique_ptr<Device>> m_closing; // closed, their workers still closing the back end
    std::atomic<uint64_t> m_posted{0};
    uint64_t m_delivered = 0;
    uint64_t m_dropped = 0;
};

// Waits, at most `timeoutMs` milliseconds of real time, until every device
// closed so far has closed its back end (tests that read back what a closed
// device played); true when none is still closing. Any thread.
bool waitForClosingDevices(int timeoutMs);

// The program's own layer, on ALSA's default device; made on first use (on
// the UI thread).
WaveOut &waveOut();

} // namespace platform

#pragma once
// A wave-out driver for tests: devices that play on a clock the test moves
// by hand, record every byte handed to them, and fail on request.
//
// Each device plays its frames at its sample rate while the clock moves,
// from its first frame on, and only what it holds (a device that runs dry
// waits silently for more). It takes at most `capacityFrames` frames beyond
// what it has played, like a sound card's buffer, so the layer hands frames
// over bit by bit as the clock moves. Nothing here depends on real time: a
// worker waits until the clock moves or the layer wakes it, and settle()
// waits until every worker has done what the current reading allows.
//
// The test thread owns the driver and calls every function below; the
// devices' workers call the back-end functions. The driver must outlive
// every WaveOut that opens devices on it.

#include "platform/core/WaveOut.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class FakeWaveOutDriver : public WaveOutDriver {
public:
    explicit FakeWaveOutDriver(int64_t capacityFrames = 4096);
    ~FakeWaveOutDriver() override;

    WaveResult open(const WaveFormat &format, std::unique_ptr<WaveOutBackEnd> &out) override;
    WaveResult prepare(const WaveHeader &header) override;
    // Due once advance() has moved the clock `milliseconds` on; then posted
    // to `receiver` as a queued call, so it runs when the test lets events
    // run.
    void callAfter(int milliseconds, QObject *receiver, std::function<void()> callback) override;

    // ---- the clock ---------------------------------------------------

    // Moves the clock on by `microseconds`, a millisecond at a time, letting
    // every worker settle before and after each step.
    void advance(int64_t microseconds);
    void advanceMs(int64_t milliseconds) { advance(milliseconds * 1000); }
    int64_t nowMicroseconds() const;
    // Waits until the worker of every open device is waiting with nothing
    // left to do at the current reading.
    void settle();

    // ---- faults --------------------------------------------------------

    // Later opens fail with `result` (NoError: they succeed again).
    void refuseOpens(WaveResult result);
    // The `nth` prepare from now on (1 = the next) fails with `result`.
    void refusePrepare(int nth, WaveResult result);
    // Every open device fails from its next call on, as if unplugged.
    void loseDevices();

    // ---- what happened -------------------------------------------------

    struct Record {
        WaveFormat format;
        QByteArray handedOver; // every byte the layer handed over, in order
        int64_t playedFrames = 0;
        int drops = 0;       // resets that reached the device
        bool closed = false; // the back end has been destroyed
    };
    // Every device opened so far, in the order of opening.
    std::vector<Record> devices() const;
    int openAttempts() const;
    // Calls of callAfter() not yet due.
    int timersWaiting() const { return int(m_timers.size()); }

private:
    class Device;
    friend class Device;
    bool settledLocked() const;
    void postDueTimers();

    struct Timer {
        int64_t due = 0; // microseconds
        QPointer<QObject> receiver;
        std::function<void()> callback;
    };
    std::vector<Timer> m_timers; // the test thread's alone

    const int64_t m_capacityFrames;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int64_t m_now = 0;    // microseconds
    uint64_t m_epoch = 0; // moves of the clock
    std::vector<Record> m_records;
    std::vector<Device *> m_open;
    WaveResult m_openResult = WaveResult::NoError;
    int m_prepareCountdown = 0;
    WaveResult m_prepareResult = WaveResult::NoError;
    int m_openAttempts = 0;
};

} // namespace platform

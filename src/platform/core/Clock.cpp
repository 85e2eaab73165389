/*
 * Computes each reading from a base pair, a real time and the clock reading at that moment, plus
 * the real time since then multiplied by the scale. The setters move that base under one mutex, so
 * a change of scale or mode starts from the current reading.
 */
#include "platform/core/Clock.h"

#include <QElapsedTimer>

#include <cmath>
#include <mutex>

namespace platform {

namespace {
struct ClockState {
    std::mutex lock;
    QElapsedTimer real;       // monotonic
    long long baseRealNs = 0; // real reading at the last rebase
    double baseSeconds = 0.0; // clock reading at the last rebase
    double scale = 1.0;
    bool manual = false;
    ClockState() { real.start(); }

    double readLocked() const
    {
        if (manual)
            return baseSeconds;
        // With scale 10, half a real second after a rebase at 20.0 reads 25.0.
        const double realSeconds = double(real.nsecsElapsed() - baseRealNs) / 1e9;
        return baseSeconds + realSeconds * scale;
    }
    void rebaseLocked(double seconds)
    {
        baseRealNs = real.nsecsElapsed();
        baseSeconds = seconds;
    }
};

ClockState &state()
{
    static ClockState s;
    return s;
}
} // namespace

double Clock::now()
{
    auto &s = state();
    std::lock_guard guard(s.lock);
    return s.readLocked();
}

void Clock::setTimeScale(double factor)
{
    // Written as a negation so that NaN is refused too.
    if (!(factor > 0.0))
        return;
    auto &s = state();
    std::lock_guard guard(s.lock);
    // Rebased while the old scale still holds; otherwise the time already passed would be counted
    // again at the new factor.
    s.rebaseLocked(s.readLocked());
    s.scale = factor;
}

double Clock::timeScale()
{
    auto &s = state();
    std::lock_guard guard(s.lock);
    return s.scale;
}

void Clock::setNow(double seconds)
{
    auto &s = state();
    std::lock_guard guard(s.lock);
    s.rebaseLocked(seconds);
}

void Clock::setManual(bool manual)
{
    auto &s = state();
    std::lock_guard guard(s.lock);
    // Read before the flag changes, because readLocked() picks its formula by it.
    const double reading = s.readLocked();
    s.manual = manual;
    s.rebaseLocked(reading);
}

bool Clock::isManual()
{
    auto &s = state();
    std::lock_guard guard(s.lock);
    return s.manual;
}

void Clock::advanceTo(double seconds)
{
    auto &s = state();
    std::lock_guard guard(s.lock);
    if (s.manual && seconds > s.baseSeconds)
        s.baseSeconds = seconds;
}

long long Clock::realMilliseconds(double clockSeconds)
{
    if (!(clockSeconds > 0.0))
        return 0;
    // Rounded up so a wait never ends early: 0.0015 s at scale 1 gives 2 ms. timeScale() takes the
    // mutex itself.
    return static_cast<long long>(std::ceil(clockSeconds / timeScale() * 1000.0));
}

} // namespace platform

#include "platform/core/Clock.h"

#include <QElapsedTimer>

#include <cmath>
#include <mutex>

namespace platform {

namespace {
struct ClockState {
    std::mutex lock;
    QElapsedTimer real;            // monotonic
    long long baseRealNs = 0;      // real reading at the last rebase
    double baseSeconds = 0.0;      // clock reading at the last rebase
    double scale = 1.0;
    ClockState() { real.start(); }

    double readLocked() const
    {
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
    if (!(factor > 0.0))
        return;
    auto &s = state();
    std::lock_guard guard(s.lock);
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

long long Clock::realMilliseconds(double clockSeconds)
{
    if (!(clockSeconds > 0.0))
        return 0;
    return static_cast<long long>(std::ceil(clockSeconds / timeScale() * 1000.0));
}

} // namespace platform

#include "platform/core/TimedWait.h"

#include "platform/core/Clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cmath>

namespace platform {

void timedWait(double lengthSeconds, const std::function<bool()> &stopEarly)
{
    waitUntil(Clock::now() + lengthSeconds, stopEarly);
}

void waitUntil(double clockSeconds, const std::function<bool()> &stopEarly)
{
    if (stopEarly && stopEarly())
        return;
    if (Clock::isManual()) {
        // A stopped clock (tests): the events due now run, then the wait is
        // over exactly at its end.
        runPendingEvents();
        Clock::advanceTo(clockSeconds);
        return;
    }
    // The timer only wakes the event processing up; the clock decides when
    // the wait is over. Events are processed directly rather than in a
    // nested event loop: a nested loop returns at once once the program has
    // been asked to end, and the wait would then spin.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    wakeUp.setTimerType(Qt::PreciseTimer);
    for (double left = clockSeconds - Clock::now(); left > 0.0; left = clockSeconds - Clock::now()) {
        if (!wakeUp.isActive())
            wakeUp.start(int(std::min<long long>(Clock::realMilliseconds(left), 1000)));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (stopEarly && stopEarly())
            return;
    }
}

double secondAlignedEnd(double now)
{
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    return std::nearbyint(now) + 1.0;
}

void runPendingEvents()
{
    QCoreApplication::processEvents();
}

} // namespace platform

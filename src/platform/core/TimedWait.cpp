#include "platform/core/TimedWait.h"

#include "platform/core/Clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cmath>

namespace platform {

void timedWait(double lengthSeconds)
{
    waitUntil(Clock::now() + lengthSeconds);
}

void waitUntil(double clockSeconds)
{
    if (Clock::isManual()) {
        // A stopped clock (tests): the events due now run, then the wait is
        // over exactly at its end.
        runPendingEvents();
        Clock::advanceTo(clockSeconds);
        return;
    }
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The timer is only a wake-up: the clock decides when the wait is over,
    // so an early wake-up (or another loop quitting ours) just waits again.
    for (double left = clockSeconds - Clock::now(); left > 0.0; left = clockSeconds - Clock::now()) {
        timer.start(int(std::min<long long>(Clock::realMilliseconds(left), 1000)));
        loop.exec();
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

#pragma once
// How well the UI thread answers while a test waits: runs the event loop
// until a condition holds (or a time-out passes) and measures the longest
// time that went by without the loop turning, as a user would feel it.

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace testsupport {

struct Answering {
    bool done = false;       // the condition held in time
    qint64 longestGapMs = 0; // the longest stretch without events
    qint64 elapsedMs = 0;    // until the condition held, or the time-out
};

// Measures from now. A wait of 10 ms at a time: an idle loop shows gaps of
// about that.
template <class Done>
Answering answerUntil(Done &&done, int timeoutMs)
{
    Answering a;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    for (;;) {
        QTest::qWait(10);
        const qint64 now = clock.elapsed();
        a.longestGapMs = std::max(a.longestGapMs, now - last);
        last = now;
        if (done()) {
            a.done = true;
            break;
        }
        if (now >= timeoutMs)
            break;
    }
    a.elapsedMs = clock.elapsed();
    return a;
}

// The longest time the event loop went without running since the watch
// was made, wherever it ran (in a dialog's or a processing window's own
// loop too): a timer every 10 ms notes each time it fires. A call that
// holds the UI thread shows as a gap as long as the call.
class LoopWatch {
public:
    LoopWatch()
    {
        m_clock.start();
        QObject::connect(&m_timer, &QTimer::timeout, [this] { note(); });
        m_timer.start(10);
    }
    qint64 longestGapMs()
    {
        note();
        return m_longest;
    }

private:
    void note()
    {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

} // namespace testsupport

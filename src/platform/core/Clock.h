#pragma once
// The program's clock for timed waits, fades and remaining-time displays.
//
// Monotonic: it never goes back and does not wrap at midnight, so a wait
// always ends after its length. Its unit is the second (double). Tests may
// run it faster than real time (setTimeScale), put it at a chosen reading
// (setNow), for instance just before a whole second, or stop it so that it
// moves only when a wait moves it (setManual): each wait then runs the
// pending events once and ends at once, exactly at its end.
//
// Any thread may read it; the test setters are meant for the UI thread.

namespace platform {

class Clock {
public:
    // Seconds since the clock's start (the first use in this process), plus
    // whatever setNow() moved it by.
    static double now();

    // Clock seconds that pass per real second (1 unless a test changes it).
    // The reading stays continuous across a change. A factor <= 0 is ignored.
    static void setTimeScale(double factor);
    static double timeScale();

    // Makes the clock read `seconds` now and run on from there (tests).
    static void setNow(double seconds);

    // Stops the clock at its reading (true) or lets it run on from there
    // with real time (false). Tests only.
    static void setManual(bool manual);
    static bool isManual();

    // Moves a stopped clock forward to `seconds` (never back); a running
    // clock is not moved.
    static void advanceTo(double seconds);

    // Real milliseconds that `clockSeconds` of clock time take at the current
    // scale, rounded up (0 for a length <= 0).
    static long long realMilliseconds(double clockSeconds);
};

} // namespace platform

#pragma once
// Timed waits that keep the program alive.
//
// A wait runs a nested event loop, woken by a timer, until the program's
// clock (Clock) has advanced by the wait's length: windows repaint and
// events are handled meanwhile; nothing sleeps and nothing spins. Lengths
// are clock seconds, so a test that speeds up the clock shortens every wait;
// on a stopped clock (Clock::setManual) a wait runs the pending events once
// and moves the clock to its end.
//
// A wait given `stopEarly` also ends as soon as that returns true (it is
// asked after each pass of events): a wait that only paces what a person
// sees need not hold up a program that is told to end.
//
// UI thread only (a QCoreApplication must exist).

#include <functional>

namespace platform {

// Waits until `lengthSeconds` of clock time have passed since the call.
void timedWait(double lengthSeconds, const std::function<bool()> &stopEarly = {});

// Waits until the clock reads at least `clockSeconds`; returns at once when
// it already does.
void waitUntil(double clockSeconds, const std::function<bool()> &stopEarly = {});

// The clock reading at which the start-up's second-aligned wait ends: the
// whole second after `now` rounded to the nearest second, halves to even
// (10.4 -> 11, 10.5 -> 11, 11.5 -> 13). The wait lasts 0.5 to 1.5 s.
double secondAlignedEnd(double now);

// Runs the events that are pending now, once.
void runPendingEvents();

} // namespace platform

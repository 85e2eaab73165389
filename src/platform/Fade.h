#pragma once
// Window fades by window opacity, timed on the program's clock.
//
// Transparency is given in percent (0 opaque, 100 invisible). A fade runs
// for its length in clock seconds; at each step the opacity follows the
// elapsed time and pending events run (the timed wait, no spinning).
// Where the platform cannot make a window translucent (the offscreen
// platform, some window managers) the window simply stays as it is and the
// fade still takes its time.
//
// UI thread only.

#include <functional>
#include <optional>

class QWidget;

namespace platform {

// The length of the start-up fades, in clock seconds.
inline constexpr double FadeSeconds = 0.5;

// The opacity byte for transparency `percent`: (1 - percent/100) x 255,
// rounded to the nearest with halves to even. No value when `percent` lies
// outside 0..100: such a step is skipped.
std::optional<int> fadeAlpha(double percent);

// The fade loop: from `fromPercent` to `toPercent` transparency over
// `lengthSeconds`; sets nothing after its last step. With `stopEarly` the
// loop also ends as soon as that returns true (platform::timedWait).
void runFade(QWidget &window, int fromPercent, int toPercent, double lengthSeconds,
             const std::function<bool()> &stopEarly = {});

// Fade-in of a window that is not shown yet: disables it, shows it fully
// transparent, fades to opaque, sets full opacity, enables it again and runs
// pending events once.
void fadeIn(QWidget &window, const std::function<bool()> &stopEarly = {});

// Fade-out: disables the window and fades it to invisible. The caller closes
// it afterwards.
void fadeOut(QWidget &window, const std::function<bool()> &stopEarly = {});

} // namespace platform

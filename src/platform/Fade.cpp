/*
 * Each step's opacity comes from the clock, not from a step count, so a delayed step lands further
 * along instead of lengthening the fade.
 */
#include "platform/Fade.h"

#include "platform/core/Clock.h"
#include "platform/core/TimedWait.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Real time between two steps of a fade.
constexpr double StepRealSeconds = 0.02;

void setAlpha(QWidget &window, int alpha)
{
    window.setWindowOpacity(double(alpha) / 255.0);
}
} // namespace

std::optional<int> fadeAlpha(double percent)
{
    // Written as a negation so that NaN is refused too.
    if (!(percent >= 0.0 && percent <= 100.0))
        return std::nullopt;
    return int(std::nearbyint((1.0 - percent / 100.0) * 255.0));
}

void runFade(QWidget &window, int fromPercent, int toPercent, double lengthSeconds,
             const std::function<bool()> &stopEarly)
{
    const double start = Clock::now();
    const double end = start + lengthSeconds;
    for (double t = start; t < end; t = Clock::now()) {
        // From 100 to 0 over 0.5 s, 0.1 s in gives 80 percent, alpha 51.
        const double p = fromPercent + (toPercent - fromPercent) * (t - start) / lengthSeconds;
        if (const auto alpha = fadeAlpha(p))
            setAlpha(window, *alpha);
        waitUntil(std::min(end, Clock::now() + StepRealSeconds * Clock::timeScale()), stopEarly);
        if (stopEarly && stopEarly())
            return;
    }
}

void fadeIn(QWidget &window, const std::function<bool()> &stopEarly)
{
    window.setEnabled(false);
    setAlpha(window, 0);
    window.show();
    runFade(window, 100, 0, FadeSeconds, stopEarly);
    // The loop's last step falls short of the end, and stopEarly may cut it anywhere, so full
    // opacity is set here.
    setAlpha(window, 255);
    window.setEnabled(true);
    runPendingEvents();
}

void fadeOut(QWidget &window, const std::function<bool()> &stopEarly)
{
    window.setEnabled(false);
    runFade(window, 0, 100, FadeSeconds, stopEarly);
}

} // namespace platform

// The program's clock, its timed waits and the window fades.

#include "platform/Fade.h"
#include "platform/core/Clock.h"
#include "platform/core/TimedWait.h"

#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>

using platform::Clock;

namespace {

// Most tests stop the clock, so that every wait ends exactly at its end and
// nothing depends on how fast the machine is.
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::setTimeScale(1.0);
        Clock::setManual(true);
    }
    void TearDown() override
    {
        Clock::setManual(false);
        Clock::setTimeScale(1.0);
    }
};

TEST(RunningClockTest, RunsAtItsScaleWithoutGoingBack)
{
    Clock::setNow(50.0);
    const double before = Clock::now();
    Clock::setTimeScale(1000.0);
    const double switched = Clock::now();
    EXPECT_GE(switched, before);
    EXPECT_EQ(Clock::timeScale(), 1000.0);
    Clock::setTimeScale(0.0); // ignored
    EXPECT_EQ(Clock::timeScale(), 1000.0);
    QThread::msleep(20);
    EXPECT_GE(Clock::now() - switched, 20.0 * 0.99) << "20 ms of real time are 20 s of clock time";
    Clock::setTimeScale(1.0);
}

TEST(RunningClockTest, ATimedWaitLastsAtLeastItsLengthAndRunsEvents)
{
    Clock::setTimeScale(20.0);
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    const double start = Clock::now();
    platform::timedWait(1.0);
    EXPECT_GE(Clock::now() - start, 1.0);
    EXPECT_TRUE(ran);
    Clock::setTimeScale(1.0);
}

// A wait that only paces what a person sees ends as soon as the program is
// told to end: the event that says so ends it, whatever is left of it.
TEST(RunningClockTest, AWaitGivenAStopEndsWithTheEventThatStopsIt)
{
    bool stop = false;
    QTimer::singleShot(20, [&] { stop = true; });
    const double start = Clock::now();
    platform::timedWait(60.0, [&] { return stop; });
    EXPECT_TRUE(stop);
    EXPECT_LT(Clock::now() - start, 30.0);
    // Already told: no wait at all, no fade either.
    const double again = Clock::now();
    platform::waitUntil(again + 60.0, [] { return true; });
    QWidget window;
    platform::fadeIn(window, [] { return true; });
    EXPECT_LT(Clock::now() - again, 30.0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowOpacity(), 1.0);
}

TEST_F(ClockTest, AStoppedClockMovesOnlyWithTheWaits)
{
    Clock::setNow(5.0);
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    EXPECT_EQ(Clock::now(), 5.0);
    platform::timedWait(1.0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(Clock::now(), 6.0);
    Clock::advanceTo(5.5); // never back
    EXPECT_EQ(Clock::now(), 6.0);
}

TEST_F(ClockTest, AWaitAcrossWhatWasMidnightEndsAfterItsLength)
{
    // The clock does not wrap: a reading just below a day goes on above it.
    Clock::setNow(86399.8);
    platform::timedWait(0.5);
    EXPECT_DOUBLE_EQ(Clock::now(), 86400.3);
}

struct AlignedCase {
    double now;
    double wait;
};
std::ostream &operator<<(std::ostream &os, const AlignedCase &c)
{
    return os << "now " << c.now;
}

// A stopped clock that only waits move: exact readings whatever the load.
class ManualClockTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setManual(true); }
    void TearDown() override { Clock::setManual(false); }
};

class SecondAlignedTest : public ManualClockTest, public ::testing::WithParamInterface<AlignedCase> {};

TEST_P(SecondAlignedTest, WaitsUntilTheSecondAfterNowRoundedHalfToEven)
{
    const AlignedCase c = GetParam();
    EXPECT_DOUBLE_EQ(platform::secondAlignedEnd(c.now) - c.now, c.wait);

    // The same wait on the clock, put at that reading first.
    Clock::setNow(c.now);
    platform::waitUntil(platform::secondAlignedEnd(Clock::now()));
    EXPECT_DOUBLE_EQ(Clock::now() - c.now, c.wait);
}

INSTANTIATE_TEST_SUITE_P(Table, SecondAlignedTest,
                         ::testing::Values(AlignedCase{10.4, 0.6}, AlignedCase{10.5, 0.5}, AlignedCase{11.5, 1.5},
                                           AlignedCase{10.0, 1.0}, AlignedCase{10.6, 1.4}, AlignedCase{12.5, 0.5}));

struct AlphaCase {
    double percent;
    int alpha; // -1: the step is skipped
};
std::ostream &operator<<(std::ostream &os, const AlphaCase &c)
{
    return os << "p " << c.percent;
}

class FadeAlphaTest : public ::testing::TestWithParam<AlphaCase> {};

TEST_P(FadeAlphaTest, OpacityByteRoundsHalfToEvenAndSkipsOutOfRange)
{
    const auto alpha = platform::fadeAlpha(GetParam().percent);
    if (GetParam().alpha < 0)
        EXPECT_FALSE(alpha.has_value());
    else
        EXPECT_EQ(alpha.value_or(-1), GetParam().alpha);
}

INSTANTIATE_TEST_SUITE_P(Table, FadeAlphaTest,
                         ::testing::Values(AlphaCase{0.0, 255}, AlphaCase{100.0, 0}, AlphaCase{50.0, 128},
                                           AlphaCase{25.0, 191}, AlphaCase{99.9, 0}, AlphaCase{-0.01, -1},
                                           AlphaCase{100.01, -1}));

TEST_F(ManualClockTest, FadeInShowsDisabledThenEndsOpaqueAndEnabled)
{
    QWidget window;
    bool enabledDuringFade = true;
    bool visibleDuringFade = false;
    QTimer::singleShot(0, [&] {
        enabledDuringFade = window.isEnabled();
        visibleDuringFade = window.isVisible();
    });
    const double start = Clock::now();
    platform::fadeIn(window);
    EXPECT_DOUBLE_EQ(Clock::now() - start, platform::FadeSeconds);
    EXPECT_FALSE(enabledDuringFade);
    EXPECT_TRUE(visibleDuringFade);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isEnabled());
    EXPECT_DOUBLE_EQ(window.windowOpacity(), 1.0);
}

TEST_F(ManualClockTest, FadeOutDisablesAndLeavesTheWindowNearlyInvisible)
{
    QWidget window;
    window.show();
    const double start = Clock::now();
    platform::fadeOut(window);
    EXPECT_DOUBLE_EQ(Clock::now() - start, platform::FadeSeconds);
    EXPECT_FALSE(window.isEnabled());
    // The last step is taken just before the end: nearly invisible.
    EXPECT_LT(window.windowOpacity(), 0.1);
}

} // namespace

// The integer "nearest of a ratio, halves to even" against its definition:
// every small numerator and denominator, then values whose products need
// the whole 64 bits, where floating point would round wrongly.

#include "platform/core/Rounding.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using platform::nearestRatio;
using platform::roundHalfEven;

TEST(NearestRatio, EqualsTheFloatingPointDefinitionOnEverySmallValue)
{
    for (int64_t d = 1; d <= 200; ++d)
        for (int64_t n = -2000; n <= 2000; ++n)
            ASSERT_EQ(nearestRatio(n, d), int64_t(roundHalfEven(double(n) / double(d)))) << n << " / " << d;
}

TEST(NearestRatio, HalvesGoToTheEvenNeighbour)
{
    EXPECT_EQ(nearestRatio(5, 2), 2);
    EXPECT_EQ(nearestRatio(7, 2), 4);
    EXPECT_EQ(nearestRatio(-5, 2), -2);
    EXPECT_EQ(nearestRatio(-7, 2), -4);
    EXPECT_EQ(nearestRatio(50, 20), 2); // 2.5
    EXPECT_EQ(nearestRatio(30, 20), 2); // 1.5
    EXPECT_EQ(nearestRatio(10, 20), 0); // 0.5
    EXPECT_EQ(nearestRatio(11, 20), 1); // 0.55
}

TEST(NearestRatio, StaysExactWhereDoublesLoseTheLastDigits)
{
    // A 32-bit frame count times a 32-bit second count: beyond 2^53.
    const int64_t frames = 4294967295LL;
    const int64_t seconds = 2147483647LL;
    EXPECT_EQ(nearestRatio(frames * seconds, seconds), frames);
    EXPECT_EQ(nearestRatio(frames * seconds, frames), seconds);
    // 1.5 and a hair either side of it, which doubles cannot tell apart.
    const int64_t q = int64_t(1) << 62;
    const int64_t threeHalves = 3 * (int64_t(1) << 61);
    EXPECT_EQ(nearestRatio(threeHalves - 1, q), 1);
    EXPECT_EQ(nearestRatio(threeHalves, q), 2);
    EXPECT_EQ(nearestRatio(threeHalves + 1, q), 2);
    EXPECT_EQ(nearestRatio(5 * (int64_t(1) << 60), int64_t(1) << 61), 2) << "2.5 -> 2";
    EXPECT_EQ(nearestRatio(q + 1, 2), (int64_t(1) << 61)) << "2^61 + 0.5 -> the even 2^61";
    EXPECT_EQ(nearestRatio(INT64_MAX, INT64_MAX), 1);
    EXPECT_EQ(nearestRatio(INT64_MAX - 1, INT64_MAX), 1);
    EXPECT_EQ(nearestRatio(INT64_MAX / 2, INT64_MAX), 0); // just below a half
}

} // namespace

// The integer forms of the halves and quarters, over their whole domains,
// against the floating-point definitions they stand for.

#include "engine/core/SampleMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace engine::math;

TEST(SampleMath, Halves)
{
    for (int32_t t = -2 * 65536; t <= 2 * 65536; ++t)
        ASSERT_EQ(halfEven2(t), int32_t(std::nearbyint(t / 2.0))) << t;
}

TEST(SampleMath, Quarters)
{
    for (int32_t t = -4 * 65536; t <= 4 * 65536; ++t)
        ASSERT_EQ(halfEven4(t), int32_t(std::nearbyint(t / 4.0))) << t;
}

TEST(SampleMath, DivisionsBy257And514)
{
    for (int32_t h = 0; h < 65792; ++h)
        ASSERT_EQ(floorDiv257(h), h / 257) << h;
    for (int32_t n = 0; n <= 65535; ++n)
        ASSERT_EQ(nearest257(n), int32_t(std::nearbyint(n / 257.0))) << n;
    for (int32_t n = 0; n <= 131071; ++n)
        ASSERT_EQ(halfEven514(n), int32_t(std::nearbyint(n / 514.0))) << n;
}

} // namespace

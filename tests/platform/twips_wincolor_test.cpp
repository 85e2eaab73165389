/*
 * Checks the rounding, unit and colour conversions against fixed inputs and results. The pixel
 * conversions divide by 15 and settle ties to even, so the rounding test covers the rule the unit
 * tests build on. The colour tests use 32-bit numbers whose top byte says how to read the rest: 0
 * for an RGB value, 0x80 for an index into the palette. The tests share no state and can run in
 * any order.
 */
#include "platform/WinColor.h"
#include "platform/core/Twips.h"

#include <QPalette>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

// A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.5001 is no tie and gives
// 3. 1e300 must come back unchanged, which rules out rounding through an integer type.
TEST(Twips, RoundHalfEven)
{
    const struct {
        double in, out;
    } cases[] = {{0.5, 0.0},     {1.5, 2.0},     {2.5, 2.0},   {3.5, 4.0},    {67.5, 68.0},
                 {-0.5, 0.0},    {-1.5, -2.0},   {-2.5, -2.0}, {2.4999, 2.0}, {2.5001, 3.0},
                 {100.5, 100.0}, {101.5, 102.0}, {-7.2, -7.0}, {1e300, 1e300}};
    for (const auto &c : cases)
        EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
    EXPECT_TRUE(std::isnan(roundHalfEven(std::nan(""))));
}

TEST(Twips, NearestInt32ReportsOverflow)
{
    // The range applies after rounding: 2147483647.4 rounds to the largest int32 and is kept,
    // 2147483647.6 rounds to 2147483648 and gives no value.
    EXPECT_EQ(nearestInt32(2147483647.4), 2147483647);
    EXPECT_FALSE(nearestInt32(2147483647.6).has_value());
    EXPECT_EQ(nearestInt32(-2147483648.0), std::numeric_limits<std::int32_t>::min());
    EXPECT_FALSE(nearestInt32(-2147483649.0).has_value());
    EXPECT_FALSE(nearestInt32(std::nan("")).has_value());
    EXPECT_FALSE(nearestInt32(std::numeric_limits<double>::infinity()).has_value());
}

TEST(Twips, BothWays)
{
    EXPECT_EQ(TwipsPerPixel, 15);
    EXPECT_EQ(twipsToPixels(8), 1); // 8/15 px
    EXPECT_EQ(twipsToPixels(7), 0);
    EXPECT_EQ(twipsToPixels(1455), 97);
    EXPECT_EQ(twipsToPixels(67.5), 4); // 4.5 -> even
    EXPECT_EQ(twipsToPixels(68), 5);   // 4.53
    EXPECT_EQ(twipsToPixels(-15), -1);
    // Too large a value is clamped and NaN becomes 0, where nearestInt32 gives no value.
    EXPECT_EQ(twipsToPixels(1e30), std::numeric_limits<int>::max());
    EXPECT_EQ(twipsToPixels(std::nan("")), 0);
    EXPECT_EQ(pixelsToTwips(97), 1455);
    EXPECT_EQ(pixelsToTwips(-2), -30);
    EXPECT_EQ(pixelsToTwips(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
    EXPECT_EQ(twipsRectToPixels(120, 68, 240, 240), QRect(8, 5, 16, 16));
    EXPECT_EQ(twipsSizeToPixels(1830, 720), QSize(122, 48));
    EXPECT_EQ(twipsToPixels(135, 83), QPoint(9, 6));
}

TEST(WinColor, RgbNumbersAreBgr)
{
    EXPECT_EQ(fromWinColor(0x00FF0000u), QColor(0, 0, 255));
    EXPECT_EQ(fromWinColor(0x000000FFu), QColor(255, 0, 0));
    EXPECT_EQ(fromWinColor(0x00E0E0E0u), QColor(224, 224, 224));
    EXPECT_EQ(fromWinColor(0x00808080u), QColor(128, 128, 128));
    EXPECT_EQ(fromWinColor(0x00123456u), QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(toWinColor(QColor(0x56, 0x34, 0x12)), 0x00123456u);
    // Alpha is dropped, and an invalid QColor below gives 0, the same number as black.
    EXPECT_EQ(toWinColor(QColor(0, 0, 255, 10)), 0x00FF0000u);
    EXPECT_EQ(winRgb(255, 0, 0), 0x000000FFu);
    EXPECT_EQ(toWinColor(QColor()), 0u);
}

TEST(WinColor, SystemColoursFollowThePalette)
{
    // Each role gets its own colour, so a mixed-up index shows. Index 0x11 must read the Disabled
    // group, not the Active one.
    QPalette pal;
    pal.setColor(QPalette::Active, QPalette::Button, QColor(1, 2, 3));
    pal.setColor(QPalette::Active, QPalette::HighlightedText, QColor(4, 5, 6));
    pal.setColor(QPalette::Active, QPalette::Highlight, QColor(7, 8, 9));
    pal.setColor(QPalette::Active, QPalette::Base, QColor(10, 11, 12));
    pal.setColor(QPalette::Active, QPalette::Text, QColor(13, 14, 15));
    pal.setColor(QPalette::Active, QPalette::ButtonText, QColor(16, 17, 18));
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(19, 20, 21));
    EXPECT_TRUE(isSystemColor(syscolor::ButtonFace));
    EXPECT_FALSE(isSystemColor(0x00FF0000u));
    EXPECT_EQ(fromWinColor(0x8000000Fu, pal), QColor(1, 2, 3));
    EXPECT_EQ(fromWinColor(0x8000000Eu, pal), QColor(4, 5, 6));
    EXPECT_EQ(fromWinColor(0x8000000Du, pal), QColor(7, 8, 9));
    EXPECT_EQ(fromWinColor(0x80000005u, pal), QColor(10, 11, 12));
    EXPECT_EQ(fromWinColor(0x80000008u, pal), QColor(13, 14, 15));
    EXPECT_EQ(fromWinColor(0x80000012u, pal), QColor(16, 17, 18));
    EXPECT_EQ(fromWinColor(0x80000011u, pal), QColor(19, 20, 21));
    for (unsigned i = 0; i <= 30; ++i) {
        if (i != 25) {
            EXPECT_TRUE(fromWinColor(SystemColorFlag | i, pal).isValid()) << i;
        }
    }
}

TEST(WinColor, NumbersThatNameNoColour)
{
    EXPECT_FALSE(fromWinColor(0x80000019u).isValid()); // unused index
    EXPECT_FALSE(fromWinColor(0x800000FFu).isValid());
    // The low byte alone would be the valid index 0x0F; the stray bit above it must still be
    // refused.
    EXPECT_FALSE(fromWinColor(0x8000010Fu).isValid());
    EXPECT_FALSE(fromWinColor(0x01000000u).isValid());
    EXPECT_FALSE(fromWinColor(0xFFFFFFFFu).isValid());
}

// Where a window opens: at its saved position on some screen, else centred
// on the primary screen. The test desktop has an 800 x 600 primary screen
// at (0, 0) and a 3840 x 2160 screen to its right.

#include "platform/WindowPlacement.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include <limits>

namespace {

struct Case {
    const char *name;
    bool isSet;
    int64_t left, top; // twips
    bool placed;
    QPoint expected; // when placed
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class Placement : public ::testing::TestWithParam<Case> {};

TEST_P(Placement, SavedOrCentred)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    const Case &c = GetParam();
    QWidget window;
    window.resize(200, 100);
    window.move(5, 5);
    EXPECT_EQ(platform::placeWindow(window, c.isSet, c.left, c.top), c.placed);
    if (c.placed) {
        EXPECT_EQ(window.pos(), c.expected);
    } else {
        const QRect primary = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(window.frameGeometry().center(), primary.center());
    }
}

const Case cases[] = {
    {"NotSet", false, 1500, 1500, false, {}},
    {"OnThePrimaryScreen", true, 1500, 3000, true, {100, 200}},
    {"NearestPixel", true, 22, 23, true, {1, 2}}, // 1.47 and 1.53 px
    {"OnTheSecondScreen", true, 40000, 300, true, {2667, 20}},
    // Placed there, then moved in so that its title bar can be reached.
    {"PartlyOnAScreen", true, -2250, -750, true, {0, 0}},
    {"PastTheRightEdge", true, 10200, 7500, true, {600, 500}},
    {"AcrossBothScreens", true, 11250, 300, true, {600, 20}},
    {"BelowEveryScreen", true, 0, 40000, false, {}},
    {"LeftOfEveryScreen", true, -4500, 0, false, {}},
    {"FarBeyond", true, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), false, {}},
};

INSTANTIATE_TEST_SUITE_P(Windows, Placement, ::testing::ValuesIn(cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A size saved on a larger screen: the window shrinks to the room of the
// screen it lands on, then moves inside it; never below its minimum size.
struct SizeCase {
    const char *name;
    QSize saved;
    QSize minimum;
    int64_t left, top; // twips
    QRect expected;
};

class PlacementSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PlacementSize, FitsItsScreen)
{
    const SizeCase &c = GetParam();
    QWidget window;
    window.setMinimumSize(c.minimum);
    window.resize(c.saved);
    platform::placeWindow(window, true, c.left, c.top);
    EXPECT_EQ(window.frameGeometry(), c.expected);
}

const SizeCase sizeCases[] = {
    {"HugeOnThePrimaryScreen", {999999, 999999}, {100, 100}, 600, 450, {0, 0, 800, 600}},
    {"LargeMonitorSizeOnTheSmallScreen", {2560, 1400}, {632, 434}, 1500, 1500, {0, 0, 800, 600}},
    {"TallerOnly", {300, 900}, {100, 100}, 1500, 1500, {100, 0, 300, 600}},
    {"LargeOnTheLargeScreenStays", {2560, 1400}, {632, 434}, 15000, 1500, {1000, 100, 2560, 1400}},
    {"HugeOnTheLargeScreen", {999999, 999999}, {632, 434}, 15000, 1500, {800, 0, 3840, 2160}},
    {"MinimumWinsOverTheScreen", {900, 700}, {850, 650}, 1500, 1500, {0, 0, 850, 650}},
};

INSTANTIATE_TEST_SUITE_P(Windows, PlacementSize, ::testing::ValuesIn(sizeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A placed window that the program grows afterwards (a fixed size raised,
// a minimum size raised) stays whole on its screen: it moves up and left
// just enough, and keeps its new size.
struct GrowthCase {
    const char *name;
    QPoint at; // pixels, on the primary screen
    std::function<void(QWidget &)> grow;
    QRect expected;
};

void PrintTo(const GrowthCase &c, std::ostream *os)
{
    *os << c.name;
}

class PlacedGrowth : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(PlacedGrowth, StaysOnItsScreen)
{
    const GrowthCase &c = GetParam();
    QWidget window;
    window.resize(200, 100);
    platform::placeWindow(window, true, c.at.x() * 15, c.at.y() * 15);
    window.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(window.pos(), c.at);
    c.grow(window);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.frameGeometry(), c.expected);
}

// The test desktop draws a 2-pixel frame around each window once shown.
const GrowthCase growthCases[] = {
    {"FixedHeightRaised", {500, 400}, [](QWidget &w) { w.setFixedSize(200, 300); }, {500, 296, 204, 304}},
    {"MinimumRaised", {500, 400}, [](QWidget &w) { w.setMinimumSize(350, 250); }, {446, 346, 354, 254}},
    {"ResizedWithinRoom", {100, 100}, [](QWidget &w) { w.resize(300, 200); }, {100, 100, 304, 204}},
    {"LargerThanTheScreen", {100, 100}, [](QWidget &w) { w.resize(900, 700); }, {0, 0, 800, 600}},
};

INSTANTIATE_TEST_SUITE_P(Windows, PlacedGrowth, ::testing::ValuesIn(growthCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PlacementRule, APairSummingToZeroIsNotSet)
{
    EXPECT_FALSE(platform::isPositionSet(0, 0));
    EXPECT_FALSE(platform::isPositionSet(-300, 300));
    EXPECT_TRUE(platform::isPositionSet(0, 15));
    // Summed without overflow: two large halves do not wrap to 0.
    EXPECT_TRUE(platform::isPositionSet(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()));
}

} // namespace

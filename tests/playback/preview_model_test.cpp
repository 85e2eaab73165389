// The preview's position, selection, clock and balance without the window:
// seconds and frames, ticks and status text, markers and the two selection
// buttons, the clock's bitmap numbers and colour, the balance's volume word.

#include "playback/core/PreviewModel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using namespace playback;

// The two mappings are each other's inverse on the scale of total frames to duration: second x
// frames / duration one way, frame x duration / frames the other. Second 15 of 30 s is 15 x
// 1323000 / 30 = 661500.
TEST(PreviewMapping, SecondsAndFramesRoundToTheNearestHalvesToEven)
{
    // 30 s at 44.1 kHz.
    const int64_t n = 30 * 44100;
    EXPECT_EQ(frameOfSecond(15, n, 30), 661500);
    EXPECT_EQ(frameOfSecond(0, n, 30), 0);
    EXPECT_EQ(frameOfSecond(30, n, 30), n);
    // 12.5 x 44100 is 551250, a whole number, so the cast loses nothing and the mapping meets an
    // exact half. 12.5 tells halves-to-even from rounding up, 13.5 tells it from cutting off.
    EXPECT_EQ(secondOfFrame(int64_t(12.5 * 44100), n, 30), 12); // 12.5: the even neighbour
    EXPECT_EQ(secondOfFrame(int64_t(13.5 * 44100), n, 30), 14);
    EXPECT_EQ(secondOfFrame(int64_t(19.5 * 44100), n, 30), 20);
    // A file of 3 frames shown as 1 second: frame 1 of 3 is 0.33 s.
    EXPECT_EQ(secondOfFrame(1, 3, 1), 0);
    EXPECT_EQ(secondOfFrame(2, 3, 1), 1);
    // Nothing divides by 0.
    EXPECT_EQ(frameOfSecond(5, n, 0), 0);
    // The first argument is 5 in both calls, so the 0 comes from the zero duration or frame count
    // and not from the position.
    EXPECT_EQ(secondOfFrame(5, 0, 30), 0);
    // The largest values stay exact.
    EXPECT_EQ(frameOfSecond(2147483647, 4294967295LL, 2147483647), 4294967295LL);
    // Both directions form the same product, 2^63 - 2^32 - 2^31 + 1, which only just fits int64_t.
    // Doubling it to look for a half would overflow, and a double could not hold it exactly.
    EXPECT_EQ(secondOfFrame(4294967295LL, 4294967295LL, 2147483647), 2147483647);
}

struct LengthCase {
    int32_t seconds;
    // The whole expected text in UTF-8, path included.
    const char *status;
    int32_t ticks;
};

// GoogleTest finds this by the argument's namespace, so it must stay beside the struct; without it
// a failing case is printed as raw bytes.
void PrintTo(const LengthCase &c, std::ostream *os)
{
    *os << c.seconds << " s";
}

class PreviewLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(PreviewLength, StatusTextAndTicks)
{
    const LengthCase &c = GetParam();
    EXPECT_EQ(previewStatusText(QStringLiteral("/music/song.wav"), c.seconds), QString::fromUtf8(c.status));
    EXPECT_EQ(tickFrequencyFor(c.seconds), c.ticks);
}

// Up to 10 s the tick frequency is 0. From 11 s the cases follow seconds / 20 with halves to even:
// 11 gives 0.55 and so 1, 30 gives 1.5 and so 2, 50 gives 2.5 and so 2 again. The hours do not
// wrap at a day: 90000 s reads 25:00:00.
INSTANTIATE_TEST_SUITE_P(Lengths, PreviewLength,
                         ::testing::Values(LengthCase{5, "/music/song.wav - 00:00:05 - [5 sec]", 0},
                                           LengthCase{10, "/music/song.wav - 00:00:10 - [10 sec]", 0},
                                           LengthCase{11, "/music/song.wav - 00:00:11 - [11 sec]", 1},
                                           LengthCase{30, "/music/song.wav - 00:00:30 - [30 sec]", 2},
                                           LengthCase{50, "/music/song.wav - 00:00:50 - [50 sec]", 2},
                                           LengthCase{205, "/music/song.wav - 00:03:25 - [205 sec]", 10},
                                           LengthCase{90000, "/music/song.wav - 25:00:00 - [90000 sec]", 4500}));

// ---- markers and selection ----

struct MarkerCase {
    const char *name;
    // A length of 0 is an empty selection, yet its start still counts as a marker.
    int32_t value, selStart, selLength;
    int32_t next, previous;
};

void PrintTo(const MarkerCase &c, std::ostream *os)
{
    *os << c.name;
}

class PreviewMarkers : public ::testing::TestWithParam<MarkerCase> {};

// Both calls are made on one position, and both answers are counted from the same Value.
TEST_P(PreviewMarkers, JumpToTheNextAndPreviousMarker)
{
    const MarkerCase &c = GetParam();
    PreviewPosition p;
    p.Duration = 30;
    p.Value = c.value;
    p.SelStart = c.selStart;
    p.SelLength = c.selLength;
    EXPECT_EQ(p.nextMarker(), c.next);
    EXPECT_EQ(p.previousMarker(), c.previous);
}

// The markers are 0, the selection's start and end, and the duration. Next is the nearest one
// strictly after the value, previous the nearest strictly before it, with 30 and 0 as the
// fallbacks. So from 20 with the selection 10..20, next skips 20 itself and gives 30, and previous
// gives 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewMarkers,
    ::testing::Values(MarkerCase{"NoSelectionMiddle", 12, 0, 0, 30, 0}, MarkerCase{"NoSelectionStart", 0, 0, 0, 30, 0},
                      MarkerCase{"NoSelectionEnd", 30, 0, 0, 30, 0}, MarkerCase{"Inside", 15, 10, 10, 20, 10},
                      MarkerCase{"After", 25, 10, 10, 30, 20}, MarkerCase{"Before", 5, 10, 10, 10, 0},
                      MarkerCase{"AtBegin", 10, 10, 10, 20, 0}, MarkerCase{"AtEnd", 20, 10, 10, 30, 10},
                      MarkerCase{"EmptyAt12", 12, 12, 0, 30, 0}, MarkerCase{"EmptyBefore", 8, 12, 0, 12, 0}),
    [](const auto &info) { return std::string(info.param.name); });

struct SelectionCase {
    const char *name;
    bool begin; // Begin_Selection, else End_Selection
    int32_t value, selStart, selLength;
    int32_t newStart, newLength;
    // Expected both as the call's return value and in SelectionValid afterwards.
    bool valid;
};

void PrintTo(const SelectionCase &c, std::ostream *os)
{
    *os << c.name;
}

class PreviewSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(PreviewSelection, MarkersSetTheSelection)
{
    const SelectionCase &c = GetParam();
    PreviewPosition p;
    p.Duration = 30;
    p.Value = c.value;
    p.SelStart = c.selStart;
    p.SelLength = c.selLength;
    // SelectionValid is a field of its own, so the setup must make it agree with the length.
    p.SelectionValid = c.selLength > 0;
    const bool valid = c.begin ? p.beginSelectionHere() : p.endSelectionHere();
    EXPECT_EQ(valid, c.valid);
    EXPECT_EQ(p.SelectionValid, c.valid);
    EXPECT_EQ(p.SelStart, c.newStart);
    EXPECT_EQ(p.SelLength, c.newLength);
    // Setting a marker leaves the play position where it was.
    EXPECT_EQ(p.Value, c.value);
}

// Each button keeps the other edge where it can. Begin at 12 in 10..20 keeps the end, so the
// length is 20 - 12 = 8; begin at 5 gives 15. Where the edges meet or cross, the selection
// collapses to length 0 at the new marker and is invalid: begin at 25 gives 25 and 0, end at 8
// before 10 gives 8 and 0.
INSTANTIATE_TEST_SUITE_P(Cases, PreviewSelection,
                         ::testing::Values(SelectionCase{"BeginInside", true, 12, 10, 10, 12, 8, true},
                                           SelectionCase{"BeginAfter", true, 25, 10, 10, 25, 0, false},
                                           SelectionCase{"BeginAtEnd", true, 20, 10, 10, 20, 0, false},
                                           SelectionCase{"BeginBefore", true, 5, 10, 10, 5, 15, true},
                                           SelectionCase{"BeginWithoutSelection", true, 7, 0, 0, 7, 0, false},
                                           SelectionCase{"EndAfterBegin", false, 20, 10, 0, 10, 10, true},
                                           SelectionCase{"EndBeforeBegin", false, 8, 10, 5, 8, 0, false},
                                           SelectionCase{"EndAtBegin", false, 10, 10, 5, 10, 0, false},
                                           SelectionCase{"EndFromNothing", false, 30, 0, 0, 0, 30, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Each direction steps twice from one second before its limit, so the second step has to be held:
// 2, 3, 3 and 1, 0, 0.
TEST(PreviewPositionSteps, WindStopsAtTheEnds)
{
    PreviewPosition p;
    p.Duration = 3;
    p.Value = 2;
    p.stepForward();
    p.stepForward();
    EXPECT_EQ(p.Value, 3);
    p.Value = 1;
    p.stepBack();
    p.stepBack();
    EXPECT_EQ(p.Value, 0);
}

TEST(PreviewPositionSteps, ResumeInsideTheSelectionOnly)
{
    PreviewPosition p;
    p.Duration = 30;
    p.SelStart = 10;
    p.SelLength = 10;
    // The end is left out here: 10 + 10 = 20 is already outside, although the clock still counts
    // it as yellow.
    for (const auto &[value, inside] :
         {std::pair{9, false}, {10, true}, {15, true}, {19, true}, {20, false}, {25, false}}) {
        p.Value = value;
        EXPECT_EQ(p.insideSelection(), inside) << value;
    }
}

// ---- clock ----

struct ClockCase {
    int64_t seconds;
    bool yellow;
    int style;
    // Two digits each for hours, minutes and seconds, with separators in cells 2 and 5.
    std::array<int, 8> bitmaps;
};

void PrintTo(const ClockCase &c, std::ostream *os)
{
    *os << c.seconds << " s, " << (c.yellow ? "yellow" : "green") << ", style " << c.style;
}

class PreviewClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(PreviewClock, BitmapNumbers)
{
    const ClockCase &c = GetParam();
    EXPECT_EQ(clockBitmaps(c.seconds, c.yellow, c.style), c.bitmaps);
}

// A green dim digit is 101 plus its value and the separator is 111. Yellow adds 11 to every cell,
// the plain style 36. 3725 s is 01:02:05, so its last cell is 101 + 5 = 106, or 106 + 11 + 36 =
// 153 in yellow and plain.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewClock,
    ::testing::Values(ClockCase{3725, false, ClockStyleDim, {101, 102, 111, 101, 103, 111, 101, 106}},
                      ClockCase{3725, true, ClockStyleDim, {112, 113, 122, 112, 114, 122, 112, 117}},
                      ClockCase{3725, false, ClockStylePlain, {137, 138, 147, 137, 139, 147, 137, 142}},
                      ClockCase{3725, true, ClockStylePlain, {148, 149, 158, 148, 150, 158, 148, 153}},
                      ClockCase{0, false, ClockStyleDim, {101, 101, 111, 101, 101, 111, 101, 101}},
                      ClockCase{86399, false, ClockStyleDim, {103, 104, 111, 106, 110, 111, 106, 110}},
                      ClockCase{90000, false, ClockStyleDim, {103, 106, 111, 101, 101, 111, 101, 101}}));

TEST(PreviewClockColour, YellowInsideANonEmptySelectionBothEndsIncluded)
{
    for (const auto &[value, yellow] : {std::pair{9, false}, {10, true}, {15, true}, {20, true}, {21, false}})
        EXPECT_EQ(clockIsYellow(value, 10, 10), yellow) << value;
    // With both ends included, 12 would lie within 12..12, so the length has to be tested as well.
    EXPECT_FALSE(clockIsYellow(12, 12, 0)) << "an empty selection is green, also at its start";
    EXPECT_FALSE(clockIsYellow(0, 0, 0));
}

// ---- balance ----

TEST(PreviewBalance, TheTwentyOnePackedWords)
{
    // The far channel by distance from the centre; the near one stays full.
    const int far[11] = {32767, 29490, 26214, 22937, 19660, 16384, 13107, 9830, 6553, 3277, 0};
    // The table is 32767 x (10 - distance) / 10, rounded: at distance 5, 16383.5 becomes 16384.
    for (int v = -10; v <= 10; ++v) {
        const ChannelVolumes vol = balanceVolumes(v);
        const int d = v < 0 ? -v : v;
        // Moving right of the centre turns the left channel down, and the other way round.
        const uint32_t left = uint32_t(v > 0 ? far[d] : 32767);
        const uint32_t right = uint32_t(v < 0 ? far[d] : 32767);
        EXPECT_EQ(vol.left, int32_t(left)) << v;
        EXPECT_EQ(vol.right, int32_t(right)) << v;
        // The right channel sits in the high 16 bits, the left in the low 16.
        EXPECT_EQ(vol.word(), (right << 16) | left) << v;
    }
    EXPECT_EQ(balanceVolumes(5).word(), 0x7FFF4000u);
    EXPECT_EQ(balanceVolumes(-10).word(), 0x00007FFFu);
    EXPECT_EQ(balanceVolumes(10).word(), 0x7FFF0000u);
    EXPECT_EQ(balanceVolumes(0).word(), MiddleVolume);
}

} // namespace

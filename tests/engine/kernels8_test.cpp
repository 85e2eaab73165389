// The 16->8, 8->8 and 8->16 block kernels: every mode on full-scale frames,
// the worked examples, stereo pairs and mono layout, and an exhaustive
// comparison with the floating-point definitions.

#include "engine/core/Kernels8.h"

#include "WaveFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

using engine::BlockKernel;
using engine::ChannelMode;
using engine::ChannelPlan;

namespace {

using Bytes = std::vector<uint8_t>;
using testsupport::Frames;
// The position of a mode here is also its row in Family::expected, so reordering one means
// reordering the other.
constexpr std::array<ChannelMode, 5> AllModes{ChannelMode::Karaoke, ChannelMode::Mix, ChannelMode::Left,
                                              ChannelMode::Right, ChannelMode::Mute};

ChannelPlan stereoPlan(ChannelMode l, ChannelMode r)
{
    ChannelPlan p;
    p.monoOutput = false;
    p.left = l;
    p.right = r;
    return p;
}

ChannelPlan monoPlan(ChannelMode m)
{
    ChannelPlan p;
    p.monoOutput = true;
    p.mono = m;
    return p;
}

// Gives 4 bytes per frame, the inFrameBytes that run() needs for 16-bit input.
Bytes frames16(const Frames &frames)
{
    return testsupport::rawBytes(testsupport::pcm(frames, 16));
}

// Gives 2 bytes per frame, with samples as unsigned bytes from 0 to 255 and 128 as the middle.
Bytes frames8(const Frames &frames)
{
    return testsupport::rawBytes(testsupport::pcm(frames, 8));
}

// Runs a kernel over `in` and returns the output samples.
std::vector<int> run(BlockKernel kernel, const ChannelPlan &plan, const Bytes &in, size_t outSampleBytes,
                     size_t inFrameBytes)
{
    // The expected size comes from the frame count, not from the kernel. Five 16-bit stereo frames
    // are 20 bytes, and as 8-bit stereo they must give 5 * 2 * 1 = 10 bytes.
    const size_t frames = in.size() / inFrameBytes;
    const size_t outBytes = frames * (plan.monoOutput ? 1 : 2) * outSampleBytes;
    Bytes out(outBytes + 8, 0xEE); // guard bytes past the end
    const size_t written = kernel(in.data(), in.size(), out.data(), plan);
    // These checks do not stop the run, so a wrong count is reported together with any damaged
    // guard byte.
    EXPECT_EQ(written, outBytes);
    for (size_t i = outBytes; i < out.size(); ++i)
        EXPECT_EQ(out[i], 0xEE) << "written past the output at " << i;
    // The guard bytes have to go before decoding, or they would come back as extra samples.
    out.resize(outBytes);
    return testsupport::samplesOf(out.data(), out.size(), int(outSampleBytes) * 8);
}

// ---- one family's table -----------------------------------------------------------

struct Family {
    const char *name;
    // Picks the kernel for a plan. The same plan must then be passed to the kernel itself, as
    // convert() does.
    BlockKernel (*select)(const ChannelPlan &);
    bool input16;
    bool output16;
    // Values must suit the input depth: -32768 to 32767 when input16 is set, otherwise 0 to 255.
    Frames frames;
    // expected[mode][frame], modes in ChannelMode order.
    std::array<std::vector<int>, 5> expected;
};

// Values worked out from the formulas, by hand:
// 16->8  K (L/2 - R/2 + 32768)/257, M (L/2 + R/2 + 32768)/257, L/R (x + 32768)/257;
//        (32767, -32768): K 65535.5/257 = 255.002 -> 255, M 32767.5/257 = 127.5 -> 128.
// 8->8   K ((255 - R) + L)/2, M L/2 + R/2; (255, 255): K 127.5 -> 128, M 255.
// 8->16  K ((255 - R) + L)/2*257 - 32768, M (L/2 + R/2)*257 - 32768;
//        (255, 255): K -0.5 -> 0; (0, 0): M -32768.
const std::vector<Family> &families()
{
    // Built once and kept for the whole run, so the references handed out by family() stay valid.
    // In 8to16 the middle byte 128 becomes 128 * 257 - 32768 = 128 for Left, Right and Mix, while
    // Mute gives 0 and Karaoke of equal bytes rounds -0.5 to 0. That is why the last column
    // differs between rows.
    static const std::vector<Family> f{
        {"16to8",
         &engine::selectKernel16to8,
         true,
         false,
         {{32767, -32768}, {-32768, 32767}, {32767, 32767}, {-32768, -32768}, {0, 0}},
         {{{255, 0, 128, 128, 128},
           {128, 128, 255, 0, 128},
           {255, 0, 255, 0, 128},
           {0, 255, 255, 0, 128},
           {128, 128, 128, 128, 128}}}},
        {"8to8",
         &engine::selectKernel8to8,
         false,
         false,
         {{255, 0}, {0, 255}, {255, 255}, {0, 0}, {128, 128}},
         {{{255, 0, 128, 128, 128},
           {128, 128, 255, 0, 128},
           {255, 0, 255, 0, 128},
           {0, 255, 255, 0, 128},
           {128, 128, 128, 128, 128}}}},
        {"8to16",
         &engine::selectKernel8to16,
         false,
         true,
         {{255, 0}, {0, 255}, {255, 255}, {0, 0}, {128, 128}},
         {{{32767, -32768, 0, 0, 0},
           {0, 0, 32767, -32768, 128},
           {32767, -32768, 32767, -32768, 128},
           {-32768, 32767, 32767, -32768, 128},
           {0, 0, 0, 0, 0}}}},
    };
    return f;
}

// The parameter is an index into families(), which lets the suite's name generator look up the
// same entry.
class FamilyTable : public ::testing::TestWithParam<size_t> {
protected:
    const Family &family() const { return families()[GetParam()]; }
    Bytes input() const { return family().input16 ? frames16(family().frames) : frames8(family().frames); }
    // Derives the sample and frame sizes from the family's two flags, so a test only has to choose
    // a plan.
    std::vector<int> convert(const ChannelPlan &plan) const
    {
        const Family &f = family();
        return run(f.select(plan), plan, input(), f.output16 ? 2 : 1, f.input16 ? 4 : 2);
    }
};

TEST_P(FamilyTable, EveryStereoPairOnFullScaleFrames)
{
    const Family &f = family();
    // Each output side is looked up in the row of its own mode, whatever the other side does. A
    // stereo kernel that mixes up its two modes fails on the pairs where their rows differ.
    for (size_t l = 0; l < 5; ++l)
        for (size_t r = 0; r < 5; ++r) {
            const auto out = convert(stereoPlan(AllModes[l], AllModes[r]));
            ASSERT_EQ(out.size(), 2 * f.frames.size());
            for (size_t k = 0; k < f.frames.size(); ++k) {
                EXPECT_EQ(out[2 * k], f.expected[l][k]) << f.name << " left mode " << l << " frame " << k;
                EXPECT_EQ(out[2 * k + 1], f.expected[r][k]) << f.name << " right mode " << r << " frame " << k;
            }
        }
}

// Uses the same table as the stereo test, so a mono kernel must agree with either side of a stereo
// one.
TEST_P(FamilyTable, EveryMonoModeOneSamplePerFrame)
{
    const Family &f = family();
    for (size_t m = 0; m < 5; ++m) {
        const auto out = convert(monoPlan(AllModes[m]));
        ASSERT_EQ(out.size(), f.frames.size());
        for (size_t k = 0; k < f.frames.size(); ++k)
            EXPECT_EQ(out[k], f.expected[m][k]) << f.name << " mono mode " << m << " frame " << k;
    }
}

// Compares the outputs with each other instead of with the table. Swapped modes must exchange the
// two samples of a frame, and Left on both sides must repeat the left sample.
TEST_P(FamilyTable, SwapAndCopy)
{
    const Family &f = family();
    const auto swapped = convert(stereoPlan(ChannelMode::Right, ChannelMode::Left));
    const auto leftTwice = convert(stereoPlan(ChannelMode::Left, ChannelMode::Left));
    const auto straight = convert(stereoPlan(ChannelMode::Left, ChannelMode::Right));
    for (size_t k = 0; k < f.frames.size(); ++k) {
        EXPECT_EQ(swapped[2 * k], straight[2 * k + 1]);
        EXPECT_EQ(swapped[2 * k + 1], straight[2 * k]);
        EXPECT_EQ(leftTwice[2 * k], straight[2 * k]);
        EXPECT_EQ(leftTwice[2 * k + 1], straight[2 * k]);
    }
}

TEST_P(FamilyTable, KaraokeOfEqualChannelsIsSilence)
{
    const Family &f = family();
    Frames equal;
    // A step of 7 covers the 16-bit range in 9363 frames, while the 256 byte values are all tried.
    if (f.input16)
        for (int v = -32768; v <= 32767; v += 7)
            equal.emplace_back(v, v);
    else
        for (int v = 0; v < 256; ++v)
            equal.emplace_back(v, v);
    const Bytes in = f.input16 ? frames16(equal) : frames8(equal);
    // Silence is 0 in signed 16-bit output and 128 in unsigned 8-bit output. For 8-bit input the
    // difference is (255 - v + v) / 2 = 127.5 for each v: it rounds to 128, or becomes 127.5 * 257
    // - 32768 = -0.5 and rounds to 0.
    const int zero = f.output16 ? 0 : 128;
    for (const ChannelPlan &plan :
         {stereoPlan(ChannelMode::Karaoke, ChannelMode::Karaoke), monoPlan(ChannelMode::Karaoke)}) {
        const auto out = run(f.select(plan), plan, in, f.output16 ? 2 : 1, f.input16 ? 4 : 2);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_EQ(out[i], zero) << f.name << " sample " << i;
    }
}

// The indexes must cover families(): a new entry there is not tested until its index is added
// here. The generator puts the family's name into the test name, so it may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Families, FamilyTable, ::testing::Values(size_t(0), size_t(1), size_t(2)),
                         [](const auto &info) { return std::string(families()[info.param].name); });

// ---- worked examples ------------------------------------------------------------------

struct Example {
    // Plain ints, so one type holds both 8-bit and 16-bit samples.
    int l, r;
    ChannelMode mode;
    int expected;
};

// Frame (0, 515) lands on or near halves: Karaoke is 32510.5 / 257 = 126.5, which goes to the even
// 126, while Mix is 33025.5 / 257, just over 128.5, and goes up to 129. A mono plan yields one
// sample per frame, so element 0 is the whole result.
TEST(Kernels16to8, WorkedExamples)
{
    const std::vector<Example> cases{
        {0, 0, ChannelMode::Karaoke, 128},    {0, 0, ChannelMode::Mix, 128},
        {0, 0, ChannelMode::Left, 128},       {0, 0, ChannelMode::Right, 128},
        {0, 1, ChannelMode::Karaoke, 128},   // 127.5 to even
        {0, 515, ChannelMode::Karaoke, 126}, // 126.5 to even
        {0, 515, ChannelMode::Mix, 129},      {0, 515, ChannelMode::Left, 128},
        {0, 515, ChannelMode::Right, 130},    {100, -100, ChannelMode::Karaoke, 128},
        {100, -100, ChannelMode::Mix, 128},   {100, -100, ChannelMode::Left, 128},
        {100, -100, ChannelMode::Right, 127}, {-100, 100, ChannelMode::Karaoke, 127},
        {-100, 100, ChannelMode::Mix, 128},   {-100, 100, ChannelMode::Left, 127},
        {-100, 100, ChannelMode::Right, 128}, {1234, -4321, ChannelMode::Mute, 128},
    };
    for (const auto &c : cases) {
        const auto plan = monoPlan(c.mode);
        const auto out = run(engine::selectKernel16to8(plan), plan, frames16({{c.l, c.r}}), 1, 4);
        EXPECT_EQ(out.at(0), c.expected) << c.l << "," << c.r << " mode " << int(c.mode);
    }
}

// The commented ties tell half-to-even from half-up: 178.5 must give 178 and 128.5 must give 128,
// where half-up would give 179 and 129.
TEST(Kernels8to8, WorkedExamples)
{
    const std::vector<Example> cases{
        {255, 0, ChannelMode::Karaoke, 255},   {0, 255, ChannelMode::Karaoke, 0},
        {200, 100, ChannelMode::Karaoke, 178}, // 177.5
        {202, 100, ChannelMode::Karaoke, 178}, // 178.5
        {128, 129, ChannelMode::Mix, 128},     // 128.5
        {129, 130, ChannelMode::Mix, 130},     // 129.5
        {0, 1, ChannelMode::Mix, 0},           {77, 77, ChannelMode::Karaoke, 128},
        {17, 240, ChannelMode::Mute, 128},
    };
    for (const auto &c : cases) {
        const auto plan = monoPlan(c.mode);
        const auto out = run(engine::selectKernel8to8(plan), plan, frames8({{c.l, c.r}}), 1, 2);
        EXPECT_EQ(out.at(0), c.expected) << c.l << "," << c.r << " mode " << int(c.mode);
    }
}

// Ties occur on both sides of zero. Karaoke of (130, 128) is 128.5 * 257 - 32768 = 256.5 and gives
// 256; (128, 130) is 126.5 * 257 - 32768 = -257.5 and gives -258. Adding a half and truncating
// would miss these.
TEST(Kernels8to16, WorkedExamples)
{
    const std::vector<Example> cases{
        {255, 0, ChannelMode::Karaoke, 32767},  {0, 255, ChannelMode::Karaoke, -32768},
        {129, 128, ChannelMode::Karaoke, 128},  {128, 129, ChannelMode::Karaoke, -129},
        {130, 128, ChannelMode::Karaoke, 256},                                 // 256.5 to even
        {128, 130, ChannelMode::Karaoke, -258},                                // -257.5 to even
        {128, 128, ChannelMode::Mix, 128},      {255, 0, ChannelMode::Mix, 0}, // -0.5 to even
        {128, 129, ChannelMode::Mix, 256},                                     // 256.5 to even
        {0, 0, ChannelMode::Left, -32768},      {127, 0, ChannelMode::Left, -129},
        {128, 0, ChannelMode::Left, 128},       {255, 0, ChannelMode::Left, 32767},
        {0, 0, ChannelMode::Right, -32768},     {0, 127, ChannelMode::Right, -129},
        {0, 128, ChannelMode::Right, 128},      {0, 255, ChannelMode::Right, 32767},
        {40, 41, ChannelMode::Mute, 0},
    };
    for (const auto &c : cases) {
        const auto plan = monoPlan(c.mode);
        const auto out = run(engine::selectKernel8to16(plan), plan, frames8({{c.l, c.r}}), 2, 2);
        EXPECT_EQ(out.at(0), c.expected) << c.l << "," << c.r << " mode " << int(c.mode);
    }
}

// ---- exhaustive agreement with the floating-point definitions -------------------------

// The definitions as stated: halves in double, WorkValue in float32 for 8->8,
// rounding half to even (nearbyint in the default rounding mode).
int reference16to8(ChannelMode m, int l, int r)
{
    // Adding 32768 moves the samples to 0 to 65535, and dividing by 257 maps that onto 0 to 255.
    // Left and Right need the divisor 257.0, since their sum is an int and would otherwise be
    // truncated before rounding.
    switch (m) {
    case ChannelMode::Karaoke: return int(std::nearbyint((l / 2.0 - r / 2.0 + 32768) / 257));
    case ChannelMode::Mix: return int(std::nearbyint((l / 2.0 + r / 2.0 + 32768) / 257));
    case ChannelMode::Left: return int(std::nearbyint((l + 32768) / 257.0));
    case ChannelMode::Right: return int(std::nearbyint((r + 32768) / 257.0));
    case ChannelMode::Mute: return 128;
    }
    // Lies outside the byte range, so a mode without a case cannot match any 8-bit output.
    return -1;
}

int reference8to8(ChannelMode m, int l, int r)
{
    // The values are multiples of a half between 0 and 255, which float holds exactly, so the
    // narrowing does not move a tie.
    float work = 0;
    switch (m) {
    case ChannelMode::Karaoke: work = float(((255 - r) + l) / 2.0); break;
    case ChannelMode::Mix: work = float(l / 2.0 + r / 2.0); break;
    case ChannelMode::Left: return l;
    case ChannelMode::Right: return r;
    case ChannelMode::Mute: return 128;
    }
    return int(std::nearbyint(work));
}

int reference8to16(ChannelMode m, int l, int r)
{
    // Since 255 * 257 is 65535, bytes 0 to 255 span exactly -32768 to 32767. Left and Right stay
    // whole numbers and need no rounding; only the halves in Karaoke and Mix do.
    switch (m) {
    case ChannelMode::Karaoke: return int(std::nearbyint(((255 - r) + l) / 2.0 * 257 - 32768));
    case ChannelMode::Mix: return int(std::nearbyint((l / 2.0 + r / 2.0) * 257 - 32768));
    case ChannelMode::Left: return l * 257 - 32768;
    case ChannelMode::Right: return r * 257 - 32768;
    case ChannelMode::Mute: return 0;
    }
    return -1;
}

// All 65536 byte frames go through as one block for each mode, in mono. Asserting stops at the
// first wrong sample, and the message names the frame that caused it.
TEST(Kernels8, AgreeWithDefinitionsOnEveryByteFrame)
{
    Frames all;
    for (int l = 0; l < 256; ++l)
        for (int r = 0; r < 256; ++r)
            all.emplace_back(l, r);
    const Bytes in = frames8(all);
    for (ChannelMode m : AllModes) {
        const auto plan = monoPlan(m);
        const auto to8 = run(engine::selectKernel8to8(plan), plan, in, 1, 2);
        const auto to16 = run(engine::selectKernel8to16(plan), plan, in, 2, 2);
        for (size_t k = 0; k < all.size(); ++k) {
            ASSERT_EQ(to8[k], reference8to8(m, all[k].first, all[k].second)) << all[k].first << "," << all[k].second;
            ASSERT_EQ(to16[k], reference8to16(m, all[k].first, all[k].second)) << all[k].first << "," << all[k].second;
        }
    }
}

// Karaoke depends on L - R only, Mix on L + R only, Left and Right on one
// sample: these 16-bit frames reach every value of each.
Frames everySumAndDifference()
{
    Frames frames;
    // For each difference d the left sample is placed so that l - d also fits. With d = 65535 the
    // frame is (32767, -32768), with d = 0 it is (0, 0), and with d = -1 it is (-1, 0).
    for (int d = -65535; d <= 65535; ++d) {
        const int l = d >= 0 ? 32767 - (65535 - d) / 2 : -32768 + (65535 + d) / 2;
        frames.emplace_back(l, l - d);
    }
    // For sums the left sample sits at one end of the range and the right makes up the rest. With
    // s = -1 the frame is (32767, -32768); from s = -2 down the left must change to -32768, giving
    // (-32768, 32766), because 32767 would push the right below its range.
    for (int s = -65536; s <= 65534; ++s) {
        const int l = s >= -1 ? 32767 : -32768;
        frames.emplace_back(l, s - l);
    }
    return frames;
}

TEST(Kernels16to8, AgreesWithDefinitionOnEverySumAndDifference)
{
    const Frames frames = everySumAndDifference();
    // Confirms that the generated frames fit in 16 bits before they are packed, since the
    // comparison below assumes the kernel saw these exact values.
    for (const auto &[l, r] : frames)
        ASSERT_TRUE(l >= -32768 && l <= 32767 && r >= -32768 && r <= 32767) << l << "," << r;
    const Bytes in = frames16(frames);
    for (ChannelMode m : AllModes) {
        const auto plan = monoPlan(m);
        const auto out = run(engine::selectKernel16to8(plan), plan, in, 1, 4);
        for (size_t k = 0; k < frames.size(); ++k)
            ASSERT_EQ(out[k], reference16to8(m, frames[k].first, frames[k].second))
                << frames[k].first << "," << frames[k].second << " mode " << int(m);
    }
}

TEST(Kernels8, StereoPairsAgreeWithDefinitionsOnLongBlocks)
{
    // The stereo loops move whole frames; both output sides of every pair
    // against the definitions, over the exhaustive inputs above.
    Frames bytePairs;
    for (int l = 0; l < 256; ++l)
        for (int r = 0; r < 256; ++r)
            bytePairs.emplace_back(l, r);
    const Frames wide = everySumAndDifference();
    const Bytes in8 = frames8(bytePairs);
    const Bytes in16 = frames16(wide);
    // All 25 pairs are run, because the kernel is selected from the whole plan and may differ for
    // each. The even output index is checked against the left mode and the odd one against the
    // right, both computed from the same input frame.
    for (ChannelMode lm : AllModes) {
        for (ChannelMode rm : AllModes) {
            const auto plan = stereoPlan(lm, rm);
            const auto to8 = run(engine::selectKernel8to8(plan), plan, in8, 1, 2);
            const auto to16 = run(engine::selectKernel8to16(plan), plan, in8, 2, 2);
            for (size_t k = 0; k < bytePairs.size(); ++k) {
                const auto [l, r] = bytePairs[k];
                ASSERT_EQ(to8[2 * k], reference8to8(lm, l, r)) << l << "," << r;
                ASSERT_EQ(to8[2 * k + 1], reference8to8(rm, l, r)) << l << "," << r;
                ASSERT_EQ(to16[2 * k], reference8to16(lm, l, r)) << l << "," << r;
                ASSERT_EQ(to16[2 * k + 1], reference8to16(rm, l, r)) << l << "," << r;
            }
            const auto from16 = run(engine::selectKernel16to8(plan), plan, in16, 1, 4);
            for (size_t k = 0; k < wide.size(); ++k) {
                const auto [l, r] = wide[k];
                ASSERT_EQ(from16[2 * k], reference16to8(lm, l, r)) << l << "," << r;
                ASSERT_EQ(from16[2 * k + 1], reference16to8(rm, l, r)) << l << "," << r;
            }
        }
    }
}

// Widening gives v * 257 - 32768, and narrowing adds 32768 and divides by 257, which returns
// exactly v without a tie. The right channel holds 255 - v, which never equals v, so swapped sides
// would show in each frame.
TEST(Kernels8, LeftAndRightThrough16BitsGiveTheBytesBack)
{
    Frames frames;
    for (int v = 0; v < 256; ++v)
        frames.emplace_back(v, 255 - v);
    const Bytes in = frames8(frames);
    const auto plan = stereoPlan(ChannelMode::Left, ChannelMode::Right);
    // The kernels are called directly here, so the buffers are sized by hand: each byte becomes
    // two, then shrinks back to one. The first call must fill wide completely, as the second reads
    // all of it.
    Bytes wide(in.size() * 2);
    ASSERT_EQ(engine::selectKernel8to16(plan)(in.data(), in.size(), wide.data(), plan), wide.size());
    Bytes back(in.size());
    ASSERT_EQ(engine::selectKernel16to8(plan)(wide.data(), wide.size(), back.data(), plan), back.size());
    EXPECT_EQ(back, in);
}

TEST(Kernels8, MonoPutsFrameKAtOutputK)
{
    // Six bytes L1 R1 L2 R2 L3 R3 give three bytes, in frame order.
    const Bytes in{10, 20, 30, 40, 50, 60};
    const auto plan = monoPlan(ChannelMode::Left);
    EXPECT_EQ(run(engine::selectKernel8to8(plan), plan, in, 1, 2), (std::vector<int>{10, 30, 50}));
    const auto right = monoPlan(ChannelMode::Right);
    // The right samples are 20, 40 and 60, so the first output is 20 * 257 - 32768 = -27628.
    // Kernels that step by sample instead of by frame would pick up a left value.
    EXPECT_EQ(run(engine::selectKernel8to16(right), right, in, 2, 2),
              (std::vector<int>{20 * 257 - 32768, 40 * 257 - 32768, 60 * 257 - 32768}));
}

} // namespace

/*
 * Checks the kernels that take 16-bit stereo to 16-bit output, comparing them with a plain
 * floating-point model of the channel rules. A test fills a ChannelPlan and hands it to runKernel,
 * which picks a kernel for that plan, runs it over interleaved PCM bytes and returns decoded
 * samples. The inputs grow from single edge frames, through a small shared fixture, to a block
 * holding each 16-bit left value. The last test leaves the kernels and sends a wave file through
 * Execute, with and without high quality.
 */
#include "EngineFixtures.h"

#include "engine/core/Execute.h"

#include <cmath>

using namespace enginetest;
using engine::ChannelMode;
using engine::ChannelPlan;

namespace {

const ChannelMode AllModes[] = {ChannelMode::Karaoke, ChannelMode::Mix, ChannelMode::Left, ChannelMode::Right,
                                ChannelMode::Mute};
// Indexed by the enum's integer value, so the words must stay in the order of the ChannelMode
// enumerators.
const char *const ModeWords[] = {"Karaoke", "Mix", "Left", "Right", "Mute"};

// The rules as written: halves in double, the result floored.
int16_t reference(ChannelMode m, int16_t l, int16_t r)
{
    // Half of a 16-bit value is exact in double, so floor does the only rounding. It goes down,
    // not toward zero: Karaoke of (0, 1) is -0.5 and gives -1. The extremes are 32767.5 and
    // -32767.5, which floor to 32767 and -32768, so the cast never overflows.
    switch (m) {
    case ChannelMode::Karaoke: return int16_t(std::floor(l / 2.0 - r / 2.0));
    case ChannelMode::Mix: return int16_t(std::floor(l / 2.0 + r / 2.0));
    case ChannelMode::Left: return l;
    case ChannelMode::Right: return r;
    case ChannelMode::Mute: return 0;
    }
    return 0;
}

// The output buffer is as large as the input, which a stereo plan fills exactly and a mono plan
// fills by half. The byte count the kernel returns therefore decides how much is decoded.
Samples runKernel(const ChannelPlan &plan, const QByteArray &in)
{
    const engine::BlockKernel k = engine::selectKernel(16, 16, plan);
    std::vector<uint8_t> out(size_t(in.size()));
    const size_t n = k(reinterpret_cast<const uint8_t *>(in.constData()), size_t(in.size()), out.data(), plan);
    return samplesOf(out.data(), n, 16);
}

ChannelPlan monoPlan(ChannelMode m)
{
    ChannelPlan p;
    p.monoOutput = true;
    p.mono = m;
    return p;
}

struct Edge {
    ChannelMode mode;
    int16_t l, r, expected;
};

class EdgeValues : public ::testing::TestWithParam<Edge> {};

void PrintTo(const Edge &e, std::ostream *os)
{
    *os << ModeWords[int(e.mode)] << "_" << e.l << "_" << e.r;
}

// Runs one frame three ways: mono, left with the right muted, and right with the left muted. The
// zero on the muted side shows up a kernel that swaps its sides or lets one leak into the other.
TEST_P(EdgeValues, MonoAndBothStereoSides)
{
    const Edge e = GetParam();
    const QByteArray in = pcm(Frames{{e.l, e.r}}, 16);
    EXPECT_EQ(runKernel(monoPlan(e.mode), in), Samples{e.expected});
    ChannelPlan p;
    p.left = e.mode;
    p.right = ChannelMode::Mute;
    EXPECT_EQ(runKernel(p, in), (Samples{e.expected, 0}));
    p.left = ChannelMode::Mute;
    p.right = e.mode;
    EXPECT_EQ(runKernel(p, in), (Samples{0, e.expected}));
}

// The odd sums matter most here: Mix of (-1, 0) is -0.5 and must give -1, while (1, 0) is 0.5 and
// gives 0. Truncation would pass the second and fail the first.
INSTANTIATE_TEST_SUITE_P(
    Table, EdgeValues,
    ::testing::Values(Edge{ChannelMode::Karaoke, 0, 1, -1}, Edge{ChannelMode::Karaoke, 1, 0, 0},
                      Edge{ChannelMode::Karaoke, 32767, -32768, 32767},
                      Edge{ChannelMode::Karaoke, -32768, 32767, -32768}, Edge{ChannelMode::Karaoke, 1000, -1000, 1000},
                      Edge{ChannelMode::Karaoke, -1234, -1234, 0}, Edge{ChannelMode::Mix, -1, 0, -1},
                      Edge{ChannelMode::Mix, 1, 0, 0}, Edge{ChannelMode::Mix, -32768, -32768, -32768},
                      Edge{ChannelMode::Mix, 32767, 32767, 32767}, Edge{ChannelMode::Left, -32768, 5, -32768},
                      Edge{ChannelMode::Right, 5, 32767, 32767}));

const QByteArray &fixture()
{
    static const QByteArray f = pcm(Frames{{1000, -1000},
                                           {0, 1},
                                           {1, 0},
                                           {-1, 0},
                                           {-32768, 32767},
                                           {32767, -32768},
                                           {-32768, -32768},
                                           {32767, 32767},
                                           {-5, -8},
                                           {123, 123},
                                           {7, -3}},
                                    16);
    return f;
}

TEST(Kernels16, AllTwentyFiveStereoPairs)
{
    const Samples in = samplesOf(fixture(), 16);
    for (ChannelMode l : AllModes) {
        for (ChannelMode r : AllModes) {
            ChannelPlan p;
            p.left = l;
            p.right = r;
            Samples expected;
            // Samples are interleaved, so k steps over whole frames, with left at k and right at k
            // + 1.
            for (size_t k = 0; k < in.size(); k += 2) {
                expected.push_back(reference(l, in[k], in[k + 1]));
                expected.push_back(reference(r, in[k], in[k + 1]));
            }
            EXPECT_EQ(runKernel(p, fixture()), expected) << ModeWords[int(l)] << "/" << ModeWords[int(r)];
        }
    }
}

TEST(Kernels16, MonoModesAndSilence)
{
    const Samples in = samplesOf(fixture(), 16);
    for (ChannelMode m : AllModes) {
        Samples expected;
        for (size_t k = 0; k < in.size(); k += 2)
            expected.push_back(reference(m, in[k], in[k + 1]));
        EXPECT_EQ(runKernel(monoPlan(m), fixture()), expected) << ModeWords[int(m)];
    }
}

TEST(Kernels16, LongBlocksMatchTheRulesForEveryLeftSample)
{
    // Every left value against a spread of right values, long enough for the
    // vector loops, with a few frames left over for their tails.
    Frames frames;
    // The product stays below 2^28, so it fits in int32_t. For negative sums % gives a negative
    // remainder, and the cast wraps the result into 16 bits: l = -2 gives -3493, then -36261,
    // stored as 29275.
    for (int32_t l = -32768; l <= 32767; ++l)
        frames.emplace_back(int16_t(l), int16_t((l * 7919 + 12345) % 65536 - 32768));
    frames.emplace_back(int16_t(-32768), int16_t(32767));
    frames.emplace_back(int16_t(32767), int16_t(-32768));
    frames.emplace_back(int16_t(-1), int16_t(0));
    const QByteArray block = pcm(frames, 16);
    const Samples in = samplesOf(block, 16);
    for (ChannelMode l : AllModes) {
        Samples mono;
        for (size_t k = 0; k < in.size(); k += 2)
            mono.push_back(reference(l, in[k], in[k + 1]));
        ASSERT_EQ(runKernel(monoPlan(l), block), mono) << ModeWords[int(l)];
        for (ChannelMode r : AllModes) {
            ChannelPlan p;
            p.left = l;
            p.right = r;
            Samples expected;
            for (size_t k = 0; k < in.size(); k += 2) {
                expected.push_back(reference(l, in[k], in[k + 1]));
                expected.push_back(reference(r, in[k], in[k + 1]));
            }
            ASSERT_EQ(runKernel(p, block), expected) << ModeWords[int(l)] << "/" << ModeWords[int(r)];
        }
    }
}

TEST(Kernels16, ModeWordsAreExact)
{
    EXPECT_EQ(engine::parseChannelMode(QStringLiteral("Karaoke")), ChannelMode::Karaoke);
    EXPECT_EQ(engine::parseChannelMode(QStringLiteral("Mute")), ChannelMode::Mute);
    // The match is case-sensitive and does not trim, and a null string yields no mode.
    EXPECT_FALSE(engine::parseChannelMode(QStringLiteral("karaoke")));
    EXPECT_FALSE(engine::parseChannelMode(QStringLiteral("Left ")));
    EXPECT_FALSE(engine::parseChannelMode(QString()));
}

class KaraokeRuns : public EngineTest, public ::testing::WithParamInterface<bool> {};

// The samples run from -30000 to 30939, so they fit in 16 bits and are far from silent. No channel
// mode is set, so the silence rests on what request() supplies. The 4000 bytes are 1000 frames of
// 4 bytes, and high quality must report three steps instead of one.
TEST_P(KaraokeRuns, EqualChannelsGiveSilence)
{
    Frames frames;
    for (int i = 0; i < 1000; ++i)
        frames.emplace_back(int16_t(i * 61 - 30000), int16_t(i * 61 - 30000));
    const QString in = writeInput(testsupport::makeWave(2, 44100, 16, pcm(frames, 16)));
    auto r = request(in, path("out.wav"));
    r.highQuality = GetParam();
    ScriptedObserver obs;
    ASSERT_TRUE(engine::Execute(r, obs).completed());
    EXPECT_EQ(dataOf(path("out.wav")), QByteArray(4000, '\0'));
    EXPECT_EQ(obs.rec.steps.size(), GetParam() ? 3u : 1u);
}

INSTANTIATE_TEST_SUITE_P(HighQuality, KaraokeRuns, ::testing::Bool());

} // namespace

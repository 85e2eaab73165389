/*
 * Checks the engine's in-place peak maximisation against results worked out by hand, for 8-bit and
 * 16-bit samples. The fixture writes a file, lets the engine rewrite it and returns the bytes
 * after the header, leaving the verdict in a member that is meaningful only afterwards. Scripted
 * answers, progress hooks and injected file faults must therefore be set before that call. A last
 * test, without the fixture, compares the rounding helper with the standard library.
 */
#include "EngineFixtures.h"

#include "engine/core/Maximize.h"
#include "engine/core/Rounding.h"
#include "shared/core/Declare.h"

#include <QFile>

#include <cmath>

using namespace enginetest;
using engine::StepOutcome;
using platform::FileFaults;
using platform::FileOperation;

namespace {

class Maximize : public EngineTest {
protected:
    void SetUp() override { EngineTest::SetUp(); }
    // Writes a canonical file, maximises it, returns its data.
    QByteArray run(int channels, int bits, const QByteArray &data)
    {
        const QString p = path("out.wav");
        EXPECT_TRUE(testsupport::writeFile(p, testsupport::makeWave(channels, 44100, bits, data)));
        // The suffix is plain caption text put after the step number ("Step 1/3"). It is not a
        // count of the steps run here, which are two.
        engine::StepSequence steps(obs, QStringLiteral("/3"));
        outcome = engine::Maximize(p, bits, channels, steps);
        const QByteArray file = testsupport::readFile(p);
        // A failed run may have deleted the file, so the 44 header bytes are compared only after
        // success.
        if (outcome.completed()) {
            EXPECT_EQ(file.left(44), testsupport::makeWave(channels, 44100, bits, data).left(44));
        }
        return file.mid(44);
    }
    ScriptedObserver obs;
    StepOutcome outcome;
};

struct Case16 {
    const char *name;
    int channels;
    Samples in, out;
};

class Maximize16 : public Maximize, public ::testing::WithParamInterface<Case16> {};

void PrintTo(const Case16 &c, std::ostream *os)
{
    *os << c.name;
}

TEST_P(Maximize16, Table)
{
    const Case16 &c = GetParam();
    EXPECT_EQ(samplesOf(run(c.channels, 16, pcm16(c.in)), 16), c.out);
    EXPECT_TRUE(outcome.completed());
}

// Stereo channels get separate gains. In minus32768 the gain stays 1, as 32767 / 32768 would turn
// −32768 into −32767. In stereo12bytes the left gain is 32.767, so 250 gives 8191.75 and rounds to
// 8192.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, Maximize16,
    ::testing::Values(
        // G = 32767 / 16384 = 1.99993896484375; −16383.5 rounds to the even −16384.
        Case16{"peak16384", 1, {16384, -8192, 100}, {32767, -16384, 200}},
        // float32(32767 / 20) × 10 in double is 16383.4998 (a double gain gives 16383.5 → 16384).
        Case16{"peak20", 1, {20, 10, -20}, {32767, 16383, -32767}},
        Case16{"minus32768", 1, {-32768, 100, 5}, {-32768, 100, 5}}, Case16{"silence", 2, {0, 0, 0, 0}, {0, 0, 0, 0}},
        Case16{"flat", 1, {500, 500, 500}, {500, 500, 500}},
        Case16{"flatRight", 2, {100, 7, -50, 7}, {32767, 7, -16384, 7}},
        Case16{"stereo12bytes", 2, {1000, 10, -500, 20, 250, -5}, {32767, 16383, -16383, 32767, 8192, -8192}},
        // Ten bytes: two whole frames take part, the fifth sample stays.
        Case16{"stereo10bytes", 2, {1000, 10, -500, 20, 250}, {32767, 16383, -16383, 32767, 250}}));

struct Case8 {
    const char *name;
    int channels;
    std::vector<uint8_t> in, out;
};

class Maximize8 : public Maximize, public ::testing::WithParamInterface<Case8> {};

void PrintTo(const Case8 &c, std::ostream *os)
{
    *os << c.name;
}

TEST_P(Maximize8, Table)
{
    const Case8 &c = GetParam();
    const QByteArray in(reinterpret_cast<const char *>(c.in.data()), qsizetype(c.in.size()));
    const QByteArray out(reinterpret_cast<const char *>(c.out.data()), qsizetype(c.out.size()));
    EXPECT_EQ(run(c.channels, 8, in).toHex(' '), out.toHex(' '));
    EXPECT_TRUE(outcome.completed());
}

// The expected bytes fit scaling about the midpoint 127.5. With G = 255 / 127, 191 lies 63.5 above
// it and reaches 255; 128 lies 0.5 above it and gives 128.504, hence 129.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, Maximize8,
                         ::testing::Values(
                             // Bytes 64 to 191: the smallest byte decides, G = 1 / (1 − 128/255).
                             Case8{"range64to191", 1, {64, 191, 128, 127}, {0, 255, 129, 126}},
                             // A flat channel keeps G = 1 (not every byte 255).
                             Case8{"all128", 1, {128, 128, 128}, {128, 128, 128}},
                             Case8{"fullScale", 1, {0, 255, 100, 3}, {0, 255, 100, 3}},
                             // A muted left channel stays 0; the right one is scaled.
                             Case8{"mutedLeft", 2, {0, 64, 0, 191, 0, 128}, {0, 0, 0, 255, 0, 129}},
                             // An odd byte of 8-bit stereo data is not a whole frame and stays.
                             Case8{"oddStereo", 2, {64, 64, 191, 191, 77}, {0, 0, 255, 255, 77}}));

TEST_F(Maximize, BlocksAndRemainderAreAllScaled)
{
    // Two full blocks and a remainder of stereo frames repeating six worked
    // frames: left peak 16384 (G = 1.99993896484375), right peak 20
    // (G = float32(1638.35)).
    const int left[6] = {16384, -8192, 100, 8191, -16384, 3};
    const int right[6] = {20, 10, -20, 7, -13, 0};
    const int leftOut[6] = {32767, -16384, 200, 16382, -32767, 6};
    const int rightOut[6] = {32767, 16383, -32767, 11468, -21299, 0};
    Samples s;
    // 524388 frames. A full block holds 262144, which is 4 more than a multiple of 6, so the
    // second block starts at pattern index 4 and the remainder at index 2: a slip at a block edge
    // shows as a wrong value.
    const int frames = (2 * 1048576 + 400) / 4;
    for (int k = 0; k < frames; ++k) {
        s.push_back(left[k % 6]);
        s.push_back(right[k % 6]);
    }
    const Samples out = samplesOf(run(2, 16, pcm16(s)), 16);
    ASSERT_TRUE(outcome.completed());
    ASSERT_EQ(out.size(), s.size());
    for (size_t k = 0; k < size_t(frames); ++k) {
        ASSERT_EQ(out[2 * k], leftOut[k % 6]) << "frame " << k;
        ASSERT_EQ(out[2 * k + 1], rightOut[k % 6]) << "frame " << k;
    }
    // Two values for each of the two passes; the 400-byte remainder adds no progress point.
    EXPECT_EQ(obs.rec.values, (std::vector<float>{0.5f, 1.0f, 0.5f, 1.0f}));
    ASSERT_EQ(obs.rec.steps.size(), 2u);
    EXPECT_EQ(engine::stepCaption(obs.rec.steps[0]), QStringLiteral(" Scanning maximum - [Step 1/3]"));
}

TEST_F(Maximize, DeviceErrorAnsweredNoDeletesTheFile)
{
    // The first read of the gain pass (the next read after the peak search's
    // progress point) fails.
    obs.cancelAt = [&](int i) {
        // Arming the fault at progress point 0 spares the reads of the peak search. The hook
        // returns false, so the run ends by the failed read and not by a cancel.
        if (i == 0)
            FileFaults::failOnce(path("out.wav"), FileOperation::Read, 68);
        return false;
    };
    obs.answers = {7};
    run(1, 16, pcm16({10, 20, 30}));
    EXPECT_EQ(outcome.kind, StepOutcome::Kind::Failed);
    EXPECT_FALSE(QFile::exists(path("out.wav")));
    // Two recorded steps show that the gain pass had begun when the read failed.
    EXPECT_EQ(obs.rec.steps.size(), 2u);
}

TEST_F(Maximize, OtherErrorIsReportedWithItsTitle)
{
    // Armed before run() creates its input, so the test relies on testsupport::writeFile not using
    // up the fault.
    FileFaults::failOnce(path("out.wav"), FileOperation::Write, 61);
    obs.answers = {1};
    run(1, 16, pcm16({10, 20, 30}));
    EXPECT_EQ(outcome.kind, StepOutcome::Kind::Failed);
    EXPECT_FALSE(QFile::exists(path("out.wav")));
    ASSERT_EQ(obs.rec.titles.size(), 1u);
    EXPECT_EQ(obs.rec.titles[0], QStringLiteral("Sonvarik - Error during High-Quality maximization"));
    EXPECT_TRUE(obs.rec.prompts[0].startsWith(QStringLiteral("An error has occured in Maximize.")));
}

} // namespace

namespace {

TEST(Rounding, HalfEvenMatchesNearbyint)
{
    // 0.49999999999999994 is the largest double below 0.5: adding 0.5 and taking the floor would
    // give 1, not 0. The last two values exceed the int32_t range but still hold an exact half.
    const double values[] = {0.5,     1.5,        2.5,       -0.5,  -1.5,  -16383.5,
                             16383.5, 32767.4999, -32768.5,  127.5, 128.5, 0.49999999999999994,
                             -0.0,    3e9 + 0.5,  1e15 + 0.5};
    for (double v : values)
        EXPECT_EQ(engine::roundHalfEven(v), std::nearbyint(v)) << v;
}

} // namespace

// Resampling: the block rules and their worked examples, the step over a
// file (progress points, cancel, failures, no second file) and the block
// edges.

#include "engine/core/EngineFile.h"
#include "engine/core/Resample.h"
#include "platform/core/FileFaults.h"
#include "shared/core/Language.h"

#include "EngineFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <deque>
#include <functional>
#include <random>
#include <tuple>
#include <vector>

using engine::ResampleFactor;
using engine::StepOutcome;

namespace {

using testsupport::Samples;
// The size of a full block as the file tests count it; their progress points, output sizes and
// edge positions are worked out from it.
constexpr int64_t MiB = 1048576;

// ---- helpers ----------------------------------------------------------------------

// Runs the block rule on interleaved samples.
Samples block(const Samples &in, int bits, int channels, ResampleFactor f)
{
    const auto kernel = engine::selectResampleKernel(bits, channels, f);
    EXPECT_NE(kernel, nullptr);
    // The samples are packed as PCM of the given width, since a kernel works on raw bytes and
    // counts in frames. Two 16-bit mono samples are 4 bytes, so 2 frames, and doubling them gives
    // 4.
    const auto bytes = testsupport::rawBytes(testsupport::pcm(in, bits));
    const int frameBytes = bits / 8 * channels;
    const int64_t frames = int64_t(bytes.size()) / frameBytes;
    const int64_t outFrames = engine::resampledFrames(frames, f);
    // Eight extra bytes of 0xEE follow the space for the output. A kernel that runs past its last
    // frame changes them, and the loop below reports it.
    std::vector<uint8_t> out(size_t(outFrames * frameBytes) + 8, 0xEE);
    EXPECT_EQ(kernel(bytes.data(), frames, out.data()), outFrames);
    for (size_t i = size_t(outFrames * frameBytes); i < out.size(); ++i)
        EXPECT_EQ(out[i], 0xEE) << "written past the output";
    return testsupport::samplesOf(out.data(), size_t(outFrames * frameBytes), bits);
}

using Observer = enginetest::ScriptedObserver;

// Cancels at the 1-based progress point `point`; `atPoint` runs at every point.
void cancelAtPoint(Observer &obs, size_t point, std::function<void()> atPoint = {})
{
    // The observer counts points from 0 and the tests from 1. `atPoint` runs before the decision,
    // so it also sees the folder at the point that cancels. A `point` beyond the last one cancels
    // nothing, which leaves only the hook. Both values are captured by copy because the lambda
    // outlives this call.
    obs.cancelAt = [point, atPoint](int i) {
        if (atPoint)
            atPoint();
        return size_t(i) + 1 == point;
    };
}

// A file like the one generation leaves: a 44-byte header (contents
// irrelevant to resampling, copied as they stand) and the data.
QByteArray header44()
{
    return testsupport::makeWave(2, 44100, 16, QByteArray()).left(44);
}

// Gives each test its own folder with one output file in it. A test calls write(), then
// resample(), which changes that file in place, then looks at data() and files(). Tests may point
// path_ at another name before they write.
class ResampleFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("track.wav"));
        // Injected faults are kept outside the fixture, so they are cleared before and after each
        // test; one that was set but not reached would otherwise strike a later test.
        platform::FileFaults::clear();
    }
    void TearDown() override { platform::FileFaults::clear(); }

    void write(const QByteArray &data) { ASSERT_TRUE(testsupport::writeFile(path_, header44() + data)); }

    // Sets only the bit depth and channel count, and leaves the rate at its default: the change of
    // rate is given by `ratio` alone. Each call starts a new step sequence, so a test can resample
    // the same file several times.
    StepOutcome resample(float ratio, int bits, int channels, Observer &obs, const QString &suffix = "/2")
    {
        engine::OutputFormat f;
        f.bits = bits;
        f.channels = channels;
        engine::StepSequence steps(obs, suffix);
        return engine::Resample(path_, ratio, f, steps);
    }

    QByteArray data() const { return testsupport::readFile(path_).mid(44); }
    // The files in the folder: the output alone, while a run lasts and after
    // it (the samples are rewritten in the file itself).
    QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // Compares the whole listing, hidden files included, so a stray file under any name makes it
    // false. It holds only for the default name track.wav.
    bool onlyTheOutput() const { return files() == QStringList{QStringLiteral("track.wav")}; }
    // True once the output has been deleted and nothing else is left in the folder.
    bool bothGone() const { return files().isEmpty(); }

    QTemporaryDir dir_;
    QString path_;
};

// ---- the block rules --------------------------------------------------------------------

struct RuleCase {
    // One worked example of a kernel run on a single block.
    const char *name;
    int channels;
    ResampleFactor factor;
    Samples in;       // interleaved
    Samples expected; // the whole output
};

class BlockRules : public ::testing::TestWithParam<int> {}; // bits

TEST_P(BlockRules, WorkedExamples)
{
    // The samples lie between 0 and 100, so the same expected lists hold for unsigned 8-bit and
    // signed 16-bit data.
    const int bits = GetParam();
    using F = ResampleFactor;
    // The end rule differs by kernel. For x2 mono the last sample 100 of {0, 100} is averaged with
    // the inserted 50, giving 75; averaging with the source sample 0 would give 50. The x4 and
    // stereo kernels do use the source sample: in {1, 3} by x4, the 3 is blended back towards 1 as
    // 2.5, 2 and 1.5, which all round to 2.
    const std::vector<RuleCase> cases{
        // x2 mono: 1.5 and 2.5 round to even; the end rule averages the last
        // sample with the rounded sample inserted before it.
        {"x2 mono 1,2", 1, F::Double, {1, 2}, {1, 2, 2, 2}},
        {"x2 mono 2,3", 1, F::Double, {2, 3}, {2, 2, 3, 2}}, // end: C(1.5 + 1) = 2
        {"x2 mono 0,100", 1, F::Double, {0, 100}, {0, 50, 100, 75}},
        {"x4 mono 1,3", 1, F::Quadruple, {1, 3}, {1, 2, 2, 2, 3, 2, 2, 2}},
        {"x4 mono 0,2", 1, F::Quadruple, {0, 2}, {0, 0, 1, 2, 2, 2, 1, 0}},
        // x2 stereo: each channel from its own samples; the end rule looks
        // back to the previous sample of the same channel.
        {"x2 stereo", 2, F::Double, {10, 30, 20, 50}, {10, 30, 15, 40, 20, 50, 15, 40}},
        {"x4 stereo", 2, F::Quadruple, {0, 100, 4, 60}, {0, 100, 1, 90, 2, 80, 3, 70, 4, 60, 3, 70, 2, 80, 1, 90}},
        // One frame: the inserted samples repeat it.
        {"x2 one frame mono", 1, F::Double, {7}, {7, 7}},
        {"x4 one frame mono", 1, F::Quadruple, {7}, {7, 7, 7, 7}},
        {"x2 one frame stereo", 2, F::Double, {7, 9}, {7, 9, 7, 9}},
        {"x4 one frame stereo", 2, F::Quadruple, {7, 9}, {7, 9, 7, 9, 7, 9, 7, 9}},
        // Lowering keeps frames 1, 1 + f, ... whole; a remainder keeps ceil(R / f).
        {"5 frames by 1/4", 1, F::Quarter, {1, 2, 3, 4, 5}, {1, 5}},
        {"5 frames by 1/2", 1, F::Half, {1, 2, 3, 4, 5}, {1, 3, 5}},
        {"4 frames by 1/2", 1, F::Half, {1, 2, 3, 4}, {1, 3}},
        {"5 stereo frames by 1/4", 2, F::Quarter, {1, 11, 2, 12, 3, 13, 4, 14, 5, 15}, {1, 11, 5, 15}},
        {"3 stereo frames by 1/2", 2, F::Half, {1, 11, 2, 12, 3, 13}, {1, 11, 3, 13}},
        {"no frames", 2, F::Quadruple, {}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(block(c.in, bits, c.channels, c.factor), c.expected) << c.name << ", " << bits << " bits";
}

INSTANTIATE_TEST_SUITE_P(Bits, BlockRules, ::testing::Values(8, 16));

TEST(BlockRules16, NegativeSamplesRoundHalfToEven)
{
    using F = ResampleFactor;
    // -1, 0: x2 -0.5 -> 0; x4 -0.75 -> -1, -0.5 -> 0, -0.25 -> 0.
    EXPECT_EQ(block({-1, 0}, 16, 1, F::Quadruple), (Samples{-1, -1, 0, 0, 0, 0, 0, -1}));
    // The halfway value -0.5 rounds to 0. The end rule then averages 32767 with that inserted 0:
    // 16383.5 goes to the even 16384. The extremes also show that the sum must not be formed in 16
    // bits.
    EXPECT_EQ(block({-32768, 32767}, 16, 1, F::Double), (Samples{-32768, 0, 32767, 16384}));
    // The same two samples read as stereo are a single frame, so it is repeated and the channels
    // do not mix.
    EXPECT_EQ(block({-32768, 32767}, 16, 2, F::Double), (Samples{-32768, 32767, -32768, 32767}));
}

// C(x) as defined: double precision in the written order, then nearest,
// halves to even.
int c(double x)
{
    // With the default rounding mode nearbyint takes halves to the even neighbour, so 2.5 gives 2
    // and 3.5 gives 4. std::round would give 3 for 2.5 and disagree with the kernels.
    return int(std::nearbyint(x));
}

// Raises one channel by the definition, one sample at a time, as the yardstick for the kernels.
// `f` is 2 or 4. `monoEndRule` selects the x2 mono ending, where the last sample is blended with
// the last output value instead of the previous source sample.
Samples referenceRaise(const Samples &s, int f, bool monoEndRule)
{
    const size_t n = s.size();
    Samples o;
    for (size_t k = 0; k < n; ++k) {
        const double a = s[k];
        // The partner of `a`: the next sample, or at the end a substitute. A lone sample is its
        // own partner, which also keeps k - 1 from going below 0. The mono rule reads the last
        // value in `o` before `a` is pushed, so it gets the inserted sample: for {2, 3} that is 2,
        // and the end becomes C(1.5 + 1) = 2.
        double b;
        if (k + 1 < n)
            b = s[k + 1];
        else if (n == 1)
            b = a;
        else if (monoEndRule)
            b = o[o.size() - 1];
        else
            b = s[k - 1];
        o.push_back(int(a));
        if (f == 2) {
            o.push_back(c(a / 2 + b / 2));
        } else {
            // The three inserted values step from `a` to `b` by quarters: 0 and 100 give 25, 50
            // and 75.
            o.push_back(c(a / 4 * 3 + b / 4));
            o.push_back(c(a / 2 + b / 2));
            o.push_back(c(a / 4 + b / 4 * 3));
        }
    }
    return o;
}

TEST(BlockRules, RaisingAgreesWithTheDefinitionForEveryBytePair)
{
    for (int a = 0; a < 256; ++a) {
        // The run is a, 0, a, 1, a, 2 and so on, 512 samples for each `a`, so the 256 runs
        // together cover all 65536 ordered pairs of byte values.
        Samples run;
        for (int b = 0; b < 256; ++b) {
            run.push_back(a);
            run.push_back(b);
        }
        // One long mono block walks a -> b and b -> a for every b.
        ASSERT_EQ(block(run, 8, 1, ResampleFactor::Double), referenceRaise(run, 2, true)) << a;
        // The x4 kernel looks back to the source sample even for mono, hence false here where x2
        // passes true.
        ASSERT_EQ(block(run, 8, 1, ResampleFactor::Quadruple), referenceRaise(run, 4, false)) << a;
    }
}

TEST(BlockRules, RaisingAgreesWithTheDefinitionOn16BitSamples)
{
    // A fixed seed repeats the same samples on each run with the same standard library. The
    // distribution's algorithm is not fixed by the C++ standard, so another library may draw other
    // values.
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> any(-32768, 32767);
    Samples left, right;
    // The extremes and the values around zero come first, next to each other, to force the widest
    // steps and the negative halves. The right channel holds -1 - v, which stays in range for each
    // 16-bit value (-32768 becomes 32767) and differs from the left, so swapped or mixed channels
    // show up.
    for (int v : {-32768, 32767, -32768, -32767, 32767, 32766, 0, -1, 1, -2, 2})
        left.push_back(v), right.push_back(-1 - v);
    for (int i = 0; i < 20000; ++i)
        left.push_back(any(gen)), right.push_back(any(gen));
    ASSERT_EQ(block(left, 16, 1, ResampleFactor::Double), referenceRaise(left, 2, true));
    ASSERT_EQ(block(left, 16, 1, ResampleFactor::Quadruple), referenceRaise(left, 4, false));
    Samples stereo;
    for (size_t i = 0; i < left.size(); ++i)
        stereo.push_back(left[i]), stereo.push_back(right[i]);
    for (int f : {2, 4}) {
        const Samples out = block(stereo, 16, 2, f == 2 ? ResampleFactor::Double : ResampleFactor::Quadruple);
        // Each channel is raised on its own and without the mono end rule, then compared with
        // every second sample of the interleaved output.
        const Samples l = referenceRaise(left, f, false), r = referenceRaise(right, f, false);
        ASSERT_EQ(out.size(), 2 * l.size());
        for (size_t i = 0; i < l.size(); ++i) {
            ASSERT_EQ(out[2 * i], l[i]) << i;
            ASSERT_EQ(out[2 * i + 1], r[i]) << i;
        }
    }
}

TEST(ResampleArguments, FactorsAndTemporaryName)
{
    EXPECT_EQ(engine::resampleFactorOf(0.25f), ResampleFactor::Quarter);
    EXPECT_EQ(engine::resampleFactorOf(0.5f), ResampleFactor::Half);
    EXPECT_EQ(engine::resampleFactorOf(2.0f), ResampleFactor::Double);
    EXPECT_EQ(engine::resampleFactorOf(4.0f), ResampleFactor::Quadruple);
    // A ratio of 1 changes nothing and has no factor; like 0.125 it gives an empty result, not a
    // nearest match.
    EXPECT_FALSE(engine::resampleFactorOf(1.0f));
    EXPECT_FALSE(engine::resampleFactorOf(0.125f));
    // An unsupported width or channel count gives a null kernel, so a caller has to check before
    // it calls.
    EXPECT_EQ(engine::selectResampleKernel(24, 2, ResampleFactor::Double), nullptr);
    EXPECT_EQ(engine::selectResampleKernel(16, 3, ResampleFactor::Double), nullptr);
}

// ---- resampling while the samples are produced ---------------------------------------------

// Pieces cut anywhere (inside blocks, across a block edge, a last piece of
// one frame) give the bytes of the block rules on whole blocks, for every
// format and factor.
using StreamCase = std::tuple<int, int, ResampleFactor>; // bits, channels, factor

class StreamPieces : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamPieces, SameBytesAsWholeBlocks)
{
    const auto [bits, channels, factor] = GetParam();
    const int frameBytes = bits / 8 * channels;
    const int64_t blockFrames = engine::BlockBytes / frameBytes;
    // Two full blocks and five frames, so there are two block edges and a short last block whose
    // length is no multiple of 4.
    const int64_t total = 2 * blockFrames + 5;
    const QByteArray data = testsupport::randomBytes(total * frameBytes, 7);
    const auto *in = reinterpret_cast<const uint8_t *>(data.constData());
    const engine::ResampleKernel kernel = engine::selectResampleKernel(bits, channels, factor);

    // The reference: the kernel runs separately on each block, so the end rule applies at the end
    // of every block and not only at the end of the data.
    std::vector<uint8_t> whole;
    for (int64_t first = 0; first < total; first += blockFrames) {
        const int64_t frames = std::min(blockFrames, total - first);
        std::vector<uint8_t> out(size_t(engine::resampledFrames(frames, factor) * frameBytes));
        kernel(in + first * frameBytes, frames, out.data());
        whole.insert(whole.end(), out.begin(), out.end());
    }

    // The resampler is told the total length, since the last block is shorter than the others and
    // its end rule falls at `total`.
    const engine::StreamResampler stream(factor, kernel, frameBytes, total);
    // The pieces are a short one, one up to just before the first edge, one across it, one across
    // the second edge, and a last one of a single frame. The inner cuts all lie a multiple of 4
    // frames from a block start, so each begins on a frame that lowering by 4 keeps.
    const int64_t cuts[] = {0, 12, blockFrames - 4, blockFrames + 8, 2 * blockFrames + 4, total};
    std::vector<uint8_t> pieces;
    for (size_t i = 0; i + 1 < std::size(cuts); ++i) {
        const int64_t first = cuts[i], end = cuts[i + 1];
        // The frames to be read are asked for separately from the piece, because they need not
        // start at `first`; the input pointer passed to run() therefore points at read.first.
        const auto read = stream.framesRead(first, end);
        const auto made = stream.outputOf(first, end);
        EXPECT_EQ(stream.sourceOf(made.first, made.end).first, first);
        std::vector<uint8_t> out(size_t(stream.scratchBytes(end - first)));
        // run() returns the byte offset in the scratch buffer where this piece's output starts.
        // Only made.count() frames from there belong to the piece; copying from the buffer's
        // beginning could take bytes that are not its output.
        const int64_t at = stream.run(in + read.first * frameBytes, first, end, out.data());
        pieces.insert(pieces.end(), out.begin() + at, out.begin() + at + made.count() * frameBytes);
    }
    ASSERT_EQ(pieces.size(), whole.size());
    // Compared as a bool, so a mismatch does not make GoogleTest print megabytes of bytes.
    EXPECT_TRUE(pieces == whole);
}

INSTANTIATE_TEST_SUITE_P(Formats, StreamPieces,
                         ::testing::Combine(::testing::Values(8, 16), ::testing::Values(1, 2),
                                            ::testing::Values(ResampleFactor::Quarter, ResampleFactor::Half,
                                                              ResampleFactor::Double, ResampleFactor::Quadruple)));

// ---- the step over a file ----------------------------------------------------------------

TEST_F(ResampleFile, StepStartIsPurpleResamplingKeepingTheMessage)
{
    write(QByteArray(16, 0));
    Observer obs;
    engine::StepSequence steps(obs, QStringLiteral("/4"));
    // A generation step is started first, as in a real conversion, so that resampling becomes step
    // 2 and there is an earlier message for it to keep.
    steps.start(engine::captions::Generation, engine::colours::Generation);
    engine::OutputFormat f;
    ASSERT_TRUE(engine::Resample(path_, 2.0f, f, steps).completed());
    ASSERT_EQ(obs.rec.steps.size(), 2u);
    const auto &s = obs.rec.steps[1];
    EXPECT_EQ(s.captionText, 265);
    EXPECT_EQ(s.colour, (engine::StepColour{128, 0, 128}));
    EXPECT_EQ(s.stepNumber, 2);
    // The message shown during the step before must stay on screen.
    EXPECT_FALSE(s.clearMessage);
    EXPECT_EQ(engine::stepCaption(s), QStringLiteral(" Resampling - [Step 2/4]"));
}

// A data size and the progress values a run over it must report, in order.
struct PointsCase {
    int64_t dataBytes;
    std::vector<float> expected;
};

TEST_F(ResampleFile, ProgressAfterEachBlockThenOneMoreAtOne)
{
    // Each full block reports its share of the full blocks, and one more 1 ends the run. A
    // remainder has no point of its own: 3 MiB + 8 gives the same four values as 3 MiB, and 4000
    // bytes, less than a block, give just the final 1.
    const std::vector<PointsCase> cases{
        {0, {1.0f}},
        {4 * 1000, {1.0f}},
        {MiB, {1.0f, 1.0f}},
        {3 * MiB, {float(1.0 / 3), float(2.0 / 3), 1.0f, 1.0f}},
        {3 * MiB + 8, {float(1.0 / 3), float(2.0 / 3), 1.0f, 1.0f}},
    };
    for (const auto &c : cases) {
        write(QByteArray(qsizetype(c.dataBytes), 0));
        Observer obs;
        ASSERT_TRUE(resample(0.5f, 16, 2, obs).completed());
        EXPECT_EQ(obs.rec.values, c.expected) << c.dataBytes;
        // Halving keeps the first frame of each pair, so an odd count rounds up. With 4-byte
        // frames, 4000 bytes are 1000 frames, (1000 + 1) / 2 = 500 are kept, and 2000 bytes
        // remain.
        EXPECT_EQ(QFileInfo(path_).size(), 44 + (c.dataBytes / 4 + 1) / 2 * 4) << c.dataBytes;
        EXPECT_TRUE(onlyTheOutput());
    }
}

TEST_F(ResampleFile, EmptyDataLeavesTheHeaderAlone)
{
    write(QByteArray());
    Observer obs;
    ASSERT_TRUE(resample(4.0f, 8, 1, obs).completed());
    // With no frames there is nothing to insert, and the step must complete without changing the
    // header.
    EXPECT_EQ(testsupport::readFile(path_), header44());
    EXPECT_TRUE(onlyTheOutput());
}

TEST_F(ResampleFile, HeaderIsCopiedNotRead)
{
    // Whatever the header says, it is copied byte for byte.
    QByteArray odd = header44();
    // In a WAV header these bytes belong to the RIFF size, the data size and the channel count.
    // They now contradict the file, yet the run must go by the format it is given.
    odd[4] = char(0x12);
    odd[40] = char(0x34);
    odd[22] = char(7);
    ASSERT_TRUE(testsupport::writeFile(path_, odd + QByteArray(8, 1)));
    Observer obs;
    ASSERT_TRUE(resample(2.0f, 16, 2, obs).completed());
    EXPECT_EQ(testsupport::readFile(path_).left(44), odd);
    // Eight bytes are two 16-bit stereo frames, doubled to 16 bytes. Had the channel count of 7
    // been used, the frame size would be 14 and no whole frame would fit.
    EXPECT_EQ(QFileInfo(path_).size(), 44 + 16);
}

struct EdgeCase {
    int bits;
    int channels;
};

void PrintTo(const EdgeCase &c, std::ostream *os)
{
    *os << c.bits << "bit" << c.channels << "ch";
}

class BlockEdges : public ResampleFile, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(BlockEdges, RaiseThenLowerGivesTheInputBack)
{
    const auto [bits, channels] = GetParam();
    const int frameBytes = bits / 8 * channels;
    // One full block and five frames, so both directions have to cross a block edge and handle a
    // remainder.
    const QByteArray original = testsupport::randomBytes(MiB + 5 * frameBytes, 11);
    // Raising puts each source frame first in its group of 2 or 4, and lowering by the same factor
    // keeps the first of each group, so the rounded samples in between drop out and the round trip
    // is exact. This needs blocks that hold a multiple of 4 frames; otherwise lowering would
    // restart in the middle of a group.
    for (auto [up, down] : {std::pair{2.0f, 0.5f}, std::pair{4.0f, 0.25f}}) {
        write(original);
        Observer obs;
        ASSERT_TRUE(resample(up, bits, channels, obs).completed());
        EXPECT_EQ(QFileInfo(path_).size(), 44 + original.size() * int64_t(up));
        ASSERT_TRUE(resample(down, bits, channels, obs).completed());
        EXPECT_EQ(data(), original) << bits << " bits, " << channels << " channels, x" << up;
        EXPECT_EQ(testsupport::readFile(path_).left(44), header44());
        EXPECT_TRUE(onlyTheOutput());
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, BlockEdges,
                         ::testing::Values(EdgeCase{8, 1}, EdgeCase{8, 2}, EdgeCase{16, 1}, EdgeCase{16, 2}),
                         [](const auto &info) {
                             return std::to_string(info.param.bits) + "bit" + std::to_string(info.param.channels)
                                 + "ch";
                         });

TEST_F(ResampleFile, RampLoweredByAQuarterKeepsEveryFourthFrameThroughTheEdge)
{
    // 16-bit mono: frame k holds k mod 32768; 1 MiB + 11 frames.
    const int64_t frames = MiB / 2 + 11;
    // The wrap at 32768 keeps the values within the positive 16-bit range.
    Samples ramp;
    for (int64_t k = 0; k < frames; ++k)
        ramp.push_back(int(k % 32768));
    write(testsupport::pcm16(ramp));
    Observer obs;
    ASSERT_TRUE(resample(0.25f, 16, 1, obs).completed());
    const QByteArray d = data();
    const Samples out = testsupport::samplesOf(d, 16);
    // The full block keeps 524288 / 4 = 131072 frames and the remaining 11 keep 3, together
    // 131075, the same as (524299 + 3) / 4.
    ASSERT_EQ(int64_t(out.size()), (frames + 3) / 4);
    for (size_t m = 0; m < out.size(); ++m)
        ASSERT_EQ(out[m], int((4 * int64_t(m)) % 32768)) << m;
}

TEST_F(ResampleFile, RaisedFullBlockEndsWithTheEndRule)
{
    // 8-bit mono: a full block of 1 MiB, then 4 more frames; the ramp goes on
    // across the edge but the block's last inserted sample looks back.
    Samples s;
    // Wrapping at 200 keeps the ramp within 8 bits, and neighbours near the edge still differ by
    // 1, so looking back and looking forward give different results.
    for (int64_t k = 0; k < MiB + 4; ++k)
        s.push_back(int(k % 200));
    write(testsupport::pcm8(s));
    Observer obs;
    ASSERT_TRUE(resample(2.0f, 8, 1, obs).completed());
    const QByteArray d = data();
    ASSERT_EQ(d.size(), 2 * (MiB + 4));
    // The sample inserted between 174 and 175 is 174.5, rounded to the even 174.
    const int last = int((MiB - 1) % 200), before = int((MiB - 2) % 200); // 175, 174
    const int inserted = int(std::nearbyint(before / 2.0 + last / 2.0));
    EXPECT_EQ(uint8_t(d.at(qsizetype(2 * MiB - 2))), last);
    // The end rule gives 87.5 + 87 = 174.5, so 174. Looking forward to the 176 that starts the
    // next block would give 175.5, so 176, which the next check rules out.
    EXPECT_EQ(uint8_t(d.at(qsizetype(2 * MiB - 1))), int(std::nearbyint(last / 2.0 + inserted / 2.0)));
    EXPECT_NE(uint8_t(d.at(qsizetype(2 * MiB - 1))), int(std::nearbyint(last / 2.0 + (last + 1) / 2.0)));
    EXPECT_EQ(uint8_t(d.at(qsizetype(2 * MiB))), int(MiB % 200)); // the next block starts afresh
}

// ---- one file, cancel and failures ----------------------------------------------

TEST_F(ResampleFile, FilesBesideTheOutputAreNeverTouched)
{
    // Names a temporary file could have had: each stays byte for byte.
    const QStringList others{QStringLiteral("track.Tmp"), QStringLiteral("trackTmp"), QStringLiteral("YRN.tmp"),
                             QStringLiteral("YRN00000000.tmp")};
    for (const QString &name : others)
        ASSERT_TRUE(testsupport::writeFile(dir_.filePath(name), name.toUtf8()));
    const QByteArray original = testsupport::randomBytes(4000, 3);
    write(original);
    Observer obs;
    ASSERT_TRUE(resample(0.5f, 8, 2, obs).completed());
    // The 4000 bytes are 2000 stereo frames of 2 bytes; half of them remain.
    EXPECT_EQ(QFileInfo(path_).size(), 44 + 2000);
    for (const QString &name : others)
        EXPECT_EQ(testsupport::readFile(dir_.filePath(name)), name.toUtf8()) << name.toStdString();
    // The count catches an added file, which the check of the known names would not.
    EXPECT_EQ(files().size(), others.size() + 1);
}

TEST_F(ResampleFile, NoSecondFileIsMadeWhateverTheOutputsName)
{
    // An output without a three-letter extension, in a folder beside a file
    // named like the folder plus "Tmp".
    QDir(dir_.path()).mkdir(QStringLiteral("f"));
    const QString output = dir_.filePath(QStringLiteral("f/ab"));
    const QString bystander = dir_.filePath(QStringLiteral("fTmp"));
    ASSERT_TRUE(testsupport::writeFile(bystander, "keep me"));
    const QByteArray original = testsupport::randomBytes(8000, 4);
    ASSERT_TRUE(testsupport::writeFile(output, header44() + original));
    Observer obs;
    QStringList during;
    // The run has far fewer than 99 points, so nothing is cancelled; the call is used only to list
    // the folder while the resampling is under way.
    cancelAtPoint(obs, 99, [&] { during = QDir(dir_.filePath(QStringLiteral("f"))).entryList(QDir::Files); });
    engine::OutputFormat f;
    f.bits = 16;
    engine::StepSequence steps(obs, QStringLiteral("/2"));
    ASSERT_TRUE(engine::Resample(output, 0.5f, f, steps).completed());
    // The samples are rewritten in the file itself.
    EXPECT_EQ(during, QStringList{QStringLiteral("ab")}) << during.join(' ').toStdString();
    EXPECT_EQ(QFileInfo(output).size(), 44 + 4000);
    EXPECT_EQ(testsupport::readFile(bystander), QByteArray("keep me"));
    EXPECT_EQ(QDir(dir_.filePath(QStringLiteral("f"))).entryList(QDir::Files), QStringList{QStringLiteral("ab")});
}

TEST_F(ResampleFile, CancelAtEveryProgressPointDeletesBothFiles)
{
    // 3 full blocks and a remainder: points 1/3, 2/3, 1 and the last 1.
    for (size_t point = 1; point <= 4; ++point) {
        // Written afresh in each round, because the cancelled run before it deleted the file.
        write(QByteArray(qsizetype(3 * MiB + 40), 5));
        Observer obs;
        bool secondSeen = false;
        // The earlier result is kept with ||, so an extra or missing file at one point is not
        // hidden by a correct listing at the next.
        cancelAtPoint(obs, point, [&] { secondSeen = secondSeen || files().size() != 1; });
        const StepOutcome r = resample(4.0f, 16, 2, obs);
        EXPECT_EQ(r.kind, StepOutcome::Kind::Cancelled) << point;
        EXPECT_FALSE(secondSeen);
        // The cancelling point is itself recorded and none follows it, so the run stopped there at
        // once.
        EXPECT_EQ(obs.rec.values.size(), point);
        EXPECT_TRUE(bothGone()) << point;
        // Cancelling is the user's own choice and must bring up no error box.
        EXPECT_TRUE(obs.rec.prompts.empty());
    }
}

TEST_F(ResampleFile, DeviceErrorAnsweredNoDeletesBothFiles)
{
    write(QByteArray(qsizetype(2 * MiB), 1));
    Observer obs;
    // The scripted answer is No, so the failed read is not repeated and the run ends with the
    // error's number.
    obs.answers = {7};
    // The second block read fails with "Device I/O error".
    platform::FileFaults::failOnce(path_, platform::FileOperation::Read, 57, 2);
    const StepOutcome r = resample(0.5f, 16, 2, obs);
    EXPECT_EQ(r.kind, StepOutcome::Kind::Failed);
    EXPECT_EQ(r.error, 57);
    ASSERT_EQ(obs.rec.prompts.size(), 1u);
    EXPECT_EQ(obs.rec.prompts[0], shared::GetLocalString(214) + shared::GetLocalString(121));
    EXPECT_EQ(obs.rec.titles[0], shared::GetLocalString(213));
    EXPECT_TRUE(bothGone());
}

TEST_F(ResampleFile, DeviceErrorAnsweredYesRepeatsTheBlock)
{
    const QByteArray original = testsupport::randomBytes(2 * MiB + 12, 5);
    write(original);
    // A run without faults gives the bytes that the run with retries has to match.
    Observer clean;
    ASSERT_TRUE(resample(2.0f, 8, 2, clean).completed());
    const QByteArray expected = testsupport::readFile(path_);

    write(original);
    Observer obs;
    obs.answers = {6, 6};
    // Each fault strikes once, so the repeated operation succeeds. Both name the output, since the
    // samples are read from and written to the same file.
    platform::FileFaults::failOnce(path_, platform::FileOperation::Read, 71, 2);
    platform::FileFaults::failOnce(path_, platform::FileOperation::Write, 57, 3);
    ASSERT_TRUE(resample(2.0f, 8, 2, obs).completed());
    EXPECT_EQ(obs.rec.prompts.size(), 2u);
    // Equal bytes show that a repeated block is neither skipped nor written twice, and that the
    // retry did not start from samples already overwritten in place.
    EXPECT_EQ(testsupport::readFile(path_), expected);
    EXPECT_TRUE(onlyTheOutput());
}

TEST_F(ResampleFile, OtherErrorsShowTheResamplingBoxThenDeleteBothFiles)
{
    // 62 on a read, 70 (no retry here) on a write, 61 on opening the file.
    struct Fault {
        platform::FileOperation op;
        int nth; // of the operations on that file
        int error;
        bool onTemporary;
    };
    const std::vector<Fault> faults{{platform::FileOperation::Read, 2, 62, false},
                                    {platform::FileOperation::Write, 2, 70, true},
                                    {platform::FileOperation::Open, 1, 61, false}};
    for (const auto &f : faults) {
        // The rounds share one fixture, so a fault left from one must not reach the next.
        platform::FileFaults::clear();
        // A full block and four more bytes, so there is a second read and a second write for the
        // faults to hit. The failed round before deleted the file, so it is written again.
        write(QByteArray(qsizetype(MiB + 4), 9));
        Observer obs;
        obs.answers = {1};
        // The box comes while the output still exists.
        bool filesAtBox = false;
        // Runs while the box is being asked, which shows the order: the box first, the deletion
        // after the answer.
        obs.onAsk = [&] { filesAtBox = QFile::exists(path_); };
        platform::FileFaults::failOnce(f.onTemporary ? QString() : path_, f.op, f.error, f.nth);
        const StepOutcome r = resample(0.25f, 8, 1, obs);
        EXPECT_EQ(r.kind, StepOutcome::Kind::Failed) << f.error;
        EXPECT_EQ(r.error, f.error);
        ASSERT_EQ(obs.rec.prompts.size(), 1u) << f.error;
        EXPECT_EQ(obs.rec.styles[0], 16);
        EXPECT_TRUE(obs.rec.titles[0].endsWith(shared::GetLocalString(267))) << obs.rec.titles[0].toStdString();
        EXPECT_TRUE(obs.rec.prompts[0].contains(QStringLiteral("Resample")));
        EXPECT_TRUE(bothGone()) << f.error;
        EXPECT_TRUE(filesAtBox);
    }
}

TEST_F(ResampleFile, UnsupportedArgumentsFailWithoutWriting)
{
    write(QByteArray(8, 0));
    Observer obs;
    obs.answers = {1};
    // A ratio of 3 matches no factor. The step fails after one prompt, and the output is deleted
    // as for any other failure.
    const StepOutcome r = resample(3.0f, 16, 2, obs);
    EXPECT_EQ(r.kind, StepOutcome::Kind::Failed);
    EXPECT_EQ(obs.rec.prompts.size(), 1u);
    EXPECT_TRUE(bothGone());
}

TEST_F(ResampleFile, LargeDataHasNoBlockLimit)
{
    // 256 MiB + 2 frames of 8-bit mono, sparse: the old byte-sized block
    // count would overflow here.
    ASSERT_TRUE(testsupport::writeFile(path_, header44()));
    {
        QFile f(path_);
        // ReadWrite without Truncate keeps the header already written; resize() then extends the
        // file behind it.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(44 + 256 * MiB + 2));
    }
    Observer obs;
    ASSERT_TRUE(resample(0.25f, 8, 1, obs).completed());
    // 256 full blocks give a point each and the final 1 adds another; the two bytes left over add
    // none.
    EXPECT_EQ(obs.rec.values.size(), 257u);
    // A quarter of 256 MiB is 64 MiB, and the two frames left over keep their first one.
    EXPECT_EQ(QFileInfo(path_).size(), 44 + 64 * MiB + 1);
    EXPECT_TRUE(obs.rec.prompts.empty());
}

} // namespace

namespace {

TEST_F(ResampleFile, AnOutputNamedLikeAnOldTemporaryFileIsResampled)
{
    // Set before write(), so the helpers work on this name. onlyTheOutput() expects track.wav,
    // hence the direct comparison of files() below.
    path_ = dir_.filePath(QStringLiteral("track.Tmp"));
    write(testsupport::randomBytes(400, 6));
    Observer obs;
    ASSERT_TRUE(resample(0.5f, 16, 2, obs).completed());
    // 400 bytes are 100 frames of 4 bytes, and the 50 kept take 200.
    EXPECT_EQ(QFileInfo(path_).size(), 44 + 200);
    EXPECT_EQ(files(), QStringList{QStringLiteral("track.Tmp")});
}

TEST_F(ResampleFile, TheNewFileKeepsTheOutputsPermissions)
{
    write(testsupport::randomBytes(400, 7));
    const auto permissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Set after write(), because the file must exist first. Doubling makes the data longer, so the
    // file has to grow and still keep these bits.
    ASSERT_TRUE(QFile::setPermissions(path_, permissions));
    Observer obs;
    ASSERT_TRUE(resample(2.0f, 16, 2, obs).completed());
    // The owner's, group's and others' bits (the "user" bits are whoever runs the test).
    EXPECT_EQ(int(QFile::permissions(path_) & 0xF0FF), int(permissions));
}
} // namespace

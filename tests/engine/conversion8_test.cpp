// Whole conversions through Execute with 8-bit formats and rate changes:
// every input resolution and rate against every output, sizes and headers,
// the steps, the temporary file after success, cancel and failure, and the
// size guard.

#include "EngineFixtures.h"

#include "engine/core/Execute.h"
#include "engine/core/GainKernels.h"
#include "engine/core/Kernels8.h"
#include "engine/core/Resample.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace enginetest;
using engine::StepOutcome;
using platform::FileFaults;
using platform::FileOperation;

namespace {

constexpr int No = 7, Ok = 1;
constexpr int64_t MiB = 1048576;

uint32_t u32(const QByteArray &b, int at)
{
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16
        | uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t u16(const QByteArray &b, int at)
{
    return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
}

int16_t rateListPosition(int rate)
{
    return rate == 44100 ? 0 : rate == 22050 ? 1 : 2;
}

// Checks that `path` is exactly a canonical header describing `format` and
// `dataSize`, followed by that many bytes.
void expectDescribed(const QString &path, int channels, int rate, int bits, int64_t dataSize)
{
    const QByteArray f = testsupport::readFile(path);
    ASSERT_GE(f.size(), 44);
    EXPECT_EQ(f.size(), 44 + dataSize);
    EXPECT_EQ(f.left(4), QByteArray("RIFF"));
    EXPECT_EQ(u32(f, 4), uint32_t(dataSize + 36));
    EXPECT_EQ(f.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(u32(f, 16), 16u);
    EXPECT_EQ(u16(f, 20), 1u);
    EXPECT_EQ(u16(f, 22), uint16_t(channels));
    EXPECT_EQ(u32(f, 24), uint32_t(rate));
    EXPECT_EQ(u32(f, 28), uint32_t(rate * channels * bits / 8));
    EXPECT_EQ(u16(f, 32), uint16_t(channels * bits / 8));
    EXPECT_EQ(u16(f, 34), uint16_t(bits));
    EXPECT_EQ(f.mid(36, 4), QByteArray("data"));
    EXPECT_EQ(u32(f, 40), uint32_t(dataSize));
}

class Conversion8 : public EngineTest {
protected:
    void SetUp() override { EngineTest::SetUp(); }
    QString out() const { return path(QStringLiteral("out.wav")); }
    // Only the input (and what a test put there) remains: no temporary file.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // Files that are neither the input nor the output.
    QStringList others() const
    {
        QStringList f = files();
        f.removeAll(QStringLiteral("in.wav"));
        f.removeAll(QStringLiteral("out.wav"));
        return f;
    }

    WindowRequest req(const QString &in, int channels, int rate, int bits, bool hq)
    {
        auto r = request(in, out());
        r.channelInfo = channels == 1 ? 1 : 0;
        r.outputSampleRate = rateListPosition(rate);
        r.outputBitResolution = bits == 8 ? 1 : 0;
        r.highQuality = hq;
        return r;
    }
};

// ---- the grid ---------------------------------------------------------------------------------

// What generation then resampling make of `data` (one block: the fixture is
// smaller than 1 MiB).
QByteArray expectedWithoutMaximize(const QByteArray &data, int inBits, int inRate, int channels, int rate, int bits,
                                   const engine::ChannelPlan &plan)
{
    const auto *in = reinterpret_cast<const uint8_t *>(data.constData());
    const int64_t frames = data.size() / (inBits / 8 * 2);
    std::vector<uint8_t> generated(size_t(frames * channels * bits / 8));
    const auto kernel = engine::selectKernel(inBits, bits, plan);
    EXPECT_EQ(kernel(in, size_t(frames * (inBits / 8 * 2)), generated.data(), plan), generated.size());
    if (inRate == rate)
        return QByteArray(reinterpret_cast<const char *>(generated.data()), qsizetype(generated.size()));
    const auto factor = engine::resampleFactorOf(float(rate) / float(inRate));
    EXPECT_TRUE(factor.has_value());
    const auto resample = engine::selectResampleKernel(bits, channels, *factor);
    const int frameBytes = channels * bits / 8;
    std::vector<uint8_t> resampled(size_t(engine::resampledFrames(frames, *factor) * frameBytes));
    EXPECT_EQ(resample(generated.data(), frames, resampled.data()) * frameBytes, int64_t(resampled.size()));
    return QByteArray(reinterpret_cast<const char *>(resampled.data()), qsizetype(resampled.size()));
}

struct Source {
    int bits;
    int rate;
};

void PrintTo(const Source &c, std::ostream *os)
{
    *os << c.bits << "bit" << c.rate;
}

class Grid : public Conversion8, public ::testing::WithParamInterface<Source> {};

TEST_P(Grid, EveryOutputIsItsHeaderAndExactlyItsData)
{
    const auto [inBits, inRate] = GetParam();
    const int64_t frames = 1001; // not a multiple of 4: lowering rounds up
    const QByteArray data = randomBytes(frames * inBits / 8 * 2, unsigned(inBits * inRate)) + QByteArray(1, 'x');
    const QString in = writeInput(testsupport::makeWave(2, inRate, inBits, data));
    for (int channels : {2, 1})
        for (int bits : {16, 8})
            for (int rate : {44100, 22050, 11025})
                for (bool hq : {false, true}) {
                    SCOPED_TRACE(testing::Message() << inBits << "-bit " << inRate << " -> " << channels << "ch "
                                                    << bits << "-bit " << rate << (hq ? " hq" : ""));
                    auto r = req(in, channels, rate, bits, hq);
                    r.lChannel = QStringLiteral("Left");
                    r.rChannel = QStringLiteral("Karaoke");
                    r.mChannel = QStringLiteral("Mix");
                    ScriptedObserver obs;
                    ASSERT_TRUE(engine::Execute(r, obs).completed());
                    const int64_t outFrames = rate == inRate ? frames
                        : rate > inRate                      ? frames * (rate / inRate)
                                                             : (frames + inRate / rate - 1) / (inRate / rate);
                    expectDescribed(out(), channels, rate, bits, outFrames * channels * bits / 8);
                    EXPECT_EQ(files(), (QStringList{QStringLiteral("in.wav"), QStringLiteral("out.wav")}));
                    EXPECT_EQ(obs.rec.steps.size(), size_t(1 + (rate != inRate) + 2 * hq));
                    if (!hq) {
                        const auto plan = engine::makeChannelPlan(r);
                        ASSERT_TRUE(plan.has_value());
                        EXPECT_EQ(dataOf(out()),
                                  expectedWithoutMaximize(data.left(qsizetype(frames * inBits / 4)), inBits, inRate,
                                                          channels, rate, bits, *plan));
                    }
                }
}

INSTANTIATE_TEST_SUITE_P(Inputs, Grid,
                         ::testing::Values(Source{16, 44100}, Source{16, 22050}, Source{16, 11025}, Source{8, 44100},
                                           Source{8, 22050}, Source{8, 11025}),
                         [](const auto &info) {
                             return std::to_string(info.param.bits) + "bit" + std::to_string(info.param.rate);
                         });

// ---- sizes -------------------------------------------------------------------------------------

struct LoweringCase {
    int64_t frames;
    int rate; // output rate, from 16-bit stereo 44100
    int64_t dataSize;
};

TEST_F(Conversion8, HeaderEqualsDataAfterLowering)
{
    const std::vector<LoweringCase> cases{
        {3, 22050, 8},       // frames 1 and 3
        {4001, 11025, 4004}, // 1001 frames, where r x N would say 4,001 bytes
        {MiB / 4 + 5, 11025, (MiB / 16 + 2) * 4},
    };
    for (const auto &c : cases) {
        // A ramp in both channels, so that maximisation changes every sample.
        Frames f;
        for (int64_t k = 0; k < c.frames; ++k)
            f.emplace_back(int(k % 3000), int(-(k % 2000)));
        const QString in = writeInput(testsupport::makeWave(2, 44100, 16, pcm(f, 16)));
        QByteArray plain;
        for (bool hq : {false, true}) {
            auto r = req(in, 2, c.rate, 16, hq);
            r.lChannel = QStringLiteral("Left");
            r.rChannel = QStringLiteral("Right");
            ScriptedObserver obs;
            ASSERT_TRUE(engine::Execute(r, obs).completed());
            expectDescribed(out(), 2, c.rate, 16, c.dataSize);
            EXPECT_TRUE(others().isEmpty());
            const Samples s = samplesOf(dataOf(out()), 16);
            if (!hq) {
                plain = dataOf(out());
                continue;
            }
            // The tail is maximised with the rest: the last frame carries the
            // same gains as the whole channel.
            const Samples p = samplesOf(plain, 16);
            engine::Peak16 peaks[2];
            engine::scanPeaks16(reinterpret_cast<const uint8_t *>(plain.constData()), plain.size(), 2, peaks);
            for (size_t i = p.size() - 2; i < p.size(); ++i)
                EXPECT_EQ(s[i], engine::gainSample16(p[i], engine::gainFor(peaks[i % 2])))
                    << c.frames << " sample " << i;
        }
    }
}

TEST_F(Conversion8, EightBitStereoRaisedToSixteenBitsFourTimes)
{
    const QString in = writeInput(testsupport::makeWave(2, 11025, 8, randomBytes(22050, 1)));
    ScriptedObserver obs;
    ASSERT_TRUE(engine::Execute(req(in, 2, 44100, 16, false), obs).completed());
    EXPECT_EQ(QFileInfo(out()).size(), 176444);
    expectDescribed(out(), 2, 44100, 16, 176400);
}

TEST_F(Conversion8, SparseInputWhoseOutputPassesFourGigabytesFailsBeforeWriting)
{
    // 512 MiB of 8-bit stereo 11025 gives 8 output bytes per input byte.
    const QString in = writeInput(testsupport::makeWave(2, 11025, 8, QByteArray()));
    {
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(40));
        QByteArray size;
        testsupport::putU32(size, uint32_t(512 * MiB));
        ASSERT_EQ(f.write(size), 4);
        ASSERT_TRUE(f.resize(44 + 512 * MiB));
    }
    ScriptedObserver obs;
    obs.answers = {Ok};
    const StepOutcome r = engine::Execute(req(in, 2, 44100, 16, false), obs);
    EXPECT_EQ(r.kind, StepOutcome::Kind::Failed);
    EXPECT_EQ(r.error, 6);
    EXPECT_TRUE(obs.rec.steps.empty());
    EXPECT_TRUE(obs.rec.values.empty());
    ASSERT_EQ(obs.rec.titles.size(), 1u);
    EXPECT_TRUE(obs.rec.titles[0].endsWith(shared::GetLocalString(247)));
    // In words, naming the output that would be too large.
    EXPECT_EQ(obs.rec.prompts[0], shared::GetLocalString(371) + QStringLiteral("\r\n\r\n") + out());
    EXPECT_FALSE(QFile::exists(out()));
    EXPECT_TRUE(others().isEmpty());
}

// ---- modes at 8 bits --------------------------------------------------------------------------

TEST_F(Conversion8, KaraokeOfEqualChannelsIsSilenceAtEveryFormat)
{
    struct Case {
        int inBits;
        int bits;
        char zero;
    };
    for (const Case &c : {Case{16, 8, char(128)}, Case{8, 8, char(128)}, Case{8, 16, 0}, Case{16, 16, 0}}) {
        Frames equal;
        for (int k = 0; k < 500; ++k) {
            const int v = c.inBits == 16 ? k * 131 - 32768 : k * 7 % 256;
            equal.emplace_back(v, v);
        }
        const QString in = writeInput(testsupport::makeWave(2, 22050, c.inBits, pcm(equal, c.inBits)));
        for (int channels : {2, 1})
            for (bool hq : {false, true}) {
                ScriptedObserver obs;
                ASSERT_TRUE(engine::Execute(req(in, channels, 22050, c.bits, hq), obs).completed());
                EXPECT_EQ(dataOf(out()), QByteArray(500 * channels * c.bits / 8, c.zero))
                    << c.inBits << "->" << c.bits << " ch " << channels << " hq " << hq;
            }
    }
}

TEST_F(Conversion8, MuteIsTheZeroLevelInEightBitOutput)
{
    const QString in = writeInput(testsupport::makeWave(2, 44100, 16, randomBytes(4 * 300, 9)));
    for (bool hq : {false, true}) {
        auto r = req(in, 2, 44100, 8, hq);
        r.lChannel = QStringLiteral("Karaoke");
        r.rChannel = QStringLiteral("Mute");
        ScriptedObserver obs;
        ASSERT_TRUE(engine::Execute(r, obs).completed());
        const QByteArray d = dataOf(out());
        ASSERT_EQ(d.size(), 600);
        for (int i = 1; i < d.size(); i += 2)
            ASSERT_EQ(uint8_t(d[i]), 128) << "hq " << hq << " byte " << i;
        r.lChannel = QStringLiteral("Mute");
        ASSERT_TRUE(engine::Execute(r, obs).completed());
        EXPECT_EQ(dataOf(out()), QByteArray(600, char(128))) << "hq " << hq;
    }
}

TEST_F(Conversion8, AudioTestOfEightBitInput)
{
    // Frame k holds (k mod 256, 255 - k mod 256); 50,000 frames.
    QByteArray data;
    for (int k = 0; k < 50000; ++k) {
        data.append(char(k % 256));
        data.append(char(255 - k % 256));
    }
    const QString in = writeInput(testsupport::makeWave(2, 22050, 8, data));
    auto r = req(in, 2, 22050, 8, false);
    r.outputFile = path(QStringLiteral("Preview.wav"));
    r.lChannel = QStringLiteral("Left");
    r.rChannel = QStringLiteral("Right");
    r.previewMode = true;
    r.previewStart = 22050;
    r.previewEnd = 44100;
    ScriptedObserver obs;
    ASSERT_TRUE(engine::Execute(r, obs).completed());
    expectDescribed(r.outputFile, 2, 22050, 8, 44100);
    // N = 44,100 bytes read from data byte 44,100.
    EXPECT_EQ(dataOf(r.outputFile), data.mid(44100, 44100));
}

// ---- steps and the temporary file --------------------------------------------------------------

TEST_F(Conversion8, FourStepsWithHighQualityAndARateChange)
{
    const QString in = writeInput(testsupport::makeWave(2, 22050, 8, randomBytes(2 * MiB, 4)));
    ScriptedObserver obs;
    ASSERT_TRUE(engine::Execute(req(in, 2, 44100, 16, true), obs).completed());
    ASSERT_EQ(obs.rec.steps.size(), 4u);
    const int captions[] = {105, 265, 180, 106};
    const engine::StepColour colours[] = {{0, 0, 128}, {128, 0, 128}, {0, 128, 128}, {128, 0, 0}};
    const char *texts[] = {" Processing - [Step 1/4]", " Resampling - [Step 2/4]", " Scanning maximum - [Step 3/4]",
                           " Performing dynamic maximization - [Step 4/4]"};
    for (size_t i = 0; i < 4; ++i) {
        const auto &s = obs.rec.steps[i];
        EXPECT_EQ(s.captionText, captions[i]);
        EXPECT_EQ(s.colour, colours[i]);
        EXPECT_EQ(s.stepNumber, int(i + 1));
        EXPECT_EQ(s.clearMessage, i != 1);
        EXPECT_EQ(engine::stepCaption(s), QString::fromLatin1(texts[i]));
    }
    // Generation: 2 blocks; resampling: 4 MiB of 16-bit stereo, 4 blocks and
    // the last point; the two passes over 8 MiB.
    const std::vector<float> expected{0.5f,   1.0f,                      // generation
                                      0.25f,  0.5f,  0.75f,  1.0f, 1.0f, // resampling
                                      0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f,
                                      0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f};
    EXPECT_EQ(obs.rec.values, expected);
    EXPECT_EQ(files(), (QStringList{QStringLiteral("in.wav"), QStringLiteral("out.wav")}));
}

class CancelDuringResampling : public Conversion8, public ::testing::WithParamInterface<int> {};

TEST_P(CancelDuringResampling, LeavesNeitherFileAndNoMaximize)
{
    // 16-bit stereo 22050 -> 44100: generation 2 points (0, 1), resampling 3
    // (2, 3 after its two blocks, 4 before the remainder).
    const int point = GetParam();
    const QString in = writeInput(testsupport::makeWave(2, 22050, 16, randomBytes(2 * MiB + 400, 2)));
    ScriptedObserver obs;
    obs.cancelAt = [&](int i) {
        EXPECT_EQ(others(), QStringList{QStringLiteral(".out.wav.partial")}); // the one temporary file, all along
        return i == point;
    };
    EXPECT_EQ(engine::Execute(req(in, 2, 44100, 16, true), obs).kind, StepOutcome::Kind::Cancelled);
    EXPECT_EQ(obs.rec.values.size(), size_t(point + 1));
    EXPECT_EQ(obs.rec.steps.size(), point < 2 ? 1u : 2u);
    EXPECT_FALSE(QFile::exists(out()));
    EXPECT_TRUE(others().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Points, CancelDuringResampling, ::testing::Values(1, 2, 3, 4));

// The samples are converted, resampled and scaled on their way to the file,
// piece by piece, so one pass does the work of several steps. A failure is
// reported with the box of the step whose work failed: resampling's for the
// reads and writes of a run that resamples, in the generation pass and in the
// gain pass alike; generation's and maximisation's otherwise. Either way
// neither file is left and no later step runs.
struct FaultCase {
    const char *name;
    bool highQuality;
    int rate; // output rate: 11025 resamples the 44100 Hz input
    bool inInput;
    FileOperation op;
    int error;
    std::deque<int> answers;
    int titleText; // 213: the retry question, answered No
    size_t steps;  // steps started when the fault strikes
};

void PrintTo(const FaultCase &c, std::ostream *os)
{
    *os << c.name;
}

class FailureInAPass : public Conversion8, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FailureInAPass, ShowsTheBoxOfTheStepWhoseWorkFailed)
{
    const FaultCase &c = GetParam();
    const QString in = writeInput(testsupport::makeWave(2, 44100, 8, randomBytes(3 * MiB, 3)));
    ScriptedObserver obs;
    // Generation reads 3 MiB (points 0-2); after its first block the next
    // read of the input, or the next write of the output (with high
    // quality: in the gain pass), is made to fail.
    obs.cancelAt = [&](int i) {
        if (i == 0) {
            FileFaults::clear();
            // The output's temporary file is known to the seam by the output's name.
            FileFaults::failOnce(c.inInput ? in : out(), c.op, c.error);
        }
        return false;
    };
    obs.answers = c.answers;
    bool filesAtBox = false;
    // The output's name is taken only by a whole file: the samples are
    // still in the temporary file when the box comes.
    obs.onAsk = [&] { filesAtBox = QFile::exists(path(QStringLiteral(".out.wav.partial"))) && !QFile::exists(out()); };
    const StepOutcome r = engine::Execute(req(in, 1, c.rate, 8, c.highQuality), obs);
    EXPECT_EQ(r.kind, StepOutcome::Kind::Failed);
    EXPECT_EQ(r.error, c.error);
    ASSERT_EQ(obs.rec.titles.size(), 1u);
    EXPECT_TRUE(obs.rec.titles[0].endsWith(shared::GetLocalString(c.titleText))) << obs.rec.titles[0].toStdString();
    // The box names the procedure of its row; the retry question names none.
    const char *procedure = c.titleText == 267 ? "Resample." : c.titleText == 248 ? "Maximize." : "Execute.";
    EXPECT_EQ(obs.rec.prompts[0].contains(QString::fromLatin1(procedure)), c.titleText != 213)
        << obs.rec.prompts[0].toStdString();
    EXPECT_TRUE(filesAtBox);
    EXPECT_EQ(obs.rec.steps.size(), c.steps);
    EXPECT_FALSE(QFile::exists(out()));
    EXPECT_TRUE(others().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Faults, FailureInAPass,
                         ::testing::Values(
                             // Resampling, high quality off: all in the generation pass.
                             FaultCase{
                                 "ResampleReadRetryNo", false, 11025, true, FileOperation::Read, 57, {No}, 213, 1},
                             FaultCase{"ResampleRead", false, 11025, true, FileOperation::Read, 62, {Ok}, 267, 1},
                             FaultCase{"ResampleWrite", false, 11025, false, FileOperation::Write, 70, {Ok}, 267, 1},
                             // Resampling, high quality on: a read in the first pass, a write in
                             // the gain pass.
                             FaultCase{"ResampleReadHq", true, 11025, true, FileOperation::Read, 62, {Ok}, 267, 1},
                             FaultCase{"ResampleWriteHq", true, 11025, false, FileOperation::Write, 70, {Ok}, 267, 4},
                             // Without resampling: generation's, then maximisation's in the gain pass.
                             FaultCase{"GenerateRead", false, 44100, true, FileOperation::Read, 62, {Ok}, 247, 1},
                             FaultCase{"GenerateWrite", false, 44100, false, FileOperation::Write, 70, {Ok}, 247, 1},
                             FaultCase{"GenerateReadHq", true, 44100, true, FileOperation::Read, 62, {Ok}, 247, 1},
                             FaultCase{"GainWriteHq", true, 44100, false, FileOperation::Write, 70, {Ok}, 248, 3}));

TEST_F(Conversion8, AFileNamedLikeTheOldTemporaryFileIsLeftAlone)
{
    ASSERT_TRUE(testsupport::writeFile(path(QStringLiteral("out.Tmp")), QByteArray(3 * MiB, 'x')));
    const QString in = writeInput(testsupport::makeWave(2, 44100, 16, randomBytes(4 * 1000, 5)));
    ScriptedObserver obs;
    ASSERT_TRUE(engine::Execute(req(in, 2, 22050, 16, false), obs).completed());
    expectDescribed(out(), 2, 22050, 16, 2000);
    EXPECT_EQ(files(), (QStringList{QStringLiteral("in.wav"), QStringLiteral("out.Tmp"), QStringLiteral("out.wav")}));
    EXPECT_EQ(testsupport::readFile(path(QStringLiteral("out.Tmp"))), QByteArray(3 * MiB, 'x'));
}

// An input named as the temporary file once was ("out.Tmp" for "out.wav")
// is converted and kept, never written.
TEST_F(Conversion8, AnInputNamedLikeTheOldTemporaryFileIsKept)
{
    const QByteArray bytes = testsupport::makeWave(2, 44100, 16, randomBytes(4 * 1000, 6));
    const QString in = writeInput(bytes, QStringLiteral("out.Tmp"));
    ScriptedObserver obs;
    ASSERT_TRUE(engine::Execute(req(in, 2, 22050, 16, true), obs).completed());
    expectDescribed(out(), 2, 22050, 16, 2000);
    EXPECT_EQ(testsupport::readFile(in), bytes);
    EXPECT_EQ(files(), (QStringList{QStringLiteral("out.Tmp"), QStringLiteral("out.wav")}));
}

} // namespace

#include "EngineFixtures.h"

#include "engine/core/Execute.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include <QDir>
#include <QFile>

using namespace enginetest;
using engine::InputFormat;
using engine::OutputFormat;

namespace {

QByteArray hex(const QByteArray &b)
{
    return b.toHex(' ');
}

struct HeaderCase {
    int inBits;
    int32_t inRate;
    int64_t dataBytes;
    int16_t channelInfo, rate, bits;
    uint32_t expectedD;
    const char *expectedHex; // "" = only D is checked
};

void PrintTo(const HeaderCase &c, std::ostream *os)
{
    *os << c.inBits << "bit_" << c.inRate << "_N" << c.dataBytes << "_at_" << c.channelInfo << c.rate << c.bits;
}

class HeaderBytes : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderBytes, SizesAndBytes)
{
    const HeaderCase c = GetParam();
    WindowRequest r;
    r.channelInfo = c.channelInfo;
    r.outputSampleRate = c.rate;
    r.outputBitResolution = c.bits;
    const OutputFormat out = r.outputFormat();
    engine::SizePlan plan;
    ASSERT_TRUE(engine::computeSizes(InputFormat{c.inBits, c.inRate}, out, 44, c.dataBytes, r, plan));
    EXPECT_EQ(plan.dataSize, c.expectedD);
    const QByteArray bytes = engine::WaveHeader{out, plan.dataSize}.toByteArray();
    ASSERT_EQ(bytes.size(), 44);
    if (*c.expectedHex) {
        EXPECT_EQ(hex(bytes), QByteArray(c.expectedHex));
    }
    // The RIFF size is always D + 36.
    EXPECT_EQ(uint32_t(uint8_t(bytes[4]) | uint8_t(bytes[5]) << 8 | uint8_t(bytes[6]) << 16
                       | uint32_t(uint8_t(bytes[7])) << 24),
              c.expectedD + 36);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderBytes,
    ::testing::Values(HeaderCase{16, 44100, 176400, 0, 0, 0, 176400,
                                 "52 49 46 46 34 b1 02 00 57 41 56 45 66 6d 74 20 10 00 00 00 01 00 02 00 44 ac 00 00 "
                                 "10 b1 02 00 04 00 10 00 64 61 74 61 10 b1 02 00"},
                      HeaderCase{16, 44100, 176400, 1, 1, 1, 22050,
                                 "52 49 46 46 46 56 00 00 57 41 56 45 66 6d 74 20 10 00 00 00 01 00 01 00 22 56 00 00 "
                                 "22 56 00 00 01 00 08 00 64 61 74 61 22 56 00 00"},
                      HeaderCase{16, 22050, 88200, 1, 2, 1, 11025, ""},
                      // Three frames lowered by half keep frames 1 and 3.
                      HeaderCase{16, 44100, 12, 0, 1, 0, 8, ""},
                      // Raising: 8-bit stereo 11025 to 16-bit stereo 44100, 8 bytes out per byte in.
                      HeaderCase{8, 11025, 22050, 0, 0, 0, 176400, ""},
                      // Stray bytes are not part of a frame.
                      HeaderCase{16, 44100, 7, 0, 0, 0, 4, ""}, HeaderCase{8, 44100, 5, 1, 0, 0, 4, ""}));

TEST(Sizes, AudioTestSegmentIsClampedAndNeverNegative)
{
    WindowRequest r;
    r.previewMode = true;
    const OutputFormat out = r.outputFormat();
    engine::SizePlan plan;
    r.previewStart = 44100;
    r.previewEnd = 88200;
    ASSERT_TRUE(engine::computeSizes(InputFormat{16, 44100}, out, 44, 4 * 100000, r, plan));
    EXPECT_EQ(plan.inputOffset, 44 + 176400);
    EXPECT_EQ(plan.inputBytes, 176400);
    EXPECT_EQ(plan.dataSize, 176400u);

    r.previewEnd = 1'000'000'000'000; // past the data
    ASSERT_TRUE(engine::computeSizes(InputFormat{16, 44100}, out, 44, 4 * 100000, r, plan));
    EXPECT_EQ(plan.inputBytes, 4 * (100000 - 44100));

    r.previewStart = 500;
    r.previewEnd = 100; // backwards
    ASSERT_TRUE(engine::computeSizes(InputFormat{16, 44100}, out, 44, 4 * 100000, r, plan));
    EXPECT_EQ(plan.inputBytes, 0);
    EXPECT_EQ(plan.dataSize, 0u);

    // 8-bit input: two bytes per frame.
    r.previewStart = 22050;
    r.previewEnd = 44100;
    r.outputSampleRate = 1;
    r.outputBitResolution = 1;
    ASSERT_TRUE(engine::computeSizes(InputFormat{8, 22050}, r.outputFormat(), 44, 200000, r, plan));
    EXPECT_EQ(plan.inputOffset, 44 + 44100);
    EXPECT_EQ(plan.inputBytes, 44100);
    EXPECT_EQ(plan.dataSize, 44100u);
}

TEST(Sizes, UnsupportedRatePairIsRefused)
{
    WindowRequest r;
    engine::SizePlan plan;
    EXPECT_EQ(engine::computeSizes(InputFormat{16, 48000}, r.outputFormat(), 44, 400, r, plan).error, 5);
    EXPECT_EQ(engine::computeSizes(InputFormat{16, 0}, r.outputFormat(), 44, 400, r, plan).error, 11);
}

TEST(Sizes, GuardAtFourGibibytes)
{
    WindowRequest r;
    engine::SizePlan plan;
    const OutputFormat out = r.outputFormat();
    // D + 36 = 2^32 − 1 still fits; one frame more does not.
    const int64_t fits = (int64_t(UINT32_MAX) - 36) / 4 * 4;
    EXPECT_TRUE(engine::computeSizes(InputFormat{16, 44100}, out, 44, fits, r, plan));
    EXPECT_EQ(engine::computeSizes(InputFormat{16, 44100}, out, 44, fits + 4, r, plan).error, 6);
}

class ExecuteSizes : public EngineTest {};

TEST_F(ExecuteSizes, SixteenBitRunWritesHeaderPlusData)
{
    // 176,400 bytes plus 3 stray bytes that belong to no frame.
    QByteArray data(176403, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 37);
    QByteArray wave = testsupport::makeWave(2, 44100, 16, data.left(176400));
    wave.append(data.mid(176400));
    wave[40] = char(0x13); // data size 176,403
    const QString in = writeInput(wave);
    ScriptedObserver obs;
    const auto o = engine::Execute(request(in, path("out.wav")), obs);
    ASSERT_TRUE(o.completed());
    const QByteArray out = testsupport::readFile(path("out.wav"));
    ASSERT_EQ(out.size(), 44 + 176400);
    EXPECT_EQ(hex(out.left(44)),
              QByteArray("52 49 46 46 34 b1 02 00 57 41 56 45 66 6d 74 20 10 00 00 00 01 00 02 00 44 ac 00 00 "
                         "10 b1 02 00 04 00 10 00 64 61 74 61 10 b1 02 00"));
}

// Sizes the RIFF fields cannot count are refused before anything is
// written, in words that name the file too large: the input itself when it
// passes 4 GiB, else the output it would give. Sparse inputs: no blocks
// written.
struct TooLargeCase {
    const char *name;
    int sampleRate;
    uint32_t dataBytes;
    int text;         // 370: the input, 371: its output
    const char *file; // the file the box names
};

void PrintTo(const TooLargeCase &c, std::ostream *os)
{
    *os << c.name;
}

class TooLargeForTheFormat : public ExecuteSizes, public ::testing::WithParamInterface<TooLargeCase> {};

TEST_P(TooLargeForTheFormat, IsRefusedInWordsBeforeWriting)
{
    const TooLargeCase &c = GetParam();
    shared::resetDeclare();
    shared::declare().AppTitle = QStringLiteral("Sonvarik");
    const QString in = path("in.wav");
    ASSERT_TRUE(testsupport::writeSparseWave(in, 2, c.sampleRate, 16, c.dataBytes));
    ScriptedObserver obs;
    obs.answers = {1};
    const auto o = engine::Execute(request(in, path("out.wav")), obs);
    EXPECT_EQ(o.kind, engine::StepOutcome::Kind::Failed);
    EXPECT_EQ(o.error, 6);
    EXPECT_FALSE(QFile::exists(path("out.wav")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("in.wav")});
    EXPECT_TRUE(obs.rec.steps.empty());
    ASSERT_EQ(obs.rec.prompts.size(), 1u);
    EXPECT_EQ(obs.rec.titles[0], QStringLiteral("Sonvarik - ") + shared::GetLocalString(247));
    EXPECT_EQ(obs.rec.styles[0], 16);
    EXPECT_EQ(obs.rec.prompts[0], shared::GetLocalString(c.text) + QStringLiteral("\r\n\r\n") + path(c.file));
}

INSTANTIATE_TEST_SUITE_P(Sizes, TooLargeForTheFormat,
                         ::testing::Values(
                             // 16-bit stereo at 22050 Hz raised to 44100 Hz doubles 2.25 GiB of data.
                             TooLargeCase{"OutputDoubled", 22050, 0x90000000u, 371, "out.wav"},
                             // A data chunk of 0xFFFFFFFF bytes, all present: the file is past
                             // what a wave file holds before any conversion.
                             TooLargeCase{"InputItself", 44100, 0xFFFFFFFFu, 370, "in.wav"}));

} // namespace

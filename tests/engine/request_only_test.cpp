// The engine converts what its request says and nothing else: the
// program-wide variables set to other files, modes, quality and segment
// change neither the output nor the steps, and a run writes none of them.
// The program's own request is built from those variables and the main
// window's lists in one place, tested here too.

#include "EngineFixtures.h"

#include "engine/ProgramRequest.h"
#include "engine/core/Execute.h"
#include "shared/core/Declare.h"
#include "shared/core/MainWindowHost.h"

#include <QFile>

using namespace enginetest;
using engine::ChannelMode;
using engine::OutputFormat;

namespace {

// The settings of one conversion apart from its two paths, which the test supplies, so the same
// case can be run twice into different output files.
struct RequestCase {
    const char *name;
    OutputFormat format;
    engine::ChannelModes modes;
    bool highQuality;
    int64_t previewStart; // frames; both 0: the whole file
    int64_t previewEnd;
};

// GoogleTest finds this overload through the namespace of RequestCase and prints the name in a
// failure message instead of the struct's raw bytes.
void PrintTo(const RequestCase &c, std::ostream *os)
{
    *os << c.name;
}

// Program-wide variables that disagree with every case below.
void setOtherProgramState(const QString &otherInput, const QString &otherOutput, const QString &otherFolder)
{
    shared::Declare &d = shared::declare();
    d.InputFile = otherInput;
    d.OutputFile = otherOutput;
    d.LChannel = d.RChannel = d.MChannel = shared::ModeMute;
    d.HighQuality = true;
    d.PreviewMode = true;
    // Frames 3 to 7 are no case's segment: five cases convert the whole file and the last one
    // takes 100 to 2100, so a run that read these would give a different length.
    d.PreviewStart = 3;
    d.PreviewEnd = 7;
    d.WorkFolder = d.TempFolder = otherFolder;
    // Known starting values, so that a test can tell afterwards whether a run wrote to them.
    d.ProcessAborted = false;
    d.LastErrorNumber = 0;
}

class RequestOnly : public EngineTest, public ::testing::WithParamInterface<RequestCase> {
protected:
    // Every field set here comes from the arguments, so two calls that differ only in `out` must
    // give the same bytes.
    engine::ConversionRequest requestFor(const RequestCase &c, const QString &in, const QString &out) const
    {
        engine::ConversionRequest r;
        r.inputFile = in;
        r.outputFile = out;
        r.format = c.format;
        r.modes = c.modes;
        r.highQuality = c.highQuality;
        // Preview mode follows from the end frame: 2100 turns it on for the segment case, 0 leaves
        // it off for the others.
        r.previewMode = c.previewEnd > 0;
        r.previewStart = c.previewStart;
        r.previewEnd = c.previewEnd;
        return r;
    }
};

TEST_P(RequestOnly, OutputFollowsTheRequestAlone)
{
    const RequestCase c = GetParam();
    // 3001 stereo frames of 4 bytes, long enough to hold the segment case's 100 to 2100.
    const QString in = writeInput(testsupport::makeWave(2, 44100, 16, randomBytes(4 * 3001, 35)));
    // A real, readable file in another format: a run that took its input from the program-wide
    // variables would complete and be caught by the comparison of bytes, not by a failure to open.
    const QString otherIn = writeInput(testsupport::makeWave(2, 22050, 8, randomBytes(2 * 500, 36)), "other.wav");

    shared::resetDeclare();
    // The reference run, made while the variables hold their reset values.
    ScriptedObserver plain;
    ASSERT_TRUE(engine::Execute(requestFor(c, in, path("plain.wav")), plain).completed());

    setOtherProgramState(otherIn, path("declared.wav"), path("elsewhere"));
    ScriptedObserver other;
    ASSERT_TRUE(engine::Execute(requestFor(c, in, path("out.wav")), other).completed());

    EXPECT_EQ(testsupport::readFile(path("out.wav")), testsupport::readFile(path("plain.wav")));
    // Comparing the two runs would miss a mistake they share, so the header is also checked
    // against one built from the case's own format and the size of the data written.
    const engine::WaveHeader header{c.format, uint32_t(dataOf(path("out.wav")).size())};
    EXPECT_EQ(testsupport::readFile(path("out.wav")).left(44), header.toByteArray());
    // Fatal on purpose: the loop indexes both lists by the same i, so their lengths must agree
    // first.
    ASSERT_EQ(other.rec.steps.size(), plain.rec.steps.size());
    for (size_t i = 0; i < other.rec.steps.size(); ++i)
        EXPECT_EQ(engine::stepCaption(other.rec.steps[i]), engine::stepCaption(plain.rec.steps[i]));
    EXPECT_EQ(other.rec.values, plain.rec.values);
    EXPECT_FALSE(QFile::exists(path("declared.wav")));
    // The run left the program-wide variables as they were.
    const shared::Declare &d = shared::declare();
    EXPECT_EQ(d.InputFile, otherIn);
    EXPECT_EQ(d.OutputFile, path("declared.wav"));
    EXPECT_FALSE(d.ProcessAborted);
    // The variables outlive the test. A failed ASSERT returns before this line, which is why the
    // test also resets them at its start.
    shared::resetDeclare();
}

// The stereo cases with explicit modes leave the mono mode empty and the mono case leaves left and
// right empty. Each must still complete, so an empty mode counts only for a channel the output
// uses.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequestOnly,
    ::testing::Values(
        RequestCase{"StereoKaraoke", {2, 44100, 16}, {}, false, 0, 0},
        RequestCase{
            "StereoLeftRight", {2, 44100, 16}, {ChannelMode::Left, ChannelMode::Right, std::nullopt}, false, 0, 0},
        RequestCase{"MonoMix8bitHalfRate", {1, 22050, 8}, {std::nullopt, std::nullopt, ChannelMode::Mix}, false, 0, 0},
        RequestCase{
            "StereoHighQuality", {2, 44100, 16}, {ChannelMode::Mix, ChannelMode::Karaoke, std::nullopt}, true, 0, 0},
        RequestCase{"QuarterRateHighQuality", {2, 11025, 16}, {}, true, 0, 0},
        RequestCase{"Segment", {2, 44100, 16}, {}, false, 100, 2100}),
    [](const auto &info) { return std::string(info.param.name); });

// A refused file: the failure's number comes back in the outcome, and the
// program-wide variables are the caller's to set.
TEST_F(EngineTest, RefusalComesBackInTheOutcomeOnly)
{
    const QString in = writeInput(testsupport::makeWave(2, 44100, 16, randomBytes(400, 37)));
    setOtherProgramState(in, path("declared.wav"), path("elsewhere"));
    // The left word is a valid mode here, as the other two are, so the refusal can come only from
    // the request's empty right mode.
    shared::declare().LChannel = shared::ModeKaraoke;
    engine::ConversionRequest r;
    r.inputFile = in;
    r.outputFile = path("out.wav");
    r.modes.right = std::nullopt; // a word outside the set
    ScriptedObserver obs;
    obs.answers = {1};
    const engine::StepOutcome o = engine::Execute(r, obs);
    EXPECT_EQ(o.kind, engine::StepOutcome::Kind::Failed);
    EXPECT_EQ(o.error, 5);
    EXPECT_FALSE(QFile::exists(path("out.wav")));
    // Both still hold what setOtherProgramState gave them, although the run failed with 5.
    EXPECT_FALSE(shared::declare().ProcessAborted);
    EXPECT_EQ(shared::declare().LastErrorNumber, 0);
    shared::resetDeclare();
}

// ---- the program's request ----

struct ListCase {
    const char *name;
    // Positions in the channel, rate and bit-depth lists, in that order: {0, 2, 0} is stereo,
    // 11025, 16 bits.
    shared::OutputChoice choice;
    OutputFormat expected;
};

void PrintTo(const ListCase &c, std::ostream *os)
{
    *os << c.name;
}

class ListPositions : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListPositions, GiveTheOutputFormat)
{
    const ListCase c = GetParam();
    EXPECT_EQ(engine::outputFormatOf(c.choice), c.expected);
}

// A position outside a list stands for its first entry.
INSTANTIATE_TEST_SUITE_P(Cases, ListPositions,
                         ::testing::Values(ListCase{"First", {0, 0, 0}, {2, 44100, 16}},
                                           ListCase{"Second", {1, 1, 1}, {1, 22050, 8}},
                                           ListCase{"ThirdRate", {0, 2, 0}, {2, 11025, 16}},
                                           ListCase{"OutOfRange", {2, 3, 2}, {2, 44100, 16}},
                                           ListCase{"Negative", {-1, -1, -1}, {2, 44100, 16}}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ProgramRequest, TakesTheProgramWideVariablesAndParsesTheWords)
{
    shared::resetDeclare();
    shared::Declare &d = shared::declare();
    d.InputFile = QStringLiteral("/in/a.wav");
    d.OutputFile = QStringLiteral("/out/a.wav");
    d.LChannel = QStringLiteral("Left");
    d.RChannel = QStringLiteral("karaoke"); // not a word of the set: case counts
    d.MChannel = QStringLiteral("Mute");
    d.HighQuality = true;
    d.PreviewMode = true;
    d.PreviewStart = 10;
    d.PreviewEnd = 20;
    // The paths, modes and preview come from the variables, the format from these positions:
    // second channel entry, third rate, second bit depth, giving {1, 11025, 8}.
    const engine::ConversionRequest r = engine::requestFromProgram(shared::OutputChoice{1, 2, 1});
    EXPECT_EQ(r.inputFile, d.InputFile);
    EXPECT_EQ(r.outputFile, d.OutputFile);
    EXPECT_EQ(r.format, (OutputFormat{1, 11025, 8}));
    EXPECT_EQ(r.modes.left, ChannelMode::Left);
    // An unknown word becomes an empty mode and is not replaced by a default, so the engine can
    // refuse it when it runs.
    EXPECT_EQ(r.modes.right, std::nullopt);
    EXPECT_EQ(r.modes.mono, ChannelMode::Mute);
    EXPECT_TRUE(r.highQuality);
    EXPECT_TRUE(r.previewMode);
    EXPECT_EQ(r.previewStart, 10);
    EXPECT_EQ(r.previewEnd, 20);
    shared::resetDeclare();
}

} // namespace

/*
 * Runs whole conversions through engine::Execute on WAVE files written for each test, then
 * compares the outcome, the bytes of the output and what the observer saw. A ScriptedObserver is
 * the other side of every run: it takes its box answers from `answers`, its `cancelAt` hook is
 * called at the progress points and can cancel, throw or disturb the files there, and `rec` keeps
 * the steps, values and prompts. Hooks and answers therefore have to be in place before Execute is
 * called. Plain copy runs go through the fixture's copyRun, which leaves the outcome in `last`,
 * while the other tests build a request and call Execute themselves. The tests that inject file
 * errors use the program-wide FileFaults list, so what they arm is not tied to one observer.
 */
#include "EngineFixtures.h"

#include "engine/core/Execute.h"
#include "platform/core/FileFaults.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

using namespace enginetest;
using engine::StepOutcome;
using platform::FileFaults;
using platform::FileOperation;

namespace {

// Box answers for ScriptedObserver::answers, with the same numbers as the Win32 results IDYES,
// IDNO and IDOK.
constexpr int Yes = 6, No = 7, Ok = 1;

using testsupport::chunk;
using testsupport::WaveSpec;

// The canonical stereo 16-bit file around `data`.
QByteArray wave(const QByteArray &data)
{
    return testsupport::makeWave(2, 44100, 16, data);
}

// The same file laid out by hand: `fmtExtra` bytes after the 16 of the
// format record, `before` chunks ahead of "data".
WaveSpec waveSpec(const QByteArray &data, int fmtExtra = 0, std::vector<testsupport::ExtraChunk> before = {})
{
    WaveSpec w;
    // With fmtExtra 2 the record is declared 18 bytes long, so a reader that assumes 16 would look
    // for the next chunk two bytes too early.
    w.fmtLength = uint32_t(16 + fmtExtra);
    w.before = std::move(before);
    w.data = data;
    return w;
}

// Frames of four bytes, left rising by 13 and right falling by 7, so neighbouring frames differ
// and swapped channels would show. ramp(10) is 40 bytes. Up to 4060 frames stay inside 16 bits:
// frame 4059 has left = 4059 * 13 - 20000 = 32767.
QByteArray ramp(int frames)
{
    Frames f;
    for (int k = 0; k < frames; ++k)
        f.emplace_back(k * 13 - 20000, 15000 - k * 7);
    return pcm(f, 16);
}

// Fixture for the tests that run a whole conversion; the parameterised fixtures below derive from
// it to share copyRun.
class Execute : public EngineTest {
protected:
    void SetUp() override { EngineTest::SetUp(); }
    // Runs Left/Right (a plain copy) and returns the output's data.
    QByteArray copyRun(const QByteArray &file, ScriptedObserver &obs)
    {
        const QString in = writeInput(file);
        auto r = request(in, path("out.wav"));
        r.lChannel = QStringLiteral("Left");
        r.rChannel = QStringLiteral("Right");
        // Kept in the fixture because the return value is already taken by the output's data.
        // Tests that expect a failure ignore that data and look at `last`.
        last = engine::Execute(r, obs);
        return dataOf(path("out.wav"));
    }
    // Outcome of the latest copyRun; a test that calls engine::Execute directly does not change
    // it.
    StepOutcome last;
};

// ---- walk --------------------------------------------------------------------

TEST_F(Execute, SamplesAreFoundWhateverComesBeforeThem)
{
    const QByteArray data = ramp(10);
    const auto list26 = chunk("LIST", QByteArray(26, 'x'), false);
    const auto odd = chunk("junk", QByteArray(3, '\x01'), false);
    const auto oddPadded = chunk("junk", QByteArray(3, '\x01'), true);
    // A three-byte chunk appears both with and without its pad byte, so "data" may start at an odd
    // offset, and the walk has to find it in either layout. The last file combines the longer
    // format record with all the extra chunks.
    const QByteArray files[] = {wave(data),
                                waveSpec(data, 2).bytes(),
                                waveSpec(data, 0, {list26}).bytes(),
                                waveSpec(data, 0, {oddPadded}).bytes(),
                                waveSpec(data, 0, {odd}).bytes(),
                                waveSpec(data, 2, {list26, odd, oddPadded}).bytes()};
    for (const QByteArray &f : files) {
        ScriptedObserver obs;
        EXPECT_EQ(copyRun(f, obs), data);
        EXPECT_TRUE(last.completed());
    }
}

TEST_F(Execute, StrayBytesAndLaterChunksNeverReachTheOutput)
{
    const QByteArray data = ramp(10);
    ScriptedObserver obs;
    // The data chunk holds 43 bytes: ten frames of four and three bytes that make no whole frame.
    // Neither those three nor the LIST chunk after them may be copied, so the output is 44 + 40
    // bytes.
    WaveSpec w = waveSpec(data + "\x01\x02\x03");
    w.after = chunk("LIST", "abcd", true).bytes();
    const QByteArray out = copyRun(w.bytes(), obs);
    EXPECT_EQ(out, data);
    EXPECT_EQ(testsupport::readFile(path("out.wav")).size(), 44 + data.size());
}

TEST_F(Execute, DataSizePastTheEndIsClamped)
{
    const QByteArray data = ramp(10);
    ScriptedObserver obs;
    WaveSpec w = waveSpec(data);
    // The header claims 100000 bytes where 40 follow. The output's size is checked as well as its
    // data, so that the false length is not carried over as padding.
    w.dataSize = 100000;
    w.dataSizeGiven = true;
    EXPECT_EQ(copyRun(w.bytes(), obs), data);
    EXPECT_EQ(testsupport::readFile(path("out.wav")).size(), 44 + data.size());
}

TEST_F(Execute, MissingDataChunkFailsWithoutOutput)
{
    WaveSpec noData;
    noData.withData = false;
    // No "data" anywhere.
    noData.before = {chunk("LIST", "abcd", true)};
    const QByteArray list = noData.bytes();
    // A chunk size of 0xFFFFFFF8 must end the walk, not loop.
    noData.before = {testsupport::ExtraChunk{"junk", 0xFFFFFFF8u, QByteArray(40, '\0')}};
    // The size plus the eight bytes of the chunk header is 0x100000000, which is 0 in 32 bits: an
    // offset kept in 32 bits would come back to the same chunk for ever.
    const QByteArray huge = noData.bytes();
    const QByteArray files[] = {list, huge};
    for (const QByteArray &f : files) {
        ScriptedObserver obs;
        // One answer for the one error box that each run is expected to show.
        obs.answers = {Ok};
        copyRun(f, obs);
        EXPECT_EQ(last.kind, StepOutcome::Kind::Failed);
        EXPECT_FALSE(QFile::exists(path("out.wav")));
        ASSERT_EQ(obs.rec.titles.size(), 1u);
        EXPECT_EQ(obs.rec.titles[0], QStringLiteral("Sonvarik - ") + shared::GetLocalString(247));
        // The missing chunk is found before any step is announced, which is also why no output
        // file has been created.
        EXPECT_TRUE(obs.rec.steps.empty());
    }
}

// ---- blocks and progress ----------------------------------------------------------

struct ProgressCase {
    // Length of the input's data chunk, not always a whole number of frames.
    int64_t bytes;
    // Progress values in order, compared exactly, hence the float(1.0 / 3) form in the cases.
    std::vector<float> values;
    // The input length rounded down to whole four-byte frames.
    int64_t outBytes;
};

// A block is 1048576 bytes. A tail after the last full block adds no point of its own: 3 blocks
// and 4 bytes give 1/3, 2/3 and 1. Inputs shorter than a block, even empty ones, still report a
// single 1.0.
class Progress : public Execute, public ::testing::WithParamInterface<ProgressCase> {};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ProgressCase; without it a failure would show the parameter as raw bytes.
void PrintTo(const ProgressCase &c, std::ostream *os)
{
    *os << c.bytes << "_bytes";
}

TEST_P(Progress, OnePointPerFullBlock)
{
    const ProgressCase c = GetParam();
    const QByteArray data = pattern(c.bytes);
    ScriptedObserver obs;
    const QByteArray out = copyRun(wave(data), obs);
    ASSERT_TRUE(last.completed());
    EXPECT_EQ(obs.rec.values, c.values);
    // Of a tail of 7 bytes one frame is kept: 2 * 1048576 + 7 bytes in give 2 * 1048576 + 4 out.
    EXPECT_EQ(out, data.left(c.outBytes));
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, Progress,
    ::testing::Values(ProgressCase{1048576, {1.0f}, 1048576},
                      ProgressCase{3 * 1048576 + 4, {float(1.0 / 3), float(2.0 / 3), 1.0f}, 3 * 1048576 + 4},
                      ProgressCase{2 * 1048576 + 7, {0.5f, 1.0f}, 2 * 1048576 + 4}, ProgressCase{7, {1.0f}, 4},
                      ProgressCase{0, {1.0f}, 0}));

// ---- audio test ----------------------------------------------------------------------

TEST_F(Execute, AudioTestConvertsTheSegment)
{
    // The left sample tells the frame's number modulo 32768, so the samples at the ends of the
    // output show exactly which frames were taken.
    Frames f;
    for (int k = 0; k < 100000; ++k)
        f.emplace_back(k % 32768, 0);
    const QString in = writeInput(wave(pcm(f, 16)));
    auto r = request(in, path("Preview.wav"));
    // Both outputs take the left channel, so each pair of samples must be equal; the right input
    // is zero and would show at once.
    r.lChannel = r.rChannel = QStringLiteral("Left");
    r.previewMode = true;
    r.previewStart = 44100;
    r.previewEnd = 88200;
    ScriptedObserver obs;
    ASSERT_TRUE(engine::Execute(r, obs).completed());
    const QByteArray file = testsupport::readFile(path("Preview.wav"));
    // The end is exclusive: 88200 - 44100 = 44100 frames of four bytes are 176400.
    ASSERT_EQ(file.size(), 44 + 176400);
    const Samples s = samplesOf(file.mid(44), 16);
    // The first frame is 44100, and 44100 - 32768 = 11332. The last is 88199, and 88199 - 2 *
    // 32768 = 22663.
    EXPECT_EQ(s.front(), 11332);
    EXPECT_EQ(s[1], 11332);
    EXPECT_EQ(s[s.size() - 2], 22663);
    EXPECT_EQ(s.back(), 22663);

    r.previewEnd = 10'000'000; // past the data: clamped
    ASSERT_TRUE(engine::Execute(r, obs).completed());
    // From frame 44100 to the end of the 100000 frames there are 55900, or 223600 bytes.
    EXPECT_EQ(testsupport::readFile(path("Preview.wav")).size(), 44 + 4 * (100000 - 44100));
}

// ---- steps ----------------------------------------------------------------------------------

TEST_F(Execute, StepsOfAHighQualityRun)
{
    // Two full blocks, so each pass over the data reports 0.5 and then 1.0.
    const QString in = writeInput(wave(pattern(2 * 1048576)));
    auto r = request(in, path("out.wav"));
    r.highQuality = true;
    ScriptedObserver obs;
    ASSERT_TRUE(engine::Execute(r, obs).completed());
    ASSERT_EQ(obs.rec.steps.size(), 3u);
    // Numbers of the caption texts; the stepCaption checks below show the words for 105 and 106.
    const int captions[] = {105, 180, 106};
    const engine::StepColour colours[] = {{0, 0, 128}, {0, 128, 128}, {128, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        const auto &s = obs.rec.steps[size_t(i)];
        EXPECT_EQ(s.captionText, captions[i]);
        EXPECT_EQ(s.colour, colours[i]);
        EXPECT_EQ(s.stepNumber, i + 1);
        EXPECT_EQ(s.countSuffix, QStringLiteral("/3"));
        EXPECT_TRUE(s.clearMessage);
    }
    EXPECT_EQ(engine::stepCaption(obs.rec.steps[0]), QStringLiteral(" Processing - [Step 1/3]"));
    EXPECT_EQ(engine::stepCaption(obs.rec.steps[2]), QStringLiteral(" Performing dynamic maximization - [Step 3/3]"));
    // Progress starts again in each of the three steps rather than running once over the whole
    // conversion.
    EXPECT_EQ(obs.rec.values, (std::vector<float>{0.5f, 1.0f, 0.5f, 1.0f, 0.5f, 1.0f}));
    // windowsColour has the COLORREF layout, red in the low byte and blue in the third: {0, 0,
    // 128} becomes 0x800000 and {128, 0, 0} becomes 0x000080.
    EXPECT_EQ(colours[0].windowsColour(), 0x800000u);
    EXPECT_EQ(colours[2].windowsColour(), 0x000080u);
}

TEST_F(Execute, StepCountSuffixes)
{
    // The first flag is a rate change and adds one step, the second is high quality and adds two:
    // 1 + 1 + 2 gives "/4" when both are set.
    EXPECT_EQ(engine::stepCountSuffix(false, false), QStringLiteral("/1"));
    EXPECT_EQ(engine::stepCountSuffix(false, true), QStringLiteral("/3"));
    EXPECT_EQ(engine::stepCountSuffix(true, false), QStringLiteral("/2"));
    EXPECT_EQ(engine::stepCountSuffix(true, true), QStringLiteral("/4"));
    // A rate change shows in the first step's caption.
    for (bool hq : {false, true}) {
        const QString in = writeInput(wave(pattern(4000)));
        auto r = request(in, path("out.wav"));
        // Position 1 is 22.05 kHz while the input is 44.1 kHz, so the rate really changes.
        r.outputSampleRate = 1;
        r.highQuality = hq;
        ScriptedObserver obs;
        // Cancelling at the first point is enough, since the total is already in the first step's
        // caption.
        obs.cancelAt = [](int) { return true; };
        EXPECT_EQ(engine::Execute(r, obs).kind, StepOutcome::Kind::Cancelled);
        ASSERT_EQ(obs.rec.steps.size(), 1u);
        EXPECT_EQ(engine::stepCaption(obs.rec.steps[0]),
                  hq ? QStringLiteral(" Processing - [Step 1/4]") : QStringLiteral(" Processing - [Step 1/2]"));
    }
}

// ---- cancel --------------------------------------------------------------------------------

class CancelAt : public Execute, public ::testing::WithParamInterface<int> {};

// Points are counted from 0 across all steps, two to a step for this two-block input. Points 1 and
// 5 are the last of their steps, where a cancel must still count although the pass has reached
// 1.0.
TEST_P(CancelAt, LeavesNoOutputAndRunsNoLaterStep)
{
    const int point = GetParam(); // 0-1 generation, 2-3 peak search, 4-5 gain
    const QString in = writeInput(wave(pattern(2 * 1048576)));
    auto r = request(in, path("out.wav"));
    r.highQuality = true;
    ScriptedObserver obs;
    obs.cancelAt = [&](int i) { return i == point; };
    EXPECT_EQ(engine::Execute(r, obs).kind, StepOutcome::Kind::Cancelled);
    EXPECT_FALSE(QFile::exists(path("out.wav")));
    // The point that cancels is itself recorded and nothing after it: cancelling at point 4 leaves
    // five values.
    EXPECT_EQ(obs.rec.values.size(), size_t(point + 1));
    // Steps begun by then: point 1 gives 1 / 2 + 1 = 1, so the peak search never starts, and point
    // 4 gives 3.
    EXPECT_EQ(obs.rec.steps.size(), size_t(point / 2 + 1));
}

INSTANTIATE_TEST_SUITE_P(Points, CancelAt, ::testing::Values(0, 1, 2, 4, 5));

// ---- an exception with pieces in flight ---------------------------------------------------

// Thrown by the observer's progress point, on the conversion's thread, as
// a window's event pass could throw.
struct ThrownByTheWindow {};

// One conversion and the step in which its observer throws. The two rates together decide whether
// the run resamples: 22050 Hz in with position 0 raises the rate, 44100 Hz in with position 2
// lowers it to 11.025 kHz. A case that throws in the gain step needs highQuality, as that step
// does not exist otherwise.
struct ThrowCase {
    const char *name;
    int32_t inputRate;
    int16_t outputSampleRate; // the main window's position: 0 44.1, 1 22.05, 2 11.025 kHz
    bool highQuality;
    int stepCaption; // thrown at the first progress point of this step
};

// Names the case in GoogleTest's messages instead of dumping the struct's bytes.
void PrintTo(const ThrowCase &c, std::ostream *os)
{
    *os << c.name;
}

class ThrownWithPiecesInFlight : public Execute, public ::testing::WithParamInterface<ThrowCase> {};

// The first point of a pass comes once block 1 is done and block 2's
// pieces are on the workers. The exception leaves the conversion while
// they read, convert and write into the conversion's buffers: the workers
// end them before those buffers, the resampler, the peaks and the gain go
// (the sanitizer builds see any use after they went, or a race), and
// nothing is left beside the input.
TEST_P(ThrownWithPiecesInFlight, UnwindsOnceTheWorkersAreDone)
{
    const ThrowCase c = GetParam();
    // Six blocks of input, so that plenty of work remains when the first point of a pass arrives.
    const QString in = writeInput(testsupport::makeWave(2, c.inputRate, 16, pattern(6 * 1048576)));
    auto r = request(in, path("out.wav"));
    r.outputSampleRate = c.outputSampleRate;
    r.highQuality = c.highQuality;
    ScriptedObserver obs;
    bool thrown = false;
    obs.cancelAt = [&](int) -> bool {
        // The last recorded step is the one now running, because a step is announced before its
        // points. `thrown` keeps the hook to a single throw and later proves that the wanted step
        // was reached.
        if (!thrown && obs.rec.steps.back().captionText == c.stepCaption) {
            thrown = true;
            throw ThrownByTheWindow{};
        }
        return false;
    };
    EXPECT_THROW(engine::Execute(r, obs), ThrownByTheWindow);
    EXPECT_TRUE(thrown);
    // Hidden files are listed too, so a temporary file left under a dot name would also fail the
    // test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("in.wav")});

    // The next conversion runs as ever.
    obs.cancelAt = nullptr;
    EXPECT_TRUE(engine::Execute(r, obs).completed());
    EXPECT_TRUE(QFile::exists(path("out.wav")));
}

INSTANTIATE_TEST_SUITE_P(
    Passes, ThrownWithPiecesInFlight,
    ::testing::Values(ThrowCase{"Generation", 44100, 0, false, engine::captions::Generation},
                      ThrowCase{"Measuring", 44100, 0, true, engine::captions::Generation},
                      ThrowCase{"Gain", 44100, 0, true, engine::captions::Gain},
                      ThrowCase{"RaisedGeneration", 22050, 0, false, engine::captions::Generation},
                      ThrowCase{"LoweredGain", 44100, 2, true, engine::captions::Gain}),
    [](const ::testing::TestParamInfo<ThrowCase> &info) { return std::string(info.param.name); });

// ---- modes ------------------------------------------------------------------------------------

TEST_F(Execute, MuteOnBothChannelsWritesFullLengthSilence)
{
    // The ramp has no silent frame, so zeros in the output can come from the mode word alone.
    const QString in = writeInput(wave(ramp(300)));
    auto r = request(in, path("out.wav"));
    r.lChannel = r.rChannel = QStringLiteral("Mute");
    ScriptedObserver obs;
    ASSERT_TRUE(engine::Execute(r, obs).completed());
    // 300 frames of two 16-bit channels are 1200 bytes; with channelInfo 1 the output is mono and
    // the same frames take 600.
    EXPECT_EQ(dataOf(path("out.wav")), QByteArray(1200, '\0'));
    r.channelInfo = 1;
    r.mChannel = QStringLiteral("Mute");
    ASSERT_TRUE(engine::Execute(r, obs).completed());
    EXPECT_EQ(dataOf(path("out.wav")), QByteArray(600, '\0'));
}

// Inputs without a whole frame: the run completes with the header alone and
// no kernel touches a buffer (there is none).
TEST_F(Execute, NoWholeFrameGivesTheHeaderAlone)
{
    struct Case {
        const char *name;
        QByteArray data;
        bool emptyRange; // an audio test of frames 5 to 5
    };
    // A frame of the input is four bytes, so three bytes hold none; the last case has 30 good
    // frames but selects an empty range of them.
    const Case cases[] = {{"empty_data", QByteArray(), false},
                          {"three_bytes", QByteArray(3, '\x7F'), false},
                          {"empty_range", ramp(30), true}};
    for (const Case &c : cases) {
        for (int mono : {1, 0}) {
            for (int outBits8 : {0, 1}) {
                const QString in = writeInput(wave(c.data));
                auto r = request(in, path("out.wav"));
                r.channelInfo = int16_t(mono);
                r.outputBitResolution = int16_t(outBits8);
                r.lChannel = r.rChannel = r.mChannel = QStringLiteral("Mute");
                r.previewMode = c.emptyRange;
                r.previewStart = r.previewEnd = 5;
                ScriptedObserver obs;
                // Twelve runs in all, three inputs by mono or stereo by two sample sizes, so the
                // message names the combination that failed.
                ASSERT_TRUE(engine::Execute(r, obs).completed()) << c.name << mono << outBits8;
                EXPECT_EQ(QFileInfo(path("out.wav")).size(), 44) << c.name << mono << outBits8;
            }
        }
    }
}

TEST_F(Execute, UnknownModeWordFailsThroughTheErrorBox)
{
    const QString in = writeInput(wave(ramp(30)));
    auto r = request(in, path("out.wav"));
    // Only the right channel's word is unknown; the left keeps the request's own, so one bad word
    // is enough to refuse the run.
    r.rChannel = QStringLiteral("karaoke");
    ScriptedObserver obs;
    obs.answers = {Ok};
    EXPECT_EQ(engine::Execute(r, obs).kind, StepOutcome::Kind::Failed);
    EXPECT_FALSE(QFile::exists(path("out.wav")));
    EXPECT_EQ(obs.rec.prompts.size(), 1u);
}

// ---- failures ----------------------------------------------------------------------------------

TEST_F(Execute, MissingOutputFolderAsksAndNoAborts)
{
    const QString in = writeInput(wave(ramp(30)));
    const QString out = path("missing/out.wav");
    ScriptedObserver obs;
    // No ends the retrying. The outcome is Failed and not Cancelled, which is kept for a stop at a
    // progress point.
    obs.answers = {No};
    EXPECT_EQ(engine::Execute(request(in, out), obs).kind, StepOutcome::Kind::Failed);
    EXPECT_FALSE(QFile::exists(out));
    ASSERT_EQ(obs.rec.prompts.size(), 1u);
    EXPECT_EQ(obs.rec.prompts[0], QStringLiteral("Device not available or network disconnected. Retry ?"));
    EXPECT_EQ(obs.rec.titles[0], QStringLiteral("Access failure"));
}

TEST_F(Execute, MissingOutputFolderYesAfterCreatingItCompletes)
{
    const QString in = writeInput(wave(ramp(30)));
    const QString out = path("later/out.wav");
    ScriptedObserver obs;
    obs.answers = {Yes};
    // Runs while the question is open, so the folder exists by the time the Yes makes the engine
    // try again.
    obs.onAsk = [&] { QDir(dir.path()).mkdir(QStringLiteral("later")); };
    ASSERT_TRUE(engine::Execute(request(in, out), obs).completed());
    EXPECT_EQ(testsupport::readFile(out).size(), 44 + 120);
}

TEST_F(Execute, OutputPathThatIsAFolderAbortsAndKeepsTheFolder)
{
    const QString in = writeInput(wave(ramp(30)));
    QDir(dir.path()).mkdir(QStringLiteral("taken.wav"));
    ScriptedObserver obs;
    obs.answers = {No};
    EXPECT_EQ(engine::Execute(request(in, path("taken.wav")), obs).kind, StepOutcome::Kind::Failed);
    // A failed run removes its output, and that clean-up must not take away a folder that was
    // there before.
    EXPECT_TRUE(QFileInfo(path("taken.wav")).isDir());
    EXPECT_EQ(obs.rec.prompts.size(), 1u);
}

TEST_F(Execute, ReadFailingOnceThenRetriedGivesTheSameOutput)
{
    const QByteArray data = pattern(2 * 1048576 + 400);
    ScriptedObserver clean;
    const QByteArray expected = copyRun(wave(data), clean);
    ASSERT_TRUE(last.completed());

    // Starts from an empty fault list, so that the one armed below is the only one in force.
    FileFaults::clear();
    // The second block read of the input (the next read after the first
    // progress point) fails once with a device error.
    ScriptedObserver obs;
    obs.cancelAt = [&](int i) {
        // Armed at the first point only, hence the fault hits a single read and the retry after
        // Yes succeeds.
        if (i == 0)
            FileFaults::failOnce(path("in.wav"), FileOperation::Read, 57);
        return false;
    };
    obs.answers = {Yes};
    EXPECT_EQ(copyRun(wave(data), obs), expected);
    EXPECT_TRUE(last.completed());
    EXPECT_EQ(obs.rec.prompts.size(), 1u);
    // The retried block is reported once, like the others: the values match the undisturbed run
    // exactly.
    EXPECT_EQ(obs.rec.values, clean.rec.values);
}

TEST_F(Execute, WriteFailureIsReportedAndTheOutputDeleted)
{
    // Armed in the program-wide seam: the header write passes, the first block's fails.
    platform::ScopedFileFaults scoped;
    platform::FileFaults::failOnce(path("out.wav"), platform::FileOperation::Write, 61, 2);
    ScriptedObserver obs;
    obs.answers = {Ok};
    copyRun(wave(pattern(3 * 1048576)), obs);
    EXPECT_EQ(last.kind, StepOutcome::Kind::Failed);
    EXPECT_EQ(last.error, 61);
    EXPECT_FALSE(QFile::exists(path("out.wav")));
    ASSERT_EQ(obs.rec.prompts.size(), 1u);
    EXPECT_TRUE(obs.rec.prompts[0].endsWith(QStringLiteral(" 61 - The disk is full")));
    // The error reaches the caller in the outcome, and the program-wide error number is left at 0.
    EXPECT_EQ(shared::declare().LastErrorNumber, 0);
}

// The input cut short while it is converted (another program rewriting
// it): the pieces read ahead or by the helper stop short, and the read made
// again tells "The file ended before its data" in a box; nothing is left.
struct CutCase {
    const char *name;
    bool highQuality;
    // Counted from 0 over the whole run, with four points to each pass for this input of four full
    // blocks.
    int point; // the progress point at which the input is cut
};

void PrintTo(const CutCase &c, std::ostream *os)
{
    *os << c.name;
}

class InputCutShort : public Execute, public ::testing::WithParamInterface<CutCase> {};

TEST_P(InputCutShort, FailsWithTheReadsErrorAndLeavesNothing)
{
    const CutCase c = GetParam();
    const QString in = writeInput(wave(pattern(4 * 1048576 + 400)));
    auto r = request(in, path("out.wav"));
    r.highQuality = c.highQuality;
    ScriptedObserver obs;
    obs.cancelAt = [&](int i) {
        if (i == c.point) {
            QFile file(in);
            // Leaves the header and the first block. At point 8 generation and peak search are
            // over, yet the run must still fail, because the gain pass reads the input again.
            EXPECT_TRUE(file.resize(44 + 1048576));
        }
        // The run is never cancelled here, so the failure can come from the reading alone.
        return false;
    };
    obs.answers = {Ok};
    const StepOutcome outcome = engine::Execute(r, obs);
    EXPECT_EQ(outcome.kind, StepOutcome::Kind::Failed);
    EXPECT_EQ(outcome.error, 62);
    ASSERT_EQ(obs.rec.prompts.size(), 1u);
    EXPECT_TRUE(obs.rec.prompts[0].contains(QStringLiteral(" 62 - "))) << obs.rec.prompts[0].toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("in.wav")});
}

// Points: generation 0-3, then with high quality the peak search 4-7 and
// the gain 8-11.
INSTANTIATE_TEST_SUITE_P(Points, InputCutShort,
                         ::testing::Values(CutCase{"writing", false, 0}, CutCase{"measuring", true, 0},
                                           CutCase{"scaling", true, 8}),
                         [](const auto &info) { return std::string(info.param.name); });

// An output that is the input, by any spelling or link, is refused with
// error 75, in words that say so, before anything is opened: the input
// stays byte for byte.
TEST_F(Execute, OutputThatIsTheInputIsRefusedAndTheInputKept)
{
    const QByteArray bytes = wave(ramp(30));
    const QString in = writeInput(bytes);
    ASSERT_TRUE(QFile::link(in, path("link.wav")));
    // The target is relative and is resolved from the link's own folder, not from the working
    // directory.
    ASSERT_TRUE(QFile::link(QStringLiteral("in.wav"), path("relative-link.wav")));
    std::error_code linkError;
    // A hard link has no target to follow: its path resolves to itself, so comparing resolved
    // paths would miss it and the files themselves must be compared.
    std::filesystem::create_hard_link(QFile::encodeName(in).toStdString(),
                                      QFile::encodeName(path("hard.wav")).toStdString(), linkError);
    ASSERT_FALSE(linkError) << linkError.message();
    const QString spellings[] = {in,
                                 dir.path() + "/./in.wav",
                                 dir.path() + "//in.wav",
                                 path("link.wav"),
                                 path("relative-link.wav"),
                                 path("hard.wav")};
    for (const QString &out : spellings) {
        ScriptedObserver obs;
        obs.answers = {Ok};
        const StepOutcome o = engine::Execute(request(in, out), obs);
        EXPECT_EQ(o.kind, StepOutcome::Kind::Failed) << out.toStdString();
        EXPECT_EQ(o.error, 75) << out.toStdString();
        ASSERT_EQ(obs.rec.prompts.size(), 1u) << out.toStdString();
        EXPECT_EQ(obs.rec.prompts[0], QStringLiteral("The output file is the input file itself:\r\n\r\n") + out);
        EXPECT_TRUE(obs.rec.steps.empty());
        EXPECT_EQ(testsupport::readFile(in), bytes) << out.toStdString();
        // The refusal must not run the clean-up that deletes a failed run's output, since here
        // that would remove the input or a link to it.
        EXPECT_TRUE(QFileInfo::exists(out)) << out.toStdString();
    }
    // The other way round: the input through the link, the output by name.
    ScriptedObserver obs;
    obs.answers = {Ok};
    EXPECT_EQ(engine::Execute(request(path("link.wav"), in), obs).error, 75);
    EXPECT_EQ(testsupport::readFile(in), bytes);
}

TEST_F(Execute, OutputIsCreatedTruncated)
{
    // The old file is far longer than the new one of 44 + 40 bytes, so opening it without
    // truncating would leave old bytes behind the data.
    ASSERT_TRUE(testsupport::writeFile(path("out.wav"), QByteArray(100000, 'z')));
    ScriptedObserver obs;
    const QByteArray data = ramp(10);
    EXPECT_EQ(copyRun(wave(data), obs), data);
}

} // namespace

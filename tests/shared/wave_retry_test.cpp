// Failures while the header check and the track time read a file, made by
// the file layer's injected faults (file modes stop nothing for root).

#include "WaveKit.h"

#include "shared/HeaderCheck.h"
#include "shared/core/WaveTime.h"

using namespace wavekit;
using platform::FileFaults;
using platform::FileOperation;
using testsupport::WaveSpec;
namespace answer = platform::answer;

namespace {

const QString DeviceQuestion = QStringLiteral("Device not available or network disconnected. Retry ?");
// Error 70 leads to this question in the header check only; GetWaveTime reports the same error in
// a plain error box.
const QString LockQuestion = QStringLiteral("A file is locked by another task. Retry ?");

// Builds the exact text of an error box, so one comparison covers the reporting procedure, the
// number and the description. For GetWaveTime and 70 the last line starts "Error code 70 - ".
QString errorBox(const char *procedure, int number, const char *description)
{
    return QStringLiteral("An error has occured in %1.\r\n\r\nError code %2 - %3")
        .arg(QLatin1String(procedure))
        .arg(number)
        .arg(QLatin1String(description));
}

class Retry : public WaveTest {
protected:
    void SetUp() override
    {
        WaveTest::SetUp();
        WaveSpec m;
        // One channel makes the file incompatible but not damaged. A normal verdict is then
        // NotCompatibleFound, which a file given up after a failure does not show.
        m.channels = 1;
        mono = write(QStringLiteral("mono.wav"), m.bytes());
        good = write(QStringLiteral("good.wav"), WaveSpec{}.bytes());
        // The walk reads in blocks: a chunk larger than the first block puts
        // the "data" header in a second read.
        WaveSpec c;
        c.before.push_back(testsupport::fillerChunk("LIST", 6000));
        chunked = write(QStringLiteral("chunked.wav"), c.bytes());
    }

    // Style 20 goes with the Yes/No question; the error boxes answered with Ok are expected with
    // style 16.
    void expectQuestion(const ModalRecord &r, const QString &prompt)
    {
        EXPECT_EQ(r.kind, ModalRecord::Kind::Message);
        EXPECT_EQ(r.prompt, prompt);
        EXPECT_EQ(r.title, QStringLiteral("Access failure"));
        EXPECT_EQ(r.style, 20);
    }

    QString mono;
    QString good;
    QString chunked;
};

struct QuestionCase {
    const char *name;
    FileOperation operation;
    int nth; // which open or read fails once
    int error;
    const QString *question;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// place of raw bytes, so it has to stay in the same namespace as QuestionCase.
void PrintTo(const QuestionCase &c, std::ostream *os)
{
    *os << c.name;
}

class HeaderQuestion : public Retry, public ::testing::WithParamInterface<QuestionCase> {};

} // namespace

// Yes repeats the failing open or read: one question, then the file's own verdict.
TEST_P(HeaderQuestion, YesRepeatsTheStepAndTheVerdictIsNormal)
{
    const QuestionCase &c = GetParam();
    // failOnce takes the error before the count, the reverse of their order in QuestionCase. Both
    // are int, so a swap would still compile.
    FileFaults::failOnce(mono, c.operation, c.error, c.nth);
    // Answers are used in the order the boxes open: Yes goes to the question, "No" to the
    // NotCompatible box that follows once the repeated step succeeds.
    ModalScript::answerMessage(answer::Yes);
    answerNotCompatible("No");
    shared::ReadInputFileFormat(mono, false);

    auto &d = shared::declare();
    EXPECT_FALSE(d.HeaderError);
    EXPECT_TRUE(d.NotCompatibleFound);
    const auto &records = ModalScript::records();
    ASSERT_EQ(records.size(), 2u);
    expectQuestion(records[0], *c.question);
    EXPECT_EQ(records[1].objectName, QStringLiteral("NotCompatible"));
}

// No gives the file up as damaged, with no other box.
TEST_P(HeaderQuestion, NoCountsTheFileAsDamaged)
{
    const QuestionCase &c = GetParam();
    FileFaults::failOnce(mono, c.operation, c.error, c.nth);
    // The fault strikes once, so a repeat would succeed; after No there is none, and the file is
    // never judged for compatibility.
    ModalScript::answerMessage(answer::No);
    shared::ReadInputFileFormat(mono, false);

    auto &d = shared::declare();
    EXPECT_TRUE(d.HeaderError);
    EXPECT_FALSE(d.NotCompatibleFound);
    ASSERT_EQ(ModalScript::records().size(), 1u);
    expectQuestion(ModalScript::records()[0], *c.question);
}

// In the header check, read 1 fetches the RIFF record and read 2 the format record. The case names
// become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Faults, HeaderQuestion,
                         ::testing::Values(QuestionCase{"open_75", FileOperation::Open, 1, 75, &DeviceQuestion},
                                           QuestionCase{"open_76", FileOperation::Open, 1, 76, &DeviceQuestion},
                                           QuestionCase{"open_70", FileOperation::Open, 1, 70, &LockQuestion},
                                           QuestionCase{"riff_read_57", FileOperation::Read, 1, 57, &DeviceQuestion},
                                           QuestionCase{"format_read_68", FileOperation::Read, 2, 68, &DeviceQuestion},
                                           QuestionCase{"format_read_71", FileOperation::Read, 2, 71, &DeviceQuestion},
                                           QuestionCase{"format_read_70", FileOperation::Read, 2, 70, &LockQuestion}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Retry, EveryYesAsksAgainWhileTheFailureLasts)
{
    // Three opens fail in a row: the first attempt and the two repeats caused by Yes. The No at
    // the third question ends the loop with the file counted as damaged.
    FileFaults::add({mono, FileOperation::Open, 75, 0, 3});
    ModalScript::answerMessage(answer::Yes);
    ModalScript::answerMessage(answer::Yes);
    ModalScript::answerMessage(answer::No);
    shared::ReadInputFileFormat(mono, false);
    EXPECT_EQ(ModalScript::records().size(), 3u);
    EXPECT_TRUE(shared::declare().HeaderError);
}

// The silent flag holds back the NotCompatible box, not the retry question: mono is still found
// incompatible, yet the question is the one box recorded.
TEST_F(Retry, SilentStillAsksTheQuestions)
{
    FileFaults::failOnce(mono, FileOperation::Open, 75);
    ModalScript::answerMessage(answer::Yes);
    shared::ReadInputFileFormat(mono, true);
    EXPECT_TRUE(shared::declare().NotCompatibleFound);
    ASSERT_EQ(ModalScript::records().size(), 1u);
    expectQuestion(ModalScript::records()[0], DeviceQuestion);
}

// A file that vanished before its check: the box for the open, one for the
// first read through the unopened file, then the header reads as zeros.
TEST_F(Retry, VanishedFileGivesTheOpenAndReadBoxesThenRiffNotFound)
{
    const QString gone = dir.filePath(QStringLiteral("gone.wav"));
    ModalScript::answerMessage(answer::Ok);
    ModalScript::answerMessage(answer::Ok);
    QString seen;
    answerWrongHeader(false, &seen);
    shared::ReadInputFileFormat(gone, false);

    const auto &r = ModalScript::records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].prompt, errorBox("ReadInputFileFormat", 53, "The file cannot be found"));
    EXPECT_EQ(r[0].title, QStringLiteral("Sonvarik - Reading file format error"));
    EXPECT_EQ(r[0].style, 16);
    EXPECT_EQ(r[1].prompt, errorBox("ReadInputFileFormat", 52, "The file name is too long or not valid"));
    EXPECT_EQ(r[2].objectName, QStringLiteral("WrongHeader"));
    EXPECT_EQ(seen, shown(QStringLiteral("File header corrupted : \"RIFF\" string not found.\r\n\r\n") + gone));
    EXPECT_TRUE(shared::declare().HeaderError);
    // Two errors were reported on the way, but the check ends with the number back at 0.
    EXPECT_EQ(shared::declare().LastErrorNumber, 0);
}

TEST_F(Retry, OtherReadErrorIsShownAndTheRecordReadsAsZero)
{
    // The second read is the format record, so RIFF has already been accepted. Read as zeros, the
    // record has format tag 0 where PCM is 1, hence the "not PCM" verdict below instead of the
    // missing RIFF one.
    FileFaults::failOnce(good, FileOperation::Read, 62, 2);
    ModalScript::answerMessage(answer::Ok);
    answerWrongHeader();
    shared::ReadInputFileFormat(good, false);
    const auto &r = ModalScript::records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].prompt, errorBox("ReadInputFileFormat", 62, "The file ended before its data"));
    EXPECT_EQ(shared::declare().WrongHeaderText,
              QStringLiteral("File format not supported : data compression used (not PCM).\r\n\r\n") + good);
}

// ---- track time ----------------------------------------------------------

TEST_F(Retry, TrackTimeAsksNoLockQuestionButShowsTheErrorBox)
{
    FileFaults::failOnce(good, FileOperation::Open, 70);
    ModalScript::answerMessage(answer::Ok);
    EXPECT_EQ(shared::GetWaveTime(good), 0.0);
    const auto &r = ModalScript::records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].prompt, errorBox("GetWaveTime", 70, "The file is in use by another program"));
    EXPECT_EQ(r[0].title, QStringLiteral("Sonvarik - Reading track time error"));
    EXPECT_EQ(r[0].style, 16);
}

TEST_F(Retry, TrackTimeRepeatsTheFailingOpenOrReadOnYes)
{
    // Pass 1 fails the open; passes 2 and 3 fail reads 1 and 2, through nth - 1. Read 2 brings the
    // "data" header, so a repeat there must not lose the place in the walk.
    for (int nth : {1, 2, 3}) {
        // Records pile up across passes; without this the size check of 1 would fail on the second
        // pass.
        ModalScript::clearRecords();
        const FileOperation op = nth == 1 ? FileOperation::Open : FileOperation::Read;
        FileFaults::failOnce(chunked, op, 57, nth == 1 ? 1 : nth - 1);
        ModalScript::answerMessage(answer::Yes);
        EXPECT_DOUBLE_EQ(shared::GetWaveTime(chunked), 0.25) << nth;
        ASSERT_EQ(ModalScript::records().size(), 1u);
        expectQuestion(ModalScript::records()[0], DeviceQuestion);
    }
}

TEST_F(Retry, TrackTimeNoEndsWithZero)
{
    FileFaults::failOnce(chunked, FileOperation::Read, 68, 2); // the "data" header
    ModalScript::answerMessage(answer::No);
    EXPECT_EQ(shared::GetWaveTime(chunked), 0.0);
    // The question is the one box: no error box follows a No.
    EXPECT_EQ(ModalScript::records().size(), 1u);
}

// After a failure that was reported the walk ends: no box per chunk.
TEST_F(Retry, TrackTimeEndsAfterOneReportedFailure)
{
    WaveSpec many;
    for (int i = 0; i < 20; ++i)
        many.before.push_back(testsupport::fillerChunk("JUNK", 5000)); // one read each
    const QString path = write(QStringLiteral("many.wav"), many.bytes());
    // Always keeps the fault in place, so a walk that went on after the first failure would open a
    // box for each later read. The single record shows that it stopped.
    FileFaults::add({path, FileOperation::Read, 52, 1, FileFaults::Always});
    ModalScript::answerMessage(answer::Ok);
    EXPECT_EQ(shared::GetWaveTime(path), 0.0);
    ASSERT_EQ(ModalScript::records().size(), 1u);
    EXPECT_EQ(ModalScript::records()[0].prompt, errorBox("GetWaveTime", 52, "The file name is too long or not valid"));

    ModalScript::clearRecords();
    FileFaults::clear();
    // A failed open ends GetWaveTime with one box, while ReadInputFileFormat goes on to read
    // through the unopened file and shows a second.
    FileFaults::failOnce(path, FileOperation::Open, 53);
    ModalScript::answerMessage(answer::Ok);
    EXPECT_EQ(shared::GetWaveTime(path), 0.0);
    ASSERT_EQ(ModalScript::records().size(), 1u);
    EXPECT_EQ(ModalScript::records()[0].prompt, errorBox("GetWaveTime", 53, "The file cannot be found"));
}

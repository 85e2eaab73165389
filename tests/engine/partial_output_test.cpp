// A conversion writes its output through one temporary file beside it,
// named after it, renamed over the output only when whole: whatever ends a
// run early (a cancel, a failure, the process killed at any point), no cut,
// unresampled or half-maximised file is ever found under the output's name,
// the input is untouched, and a file left by a killed run is replaced by the
// next conversion of the same output.

#include "EngineFixtures.h"

#include "engine/core/Execute.h"
#include "platform/core/FileFaults.h"
#include "platform/core/PartialOutput.h"
#include "shared/core/Declare.h"

#include <QDir>
#include <QFile>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

using namespace enginetest;
using engine::StepOutcome;
using platform::FileFaults;
using platform::FileOperation;

namespace {

constexpr int64_t MiB = 1048576;
constexpr int Ok = 1;

class PartialOutput : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        shared::resetDeclare();
        input = testsupport::makeWave(2, 44100, 16, testsupport::randomBytes(2 * MiB + 4000, 21));
        writeInput(input);
    }
    // 16-bit stereo at half the rate, maximised: all four steps, each of
    // them over more than one block.
    engine::ConversionRequest fourSteps()
    {
        auto r = request(path("in.wav"), out());
        r.outputSampleRate = 1;
        r.highQuality = true;
        return r;
    }
    QString out() const { return path("out.wav"); }
    QString partial() const { return path(".out.wav.partial"); }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QByteArray cleanOutput()
    {
        ScriptedObserver obs;
        EXPECT_TRUE(engine::Execute(fourSteps(), obs).completed());
        const QByteArray whole = testsupport::readFile(out());
        QFile::remove(out());
        return whole;
    }

    QByteArray input;
};

TEST_F(PartialOutput, NamedAfterTheOutputInItsFolder)
{
    EXPECT_EQ(platform::PartialOutput::pathFor(QStringLiteral("/a/b/song_YRN.wav")),
              QStringLiteral("/a/b/.song_YRN.wav.partial"));
    EXPECT_EQ(platform::PartialOutput::pathFor(QStringLiteral("x.wav")), QStringLiteral(".x.wav.partial"));
}

// A name that would pass the 255 bytes of a file name is shortened, and
// stays unique: two outputs that differ only at their end get two names.
TEST_F(PartialOutput, ANameAlwaysFitsAndStaysUnique)
{
    const QString stem = QString(200, QLatin1Char('a')) + QString(45, QChar(0x00e9)); // 290 bytes in UTF-8
    const QString one = platform::PartialOutput::pathFor(QStringLiteral("/w/") + stem + QStringLiteral("1.wav"));
    const QString two = platform::PartialOutput::pathFor(QStringLiteral("/w/") + stem + QStringLiteral("2.wav"));
    for (const QString &partial : {one, two}) {
        const QString name = partial.mid(3);
        EXPECT_LE(name.toUtf8().size(), 255) << name.toStdString();
        EXPECT_TRUE(name.startsWith(QStringLiteral(".aaaa")));
        EXPECT_TRUE(name.endsWith(QStringLiteral(".partial")));
        EXPECT_FALSE(name.contains(QChar::ReplacementCharacter));
    }
    EXPECT_NE(one, two);
    EXPECT_EQ(platform::PartialOutput::pathFor(QStringLiteral("/w/") + QString(246, QLatin1Char('b'))),
              QStringLiteral("/w/.") + QString(246, QLatin1Char('b')) + QStringLiteral(".partial"));
}

// A file under the partial's name that no record proves ours (the user's
// own) is left as it is; the conversion writes under another name.
TEST_F(PartialOutput, AFileOfThePartialsNameThatIsNotOursStays)
{
    const QByteArray expected = cleanOutput();
    ASSERT_TRUE(testsupport::writeFile(partial(), "the user's"));
    ScriptedObserver obs;
    ASSERT_TRUE(engine::Execute(fourSteps(), obs).completed());
    EXPECT_EQ(testsupport::readFile(out()), expected);
    EXPECT_EQ(testsupport::readFile(partial()), QByteArray("the user's"));
    EXPECT_EQ(files(),
              (QStringList{QStringLiteral(".out.wav.partial"), QStringLiteral("in.wav"), QStringLiteral("out.wav")}));
}

TEST_F(PartialOutput, OnlyTheWholeFileTakesTheOutputsName)
{
    // While the steps run, the output's name is free and the temporary file
    // is there; afterwards, only the output.
    ScriptedObserver obs;
    std::vector<QStringList> during;
    obs.cancelAt = [&](int) {
        during.push_back(files());
        return false;
    };
    ASSERT_TRUE(engine::Execute(fourSteps(), obs).completed());
    ASSERT_FALSE(during.empty());
    for (const QStringList &seen : during)
        EXPECT_EQ(seen, (QStringList{QStringLiteral(".out.wav.partial"), QStringLiteral("in.wav")}));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("in.wav"), QStringLiteral("out.wav")}));
    EXPECT_EQ(testsupport::readFile(path("in.wav")), input);
}

// Every progress point of the four steps: a cancel there leaves the input
// alone in the folder.
TEST_F(PartialOutput, CancelAtAnyPointLeavesNothing)
{
    ScriptedObserver all;
    cleanOutput();
    ASSERT_TRUE(engine::Execute(fourSteps(), all).completed());
    const int points = int(all.rec.values.size());
    ASSERT_EQ(points, 7); // 2 generation, 3 resampling, 1 and 1 maximisation
    QFile::remove(out());
    for (int point = 0; point < points; ++point) {
        ScriptedObserver obs;
        obs.cancelAt = [point](int i) { return i == point; };
        EXPECT_EQ(engine::Execute(fourSteps(), obs).kind, StepOutcome::Kind::Cancelled) << point;
        EXPECT_EQ(files(), QStringList{QStringLiteral("in.wav")}) << point;
    }
    EXPECT_EQ(testsupport::readFile(path("in.wav")), input);
}

struct FailCase {
    const char *name;
    FileOperation operation;
    int nth; // of the operations on the output (its temporary file included)
    int error;
};

void PrintTo(const FailCase &c, std::ostream *os)
{
    *os << c.name;
}

class FailAt : public PartialOutput, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailAt, LeavesNothingUnderTheOutputsName)
{
    const FailCase c = GetParam();
    const QString faultPath = c.operation == FileOperation::Rename ? partial() : out();
    FileFaults::failOnce(faultPath, c.operation, c.error, c.nth);
    ScriptedObserver obs;
    obs.answers = {Ok};
    const StepOutcome o = engine::Execute(fourSteps(), obs);
    EXPECT_EQ(o.kind, StepOutcome::Kind::Failed);
    EXPECT_EQ(o.error, c.error);
    EXPECT_EQ(files(), QStringList{QStringLiteral("in.wav")});
    EXPECT_EQ(testsupport::readFile(path("in.wav")), input);
}

// Writes on the output: 1 the header, then each sample once, already
// resampled and scaled, by the gain step: 2-3 the two pieces of its first
// block, 4 its remainder.
INSTANTIATE_TEST_SUITE_P(Points, FailAt,
                         ::testing::Values(FailCase{"first_samples", FileOperation::Write, 2, 61},
                                           FailCase{"later_samples", FileOperation::Write, 3, 61},
                                           FailCase{"last_samples", FileOperation::Write, 4, 61},
                                           FailCase{"rename", FileOperation::Rename, 1, 70}),
                         [](const auto &info) { return std::string(info.param.name); });

// The process killed (as by kill -9) at chosen points, in a child process:
// nothing under the output's name, or the earlier output as it was; the
// temporary file is left (nothing can remove it then) and the next
// conversion replaces it.
struct KillCase {
    const char *name;
    FileOperation operation;
    int nth;
    bool oldOutput; // an earlier output exists under the name
};

void PrintTo(const KillCase &c, std::ostream *os)
{
    *os << c.name;
}

class KilledAt : public PartialOutput, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KilledAt, NoDamagedOutputAndTheLeftoverIsReplaced)
{
    // The child is a fork of this test, so that it writes in this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    const KillCase c = GetParam();
    const QByteArray expected = cleanOutput();
    const QByteArray old = testsupport::makeWave(2, 22050, 16, QByteArray(400, '\x05'));
    if (c.oldOutput) {
        ASSERT_TRUE(testsupport::writeFile(out(), old));
    }

    const QString faultPath = c.operation == FileOperation::Rename ? partial() : out();
    EXPECT_EXIT(
        {
            FileFaults::add({faultPath, c.operation, FileFaults::Kill, c.nth - 1, 1});
            ScriptedObserver obs;
            engine::Execute(fourSteps(), obs);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");

    if (c.oldOutput)
        EXPECT_EQ(testsupport::readFile(out()), old);
    else
        EXPECT_FALSE(QFile::exists(out()));
    EXPECT_TRUE(QFile::exists(partial()));
    EXPECT_EQ(testsupport::readFile(path("in.wav")), input);

    ScriptedObserver obs;
    ASSERT_TRUE(engine::Execute(fourSteps(), obs).completed());
    EXPECT_EQ(testsupport::readFile(out()), expected);
    EXPECT_EQ(files(), (QStringList{QStringLiteral("in.wav"), QStringLiteral("out.wav")}));
}

INSTANTIATE_TEST_SUITE_P(Points, KilledAt,
                         ::testing::Values(KillCase{"after_the_header", FileOperation::Write, 2, false},
                                           KillCase{"writing", FileOperation::Write, 3, true},
                                           KillCase{"last_samples", FileOperation::Write, 4, false},
                                           KillCase{"last_samples_old_output", FileOperation::Write, 4, true},
                                           KillCase{"renaming", FileOperation::Rename, 1, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// What killed runs left goes at the program's next start, and nothing else:
// not a file of the same name that the program did not make, not the file
// of a program that still runs.
TEST_F(PartialOutput, TheNextStartRemovesOnlyWhatAKilledRunLeft)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    const auto killedRun = [this](const QString &output) {
        EXPECT_EXIT(
            {
                FileFaults::add({output, FileOperation::Write, FileFaults::Kill, 2, 1});
                ScriptedObserver obs;
                auto r = fourSteps();
                r.outputFile = output;
                engine::Execute(r, obs);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(SIGKILL), "");
        EXPECT_TRUE(QFile::exists(platform::PartialOutput::pathFor(output)));
    };
    killedRun(out());
    // Killed too, but its file was then replaced by one of the user's own.
    const QString replaced = platform::PartialOutput::pathFor(path("other.wav"));
    killedRun(path("other.wav"));
    ASSERT_TRUE(QFile::remove(replaced));
    ASSERT_TRUE(testsupport::writeFile(replaced, "the user's"));
    // Named like one, made by nobody's run.
    const QString lookalike = platform::PartialOutput::pathFor(path("user.wav"));
    ASSERT_TRUE(testsupport::writeFile(lookalike, "the user's too"));

    // Another instance, running, with its file half written.
    const QString running = platform::PartialOutput::pathFor(path("running.wav"));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        platform::PartialOutput partial(path("running.wav"));
        const bool created = bool(partial.create());
        (void)!::write(ready[1], created ? "1" : "0", 1);
        for (;;)
            ::pause();
    }
    char created = 0;
    ASSERT_EQ(::read(ready[0], &created, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(created, '1');

    EXPECT_EQ(platform::removeLeftoverPartialOutputs(), 1);
    EXPECT_FALSE(QFile::exists(partial()));
    EXPECT_EQ(testsupport::readFile(replaced), QByteArray("the user's"));
    EXPECT_EQ(testsupport::readFile(lookalike), QByteArray("the user's too"));
    EXPECT_TRUE(QFile::exists(running));
    EXPECT_EQ(testsupport::readFile(path("in.wav")), input);

    // Once that one is killed too, its file goes at the next start.
    ::kill(other, SIGKILL);
    int status = 0;
    ::waitpid(other, &status, 0);
    EXPECT_EQ(platform::removeLeftoverPartialOutputs(), 1);
    EXPECT_FALSE(QFile::exists(running));
    EXPECT_EQ(files(),
              (QStringList{QStringLiteral(".other.wav.partial"), QStringLiteral(".user.wav.partial"),
                           QStringLiteral("in.wav")}));
    // No record is left to read again.
    EXPECT_TRUE(QDir(platform::partialRecordFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace

// What a killed program leaves besides its outputs' partials: a save's
// temporary file goes at the next start by its record, a file named like one
// without a record stays, and a record whose file cannot be judged at that
// start (held by another process, its folder renamed away) is kept for a
// later one.

#include "platform/core/AtomicSave.h"
#include "platform/core/FileFaults.h"
#include "platform/core/HeldTemporaryFile.h"
#include "platform/core/PartialOutput.h"

#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList records()
{
    return entriesOf(platform::partialRecordFolder());
}

// Runs `work` in a child process that is killed where `work` says so.
void killedChild(const std::function<void()> &work)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        work();
        std::_Exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(RecordedFiles, ASaveKilledHalfWayLeavesATemporaryFileThatTheNextStartRemoves)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/list.yrn");
    ASSERT_TRUE(testsupport::writeFile(path, "old playlist"));
    const QString lookalike = dir.path() + QStringLiteral("/.notes.0123abcd.save");
    ASSERT_TRUE(testsupport::writeFile(lookalike, "the user's"));
    killedChild([&] {
        platform::FileFaults::add({path, platform::FileOperation::Write, platform::FileFaults::Kill, 1, 1});
        (void)platform::saveFileAtomically(path, QByteArray(4 * platform::AtomicSaveBlockBytes, 'n'));
    });
    ASSERT_EQ(entriesOf(dir.path()).size(), 3) << entriesOf(dir.path()).join(' ').toStdString();
    EXPECT_EQ(testsupport::readFile(path), QByteArray("old playlist"));

    EXPECT_EQ(platform::removeLeftoverPartialOutputs(), 1);
    EXPECT_EQ(entriesOf(dir.path()), (QStringList{QStringLiteral(".notes.0123abcd.save"), QStringLiteral("list.yrn")}));
    EXPECT_TRUE(records().isEmpty());
}

// The preview's test result, shown when the program was killed: it goes at
// the next start, and a "Preview.wav" or "PREVIEW.WAV" that no record names
// (the user's own) stays.
TEST(RecordedFiles, ATestResultLeftByAKillGoesAtTheNextStart)
{
    QTemporaryDir one;
    QTemporaryDir two;
    const QString result = one.path() + QStringLiteral("/Preview.wav");
    const QString users = two.path() + QStringLiteral("/Preview.wav");
    const QString upper = one.path() + QStringLiteral("/PREVIEW.WAV");
    for (const QString &path : {result, users, upper})
        ASSERT_TRUE(testsupport::writeFile(path, "wave"));
    killedChild([&] {
        const platform::RecordedFile shown =
            platform::RecordedFile::adopt(platform::RecordedFile::Kind::AudioTest, result);
        if (shown.held())
            ::kill(::getpid(), SIGKILL);
    });
    EXPECT_EQ(platform::removeLeftoverPartialOutputs(), 1);
    EXPECT_FALSE(QFile::exists(result));
    EXPECT_TRUE(QFile::exists(users));
    EXPECT_TRUE(QFile::exists(upper));
    EXPECT_TRUE(records().isEmpty());
}

TEST(RecordedFiles, ARecordWhoseFileCannotBeJudgedIsKeptForALaterStart)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/work");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString output = folder + QStringLiteral("/song_YRN.wav");
    const QString partial = platform::PartialOutput::pathFor(output);
    killedChild([&] {
        platform::PartialOutput file(output);
        if (file.create())
            ::kill(::getpid(), SIGKILL);
    });
    ASSERT_TRUE(QFile::exists(partial));
    ASSERT_EQ(records().size(), 1);

    // Held by another process (here this one) at that start.
    {
        const platform::HeldTemporaryFile reader(partial);
        ASSERT_TRUE(reader.held());
        EXPECT_EQ(platform::removeLeftoverPartialOutputs(), 0);
        EXPECT_TRUE(QFile::exists(partial));
        EXPECT_EQ(records().size(), 1);
    }
    // Its folder renamed away, then back.
    const QString away = dir.path() + QStringLiteral("/away");
    ASSERT_TRUE(QDir().rename(folder, away));
    EXPECT_EQ(platform::removeLeftoverPartialOutputs(), 0);
    EXPECT_EQ(records().size(), 1);
    ASSERT_TRUE(QDir().rename(away, folder));

    EXPECT_EQ(platform::removeLeftoverPartialOutputs(), 1);
    EXPECT_FALSE(QFile::exists(partial));
    EXPECT_TRUE(records().isEmpty());
}

// A settings file saved by an earlier version, killed half-way, left
// "YRN.ini." and six letters beside it: exactly that pattern goes, unless a
// running program holds it.
TEST(RecordedFiles, TheSettingsFilesTemporaryOfAnEarlierVersionGoes)
{
    QTemporaryDir dir;
    for (const char *name :
         {"YRN.ini", "YRN.ini.TpTBeV", "YRN.ini.gNZKtt", "YRN.ini.TpTBe1", "YRN.ini.abcdefg", "list.yrn.gNZKtt"})
        ASSERT_TRUE(testsupport::writeFile(dir.filePath(QString::fromLatin1(name)), "x"));
    const platform::HeldTemporaryFile held(dir.filePath(QStringLiteral("YRN.ini.gNZKtt")));
    ASSERT_TRUE(held.held());
    EXPECT_EQ(platform::removeLeftoverSaveTemporaries(dir.path(), QStringLiteral("YRN.ini")), 1);
    EXPECT_EQ(
        entriesOf(dir.path()),
        (QStringList{QStringLiteral("YRN.ini"), QStringLiteral("YRN.ini.TpTBe1"), QStringLiteral("YRN.ini.abcdefg"),
                     QStringLiteral("YRN.ini.gNZKtt"), QStringLiteral("list.yrn.gNZKtt")}));
}

} // namespace

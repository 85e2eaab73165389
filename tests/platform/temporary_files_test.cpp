// Temporary files of a killed program: held while their program runs, taken
// for leftovers at the next start only once it has ended; and the
// termination signals that let the program end the way Exit does.

#include "TestSupport.h"

#include "platform/core/FileSystem.h"
#include "platform/core/HeldTemporaryFile.h"
#include "platform/core/TerminationSignals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

using platform::HeldTemporaryFile;
using platform::removeLeftoverTemporaryFiles;

namespace {

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// A child process that creates and holds a "YRN_" file in `folder`, says so
// through a pipe, then waits to be killed. Returns its process id and the
// file's name.
pid_t childHolding(const QString &folder, QString &name)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        QString path;
        HeldTemporaryFile hold;
        const bool made = platform::createTemporaryFile(folder, QStringLiteral("YRN_"), path, &hold).ok();
        const QByteArray line = made ? QFile::encodeName(QFileInfo(path).fileName()) : QByteArray("-");
        (void)!::write(ready[1], line.constData(), size_t(line.size()));
        ::close(ready[1]);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char buffer[256] = {};
    const ssize_t n = ::read(ready[0], buffer, sizeof buffer - 1);
    ::close(ready[0]);
    name = n > 0 ? QString::fromLatin1(buffer, int(n)) : QString();
    return child;
}

void killAndWait(pid_t child)
{
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

} // namespace

TEST(LeftoverTemporaryFiles, OnlyTheFilesOfAProgramThatNoLongerRunsGo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QLatin1Char('/');

    QString killedName;
    const pid_t killed = childHolding(folder, killedName);
    ASSERT_GT(killed, 0);
    QString runningName;
    const pid_t running = childHolding(folder, runningName);
    ASSERT_GT(running, 0);
    ASSERT_TRUE(killedName.startsWith(QLatin1String("YRN_")));
    ASSERT_TRUE(runningName.startsWith(QLatin1String("YRN_")));
    killAndWait(killed);

    // Ours while we run, and names the program never gives.
    QString ours;
    HeldTemporaryFile ourHold;
    ASSERT_TRUE(platform::createTemporaryFile(folder, QStringLiteral("YRN_"), ours, &ourHold).ok());
    ASSERT_TRUE(ourHold.held());
    for (const char *other :
         {"YRN_1234567.tmp", "YRN_123456789.tmp", "YRN_1234567g.tmp", "XYZ_12345678.tmp", "YRN_12345678.wav"})
        ASSERT_TRUE(testsupport::writeFile(folder + QLatin1String(other), "x"));
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("YRN_abcdef01.tmp")));

    EXPECT_EQ(removeLeftoverTemporaryFiles(folder, QStringLiteral("YRN_")), 1);
    const QStringList left = namesIn(folder);
    EXPECT_FALSE(left.contains(killedName));
    EXPECT_TRUE(left.contains(runningName));
    EXPECT_TRUE(left.contains(QFileInfo(ours).fileName()));
    EXPECT_EQ(left.size(), 7);
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("YRN_abcdef01.tmp")).isDir());

    // Once let go, they are leftovers too.
    killAndWait(running);
    ourHold.release();
    EXPECT_EQ(removeLeftoverTemporaryFiles(folder, QStringLiteral("YRN_")), 2);
    EXPECT_EQ(namesIn(folder).size(), 5);
}

TEST(LeftoverTemporaryFiles, AFolderThatCannotBeListedDeletesNothing)
{
    EXPECT_EQ(removeLeftoverTemporaryFiles(QStringLiteral("/nonexistent/folder/"), QStringLiteral("YRN_")), 0);
}

TEST(TerminationSignals, HandlerRunsOnItsThreadAndTheOldDispositionReturns)
{
    std::vector<int> received;
    {
        platform::TerminationSignals handler([&](int s) { received.push_back(s); });
        ASSERT_TRUE(handler.installed());
        // One object per process.
        platform::TerminationSignals second([](int) {});
        EXPECT_FALSE(second.installed());

        ASSERT_EQ(::raise(SIGTERM), 0);
        ASSERT_EQ(::raise(SIGINT), 0);
        // The handler runs from the event loop, not inside the signal.
        EXPECT_TRUE(received.empty());
        for (int i = 0; i < 50 && received.size() < 2; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGINT}));
    }
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

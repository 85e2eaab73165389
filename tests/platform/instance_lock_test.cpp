// The previous-instance test.

#include "platform/core/InstanceLock.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using platform::InstanceLock;

namespace {

TEST(InstanceLockTest, LivesInTheRuntimeFolder)
{
    EXPECT_EQ(InstanceLock::defaultPath(), qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/Sonvarik.lock"));
}

TEST(InstanceLockTest, ASecondHolderFindsAnotherInstanceUntilTheFirstEnds)
{
    {
        InstanceLock first;
        ASSERT_TRUE(first.held());
        EXPECT_FALSE(first.anotherInstanceRunning());
        // Both locks use the default path, so they compete for one file even within a single
        // process. The inner block ends before the third lock is tried, which releases the first.
        InstanceLock second;
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.anotherInstanceRunning());
    }
    InstanceLock later;
    EXPECT_TRUE(later.held());
    EXPECT_FALSE(later.anotherInstanceRunning());
}

TEST(InstanceLockTest, ALockLeftByADeadProcessDoesNotRefuseTheStart)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // Leaves at once, without running the exit handlers or flushing the output buffers copied from
    // the test process.
    if (child == 0)
        _exit(0);
    int status = 0;
    // Besides waiting, this reaps the child. Until then its process id would still exist as a
    // zombie and could pass for a running process.
    waitpid(child, &status, 0);

    const QString path = QDir::tempPath() + QStringLiteral("/sonvarik-stale-%1.lock").arg(getpid());
    // Process id, application name and host name, one to a line. The host has to be this one,
    // since a process id means nothing on another machine.
    const QByteArray content = QByteArray::number(child) + "\nsonvarik\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    ASSERT_TRUE(testsupport::writeFile(path, content));
    {
        InstanceLock lock(path);
        EXPECT_TRUE(lock.held());
        EXPECT_FALSE(lock.anotherInstanceRunning());
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST(InstanceLockTest, AnOldLockOfARunningProcessStillRefuses)
{
    const QString path = QDir::tempPath() + QStringLiteral("/sonvarik-old-%1.lock").arg(getpid());
    InstanceLock first(path);
    ASSERT_TRUE(first.held());
    // An hour-old lock file of a process that runs is not stale.
    QFile f(path);
    // Changing the time needs an open file, and ReadWrite keeps the content, so only the age of
    // the lock changes.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    f.close();
    InstanceLock second(path);
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.anotherInstanceRunning());
}

} // namespace

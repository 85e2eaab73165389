// The injected file failures and the read-only file they guard.

#include "TestSupport.h"

#include "platform/core/FileFaults.h"
#include "platform/core/ReadOnlyFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace platform;

// Arms failures for chosen files and operations, asks for them directly, and then lets a real
// read-only file run into them. A check returns 0 or the armed error number, and it also counts,
// so the order and number of calls in each test matter. The armed faults sit behind static
// functions and are shared, which is why each test that uses them first creates a
// ScopedFileFaults. The file tests between them use real files, a folder, a pipe and a device.
TEST(FileFaults, NothingArmedNothingFails)
{
    ScopedFileFaults faults;
    EXPECT_EQ(FileFaults::pending(), 0);
    EXPECT_EQ(FileFaults::check(QStringLiteral("/x/y.wav"), FileOperation::Open), 0);
}

TEST(FileFaults, NthOperationFailsOnceOnThatFileOnly)
{
    ScopedFileFaults faults;
    // Armed for the third read of a.wav. The reads of b.wav and the open do not count;
    // "/music/./a.wav" is the second read and "/music/x/../a.wav" the third, as paths are compared
    // in their cleaned form.
    FileFaults::failOnce(QStringLiteral("/music/a.wav"), FileOperation::Read, 75, 3);
    EXPECT_EQ(FileFaults::check(QStringLiteral("/music/a.wav"), FileOperation::Read), 0);
    EXPECT_EQ(FileFaults::check(QStringLiteral("/music/b.wav"), FileOperation::Read), 0);
    EXPECT_EQ(FileFaults::check(QStringLiteral("/music/a.wav"), FileOperation::Open), 0);
    EXPECT_EQ(FileFaults::check(QStringLiteral("/music/./a.wav"), FileOperation::Read), 0);
    EXPECT_EQ(FileFaults::check(QStringLiteral("/music/x/../a.wav"), FileOperation::Read), 75);
    EXPECT_EQ(FileFaults::pending(), 0);
    EXPECT_EQ(FileFaults::check(QStringLiteral("/music/a.wav"), FileOperation::Read), 0);
}

TEST(FileFaults, CountedAlwaysAndAnyFile)
{
    ScopedFileFaults faults;
    // An empty path matches any file. The last two numbers are how many calls pass first and how
    // many then fail: one passes, two give 57, the fourth passes again.
    FileFaults::add({QString(), FileOperation::Open, 57, 1, 2});
    const QString f = QStringLiteral("/tmp/z.wav");
    EXPECT_EQ(FileFaults::check(f, FileOperation::Open), 0);
    EXPECT_EQ(FileFaults::check(QStringLiteral("/other"), FileOperation::Open), 57);
    EXPECT_EQ(FileFaults::check(f, FileOperation::Open), 57);
    EXPECT_EQ(FileFaults::check(f, FileOperation::Open), 0);

    FileFaults::add({f, FileOperation::Write, 61, 0, FileFaults::Always});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(FileFaults::check(f, FileOperation::Write), 61);
    // A fault armed with Always is not used up by its five failures, so it stays pending until
    // clear.
    EXPECT_EQ(FileFaults::pending(), 1);
    FileFaults::clear();
    EXPECT_EQ(FileFaults::check(f, FileOperation::Write), 0);
}

TEST(FileFaults, FirstArmedWinsAndEveryFaultCounts)
{
    ScopedFileFaults faults;
    const QString f = QStringLiteral("/tmp/z.wav");
    FileFaults::failOnce(f, FileOperation::Read, 70, 1);
    FileFaults::failOnce(f, FileOperation::Read, 57, 1);
    FileFaults::failOnce(f, FileOperation::Read, 68, 2);
    EXPECT_EQ(FileFaults::check(f, FileOperation::Read), 70);
    // The first check used up both faults armed for read 1, though only 70 was returned, and it
    // counted as the first read for the third fault. Hence 68 here, and 57 is not seen at all.
    EXPECT_EQ(FileFaults::check(f, FileOperation::Read), 68);
    EXPECT_EQ(FileFaults::pending(), 0);
}

TEST(ReadOnlyFile, ReadsAndReportsTheEndAsShortReads)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.bin"));
    ASSERT_TRUE(testsupport::writeFile(path, "0123456789"));
    ReadOnlyFile f;
    ASSERT_TRUE(f.open(path).ok());
    EXPECT_EQ(f.size(), 10);
    QByteArray out;
    ASSERT_TRUE(f.readAt(2, 3, out).ok());
    EXPECT_EQ(out, QByteArray("234"));
    ASSERT_TRUE(f.readAt(8, 8, out).ok());
    EXPECT_EQ(out, QByteArray("89"));
    // The offset needs more than 32 bits. Reading past the end succeeds and must also empty the
    // buffer, which still holds "89".
    ASSERT_TRUE(f.readAt(0x7FFFFFFF0LL, 8, out).ok());
    EXPECT_TRUE(out.isEmpty());
    f.close();
    EXPECT_EQ(f.readAt(0, 1, out).error, 52);
}

TEST(ReadOnlyFile, OnlyRegularFilesOpen)
{
    QTemporaryDir dir;
    ReadOnlyFile f;
    // A missing file gives 53, a missing folder or an empty path 76, and something that is not a
    // regular file 75.
    EXPECT_EQ(f.open(dir.filePath(QStringLiteral("none.wav"))).error, 53);
    EXPECT_EQ(f.open(dir.filePath(QStringLiteral("none/none.wav"))).error, 76);
    EXPECT_EQ(f.open(QString()).error, 76);
    EXPECT_EQ(f.open(dir.path()).error, 75);
    // A FIFO with no writer would block a plain open; /dev/zero never ends.
    const QString fifo = dir.filePath(QStringLiteral("pipe.wav"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(f.open(fifo).error, 75);
    EXPECT_EQ(f.open(QStringLiteral("/dev/zero")).error, 75);
    EXPECT_FALSE(f.isOpen());
}

TEST(ReadOnlyFile, InjectedOpenAndReadFailures)
{
    ScopedFileFaults faults;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.bin"));
    ASSERT_TRUE(testsupport::writeFile(path, "abc"));
    ReadOnlyFile f;
    FileFaults::failOnce(path, FileOperation::Open, 75);
    EXPECT_EQ(f.open(path).error, 75);
    ASSERT_TRUE(f.open(path).ok());
    // Counted from here: the first read passes, the second fails. The failure must clear the byte
    // left by the first, and the file stays open for the next read.
    FileFaults::failOnce(path, FileOperation::Read, 57, 2);
    QByteArray out;
    EXPECT_TRUE(f.readAt(0, 1, out).ok());
    EXPECT_EQ(f.readAt(0, 1, out).error, 57);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(f.readAt(0, 3, out).ok());
    EXPECT_EQ(out, QByteArray("abc"));
}

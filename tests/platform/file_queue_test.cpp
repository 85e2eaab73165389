// Pieces written behind: every piece lands at its offset, also when the
// queue fills up, and a failed write is told once, by the settle of a ticket
// that covers it.

#include "platform/core/ErrorCode.h"
#include "platform/core/FileQueue.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace {

TEST(FileQueue, EveryPieceLandsAtItsOffsetWhateverTheOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.bin"));
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // More pieces than the queue holds, written back to front, each piece
    // from a buffer of its own that stays until its ticket is done.
    constexpr int Pieces = 100;
    constexpr int Bytes = 4099;
    std::vector<std::vector<uint8_t>> pieces(Pieces);
    {
        platform::FileQueue writer(fd, platform::FileQueue::Direction::Write, path);
        platform::FileQueue::Ticket ticket = 0;
        for (int i = Pieces - 1; i >= 0; --i) {
            pieces[i].assign(Bytes, uint8_t(i));
            ticket = writer.queue(int64_t(i) * Bytes, pieces[i].data(), Bytes);
        }
        EXPECT_EQ(writer.last(), ticket);
        EXPECT_EQ(writer.settle(ticket), 0);
    }
    ::close(fd);
    const QByteArray file = testsupport::readFile(path);
    ASSERT_EQ(file.size(), Pieces * Bytes);
    for (int i = 0; i < Pieces; ++i)
        EXPECT_EQ(file.mid(i * Bytes, Bytes), QByteArray(Bytes, char(i))) << i;
}

TEST(FileQueue, AFailedWriteIsToldOnceByTheTicketsThatCoverIt)
{
    // Every write to /dev/full fails with "no space left on device".
    const int fd = ::open("/dev/full", O_WRONLY);
    if (fd < 0)
        GTEST_SKIP() << "no /dev/full";
    std::vector<uint8_t> bytes(512, 1);
    {
        platform::FileQueue writer(fd, platform::FileQueue::Direction::Write, QStringLiteral("/dev/full"));
        const auto first = writer.queue(0, bytes.data(), 512);
        const auto second = writer.queue(512, bytes.data(), 512);
        EXPECT_EQ(writer.settle(first), platform::err::DiskFull);
        // The second failure comes after the one told: forgotten with it.
        EXPECT_EQ(writer.settle(second), 0);
        const auto third = writer.queue(1024, bytes.data(), 512);
        writer.wait(third);
        EXPECT_EQ(writer.settle(third), platform::err::DiskFull);
    }
    ::close(fd);
}

} // namespace

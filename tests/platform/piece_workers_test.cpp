// Pieces run by the workers: every job runs once, whatever the worker, a
// wait covers every earlier ticket, and settle() tells the first failure in
// ticket order (not in the order the workers met them), once.

#include "platform/core/ErrorCode.h"
#include "platform/core/FileSystem.h"
#include "platform/core/PieceWorkers.h"

#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(PieceWorkers, EveryPieceLandsAtItsOffsetFromEitherWorker)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.bin"));
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // More pieces than the queues hold, written back to front.
    constexpr int Pieces = 100;
    constexpr int Bytes = 4099;
    std::vector<std::vector<uint8_t>> pieces(Pieces);
    {
        platform::PieceWorkers workers(2);
        for (int i = Pieces - 1; i >= 0; --i) {
            pieces[i].assign(Bytes, uint8_t(i));
            workers.run([&, i] { return platform::writeFully(fd, path, int64_t(i) * Bytes, Bytes, pieces[i].data()).error; });
        }
        EXPECT_EQ(workers.settle(workers.last()), 0);
    }
    ::close(fd);
    const QByteArray file = testsupport::readFile(path);
    ASSERT_EQ(file.size(), Pieces * Bytes);
    for (int i = 0; i < Pieces; ++i)
        EXPECT_EQ(file.mid(i * Bytes, Bytes), QByteArray(Bytes, char(i))) << i;
}

TEST(PieceWorkers, WithoutThreadsEachJobRunsAtOnceAndItsFailureIsTold)
{
    platform::PieceWorkers workers(0);
    int ran = 0;
    workers.run([&] { return ++ran, 0; });
    EXPECT_EQ(ran, 1);
    const auto failing = workers.run([&] { return ++ran, 57; });
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(workers.settle(failing), 57);
    EXPECT_EQ(workers.settle(failing), 0);
}

TEST(PieceWorkers, AWaitCoversEveryEarlierTicket)
{
    platform::PieceWorkers workers(3);
    std::atomic<int> done[7] = {};
    for (int i = 0; i < 7; ++i) {
        workers.run([&, i] {
            // The earlier tickets take longer.
            std::this_thread::sleep_for(std::chrono::milliseconds(7 - i));
            done[i] = 1;
            return 0;
        });
    }
    workers.wait(5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(done[i].load(), 1) << i;
}

TEST(PieceWorkers, TheFirstFailureInTicketOrderIsToldOnce)
{
    platform::PieceWorkers workers(2);
    // Ticket 3 fails late, ticket 4 at once: ticket 3's failure is the one told.
    workers.run([] { return 0; });
    workers.run([] { return 0; });
    const auto third = workers.run([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return 57;
    });
    const auto fourth = workers.run([] { return 61; });
    EXPECT_EQ(workers.settle(2), 0);
    EXPECT_EQ(workers.settle(fourth), 57);
    EXPECT_EQ(third, 3u);
    // Told: forgotten, with the one after it.
    EXPECT_EQ(workers.settle(fourth), 0);
    const auto fifth = workers.run([] { return 70; });
    EXPECT_EQ(workers.settle(fifth), 70);
}

TEST(PieceWorkers, AJobThatThrowsFailsItsTicketAndSettleThrowsIt)
{
    // On a worker thread the exception would otherwise end the program.
    for (const int threads : {0, 2}) {
        platform::PieceWorkers workers(threads);
        workers.run([] { return 0; });
        const auto throwing = workers.run([]() -> int { throw std::runtime_error("piece"); });
        workers.run([] { return 57; });
        EXPECT_EQ(workers.settle(throwing - 1), 0) << threads;
        EXPECT_THROW(workers.settle(workers.last()), std::runtime_error) << threads;
        // Told once, like a failure's number.
        EXPECT_EQ(workers.settle(workers.last()), 0) << threads;
        EXPECT_EQ(workers.settle(workers.run([] { return 70; })), 70) << threads;
    }
}

TEST(PieceWorkers, AFailedWriteGivesItsErrorNumber)
{
    // Every write to /dev/full fails with "no space left on device".
    const int fd = ::open("/dev/full", O_WRONLY);
    if (fd < 0)
        GTEST_SKIP() << "no /dev/full";
    const std::vector<uint8_t> bytes(512, 1);
    EXPECT_EQ(platform::writeFully(fd, QStringLiteral("/dev/full"), 0, 512, bytes.data()).error,
              platform::err::DiskFull);
    ::close(fd);
}

} // namespace

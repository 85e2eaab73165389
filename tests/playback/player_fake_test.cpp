// The wave-out file player on the fake back end: the five buffers rotate,
// the position follows what has been heard, stop and start, seeks, volume,
// failures. The clock moves only when a test moves it.

#include "PlayerKit.h"

#include "platform/core/FakeWaveOut.h"
#include "shared/core/SoundErrorTexts.h"

#include <QCoreApplication>
#include <QWidget>

#include <memory>

using namespace playerkit;
using platform::FakeWaveOutDriver;
using platform::WaveResult;
using playback::WavePlayer;

namespace {

// Plays generated data through the player, the wave-out layer and a scripted driver, then compares
// the bytes each device took with the bytes of the file. A start opens the device and primes
// notices; handling those in pump() fills the player's five buffers from the file, and each buffer
// that comes back is refilled the same way until the data ends. PlayerOnFake owns this chain and
// the window the player hooks. Nothing moves between a call and the next pump(), so tests pump
// before they look at buffers or devices. Failures are armed before the call or clock step that
// meets them.
constexpr int kBlock = 35280; // BufferSize of 16-bit stereo at 44100 Hz: 0.2 s

class PlayerOnFake : public PlayerTest {
protected:
    // The layer takes the driver and the player takes the layer, so the members must stay declared
    // in that order. A fake device takes up to 4410 frames ahead of what is heard, 0.1 s at 44100
    // Hz.
    PlayerOnFake()
        : driver(4410)
        , layer(&driver)
        , player(layer)
    {}

    void SetUp() override
    {
        PlayerTest::SetUp();
        window = std::make_unique<QWidget>();
        player.HookWaveWindow(window.get());
    }

    // Lets the workers and the notices run until nothing more happens at the
    // current clock reading.
    void pump() { playerkit::pump(driver, layer); }

    // Moves the clock a millisecond at a time, handling the notices after
    // each step as a window that is not kept busy does.
    void advanceMs(int64_t ms)
    {
        // One large jump would let the queue run dry before any refill: five buffers of 0.2 s hold
        // 1 s, and some tests advance by 2 s.
        for (int64_t i = 0; i < ms; ++i) {
            driver.advanceMs(1);
            pump();
        }
    }

    QString openStereo(const QByteArray &data)
    {
        // Every call writes the same file name in the test's directory. The check below is an
        // EXPECT because gtest's ASSERT needs a function that returns void.
        const QString path = write(QStringLiteral("song.wav"), wave(2, 44100, 16, data));
        player.OpenWaveFile(path);
        EXPECT_TRUE(player.isFileOpen());
        return path;
    }

    // The block of `data` a buffer holds, by its first bytes; -1 for none.
    int blockIn(const QByteArray &data, int buffer) const
    {
        // Compares as many bytes as the header holds and returns the first match. A buffer filled
        // from byte 176400 matches at 5 * 35280 and gives 5. A very short buffer could match an
        // earlier block by chance, so the rotation test checks the last partial buffer by its
        // length.
        const platform::WaveHeader &h = player.playHeader(buffer);
        const QByteArray held(h.Data, h.BufferLength);
        for (qsizetype at = 0; at < data.size(); at += kBlock)
            if (data.mid(at, h.BufferLength) == held)
                return int(at / kBlock);
        return -1;
    }

    // Devices count from 0 in the order they were opened, including one a test opens itself. The
    // result is a copy, so it can be kept as a snapshot while the device goes on.
    QByteArray handed(size_t device) const { return driver.devices().at(device).handedOver; }

    FakeWaveOutDriver driver;
    platform::WaveOut layer;
    WavePlayer player;
    // Declared last and so destroyed first, while the player and the layer it hooks into still
    // exist. Held by pointer so that a test can destroy it early.
    std::unique_ptr<QWidget> window;
};

// Seven buffers of data take seven writes. Four bytes more, a single stereo frame, need an eighth
// write that is almost empty.
struct RotationCase {
    const char *name;
    int extraBytes; // data beyond 7 buffers
    int writes;     // buffers written in all
};

// gtest finds this by argument type and prints the name in failure messages instead of the raw
// bytes of the struct.
void PrintTo(const RotationCase &c, std::ostream *os)
{
    *os << c.name;
}

class PlayerRotation : public PlayerOnFake, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(PlayerRotation, FiveBuffersRotateThenTheDeviceCloses)
{
    const RotationCase &c = GetParam();
    // Seven blocks are 7 * 8820 = 61740 frames, or 1400 ms; the clock steps below add up to that
    // and one more.
    const QByteArray data = signal(7 * kBlock + c.extraBytes, 1);
    openStereo(data);
    ASSERT_EQ(player.bufferSize(), uint32_t(kBlock));
    ASSERT_TRUE(player.StartPlayback());
    EXPECT_TRUE(handed(0).isEmpty()) << "starting writes nothing itself";
    pump();

    // The five primed notices fill buffers 1 to 5 in order.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(blockIn(data, i), i);
        EXPECT_TRUE(player.playHeader(i).inQueue());
    }
    // 17640 bytes, half of the first block, are taken before the clock has moved at all.
    EXPECT_EQ(handed(0), data.left(4410 * 4)) << "the device took what its buffer holds, in order";

    // Each returned buffer is refilled with the next block; the others stay.
    advanceMs(200);
    // After 200 ms all 8820 frames of buffer 0 have been heard, so it has come back and holds the
    // sixth block, number 5.
    EXPECT_EQ(blockIn(data, 0), 5);
    EXPECT_TRUE(player.playHeader(0).inQueue());
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(blockIn(data, i), i);
    EXPECT_TRUE(player.isPlaying());

    advanceMs(200);
    EXPECT_EQ(blockIn(data, 1), 6);
    // isPlaying() tells whether there is data left to read, not whether sound is heard: it turns
    // false with the last refill, while the device stays open for about another second.
    EXPECT_EQ(player.isPlaying(), c.extraBytes > 0) << "the seventh block is the last unless more follows";

    advanceMs(200);
    if (c.extraBytes > 0) {
        EXPECT_EQ(player.playHeader(2).BufferLength, uint32_t(c.extraBytes)) << "the eighth write holds the rest";
        EXPECT_FALSE(player.isPlaying());
    } else {
        EXPECT_EQ(blockIn(data, 2), 2) << "no refill once the data has ended";
    }

    // The device stays open until the clock passes the last frame.
    advanceMs(799);
    // The clock stands at 200 * 3 + 799 = 1399 ms, one short of the end of the seven blocks. The
    // extra frame of the second case ends within the millisecond after 1400.
    EXPECT_TRUE(player.IsWaveOutOpen());
    advanceMs(1);
    EXPECT_EQ(player.IsWaveOutOpen(), c.extraBytes > 0);
    advanceMs(1);
    EXPECT_FALSE(player.IsWaveOutOpen()) << "the device closes by itself after the last buffer";

    EXPECT_EQ(handed(0), data) << "every byte handed over once, in order";
    // Only buffers returned by the device count here; the five primed notices are not among them,
    // or the count would be five higher.
    EXPECT_EQ(layer.noticeCounts().posted, uint64_t(c.writes)) << "each write comes back once";
    EXPECT_TRUE(driver.devices()[0].closed);
    EXPECT_EQ(player.GetPlayPosition(), player.GetSampleCount()) << "with no device: the read position, at the end";
}

INSTANTIATE_TEST_SUITE_P(Data, PlayerRotation,
                         ::testing::Values(RotationCase{"seven_whole_buffers", 0, 7},
                                           RotationCase{"and_one_frame_more", 4, 8}),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(PlayerOnFake, PositionFollowsWhatWasHeardAndStopResumesThere)
{
    const QByteArray data = signal(44100 * 4 * 3, 2); // 3 s
    openStereo(data);
    player.SeekSample(1000);
    ASSERT_TRUE(player.StartPlayback());
    // The start position is kept in bytes from the first sample: 1000 frames of 4 bytes.
    EXPECT_EQ(player.playStartPos(), 4000);
    pump();
    advanceMs(500);
    // 500 ms are 22050 frames, added to the 1000 where playback began. The device has already
    // taken more than that, as the next line shows.
    EXPECT_EQ(player.GetPlayPosition(), 23050) << "heard, not handed over";
    EXPECT_GT(handed(0).size(), (23050 - 1000) * 4);

    player.StopPlayback();
    EXPECT_FALSE(player.isPlaying());
    // The stop moves the read position back from the blocks read ahead to the frame last heard.
    // Without that, a resume would skip whatever was still queued.
    EXPECT_EQ((player.readPosition() - player.dataOffset()) / 4, 23050);
    const auto before = layer.noticeCounts();
    const QByteArray handedAtStop = handed(0);
    pump();
    EXPECT_FALSE(player.IsWaveOutOpen()) << "the first returned buffer closes the device";
    // The stop returns all five queued buffers. Handling the first closes the device, and the
    // other four then belong to a closed device and are dropped.
    EXPECT_EQ(layer.noticeCounts().delivered, before.delivered + 1);
    EXPECT_EQ(layer.noticeCounts().dropped, before.dropped + 4);
    advanceMs(500);
    EXPECT_EQ(handed(0), handedAtStop) << "nothing more after the stop";
    EXPECT_EQ(driver.devices()[0].playedFrames, 23050 - 1000);
    EXPECT_EQ(player.GetPlayPosition(), 23050);

    ASSERT_TRUE(player.StartPlayback());
    pump();
    advanceMs(100);
    const QByteArray resumed = handed(1);
    // An empty capture would equal an empty slice of the data, and the next check would pass
    // without testing anything.
    ASSERT_FALSE(resumed.isEmpty());
    EXPECT_EQ(resumed, data.mid(23050 * 4, resumed.size())) << "the new device starts at the stopped frame";
    EXPECT_EQ(player.GetPlayPosition(), 23050 + 4410);
}

TEST_F(PlayerOnFake, StopThenStartBeforeAnyEventHandsEveryByteOverOnce)
{
    const QByteArray data = signal(kBlock * 6 + 400, 3);
    openStereo(data);
    ASSERT_TRUE(player.StartPlayback());
    player.StopPlayback();
    ASSERT_TRUE(player.StartPlayback());
    pump();
    advanceMs(2000);
    // The second start opens a new device instead of taking up the stopped one, and only that
    // device gets data.
    ASSERT_EQ(driver.devices().size(), 2u);
    EXPECT_TRUE(handed(0).isEmpty()) << "the first device's primed notices were dropped";
    EXPECT_TRUE(driver.devices()[0].closed);
    EXPECT_EQ(handed(1), data);
    EXPECT_FALSE(player.IsWaveOutOpen());

    // The same while sound plays: the old device's returned buffers are
    // dropped, and the new one goes on from the frame that was heard.
    player.SeekSample(0);
    ASSERT_TRUE(player.StartPlayback());
    pump();
    advanceMs(100);
    player.StopPlayback();
    const auto before = layer.noticeCounts();
    ASSERT_TRUE(player.StartPlayback());
    pump();
    // All five are dropped here, against four after a plain stop: the second start has replaced
    // the old device before any of its notices is handled.
    EXPECT_EQ(layer.noticeCounts().dropped, before.dropped + 5);
    advanceMs(2000);
    // This start opened the fourth device, number 3. It goes on from frame 4410, the 100 ms heard
    // on device 2.
    EXPECT_EQ(handed(3), data.mid(4410 * 4));
}

TEST_F(PlayerOnFake, SeeksInsideTheDataOnly)
{
    const QByteArray data = signal(1000 * 4, 4);
    openStereo(data);
    const int64_t count = player.GetSampleCount();
    ASSERT_EQ(count, 1000);
    struct Case {
        int64_t frame;
        int64_t standsAt;
    };
    // Frames 0 to count - 1 are accepted. A seek outside them is ignored, not clamped, so the
    // position stays at the 10 set before each case.
    const Case cases[] = {{-1, 10}, {0, 0}, {count - 1, count - 1}, {count, 10}, {count + 1, 10}};
    for (const Case &c : cases) {
        player.SeekSample(10);
        player.SeekSample(c.frame);
        EXPECT_EQ(player.readPosition(), player.dataOffset() + 4 * c.standsAt) << c.frame;
        EXPECT_EQ(player.GetPlayPosition(), c.standsAt) << "no device: the read position";
    }
    player.SeekSample(10);
    player.CloseWaveFile();
    const int64_t at = player.readPosition();
    player.SeekSample(20);
    EXPECT_EQ(player.readPosition(), at) << "no file open: nothing";
    EXPECT_EQ(player.GetPlayPosition(), 0);
}

TEST_F(PlayerOnFake, VolumeIsTheStreamsAndAppliesFromTheNextFrame)
{
    const QByteArray data = signal(44100 * 4, 5); // 1 s
    openStereo(data);
    // The level is set before any device exists, so the player has to keep it and apply it when
    // the device opens.
    player.SetVolume(0x7FFF4000); // no device open yet
    ASSERT_TRUE(player.StartPlayback());
    pump();
    advanceMs(1100);
    EXPECT_EQ(handed(0), scaled(2, 44100, 16, data, 0x7FFF4000));

    // Reopened, it keeps the level; changed while playing, the frames handed
    // over after the change carry the new one; another device plays as it is.
    player.SeekSample(0);
    ASSERT_TRUE(player.StartPlayback());
    pump();
    platform::WaveOutHandle other = 0;
    ASSERT_EQ(layer.open(other, player.waveFormat(), nullptr, {}), WaveResult::NoError);
    platform::WaveHeader otherHeader;
    // The header points into this array, so the array has to live until the device has finished
    // with it.
    QByteArray otherData = data.left(8000);
    otherHeader.Data = otherData.data();
    otherHeader.BufferLength = uint32_t(otherData.size());
    ASSERT_EQ(layer.prepareHeader(other, &otherHeader), WaveResult::NoError);
    ASSERT_EQ(layer.write(other, &otherHeader), WaveResult::NoError);
    advanceMs(300);
    // Frames the device has taken keep their old level even if not yet heard. The expected bytes
    // are therefore joined at this size, not at the frame heard when the volume changed.
    const qsizetype before = handed(1).size();
    player.SetVolume(0x00007FFF);
    advanceMs(1000);
    EXPECT_EQ(handed(1),
              scaled(2, 44100, 16, data, 0x7FFF4000).left(before) + scaled(2, 44100, 16, data, 0x00007FFF).mid(before));
    EXPECT_EQ(handed(2), otherData) << "no other device changes";
    EXPECT_EQ(layer.close(other), WaveResult::NoError);
}

TEST_F(PlayerOnFake, AStartWhilePlayingOpensNothing)
{
    openStereo(signal(kBlock * 10, 6));
    ASSERT_TRUE(player.StartPlayback());
    pump();
    EXPECT_TRUE(player.StartPlayback());
    // The second start reports success because sound is already playing, and the count shows that
    // no further open was tried.
    EXPECT_EQ(driver.openAttempts(), 1);
}

// A header that claims twice the data the file holds: positions map
// through the frames present, so a seek to the middle plays the middle.
TEST_F(PlayerOnFake, AHeaderThatClaimsTooMuchMapsPositionsThroughTheFramesPresent)
{
    const QByteArray data = signal(1000 * 4, 12);
    testsupport::WaveSpec spec;
    spec.data = data;
    spec.dataSize = 2000 * 4;
    spec.dataSizeGiven = true;
    player.OpenWaveFile(write(QStringLiteral("lying.wav"), spec.bytes()));
    ASSERT_TRUE(player.isFileOpen());
    EXPECT_EQ(player.dataSize(), 2000u * 4) << "the header as it stands";
    EXPECT_EQ(player.GetSampleCount(), 1000) << "the frames present";
    player.SeekSample(500);
    EXPECT_EQ(player.readPosition(), player.dataOffset() + 500 * 4);
    player.SeekSample(1000);
    // Frame 1000 lies inside the 2000 frames the header claims but past the 1000 present, so the
    // seek is ignored and frame 500 stays.
    EXPECT_EQ(player.readPosition(), player.dataOffset() + 500 * 4) << "no seek past the data present";
    ASSERT_TRUE(player.StartPlayback());
    pump();
    advanceMs(1000);
    EXPECT_EQ(handed(0), data.mid(500 * 4));
    EXPECT_EQ(player.GetPlayPosition(), 1000);
}

TEST_F(PlayerOnFake, ARefusedDeviceShowsTheLayersTextAndPlaysNothing)
{
    openStereo(signal(kBlock, 7));
    driver.refuseOpens(WaveResult::Busy);
    // The box opens inside StartPlayback(), so its answer has to be queued before the call.
    ModalScript::answerMessage(platform::answer::Ok);
    EXPECT_FALSE(player.StartPlayback());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.IsWaveOutOpen());
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].prompt, shared::waveOutErrorText(int32_t(WaveResult::Busy)));
    EXPECT_EQ(shown[0].style, 48);
    EXPECT_EQ(shown[0].title, QStringLiteral("Sonvarik"));
    EXPECT_EQ(shown[0].owner, window.get());
}

TEST_F(PlayerOnFake, ABufferThatCannotBePreparedLeavesTheOthersToPlayEverything)
{
    const QByteArray data = signal(kBlock * 6 + 12, 8);
    openStereo(data);
    driver.refusePrepare(3, WaveResult::NoMemory);
    ModalScript::answerMessage(platform::answer::Ok);
    ASSERT_TRUE(player.StartPlayback());
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].prompt, shared::waveOutErrorText(int32_t(WaveResult::NoMemory)));
    EXPECT_TRUE(player.isPlaying());
    pump();
    advanceMs(2000);
    // Six blocks and 12 bytes need seven fills, so the four buffers that remain must take turns
    // with no gap in the order of blocks.
    EXPECT_EQ(handed(0), data) << "nothing lost, nothing doubled";
    EXPECT_FALSE(player.IsWaveOutOpen());
}

TEST_F(PlayerOnFake, ALostDeviceEndsThePlaybackAndTellsTheUserOnce)
{
    openStereo(signal(kBlock * 10, 9));
    ASSERT_TRUE(player.StartPlayback());
    pump();
    advanceMs(300);
    ModalScript::answerMessage(platform::answer::Ok);
    driver.loseDevices();
    pump();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.IsWaveOutOpen());
    EXPECT_TRUE(driver.devices()[0].closed);
    const auto shown = boxes();
    // The loss returns every queued buffer with an error. The first ends the playback, and the
    // rest must not open boxes of their own.
    ASSERT_EQ(shown.size(), 1u) << "one box for the five buffers the loss returned";
    EXPECT_EQ(shown[0].prompt, shared::waveOutErrorText(int32_t(WaveResult::DeviceLost)));
    EXPECT_EQ(shown[0].style, 48);
    EXPECT_EQ(shown[0].owner, window.get());
}

TEST_F(PlayerOnFake, TheDataEndsWhenTheFileGoesOrCannotBeRead)
{
    const QByteArray data = signal(kBlock * 10, 10);
    const QString path = openStereo(data);
    ASSERT_TRUE(player.StartPlayback());
    pump();
    player.CloseWaveFile();
    // Buffer 0 comes back after 200 ms and its refill finds no file, which ends the data. The four
    // buffers still queued play on for 800 ms.
    advanceMs(200);
    EXPECT_FALSE(player.isPlaying());
    advanceMs(1000);
    EXPECT_FALSE(player.IsWaveOutOpen());
    EXPECT_EQ(handed(0), data.left(5 * kBlock)) << "the buffers already queued play to their end";

    player.OpenWaveFile(path);
    // Armed after the open, so that only reads for playback count. Each of the first six fetches
    // one block, the seventh fails, and six blocks are heard.
    platform::FileFaults::failOnce(path, platform::FileOperation::Read, platform::err::DeviceIO, 7);
    ASSERT_TRUE(player.StartPlayback());
    pump();
    advanceMs(2000);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.IsWaveOutOpen());
    EXPECT_EQ(handed(1), data.left(6 * kBlock)) << "the failed read ends the data";
}

TEST_F(PlayerOnFake, ADestroyedWindowTakesTheDeviceAndItsWorkerWithIt)
{
    openStereo(signal(kBlock * 10, 11));
    ASSERT_TRUE(player.StartPlayback());
    pump();
    advanceMs(300);
    // Kept because the handle is needed below, after its device has closed.
    const platform::WaveOutHandle device = player.device();
    ASSERT_TRUE(layer.isOpen(device));
    // The device must be closed when the destructor returns; the checks below run before any
    // notice is handled.
    window.reset();
    EXPECT_FALSE(layer.isOpen(device));
    EXPECT_TRUE(driver.devices()[0].closed) << "the worker is gone with its device";
    EXPECT_FALSE(player.isPlaying());
    pump();

    // Calls on the closed device are harmless.
    EXPECT_FALSE(player.IsWaveOutOpen());
    // Reads the result left by the IsWaveOutOpen() call just above, so no other player call may
    // come between them.
    EXPECT_EQ(player.lastMMResult(), int32_t(WaveResult::InvalidHandle));
    player.StopPlayback();
    player.SetVolume(0x12345678);
    EXPECT_EQ(player.GetPlayPosition(), (player.readPosition() - player.dataOffset()) / 4);
    EXPECT_EQ(layer.write(device, const_cast<platform::WaveHeader *>(&player.playHeader(0))),
              WaveResult::InvalidHandle);
}

} // namespace

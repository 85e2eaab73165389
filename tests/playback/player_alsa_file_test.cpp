// The player on ALSA's "file" device: what reaches the device is exactly the
// file's data, or the data scaled by the volume.
//
// ALSA reads its configuration once per process, so this executable sets its
// default device before any test runs: a "file" device that writes the raw
// samples to $HOME/played.raw and passes them to the silent "null" device,
// which takes them as fast as they come. The capture is complete once the
// device has closed.

#include "AlsaFileDevice.h"
#include "PlayerKit.h"

#include "platform/core/Sounds.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

using namespace playerkit;
using playback::WavePlayer;

namespace {

QString capturePath()
{
    return testsupport::alsaCapturePath();
}

[[maybe_unused]] testing::Environment *const alsaFileDevice =
    testing::AddGlobalTestEnvironment(new testsupport::AlsaFileDevice);

struct CaptureCase {
    const char *name;
    int channels, rate, bits;
    QByteArray data;
    uint32_t volume;
};

void PrintTo(const CaptureCase &c, std::ostream *os)
{
    *os << c.name;
}

class PlayerOnAlsa : public PlayerTest, public ::testing::WithParamInterface<CaptureCase> {
protected:
    // Plays the open file to its end: the device closes by itself.
    static bool playToTheEnd(WavePlayer &player)
    {
        if (!player.StartPlayback())
            return false;
        return QTest::qWaitFor([&] { return !player.IsWaveOutOpen(); }, 20000);
    }
};

TEST_P(PlayerOnAlsa, CaptureHoldsTheDataAsHeard)
{
    const CaptureCase &c = GetParam();
    platform::WaveOut layer;
    WavePlayer player(layer);
    QWidget window;
    player.HookWaveWindow(&window);
    player.OpenWaveFile(write(QStringLiteral("song.wav"), wave(c.channels, c.rate, c.bits, c.data)));
    ASSERT_TRUE(player.isFileOpen());
    if (c.volume != 0xFFFFFFFFu)
        player.SetVolume(c.volume);
    QFile::remove(capturePath());

    ASSERT_TRUE(playToTheEnd(player));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(testsupport::readCapture(), scaled(c.channels, c.rate, c.bits, c.data, c.volume));
}

const QByteArray kStereo = signal(35280 * 23 / 10, 1); // 2.3 buffers
const QByteArray kMono = signal(5 * 1102 + 1, 2);

INSTANTIATE_TEST_SUITE_P(Files, PlayerOnAlsa,
                         ::testing::Values(CaptureCase{"stereo_16_bit_44k", 2, 44100, 16, kStereo, 0xFFFFFFFF},
                                           CaptureCase{"mono_8_bit_11k", 1, 11025, 8, kMono, 0xFFFFFFFF},
                                           CaptureCase{"stereo_16_bit_44k_balanced", 2, 44100, 16, kStereo, 0x7FFF4000},
                                           CaptureCase{"mono_8_bit_11k_balanced", 1, 11025, 8, kMono, 0x7FFF4000}),
                         [](const auto &i) { return std::string(i.param.name); });

TEST_F(PlayerTest, ATenFrameFilePlaysAndItsDeviceCloses)
{
    platform::WaveOut layer;
    WavePlayer player(layer);
    const QByteArray data = signal(40, 3);
    player.OpenWaveFile(write(QStringLiteral("tiny.wav"), wave(2, 22050, 16, data)));
    QFile::remove(capturePath());
    ASSERT_TRUE(player.StartPlayback());
    EXPECT_TRUE(player.IsWaveOutOpen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !player.IsWaveOutOpen(); }, 20000));
    EXPECT_EQ(testsupport::readCapture(), data);
    EXPECT_EQ(player.GetPlayPosition(), 10);
}

TEST_F(PlayerTest, TheClickSoundStillPlaysThroughTheLayer)
{
    const QByteArray data = signal(22050 / 10 * 4, 4);
    const QString path = write(QStringLiteral("click.wav"), wave(2, 22050, 16, data));
    QFile::remove(capturePath());
    EXPECT_EQ(platform::playSoundFile(path), platform::SoundFileResult::Played);
    ASSERT_TRUE(platform::waitForSoundFiles(10000));
    EXPECT_EQ(testsupport::readCapture(), data);
}

} // namespace

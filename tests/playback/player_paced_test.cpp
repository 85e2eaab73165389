// The preview's player on a paced sound server (a private PulseAudio behind
// ALSA's "file" device) that is stopped, as a hung desktop sound server is:
// a start returns at once, ends with the device box after a short while,
// and the window answers throughout; once the server goes on, it plays.

#include "AlsaFileDevice.h"
#include "EventLoopGaps.h"
#include "PacedSoundServer.h"
#include "PlayerKit.h"

#include "platform/core/MediaControl.h"
#include "shared/core/SoundErrorTexts.h"

#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

using namespace playerkit;
using playback::WavePlayer;

namespace {

[[maybe_unused]] testing::Environment *const server =
    testing::AddGlobalTestEnvironment(new testsupport::PacedSoundServer);

TEST_F(PlayerTest, AStartOnAHungServerEndsWithOneBoxAndTheWindowAnswers)
{
    platform::WaveOut layer;
    WavePlayer player(layer);
    QWidget window;
    player.HookWaveWindow(&window);
    const QByteArray data = signal(44100 * 4 / 4, 3); // 0.25 s
    player.OpenWaveFile(write(QStringLiteral("song.wav"), wave(2, 44100, 16, data)));
    ASSERT_TRUE(player.isFileOpen());
    {
        const testsupport::StoppedSoundServer hung;
        platform::ModalScript::answerMessage(platform::answer::Ok);
        QElapsedTimer t;
        t.start();
        EXPECT_TRUE(player.StartPlayback());
        EXPECT_LT(t.elapsed(), 1000) << "the start";
        const testsupport::Answering a = testsupport::answerUntil([&] { return !player.IsWaveOutOpen(); }, 10000);
        EXPECT_TRUE(a.done) << "the start gives up after a short while";
        EXPECT_LT(a.longestGapMs, 1000);
        EXPECT_LT(a.elapsedMs, 5000);
        EXPECT_FALSE(player.isPlaying());
        ASSERT_EQ(boxes().size(), 1u);
        // The text the file list and the juke-box give the same case.
        EXPECT_EQ(boxes()[0].prompt, shared::mediaErrorText(platform::mci::DeviceNotReady));
    }
    // The server goes on: the file plays from where it stood.
    platform::ModalScript::clearRecords();
    QFile::remove(testsupport::alsaCapturePath());
    ASSERT_TRUE(player.StartPlayback());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !player.IsWaveOutOpen(); }, 30000));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(testsupport::readCapture(), data);
}

} // namespace

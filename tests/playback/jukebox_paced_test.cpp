// The juke-box on a paced sound server (a private PulseAudio with a null
// sink behind ALSA's "file" device, whose every opening is appended to one
// capture): a run over a short file neither stalls nor loses a play.

#include "JukeCaptureKit.h"
#include "PacedSoundServer.h"

#include <QComboBox>

namespace {

using playback::PlayJukeBox;

[[maybe_unused]] testing::Environment *const server = testing::AddGlobalTestEnvironment(
    new testsupport::PacedSoundServer(testsupport::PacedSoundServer::Capture::Appended));

class JukeBoxPaced : public jukekit::JukeCaptureTest {};

// "Play track" ten times over a short file: each end of the track starts
// the next play at once, and every play reaches the device whole.
TEST_F(JukeBoxPaced, PlayTrackTenTimesOverAShortFileNeverStalls)
{
    const QByteArray data = testsupport::randomBytes(11025 * 3 / 10 * 4, 7); // 0.3 s
    addTrack(QStringLiteral("short.wav"), 2, data);

    playUntilStopped([](PlayJukeBox &box) {
        box.ui().RepeatSong_Value->setCurrentIndex(9); // "10"
        box.RepeatSong_Value_Click();
        box.BTN_PLAY_Click();
    });

    QByteArray expected;
    for (int i = 0; i < 10; ++i)
        expected += data;
    const QByteArray capture = captured();
    EXPECT_EQ(capture.size(), expected.size());
    EXPECT_TRUE(capture == expected);
}

} // namespace

// The juke-box on ALSA: with the default device turned into a "file" device
// that appends every opening's frames to one capture, two passes started
// from the second of three tracks reach the device as 2,3,1,2,3,1, each
// track's samples whole and unchanged.

#include "JukeCaptureKit.h"

#include <QComboBox>

namespace {

using playback::PlayJukeBox;

[[maybe_unused]] testing::Environment *const alsaFileDevice =
    testing::AddGlobalTestEnvironment(new testsupport::AlsaFileDevice(
        testsupport::AlsaFileDevice::SoundFiles::AsTheyAre, testsupport::AlsaFileDevice::Capture::Appended));

class JukeBoxAlsa : public jukekit::JukeCaptureTest {};

TEST_F(JukeBoxAlsa, TwoPassesFromTheSecondTrackReachTheDeviceInOrder)
{
    // Three distinct tracks of half a second (16-bit mono, 11025 Hz).
    QByteArray data[3];
    for (int i = 0; i < 3; ++i) {
        data[i] = testsupport::randomBytes(11026, unsigned(i + 1));
        addTrack(QStringLiteral("%1.wav").arg(i + 1), 1, data[i]);
    }

    playUntilStopped([](PlayJukeBox &box) {
        box.ui().RepeatAll_Value->setCurrentIndex(1); // "2"
        box.RepeatAll_Value_Click();
        box.BTN_NEXT_Click();
        box.BTN_PLAY_Click();
    });

    const QByteArray expected = data[1] + data[2] + data[0] + data[1] + data[2] + data[0];
    const QByteArray capture = captured();
    EXPECT_EQ(capture.size(), expected.size());
    EXPECT_TRUE(capture == expected);
}

} // namespace

// The juke-box on ALSA: with the default device turned into a "file" device
// that appends every opening's frames to one capture, two passes started
// from the second of three tracks reach the device as 2,3,1,2,3,1, each
// track's samples whole and unchanged.

#include "AlsaFileDevice.h"
#include "RecordingMainWindow.h"
#include "TestSupport.h"
#include "WaveFixtures.h"

#include "platform/core/Sounds.h"
#include "playback/PlayJukeBox.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using playback::PlayJukeBox;

[[maybe_unused]] testing::Environment *const alsaFileDevice = testing::AddGlobalTestEnvironment(
    new testsupport::AlsaFileDevice(testsupport::AlsaFileDevice::SoundFiles::AsTheyAre,
                                    testsupport::AlsaFileDevice::Capture::Appended));

TEST(JukeBoxAlsa, TwoPassesFromTheSecondTrackReachTheDeviceInOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    shared::resetDeclare();
    shared::SetLanguage(QStringLiteral("US"));
    shared::declare().AppTitle = QStringLiteral("Sonvarik");
    QFile::remove(testsupport::alsaCapturePath());

    // Three distinct tracks of half a second (16-bit mono, 11025 Hz).
    testsupport::RecordingMainWindow main;
    QByteArray data[3];
    for (int i = 0; i < 3; ++i) {
        testsupport::WaveSpec waveFile;
        waveFile.channels = 1;
        waveFile.sampleRate = 11025;
        waveFile.bits = 16;
        waveFile.data = testsupport::randomBytes(11026, unsigned(i + 1));
        data[i] = *waveFile.data;
        const QString path = dir.filePath(QStringLiteral("%1.wav").arg(i + 1));
        ASSERT_TRUE(testsupport::writeFile(path, waveFile.bytes()));
        main.entries << path;
    }

    QPointer<PlayJukeBox> box = PlayJukeBox::open(main);
    ASSERT_TRUE(box);
    box->ui().RepeatAll_Value->setCurrentIndex(1); // "2"
    box->RepeatAll_Value_Click();
    box->BTN_NEXT_Click();
    box->BTN_PLAY_Click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box->run().playing(); }, 30000));
    delete box.data();

    const QByteArray expected = data[1] + data[2] + data[0] + data[1] + data[2] + data[0];
    const QByteArray captured = testsupport::readFile(testsupport::alsaCapturePath());
    EXPECT_EQ(captured.size(), expected.size());
    EXPECT_TRUE(captured == expected);
}

} // namespace

// The juke-box on a paced sound server (a private PulseAudio with a null
// sink behind ALSA's "file" device, whose every opening is appended to one
// capture): a run over a short file neither stalls nor loses a play.

#include "PacedSoundServer.h"
#include "RecordingMainWindow.h"
#include "TestSupport.h"
#include "WaveFixtures.h"

#include "AlsaFileDevice.h"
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

[[maybe_unused]] testing::Environment *const server = testing::AddGlobalTestEnvironment(
    new testsupport::PacedSoundServer(testsupport::PacedSoundServer::Capture::Appended));

// "Play track" ten times over a short file: each end of the track starts
// the next play at once, and every play reaches the device whole.
TEST(JukeBoxPaced, PlayTrackTenTimesOverAShortFileNeverStalls)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    shared::resetDeclare();
    shared::SetLanguage(QStringLiteral("US"));
    shared::declare().AppTitle = QStringLiteral("Sonvarik");
    QFile::remove(testsupport::alsaCapturePath());

    testsupport::RecordingMainWindow main;
    testsupport::WaveSpec waveFile;
    waveFile.channels = 2;
    waveFile.sampleRate = 11025;
    waveFile.bits = 16;
    waveFile.data = testsupport::randomBytes(11025 * 3 / 10 * 4, 7); // 0.3 s
    const QString path = dir.filePath(QStringLiteral("short.wav"));
    ASSERT_TRUE(testsupport::writeFile(path, waveFile.bytes()));
    main.entries << path;

    QPointer<PlayJukeBox> box = PlayJukeBox::open(main);
    ASSERT_TRUE(box);
    box->ui().RepeatSong_Value->setCurrentIndex(9); // "10"
    box->RepeatSong_Value_Click();
    box->BTN_PLAY_Click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box->run().playing(); }, 30000));
    delete box.data();

    QByteArray expected;
    for (int i = 0; i < 10; ++i)
        expected += *waveFile.data;
    const QByteArray captured = testsupport::readFile(testsupport::alsaCapturePath());
    EXPECT_EQ(captured.size(), expected.size());
    EXPECT_TRUE(captured == expected);
}

} // namespace

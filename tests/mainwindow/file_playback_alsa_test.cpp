// A file of the main window's file list played through ALSA's "file"
// device: the capture is the file's data chunk and the window comes back to
// rest by itself. The click sound is recorded, not played (the test main's
// sound log), so the capture holds the file alone.

#include "AlsaFileDevice.h"
#include "PlaybackKit.h"

#include "platform/core/Sounds.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace playbackkit;

namespace {

QString capturePath()
{
    return testsupport::alsaCapturePath();
}

[[maybe_unused]] testing::Environment *const alsaFileDevice = testing::AddGlobalTestEnvironment(
    new testsupport::AlsaFileDevice(testsupport::AlsaFileDevice::SoundFiles::AsTheyAre));

class PlaybackOnAlsa : public PlaybackTest {
protected:
    PlaybackOnAlsa()
        : PlaybackTest(&platform::waveOut())
    {}
};

TEST_F(PlaybackOnAlsa, ADoubleClickedFilePlaysToItsEnd)
{
    Main &m = openMain();
    select(QStringLiteral("a.wav"));
    QFile::remove(capturePath());
    platform::SoundLog::clear();
    emit m.ui().FileList->itemDoubleClicked(row(QStringLiteral("a.wav")), 0);
    EXPECT_TRUE(m.MciPlaying);
    EXPECT_EQ(driver.openAttempts(), 0) << "the sound goes to ALSA, not to the fake";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m.MciPlaying; }, 20000));
    EXPECT_EQ(testsupport::readCapture(), aData());
    EXPECT_FALSE(m.ui().PlaySelection[0]->isHidden());
    EXPECT_TRUE(m.ui().PlaySelection[1]->isHidden());
    EXPECT_TRUE(m.ui().ProgressBar->isHidden());
    EXPECT_EQ(clicks(), 0);
}

} // namespace

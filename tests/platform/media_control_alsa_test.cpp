// The media control on ALSA's "file" device: what reaches the device is
// exactly the file's data, for the formats the file list plays.
//
// ALSA reads its configuration once per process, so this executable sets its
// default device before any test runs: a "file" device that writes the raw
// samples to $HOME/played.raw and passes them to the silent "null" device.
// The capture is complete once the device has closed, which the control's
// done notice follows.

#include "AlsaFileDevice.h"
#include "TestSupport.h"
#include "WaveFixtures.h"

#include "platform/core/MediaControl.h"
#include "platform/core/Sounds.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

QString capturePath()
{
    return testsupport::alsaCapturePath();
}

[[maybe_unused]] testing::Environment *const alsaFileDevice =
    testing::AddGlobalTestEnvironment(new testsupport::AlsaFileDevice(testsupport::AlsaFileDevice::SoundFiles::Played));

TEST(MediaControlOnAlsa, FilesAreCapturedExactly)
{
    struct Case {
        const char *name;
        int channels, rate, bits;
        QByteArray data;
    };
    const Case cases[] = {
        {"m.wav", 1, 11025, 16, testsupport::randomBytes(11025 / 4 * 2, 1)},
        {"t.wav", 2, 48000, 24, testsupport::randomBytes(48000 / 5 * 6, 2)},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WaveOut layer;
    MediaControl control(&layer);
    control.setNotify(true);
    control.setWait(false);
    control.setDeviceType(QStringLiteral("WaveAudio"));
    std::vector<int> dones;
    QObject::connect(&control, &MediaControl::done, [&](int code) { dones.push_back(code); });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::WaveSpec waveFile;
        waveFile.channels = uint16_t(c.channels);
        waveFile.sampleRate = uint32_t(c.rate);
        waveFile.bits = uint16_t(c.bits);
        waveFile.data = c.data;
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(testsupport::writeFile(path, waveFile.bytes()));
        dones.clear();
        QFile::remove(capturePath());
        control.setFileName(path);
        ASSERT_EQ(control.command(QStringLiteral("Open")), 0);
        ASSERT_EQ(control.command(QStringLiteral("Play")), 0) << control.error();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dones.empty(); }, 20000));
        EXPECT_EQ(dones, std::vector<int>{1});
        EXPECT_EQ(testsupport::readCapture(), c.data);
        control.command(QStringLiteral("Close"));
    }
}

} // namespace

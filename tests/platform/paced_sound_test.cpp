// The sound layer on a paced sound server (a private PulseAudio with a null
// sink behind ALSA's "file" device): the device takes the samples at the
// speed they play and may answer "try again" while a stream starts, as a
// desktop's sound server does; stopped, it hangs whoever waits on it. These
// tests wait for real time: each plays a second of sound at most.

#include "AlsaFileDevice.h"
#include "PacedSoundServer.h"
#include "TestSupport.h"
#include "WaveFixtures.h"

#include "platform/core/MediaControl.h"
#include "platform/core/Sounds.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace platform;

namespace {

[[maybe_unused]] testing::Environment *const server =
    testing::AddGlobalTestEnvironment(new testsupport::PacedSoundServer);

// Every play of a short file reaches the server whole: none is lost to a
// stream that was not ready yet.
TEST(MediaControlPaced, EveryPlayOfAShortFileIsHeardWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    testsupport::WaveSpec waveFile;
    waveFile.channels = 2;
    waveFile.sampleRate = 44100;
    waveFile.bits = 16;
    waveFile.data = testsupport::randomBytes(44100 / 20 * 4, 3); // 50 ms
    const QString path = dir.filePath(QStringLiteral("short.wav"));
    ASSERT_TRUE(testsupport::writeFile(path, waveFile.bytes()));

    WaveOut layer;
    MediaControl control(&layer);
    control.setNotify(true);
    control.setWait(false);
    control.setDeviceType(QStringLiteral("WaveAudio"));
    std::vector<int> dones;
    QObject::connect(&control, &MediaControl::done, [&](int code) { dones.push_back(code); });
    control.setFileName(path);
    int heard = 0;
    constexpr int Plays = 50;
    for (int i = 0; i < Plays; ++i) {
        SCOPED_TRACE(i);
        dones.clear();
        QFile::remove(testsupport::alsaCapturePath());
        ASSERT_EQ(control.command(QStringLiteral("Open")), 0);
        ASSERT_EQ(control.command(QStringLiteral("Play")), 0) << control.errorText().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dones.empty(); }, 5000));
        EXPECT_EQ(dones, std::vector<int>{1});
        if (testsupport::readFile(testsupport::alsaCapturePath()) == *waveFile.data)
            ++heard;
        control.command(QStringLiteral("Close"));
    }
    EXPECT_EQ(heard, Plays);
}

// The window busy for longer than the whole file (a folder of thousands of
// files being listed): the sound layer's thread has fed and played all of
// it meanwhile, without a single event run on the UI thread.
TEST(MediaControlPaced, APlayGoesOnWhileTheWindowIsBusy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    testsupport::WaveSpec waveFile;
    waveFile.channels = 2;
    waveFile.sampleRate = 44100;
    waveFile.bits = 16;
    waveFile.data = testsupport::randomBytes(44100 * 4, 4); // 1 s
    const QString path = dir.filePath(QStringLiteral("second.wav"));
    ASSERT_TRUE(testsupport::writeFile(path, waveFile.bytes()));

    WaveOut layer;
    MediaControl control(&layer);
    control.setNotify(true);
    control.setWait(false);
    control.setDeviceType(QStringLiteral("WaveAudio"));
    std::vector<int> dones;
    QObject::connect(&control, &MediaControl::done, [&](int code) { dones.push_back(code); });
    control.setFileName(path);
    ASSERT_EQ(control.command(QStringLiteral("Open")), 0);
    ASSERT_EQ(control.command(QStringLiteral("Play")), 0) << control.errorText().toStdString();
    std::this_thread::sleep_for(std::chrono::milliseconds(1800)); // no events run
    EXPECT_GE(control.position(), control.length() - 100) << "heard while the window was busy";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dones.empty(); }, 5000));
    EXPECT_EQ(dones, std::vector<int>{1});
    EXPECT_EQ(testsupport::readFile(testsupport::alsaCapturePath()), *waveFile.data);
}

// With the server stopped, a click can neither open nor drain a device:
// the UI thread never waits for it, and the clicks that follow while the
// first is stuck are dropped.
TEST(SoundsPaced, ClicksNeverWaitOnAHungServer)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("click.wav"));
    ASSERT_TRUE(testsupport::writeFile(path, testsupport::makeWave(2, 44100, 16, testsupport::randomBytes(4410 * 4, 5))));
    SoundLog::recordFiles(false);
    {
        const testsupport::StoppedSoundServer hung;
        const auto start = std::chrono::steady_clock::now();
        std::vector<SoundFileResult> results;
        for (int i = 0; i < 10; ++i)
            results.push_back(playSoundFile(path));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::milliseconds(200));
        EXPECT_EQ(results.front(), SoundFileResult::Played);
        EXPECT_EQ(std::count(results.begin(), results.end(), SoundFileResult::Dropped), 9);
    }
    // The server back: the stuck click ends and the next one plays.
    EXPECT_TRUE(waitForSoundFiles(30000));
    QFile::remove(testsupport::alsaCapturePath());
    EXPECT_EQ(playSoundFile(path), SoundFileResult::Played);
    EXPECT_TRUE(waitForSoundFiles(10000));
    EXPECT_EQ(testsupport::readFile(testsupport::alsaCapturePath()).size(), 4410 * 4);
}

} // namespace

// The sound layer on a paced sound server (a private PulseAudio with a null
// sink behind ALSA's "file" device): the device takes the samples at the
// speed they play and may answer "try again" while a stream starts, as a
// desktop's sound server does; stopped, it hangs whoever waits on it. These
// tests wait for real time: each plays a second of sound at most.

#include "AlsaFileDevice.h"
#include "PacedSoundServer.h"
#include "SoundTheme.h"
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

// A media control on the program's kind of layer, playing one file of 16-bit
// stereo at 44.1 kHz (`bytes` of samples) written to a folder of its own.
// (A play fed while the window is busy is shown on the fake back end: this
// server's null sink takes its first half second and then asks for more only
// when its first block of up to two seconds has passed, whoever feeds it.)
struct PacedPlay {
    explicit PacedPlay(int bytes, unsigned seed)
    {
        EXPECT_TRUE(dir.isValid());
        testsupport::WaveSpec waveFile;
        waveFile.data = testsupport::randomBytes(bytes, seed);
        data = *waveFile.data;
        const QString path = dir.filePath(QStringLiteral("sound.wav"));
        EXPECT_TRUE(testsupport::writeFile(path, waveFile.bytes()));
        control.setNotify(true);
        control.setWait(false);
        control.setDeviceType(QStringLiteral("WaveAudio"));
        QObject::connect(&control, &MediaControl::done, [this](int code) { dones.push_back(code); });
        control.setFileName(path);
    }

    QTemporaryDir dir;
    QByteArray data;
    WaveOut layer;
    MediaControl control{&layer};
    std::vector<int> dones;
};

// Every play of a short file reaches the server whole: none is lost to a
// stream that was not ready yet.
TEST(MediaControlPaced, EveryPlayOfAShortFileIsHeardWhole)
{
    PacedPlay p(44100 / 20 * 4, 3); // 50 ms
    MediaControl &control = p.control;
    std::vector<int> &dones = p.dones;
    int heard = 0;
    constexpr int Plays = 50;
    for (int i = 0; i < Plays; ++i) {
        SCOPED_TRACE(i);
        dones.clear();
        QFile::remove(testsupport::alsaCapturePath());
        ASSERT_EQ(control.command(QStringLiteral("Open")), 0);
        ASSERT_EQ(control.command(QStringLiteral("Play")), 0) << control.error();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dones.empty(); }, 5000));
        EXPECT_EQ(dones, std::vector<int>{1});
        if (testsupport::readCapture() == p.data)
            ++heard;
        control.command(QStringLiteral("Close"));
    }
    EXPECT_EQ(heard, Plays);
}

// With the server stopped, a click can neither open nor drain a device:
// the UI thread never waits for it, and the clicks that follow while the
// first is stuck are dropped.
TEST(SoundsPaced, ClicksNeverWaitOnAHungServer)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("click.wav"));
    ASSERT_TRUE(
        testsupport::writeFile(path, testsupport::makeWave(2, 44100, 16, testsupport::randomBytes(4410 * 4, 5))));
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
    EXPECT_EQ(testsupport::readCapture().size(), 4410 * 4);
}

// The system sounds likewise: the sound theme's player opens the device
// before it plays, which on a stopped server waits for half a minute; the
// UI thread hands the sound over and goes on, and the sounds asked for
// while the first is stuck are dropped.
TEST(SoundsPaced, SystemSoundsNeverWaitOnAHungServer)
{
    ASSERT_TRUE(testsupport::installSoundTheme());
    SoundLog::recordSystemSounds(false);
    {
        const testsupport::StoppedSoundServer hung;
        const auto start = std::chrono::steady_clock::now();
        std::vector<bool> started;
        for (int kind = 0; kind <= 6; ++kind)
            started.push_back(playSystemSound(kind));
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::milliseconds(200));
        EXPECT_TRUE(started.front());
        EXPECT_EQ(std::count(started.begin(), started.end(), false), 6);
        EXPECT_FALSE(waitForSystemSounds(500)) << "the first sound waits on the server";
    }
    // The server back: the stuck sound goes on, and the next one is heard.
    EXPECT_TRUE(waitForSystemSounds(30000));
    QFile::remove(testsupport::alsaCapturePath());
    EXPECT_TRUE(playSystemSound(systemsound::Question));
    EXPECT_TRUE(QTest::qWaitFor([] { return QFile(testsupport::alsaCapturePath()).size() > 0; }, 10000));
    SoundLog::recordSystemSounds(true);
}

} // namespace

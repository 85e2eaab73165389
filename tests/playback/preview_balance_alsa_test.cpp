// The preview's balance heard on ALSA's "file" device: each captured
// channel is the input scaled by its volume exactly by the sound layer's
// rule (sample x v / 65535, rounded).
//
// ALSA reads its configuration once per process: this executable makes its
// default device the "file" device before any test. Click sounds are
// recorded, not played: they play on a thread of their own and would write
// to the capture beside the player.

#include "AlsaFileDevice.h"
#include "PlayerKit.h"
#include "RecordingMainWindow.h"

#include "controls/SelectionSlider.h"
#include "playback/Preview_OutWave.h"

#include <QFile>
#include <QPointer>
#include <QTest>

using namespace playerkit;

namespace {

[[maybe_unused]] testing::Environment *const alsaFileDevice = testing::AddGlobalTestEnvironment(
    new testsupport::AlsaFileDevice(testsupport::AlsaFileDevice::SoundFiles::AsTheyAre));

struct BalanceCase {
    const char *name;
    int bits;
    int balance;
    uint32_t volume; // the word the balance gives
};

void PrintTo(const BalanceCase &c, std::ostream *os)
{
    *os << c.name;
}

class PreviewBalanceOnAlsa : public PlayerTest, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(PreviewBalanceOnAlsa, EachChannelIsScaledByItsVolume)
{
    const BalanceCase &c = GetParam();
    platform::WaveOut layer;
    playback::WavePlayer player(layer);
    testsupport::RecordingMainWindow main;
    const QByteArray data = signal(22050 * 2 * c.bits / 8 / 2, unsigned(c.bits)); // 0.5 s of stereo at 22050 Hz
    shared::declare().InputFile = write(QStringLiteral("song.wav"), wave(2, 22050, c.bits, data));
    shared::declare().TrackSeconds = 1;
    QPointer<playback::Preview_OutWave> window = playback::ShowPreview(main, player);
    ASSERT_NE(window, nullptr);

    window->ui().Balance->setValue(c.balance);
    window->Balance_Scroll();
    ASSERT_EQ(player.volume(), c.volume);
    QFile::remove(testsupport::alsaCapturePath());
    window->PlayAll_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player.IsWaveOutOpen(); }, 20000));
    EXPECT_EQ(testsupport::readCapture(), scaled(2, 22050, c.bits, data, c.volume));
    delete window.data();
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewBalanceOnAlsa,
                         ::testing::Values(BalanceCase{"Bits16Right10", 16, 10, 0x7FFF0000u},
                                           BalanceCase{"Bits16Left10", 16, -10, 0x00007FFFu},
                                           BalanceCase{"Bits16Right5", 16, 5, 0x7FFF4000u},
                                           BalanceCase{"Bits16Centre", 16, 0, 0x7FFF7FFFu},
                                           BalanceCase{"Bits8Right5", 8, 5, 0x7FFF4000u}),
                         [](const auto &i) { return std::string(i.param.name); });

} // namespace

// The player without a sound card: the start shows the layer's device
// error and fails; nothing waits.
//
// This executable's default ALSA device is a sound card that does not exist
// (set before any test, as ALSA reads its configuration once per process).

#include "PlayerKit.h"

#include "shared/core/SoundErrorTexts.h"

#include <QDir>
#include <QWidget>

using namespace playerkit;
using playback::WavePlayer;

namespace {

class NoSoundCard : public testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::writeFile(QDir::homePath() + QStringLiteral("/.asoundrc"),
                                           "pcm.!default { type hw; card 31; device 0 }\n"
                                           "ctl.!default { type hw; card 31 }\n"));
    }
};

[[maybe_unused]] testing::Environment *const noSoundCard = testing::AddGlobalTestEnvironment(new NoSoundCard);

TEST_F(PlayerTest, AMissingCardGivesTheDeviceErrorBoxAndFalse)
{
    platform::WaveOut layer;
    WavePlayer player(layer);
    QWidget window;
    player.HookWaveWindow(&window);
    player.OpenWaveFile(write(QStringLiteral("song.wav"), wave(2, 44100, 16, signal(35280, 1))));
    ASSERT_TRUE(player.isFileOpen());

    ModalScript::answerMessage(platform::answer::Ok);
    EXPECT_FALSE(player.StartPlayback());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.IsWaveOutOpen());
    EXPECT_EQ(player.lastMMResult(), int32_t(platform::WaveResult::InvalidHandle))
        << "the last call asked a closed device";

    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].prompt, shared::waveOutErrorText(int32_t(platform::WaveResult::NoDevice)));
    EXPECT_EQ(shown[0].style, 48);
    EXPECT_EQ(shown[0].title, QStringLiteral("Sonvarik"));
    EXPECT_EQ(shown[0].owner, &window);
}

} // namespace

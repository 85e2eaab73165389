// Sounds without a usable device: every call returns promptly and quietly.
// Also the mapping of system sound kinds to aliases and theme events.
//
// This executable's default ALSA device is a sound card that does not exist
// (set before any test, as ALSA reads its configuration once per process),
// and sounds are really asked for, not recorded.

#include "TestSupport.h"

#include "platform/core/Sounds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using testsupport::makeWave;
using testsupport::writeFile;

namespace {

class NoSoundCard : public testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_TRUE(writeFile(QDir::homePath() + QStringLiteral("/.asoundrc"),
                              "pcm.!default { type hw; card 31; device 0 }\n"
                              "ctl.!default { type hw; card 31 }\n"));
        SoundLog::recordFiles(false);
        SoundLog::recordSystemSounds(false);
    }
};

[[maybe_unused]] testing::Environment *const noSoundCard = testing::AddGlobalTestEnvironment(new NoSoundCard);

TEST(NoDevice, SoundFileReturnsWithoutWaitingForItsLength)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.wav"));
    // Ten seconds of silence: waiting for it would show.
    ASSERT_TRUE(writeFile(path, makeWave(1, 11025, 8, QByteArray(110250, char(0x80)))));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(playSoundFile(path), SoundFileResult::Played);
    EXPECT_EQ(playSoundFile(dir.filePath(QStringLiteral("missing.wav"))), SoundFileResult::DefaultSound);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(waitForSoundFiles(5000)) << "the sound thread gives up on the missing device";
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(SoundLog::files().empty());
}

TEST(NoDevice, SystemSoundsReturnAtOnce)
{
    QElapsedTimer clock;
    clock.start();
    for (int32_t kind = -1; kind <= 8; ++kind)
        playSystemSound(kind);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(SoundLog::systemSounds().empty());
}

TEST(SystemSoundNames, KindsAliasesAndThemeEvents)
{
    struct Case {
        int32_t kind;
        const char *alias;
        const char *event;
    };
    const Case cases[] = {
        {1, "SystemAsterisk", "dialog-information"},
        {2, "SystemExclamation", "dialog-warning"},
        {3, "SystemQuestion", "dialog-question"},
        {4, "SystemHand", "dialog-error"},
        {5, "SystemStart", "desktop-login"},
        {6, "SystemExit", "desktop-logout"},
        {0, "Gobbledygook", "bell"},
        {7, "Gobbledygook", "bell"},
        {-1, "Gobbledygook", "bell"},
        {1000, "Gobbledygook", "bell"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(systemSoundAlias(c.kind), QString::fromLatin1(c.alias)) << c.kind;
        EXPECT_EQ(soundThemeEvent(systemSoundAlias(c.kind)), QString::fromLatin1(c.event)) << c.kind;
    }
}

} // namespace

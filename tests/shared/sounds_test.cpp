// The shared sound procedures as windows call them; tests see what was asked
// for through the sound log that the common test main turns on.

#include "platform/core/Sounds.h"
#include "shared/core/Declare.h"
#include "shared/core/SoundUtils.h"

#include <gtest/gtest.h>

using namespace shared;
using platform::SoundLog;

namespace {

TEST(SharedSounds, ClickPlaysTheClickSoundFile)
{
    resetDeclare();
    SoundLog::clear();
    declare().ClickSoundFile = QStringLiteral("/tmp/YRN_click.tmp");
    PlaySoundFile();
    PlaySoundFile(QStringLiteral("/other.wav"));
    EXPECT_EQ(SoundLog::files(), (QStringList{QStringLiteral("/tmp/YRN_click.tmp"), QStringLiteral("/other.wav")}));
    EXPECT_TRUE(SoundLog::systemSounds().empty());
}

TEST(SharedSounds, SystemSoundsAreRecordedByKind)
{
    SoundLog::clear();
    PlaySystemSound(SystemAsterisk);
    PlaySystemSound(SystemQuestion);
    PlaySystemSound(7);
    EXPECT_EQ(SoundLog::systemSounds(), (std::vector<int32_t>{1, 3, 7}));
    EXPECT_TRUE(SoundLog::files().empty());
}

} // namespace

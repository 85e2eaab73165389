/*
 * Forwards sound requests to the platform layer; the overload without an argument supplies the
 * click sound's file name.
 */
#include "shared/core/SoundUtils.h"

#include "shared/core/Declare.h"

namespace shared {

void PlaySoundFile(const QString &soundFile)
{
    platform::playSoundFile(soundFile);
}

void PlaySoundFile()
{
    PlaySoundFile(declare().ClickSoundFile);
}

void PlaySystemSound(SystemSoundKind kind)
{
    platform::playSystemSound(kind);
}

} // namespace shared

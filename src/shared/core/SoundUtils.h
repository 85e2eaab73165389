#pragma once
// The click sound and the system sounds, as every window calls them.
// Neither reports anything; without a sound device both are silent.
// UI thread.

#include "platform/core/Sounds.h"

#include <QString>

#include <cstdint>

namespace shared {

// The argument of PlaySystemSound: 1 SystemAsterisk, 2 SystemExclamation,
// 3 SystemQuestion, 4 SystemHand, 5 SystemStart, 6 SystemExit; any other
// number asks for the default sound.
using SystemSoundKind = int32_t;
inline constexpr SystemSoundKind SystemAsterisk = platform::systemsound::Asterisk;
inline constexpr SystemSoundKind SystemExclamation = platform::systemsound::Exclamation;
inline constexpr SystemSoundKind SystemQuestion = platform::systemsound::Question;
inline constexpr SystemSoundKind SystemHand = platform::systemsound::Hand;
inline constexpr SystemSoundKind SystemStart = platform::systemsound::Start;
inline constexpr SystemSoundKind SystemExit = platform::systemsound::Exit;

// Starts a wave file and returns at once (platform::playSoundFile); a file
// that cannot be played gives the default sound.
void PlaySoundFile(const QString &soundFile);

// Plays the click sound, declare().ClickSoundFile. Every button and menu
// handler calls it first.
void PlaySoundFile();

// Starts the system sound of `kind` and returns at once; a sound that
// cannot start at once is dropped (platform::playSystemSound).
void PlaySystemSound(SystemSoundKind kind);

} // namespace shared

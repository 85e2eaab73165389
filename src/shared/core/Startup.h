#pragma once
// What the start-up window shares with the main window.
//
// - The start-up window's step label (`Etape`): the main window's load
//   writes its own step there while the start-up window is still shown.
// - The two temporary sound files the start-up window writes
//   (`ClickSoundFile`, `AboutMidiFile`): the main window's unload deletes
//   them.
//
// UI thread only.

#include <QString>

#include <functional>

namespace shared {

// Shows `text` as the start-up window's current step, repainted at once.
// Does nothing when no start-up window is shown.
void SetStartupStep(const QString &text);

// The start-up window installs the writer of its step label while it is
// shown and removes it (an empty function) when it closes.
void setStartupStepWriter(std::function<void(const QString &)> writer);

// Deletes `AboutMidiFile`, then `ClickSoundFile`, each only when it exists
// (a file that is missing or cannot be deleted is no error). The variables
// keep their texts.
void DeleteTemporarySoundFiles();

} // namespace shared

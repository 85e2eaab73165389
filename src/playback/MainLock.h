#pragma once
// The main window as a playback window leaves it while it is open: what it
// holds is the main window's enabled rule (shared::mainControlEnabled) for
// a playback lock. The juke-box also holds the about box's button
// (`withAbout`), the preview leaves it usable.
//
// UI thread only.

namespace shared {
class MainWindowHost;
}

namespace playback {

void lockMainWindow(shared::MainWindowHost &main, bool withAbout);

// Gives the main window back: the controls follow the rule without a lock
// (the file list's buttons by its rows, the playlist's commands by its
// entries).
void unlockMainWindow(shared::MainWindowHost &main);

} // namespace playback

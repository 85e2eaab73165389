#pragma once
// The main window as a playback window leaves it while it is open: the
// browser, the playlist and its commands, the four top menus and the
// commands that would start something else are off; the configuration
// button and the output choices stay as they are.
//
// One list for the preview and the juke-box: the juke-box also locks the
// about box's button (`withAbout`), the preview leaves it usable.
//
// UI thread only.

namespace shared {
class MainWindowHost;
}

namespace playback {

// Disables, in this order: DriveList, FolderList, FileList, TagAll,
// PlaySelection 0 and 1, JobList, UnSelect, EmptyList, Preview, (About_Cmd),
// Quit, the four top menus, JukeBox_Cmd and Start.
void lockMainWindow(shared::MainWindowHost &main, bool withAbout);

// Gives them back: the lists, then TagAll and both PlaySelection buttons by
// the file list's one rule (on exactly when it has rows), then the rest.
void unlockMainWindow(shared::MainWindowHost &main, bool withAbout);

} // namespace playback

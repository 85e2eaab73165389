#pragma once
// The main window's commands that open the program's other windows, the web
// command and the commands of the recent-playlist list.
//
// Each command plays the click sound first unless the window's SilentCall is
// set; a menu entry that duplicates a picture button runs the button's
// handler (one click). The windows open through OtherWindows: modal ones
// return when closed, and the follow-ups here run afterwards; the preview and
// the juke-box are modeless and the command returns at once.
//
// Checks before a window opens:
// - Preview: a selected playlist entry (none: nothing happens), whose file
//   exists (otherwise a box, the entry and its file-list row go), is karaoke
//   compatible and lasts at least half a second rounded up to one
//   (TrackSeconds, halves to even).
// - Juke-box: every entry whose file is gone is named in a box, in list
//   order, and leaves the playlist and the file list; with nothing left the
//   playlist is purged and no juke-box opens.
// Paths are compared exactly. The counts are not limited.
//
// UI thread only. The window must outlive the object.

#include "mainwindow/OtherWindows.h"

#include <QString>

namespace mainwindow {

class Main;

class MainCommands {
public:
    MainCommands(Main &main, OtherWindows windows);

    void About_Cmd_Click();
    void MenuAbout_Click();
    // Rescans the folder when the dialog set RefreshAfterConfig.
    void Config_Cmd_Click();
    void MenuConfig_Click();
    // Rebuilds the recent list for the capacity the dialog left.
    void MenuCustom_Click();
    // Opens the maker's web address with the desktop's browser; a failure
    // is not reported.
    void MenuWeb_Click();
    // Asks to save a changed playlist first; afterwards ticks the rows of the
    // playlist's files behind the wait box and marks the playlist changed
    // when the wizard added entries.
    void MenuWizard_Click();
    // True when the juke-box opened.
    bool JukeBox_Cmd_Click();
    void Preview_Click();

    // Entry `i` (1 to MRUSize) of Playlist > Reopen: asks to save a changed
    // playlist, empties the playlist and opens the file; a file that is gone
    // leaves an untitled playlist, a box, and stays listed.
    void RecentList_Click(int i);
    // Clear this list: the store changes only when the program ends.
    void MenuClearMRU_Click();

private:
    void clickSound();
    // Removes the first file-list row whose path is `path` (exactly) and
    // rescans the folder when that leaves the list empty.
    void removeFileListRow(const QString &path);

    Main &m_main;
    OtherWindows m_windows;
};

} // namespace mainwindow

#pragma once
// The main window's controls that other windows switch on and off, and the
// one rule that decides which of them are enabled in a given state of the
// window.
//
// The rule is a plain function of the window's state, so that every place
// that changes the state (a processing run, a playback window, the audio
// test) asks it instead of keeping a list of its own, and a test can walk
// every state without a window.

#include <QString>

#include <array>
#include <optional>

namespace shared {

// Each control by the name it carries in the main window (its object name).
enum class MainControl {
    // the file browser
    DriveList,
    FolderList,
    FileList,
    TagAll,
    PlaySelection0, // "PlaySelection(0)", the Play button of the file list
    PlaySelection1, // "PlaySelection(1)", its Stop button
    // the playlist and its commands
    JobList,
    UnSelect,
    EmptyList,
    Preview,
    JukeBox_Cmd,
    // the bottom commands
    Config_Cmd,
    Start,
    About_Cmd,
    Quit,
    // the output lists
    ChannelInfo,
    OutputSampleRate,
    OutputBitResolution,
    // the four top menus together, in order (shared::EnableMainMenus)
    MainMenus,
    // each top menu and each menu entry alone
    MenuCompil,
    MenuNew,
    MenuOpen,
    MenuRecent,
    MenuClearMRU,
    MenuWizard,
    MenuSave,
    MenuSaveAs,
    MenuExit,
    MenuOptions,
    MenuConfig,
    MenuCustom,
    MenuLanguage,
    MenuLanguageFR,
    MenuLanguageUS,
    MenuHelp,
    MenuWeb,
    MenuAbout,
    // the window's body: its central area and menu bar together
    WindowBody,
};

inline constexpr int MainControlCount = int(MainControl::WindowBody) + 1;

// The control's object name in the main window ("PlaySelection(0)",
// "DriveList", ...); "MainMenus" for the four menus together.
QString mainControlName(MainControl control);

// The playback window that holds the main window, if any. The juke-box
// holds the about box's button too; the preview leaves it usable.
enum class PlaybackLock { None, Preview, JukeBox };

// What the enabled state of the main window's controls depends on.
struct MainWindowState {
    bool running = false;                   // a processing run is in progress
    PlaybackLock lock = PlaybackLock::None; // a playback window is open
    bool audioTest = false;                 // the preview's audio test converts
    bool playlistEmpty = false;             // JobList has no entry
    bool fileListEmpty = false;             // the file list has no row
    bool filePlaying = false;               // a file of the file list plays
    bool busy = false;                      // a command works behind the wait box

    // The window is held for a moment: a run, a playback window or a
    // command has it, and gives it back as the user left it.
    bool held() const { return running || lock != PlaybackLock::None || audioTest || busy; }

    friend bool operator==(const MainWindowState &, const MainWindowState &) = default;
};

// The controls the rule decides, in the order they are switched. The other
// menu entries follow the document and the recent list, under MainMenus.
inline constexpr std::array<MainControl, 22> RuledMainControls = {
    MainControl::DriveList,   MainControl::FolderList,       MainControl::FileList,
    MainControl::TagAll,      MainControl::PlaySelection0,   MainControl::PlaySelection1,
    MainControl::JobList,     MainControl::UnSelect,         MainControl::EmptyList,
    MainControl::Preview,     MainControl::JukeBox_Cmd,      MainControl::Config_Cmd,
    MainControl::Start,       MainControl::About_Cmd,        MainControl::Quit,
    MainControl::ChannelInfo, MainControl::OutputSampleRate, MainControl::OutputBitResolution,
    MainControl::MainMenus,   MainControl::MenuSave,         MainControl::MenuSaveAs,
    MainControl::WindowBody,
};

// The rule. A run holds everything; a playback window holds the browser,
// the playlist and every command that would start something else, but
// leaves the configuration and the output choices; the audio test holds
// the configuration, the output choices (the conversion reads them) and
// the about box's button. The file list's buttons need rows, the
// playlist's commands need entries. A file of the file list that plays
// holds the commands that would play or convert the playlist, and the
// playlist itself, and keeps its Stop button on even once the list has no
// row. A command working behind the wait box holds the whole body. Save and
// Save As are off with an empty playlist and otherwise follow the document
// (changed or not): no value.
std::optional<bool> mainControlEnabled(MainControl control, const MainWindowState &state);

} // namespace shared

/*
 * Gives each MainControl its object name and decides, from a MainWindowState, whether a control is
 * on, off or left to others. Both functions are pure and change no control: the caller fills in
 * the state, asks for one control at a time and applies the answer itself. An answer without a
 * value means that the rule has no say, so the caller must not read it as off.
 */
#include "shared/core/MainControl.h"

namespace shared {

namespace {

// Indexed by the enum's value, so the order must be that of MainControl. Two swapped entries would
// still compile and give wrong names.
constexpr std::array<const char *, MainControlCount> ControlNames = {
    "DriveList",  "FolderList",   "FileList",       "TagAll",         "PlaySelection(0)", "PlaySelection(1)",
    "JobList",    "UnSelect",     "EmptyList",      "Preview",        "JukeBox_Cmd",      "Config_Cmd",
    "Start",      "About_Cmd",    "Quit",           "ChannelInfo",    "OutputSampleRate", "OutputBitResolution",
    "MainMenus",  "MenuCompil",   "MenuNew",        "MenuOpen",       "MenuRecent",       "MenuClearMRU",
    "MenuWizard", "MenuSave",     "MenuSaveAs",     "MenuExit",       "MenuOptions",      "MenuConfig",
    "MenuCustom", "MenuLanguage", "MenuLanguageFR", "MenuLanguageUS", "MenuHelp",         "MenuWeb",
    "MenuAbout",  "WindowBody",
};

} // namespace

QString mainControlName(MainControl control)
{
    const int i = int(control);
    return i >= 0 && i < MainControlCount ? QString::fromLatin1(ControlNames[size_t(i)]) : QString();
}

std::optional<bool> mainControlEnabled(MainControl control, const MainWindowState &state)
{
    using C = MainControl;
    // Neither audioTest nor busy counts here: the first is tested in the cases below, the second
    // turns off WindowBody alone.
    const bool free = !state.running && state.lock == PlaybackLock::None;
    switch (control) {
    case C::DriveList:
    case C::FolderList:
    case C::FileList:
    case C::Quit:
    case C::MainMenus: return free;
    case C::JobList: return free && !state.filePlaying;
    case C::TagAll: return free && !state.fileListEmpty;
    case C::PlaySelection0:
    // With no rows and a file playing, both buttons stay on, so the playing file can still be
    // stopped.
    case C::PlaySelection1: return free && (!state.fileListEmpty || state.filePlaying);
    case C::UnSelect:
    case C::EmptyList: return free && !state.playlistEmpty;
    case C::Preview:
    case C::JukeBox_Cmd:
    case C::Start: return free && !state.playlistEmpty && !state.filePlaying;
    case C::WindowBody: return !state.busy;
    case C::MenuSave:
    // Only off is ever decided: an empty playlist gives false, one entry gives no value and leaves
    // the present state alone.
    case C::MenuSaveAs: return state.playlistEmpty ? std::optional<bool>(false) : std::nullopt;
    case C::Config_Cmd:
    case C::ChannelInfo:
    case C::OutputSampleRate:
    case C::OutputBitResolution: return !state.running && !state.audioTest;
    case C::About_Cmd: return !state.running && !state.audioTest && state.lock != PlaybackLock::JukeBox;
    default: return std::nullopt;
    }
}

} // namespace shared

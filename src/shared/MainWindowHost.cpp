/*
 * Maps control numbers to their names for mainControlName and gives MainWindowHost its group
 * switching, built on the virtual enableControl so that an implementing window supplies only the
 * single switch.
 */
#include "shared/MainWindowHost.h"

#include <array>

namespace shared {

namespace {

// Indexed by the value of MainControl, so the order must follow the enumerators. Too many names
// fail to compile, but too few leave null entries at the end.
constexpr std::array<const char *, MainControlCount> ControlNames = {
    "DriveList",      "FolderList",    "FileList",         "TagAll",         "PlaySelection(0)",
    "PlaySelection(1)", "JobList",     "UnSelect",         "EmptyList",      "Preview",
    "JukeBox_Cmd",    "Config_Cmd",    "Start",            "About_Cmd",      "Quit",
    "ChannelInfo",    "OutputSampleRate", "OutputBitResolution", "MainMenus", "MenuCompil",
    "MenuNew",        "MenuOpen",      "MenuRecent",       "MenuClearMRU",   "MenuWizard",
    "MenuSave",       "MenuSaveAs",    "MenuExit",         "MenuOptions",    "MenuConfig",
    "MenuCustom",     "MenuLanguage",  "MenuLanguageFR",   "MenuLanguageUS", "MenuHelp",
    "MenuWeb",        "MenuAbout",
};

} // namespace

QString mainControlName(MainControl control)
{
    // The range is tested before indexing; a number outside the table gives a null string.
    const int i = int(control);
    return i >= 0 && i < MainControlCount ? QString::fromLatin1(ControlNames[size_t(i)]) : QString();
}

void MainWindowHost::enableControls(std::initializer_list<MainControl> controls, bool enabled)
{
    for (MainControl c : controls)
        enableControl(c, enabled);
}

void MainWindowHost::enableFileListButtons()
{
    const bool rows = fileListHasRows();
    enableControls({MainControl::TagAll, MainControl::PlaySelection0, MainControl::PlaySelection1}, rows);
}

} // namespace shared

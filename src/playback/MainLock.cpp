#include "playback/MainLock.h"

#include "shared/MainWindowHost.h"

namespace playback {

using C = shared::MainControl;

void lockMainWindow(shared::MainWindowHost &main, bool withAbout)
{
    main.enableControls({C::DriveList, C::FolderList, C::FileList, C::TagAll, C::PlaySelection0, C::PlaySelection1,
                         C::JobList, C::UnSelect, C::EmptyList, C::Preview},
                        false);
    if (withAbout)
        main.enableControl(C::About_Cmd, false);
    main.enableControls({C::Quit, C::MainMenus, C::JukeBox_Cmd, C::Start}, false);
}

void unlockMainWindow(shared::MainWindowHost &main, bool withAbout)
{
    main.enableControls({C::DriveList, C::FolderList, C::FileList}, true);
    main.enableFileListButtons();
    main.enableControls({C::JobList, C::UnSelect, C::EmptyList, C::Preview}, true);
    if (withAbout)
        main.enableControl(C::About_Cmd, true);
    main.enableControls({C::Quit, C::MainMenus, C::JukeBox_Cmd, C::Start}, true);
}

} // namespace playback

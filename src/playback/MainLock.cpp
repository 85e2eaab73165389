/*
 * Translates the juke-box's or the preview's hold on the main window into one PlaybackLock value,
 * and its release into None.
 */
#include "playback/MainLock.h"

#include "shared/core/MainWindowHost.h"

namespace playback {

void lockMainWindow(shared::MainWindowHost &main, bool withAbout)
{
    main.setPlaybackLock(withAbout ? shared::PlaybackLock::JukeBox : shared::PlaybackLock::Preview);
}

void unlockMainWindow(shared::MainWindowHost &main)
{
    main.setPlaybackLock(shared::PlaybackLock::None);
}

} // namespace playback

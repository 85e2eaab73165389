#include "shared/core/MainWindowHost.h"

namespace shared {

void MainWindowHost::enableControls(std::initializer_list<MainControl> controls, bool enabled)
{
    for (MainControl c : controls)
        enableControl(c, enabled);
}

void MainWindowHost::setRunning(bool running)
{
    m_windowState.running = running;
    applyEnabledRule();
}

void MainWindowHost::setPlaybackLock(PlaybackLock lock)
{
    m_windowState.lock = lock;
    applyEnabledRule();
}

void MainWindowHost::setAudioTest(bool audioTest)
{
    m_windowState.audioTest = audioTest;
    applyEnabledRule();
}

void MainWindowHost::applyEnabledRule()
{
    m_windowState.playlistEmpty = playlistCount() == 0;
    m_windowState.fileListEmpty = !fileListHasRows();
    for (MainControl c : RuledMainControls)
        if (const std::optional<bool> enabled = mainControlEnabled(c, m_windowState))
            enableControl(c, *enabled);
}

} // namespace shared

/*
 * Keeps the main window's state and turns every change of it into one pass of the enabled rule.
 * The setters store their flag and call applyEnabledRule, which reads both lists afresh, asks
 * mainControlEnabled and switches through the virtual enableControl.
 */
#include "shared/core/MainWindowHost.h"

#include <algorithm>
#include <utility>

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

void MainWindowHost::setFilePlaying(bool playing)
{
    m_windowState.filePlaying = playing;
    applyEnabledRule();
}

void MainWindowHost::setBusy(bool busy)
{
    // Two holds and one release leave a depth of 1, still busy. A release without a hold stays at
    // 0, so the next hold still counts.
    m_busyDepth = busy ? m_busyDepth + 1 : std::max(0, m_busyDepth - 1);
    m_windowState.busy = m_busyDepth > 0;
    applyEnabledRule();
}

void MainWindowHost::applyEnabledRule()
{
    m_windowState.playlistEmpty = playlistCount() == 0;
    m_windowState.fileListEmpty = !fileListHasRows();
    // Decisions are gathered before anything is switched, because controlsSwitching needs the full
    // list of controls going off while they are still as they were. Controls already off are
    // listed too.
    std::vector<std::pair<MainControl, bool>> decided;
    std::vector<MainControl> leaving;
    for (MainControl c : RuledMainControls)
        if (const std::optional<bool> enabled = mainControlEnabled(c, m_windowState)) {
            decided.emplace_back(c, *enabled);
            if (!*enabled)
                leaving.push_back(c);
        }
    controlsSwitching(leaving);
    for (const auto &[control, enabled] : decided)
        enableControl(control, enabled);
    controlsSwitched(m_windowState.held());
}

} // namespace shared

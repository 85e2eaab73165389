#include "playback/JukeBoxRun.h"

#include "platform/core/MediaControl.h"
#include "playback/MainLock.h"
#include "playback/core/ControlSwitch.h"
#include "shared/core/Declare.h"
#include "shared/core/MainWindowHost.h"

namespace playback {

using C = JukeControl;

int JukeBoxFace::mediaFailure() const
{
    return platform::mci::Hardware;
}

JukeBoxRun::JukeBoxRun(shared::MainWindowHost &main, JukeBoxFace &face)
    : m_main(main)
    , m_face(face)
{}

QString JukeBoxRun::captionFor(const QString &path) const
{
    return QStringLiteral(" ") + shared::declare().AppTitle + QStringLiteral(" - ") + path;
}

bool JukeBoxRun::singleEntry() const
{
    return m_main.playlistCount() == 1;
}

void JukeBoxRun::load()
{
    m_main.selectPlaylistEntry(0);
    m_current = 0;
    m_playing = false;
    m_startTrack = 0;
    m_repeatCount = 0;
    m_animFrame = FirstFrame;
    stabilize();

    const QString path = m_main.playlistEntry(m_current);
    m_face.setMediaFile(path);
    m_savedMainCaption = m_main.caption();
    m_main.setCaption(captionFor(path));
    m_main.selectPlaylistEntry(m_current);
    m_openError = m_face.sendMedia(QStringLiteral("Open"));
}

void JukeBoxRun::lockAndRest()
{
    lockMainWindow(m_main, true);
    m_animFrame = FirstFrame;
    m_face.showIcon(IdleIcon);
}

void JukeBoxRun::unload()
{
    // The window goes with its device: a run simply ends, with no end
    // handling, and no notice of it can reach the run any more.
    m_playing = false;
    m_face.setTimerRunning(false);
    m_face.sendMedia(QStringLiteral("Close"));
    unlockMainWindow(m_main);
    m_main.setCaption(m_savedMainCaption);
}

void JukeBoxRun::changeTrack()
{
    m_face.sendMedia(QStringLiteral("Stop"));
    m_face.sendMedia(QStringLiteral("Close"));
    const QString path = m_main.playlistEntry(m_current);
    m_face.setMediaFile(path);
    m_main.setCaption(captionFor(path));
    m_openError = m_face.sendMedia(QStringLiteral("Open"));
    m_main.selectPlaylistEntry(m_current);
}

void JukeBoxRun::advance()
{
    m_current = m_current + 1 >= m_main.playlistCount() ? 0 : m_current + 1;
    changeTrack();
}

// ---------------------------------------------------------------- transport

void JukeBoxRun::play()
{
    m_runMode = m_face.selectedMode();
    if (m_runMode != RepeatMode::Loop)
        m_repeatCount = m_face.chosenCount(m_runMode);
    SetPlayingState(true);
    m_startTrack = m_current;
    m_unplayable = 0;
    startPass();
    // From the device's position: a file stopped half-way resumes there.
    playLoaded();
}

void JukeBoxRun::playLoaded()
{
    const int error = m_openError ? m_openError : m_face.sendMedia(QStringLiteral("Play"));
    if (error != 0 && m_playing)
        trackFailed(error);
}

void JukeBoxRun::trackFailed(int error)
{
    ++m_unplayable;
    // A device that cannot be opened fails every entry alike.
    if (m_face.selectedMode() == RepeatMode::OneTrack || m_unplayable >= m_main.playlistCount()
        || error == platform::mci::DeviceNotReady) {
        nothingToPlay(error);
        return;
    }
    endOfTrack();
}

void JukeBoxRun::nothingToPlay(int error)
{
    // Nothing left that could play: the run ends here.
    const QString path = m_main.playlistEntry(m_current);
    m_face.sendMedia(QStringLiteral("Stop"));
    SetPlayingState(false);
    m_face.tellUnplayable(path, error);
}

void JukeBoxRun::startPass()
{
    m_passMs = 0;
    m_passByHand = false;
}

bool JukeBoxRun::endsPass() const
{
    if (m_face.selectedMode() == RepeatMode::OneTrack)
        return true;
    const int next = m_current + 1 >= m_main.playlistCount() ? 0 : m_current + 1;
    return next == m_startTrack;
}

void JukeBoxRun::stop()
{
    m_face.sendMedia(QStringLiteral("Stop"));
    SetPlayingState(false);
}

void JukeBoxRun::rewind()
{
    m_passByHand = true;
    m_face.sendMedia(QStringLiteral("Prev"));
}

void JukeBoxRun::previous()
{
    m_passByHand = true;
    m_current = m_current <= 0 ? m_main.playlistCount() - 1 : m_current - 1;
    changeTrack();
    if (m_playing)
        playLoaded();
}

void JukeBoxRun::next()
{
    m_passByHand = true;
    m_current = m_current + 1 >= m_main.playlistCount() ? 0 : m_current + 1;
    changeTrack();
    // Stepping forward onto the start track completes the all-tracks run,
    // whatever passes remain.
    if (m_face.selectedMode() == RepeatMode::AllTracks && m_playing && m_current == m_startTrack) {
        SetPlayingState(false);
        return;
    }
    if (m_playing)
        playLoaded();
}

void JukeBoxRun::optionClicked()
{
    m_passByHand = true;
    m_face.sendMedia(QStringLiteral("Prev"));
}

// ---------------------------------------------------------------- the run

void JukeBoxRun::done(int notifyCode)
{
    if (!m_playing)
        return;
    if (notifyCode == platform::mci::NotifyFailure) {
        trackFailed(m_face.mediaFailure());
        return;
    }
    if (notifyCode != platform::mci::NotifySuccessful)
        return;
    if (!m_face.mediaHeardAny()) {
        // Nothing to hear: played again and again it would never end.
        trackFailed(platform::mci::InvalidFile);
        return;
    }
    m_unplayable = 0;
    m_passMs += m_face.mediaLengthMs();
    endOfTrack();
}

void JukeBoxRun::endOfTrack()
{
    if (endsPass()) {
        // A pass too short to be heard would only be played again and
        // again, opening the device for each track.
        if (!m_passByHand && m_passMs < AudibleSpanMs) {
            nothingToPlay(platform::mci::InvalidFile);
            return;
        }
        startPass();
    }
    switch (m_face.selectedMode()) {
    case RepeatMode::Loop:
        advance();
        playLoaded();
        break;
    case RepeatMode::AllTracks:
        advance();
        if (m_current != m_startTrack) {
            playLoaded();
            break;
        }
        // One pass through the playlist is complete.
        m_repeatCount = m_repeatCount - 1;
        if (m_repeatCount != 0)
            playLoaded();
        else
            SetPlayingState(false);
        break;
    case RepeatMode::OneTrack:
        m_repeatCount = m_repeatCount - 1;
        if (m_repeatCount != 0) {
            m_face.sendMedia(QStringLiteral("Prev"));
            playLoaded();
        } else {
            m_face.sendMedia(QStringLiteral("Stop"));
            m_face.sendMedia(QStringLiteral("Prev"));
            SetPlayingState(false);
        }
        break;
    }
}

void JukeBoxRun::SetPlayingState(bool state)
{
    m_playing = state;
    m_face.setTimerRunning(state);
    if (!state) {
        m_face.showIcon(IdleIcon);
        const int selected = m_main.selectedPlaylistEntry();
        // JobList keeps the loaded entry selected while the window is open;
        // should the selection be lost, the loaded entry stays current.
        if (selected >= 0)
            m_current = selected;
    }
    stabilize();
}

void JukeBoxRun::stabilize()
{
    const bool idle = !m_playing;
    // A one-track run replays its track: no rewind and no other track.
    const bool moves = idle || m_runMode != RepeatMode::OneTrack;
    const auto want = [&](C control) {
        switch (control) {
        case C::BTN_REW: return moves;
        case C::BTN_PLAY: return idle;
        case C::BTN_PREV:
        case C::BTN_NEXT: return moves && !singleEntry();
        case C::RepeatLoop: return idle || m_runMode == RepeatMode::Loop;
        case C::RepeatAll: return idle || m_runMode == RepeatMode::AllTracks;
        case C::RepeatSong: return idle || m_runMode == RepeatMode::OneTrack;
        case C::RepeatAll_Value:
        case C::RepeatSong_Value: return idle;
        }
        return true;
    };
    std::array<bool, JukeControlCount> wanted{};
    for (int i = 0; i < JukeControlCount; ++i)
        wanted[size_t(i)] = want(C(i));
    if (switchControls<C>(m_enabled, wanted, m_face))
        m_face.controlsSwitched();
}

void JukeBoxRun::tick()
{
    m_animFrame = m_animFrame + 1;
    if (m_animFrame >= EndFrame)
        m_animFrame = FirstFrame;
    m_face.showIcon(m_animFrame);
}

} // namespace playback

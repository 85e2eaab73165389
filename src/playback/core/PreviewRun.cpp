#include "playback/core/PreviewRun.h"

#include "playback/core/ControlSwitch.h"

#include "platform/core/Clock.h"
#include "platform/core/TimedWait.h"
#include "shared/core/Declare.h"
#include "shared/core/FlagScope.h"

#include <cmath>
#include <vector>

namespace playback {

namespace {

int64_t clockMicroseconds()
{
    return std::llround(platform::Clock::now() * 1e6);
}

} // namespace

using C = PreviewControl;

PreviewRun::PreviewRun(PreviewFace &face)
    : m_face(face)
{}

void PreviewRun::stabilize()
{
    const bool transport = !m_playing && !m_testHoldsTransport;
    const bool selection = transport && m_selectionValid && m_test != Test::Shown;
    // A held wind runs a loop of its own and a drag or a marker seeks the
    // player: inside the conversion's event pump either would stop the
    // conversion while its clock runs on.
    const bool moves = m_test != Test::Converting;
    const auto want = [&](C control) {
        switch (control) {
        case C::PlayAll:
        case C::CloseForm: return transport;
        case C::PlaySelection:
        case C::AudioTest: return selection;
        case C::Begin_Selection:
        case C::End_Selection: return m_test == Test::None;
        default: return moves;
        }
    };
    std::array<bool, PreviewControlCount> wanted{};
    for (int i = 0; i < PreviewControlCount; ++i)
        wanted[size_t(i)] = want(C(i));
    // The conversion of an audio test holds the window for a moment.
    if (switchControls<C>(m_enabled, wanted, m_face))
        m_face.controlsSwitched(m_test == Test::Converting);
}

void PreviewRun::load(int32_t duration)
{
    m_duration = duration;
    m_selectionValid = false;
    m_test = Test::None;
    stabilize();
}

PreviewPosition PreviewRun::position() const
{
    PreviewPosition p = m_face.sliderPosition();
    p.Duration = m_duration;
    p.SelectionValid = m_selectionValid;
    return p;
}

int64_t PreviewRun::frameOf(int64_t second) const
{
    return frameOfSecond(second, m_face.sampleCount(), m_duration);
}

// ---------------------------------------------------------------- transport

void PreviewRun::playAll()
{
    const PreviewPosition p = position();
    if (p.Value == m_duration) {
        m_face.setSliderValue(p.Min);
        m_face.seekFrame(0);
    }
    startPlayer();
}

void PreviewRun::playSelection()
{
    const PreviewPosition p = position();
    if (p.SelStart == m_duration)
        return;
    m_selectionMode = true;
    m_face.seekFrame(frameOf(p.SelStart));
    startPlayer();
}

void PreviewRun::startPlayer()
{
    // Set before the start: a device box lets the timer run its end steps,
    // which must find the flag to clear.
    m_playing = true;
    stabilize();
    m_face.setTimerRunning(true);
    if (!m_face.startPlayback())
        playEnded();
}

void PreviewRun::playEnded()
{
    m_face.setTimerRunning(false);
    m_face.seekFrame(0);
    m_face.setSliderValue(position().Min);
    // Drawn while a selection's playback still shows "SEL".
    m_face.updateClock();
    m_playing = false;
    m_testHoldsTransport = false;
    stabilize();
    m_selectionMode = false;
}

void PreviewRun::pause()
{
    m_face.setTimerRunning(false);
    m_face.stopPlayback();
}

void PreviewRun::stop()
{
    pause();
    const PreviewPosition p = position();
    if (p.Value == p.Min)
        m_face.seekFrame(0);
    m_playing = false;
    m_testHoldsTransport = false;
    stabilize();
    m_selectionMode = false;
    m_face.updateClock();
}

void PreviewRun::resume()
{
    if (m_selectionMode && !position().insideSelection())
        stop();
    else
        playAll();
}

void PreviewRun::tick()
{
    // A drag or a wind moves the slider itself.
    if (m_dragging || m_keyHeld)
        return;
    if (m_face.deviceOpen()) {
        // Sound plays or drains: the slider and the clock follow it.
        const int64_t f = m_face.playFrame();
        const int64_t n = m_face.sampleCount();
        m_face.setSliderValue(int32_t(secondOfFrame(f, n, m_duration)));
        m_face.showClockAt(secondOfFrame(f, n, shared::declare().TrackSeconds));
    } else if (m_face.deviceLost()) {
        // The sound stopped where the device went: the slider and the
        // clock stay there, as after Stop.
        const int64_t f = m_face.playFrame();
        m_face.setSliderValue(int32_t(secondOfFrame(f, m_face.sampleCount(), m_duration)));
        stop();
        return;
    } else {
        // The device has closed: the end of the file, or it never opened.
        playEnded();
    }
    const PreviewPosition p = position();
    if (m_selectionMode && p.Value >= p.selectionEnd())
        stop();
}

// ---------------------------------------------------------------- position

void PreviewRun::sliderScrolled()
{
    // A drag pauses the sound once, at its first move.
    if (!m_dragging && m_face.deviceOpen()) {
        m_wasPlaying = true;
        pause();
    }
    m_dragging = true;
    m_face.updateClock();
}

void PreviewRun::sliderChanged()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    m_face.seekFrame(frameOf(position().Value));
    if (m_wasPlaying) {
        resume();
        m_wasPlaying = false;
    }
}

void PreviewRun::moveTo(int32_t value)
{
    m_face.setSliderValue(value);
    if (m_face.deviceOpen())
        stop();
    m_face.seekFrame(frameOf(position().Value));
    m_face.updateClock();
}

void PreviewRun::nextMarker()
{
    moveTo(position().nextMarker());
}

void PreviewRun::previousMarker()
{
    moveTo(position().previousMarker());
}

void PreviewRun::setSelection(const PreviewPosition &p)
{
    m_face.setSliderSelection(p.SelStart, p.SelLength);
    m_selectionValid = p.SelectionValid;
    stabilize();
    m_face.updateClock();
}

void PreviewRun::beginSelection()
{
    PreviewPosition p = position();
    p.beginSelectionHere();
    setSelection(p);
}

void PreviewRun::endSelection()
{
    PreviewPosition p = position();
    p.endSelectionHere();
    setSelection(p);
}

// ---------------------------------------------------------------- fast wind

void PreviewRun::windDown(Wind wind)
{
    if (m_keyHeld)
        return;
    m_keyHeld = true;
    m_wind = wind;
    m_face.showWindButtonDown(wind, true);
    if (m_face.deviceOpen()) {
        m_wasPlaying = true;
        pause();
    }
    windLoop(wind);
}

void PreviewRun::windLoop(Wind wind)
{
    const auto step = [this, wind] {
        PreviewPosition p = position();
        if (wind == Wind::Forward)
            p.stepForward();
        else
            p.stepBack();
        m_face.setSliderValue(p.Value);
    };
    const auto more = [this, wind] {
        const PreviewPosition p = position();
        return m_keyHeld && (wind == Wind::Forward ? p.Value < m_duration : p.Value > p.Min);
    };

    // The waits run on the program's monotonic clock and let events run, so
    // a release (or the end of the wind) is seen during the pause.
    step();
    m_face.updateClock();
    int64_t t = clockMicroseconds();
    platform::waitUntil(double(t + WindFirstPauseUs) / 1e6);
    platform::runPendingEvents();
    while (more()) {
        platform::waitUntil(double(t + WindStepPauseUs) / 1e6);
        if (!more())
            break;
        t = clockMicroseconds();
        step();
        platform::runPendingEvents();
        m_face.updateClock();
    }
}

void PreviewRun::windUp(Wind wind)
{
    if (!m_keyHeld || m_wind != wind)
        return;
    m_keyHeld = false;
    m_wind = Wind::None;
    m_face.showWindButtonDown(wind, false);
    const int32_t value = position().Value;
    m_face.seekFrame(frameOf(value));
    if (m_wasPlaying) {
        m_wasPlaying = false;
        if (wind == Wind::Back || value != m_duration)
            resume();
    }
}

void PreviewRun::abandonWind()
{
    if (m_keyHeld)
        windUp(m_wind);
}

// ---------------------------------------------------------------- the audio test

void PreviewRun::runTest(const std::function<void()> &test)
{
    if (m_testRunning)
        return;
    const shared::FlagScope running(m_testRunning, true);
    test();
}

void PreviewRun::testStarted()
{
    m_test = Test::Converting;
    m_testHoldsTransport = true;
    stabilize();
}

void PreviewRun::testLeft()
{
    m_test = Test::Left;
    stabilize();
}

void PreviewRun::testFileShown(int32_t duration)
{
    m_duration = duration;
    m_selectionMode = false;
    m_face.updateClock();
    m_test = Test::Shown;
    m_testHoldsTransport = false;
    stabilize();
}

} // namespace playback

#pragma once
// The preview window's transport: what Play, Play selection, Stop, the
// position slider's drag, the fast wind, the markers, the selection buttons,
// the timer's tick and the audio test do to the player, the position and
// the window's controls.
//
// The run holds the window's transport fields (Duration, Playing,
// SelectionMode, SelectionValid, Dragging, WasPlaying, KeyHeld, IsTestFile,
// TestRunning) and decides; it sees the window through PreviewFace (the
// position slider, the controls it switches, the timer, the clock, the
// player). Click sounds, texts, the clock's pictures and the balance are the
// window's.
//
// The enabled state of the controls is derived in one place (stabilize())
// from the state, and only a control whose state changed is switched: a
// control switched by someone else stays as it was until its state changes.
//
// What the run guarantees:
// - Play and Close are off while sound plays (also while a drag or a wind
//   holds it) and from the start of an audio test until Stop, the end of the
//   file or the test's result is shown;
// - Play selection and Audio test are on only with a valid selection, not
//   while Play is off and never for the audio test's result;
// - the selection buttons are off for good once an audio test has started;
//   Stop, the wind, the markers and the slider are off while it converts;
// - a selection's playback stops at the first tick that reaches its end;
// - after a drag or a wind, playback goes on by the selection rule; a
//   forward wind released at the end stays as it was (Play and Close off)
//   until Stop;
// - the window may close neither during a wind (its loop runs beneath) nor
//   during the audio test's conversion.
//
// UI thread only; the face must outlive the run.

#include "playback/core/PreviewModel.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace playback {

// The window's controls the run switches on and off.
enum class PreviewControl {
    PlayAll,
    CloseForm,
    PlaySelection,
    AudioTest,
    Stop_It,
    Begin_Selection,
    End_Selection,
    FFWD,
    RWD,
    Next_Marker,
    Previous_Marker,
    Slider1,
};
inline constexpr int PreviewControlCount = int(PreviewControl::Slider1) + 1;

enum class Wind { None, Forward, Back };

// What the run needs of its window and its player.
class PreviewFace {
public:
    virtual ~PreviewFace() = default;

    // The position slider: Value, Min, SelStart and SelLength (the run fills
    // in Duration and SelectionValid).
    virtual PreviewPosition sliderPosition() const = 0;
    // Set by code: the slider runs no Scroll.
    virtual void setSliderValue(int32_t value) = 0;
    virtual void setSliderSelection(int32_t selStart, int32_t selLength) = 0;
    virtual void enableControl(PreviewControl control, bool enabled) = 0;
    // Around each switch of controls, for the window's focus rule: `leaving`
    // are the controls about to go off; `held`, the window is held for a
    // moment (an audio test converts) and gets its focus back after.
    virtual void controlsSwitching(const std::vector<PreviewControl> &leaving) { (void)leaving; }
    virtual void controlsSwitched(bool held) { (void)held; }
    // The 100 ms timer (Timer1).
    virtual void setTimerRunning(bool running) = 0;
    // FFWD or RWD shown held down.
    virtual void showWindButtonDown(Wind wind, bool down) = 0;
    // The clock from the slider's value (UpdateClock), or at `seconds` of
    // the file (the timer's tick).
    virtual void updateClock() = 0;
    virtual void showClockAt(int64_t seconds) = 0;

    // ---- the player, in its sample frames ----
    virtual bool deviceOpen() const = 0;
    // The last play ended because its device was lost; the player stands
    // at the frame last heard.
    virtual bool deviceLost() const { return false; }
    // False when the start failed (after the player's box).
    virtual bool startPlayback() = 0;
    virtual void stopPlayback() = 0;
    virtual void seekFrame(int64_t frame) = 0;
    virtual int64_t playFrame() const = 0;
    virtual int64_t sampleCount() const = 0;
};

class PreviewRun {
public:
    // The fast wind: the pause after the first step and between the next
    // ones, in microseconds of the program's clock.
    static constexpr int64_t WindFirstPauseUs = 200000;
    static constexpr int64_t WindStepPauseUs = 80000;

    explicit PreviewRun(PreviewFace &face);

    // The load's part: the slider spans `duration` seconds; no selection, so
    // nothing to play or test.
    void load(int32_t duration);

    // ---- the transport (the window plays the click sounds) ----
    void playAll();
    void playSelection();
    void stop();
    // The timer's tick: the slider and the clock follow the sound; a closed
    // device is the end of the file.
    void tick();
    // The position slider: its first move pauses the sound; its release
    // seeks and goes on.
    void sliderScrolled();
    void sliderChanged();
    void nextMarker();
    void previousMarker();
    void beginSelection();
    void endSelection();

    // ---- the fast wind ----
    // The press runs the wind's loop: one step at once, the next after
    // 0.2 s, then one every 0.08 s, letting events run in the pauses until
    // the release (or the end of the slider).
    void windDown(Wind wind);
    void windUp(Wind wind);
    // Ends a held wind as its release would.
    void abandonWind();

    // ---- the audio test ----
    // Runs `test` with TestRunning set, unless a test runs already.
    void runTest(const std::function<void()> &test);
    // The test takes the transport and the moves.
    void testStarted();
    // The user gave up a retry question: Stop and the moves come back.
    void testLeft();
    // The test's result, `duration` seconds long, is shown in place of the
    // entry: Play, Close, Stop and the moves on; the selection stays off.
    void testFileShown(int32_t duration);

    // Neither a wind nor the audio test's conversion runs beneath.
    bool mayClose() const { return !m_keyHeld && !m_testRunning; }

    // The player frame of slider second `second`.
    int64_t frameOf(int64_t second) const;
    // The slider's position with the run's duration and selection validity.
    PreviewPosition position() const;

    // ---- the fields, for the window and tests ----
    int32_t duration() const { return m_duration; }
    bool playing() const { return m_playing; }
    bool selectionMode() const { return m_selectionMode; }
    bool selectionValid() const { return m_selectionValid; }
    bool dragging() const { return m_dragging; }
    bool wasPlaying() const { return m_wasPlaying; }
    bool keyHeld() const { return m_keyHeld; }
    Wind wind() const { return m_wind; }
    bool isTestFile() const { return m_test == Test::Shown; }
    bool testRunning() const { return m_testRunning; }
    // What the run last switched each control to.
    bool enabled(PreviewControl control) const { return m_enabled[size_t(control)]; }

private:
    enum class Test {
        None,       // no audio test yet
        Converting, // the test holds the transport and the moves
        Left,       // given up before its conversion
        Shown,      // its result replaced the entry
    };

    // Derives every control's enabled state and switches those that changed.
    void stabilize();
    // Starts the player with Playing set; a start that fails ends as the end
    // of the file does.
    void startPlayer();
    // The device has closed: the window at rest, Playing off.
    void playEnded();
    // The timer and the sound stop; the state stays.
    void pause();
    // Goes on after a drag or a fast wind (the selection rule).
    void resume();
    void moveTo(int32_t value);
    void setSelection(const PreviewPosition &p);
    void windLoop(Wind wind);

    PreviewFace &m_face;
    int32_t m_duration = 0;
    bool m_playing = false;
    bool m_selectionMode = false;
    bool m_selectionValid = false;
    bool m_dragging = false;
    bool m_wasPlaying = false;
    bool m_keyHeld = false;
    bool m_testRunning = false;
    // The audio test took Play and Close; given back by Stop, the end of the
    // file or the test's result.
    bool m_testHoldsTransport = false;
    Wind m_wind = Wind::None;
    Test m_test = Test::None;
    // Every control starts enabled, as built.
    std::array<bool, PreviewControlCount> m_enabled = [] {
        std::array<bool, PreviewControlCount> a{};
        a.fill(true);
        return a;
    }();
};

} // namespace playback

#pragma once
// The juke-box's run: what its transport buttons, its options and the media
// control's end notice do to the playlist, the media control and the
// window's controls, in the three repeat modes.
//
// The run holds the window's fields (Current, Playing, StartTrack,
// RepeatCount, AnimFrame, SavedMainCaption) and decides; it sees the window
// through JukeBoxFace (the selected option, the counts, the controls it
// switches, the media control) and the main window through
// shared::MainWindowHost (the playlist, JobList, and the caption). Click
// sounds, texts and the count labels are the window's.
//
// The enabled state of the window's controls is derived in one place
// (stabilize()) from the run's state, and only a control whose state
// changed is switched: at rest every control is on (Previous and Next need
// a second entry); a run holds Play, both counts and the options of the
// other modes, and a one-track run also the rewind and the track steps.
//
// The mode is never stored: each decision reads the selected option. A
// count of N is N plays (one-track mode) or N passes through the playlist
// from the start track (all-tracks mode). Indexes and counts are plain
// ints: no 8- or 16-bit limit.
//
// A run never waits on a track that cannot be played: a track whose
// "Open" or "Play" fails, or whose play ends in failure, is skipped as if it
// had ended, and the run goes on by its mode. A track whose play ends
// without a sample heard (a file with no samples) counts as one that cannot
// be played, so a run never spins over silent files. When no entry can be
// played (every entry in turn, or the one track of the one-track mode), or
// the sound device cannot be opened at all, the run stops, the window is at
// rest, and the window shows one box naming the file. Outside a run the
// commands' errors are not read.
//
// Nor does a run spin over tracks too short to be heard (a frame or two):
// a pass (once through the playlist from the start track, or one play in
// the one-track mode) whose tracks that played to their end last less than
// AudibleSpanMs in all ends the run as one that finds nothing to play, with
// the box naming the last of them. A run therefore opens the device no
// more often than its tracks' length allows. A pass that the user moved
// through by hand is not judged.
//
// UI thread only. The main window and the face must outlive the run.

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace shared {
class MainWindowHost;
}

namespace playback {

enum class RepeatMode {
    Loop,      // RepeatLoop: all tracks, endlessly
    AllTracks, // RepeatAll: all tracks, RepeatAll_Value passes
    OneTrack,  // RepeatSong: the loaded track, RepeatSong_Value plays
};

// The window's controls the run switches on and off.
enum class JukeControl {
    BTN_REW,
    BTN_PLAY,
    BTN_PREV,
    BTN_NEXT,
    RepeatLoop,
    RepeatAll,
    RepeatSong,
    RepeatAll_Value,
    RepeatSong_Value,
};
inline constexpr int JukeControlCount = int(JukeControl::RepeatSong_Value) + 1;

// What the run needs of its window.
class JukeBoxFace {
public:
    virtual ~JukeBoxFace() = default;

    // The selected option button.
    virtual RepeatMode selectedMode() const = 0;
    // The count chosen in RepeatAll_Value (AllTracks) or RepeatSong_Value
    // (OneTrack), 1 to 10.
    virtual int chosenCount(RepeatMode mode) const = 0;
    virtual void enableControl(JukeControl control, bool enabled) = 0;
    // Around each switch of controls, for the window's focus rule: `leaving`
    // are the controls about to go off.
    virtual void controlsSwitching(const std::vector<JukeControl> &leaving) { (void)leaving; }
    virtual void controlsSwitched() {}
    // The animation timer (Timing).
    virtual void setTimerRunning(bool running) = 0;
    // The Animation picture shows icon `number`.
    virtual void showIcon(int number) = 0;

    // The media control: its file name, and a command by name ("Open",
    // "Play", "Stop", "Prev", "Close"); 0 or the control's error number.
    virtual void setMediaFile(const QString &path) = 0;
    virtual int sendMedia(const QString &command) = 0;
    // Read when the media control's end notice comes: the error of a play
    // that ended in failure, and whether the play heard any sample.
    virtual int mediaFailure() const;
    virtual bool mediaHeardAny() const { return true; }
    // The loaded file's length in milliseconds (the media control's).
    virtual int64_t mediaLengthMs() const = 0;
    // The one box of a run that found nothing it could play: `path` could
    // not be played, for the control's error `error`.
    virtual void tellUnplayable(const QString &path, int error) = 0;
};

class JukeBoxRun {
public:
    static constexpr int FirstFrame = 101; // animation icons 101 to 108
    static constexpr int EndFrame = 109;   // one past the last
    static constexpr int IdleIcon = 112;
    // The least a pass must last to go on to the next.
    static constexpr int64_t AudibleSpanMs = 100;

    JukeBoxRun(shared::MainWindowHost &main, JukeBoxFace &face);

    // The load's part that is the run's: entry 0 selected (a one-entry
    // playlist disables PREV and NEXT for good), idle, the file name, the
    // main caption kept and set to the entry's path, "Open". The media
    // control's switches are set by the window before.
    void load();
    // The main window locked as the juke-box leaves it, and AnimFrame 101
    // with the idle icon shown.
    void lockAndRest();
    // The unload's part that is the run's: "Close" (no end handling
    // follows), the main window unlocked and its caption put back exactly.
    void unload();

    // ---- the transport buttons (the window plays the click sounds) ----
    void play();
    void stop();
    void rewind();
    void previous();
    void next();
    // A click on any option button: back to the start of the loaded file.
    void optionClicked();

    // The media control's done notice; acts only during a run: 1 ends the
    // track, 8 skips it.
    void done(int notifyCode);

    // Idle (false) or running (true): the timer, the icon and the enabled
    // state of the controls.
    void SetPlayingState(bool state);
    // Switches the controls whose state changed since the last call.
    void stabilize();

    // The animation timer's tick: the next frame, 109 wrapping to 101.
    void tick();

    // ---- the fields, for the window and tests ----
    int current() const { return m_current; }
    bool playing() const { return m_playing; }
    int startTrack() const { return m_startTrack; }
    int repeatCount() const { return m_repeatCount; }
    int animFrame() const { return m_animFrame; }
    const QString &savedMainCaption() const { return m_savedMainCaption; }

private:
    // Loads entry m_current: "Stop", "Close", file name, caption, "Open",
    // selection.
    void changeTrack();
    void advance();
    // "Play" on the loaded track during a run; a track that cannot play is
    // skipped.
    void playLoaded();
    // The end of the loaded track by the mode (also a skipped track's).
    void endOfTrack();
    // The end of a track completes a pass.
    bool endsPass() const;
    // A pass starts: nothing counted yet.
    void startPass();
    void trackFailed(int error);
    // The run stops with the one box, for the loaded track's `error`.
    void nothingToPlay(int error);
    QString captionFor(const QString &path) const;
    bool singleEntry() const;

    shared::MainWindowHost &m_main;
    JukeBoxFace &m_face;
    int m_current = 0;
    bool m_playing = false;
    int m_startTrack = 0;
    int m_repeatCount = 0;
    int m_animFrame = FirstFrame;
    QString m_savedMainCaption;
    RepeatMode m_runMode = RepeatMode::AllTracks; // of the run in progress
    std::array<bool, JukeControlCount> m_enabled{true, true, true, true, true, true, true, true, true};
    int m_openError = 0;  // of the loaded track's "Open"
    int m_unplayable = 0; // tracks skipped in a row during the run
    int64_t m_passMs = 0;    // the length of the pass's tracks that played to their end
    bool m_passByHand = false; // the user moved within the pass
};

} // namespace playback

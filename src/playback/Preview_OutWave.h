#pragma once
// The preview window: plays one playlist entry through the wave-out file
// player, with a position slider that follows playback every 100 ms and
// can be dragged, wound with FFWD and RWD held down or jumped to the
// markers; two buttons that set a selection; a seven-segment clock in two
// styles and two colours; and a balance slider.
//
// What the window guarantees beyond its steps:
// - it is a plain top-level window owned by the main window, not a dialog:
//   Escape does nothing; the close box runs the unload (without a click
//   sound); the window is deleted later, never while a handler of it runs;
// - while it is open the main window is locked through
//   shared::MainWindowHost; its unload gives it back, TagAll and the file
//   list's Play buttons by the host's one rule;
// - an entry the player cannot open shows the player's box and the window
//   unloads at once, without showing;
// - a drag ends at every release of the mouse, also back at its start; a
//   fast wind ends as its release would when the window loses activation,
//   the button loses focus or is disabled or hidden; a close request while
//   a wind is held is ignored;
// - a close request while the audio test converts is ignored too: the
//   unload would run beneath the conversion and destroy the processing
//   window's owner;
// - no mapping between seconds and frames divides by 0.
//
// The window shows and forwards: the transport's state and what it enables
// are the widget-free PreviewRun's, which the handlers hand their events to
// and which sees the slider and the player through the window
// (PreviewFace); the position and selection rules, the clock's bitmaps and
// the balance's volume word are PreviewModel's. Construction builds the
// controls (PreviewControls); load() is the window's load. Open it with
// ShowPreview(). UI thread only; the main window and the player outlive the
// window.

#include "platform/FocusKeeper.h"
#include "platform/core/PartialOutput.h"
#include "playback/AudioTest.h"
#include "playback/PreviewControls.h"
#include "playback/core/PreviewModel.h"
#include "playback/core/PreviewRun.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

namespace shared {
class MainWindowHost;
}

namespace playback {

class ClockDisplay;
class WavePlayer;
class Preview_OutWave;

// Opens the preview window on declare().InputFile (TrackSeconds long) over
// the main window, modeless, and returns at once; nullptr when the entry
// could not be opened (the window has shown the player's box and gone).
Preview_OutWave *ShowPreview(shared::MainWindowHost &main, WavePlayer &player);

class Preview_OutWave : public QWidget, private AudioTestWindow, private PreviewFace {
    Q_OBJECT
public:
    static constexpr int TimerIntervalMs = 100;

    Preview_OutWave(shared::MainWindowHost &main, WavePlayer &player);
    ~Preview_OutWave() override;

    // The load. False when the player could not open the entry: the window
    // has then unloaded (the main window as it was) and will be deleted.
    bool load();
    // The unload: stops silently, closes the file, gives the main window
    // back, puts the volume back to the middle, deletes the audio test's
    // file and saves the position. The window is deleted later.
    void unload();
    bool unloaded() const { return m_unloaded; }

    // ---- handlers ----
    void CloseForm_Click();
    void PlayAll_Click();
    void PlaySelection_Click();
    void Stop_It_Click();
    // The audio test (MakeTestFile): the selection converted into
    // "Preview.wav", which the window then shows and plays in place of the
    // entry. The window cannot be closed while the conversion runs.
    void AudioTest_Click();
    void Timer1_Timer();
    void Slider1_Scroll();
    void Slider1_Change();
    void Next_Marker_Click();
    void Previous_Marker_Click();
    void Begin_Selection_Click();
    void End_Selection_Click();
    void DisplayHL_Change();
    void Balance_Scroll();
    // Home sets the balance to its Min, End to its Max, then Scroll.
    void Balance_KeyUp(int key);
    // Draws the clock from the position slider (Timing, ClockText, cells).
    void UpdateClock();

    // ---- the window's fields beside the run's ----
    int32_t Volume = 0;
    int32_t LeftVolume = 0;
    int32_t RightVolume = 0;
    QString ClockText;
    int ClockStyle = 0;

    // The transport's state and decisions.
    const PreviewRun &run() const { return m_run; }

    // The eight bitmap numbers the clock cells show (0 while a cell still
    // shows its design picture).
    const std::array<int, 8> &clockCells() const { return m_cellBitmaps; }

    // ---- controls, by the names the program uses ----
    using Controls = PreviewControls;
    const Controls &ui() const { return m_ui; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectControls();
    void lockMainWindow();
    void unlockMainWindow();
    // The status text of `file`, TrackSeconds long.
    void showStatus(const QString &file);
    // The clock at `seconds`, coloured by the slider's value.
    void showClock(int64_t seconds);
    // "SEL" under the clock in selection mode, else nothing (and hidden).
    void showSelectionMark(bool selection);
    // A press of FFWD or RWD: clicks and winds unless a wind is held already.
    void windDown(Wind wind);
    void savePosition();

    // ---- AudioTestWindow ----
    QWidget *widget() override { return this; }
    TestSelection selection() const override;
    int64_t entrySampleCount() const override;
    void disableForTest() override;
    bool openTestFile(const QString &path) override;
    void showTestFile() override;
    void unloadAfterTest() override;
    void keepTestFile(const QString &path) override;

    // ---- PreviewFace ----
    PreviewPosition sliderPosition() const override;
    void setSliderValue(int32_t value) override;
    void setSliderSelection(int32_t selStart, int32_t selLength) override;
    void enableControl(PreviewControl control, bool enabled) override;
    void controlsSwitching(const std::vector<PreviewControl> &leaving) override;
    void controlsSwitched(bool held) override;
    QWidget *controlWidget(PreviewControl control) const;
    void setTimerRunning(bool running) override;
    void showWindButtonDown(Wind wind, bool down) override;
    void updateClock() override { UpdateClock(); }
    void showClockAt(int64_t seconds) override;
    bool deviceOpen() const override;
    bool deviceLost() const override;
    bool startPlayback() override;
    void stopPlayback() override;
    void seekFrame(int64_t frame) override;
    int64_t playFrame() const override;
    int64_t sampleCount() const override;

    shared::MainWindowHost &m_main;
    WavePlayer &m_player;
    Controls m_ui;
    platform::FocusKeeper m_focus{*this};
    PreviewRun m_run{*this};
    std::array<int, 8> m_cellBitmaps{};
    // The audio test's result, held (a kill leaves it to the next start's
    // clean-up) and deleted at unload; the only file the window deletes.
    platform::RecordedFile m_testFile;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_mainLocked = false;
    bool m_placedAtSaved = false;
    bool m_shownOnce = false;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace playback

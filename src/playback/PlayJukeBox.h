#pragma once
// The juke-box window: plays the main window's playlist through its own
// media control, with rewind, play, stop, previous and next track, a
// progress bar, an animated icon and three repeat modes (one track N
// times, all tracks N times through, a continuous loop).
//
// A plain top-level window owned by the main window (not a dialog). While
// it is open the main window is locked (its lists, its playlist commands,
// its menus and the about box's button; not the configuration button nor
// the output choices) and its caption names the loaded file; closing the
// window (its close box) gives both back, saves its position in twips
// ("JukeTop", "JukeLeft") and plays the click sound last. Escape presses
// Stop, with its click sound. The window deletes itself later, never while
// one of its handlers runs.
//
// The decisions of a run are JukeBoxRun's; this class builds the controls,
// reads the options and counts, plays the click sounds (none while
// SilentCall is set), follows the media control's notices and shows the
// position and the animation. With PostProcessRefresh set when it opens
// (the end of an AutoLoad run), it starts playing by itself, silently.
//
// UI thread only. The main window must outlive the juke-box.

#include "playback/JukeBoxRun.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

namespace controls {
class ProgressBar;
}

namespace platform {
class MediaControl;
}

namespace shared {
class MainWindowHost;
}

namespace playback {

class PlayJukeBox : public QWidget {
    Q_OBJECT
public:
    struct Controls {
        QGroupBox *Frame = nullptr;
        QPushButton *BTN_REW = nullptr;
        QPushButton *BTN_PLAY = nullptr;
        QPushButton *BTN_STOP = nullptr;
        QPushButton *BTN_PREV = nullptr;
        QPushButton *BTN_NEXT = nullptr;
        QLabel *Animation = nullptr;
        controls::ProgressBar *ProgressBar = nullptr;
        QGroupBox *FrameOptions = nullptr;
        QRadioButton *RepeatLoop = nullptr;
        QRadioButton *RepeatAll = nullptr;
        QRadioButton *RepeatSong = nullptr;
        QLabel *X1 = nullptr;
        QLabel *X2 = nullptr;
        QComboBox *RepeatAll_Value = nullptr;
        QComboBox *RepeatSong_Value = nullptr;
        QLabel *LblFois1 = nullptr;
        QLabel *LblFois2 = nullptr;
        QTimer *Timing = nullptr;
    };

    // Makes the window's media control (tests give one on a fake sound
    // layer, or a recording one); empty: one on the program's layer.
    using MediaMaker = std::function<platform::MediaControl *()>;

    // Opens the juke-box over `main` (whose playlist is not empty and whose
    // files exist): loads it and shows it. An open one is brought to the
    // front.
    static PlayJukeBox *open(shared::MainWindowHost &main, const MediaMaker &makeMedia = {});

    // The window before its load (open() loads it).
    PlayJukeBox(shared::MainWindowHost &main, const MediaMaker &makeMedia);
    ~PlayJukeBox() override;

    const Controls &ui() const { return m_ui; }
    platform::MediaControl &media() { return *m_media; }
    const JukeBoxRun &run() const { return *m_run; }

    // ---- handlers ----
    void BTN_PLAY_Click();
    void BTN_STOP_Click();
    void BTN_REW_Click();
    void BTN_PREV_Click();
    void BTN_NEXT_Click();
    void RepeatLoop_Click();
    void RepeatAll_Click();
    void RepeatSong_Click();
    void RepeatAll_Value_Click();
    void RepeatSong_Value_Click();
    void MCI_Done(int notifyCode);
    void MCI_StatusUpdate();
    void Timing_Timer();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Face;
    void buildControls();
    void load();
    void unload();
    void clickSound();
    void optionClick();
    void countChosen(QComboBox *list, QRadioButton *option, QLabel *label);

    shared::MainWindowHost &m_main;
    Controls m_ui;
    platform::MediaControl *m_media = nullptr; // a child
    std::unique_ptr<Face> m_face;
    std::unique_ptr<JukeBoxRun> m_run;
    bool m_silentCall = false;
    bool m_unloaded = false;
};

} // namespace playback

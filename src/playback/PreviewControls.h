#pragma once
// The preview window's controls as designed: their rectangles, pictures and
// ranges, and their texts in the interface language. The window owns them;
// the preview window's handlers and the run's face are not here.

#include <QtGlobal>

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTimer;
class QWidget;

namespace controls {
class Label3D;
class SelectionSlider;
} // namespace controls

namespace playback {

class ClockDisplay;

// The preview window's controls, by the names the program uses; the window
// owns them.
struct PreviewControls {
    QPushButton *Previous_Marker = nullptr;
    QPushButton *Next_Marker = nullptr;
    QPushButton *PlayAll = nullptr;
    QPushButton *Stop_It = nullptr;
    QPushButton *PlaySelection = nullptr;
    QPushButton *Begin_Selection = nullptr;
    QPushButton *End_Selection = nullptr;
    QPushButton *AudioTest = nullptr;
    QPushButton *CloseForm = nullptr;
    QPushButton *RWD = nullptr;
    QPushButton *FFWD = nullptr;
    controls::SelectionSlider *Slider1 = nullptr;
    controls::SelectionSlider *Balance = nullptr;
    controls::SelectionSlider *DisplayHL = nullptr;
    QTimer *Timer1 = nullptr;
    QLabel *Timing = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QGroupBox *Frame2 = nullptr;
    QGroupBox *Frame3 = nullptr;
    ClockDisplay *Clock = nullptr;   // holds the cells; its accessible name is ClockText
    std::array<QLabel *, 8> Cells{}; // DH, UH, SEP1, DM, UM, SEP2, DS, US
    controls::Label3D *Label3DLeft = nullptr;
    controls::Label3D *Label3DRight = nullptr;
};

// Builds every control on `window` (fixed to its design size), the clock's
// cells showing their design pictures and the timer at `timerIntervalMs`.
void buildPreviewControls(QWidget &window, PreviewControls &ui, int timerIntervalMs);

// The tool tips (which name the buttons for screen readers too), the
// sliders' names, the clock's frame and the balance's captions.
void namePreviewControls(const PreviewControls &ui);

// Gives the track time slider the accessible description that states its
// selection's start and end ("Selection from 00:00:05 to 00:00:12"), none
// while it shows no selection. Called whenever the selection changes.
void describeSelection(controls::SelectionSlider &slider);

} // namespace playback

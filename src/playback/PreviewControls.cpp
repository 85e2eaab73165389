/*
 * Lays out the preview window's controls at fixed pixel positions and gives them their texts. The
 * window's constructor calls buildPreviewControls first, which fills the PreviewControls struct
 * with widgets parented to the window or to one of its three frames. Handlers are connected only
 * afterwards, so the starting values set here run none of them. During loading namePreviewControls
 * adds the language-dependent texts through those pointers, so it must come after the build.
 * describeSelection serves both: it is hooked to the slider's selection signal and is also called
 * once when the texts are set.
 */
#include "playback/PreviewControls.h"

#include "controls/Label3D.h"
#include "controls/SelectionSlider.h"
#include "playback/ClockDisplay.h"
#include "platform/core/Rounding.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"
#include "shared/core/TextNumbers.h"
#include "shared/core/TimeText.h"

#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <utility>

namespace playback {

namespace {

using shared::GetLocalString;
namespace txt = shared::txt;

// Window, frame and control rectangles, in pixels.
constexpr int WindowWidth = 440;
constexpr int WindowHeight = 238;
constexpr int ButtonSize = 32;
constexpr int DigitWidth = 16;
constexpr int ColonWidth = 6;
constexpr int CellHeight = 29;

// Builds the resource path from the bare name, so "play" becomes ":/preview/play.png". A name
// absent from the resources gives a null pixmap and no error, which would show as a blank button
// or cell.
QPixmap previewPicture(const char *name)
{
    return QPixmap(QStringLiteral(":/preview/%1.png").arg(QString::fromLatin1(name)));
}

// Names `control` and puts it on its design rectangle.
template <class T>
T *placed(T *control, const char *name, const QRect &rect)
{
    // The rectangle is relative to the control's parent, so a control inside a frame is measured
    // from that frame's corner, not the window's. The control comes back with its own type, so
    // creation and placement fit in one assignment.
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(rect);
    return control;
}

} // namespace

void describeSelection(controls::SelectionSlider &slider)
{
    // With the range switched off the old description is cleared, or a screen reader would go on
    // stating a selection that is not shown.
    if (!slider.SelectRange()) {
        slider.setAccessibleDescription(QString());
        return;
    }
    // The slider's steps as whole seconds of the file, as the clock shows them.
    const int64_t steps = slider.maximum();
    // Scales a slider step to seconds, rounded to the nearest: with 100 steps over a 250 second
    // file, step 50 gives 50 * 250 / 100 = 125, read as 00:02:05. The 64-bit value keeps the
    // product from overflowing, and a slider with no steps gives 0 instead of a division by zero.
    const auto hms = [steps](int64_t value) {
        return shared::formatHms(steps > 0 ? platform::nearestRatio(value * shared::declare().TrackSeconds, steps) : 0);
    };
    const int64_t start = slider.SelStart();
    // The slider keeps a start and a length, so the end is their sum: start 5 and length 7 end at
    // step 12.
    slider.setAccessibleDescription(GetLocalString(txt::SelectionFrom) + hms(start) + GetLocalString(txt::SelectionTo)
                                    + hms(start + slider.SelLength()));
}

void buildPreviewControls(QWidget &window, PreviewControls &ui, int timerIntervalMs)
{
    // No layout manager is used; the fixed size is what keeps the absolute rectangles below valid.
    window.setFixedSize(WindowWidth, WindowHeight);

    ui.Frame1 = placed(new QGroupBox(&window), "Frame1", {6, 2, 428, 112});

    ui.Slider1 = placed(new controls::SelectionSlider(Qt::Horizontal, ui.Frame1), "Slider1", {8, 10, 412, 40});
    // A provisional range; loading a file sets the maximum to its length in seconds.
    ui.Slider1->setRange(0, 100);
    ui.Slider1->SelectRange(true);
    ui.Slider1->TickMarks(QSlider::TicksBelow);
    // The selection is drawn on the groove; a screen reader is told its
    // times whenever it changes.
    controls::SelectionSlider *slider = ui.Slider1;
    // The lambda holds its own copy of the pointer, and the slider is also the connection's
    // context, so the connection ends with the slider.
    QObject::connect(slider, &controls::SelectionSlider::selectionChanged, slider,
                     [slider] { describeSelection(*slider); });

    const auto makeButton = [&ui](const char *name, const char *picture, int x) {
        auto *b = placed(new QPushButton(ui.Frame1), name, {x, 62, ButtonSize, ButtonSize});
        b->setIcon(QIcon(previewPicture(picture)));
        b->setIconSize(QSize(16, 16));
        b->setAutoDefault(false);
        return b;
    };
    // Each button starts 36 pixels after the last, with 8 more before the selection pair and
    // before the audio test: 8, 44, 80, 116, 152, 188, 224, then 268, 304, then 348. Creation
    // order is also Qt's default Tab order, so moving a line changes both.
    int x = 8;
    const int step = ButtonSize + 4;
    ui.Previous_Marker = makeButton("Previous_Marker", "previous_marker", x);
    ui.RWD = makeButton("RWD", "rwd", x += step);
    ui.PlayAll = makeButton("PlayAll", "play", x += step);
    ui.PlaySelection = makeButton("PlaySelection", "play_selection", x += step);
    ui.Stop_It = makeButton("Stop_It", "stop", x += step);
    ui.FFWD = makeButton("FFWD", "ffwd", x += step);
    ui.Next_Marker = makeButton("Next_Marker", "next_marker", x += step);
    ui.Begin_Selection = makeButton("Begin_Selection", "begin_selection", x += step + 8);
    ui.End_Selection = makeButton("End_Selection", "end_selection", x += step);
    ui.AudioTest = makeButton("AudioTest", "audio_test", x += step + 8);
    // Placed by hand so that its right edge, 388 + 32 = 420, meets the slider's, 8 + 412.
    ui.CloseForm = makeButton("CloseForm", "close", 388);

    ui.Frame2 = placed(new QGroupBox(&window), "Frame2", {6, 118, 200, 92});
    // Six digits and two colons: 6 * 16 + 2 * 6 = 108 pixels, exactly what the cells fill.
    ui.Clock = placed(new ClockDisplay(ui.Frame2), "ClockText", {12, 24, 6 * DigitWidth + 2 * ColonWidth, CellHeight});
    const char *const cellNames[8] = {"DH", "UH", "SEP1", "DM", "UM", "SEP2", "DS", "US"};
    const QPixmap designDigit = previewPicture("design_digit");
    const QPixmap designColon = previewPicture("design_colon");
    // The cells lie edge to edge, each after the one before it.
    int left = 0;
    // The order is a contract: the window later draws the clock by writing picture i into cell i.
    // The left edges come out at 0, 16, 32, 38, 54, 70, 76 and 92.
    for (size_t i = 0; i < ui.Cells.size(); ++i) {
        const bool colon = i == 2 || i == 5;
        const int width = colon ? ColonWidth : DigitWidth;
        auto *cell = placed(new QLabel(ui.Clock), cellNames[i], {left, 0, width, CellHeight});
        cell->setPixmap(colon ? designColon : designDigit);
        left += width;
        ui.Cells[i] = cell;
    }
    ui.Timing = placed(new QLabel(ui.Frame2), "Timing", {12, 60, 60, 20});
    ui.DisplayHL = placed(new controls::SelectionSlider(Qt::Vertical, ui.Frame2), "DisplayHL", {150, 16, 30, 66});
    ui.DisplayHL->setRange(0, 1);
    ui.DisplayHL->setPageStep(1);
    // Position 1 is the plain digit style and 0 the dim one; it matches the style the window sets
    // on loading.
    ui.DisplayHL->setValue(1);

    ui.Frame3 = placed(new QGroupBox(&window), "Frame3", {212, 118, 222, 92});
    ui.Label3DLeft = placed(new controls::Label3D(ui.Frame3), "Label3DLeft", {6, 14, 70, 18});
    ui.Label3DLeft->ForeColor(0x00808080u);
    ui.Label3DRight = placed(new controls::Label3D(ui.Frame3), "Label3DRight", {146, 14, 70, 18});
    ui.Label3DRight->ForeColor(0x00808080u);
    ui.Balance = placed(new controls::SelectionSlider(Qt::Horizontal, ui.Frame3), "Balance", {8, 36, 206, 44});
    ui.Balance->setRange(-10, 10);
    ui.Balance->setSingleStep(1);
    ui.Balance->setPageStep(2);
    ui.Balance->setValue(0);
    ui.Balance->TickMarks(QSlider::TicksBothSides);
    // Marks at every second step, so one page step moves the balance from one mark to the next.
    ui.Balance->TickFrequency(2);

    ui.StatusBar1 = placed(new QStatusBar(&window), "StatusBar1", {0, WindowHeight - 24, WindowWidth, 24});
    ui.StatusBar1->setSizeGripEnabled(false);

    ui.Timer1 = new QTimer(&window);
    ui.Timer1->setObjectName(QStringLiteral("Timer1"));
    // Only the interval is set; the timer stays idle until the window starts it.
    ui.Timer1->setInterval(timerIntervalMs);
}

void namePreviewControls(const PreviewControls &ui)
{
    const std::pair<QPushButton *, int> tips[] = {
        {ui.Previous_Marker, txt::PreviousMarker},
        {ui.Next_Marker, txt::NextMarker},
        {ui.PlayAll, txt::Play},
        {ui.Stop_It, txt::StopPlaying},
        {ui.PlaySelection, txt::PlaySelection},
        {ui.Begin_Selection, txt::SetBeginMarker},
        {ui.End_Selection, txt::SetEndMarker},
        {ui.AudioTest, txt::AudioTest},
        {ui.CloseForm, txt::Close},
        {ui.FFWD, txt::FastForward},
        {ui.RWD, txt::FastRewind},
    };
    for (const auto &[button, text] : tips) {
        button->setToolTip(GetLocalString(text));
        // Read back from the tool tip just set, so the two texts cannot differ.
        button->setAccessibleName(button->toolTip());
    }

    ui.Slider1->setAccessibleName(GetLocalString(txt::TrackTime));
    // The signal fires only when a selection changes, so the first description has to be made
    // here.
    describeSelection(*ui.Slider1);
    ui.Balance->setAccessibleName(GetLocalString(txt::Left) + QStringLiteral("/") + GetLocalString(txt::Right));
    // The switch is named by what it chooses, not by the frame it stands in.
    ui.DisplayHL->setToolTip(GetLocalString(txt::ClockDigitStyle));
    ui.DisplayHL->setAccessibleName(ui.DisplayHL->toolTip());

    ui.Frame2->setTitle(GetLocalString(txt::Timer));
    // The balance's captions (the clock's cells were placed side by side
    // when built).
    ui.Label3DLeft->Caption(GetLocalString(txt::Left));
    ui.Label3DRight->Caption(GetLocalString(txt::Right));
}

} // namespace playback

#include "playback/PreviewControls.h"

#include "controls/Label3D.h"
#include "controls/SelectionSlider.h"
#include "playback/ClockDisplay.h"
#include "shared/core/Language.h"
#include "shared/core/TextNumbers.h"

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

QPixmap previewPicture(const char *name)
{
    return QPixmap(QStringLiteral(":/preview/%1.png").arg(QString::fromLatin1(name)));
}

} // namespace

void buildPreviewControls(QWidget &window, PreviewControls &ui, int timerIntervalMs)
{
    window.setFixedSize(WindowWidth, WindowHeight);

    ui.Frame1 = new QGroupBox(&window);
    ui.Frame1->setObjectName(QStringLiteral("Frame1"));
    ui.Frame1->setGeometry(6, 2, 428, 112);

    ui.Slider1 = new controls::SelectionSlider(Qt::Horizontal, ui.Frame1);
    ui.Slider1->setObjectName(QStringLiteral("Slider1"));
    ui.Slider1->setGeometry(8, 10, 412, 40);
    ui.Slider1->setRange(0, 100);
    ui.Slider1->SelectRange(true);
    ui.Slider1->TickMarks(QSlider::TicksBelow);

    const auto makeButton = [&ui](const char *name, const char *picture, int x) {
        auto *b = new QPushButton(ui.Frame1);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(QIcon(previewPicture(picture)));
        b->setIconSize(QSize(16, 16));
        b->setGeometry(x, 62, ButtonSize, ButtonSize);
        b->setAutoDefault(false);
        return b;
    };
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
    ui.CloseForm = makeButton("CloseForm", "close", 388);

    ui.Frame2 = new QGroupBox(&window);
    ui.Frame2->setObjectName(QStringLiteral("Frame2"));
    ui.Frame2->setGeometry(6, 118, 200, 92);
    ui.Clock = new ClockDisplay(ui.Frame2);
    ui.Clock->setObjectName(QStringLiteral("ClockText"));
    ui.Clock->setGeometry(12, 24, 6 * DigitWidth + 2 * ColonWidth, CellHeight);
    const char *const cellNames[8] = {"DH", "UH", "SEP1", "DM", "UM", "SEP2", "DS", "US"};
    const QPixmap designDigit = previewPicture("design_digit");
    const QPixmap designColon = previewPicture("design_colon");
    // The cells lie edge to edge, each after the one before it.
    int left = 0;
    for (size_t i = 0; i < ui.Cells.size(); ++i) {
        const bool colon = i == 2 || i == 5;
        auto *cell = new QLabel(ui.Clock);
        cell->setObjectName(QString::fromLatin1(cellNames[i]));
        const int width = colon ? ColonWidth : DigitWidth;
        cell->setGeometry(left, 0, width, CellHeight);
        cell->setPixmap(colon ? designColon : designDigit);
        left += width;
        ui.Cells[i] = cell;
    }
    ui.Timing = new QLabel(ui.Frame2);
    ui.Timing->setObjectName(QStringLiteral("Timing"));
    ui.Timing->setGeometry(12, 60, 60, 20);
    ui.DisplayHL = new controls::SelectionSlider(Qt::Vertical, ui.Frame2);
    ui.DisplayHL->setObjectName(QStringLiteral("DisplayHL"));
    ui.DisplayHL->setGeometry(150, 16, 30, 66);
    ui.DisplayHL->setRange(0, 1);
    ui.DisplayHL->setPageStep(1);
    ui.DisplayHL->setValue(1);

    ui.Frame3 = new QGroupBox(&window);
    ui.Frame3->setObjectName(QStringLiteral("Frame3"));
    ui.Frame3->setGeometry(212, 118, 222, 92);
    ui.Label3DLeft = new controls::Label3D(ui.Frame3);
    ui.Label3DLeft->setObjectName(QStringLiteral("Label3DLeft"));
    ui.Label3DLeft->setGeometry(6, 14, 70, 18);
    ui.Label3DLeft->ForeColor(0x00808080u);
    ui.Label3DRight = new controls::Label3D(ui.Frame3);
    ui.Label3DRight->setObjectName(QStringLiteral("Label3DRight"));
    ui.Label3DRight->setGeometry(146, 14, 70, 18);
    ui.Label3DRight->ForeColor(0x00808080u);
    ui.Balance = new controls::SelectionSlider(Qt::Horizontal, ui.Frame3);
    ui.Balance->setObjectName(QStringLiteral("Balance"));
    ui.Balance->setGeometry(8, 36, 206, 44);
    ui.Balance->setRange(-10, 10);
    ui.Balance->setSingleStep(1);
    ui.Balance->setPageStep(2);
    ui.Balance->setValue(0);
    ui.Balance->TickMarks(QSlider::TicksBothSides);
    ui.Balance->TickFrequency(2);

    ui.StatusBar1 = new QStatusBar(&window);
    ui.StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    ui.StatusBar1->setSizeGripEnabled(false);
    ui.StatusBar1->setGeometry(0, WindowHeight - 24, WindowWidth, 24);

    ui.Timer1 = new QTimer(&window);
    ui.Timer1->setObjectName(QStringLiteral("Timer1"));
    ui.Timer1->setInterval(timerIntervalMs);
}

void namePreviewControls(const PreviewControls &ui)
{
    const std::pair<QPushButton *, int> tips[] = {
        {ui.Previous_Marker, txt::PreviousMarker}, {ui.Next_Marker, txt::NextMarker},
        {ui.PlayAll, txt::Play},                   {ui.Stop_It, txt::StopPlaying},
        {ui.PlaySelection, txt::PlaySelection},    {ui.Begin_Selection, txt::SetBeginMarker},
        {ui.End_Selection, txt::SetEndMarker},     {ui.AudioTest, txt::AudioTest},
        {ui.CloseForm, txt::Close},                {ui.FFWD, txt::FastForward},
        {ui.RWD, txt::FastRewind},
    };
    for (const auto &[button, text] : tips) {
        button->setToolTip(GetLocalString(text));
        button->setAccessibleName(button->toolTip());
    }

    ui.Slider1->setAccessibleName(GetLocalString(txt::TrackTime));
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

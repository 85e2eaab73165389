#include "playback/Preview_OutWave.h"

#include "controls/Hosting.h"
#include "controls/SelectionSlider.h"
#include "platform/WindowPlacement.h"
#include "platform/core/FileSystem.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/Rounding.h"
#include "platform/core/Twips.h"
#include "playback/ClockDisplay.h"
#include "playback/MainLock.h"
#include "playback/WavePlayer.h"
#include "shared/FallbackFont.h"
#include "shared/Resources.h"
#include "shared/WindowRegistry.h"
#include "shared/core/Declare.h"
#include "shared/core/FileUtils.h"
#include "shared/core/Language.h"
#include "shared/core/MainWindowHost.h"
#include "shared/core/SoundUtils.h"
#include "shared/core/TextNumbers.h"
#include "shared/core/TimeText.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace playback {

namespace {

using shared::GetLocalString;
namespace txt = shared::txt;

} // namespace

// ---------------------------------------------------------------- opening

Preview_OutWave *ShowPreview(shared::MainWindowHost &main, WavePlayer &player)
{
    // Before the window exists, so that a screen reader meets it as a window.
    controls::installControlAccessibility();
    auto *window = new Preview_OutWave(main, player);
    if (!window->load())
        return nullptr; // unloaded; deleted later
    // The window the user works in now: it takes the keyboard.
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

Preview_OutWave::Preview_OutWave(shared::MainWindowHost &main, WavePlayer &player)
    : QWidget(main.widget(), Qt::Window)
    , m_main(main)
    , m_player(player)
{
    setObjectName(QStringLiteral("Preview_OutWave"));
    buildPreviewControls(*this, m_ui, TimerIntervalMs);
    connectControls();
}

Preview_OutWave::~Preview_OutWave()
{
    if (shared::windows().PreviewWindow == this)
        shared::windows().PreviewWindow = nullptr;
}

void Preview_OutWave::connectControls()
{
    const Controls &ui = m_ui;
    const auto onClick = [this](QPushButton *button, void (Preview_OutWave::*handler)()) {
        connect(button, &QPushButton::clicked, this, handler);
    };
    onClick(ui.Previous_Marker, &Preview_OutWave::Previous_Marker_Click);
    onClick(ui.Next_Marker, &Preview_OutWave::Next_Marker_Click);
    onClick(ui.PlayAll, &Preview_OutWave::PlayAll_Click);
    onClick(ui.Stop_It, &Preview_OutWave::Stop_It_Click);
    onClick(ui.PlaySelection, &Preview_OutWave::PlaySelection_Click);
    onClick(ui.Begin_Selection, &Preview_OutWave::Begin_Selection_Click);
    onClick(ui.End_Selection, &Preview_OutWave::End_Selection_Click);
    onClick(ui.AudioTest, &Preview_OutWave::AudioTest_Click);
    onClick(ui.CloseForm, &Preview_OutWave::CloseForm_Click);
    // FFWD and RWD act on the left mouse button's press and release alone
    // (eventFilter), never on clicked(): Space must not wind.
    for (QPushButton *b : {ui.FFWD, ui.RWD})
        b->installEventFilter(this);
    ui.Balance->installEventFilter(this);

    connect(ui.Timer1, &QTimer::timeout, this, &Preview_OutWave::Timer1_Timer);
    connect(ui.Slider1, &controls::SelectionSlider::Scroll, this, &Preview_OutWave::Slider1_Scroll);
    connect(ui.Slider1, &controls::SelectionSlider::Change, this, &Preview_OutWave::Slider1_Change);
    connect(ui.DisplayHL, &controls::SelectionSlider::Change, this, &Preview_OutWave::DisplayHL_Change);
    connect(ui.Balance, &controls::SelectionSlider::Scroll, this, &Preview_OutWave::Balance_Scroll);
}

// ---------------------------------------------------------------- load and unload

bool Preview_OutWave::load()
{
    shared::Declare &d = shared::declare();
    const Controls &ui = m_ui;

    // The font, then the saved place (or the centre).
    shared::ApplyFallbackFont(this);
    m_placedAtSaved =
        platform::placeWindow(*this, platform::isPositionSet(d.PreviewLeft, d.PreviewTop), d.PreviewLeft, d.PreviewTop);

    // The entry at its first frame. One the player cannot open has shown
    // its box: nothing to preview.
    m_player.HookWaveWindow(this);
    m_player.OpenWaveFile(d.InputFile);
    if (!m_player.isFileOpen()) {
        unload();
        return false;
    }
    m_player.SeekSample(0);
    shared::windows().PreviewWindow = this;

    // The texts in the interface language, the caption.
    namePreviewControls(ui);
    setWindowTitle(QStringLiteral(" ") + d.AppTitle + QStringLiteral(" - ") + GetLocalString(txt::TrialRun));

    // The file and its length.
    showStatus(d.InputFile);

    // The position slider over the whole file.
    ui.Slider1->setMaximum(d.TrackSeconds);
    ui.Slider1->setSingleStep(1);
    ui.Slider1->setPageStep(5);
    ui.Slider1->TickFrequency(tickFrequencyFor(d.TrackSeconds));

    lockMainWindow();

    // No "SEL"; both channels at full volume.
    showSelectionMark(false);
    m_player.SetVolume(MiddleVolume);
    Volume = FullChannelVolume;
    LeftVolume = RightVolume = FullChannelVolume;

    // The clock's cells keep their design (every segment dim) until it is
    // first drawn; a screen reader reads the position the load sets, the
    // start of the file.
    ui.Clock->setText(shared::formatHms(0));

    // No selection yet: nothing to play or test.
    m_run.load(d.TrackSeconds);
    ClockStyle = ClockStylePlain;
    m_loaded = true;
    return true;
}

void Preview_OutWave::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;

    // Sound stopped without a click, the file closed, the main window given
    // back, the volume in the middle whatever the balance was.
    if (m_player.IsWaveOutOpen())
        m_run.stop();
    m_ui.Timer1->stop();
    m_player.CloseWaveFile();
    unlockMainWindow();
    m_player.SetVolume(MiddleVolume);
    // The audio test's file lives only as long as the window: the very file
    // its test made, never another "Preview.wav" (or "PREVIEW.WAV") that
    // the work folder holds.
    (void)m_testFile.remove();
    if (m_loaded)
        savePosition();

    if (shared::windows().PreviewWindow == this)
        shared::windows().PreviewWindow = nullptr;
    hide();
    deleteLater();
}

void Preview_OutWave::savePosition()
{
    shared::Declare &d = shared::declare();
    const QPoint frame = frameGeometry().topLeft();
    d.PreviewTop = platform::pixelsToTwips(frame.y());
    d.PreviewLeft = platform::pixelsToTwips(frame.x());
    platform::RegistryStore::SaveNumber(QStringLiteral("WindowsPos"), QStringLiteral("PreviewTop"), d.PreviewTop);
    platform::RegistryStore::SaveNumber(QStringLiteral("WindowsPos"), QStringLiteral("PreviewLeft"), d.PreviewLeft);
}

void Preview_OutWave::lockMainWindow()
{
    // The about box's button stays usable beside the preview.
    playback::lockMainWindow(m_main, false);
    m_mainLocked = true;
}

void Preview_OutWave::unlockMainWindow()
{
    if (!m_mainLocked)
        return;
    m_mainLocked = false;
    playback::unlockMainWindow(m_main);
}

void Preview_OutWave::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The frame is known only once shown: centre again with it.
    if (!m_shownOnce && !m_placedAtSaved)
        platform::centreOnPrimaryScreen(*this);
    m_shownOnce = true;
}

void Preview_OutWave::closeEvent(QCloseEvent *event)
{
    // Closing beneath a held wind would pull the window from under its loop,
    // and beneath the audio test's conversion, from under the processing
    // window it owns.
    if (!m_run.mayClose()) {
        event->ignore();
        return;
    }
    event->accept();
    unload();
}

void Preview_OutWave::CloseForm_Click()
{
    shared::PlaySoundFile();
    if (!m_run.keyHeld())
        unload();
}

// ---------------------------------------------------------------- handlers

void Preview_OutWave::PlayAll_Click()
{
    shared::PlaySoundFile();
    m_run.playAll();
}

void Preview_OutWave::PlaySelection_Click()
{
    shared::PlaySoundFile();
    m_run.playSelection();
}

void Preview_OutWave::Stop_It_Click()
{
    shared::PlaySoundFile();
    m_run.stop();
}

void Preview_OutWave::AudioTest_Click()
{
    shared::PlaySoundFile();
    m_run.runTest([this] { MakeTestFile(*this, m_main); });
}

void Preview_OutWave::Timer1_Timer()
{
    m_run.tick();
}

void Preview_OutWave::Slider1_Scroll()
{
    m_run.sliderScrolled();
}

void Preview_OutWave::Slider1_Change()
{
    m_run.sliderChanged();
}

void Preview_OutWave::Next_Marker_Click()
{
    shared::PlaySoundFile();
    m_run.nextMarker();
}

void Preview_OutWave::Previous_Marker_Click()
{
    shared::PlaySoundFile();
    m_run.previousMarker();
}

void Preview_OutWave::Begin_Selection_Click()
{
    shared::PlaySoundFile();
    m_run.beginSelection();
}

void Preview_OutWave::End_Selection_Click()
{
    shared::PlaySoundFile();
    m_run.endSelection();
}

void Preview_OutWave::windDown(Wind wind)
{
    // A press while the other wind is held neither clicks nor winds.
    if (m_run.keyHeld())
        return;
    shared::PlaySoundFile();
    m_run.windDown(wind);
}

// ---------------------------------------------------------------- the audio test's steps

TestSelection Preview_OutWave::selection() const
{
    return {m_ui.Slider1->SelStart(), m_ui.Slider1->SelLength(), m_run.duration()};
}

int64_t Preview_OutWave::entrySampleCount() const
{
    return m_player.GetSampleCount();
}

void Preview_OutWave::disableForTest()
{
    m_run.testStarted();
}

void Preview_OutWave::keepTestFile(const QString &path)
{
    m_testFile = platform::RecordedFile::adopt(platform::RecordedFile::Kind::AudioTest, path);
}

bool Preview_OutWave::openTestFile(const QString &path)
{
    m_player.CloseWaveFile();
    m_player.SetVolume(MiddleVolume);
    Volume = FullChannelVolume;
    LeftVolume = RightVolume = FullChannelVolume;
    m_player.OpenWaveFile(path);
    if (!m_player.isFileOpen())
        return false;
    m_player.SeekSample(0);
    return true;
}

void Preview_OutWave::showTestFile()
{
    const shared::Declare &d = shared::declare();
    const Controls &ui = m_ui;
    showStatus(d.OutputFile);
    // Set by code: neither slider runs its Scroll. SelStart and SelLength
    // stay as they were; hidden, they still place the markers and colour
    // the clock.
    ui.Slider1->setValue(0);
    ui.Balance->setValue(0);
    ui.Slider1->setMaximum(d.TrackSeconds);
    ui.Slider1->TickFrequency(tickFrequencyFor(d.TrackSeconds));
    ui.Slider1->SelectRange(false);
    m_run.testFileShown(d.TrackSeconds);
}

void Preview_OutWave::unloadAfterTest()
{
    unload();
}

void Preview_OutWave::showStatus(const QString &file)
{
    // A long path gives way in its middle so that the length stays in view;
    // the whole path is the bar's tool tip, the whole text its name for a
    // screen reader. The room is that which the bar gives a message: 6
    // pixels on the left, 12 on the right.
    const QString length = previewStatusLength(shared::declare().TrackSeconds);
    QStatusBar *bar = m_ui.StatusBar1;
    const QFontMetrics metrics(bar->font());
    const int room = bar->width() - 18 - metrics.horizontalAdvance(length) - 1;
    bar->showMessage(metrics.elidedText(file, Qt::ElideMiddle, std::max(room, 0)) + length);
    bar->setToolTip(file);
    bar->setAccessibleName(file + length);
}

// ---------------------------------------------------------------- the run's face

PreviewPosition Preview_OutWave::sliderPosition() const
{
    PreviewPosition p;
    p.Value = m_ui.Slider1->value();
    p.Min = m_ui.Slider1->minimum();
    p.SelStart = m_ui.Slider1->SelStart();
    p.SelLength = m_ui.Slider1->SelLength();
    return p;
}

void Preview_OutWave::setSliderValue(int32_t value)
{
    m_ui.Slider1->setValue(value);
}

void Preview_OutWave::setSliderSelection(int32_t selStart, int32_t selLength)
{
    m_ui.Slider1->SelStart(selStart);
    m_ui.Slider1->SelLength(selLength);
}

QWidget *Preview_OutWave::controlWidget(PreviewControl control) const
{
    using C = PreviewControl;
    const Controls &ui = m_ui;
    QWidget *const widgets[PreviewControlCount] = {
        ui.PlayAll,       ui.CloseForm, ui.PlaySelection, ui.AudioTest,   ui.Stop_It,         ui.Begin_Selection,
        ui.End_Selection, ui.FFWD,      ui.RWD,           ui.Next_Marker, ui.Previous_Marker, ui.Slider1,
    };
    static_assert(int(C::Slider1) == PreviewControlCount - 1);
    return widgets[int(control)];
}

void Preview_OutWave::enableControl(PreviewControl control, bool enabled)
{
    controlWidget(control)->setEnabled(enabled);
}

void Preview_OutWave::controlsSwitching(const std::vector<PreviewControl> &leaving)
{
    QList<QWidget *> widgets;
    for (const PreviewControl c : leaving)
        widgets << controlWidget(c);
    m_focus.beforeSwitch(widgets);
}

void Preview_OutWave::controlsSwitched(bool held)
{
    m_focus.afterSwitch(held);
}

void Preview_OutWave::setTimerRunning(bool running)
{
    if (running)
        m_ui.Timer1->start();
    else
        m_ui.Timer1->stop();
}

void Preview_OutWave::showWindButtonDown(Wind wind, bool down)
{
    (wind == Wind::Forward ? m_ui.FFWD : m_ui.RWD)->setDown(down);
}

void Preview_OutWave::showClockAt(int64_t seconds)
{
    showSelectionMark(m_run.selectionMode());
    showClock(seconds);
}

bool Preview_OutWave::deviceOpen() const
{
    return m_player.IsWaveOutOpen();
}

bool Preview_OutWave::deviceLost() const
{
    return m_player.lostWhilePlaying();
}

bool Preview_OutWave::startPlayback()
{
    return m_player.StartPlayback();
}

void Preview_OutWave::stopPlayback()
{
    m_player.StopPlayback();
}

void Preview_OutWave::seekFrame(int64_t frame)
{
    m_player.SeekSample(frame);
}

int64_t Preview_OutWave::playFrame() const
{
    return m_player.GetPlayPosition();
}

int64_t Preview_OutWave::sampleCount() const
{
    return m_player.GetSampleCount();
}

// ---------------------------------------------------------------- fast wind

void Preview_OutWave::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_run.abandonWind();
}

bool Preview_OutWave::eventFilter(QObject *watched, QEvent *event)
{
    const Controls &ui = m_ui;
    if (watched == ui.FFWD || watched == ui.RWD) {
        const Wind wind = watched == ui.FFWD ? Wind::Forward : Wind::Back;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            static_cast<QWidget *>(watched)->setFocus(Qt::MouseFocusReason);
            windDown(wind);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            m_run.windUp(wind);
            return true;
        }
        case QEvent::FocusOut:
        case QEvent::Hide:
            if (m_run.wind() == wind)
                m_run.abandonWind();
            break;
        case QEvent::EnabledChange:
            if (m_run.wind() == wind && !static_cast<QWidget *>(watched)->isEnabled())
                m_run.abandonWind();
            break;
        default: break;
        }
        return false;
    }
    if (watched == ui.Balance && event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat())
            Balance_KeyUp(key->key());
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- clock and balance

void Preview_OutWave::UpdateClock()
{
    const int max = m_ui.Slider1->maximum();
    const int64_t s =
        max > 0 ? platform::nearestRatio(int64_t(m_ui.Slider1->value()) * shared::declare().TrackSeconds, max) : 0;
    showSelectionMark(m_run.selectionMode());
    showClock(s);
}

void Preview_OutWave::showSelectionMark(bool selection)
{
    // Hidden while it shows nothing: a screen reader would read an empty
    // text under the clock.
    m_ui.Timing->setText(selection ? QStringLiteral("SEL") : QString());
    m_ui.Timing->setVisible(selection);
}

void Preview_OutWave::showClock(int64_t seconds)
{
    ClockText = shared::formatHms(seconds);
    const controls::SelectionSlider *slider = m_ui.Slider1;
    const bool yellow = clockIsYellow(slider->value(), slider->SelStart(), slider->SelLength());
    m_cellBitmaps = clockBitmaps(seconds, yellow, ClockStyle);
    for (size_t i = 0; i < m_cellBitmaps.size(); ++i)
        m_ui.Cells[i]->setPixmap(shared::resourceBitmap(m_cellBitmaps[i]));
    m_ui.Clock->setText(ClockText);
}

void Preview_OutWave::DisplayHL_Change()
{
    ClockStyle = m_ui.DisplayHL->value() == 0 ? ClockStyleDim : ClockStylePlain;
    UpdateClock();
}

void Preview_OutWave::Balance_Scroll()
{
    const ChannelVolumes v = balanceVolumes(m_ui.Balance->value(), m_ui.Balance->maximum(), Volume);
    LeftVolume = v.left;
    RightVolume = v.right;
    m_player.SetVolume(v.word());
}

void Preview_OutWave::Balance_KeyUp(int key)
{
    if (key == Qt::Key_Home)
        m_ui.Balance->setValue(m_ui.Balance->minimum());
    else if (key == Qt::Key_End)
        m_ui.Balance->setValue(m_ui.Balance->maximum());
    else
        return;
    Balance_Scroll();
}

} // namespace playback

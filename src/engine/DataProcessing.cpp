#include "engine/DataProcessing.h"

#include "controls/ProgressBar.h"
#include "engine/StepCaption.h"
#include "engine/core/Execute.h"
#include "platform/Modal.h"
#include "platform/WinColor.h"
#include "platform/WindowPlacement.h"
#include "platform/core/Clock.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/Twips.h"
#include "shared/FallbackFont.h"
#include "shared/WindowRegistry.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"
#include "shared/core/TextNumbers.h"
#include "shared/core/TimeText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace engine {

namespace txt = shared::txt;

namespace {
const char *const DesignCaption = "DSP - Digital Signal Processing";

// The bar is drawn at most this often (seconds): a repaint at every block
// of a fast disk cost a third of the conversion. The value itself is set at
// every progress point.
constexpr double BarRepaintInterval = 0.040;

platform::WinColor barColour(StepColour colour)
{
    return platform::winRgb(colour.red, colour.green, colour.blue);
}
} // namespace

double SteadyClock::seconds() const
{
    return platform::Clock::now();
}

// ---- window ---------------------------------------------------------------------------

DataProcessing::DataProcessing(MonotonicClock *clock)
    : QWidget(nullptr)
    , m_clock(clock ? clock : &m_ownClock)
{
    setObjectName(QStringLiteral("DataProcessing"));
    setWindowTitle(QString::fromLatin1(DesignCaption));
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_frame1 = new QFrame(this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setFrameShape(QFrame::StyledPanel);
    m_progressBar1 = new controls::ProgressBar(m_frame1);
    m_progressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // Named by the step it shows (stepStarted()).
    m_progressBar1->setAccessibleName(QString::fromLatin1(DesignCaption));
    m_progressBar1->ForeColor(barColour(colours::Generation));
    m_progressBar1->Value(0);
    m_cancelButton = new QPushButton(m_frame1);
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    m_cancelButton->setProperty("Tag", QStringLiteral("136"));
    auto *frameLayout = new QHBoxLayout(m_frame1);
    frameLayout->addWidget(m_progressBar1, 1);
    frameLayout->addWidget(m_cancelButton);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    m_message = new QLabel(m_statusBar);
    m_message->setObjectName(QStringLiteral("Message"));
    m_message->setTextFormat(Qt::PlainText);
    m_statusBar->addWidget(m_message, 1);
    // Shown once it has a time to show: an empty text would be read out.
    m_message->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addWidget(m_frame1);
    layout->addWidget(m_statusBar);
    setFixedSize(420, 96);

    m_chrono = new QTimer(this);
    m_chrono->setObjectName(QStringLiteral("Chrono"));
    m_chrono->setInterval(1000);
    connect(m_chrono, &QTimer::timeout, this, &DataProcessing::Chrono_Timer);
    connect(m_cancelButton, &QPushButton::clicked, this, &DataProcessing::CancelButton_Click);
}

DataProcessing::~DataProcessing() = default;

QWidget *DataProcessing::owner() const
{
    const shared::Declare &d = shared::declare();
    return d.PreviewMode ? shared::windows().PreviewWindow : shared::windows().MainWindow;
}

void DataProcessing::placeWindow()
{
    const shared::Declare &d = shared::declare();
    m_loadedTop = d.DSPTop;
    m_loadedLeft = d.DSPLeft;
    m_placedFromStore = platform::placeWindow(*this, platform::isPositionSet(d.DSPLeft, d.DSPTop), d.DSPLeft, d.DSPTop);
    m_placedAt = pos();
}

void DataProcessing::Load(const ConversionRequest &request)
{
    shared::Declare &d = shared::declare();
    shared::ApplyFallbackFont(this);
    placeWindow();
    m_progressBar1->ForeColor(barColour(colours::Generation));
    m_progressBar1->Value(0);
    m_highQualityMode = request.highQuality;
    m_cancelButton->setText(shared::GetLocalString(m_cancelButton->property("Tag").toString().toInt()));

    // Owned by the preview during an audio test whatever the main window's
    // state; otherwise by the main window, and unseen while it is minimised.
    QWidget *own = owner();
    const QPoint at = pos();
    setParent(own, Qt::Dialog);
    move(at);
    QWidget *main = shared::windows().MainWindow;
    const bool mainMinimized = !d.PreviewMode && main && main->isMinimized();
    if (!mainMinimized) {
        show();
        // The frame is known only once shown: centre again with it.
        if (!m_placedFromStore)
            placeWindow();
    }

    m_cancelRequested = false;
    m_answeredThisPump = false;
    m_running = true;
    m_chrono->start();
    repaint();
    pump();

    const StepOutcome outcome = Execute(request, *this);
    m_running = false;
    showBar();
    if (!outcome.completed())
        d.ProcessAborted = true;
}

void DataProcessing::Unload()
{
    m_chrono->stop();
    const QPoint now = pos();
    // A window left where the stored position put it keeps that value
    // exactly (pixels would round twips to multiples of 15).
    int32_t top = platform::pixelsToTwips(now.y());
    int32_t left = platform::pixelsToTwips(now.x());
    if (m_placedFromStore && now == m_placedAt) {
        top = m_loadedTop;
        left = m_loadedLeft;
    }
    // One change of the store for both values: each change rewrites and
    // syncs the whole file, once per converted file.
    platform::RegistryStore::SaveSettings(
        QStringLiteral("WindowsPos"),
        {{QStringLiteral("DSPTop"), QString::number(top)}, {QStringLiteral("DSPLeft"), QString::number(left)}});
    shared::Declare &d = shared::declare();
    d.DSPTop = top;
    d.DSPLeft = left;
    // The window it was shown over gets the keyboard back, where Qt keeps
    // the control that had the focus, also without a window manager.
    QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
    const bool wasActive = isActiveWindow();
    hide();
    // The caller owns the window; the owner it was shown over must not
    // delete it as a child.
    setParent(nullptr);
    if (wasActive && over && over->isVisible() && !QApplication::activeWindow())
        over->activateWindow();
}

QString DataProcessing::messageText() const
{
    return m_message->text();
}

void DataProcessing::showMessage(const QString &text)
{
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

void DataProcessing::pump()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void DataProcessing::showBar()
{
    // Drawn again at once by the next setter, or by the next pass of events.
    m_progressBar1->setUpdatesEnabled(true);
}

void DataProcessing::stepStarted(const StepStart &step)
{
    showBar();
    m_progressBar1->ForeColor(barColour(step.colour));
    m_progressBar1->Value(0);
    m_barDrawnAt = m_clock->seconds();
    m_stepStartTime = std::nearbyint(m_clock->seconds());
    setWindowTitle(stepCaption(step));
    m_progressBar1->setAccessibleName(windowTitle().trimmed());
    if (step.clearMessage)
        showMessage(QString());
}

bool DataProcessing::progressPoint(float value)
{
    // Between two drawings the bar takes its value without drawing it
    // (its setter draws at once while updates are on); the last point of a
    // step is always drawn.
    const double now = m_clock->seconds();
    const bool draw = value >= 1.0f || now - m_barDrawnAt >= BarRepaintInterval || now < m_barDrawnAt;
    m_progressBar1->setUpdatesEnabled(draw);
    m_progressBar1->Value(value);
    if (draw)
        m_barDrawnAt = now;
    emit progressPointReached(value);
    m_answeredThisPump = false;
    pump();
    // The program is ending: the conversion stops as by Cancel, without
    // its question (nobody is there to answer it).
    if (shared::declare().EndRequested && m_running && !m_cancelRequested) {
        m_cancelRequested = true;
        shared::declare().ProcessAborted = true;
    }
    return m_cancelRequested;
}

void DataProcessing::Chrono_Timer()
{
    const double e = std::nearbyint(m_clock->seconds() - m_stepStartTime);
    const double v = m_progressBar1->Value();
    // Seconds left: the elapsed time scaled by the part still to do. No
    // block done yet, or a value without meaning, shows 0.
    int64_t r = 0;
    if (v != 0) {
        const double left = std::floor(e / v - e);
        if (std::isfinite(left) && left >= 0 && left < 1e12)
            r = int64_t(left);
    }
    showMessage(shared::GetLocalString(txt::RemainingTime) + QStringLiteral(" ") + shared::formatHms(r));
}

void DataProcessing::CancelButton_Click()
{
    // One question at a time; nothing to stop once the load has returned.
    // Clicks queued behind an answered question belong to it.
    if (m_questionOpen || m_answeredThisPump || !m_running || m_cancelRequested)
        return;
    m_questionOpen = true;
    showBar();
    pump();
    const int a = platform::MessageBox(this, shared::GetLocalString(txt::StopProcessing),
                                       platform::mb::YesNo + platform::mb::Exclamation + platform::mb::DefaultButton2,
                                       shared::declare().AppTitle);
    m_questionOpen = false;
    m_answeredThisPump = true;
    if (a == platform::answer::Yes) {
        m_cancelRequested = true;
        shared::declare().ProcessAborted = true;
    }
}

int DataProcessing::ask(const QString &prompt, int style, const QString &title)
{
    showBar();
    return platform::MessageBox(isVisible() ? this : owner(), prompt, style, title);
}

void DataProcessing::closeEvent(QCloseEvent *event)
{
    if (m_running)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void DataProcessing::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LoadDataProcessing(const ConversionRequest &request, const std::function<void(DataProcessing &)> &created)
{
    auto window = std::make_unique<DataProcessing>();
    if (created)
        created(*window);
    window->Load(request);
    window->Unload();
}

} // namespace engine

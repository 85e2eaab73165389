#include "engine/DataProcessing.h"

#include "controls/ProgressBar.h"
#include "engine/core/Execute.h"
#include "platform/Modal.h"
#include "platform/Twips.h"
#include "platform/WinColor.h"
#include "platform/core/Clock.h"
#include "platform/core/RegistryStore.h"
#include "shared/FallbackFont.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace engine {

namespace {
const char *const DesignCaption = "DSP - Digital Signal Processing";

QString twoDigits(int64_t v)
{
    return v < 10 ? QStringLiteral("0") + QString::number(v) : QString::number(v);
}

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

DataProcessing::DataProcessing(MonotonicClock *clock) : QWidget(nullptr), clock_(clock ? clock : &ownClock_)
{
    setObjectName(QStringLiteral("DataProcessing"));
    setWindowTitle(QString::fromLatin1(DesignCaption));
    setAttribute(Qt::WA_DeleteOnClose, false);

    frame1_ = new QFrame(this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setFrameShape(QFrame::StyledPanel);
    progressBar1_ = new controls::ProgressBar(frame1_);
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar1_->ForeColor(barColour(colours::Generation));
    progressBar1_->Value(0);
    cancelButton_ = new QPushButton(frame1_);
    cancelButton_->setObjectName(QStringLiteral("CancelButton"));
    cancelButton_->setProperty("Tag", QStringLiteral("136"));
    auto *frameLayout = new QHBoxLayout(frame1_);
    frameLayout->addWidget(progressBar1_, 1);
    frameLayout->addWidget(cancelButton_);

    statusBar_ = new QStatusBar(this);
    statusBar_->setSizeGripEnabled(false);
    message_ = new QLabel(statusBar_);
    message_->setObjectName(QStringLiteral("Message"));
    message_->setTextFormat(Qt::PlainText);
    statusBar_->addWidget(message_, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addWidget(frame1_);
    layout->addWidget(statusBar_);
    setFixedSize(420, 96);

    chrono_ = new QTimer(this);
    chrono_->setObjectName(QStringLiteral("Chrono"));
    chrono_->setInterval(1000);
    connect(chrono_, &QTimer::timeout, this, &DataProcessing::Chrono_Timer);
    connect(cancelButton_, &QPushButton::clicked, this, &DataProcessing::CancelButton_Click);
}

DataProcessing::~DataProcessing() = default;

QWidget *DataProcessing::owner() const
{
    const shared::Declare &d = shared::declare();
    return d.PreviewMode ? d.PreviewWindow : d.MainWindow;
}

void DataProcessing::placeWindow()
{
    const shared::Declare &d = shared::declare();
    loadedTop_ = d.DSPTop;
    loadedLeft_ = d.DSPLeft;
    // The sum in 64 bits: two large positions must not wrap to 0.
    if (int64_t(d.DSPTop) + int64_t(d.DSPLeft) != 0) {
        placedAt_ = platform::twipsToPixels(d.DSPLeft, d.DSPTop);
        placedFromStore_ = true;
    } else {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const QRect s = screen ? screen->geometry() : QRect(0, 0, 800, 600);
        placedAt_ = QPoint(s.x() + (s.width() - frameGeometry().width()) / 2,
                           s.y() + (s.height() - frameGeometry().height()) / 2);
        placedFromStore_ = false;
    }
    move(placedAt_);
}

void DataProcessing::Load(const ConversionRequest &request)
{
    shared::Declare &d = shared::declare();
    shared::ApplyFallbackFont(this);
    placeWindow();
    progressBar1_->ForeColor(barColour(colours::Generation));
    progressBar1_->Value(0);
    highQualityMode_ = request.highQuality;
    cancelButton_->setText(shared::GetLocalString(cancelButton_->property("Tag").toString().toInt()));

    // Owned by the preview during an audio test whatever the main window's
    // state; otherwise by the main window, and unseen while it is minimised.
    QWidget *own = owner();
    const QPoint at = pos();
    setParent(own, Qt::Dialog);
    move(at);
    const bool mainMinimized = !d.PreviewMode && d.MainWindow && d.MainWindow->isMinimized();
    if (!mainMinimized) {
        show();
        // The frame is known only once shown: centre again with it.
        if (!placedFromStore_)
            placeWindow();
    }

    cancelRequested_ = false;
    answeredThisPump_ = false;
    running_ = true;
    chrono_->start();
    repaint();
    pump();

    const StepOutcome outcome = Execute(request, *this);
    running_ = false;
    if (!outcome.completed())
        d.ProcessAborted = true;
}

void DataProcessing::Unload()
{
    chrono_->stop();
    const QPoint now = pos();
    // A window left where the stored position put it keeps that value
    // exactly (pixels would round twips to multiples of 15).
    int32_t top = platform::pixelsToTwips(now.y());
    int32_t left = platform::pixelsToTwips(now.x());
    if (placedFromStore_ && now == placedAt_) {
        top = loadedTop_;
        left = loadedLeft_;
    }
    platform::RegistryStore::SaveSetting(QStringLiteral("WindowsPos"), QStringLiteral("DSPTop"), QString::number(top));
    platform::RegistryStore::SaveSetting(QStringLiteral("WindowsPos"), QStringLiteral("DSPLeft"), QString::number(left));
    shared::Declare &d = shared::declare();
    d.DSPTop = top;
    d.DSPLeft = left;
    hide();
    // The caller owns the window; the owner it was shown over must not
    // delete it as a child.
    setParent(nullptr);
}

QString DataProcessing::messageText() const
{
    return message_->text();
}

void DataProcessing::pump()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void DataProcessing::stepStarted(const StepStart &step)
{
    progressBar1_->ForeColor(barColour(step.colour));
    progressBar1_->Value(0);
    stepStartTime_ = std::nearbyint(clock_->seconds());
    setWindowTitle(stepCaption(step));
    if (step.clearMessage)
        message_->setText(QString());
}

bool DataProcessing::progressPoint(float value)
{
    progressBar1_->Value(value);
    emit progressPointReached(value);
    answeredThisPump_ = false;
    pump();
    return cancelRequested_;
}

void DataProcessing::Chrono_Timer()
{
    const double e = std::nearbyint(clock_->seconds() - stepStartTime_);
    const double v = progressBar1_->Value();
    // Seconds left: the elapsed time scaled by the part still to do. No
    // block done yet, or a value without meaning, shows 0.
    int64_t r = 0;
    if (v != 0) {
        const double left = std::floor(e / v - e);
        if (std::isfinite(left) && left >= 0 && left < 1e12)
            r = int64_t(left);
    }
    const int64_t h = r / 3600;
    const int64_t m = r / 60 - 60 * h;
    const int64_t s = r - 3600 * h - 60 * m;
    message_->setText(shared::GetLocalString(155) + QStringLiteral(" ") + twoDigits(h) + QStringLiteral(":")
                      + twoDigits(m) + QStringLiteral(":") + twoDigits(s));
}

void DataProcessing::CancelButton_Click()
{
    // One question at a time; nothing to stop once the load has returned.
    // Clicks queued behind an answered question belong to it.
    if (questionOpen_ || answeredThisPump_ || !running_ || cancelRequested_)
        return;
    questionOpen_ = true;
    pump();
    const int a = platform::MessageBox(this, shared::GetLocalString(170),
                                       platform::mb::YesNo + platform::mb::Exclamation + platform::mb::DefaultButton2,
                                       shared::declare().AppTitle);
    questionOpen_ = false;
    answeredThisPump_ = true;
    if (a == platform::answer::Yes) {
        cancelRequested_ = true;
        shared::declare().ProcessAborted = true;
    }
}

int DataProcessing::ask(const QString &prompt, int style, const QString &title)
{
    return platform::MessageBox(isVisible() ? this : owner(), prompt, style, title);
}

void DataProcessing::closeEvent(QCloseEvent *event)
{
    if (running_)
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

} // namespace engine

#pragma once
// The processing window: converts exactly one input wave file per load.
//
// Load() shows the window (owned by the preview window during an audio test,
// else by the main window, and not at all while the main window is
// minimised), then runs the whole conversion (Execute) and returns when the
// file is done, cancelled or failed; ProcessAborted then tells which (False:
// the output is complete; True: it is gone). The caller then calls Unload(),
// which saves the window position, and destroys the window.
//
// During the conversion the window is the step observer: it shows each
// step's caption and bar colour, sets the bar's value at every progress
// point (drawing it at most every 40 ms of the clock, and at the end of each
// step), lets pending events run at every progress point (the only place where the Cancel button and the one-second
// remaining-time timer run), and asks the retry questions and error boxes of
// the convention through platform::MessageBox. Once the program is ending
// (declare().EndRequested) the next progress point stops the conversion as
// Cancel does, without the question.
//
// UI thread only. The clock is injectable so tests can drive the
// remaining-time display by hand.

#include "engine/core/Conversion.h"

#include <QWidget>

#include <cstdint>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;
class QTimer;

namespace controls {
class ProgressBar;
}

namespace engine {

// A monotonic clock in seconds from an arbitrary origin.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual double seconds() const = 0;
};

// The program's monotonic clock (platform::Clock).
class SteadyClock final : public MonotonicClock {
public:
    double seconds() const override;
};

class DataProcessing : public QWidget, public StepObserver, private shared::Asker {
    Q_OBJECT
public:
    // `clock` (optional, not owned) must outlive the window.
    explicit DataProcessing(MonotonicClock *clock = nullptr);
    ~DataProcessing() override;

    // Runs the conversion of `request`; whoever loads the window builds it
    // (requestFromProgram for the program's own run).
    void Load(const ConversionRequest &request);
    // Writes "DSPTop"/"DSPLeft" of "WindowsPos" (twips) and the shared copies,
    // hides the window and detaches it from its owner (the caller deletes it).
    void Unload();

    // ---- what the window shows (read by tests) ----
    QString messageText() const;
    // `ProgressBar1`: the step's colour as ForeColor, the step's progress as
    // Value from 0 to 1.
    const controls::ProgressBar &bar() const { return *m_progressBar1; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    bool cancelRequested() const { return m_cancelRequested; }
    bool running() const { return m_running; }

    // The remaining-time display's tick (the timer calls it every second).
    void Chrono_Timer();
    // The Cancel button's click.
    void CancelButton_Click();

    // ---- StepObserver ----
    void stepStarted(const StepStart &step) override;
    bool progressPoint(float value) override;
    shared::Asker &asker() override { return *this; }

signals:
    // Emitted at each progress point after the bar is set, before pending
    // events run.
    void progressPointReached(float value);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int ask(const QString &prompt, int style, const QString &title) override;
    void placeWindow();
    QWidget *owner() const;
    void pump();
    // The remaining-time text; its label is hidden while it has none.
    void showMessage(const QString &text);
    // Lets the bar be drawn again (it is not while progress points come
    // faster than it is redrawn).
    void showBar();

    MonotonicClock *m_clock;
    SteadyClock m_ownClock;
    controls::ProgressBar *m_progressBar1 = nullptr;
    QFrame *m_frame1 = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_message = nullptr;
    QTimer *m_chrono = nullptr;

    double m_stepStartTime = 0; // whole seconds of the clock
    double m_barDrawnAt = 0;    // seconds of the clock
    bool m_cancelRequested = false;
    bool m_questionOpen = false;
    bool m_answeredThisPump = false; // a question was answered in the current pump
    bool m_running = false;
    bool m_highQualityMode = false;
    // The stored position as loaded, kept exactly when the window stays put.
    int32_t m_loadedTop = 0, m_loadedLeft = 0;
    QPoint m_placedAt;
    bool m_placedFromStore = false;
};

// Loads one processing window for `request` (see ProgramRequest.h for the
// program's own), runs its conversion, unloads and destroys it;
// ProcessAborted tells the result. `created` (optional) sees the window just
// before its load (tests use it to reach Cancel). The processing run and the
// audio test both load it so.
void LoadDataProcessing(const ConversionRequest &request, const std::function<void(DataProcessing &)> &created = {});

} // namespace engine

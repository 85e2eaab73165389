#pragma once
// The start-up window and the program's start-up sequence.
//
// `Splash` is created first, before any other window. run() is its load: it
// fixes the language, checks for the "Tahoma" font, fades the window in,
// sets the program's title texts, writes the click sound and the about-box
// tune to temporary files, reads the per-user store, loads the main window,
// refuses to go on when another instance runs, fades out and closes, shows
// the main window, the legal warning and the start folder. The main window is
// reached only through shared::MainWindowHost, which must outlive run().
// Once the program is told to end (declare().EndRequested) the sequence
// skips its pauses and fades, still loads the main window (so that its
// unload finds it whole) but does not show it, and run() returns true: the
// caller ends the program.
//
// The window cannot be closed by the user while the sequence runs (close
// requests and Escape are ignored); only the sequence's own unload closes it,
// with its fade-out. After run() the window is closed for good; the object
// may then be destroyed.
//
// UI thread only.

#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;

namespace shared {
class MainWindowHost;
}

namespace settings {

// How a Splash runs: what the platform and tests give it.
struct SplashOptions {
    // The previous-instance test: another instance of the program runs.
    bool anotherInstanceRunning = false;
    // The screen's font families (tests give their own list); empty
    // means the installed fonts.
    std::function<QStringList()> fontFamilies;
    // Called with a step's name as each step of the sequence ends
    // (tests record the order).
    std::function<void(const QString &)> trace;
};

class Splash : public QWidget {
    Q_OBJECT
public:
    using Options = SplashOptions;

    explicit Splash(shared::MainWindowHost &mainWindow, Options options = {});
    ~Splash() override;

    // Runs the start-up sequence. True when the program goes on with the main
    // window shown (not shown when the program is ending); false when it
    // must end now (another instance runs; the main window has been loaded
    // and unloaded).
    bool run();

    QLabel *Etape() const { return m_etape; }
    QLabel *Version() const { return m_version; }
    QLabel *Comment() const { return m_comment; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void trace(const QString &step);
    void setStep(const QString &text);
    void CheckTahomaFont();
    void ExtractMidiResource();
    void ExtractWaveResource();
    void readStore();
    void unload();

    shared::MainWindowHost &m_main;
    Options m_options;
    QLabel *m_etape = nullptr;
    QLabel *m_version = nullptr;
    QLabel *m_comment = nullptr;
    bool m_unloading = false;
};

// Writes the program resource `resource` into a new file with the prefix
// "YRN_" in `folder` (created exclusively, readable by the user alone).
// Returns the file's full path: "" when no file could be made; the path of a
// short or empty file when writing failed. The file is held until the
// program ends (declare().TemporaryFileHolds), so that no other start takes
// it for the leftover of a killed program.
QString extractResourceToTemp(const QString &resource, const QString &folder);

} // namespace settings

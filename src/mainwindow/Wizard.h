#pragma once
// The playlist wizard: a modal window over the main window that scans a
// folder tree for usable wave files and moves the files found into the main
// window's playlist.
//
// The user picks a start folder (SearchFrom, Browse), starts a scan
// (WizardSearch: folders collected under a running animation, then each
// folder's wave files tested with a true progress bar; Stop ends either
// phase), and moves the found files one by one or all at once into the
// playlist through shared::MainWindowHost. The transfers set no changed
// mark, compute no totals and tick no file-list row of their own: the
// Wizard command of the main window does that once the window has closed.
//
// What the window guarantees beyond its steps:
// - only Close closes it: the close request and Escape are always ignored;
// - during a scan and during All to playlist, Scan, Browse and Close are
//   disabled (and during a scan the check box, with Stop enabled);
// - a scan raises no box for any file; its only box is "No match file found
//   in this folder !";
// - a double click on the found list does nothing unless "File to playlist"
//   is enabled; with nothing selected "File to playlist" adds nothing;
// - "All to playlist" plays one click sound in all;
// - paths are compared exactly: "/m/A.wav" and "/m/a.wav" are two files;
// - the added count is 64-bit;
// - Browse asks again in a loop, never by calling itself.
//
// Construction is the window's load. Open it with ShowWizard(). UI thread
// only; the main window outlives the wizard.

#include "mainwindow/core/WizardSearch.h"
#include "platform/FocusKeeper.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPixmap>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTimer;

namespace controls {
class GraphicButton;
class ProgressBar;
} // namespace controls

namespace shared {
class MainWindowHost;
}

namespace mainwindow {

// The scan's file test: the program's header check, silent, with no box of
// any kind. A retry question is answered No, so a file that cannot be opened
// or read counts as damaged; an error box is not shown.
FileVerdict WizardFileTest(const QString &path);

// Shows the wizard modal over the main window (through the modal layer) and
// returns when it has closed. The caller then re-ticks the file list, marks
// the playlist changed when its count changed and recomputes its totals.
void ShowWizard(shared::MainWindowHost &main);

class Wizard : public QDialog, private WizardSearchHost {
    Q_OBJECT
public:
    // Heights of the client area and tops of the bar and Close, in twips.
    static constexpr int CollapsedHeightTwips = 2805;
    static constexpr int ExpandedHeightTwips = 7200;
    static constexpr int CollapsedBarTopTwips = 1800;
    static constexpr int ExpandedBarTopTwips = 6240;
    static constexpr int WidthTwips = 6600;
    static constexpr int TimingIntervalMs = 500;
    // Found files enter the list in batches at most this often, by the
    // program's clock (the first one at once).
    static constexpr double FoundBatchSeconds = 0.1;
    // The search lets input and timers run at least this often.
    static constexpr int PumpIntervalMs = 5;

    explicit Wizard(shared::MainWindowHost &main);
    ~Wizard() override;

    // ---- handlers ----
    void BrowseBtn_Click();
    void ScanBtn_Click();
    void StopBtn_Click();
    void OneToBtn_Click();
    void AllToBtn_Click();
    void MatchList_DblClick();
    void CloseWizardBtn_Click();
    void Timing_Timer();

    // The close request and Escape: ignored.
    void reject() override;

    // ---- the window's fields ----
    const QString &StartFolder() const { return m_startFolder; }
    int64_t AddedCount() const { return m_addedCount; }
    // The summary as composed: six CR LF, then the count's text.
    const QString &summaryText() const { return m_summary; }
    bool scanning() const { return m_activity == Activity::Scanning; }
    bool transferring() const { return m_activity == Activity::Transferring; }
    WizardSearch &search() { return m_search; }
    // The picture Picture1 shows (2 to 5).
    int shownPicture() const { return m_shownPicture; }

    // ---- for tests ----
    // Replaces the file test (the quiet header check by default).
    void setFileTest(std::function<FileVerdict(const QString &)> test) { m_fileTest = std::move(test); }

    // ---- controls, by the names the program uses ----
    struct Controls {
        QGroupBox *Frame1 = nullptr;
        QLabel *Label1 = nullptr;
        QLineEdit *SearchFrom = nullptr;
        controls::GraphicButton *BrowseBtn = nullptr;
        QCheckBox *CheckYRNCompat = nullptr;
        controls::GraphicButton *ScanBtn = nullptr;
        controls::GraphicButton *StopBtn = nullptr;
        QGroupBox *Frame2 = nullptr;
        QListWidget *MatchList = nullptr;
        QPlainTextEdit *NoMatchList = nullptr;
        controls::GraphicButton *OneToBtn = nullptr;
        controls::GraphicButton *AllToBtn = nullptr;
        controls::ProgressBar *ProgressBar = nullptr;
        controls::GraphicButton *CloseWizardBtn = nullptr;
        QLabel *Picture1 = nullptr;
        std::array<QLabel *, 4> Pictures{}; // Picture2 to Picture5, hidden
        QTimer *Timing = nullptr;
    };
    const Controls &ui() const { return m_ui; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Activity { Idle, Scanning, Transferring };

    // WizardSearchHost
    void pumpEvents() override;
    FileVerdict testFile(const QString &path) override;
    void filePhaseBegins() override;
    void progress(float share) override;
    void fileFound(const QString &path) override;

    void buildControls();
    void connectControls();
    // The enabled state of every control, from the activity and whether the
    // found list can be transferred.
    void stabilize();
    // Gives the captions in the language in force the room they need.
    void fitCaptions();
    void collapse();
    void expand();
    void showPicture(int number);
    // "File to playlist" on the selected found file: it enters the playlist
    // unless it is there already, and leaves the found list.
    void transferSelected();
    // The end of a scan: a box when nothing was found, else the found list
    // ready for transfers.
    void showResult();
    void setSearchFrom(const QString &folder);
    // The files found since the last batch go into the found list, each at
    // its sorted place.
    void flushFound();

    shared::MainWindowHost &m_main;
    Controls m_ui;
    WizardSearch m_search;
    std::function<FileVerdict(const QString &)> m_fileTest;
    QString m_startFolder;
    QString m_summary;
    int64_t m_addedCount = 0;
    Activity m_activity = Activity::Idle;
    bool m_transfersEnabled = false;
    platform::FocusKeeper m_focus{*this};
    bool m_placedAtSaved = false;
    bool m_shownOnce = false;
    int m_shownPicture = 0;
    // Found files not yet in the list, and when the last batch went in:
    // one insert per file would make the list lay itself out after each.
    QStringList m_pendingFound;
    double m_lastFlush = 0.0; // platform::Clock seconds
    // When the search last let the system's events run (real time).
    QElapsedTimer m_pumpClock;
    // Since the bar last took a value of the file phase.
    QElapsedTimer m_progressClock;
};

} // namespace mainwindow

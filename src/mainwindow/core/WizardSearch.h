#pragma once
// The playlist wizard's scan: every usable wave file of a folder tree.
//
// A scan runs in two phases. First it collects the folders of the tree below
// the start folder, level by level: the start folder's subfolders, then the
// subfolders of each folder of that level, the level's folders taken from the
// last to the first, and so on until a level finds none. Meanwhile the
// window's bar runs WizardAnimation; once the collection is over the scan
// waits until the animation has finished its sweep (its value back at 0).
// Then it takes the wave files (".wav", any case) of every collected folder,
// the start folder last, gives each to the host's file test and reports the
// ones that pass. Each folder is read once: the collection keeps the wave
// files it saw beside the subfolders, and the file phase tests those.
//
// What a scan guarantees:
// - every folder is stored and searched, however many; the counters are
//   64-bit;
// - a symbolic link to a folder is neither counted nor followed (no loop, no
//   folder twice); only regular files are tested, so a FIFO or a device is
//   never opened; hidden folders are searched, hidden files are not listed;
// - a folder that cannot be listed is skipped without a message;
// - the host's pumpEvents() runs after every folder found, after listing a
//   folder that has none, after every file tested and after every folder of
//   the file phase, and a Stop (requestStop) is seen at each of those
//   points;
// - the wait lets pending events run at least once, so that a Stop clicked
//   as the collection ended still stops the scan before the file phase;
//   then it blocks on events and ends on the tick that brings the bar back
//   to 0 or on Stop; it never spins.
//
// No widget here: the window is reached through WizardSearchHost, so a test
// runs a whole scan against a stand-in. UI thread only (the wait runs a
// nested event loop). The host must outlive the search.

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

class QEventLoop;

namespace mainwindow {

// The running animation of the wizard's bar while folders are collected:
// 20 ticks of 500 ms fill the bar, the 21st empties it and takes the next
// colour; the picture beside it swings through three frames.
class WizardAnimation {
public:
    static constexpr int TicksPerSweep = 20;
    // Navy, purple, teal, maroon (0x00BBGGRR).
    static constexpr std::array<uint32_t, 4> BarColors{0x800000u, 0x800080u, 0x808000u, 0x000080u};
    // The pictures shown by frames 0 to 3: 2, 3, 4, 3 (the animation swings
    // back and forth); 5 is the resting picture.
    static constexpr std::array<int, 4> FramePictures{2, 3, 4, 3};
    static constexpr int RestingPicture = 5;

    // The start of a scan: an empty bar in the first colour. The frame stays.
    void restart();
    // One tick: the bar's value moves on by 1/20, or goes back to 0 with the
    // next colour once it is full; then the frame moves on. Returns the
    // picture to show for this tick (the frame's before it moved on).
    int tick();
    // The frame goes back to the first.
    void resetFrame() { m_frame = 0; }

    // 0 to 1 in steps of 0.05.
    float value() const { return float(m_step) / TicksPerSweep; }
    // 1 to 4.
    int colorIndex() const { return m_colorIndex; }
    uint32_t barColor() const { return BarColors[size_t(m_colorIndex - 1)]; }
    // 0 to 3.
    int frame() const { return m_frame; }

private:
    int m_step = 0;
    int m_colorIndex = 1;
    int m_frame = 0;
};

// A file test's verdict, as the header check leaves it.
struct FileVerdict {
    bool headerError = false;   // damaged or not PCM: never listed
    bool notCompatible = false; // PCM the conversion cannot take
};

// What a scan needs of the window. Every call comes from inside
// WizardSearch::SearchFiles on the UI thread.
class WizardSearchHost {
public:
    virtual ~WizardSearchHost() = default;
    // Lets pending events run once (a timer tick or a Stop click may run).
    virtual void pumpEvents() = 0;
    // The header test of one regular file; shows nothing.
    virtual FileVerdict testFile(const QString &path) = 0;
    // The collection and its wait are over: the file phase begins.
    virtual void filePhaseBegins() = 0;
    // The share of folders of the file phase begun so far (above 0, up to 1).
    virtual void progress(float share) = 0;
    // A file passed the test and goes into the found list.
    virtual void fileFound(const QString &path) = 0;
};

class WizardSearch {
public:
    // The name ending the file phase lists ("*.wav").
    static inline const QString WaveExtension = QStringLiteral(".wav");

    enum class End {
        Stopped,       // stopped while collecting or waiting: nothing listed
        FilesSearched, // the file phase ran, to its end or to a Stop
    };

    explicit WizardSearch(WizardSearchHost &host);
    ~WizardSearch();
    WizardSearch(const WizardSearch &) = delete;
    WizardSearch &operator=(const WizardSearch &) = delete;

    // The start of a scan: no Stop requested, no folder, the animation back
    // at its start.
    void begin();

    // Searches the tree below `startFolder` ("/" is appended to the caller's
    // text when it has none). With `hideUnsupported` a file is listed only
    // when it passes the whole test; otherwise every file without a header
    // error is.
    End SearchFiles(QString &startFolder, bool hideUnsupported);

    // The Stop button: the scan ends at its next check; a wait ends at once.
    void requestStop();
    bool stopRequested() const { return m_stopRequested; }

    // One tick of the window's animation timer; ends the wait when the bar
    // goes back to 0. Returns the picture to show (WizardAnimation::tick).
    int tick();
    const WizardAnimation &animation() const { return m_animation; }
    // The animation's frame back to the first (the scan has ended).
    void restAnimation() { m_animation.resetFrame(); }

    // ---- counters, as the scan leaves them ----
    int64_t FolderCount() const { return m_folderCount; }
    int64_t NewInRound() const { return m_newInRound; }
    bool NewFound() const { return m_newFound; }
    // The folders in the order the file phase visits them, each ending in "/".
    const std::vector<QString> &Folders() const { return m_folders; }
    // True while the scan waits for the bar to restart.
    bool waiting() const { return m_wait != nullptr; }

private:
    // Appends the subfolders of `folder` and gives its wave files.
    void CollectFolders(QString &folder, QStringList &files);
    // False when a Stop ended the wait.
    bool waitForRestart();

    WizardSearchHost &m_host;
    WizardAnimation m_animation;
    std::vector<QString> m_folders;
    // The wave files of each folder of m_folders, read with its subfolders.
    std::vector<QStringList> m_files;
    int64_t m_folderCount = 0;
    int64_t m_newInRound = 0;
    bool m_newFound = false;
    bool m_stopRequested = false;
    QEventLoop *m_wait = nullptr;
};

} // namespace mainwindow

#pragma once
// The processing run of the Start command: the checks (save question,
// output names, overwrite question, dropped entries, equal output names,
// free space), the conversion of each playlist entry in its own processing
// window, and the after-processing that either restores the playlist
// (AutoLoad off) or replaces it with the outputs (AutoLoad on).
//
// ProcessingRun holds no control. It talks to the main window through the
// window's shared interface (shared::MainWindowHost: controls, playlist,
// browser) and through RunHost for what is the run's own, so that a test
// can drive a whole run against a stand-in window,
// with the real conversion engine on real files. The run reads and writes
// the program-wide request and answers of shared::declare() (InputFile,
// OutputFile, PreviewMode, ProcessAborted, OverwriteMessage,
// PostProcessRefresh) and the running settings.
//
// What the run guarantees beyond the plain sequence of steps:
// - a click on Start while a run (checks included) is in progress is ignored;
// - a work folder that is missing, is a file or cannot be written, and
//   output names longer than the system takes, stop the run before anything
//   is asked, in a box that gives the cause and names them;
// - an entry whose format tag is not PCM is dropped like an incompatible one;
// - a box closed without one of its buttons reads as "No" (Overwrite) or as
//   the second file (SameOutName), the answers being cleared as it opens;
// - outputs whose names differ only in case are two files, not a clash;
// - sizes are 64-bit; the disk test is made on the volume holding WorkFolder;
// - when the disk test refuses the run, the playlist is put back as it was
//   when Start was pressed;
// - an output the user agreed to replace is not deleted before its
//   conversion: it keeps its name until the new, whole file replaces it by
//   rename, so after a cancel, a failure or a kill it is still there as it
//   was (the conversion writes only its partial, platform::PartialOutput);
// - a conversion counts only when the processing window reports no abort
//   and the output holds the 44 header bytes plus the data size it states;
//   only then is the input deleted with AutoDelete;
// - once the program is ending (declare().EndRequested, a termination
//   signal) the conversion under way stops as its Cancel does, no other
//   entry is converted and the after-processing is left out (no juke-box,
//   no sound, the playlist as the run left it);
// - PreviewMode is False before every load of the processing window;
// - the main window is never left disabled.
//
// The run shows no box and touches no widget itself: it lives without
// widgets and reaches the screen only through its two hosts.
//
// UI thread only. The host must outlive the run.

#include "mainwindow/core/DocumentState.h"
#include "shared/core/Declare.h"
#include "shared/core/MainWindowHost.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace mainwindow {

// What a run needs of the main window beyond shared::MainWindowHost. Every
// call is made on the UI thread from inside ProcessingRun::Start_Click.
class RunHost {
public:
    virtual ~RunHost() = default;

    // ---- the playlist (JobList) ----
    // Removes entry `index` and nothing else (no changed marker, no
    // recount; the file list's ticks follow): the run's own edit of the list.
    virtual void removeEntry(int index) = 0;

    // ---- the playlist document ----
    // The save question of a changed playlist; the run goes on only after
    // Proceed.
    virtual SaveResult AskSaveChanges() = 0;
    // The playlist document becomes the untitled one, marked changed or not.
    virtual void setUntitled(bool changed) = 0;
    // SilentCall of the main window (handlers then play no click).
    virtual bool &silentCallFlag() = 0;

    // ---- boxes and the pointer ----
    // A message box over the main window (style and answer codes as in
    // platform::mb); the run's warnings.
    virtual void showMessage(const QString &text, int style, const QString &title) = 0;
    // The application-wide busy pointer, set or cleared.
    virtual void setBusyPointer(bool busy) = 0;

    // ---- the run boxes, modal over the main window ----
    // Shows OverwriteMessage and returns the answer (None when the box was
    // closed by its title bar).
    virtual shared::QuestionAnswer showOverwrite() = 0;
    // Lists `ignoreList` in the box, line `selected` selected.
    virtual void showWaveFilter(const QStringList &ignoreList, int selected) = 0;
    // Offers `file1` and `file2` and returns the one chosen, 1 or 2; 0 when
    // the box was closed by its title bar.
    virtual int showSameOutName(const QString &file1, const QString &file2) = 0;

    // ---- the window's procedures ----
    virtual bool IsKaraokeCompatible(const QString &path) = 0;
    virtual void NewPlaylist() = 0;
    virtual void EnableFunctions(bool state) = 0;
    virtual void EmptyList_Click() = 0;
    // Estimated bytes of the outputs of the playlist now in JobList.
    virtual double ComputeOutputSize(double seconds) = 0;
    virtual int64_t GetDiskFreeBytes(const QString &path) = 0;
    // The total seconds last computed by EnableFunctions.
    virtual double PlaylistSeconds() const = 0;

    // ---- controls ----
    virtual void setNoJobFileVisible(bool visible) = 0;
    virtual void setJobListToolTip(const QString &text) = 0;

    // ---- other windows ----
    // The juke-box command (called with SilentCall set). It drops playlist
    // entries whose file is gone; true when the juke-box window opened.
    virtual bool JukeBox_Cmd_Click() = 0;
    // Loads a new processing window for the program-wide request
    // (InputFile, OutputFile), which converts it, then unloads it.
    virtual void loadProcessingWindow() = 0;
};

class ProcessingRun {
public:
    ProcessingRun(shared::MainWindowHost &main, RunHost &host);

    // The Start command. Returns when the run has ended (or at once while
    // another run is in progress).
    void Start_Click();

    bool running() const { return m_running; }

private:
    struct State;
    bool runChecks(State &state);
    // The work folder can take the outputs; else the box naming it.
    bool workFolderRefused();
    // Every output name is one the system can take; else the box naming
    // those it cannot.
    bool outputNamesRefused();
    bool diskSpaceRefuses();
    void emptyPlaylistEnding(const QStringList &removedList);
    void convertEntries(State &state);
    void convertOne(State &state, int index);
    void afterAutoLoad(const State &state);
    void afterWithoutAutoLoad(const State &state);
    shared::MainWindowHost &m_main;
    RunHost &m_host;
    bool m_running = false;
};

} // namespace mainwindow

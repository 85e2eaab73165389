#pragma once
// The one way in to the main window for the program's other windows.
//
// The start-up window, the preview window, the juke-box, the settings
// dialogs, the about box, the playlist wizard and the processing run reach
// the main window only through this interface: they switch its controls on
// and off, read its browser folder, read and change its playlist, set its
// caption and centre it. None of them sees the main window's widgets; the
// only widget given out is the top-level window, as the owner of the
// windows and boxes they open.
//
// The program's main window (mainwindow::Main) implements it; tests use a
// stand-in that records every call (testsupport::RecordingMainWindow).
//
// The interface names no widget but the top-level window, so that classes
// without widgets (the processing run) can drive the main window too.
//
// UI thread only. The main window outlives every window that holds it.

#include "shared/core/MainControl.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

class QWidget;

namespace shared {

// The output format chosen on the main window, as the positions of its three
// lists, which the processing window reads.
struct OutputChoice {
    int16_t channelInfo = 0;         // ChannelInfo: 0 stereo, 1 mono
    int16_t outputSampleRate = 0;    // OutputSampleRate: 0 = 44100, 1 = 22050, 2 = 11025 Hz
    int16_t outputBitResolution = 0; // OutputBitResolution: 0 = 16, 1 = 8 bits

    // What the positions stand for; a position outside its list stands for
    // the first entry (stereo, 44100 Hz, 16 bits).
    int channels() const { return channelInfo == 1 ? 1 : 2; }
    int32_t sampleRate() const { return outputSampleRate == 1 ? 22050 : outputSampleRate == 2 ? 11025 : 44100; }
    int bits() const { return outputBitResolution == 1 ? 8 : 16; }
};

class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;

    // ---- start-up and end (the start-up window) ----
    // Runs the main window's load (it registers itself in shared::windows().MainWindow).
    virtual void load() = 0;
    // Runs the main window's unload (saves to the store, deletes temporary
    // files); the program ends after it.
    virtual void unload() = 0;
    virtual void showWindow() = 0;
    // Hides the file list when it has no rows.
    virtual void hideFileListWhenEmpty() = 0;
    // Tells the user, once, what the load repaired or cannot keep of the
    // settings (one box); nothing when all was well. Called by the start-up
    // window once the main window is shown.
    virtual void tellSettingsRepairs() {}
    // Sets the drive list to the volume holding `folder`, then the folder list.
    virtual void setDriveAndFolder(const QString &folder) = 0;
    // The main window itself, as the owner of other windows and boxes.
    virtual QWidget *widget() = 0;

    // ---- controls ----
    // Enables or disables one control.
    virtual void enableControl(MainControl control, bool enabled) = 0;
    // Enables or disables several controls, one after another in the order given.
    void enableControls(std::initializer_list<MainControl> controls, bool enabled);
    // True when the file list holds at least one row.
    virtual bool fileListHasRows() const = 0;

    // ---- the state the enabled rule reads (shared::mainControlEnabled) ----
    // Each change sets the controls the rule decides for the new state, the
    // playlist and the file list being read as they are now. The window's
    // own handlers and other windows never switch those controls by hand.
    void setRunning(bool running);
    void setPlaybackLock(PlaybackLock lock);
    void setAudioTest(bool audioTest);
    // A file of the file list starts or stops playing.
    void setFilePlaying(bool playing);
    // A command holds the window's body while it works behind the wait box,
    // and gives it back; holds nest, the body comes back with the last.
    void setBusy(bool busy);
    // Sets them again after the playlist or the file list changed.
    void applyEnabledRule();
    // The state as the rule last read it.
    const MainWindowState &windowState() const { return m_windowState; }

    // ---- the output choices ----
    virtual OutputChoice outputChoice() const = 0;

    // ---- the file browser ----
    // The folder the browser shows, ending in "/".
    virtual QString browserFolder() const = 0;
    // Scans the browser folder again and refills the file list (the folder
    // list's change handler).
    virtual void refreshFileList() = 0;

    // ---- the playlist (JobList: full paths, in list order) ----
    // Paths are compared exactly: "Song.wav" and "song.wav" are two files.
    virtual int playlistCount() const = 0;
    // Entry `index`, "" when there is none.
    virtual QString playlistEntry(int index) const = 0;
    // The selected entry, or -1.
    virtual int selectedPlaylistEntry() const = 0;
    // Selects entry `index` and scrolls it into view; -1 clears the selection.
    virtual void selectPlaylistEntry(int index) = 0;
    // True when an entry equals `path`.
    virtual bool hasPlaylistEntry(const QString &path) const = 0;
    // Appends `path`; the empty-playlist notice goes and the file list's
    // ticks follow. No changed mark, no new totals (the caller's business).
    virtual void addPlaylistEntry(const QString &path) = 0;
    // Removes the first entry equal to `path`, keeps a selection and marks
    // the playlist changed; nothing happens when no entry equals it.
    virtual void removePlaylistEntry(const QString &path) = 0;

    // ---- the window ----
    virtual QString caption() const = 0;
    virtual void setCaption(const QString &caption) = 0;
    // Centres the main window on its screen.
    virtual void centreWindow() = 0;
    // The capacity of the recent-playlist list (0 to 10, clamped): sets
    // MaxMRUSize, lowers MRUSize to it and stores "MaxMRUSize". The recent
    // menu is rebuilt by the main window's own command afterwards.
    virtual void saveRecentCapacity(int capacity) = 0;

protected:
    // The window's focus rule, around every application of the enabled
    // rule, so that no other place moves the focus when controls switch:
    // `leaving` are the controls the rule is about to switch off (the
    // keyboard focus of one of them goes straight to the next control in
    // Tab order that stays on, not along each control going off);
    // afterwards, once the window is no longer held (held()), the focus
    // is put back on the control that had it before the hold (the one that
    // opened a window the user has now closed), or, when that control is off,
    // on the next one in Tab order. The window that owns the focus
    // implements them; a stand-in needs neither.
    virtual void controlsSwitching(const std::vector<MainControl> &leaving) { (void)leaving; }
    virtual void controlsSwitched(bool held) { (void)held; }

private:
    MainWindowState m_windowState;
    int m_busyDepth = 0;
};

} // namespace shared

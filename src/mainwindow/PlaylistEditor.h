#pragma once
// The playlist of the main window (`JobList`, one full path per entry, in
// the order added) and its editing: ticks, Tag All, Unselect, Purge, New,
// the changed marker of the caption, and EnableFunctions, the one switch of
// the commands that need a non-empty playlist, which also recomputes the
// playlist's total time behind the wait box.
//
// The editor keeps the set of paths in the playlist (compared exactly:
// "Song.wav" and "song.wav" are two files) in step with JobList through the
// list's own change signals, so every way of changing the list keeps it
// right, and tells the file browser whenever a path enters or leaves the
// playlist: the rows' ticks follow without a walk over the file list.
// Membership tests are a hash lookup, so adding thousands of entries stays
// linear.
//
// EnableFunctions(True) lets pending events run while it sums the track
// times. It keeps a depth count: a call made from those events (a nested
// one) only asks the running call to sum again, so only the outermost call
// shows and closes the wait box and switches the window back on.
//
// UI thread only.

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

namespace mainwindow {

class WorkArea;

class PlaylistEditor : public QObject {
    Q_OBJECT
public:
    explicit PlaylistEditor(WorkArea &area);

    // ---- the list ----
    QStringList entries() const;
    int count() const;
    // Paths are equal only when equal exactly: "Song.wav" and "song.wav"
    // are two files.
    // True when an entry equals `path`.
    bool contains(const QString &path) const { return m_members.contains(path); }
    // The first entry equal to `item` exactly, or -1.
    int indexOfEntry(const QString &item) const;
    // True when no entry equals `item` exactly.
    bool IsNewItem(const QString &item) const;
    // Appends an entry (nothing else).
    void addEntry(const QString &path);
    // The selected entry, or -1.
    int selectedEntry() const;
    // Selects entry `index` and scrolls it into view; -1 clears the selection.
    void selectEntry(int index);

    // ---- procedures ----
    // Removes the first entry equal to `item` exactly, keeps
    // a selection, marks the playlist changed. An item that is not in the
    // playlist changes nothing.
    void RemoveJobList(const QString &item);
    // A file of the file list that no longer exists: the box that names it
    // (shown with the arrow pointer, the busy pointer back afterwards), then
    // its entry leaves the playlist. Its row is the caller's business.
    void dropVanished(const QString &path);
    // Marks the playlist document changed.
    void SetChangedFlag();
    // Empties the playlist and forgets its file (asking to save first is the
    // caller's business).
    void NewPlaylist();
    // Switches the playlist commands; True also recomputes PlaylistSeconds,
    // the total time and the output panel.
    void EnableFunctions(bool state);
    // The empty-playlist notice and JobList's tool tip, by the entry count.
    void showPlaylistNotice();

    // ---- handlers ----
    void EmptyList_Click();
    void TagAll_Click();
    void UnSelect_Click();
    void JobList_DblClick();
    void JobList_KeyPress(int keyAscii);

    // Total seconds of the playlist, as last computed by EnableFunctions.
    double PlaylistSeconds = 0.0;

    // True while EnableFunctions(True) sums (tests).
    bool enableRunning() const { return m_enableDepth > 0; }

private:
    void setCommands(bool state);
    void showNotAvailable();
    void entriesInserted(int first, int last);
    void entriesAboutToBeRemoved(int first, int last);
    void rebuildMembers();

    WorkArea &m_area;
    // Path -> number of entries holding it (the same path may be listed
    // twice, from a playlist file).
    QHash<QString, int> m_members;
    int m_enableDepth = 0;
    bool m_recountPending = false;
};

} // namespace mainwindow

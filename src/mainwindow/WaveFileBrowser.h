#pragma once
// The file browser of the main window: the drive list, the folder list and
// the file list with its wave information columns and ticks.
//
// A row's tick always shows whether its file is in the playlist: the
// program sets ticks without raising the tick handler; a row gets its tick
// when the scan adds it, and the playlist tells the browser whenever a path
// enters or leaves it (setTickOf), so a change costs one lookup, not a walk
// over the rows. A
// user's click on a tick box runs FileList_ItemCheck once pending events run,
// so the row may be removed safely; membership, not the new tick, decides
// what it does.
//
// The folder scan (FolderList_Change) is not re-entered: a scan asked for
// while one runs (from a question box's answer, say) is remembered and runs
// once the running scan has stopped, so rows are never cleared under a scan.
//
// UI thread only.

#include "mainwindow/core/WaveInfo.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QTreeWidgetItem>

class QTreeWidget;

namespace mainwindow {

class WorkArea;

// A file-list row: sorted by the text of the sort column without regard to
// case, blanks counting (the padded sizes sort by size).
class FileRow : public QTreeWidgetItem {
public:
    // `path`: the full path of the row's file.
    FileRow(quint64 id, const QString &path);
    quint64 id() const { return m_id; }
    const QString &path() const { return m_path; }
    // What the row's texts in the language in force are written from.
    const WaveInfoValues &values() const { return m_values; }
    void setValues(const WaveInfoValues &values) { m_values = values; }
    bool operator<(const QTreeWidgetItem &other) const override;
    // The alignment of each column comes from the list's design, the same
    // for every row, and is not stored per row.
    QVariant data(int column, int role) const override;

private:
    quint64 m_id;
    QString m_path;
    WaveInfoValues m_values;
};

class WaveFileBrowser : public QObject {
    Q_OBJECT
public:
    explicit WaveFileBrowser(WorkArea &area);

    // ---- the folder list ----
    // FolderList.Path: the current folder, no trailing "/" but for "/".
    QString folderPath() const { return m_path; }
    // Moves the folder list to `path`. When the path changes, the list is
    // refilled and the scan runs (the list's change). False, and nothing
    // changes, when `path` is no folder.
    bool setFolderPath(const QString &path);
    // The folder prefix: the path with "/" appended.
    QString folderPrefix() const;
    // The full path of the folder highlighted in the list (the current
    // folder when none is).
    QString highlightedFolder() const;

    // ---- the drive list ----
    // Lists the mounted volumes ("/" first), each shown and kept as its root.
    void fillDriveList();
    // Shows the volume that holds `folder` in the drive list.
    void showDriveOf(const QString &folder);
    // The start folder: drive list on its volume, then the folder list.
    void setDriveAndFolder(const QString &folder);
    // Hides the file list when it has no rows.
    void hideFileListWhenEmpty();

    // ---- procedures ----
    void FolderList_Change();
    // Ticks the rows of playlist files and selects the playlist entry of the
    // first of them (after selecting the last entry, so it scrolls into view).
    void MarkFilesInPlaylist();
    // Sets every row's tick to its file's membership in the playlist.
    void syncTicks();
    // Sets the tick of the row of `path`, when the list shows that file.
    void setTickOf(const QString &path, bool ticked);
    bool scanRunning() const { return m_scanning; }

    // The full path of the row's file (the folder prefix followed by the
    // row's text).
    QString rowPath(const QTreeWidgetItem *row) const;
    // Sets a row's tick without raising the tick handler.
    void setTick(QTreeWidgetItem *row, bool ticked);
    // Removes a row without raising anything.
    void removeRow(QTreeWidgetItem *row);
    FileRow *rowById(quint64 id) const;

    // ---- handlers ----
    void DriveList_Change();
    // Backspace (8) opens the parent of the highlighted folder, Enter (13)
    // the highlighted folder; true when the key was one of them.
    bool FolderList_KeyPress(int keyAscii);
    void FileList_Click();
    // A screen reader names the Play button after the selected row, however
    // it was selected (click, keys, or the reader's own selection).
    void FileList_SelectionChanged();
    // `column` is zero-based.
    void FileList_ColumnClick(int column);
    void FileList_DblClick();
    void FileList_KeyUp(int keyCode);
    void FileList_ItemCheck(QTreeWidgetItem *row);
    // The language changed: every row's sizes and output modes are written
    // again in it, without reading the files, and the columns take the
    // widths of the new texts and headers.
    void languageChanged();

    // The tick box of `row` was clicked: FileList_ItemCheck runs when
    // pending events run, if the row is still there.
    void userTicked(QTreeWidgetItem *row);

    // ---- fields ----
    WaveInfoTexts WaveInfo; // the last file read by the scan
    int LastSortKey = 0;    // zero-based index of the column last clicked
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

private:
    void scanOnce();
    void fillFolderList();
    void addRow(const QString &name, const WaveInfoTexts &info, const WaveInfoValues &values);
    void clearRows();

    WorkArea &m_area;
    // The rows by the full path of their file, as built by the scan (the
    // folder list may already show another folder while its scan waits).
    QHash<QString, FileRow *> m_rowByPath;
    QString m_path;
    bool m_scanning = false;
    bool m_rescanPending = false;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    quint64 m_nextRowId = 1;
};

// Fits every column of `lvwListView` to its widest text, but never narrower
// than its header text measured with the font of `frmAppel` plus 180 twips.
void AdjustColListView(QTreeWidget *lvwListView, QWidget *frmAppel);

} // namespace mainwindow

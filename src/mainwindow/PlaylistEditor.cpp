/*
 * Edits the playlist held in JobList and keeps three things in step with it: the path counts in
 * m_members, the ticks of the file browser and the totals shown in the window. Counts and ticks
 * follow the list model's signals, so the editing methods just change the list. Totals and
 * commands do not: after an edit the click handlers call showPlaylistNotice() and
 * EnableFunctions() themselves, while addEntry() and RemoveJobList() leave that to their caller.
 * Handlers that run inside another command check the work area's silent flag before they play the
 * click sound.
 */
#include "mainwindow/PlaylistEditor.h"
#include "controls/GraphicButton.h"

#include "mainwindow/core/DocumentState.h"

#include "mainwindow/OutputPanel.h"
#include "mainwindow/PleaseWait.h"
#include "mainwindow/WaveFileBrowser.h"
#include "mainwindow/WorkArea.h"
#include "mainwindow/core/MainTexts.h"
#include "mainwindow/core/RunTimeError.h"
#include "mainwindow/core/WaveInfo.h"
#include "platform/BusyPointer.h"
#include "platform/FocusKeeper.h"
#include "platform/Modal.h"
#include "platform/core/ErrorCode.h"
#include "shared/core/Declare.h"
#include "shared/core/ErrorConvention.h"
#include "shared/core/FileUtils.h"
#include "shared/core/Language.h"
#include "shared/core/SoundUtils.h"
#include "shared/core/TextNumbers.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <new>
#include <vector>

namespace mainwindow {

namespace txt = shared::txt;

PlaylistEditor::PlaylistEditor(WorkArea &area)
    : m_area(area)
{
    const QAbstractItemModel *model = m_area.view().JobList->model();
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { entriesInserted(first, last); });
    // The signal before the removal is used because the entries' texts can still be read then;
    // afterwards the paths would be lost.
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { entriesAboutToBeRemoved(first, last); });
    // Clearing a QListWidget resets its model and sends no row removals, so the counts are built
    // anew.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { rebuildMembers(); });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                // A changed text arrives without the old one, so the old path's count cannot be
                // lowered singly. An empty role list means that anything may have changed.
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                    rebuildMembers();
            });
    // Takes in entries that were in the list before the signals were connected.
    rebuildMembers();
}

void PlaylistEditor::entriesInserted(int first, int last)
{
    QListWidget *list = m_area.view().JobList;
    for (int i = first; i <= last; ++i) {
        const QString path = list->item(i)->text();
        // Only the first copy of a path ticks its row; a second copy just raises the count to 2.
        if (++m_members[path] == 1)
            m_area.browser().setTickOf(path, true);
    }
}

void PlaylistEditor::entriesAboutToBeRemoved(int first, int last)
{
    QListWidget *list = m_area.view().JobList;
    for (int i = first; i <= last; ++i) {
        const QString path = list->item(i)->text();
        const auto it = m_members.find(path);
        if (it == m_members.end())
            continue;
        // The row stays ticked while another copy is listed: with a path listed twice, the first
        // removal leaves 1 and the second reaches 0 and clears the tick.
        if (--it.value() == 0) {
            m_members.erase(it);
            m_area.browser().setTickOf(path, false);
        }
    }
}

void PlaylistEditor::rebuildMembers()
{
    m_members.clear();
    QListWidget *list = m_area.view().JobList;
    for (int i = 0; i < list->count(); ++i)
        ++m_members[list->item(i)->text()];
    // The ticks are set from the finished counts in one go, since a rebuild does not know which
    // paths came or went.
    m_area.browser().syncTicks();
}

// ---- the list ----------------------------------------------------------------

QStringList PlaylistEditor::entries() const
{
    QStringList out;
    QListWidget *list = m_area.view().JobList;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

int PlaylistEditor::count() const
{
    return m_area.view().JobList->count();
}

int PlaylistEditor::indexOfEntry(const QString &item) const
{
    // The hash lookup spares the walk over the list for a path that is not there.
    if (!contains(item))
        return -1;
    QListWidget *list = m_area.view().JobList;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == item)
            return i;
    return -1;
}

bool PlaylistEditor::IsNewItem(const QString &item) const
{
    return !contains(item);
}

void PlaylistEditor::addEntry(const QString &path)
{
    m_area.view().JobList->addItem(path);
}

int PlaylistEditor::selectedEntry() const
{
    QListWidget *list = m_area.view().JobList;
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

void PlaylistEditor::selectEntry(int index)
{
    QListWidget *list = m_area.view().JobList;
    // An index past the end clears the selection just as -1 does, so callers may pass a position
    // that no longer exists.
    if (index < 0 || index >= list->count()) {
        list->clearSelection();
        return;
    }
    platform::selectRow(*list, index);
    list->scrollToItem(list->item(index));
}

// ---- procedures ------------------------------------------------------------

void PlaylistEditor::RemoveJobList(const QString &item)
{
    QListWidget *list = m_area.view().JobList;
    int i = indexOfEntry(item);
    if (i < 0)
        return;
    const int selected = selectedEntry();
    // The next entry moves up into the freed position and gets the selection; if the last one
    // went, the one before it does. Of three entries, removing index 2 leaves two, so index 1 is
    // selected.
    if (i == selected && list->count() > 1) {
        delete list->takeItem(i);
        if (i == list->count())
            i = list->count() - 1;
        selectEntry(i);
    } else {
        // Another entry stays selected; the removed one had no selection to
        // hand on.
        QListWidgetItem *keep = selected >= 0 && selected != i ? list->item(selected) : nullptr;
        // The kept entry is remembered by pointer because its row may shift: with row 2 selected,
        // removing row 0 makes it row 1. takeItem() hands over ownership, hence the delete.
        delete list->takeItem(i);
        if (keep)
            selectEntry(list->row(keep));
        else
            list->clearSelection();
    }
    SetChangedFlag();
}

void PlaylistEditor::dropVanished(const QString &path)
{
    // The box waits for the user, so the busy pointer is off while it is open. Totals are not
    // recomputed here; TagAll_Click() does that once after its walk.
    platform::setBusyPointer(false);
    platform::MessageBox(m_area.view().window,
                         shared::GetLocalString(txt::FileVanished) + QStringLiteral("\r\n\r\n") + path,
                         platform::mb::Exclamation, shared::GetLocalString(txt::Warning));
    platform::setBusyPointer(true);
    if (contains(path))
        RemoveJobList(path);
}

void PlaylistEditor::SetChangedFlag()
{
    m_area.view().document->markChanged();
}

void PlaylistEditor::NewPlaylist()
{
    const MainView &v = m_area.view();
    {
        // The flag keeps EmptyList_Click() from playing its sound. Its scope ends before
        // untitle(), which runs after the emptying has marked the document changed.
        const shared::FlagScope silent(m_area.silentFlag(), true);
        EmptyList_Click();
    }
    v.document->untitle(false);
}

void PlaylistEditor::showPlaylistNotice()
{
    const MainView &v = m_area.view();
    if (v.JobList->count() == 0) {
        v.NoJobFile->show();
        v.NoJobFile->raise();
        v.JobList->setToolTip(QString());
    } else {
        v.NoJobFile->hide();
        v.JobList->setToolTip(jobListToolTip());
    }
}

void PlaylistEditor::setCommands(bool state)
{
    const MainView &v = m_area.view();
    // Save and Save As follow the document once the playlist has entries;
    // the rule keeps them off while it has none.
    if (v.MenuSave)
        v.MenuSave->setEnabled(state);
    if (v.MenuSaveAs)
        v.MenuSaveAs->setEnabled(state);
    // Runs last so that the rule can override the states just given to Save and Save As.
    m_area.applyEnabledRule();
}

void PlaylistEditor::showNotAvailable()
{
    const MainView &v = m_area.view();
    // Old tool tips would still show the figures of the previous playlist.
    for (QLabel *label : {v.OutFileSize, v.OutFileSize_Value, v.TotalDuration, v.TotalDuration_Value})
        label->setToolTip(QString());
    v.OutFileSize_Value->setText(shared::GetLocalString(txt::NotAvailable));
    v.TotalDuration_Value->setText(shared::GetLocalString(txt::NotAvailable));
}

// With false, it switches the commands off, shows "not available" and returns at once, even while
// a sum is running; that sum finds the list empty at its end. With true, it sums the track times
// entry by entry, lets events run in between, and starts over when a nested call asked for it.
void PlaylistEditor::EnableFunctions(bool state)
{
    const MainView &v = m_area.view();
    setCommands(state);
    if (!state) {
        showNotAvailable();
        return;
    }
    if (m_enableDepth > 0) {
        // Called from the events the running sum lets through: that sum
        // starts again once its current entry is done.
        m_recountPending = true;
        return;
    }

    // The depth goes up before events can run, so that a call made from them is seen as nested.
    ++m_enableDepth;
    m_area.enableWindow(false);
    platform::setBusyPointer(true);
    PleaseWait::load(v.window);

    double seconds = 0.0;
    try {
        do {
            // Cleared before each pass, so a request made during the pass is noticed. The seconds
            // start from zero again because the abandoned partial sum may count entries that have
            // since gone.
            m_recountPending = false;
            seconds = 0.0;
            // The count is read again on each turn because events may shorten or empty the list
            // meanwhile. Counting from 1 makes the bar end full: with four entries it shows 25,
            // 50, 75 and 100.
            for (int i = 1; i <= v.JobList->count(); ++i) {
                PleaseWait::setProgress(double(i) / double(v.JobList->count()) * 100.0);
                seconds += m_area.waveTime(v.JobList->item(i - 1)->text());
                QCoreApplication::processEvents();
                if (m_recountPending)
                    break;
            }
        } while (m_recountPending);
    } catch (const RunTimeError &e) {
        // The lambda only passes on the error number; the sum is not run again. The seconds added
        // before the failure are kept and used for the total below.
        shared::runWithRetry(shared::rows::EnableFunctions, [&] { return e.number(); });
    } catch (const std::bad_alloc &) {
        shared::runWithRetry(shared::rows::EnableFunctions, [] { return platform::err::OutOfMemory; });
    }
    m_recountPending = false;
    // Must be set before UpdateOutputInfo(), which reads it for the size and the tool tips.
    PlaylistSeconds = seconds;

    if (v.JobList->count() == 0) {
        // Emptied while the sum ran.
        setCommands(false);
        showNotAvailable();
    } else {
        m_area.panel().UpdateOutputInfo();
        v.TotalDuration_Value->setText(formatTrackTime(PlaylistSeconds));
    }

    PleaseWait::unload();
    platform::setBusyPointer(false);
    m_area.enableWindow(true);
    --m_enableDepth;
}

// ---- handlers --------------------------------------------------------------

void PlaylistEditor::EmptyList_Click()
{
    const MainView &v = m_area.view();
    if (!m_area.silentCall())
        shared::PlaySoundFile();
    platform::setBusyPointer(true);
    // The model reset that follows makes rebuildMembers() empty the counts and sync the ticks.
    v.JobList->clear();
    SetChangedFlag();
    showPlaylistNotice();
    EnableFunctions(false);
    v.document->emptied();
    platform::setBusyPointer(false);
}

void PlaylistEditor::TagAll_Click()
{
    const MainView &v = m_area.view();
    WaveFileBrowser &browser = m_area.browser();
    shared::PlaySoundFile();
    platform::setBusyPointer(true);
    // New entries are appended, so this is also the index of the first one added, provided no
    // entry is dropped on the way.
    const int oldCount = v.JobList->count();

    // Rows of vanished files are removed after the walk, as removing them during it would shift
    // the indexes. They are kept by id and not by pointer because a row may be gone by then;
    // rowById() then gives null.
    std::vector<quint64> vanished;
    for (int i = 0; i < v.FileList->topLevelItemCount(); ++i) {
        auto *row = dynamic_cast<FileRow *>(v.FileList->topLevelItem(i));
        if (!row)
            continue;
        const QString path = browser.rowPath(row);
        if (shared::FileExists(path)) {
            // A ticked row is already in the playlist, so skipping it avoids a second copy.
            if (row->checkState(0) != Qt::Checked) {
                browser.setTick(row, true);
                addEntry(path);
                SetChangedFlag();
            }
        } else {
            vanished.push_back(row->id());
            dropVanished(path);
        }
    }
    for (const quint64 id : vanished) {
        if (FileRow *row = browser.rowById(id)) {
            browser.removeRow(row);
            if (v.FileList->topLevelItemCount() == 0)
                browser.FolderList_Change();
        }
    }

    if (v.JobList->count() == 0) {
        // The click sound was already played at the top, so the nested handler stays silent.
        const shared::FlagScope silent(m_area.silentFlag(), true);
        EmptyList_Click();
    } else {
        EnableFunctions(true);
        // With five entries before and three added, index 5 is selected, the first new one.
        if (v.JobList->count() != oldCount)
            selectEntry(oldCount);
        showPlaylistNotice();
    }
    v.FileList->viewport()->update();
    platform::setBusyPointer(false);
}

void PlaylistEditor::UnSelect_Click()
{
    const MainView &v = m_area.view();
    if (!m_area.silentCall())
        shared::PlaySoundFile();
    platform::setBusyPointer(true);

    const int s = selectedEntry();
    if (s >= 0) {
        delete v.JobList->takeItem(s);
        SetChangedFlag();
        // The following entry takes over index s, so the selection stays in place. After removing
        // the last of four, s and the remaining count are both 3 and index 2 is selected; after
        // removing a sole entry, index -1 clears the selection.
        const int remaining = v.JobList->count();
        if (s == remaining)
            selectEntry(remaining - 1);
        else
            selectEntry(s);
    }

    showPlaylistNotice();
    if (v.JobList->count() == 0) {
        EnableFunctions(false);
        v.document->emptied();
    } else {
        EnableFunctions(true);
    }
    platform::setBusyPointer(false);
}

void PlaylistEditor::JobList_DblClick()
{
    // Keeps the preview command silent for the length of the call; the flag is what silentCall()
    // reports.
    const shared::FlagScope silent(m_area.silentFlag(), true);
    m_area.Preview_Click();
}

void PlaylistEditor::JobList_KeyPress(int keyAscii)
{
    // 13 is the carriage return that Enter sends. The sound is played here because
    // JobList_DblClick() runs the preview silently.
    if (keyAscii != 13)
        return;
    shared::PlaySoundFile();
    JobList_DblClick();
}

} // namespace mainwindow

#include "mainwindow/WaveFileBrowser.h"
#include "controls/GraphicButton.h"

#include "mainwindow/core/DocumentState.h"

#include "mainwindow/PlaylistEditor.h"
#include "mainwindow/WorkArea.h"
#include "mainwindow/core/MainTexts.h"
#include "platform/BusyPointer.h"
#include "platform/FocusKeeper.h"
#include "platform/Modal.h"
#include "platform/core/FileSystem.h"
#include "platform/core/FolderList.h"
#include "platform/core/Twips.h"
#include "shared/HeaderCheck.h"
#include "shared/WindowTexts.h"
#include "shared/core/Declare.h"
#include "shared/core/FileUtils.h"
#include "shared/core/Language.h"
#include "shared/core/SoundUtils.h"
#include "shared/core/TextNumbers.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <vector>

namespace mainwindow {

namespace txt = shared::txt;

namespace {

constexpr int FolderPathRole = Qt::UserRole + 1;
constexpr int FolderLevelRole = Qt::UserRole + 2; // depth below the root
constexpr int ColumnCount = 6;

// The folder rows indented by their depth below the root: the row's text
// stays the folder's name, which type-ahead and screen readers find as it is.
class FolderIndent : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + indent(option, index));
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(option, index), 0);
    }

private:
    // Two spaces' width a level, as far as the folder list has always
    // stepped in.
    static int indent(const QStyleOptionViewItem &option, const QModelIndex &index)
    {
        return index.data(FolderLevelRole).toInt() * 2 * option.fontMetrics.horizontalAdvance(QLatin1Char(' '));
    }
};

// Alignment of the six columns: name, time, size, rate, resolution, mode.
constexpr Qt::Alignment ColumnAlignment[ColumnCount] = {
    Qt::AlignLeft | Qt::AlignVCenter,    Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
    Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignVCenter,
};

// The names the folder scan offers: the pattern "*.wav*" without regard to
// case, i.e. ".wav" anywhere in the name. Names are plain text, never
// patterns.
bool offeredName(const QString &name)
{
    return !name.startsWith(QLatin1Char('.')) && name.contains(QLatin1String(".wav"), Qt::CaseInsensitive);
}

// Sorts the rows as the list's sortItems() does (a stable sort); rows
// already in that order, as a folder's names come from the listing, stay
// where they are without the sort.
void sortRows(QTreeWidget *list, int column, Qt::SortOrder order)
{
    // The rows compare by the column of the sort indicator, which
    // sortItems() sets first too.
    list->header()->setSortIndicator(column, order);
    const int rows = list->topLevelItemCount();
    for (int i = 1; i < rows; ++i) {
        const QTreeWidgetItem &before = *list->topLevelItem(i - 1);
        const QTreeWidgetItem &after = *list->topLevelItem(i);
        if (order == Qt::AscendingOrder ? after < before : before < after) {
            list->sortItems(column, order);
            return;
        }
    }
}

QStringList waveNames(const QString &folder)
{
    // A folder that cannot be listed (gone, or not readable by the user)
    // shows as one without wave files: the file list says so, which is all
    // the browser can tell the user about it.
    QStringList names;
    platform::listFiles(folder, names);
    names.removeIf([](const QString &name) { return !offeredName(name); });
    return names;
}

} // namespace

// ---- FileRow -----------------------------------------------------------

FileRow::FileRow(quint64 id, const QString &path)
    : m_id(id)
    , m_path(path)
{}

QVariant FileRow::data(int column, int role) const
{
    if (role == Qt::TextAlignmentRole && column >= 0 && column < ColumnCount)
        return QVariant::fromValue(ColumnAlignment[column]);
    return QTreeWidgetItem::data(column, role);
}

bool FileRow::operator<(const QTreeWidgetItem &other) const
{
    const QTreeWidget *tree = treeWidget();
    const int column = tree ? tree->sortColumn() : 0;
    return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
}

// ---- WaveFileBrowser ---------------------------------------------------------

WaveFileBrowser::WaveFileBrowser(WorkArea &area)
    : m_area(area)
{
    m_path = platform::normalFolderPath(QDir::currentPath());
}

QString WaveFileBrowser::folderPrefix() const
{
    return platform::folderPrefix(m_path);
}

QString WaveFileBrowser::rowPath(const QTreeWidgetItem *row) const
{
    if (const auto *fileRow = dynamic_cast<const FileRow *>(row))
        return fileRow->path();
    return folderPrefix() + row->text(0);
}

bool WaveFileBrowser::setFolderPath(const QString &path)
{
    const QString clean = platform::normalFolderPath(path);
    if (clean.isEmpty() || !platform::pathInfo(clean).isFolder)
        return false;
    if (clean == m_path)
        return true;
    m_path = clean;
    fillFolderList();
    showDriveOf(m_path);
    FolderList_Change();
    return true;
}

QString WaveFileBrowser::highlightedFolder() const
{
    const QListWidgetItem *item = m_area.view().FolderList ? m_area.view().FolderList->currentItem() : nullptr;
    if (!item)
        return m_path;
    return item->data(FolderPathRole).toString();
}

void WaveFileBrowser::fillFolderList()
{
    QListWidget *list = m_area.view().FolderList;
    if (!list)
        return;
    const QSignalBlocker blocker(list);
    list->clear();
    if (!dynamic_cast<FolderIndent *>(list->itemDelegate()))
        list->setItemDelegate(new FolderIndent(list));
    const QIcon openIcon = list->style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = list->style()->standardIcon(QStyle::SP_DirClosedIcon);
    QListWidgetItem *current = nullptr;
    for (const platform::FolderEntry &e : platform::folderListEntries(m_path)) {
        auto *item = new QListWidgetItem(e.name, list);
        item->setData(FolderPathRole, e.path);
        item->setData(FolderLevelRole, e.level);
        item->setData(Qt::AccessibleDescriptionRole, folderLevelText(e.level));
        item->setToolTip(e.path);
        item->setIcon(e.open ? openIcon : closedIcon);
        if (e.path == m_path)
            current = item;
    }
    if (current) {
        platform::selectRow(*list, list->row(current));
        list->scrollToItem(current);
    }
}

void WaveFileBrowser::fillDriveList()
{
    QComboBox *drives = m_area.view().DriveList;
    if (!drives)
        return;
    {
        const QSignalBlocker blocker(drives);
        drives->clear();
        for (const QString &root : platform::volumes())
            drives->addItem(root, root);
    }
    fillFolderList();
    showDriveOf(m_path);
}

void WaveFileBrowser::showDriveOf(const QString &folder)
{
    QComboBox *drives = m_area.view().DriveList;
    if (!drives)
        return;
    const QString root = platform::volumeOf(folder);
    if (root.isEmpty())
        return;
    const QSignalBlocker blocker(drives);
    int index = drives->findData(root);
    if (index < 0) {
        // A volume mounted after the list was filled.
        drives->addItem(root, root);
        index = drives->count() - 1;
    }
    drives->setCurrentIndex(index);
}

void WaveFileBrowser::setDriveAndFolder(const QString &folder)
{
    showDriveOf(folder);
    setFolderPath(folder);
}

void WaveFileBrowser::hideFileListWhenEmpty()
{
    QTreeWidget *list = m_area.view().FileList;
    if (list && list->topLevelItemCount() == 0)
        list->hide();
}

// ---- the scan ------------------------------------------------------------

void WaveFileBrowser::FolderList_Change()
{
    if (m_scanning) {
        m_rescanPending = true;
        return;
    }
    m_scanning = true;
    do {
        m_rescanPending = false;
        scanOnce();
    } while (m_rescanPending);
    m_scanning = false;
}

void WaveFileBrowser::addRow(const QString &name, const WaveInfoTexts &info, const WaveInfoValues &values)
{
    QTreeWidget *list = m_area.view().FileList;
    const QString path = folderPrefix() + name;
    auto *row = new FileRow(m_nextRowId++, path);
    row->setValues(values);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setText(0, name);
    for (int i = 1; i <= 5; ++i)
        row->setText(i, info[size_t(i)]);
    row->setCheckState(0, m_area.playlist().contains(path) ? Qt::Checked : Qt::Unchecked);
    const QSignalBlocker blocker(list);
    list->addTopLevelItem(row);
    m_rowByPath.insert(path, row);
}

void WaveFileBrowser::clearRows()
{
    QTreeWidget *list = m_area.view().FileList;
    const QSignalBlocker blocker(list);
    m_rowByPath.clear();
    list->clear();
}

void WaveFileBrowser::scanOnce()
{
    const MainView &v = m_area.view();
    shared::Declare &d = shared::declare();

    platform::setBusyPointer(true);
    d.NotCompatibleAnswer = shared::QuestionAnswer::None;
    QCoreApplication::processEvents();
    if (m_rescanPending)
        return;
    clearRows();

    const QString prefix = folderPrefix();
    for (const QString &name : waveNames(prefix)) {
        const QString full = prefix + name;
        // The check and the row's texts read the header once, through one
        // open file.
        shared::HeaderFile file;
        platform::RiffHeader riff;
        platform::FormatRecord format;
        shared::ReadInputFileFormat(file, full, false, riff, format);
        // A box of the check may have asked for another scan: this one
        // would only be thrown away.
        if (m_rescanPending)
            return;
        if (d.HeaderError)
            continue;
        if (d.NotCompatibleFound && !shared::isYes(d.NotCompatibleAnswer))
            continue;
        WaveInfoValues values;
        WaveInfo = GetListWaveInfo(file, riff, format, &values);
        if (m_rescanPending)
            return;
        addRow(name, WaveInfo, values);
    }
    {
        const QSignalBlocker blocker(v.FileList);
        sortRows(v.FileList, m_sortColumn, m_sortOrder);
    }

    const bool hasRows = v.FileList->topLevelItemCount() > 0;
    m_area.applyEnabledRule();

    MarkFilesInPlaylist();

    v.NoJobFile->setPlainText(displayText(noJobFileText(hasRows)));
    if (!hasRows) {
        v.NoWaveFile->show();
        v.FileList->hide();
    } else {
        v.NoWaveFile->hide();
        v.FileList->show();
        FileList_Click();
    }
    AdjustColListView(v.FileList, v.window);
    platform::setBusyPointer(false);
}

void WaveFileBrowser::languageChanged()
{
    const MainView &v = m_area.view();
    for (int i = 0; i < v.FolderList->count(); ++i) {
        QListWidgetItem *folder = v.FolderList->item(i);
        folder->setData(Qt::AccessibleDescriptionRole, folderLevelText(folder->data(FolderLevelRole).toInt()));
    }
    {
        const QSignalBlocker blocker(v.FileList);
        for (int i = 0; i < v.FileList->topLevelItemCount(); ++i) {
            auto *row = dynamic_cast<FileRow *>(v.FileList->topLevelItem(i));
            if (!row)
                continue;
            WaveInfoTexts texts;
            writeLanguageTexts(texts, row->values());
            row->setText(2, texts[2]);
            row->setText(5, texts[5]);
        }
        v.FileList->sortItems(m_sortColumn, m_sortOrder);
    }
    AdjustColListView(v.FileList, v.window);
}

// ---- ticks -----------------------------------------------------------------

void WaveFileBrowser::setTick(QTreeWidgetItem *row, bool ticked)
{
    const QSignalBlocker blocker(m_area.view().FileList);
    row->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

void WaveFileBrowser::syncTicks()
{
    for (auto it = m_rowByPath.cbegin(); it != m_rowByPath.cend(); ++it)
        setTick(it.value(), m_area.playlist().contains(it.key()));
}

void WaveFileBrowser::setTickOf(const QString &path, bool ticked)
{
    const auto it = m_rowByPath.constFind(path);
    if (it != m_rowByPath.cend())
        setTick(it.value(), ticked);
}

void WaveFileBrowser::MarkFilesInPlaylist()
{
    const MainView &v = m_area.view();
    // An empty playlist holds none of the rows.
    if (v.JobList->count() == 0)
        return;
    int firstMatch = -1;
    const QString prefix = folderPrefix();
    for (int i = 0; i < v.FileList->topLevelItemCount() && firstMatch < 0; ++i)
        firstMatch = m_area.playlist().indexOfEntry(prefix + v.FileList->topLevelItem(i)->text(0));
    if (firstMatch >= 0) {
        m_area.playlist().selectEntry(v.JobList->count() - 1);
        m_area.playlist().selectEntry(firstMatch);
    }
}

FileRow *WaveFileBrowser::rowById(quint64 id) const
{
    QTreeWidget *list = m_area.view().FileList;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (auto *row = dynamic_cast<FileRow *>(list->topLevelItem(i)); row && row->id() == id)
            return row;
    return nullptr;
}

void WaveFileBrowser::removeRow(QTreeWidgetItem *row)
{
    QTreeWidget *list = m_area.view().FileList;
    const QSignalBlocker blocker(list);
    if (const auto *fileRow = dynamic_cast<const FileRow *>(row))
        m_rowByPath.remove(fileRow->path());
    delete list->takeTopLevelItem(list->indexOfTopLevelItem(row));
}

void WaveFileBrowser::userTicked(QTreeWidgetItem *row)
{
    auto *fileRow = dynamic_cast<FileRow *>(row);
    if (!fileRow)
        return;
    const quint64 id = fileRow->id();
    // The list view is still inside the change of this row: the handler may
    // remove rows or rescan, so it runs once the change is over.
    QMetaObject::invokeMethod(
        this,
        [this, id] {
            if (FileRow *r = rowById(id))
                FileList_ItemCheck(r);
        },
        Qt::QueuedConnection);
}

void WaveFileBrowser::FileList_ItemCheck(QTreeWidgetItem *row)
{
    const MainView &v = m_area.view();
    PlaylistEditor &playlist = m_area.playlist();

    shared::PlaySoundFile();
    const bool wasBusy = platform::busyPointer();
    platform::setBusyPointer(true);
    const QString path = rowPath(row);

    if (!shared::FileExists(path)) {
        const bool listed = playlist.contains(path);
        playlist.dropVanished(path);
        removeRow(row);
        row = nullptr;
        if (v.FileList->topLevelItemCount() == 0)
            FolderList_Change();
        if (listed && v.JobList->count() == 0) {
            const shared::FlagScope silent(m_area.silentFlag(), true);
            playlist.EmptyList_Click();
        }
    } else {
        if (playlist.IsNewItem(path)) {
            playlist.addEntry(path);
            playlist.SetChangedFlag();
            playlist.selectEntry(v.JobList->count() - 1);
        } else {
            playlist.RemoveJobList(path);
        }
        if (v.JobList->count() == 0) {
            playlist.EnableFunctions(false);
            playlist.showPlaylistNotice();
            v.document->emptied();
        } else {
            playlist.EnableFunctions(true);
            playlist.showPlaylistNotice();
        }
    }
    if (!wasBusy)
        platform::setBusyPointer(false);
}

// ---- sorting, selection, keys ---------------------------------------------

void WaveFileBrowser::FileList_ColumnClick(int column)
{
    if (column < 0)
        return;
    if (column == LastSortKey)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_sortOrder = Qt::AscendingOrder;
    m_sortColumn = column;
    LastSortKey = column;
    QTreeWidget *list = m_area.view().FileList;
    const QSignalBlocker blocker(list);
    list->sortItems(m_sortColumn, m_sortOrder);
}

namespace {

// "Play" and the selected row's file name without its extension; "Play"
// alone without a selected row.
QString playSelectedText(const MainView &v)
{
    int tag = 104;
    shared::textTag(v.PlaySelection[0], tag);
    QString text = shared::GetLocalString(tag);
    const QList<QTreeWidgetItem *> selected = v.FileList->selectedItems();
    if (!selected.isEmpty()) {
        const QString name = selected.first()->text(0);
        text += QLatin1Char(' ') + (name.size() >= 4 ? name.left(name.size() - 4) : QString());
    }
    return text;
}

} // namespace

void WaveFileBrowser::FileList_Click()
{
    const MainView &v = m_area.view();
    if (v.FileList->selectedItems().isEmpty())
        return;
    v.PlaySelection[0]->ToolTip(playSelectedText(v));
    FileList_SelectionChanged();
}

void WaveFileBrowser::FileList_SelectionChanged()
{
    const MainView &v = m_area.view();
    v.PlaySelection[0]->setAccessibleName(playSelectedText(v));
}

void WaveFileBrowser::FileList_DblClick()
{
    const shared::FlagScope silent(m_area.silentFlag(), true);
    m_area.PlaySelection_Click(1);
    m_area.PlaySelection_Click(0);
}

void WaveFileBrowser::FileList_KeyUp(int keyCode)
{
    FileList_Click();
    if (keyCode == 13) {
        shared::PlaySoundFile();
        FileList_DblClick();
    }
}

bool WaveFileBrowser::FolderList_KeyPress(int keyAscii)
{
    if (keyAscii != 8 && keyAscii != 13)
        return false;
    const QString highlighted = highlightedFolder();
    if (keyAscii == 8) {
        // The parent of the highlighted folder; the root stays where it is.
        setFolderPath(platform::parentFolder(highlighted));
    } else {
        setFolderPath(highlighted);
    }
    return true;
}

void WaveFileBrowser::DriveList_Change()
{
    QComboBox *drives = m_area.view().DriveList;
    const QString root = drives->currentData().toString();
    const QFileInfo info(root);
    if (!root.isEmpty() && info.isDir() && info.isReadable() && info.isExecutable()) {
        if (setFolderPath(root))
            return;
    }
    // The volume cannot be read: back, silently, to the volume of the
    // current folder, which is scanned again.
    showDriveOf(m_path);
    FolderList_Change();
}

// ---- column widths ---------------------------------------------------------

void AdjustColListView(QTreeWidget *lvwListView, QWidget *frmAppel)
{
    if (!lvwListView)
        return;
    const QFontMetrics metrics = frmAppel ? frmAppel->fontMetrics() : lvwListView->fontMetrics();
    const QFontMetricsF cellMetrics(lvwListView->font());
    const QTreeWidgetItem *header = lvwListView->headerItem();
    const QAbstractItemModel *model = lvwListView->model();
    // The text each row shows: its delegate may draw another than it holds.
    const auto *delegate = qobject_cast<const QStyledItemDelegate *>(lvwListView->itemDelegate());
    const QLocale locale = lvwListView->locale();
    const int rows = lvwListView->topLevelItemCount();
    // The column that draws the tree indents its rows (top-level rows only by
    // the root's decoration).
    const int treeColumn =
        lvwListView->treePosition() >= 0 ? lvwListView->treePosition() : lvwListView->header()->logicalIndex(0);
    const int indent = lvwListView->rootIsDecorated() ? lvwListView->indentation() : 0;
    for (int column = 0; column < lvwListView->columnCount(); ++column) {
        // The list's own fit measures every row the way it draws it, which
        // takes most of a scan of a large folder. Every row is drawn alike
        // (same font, a tick box in the first column), and a row's width
        // grows with the width of its text laid out on one line: only the
        // rows whose text is widest can decide, and of those one row per
        // text width is measured in full. A folder's rows share most of their
        // times, rates and sizes, and its names often have the same width:
        // each text is laid out once. Two pixels of rounding either way are
        // allowed for.
        QSet<QString> seen;
        std::vector<std::pair<qreal, int>> widths; // (text width, row), one per text
        qreal widestText = -1;
        for (int row = 0; row < rows; ++row) {
            const QString held = lvwListView->topLevelItem(row)->text(column);
            const QString shown = delegate ? delegate->displayText(held, locale) : held;
            const qsizetype known = seen.size();
            seen.insert(shown);
            if (seen.size() == known)
                continue;
            const qreal width = cellMetrics.horizontalAdvance(shown);
            widths.emplace_back(width, row);
            widestText = std::max(widestText, width);
        }
        int width = lvwListView->header()->isHidden() ? 0 : lvwListView->header()->sectionSizeHint(column);
        QSet<qreal> measured;
        for (const auto &[textWidth, row] : widths) {
            if (textWidth < widestText - 2 || measured.contains(textWidth))
                continue;
            measured.insert(textWidth);
            width = std::max(width,
                             lvwListView->sizeHintForIndex(model->index(row, column)).width()
                                 + (column == treeColumn ? indent : 0));
        }
        lvwListView->setColumnWidth(column, width);
        const int minimum = metrics.horizontalAdvance(header->text(column)) + platform::twipsToPixels(180);
        if (lvwListView->columnWidth(column) < minimum)
            lvwListView->setColumnWidth(column, minimum);
    }
}

} // namespace mainwindow

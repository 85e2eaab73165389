#include "mainwindow/WorkArea.h"

#include "mainwindow/OutputPanel.h"
#include "mainwindow/PlaylistEditor.h"
#include "mainwindow/WaveFileBrowser.h"
#include "shared/core/MainWindowHost.h"
#include "shared/core/WaveTime.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QTreeWidget>

namespace mainwindow {

namespace {

constexpr int FolderPathRole = Qt::UserRole + 1;

// A list is a Tab stop while it has rows. One that empties while it has the
// focus passes it on to the next stop, as a control switched off does.
void takesFocusWhileFilled(QAbstractItemView &list)
{
    const bool filled = list.model()->rowCount() > 0;
    list.setFocusPolicy(filled ? Qt::StrongFocus : Qt::NoFocus);
    if (filled || !list.hasFocus())
        return;
    for (QWidget *next = list.nextInFocusChain(); next && next != &list; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisible()
            && next->window() == list.window()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    list.clearFocus();
}

// The key code of the run time: Enter 13, Backspace 8, else Qt's code.
int keyCode(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    default: return event->key();
    }
}

} // namespace

WorkArea::WorkArea(const MainView &view, QObject *parent)
    : QObject(parent)
    , m_view(view)
{
    waveTime = [](const QString &path) { return shared::GetWaveTime(path); };
    m_browser = std::make_unique<WaveFileBrowser>(*this);
    m_playlist = std::make_unique<PlaylistEditor>(*this);
    m_panel = std::make_unique<OutputPanel>(*this);
}

WorkArea::~WorkArea() = default;

void WorkArea::enableWindow(bool enabled)
{
    m_view.host->setBusy(!enabled);
}

void WorkArea::setBodyEnabled(bool enabled)
{
    for (QWidget *w : m_view.windowBody)
        if (w)
            w->setEnabled(enabled);
}

void WorkArea::applyEnabledRule()
{
    m_view.host->applyEnabledRule();
}

void WorkArea::connectControls()
{
    const MainView &v = m_view;

    connect(v.DriveList, &QComboBox::activated, this, [this](int) { m_browser->DriveList_Change(); });

    connect(v.FolderList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { m_browser->setFolderPath(item->data(FolderPathRole).toString()); });
    v.FolderList->installEventFilter(this);

    // The handlers sort (by text, without regard to case) and keep the
    // order; the view must not sort on its own.
    v.FileList->setSortingEnabled(false);
    // Every row is one line of the same font: the view then measures one
    // row instead of each row whose tick changes (a Tag All of thousands of
    // rows would measure the list once per row).
    v.FileList->setUniformRowHeights(true);
    v.FileList->setSelectionMode(QAbstractItemView::SingleSelection);
    v.FileList->header()->setSectionsClickable(true);
    v.FileList->header()->setSortIndicatorShown(true);
    v.FileList->header()->setSortIndicator(m_browser->sortColumn(), m_browser->sortOrder());
    connect(v.FileList->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { m_browser->FileList_ColumnClick(section); });
    // The program changes rows with the list's signals blocked: what arrives
    // here is the user's click on a tick box.
    connect(v.FileList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (column == 0)
            m_browser->userTicked(item);
    });
    connect(v.FileList, &QTreeWidget::itemClicked, this, [this] { m_browser->FileList_Click(); });
    connect(v.FileList, &QTreeWidget::itemSelectionChanged, this, [this] { m_browser->FileList_SelectionChanged(); });
    connect(v.FileList, &QTreeWidget::itemDoubleClicked, this, [this] { m_browser->FileList_DblClick(); });
    v.FileList->installEventFilter(this);

    v.JobList->setSelectionMode(QAbstractItemView::SingleSelection);
    v.JobList->setUniformItemSizes(true);
    connect(v.JobList, &QListWidget::itemDoubleClicked, this, [this] { m_playlist->JobList_DblClick(); });
    v.JobList->installEventFilter(this);
    // An empty playlist lies under its notice, with nothing to show or act
    // on: it is no Tab stop until it has entries.
    QListWidget *jobs = v.JobList;
    const auto stopWhileFilled = [jobs] { takesFocusWhileFilled(*jobs); };
    connect(jobs->model(), &QAbstractItemModel::rowsInserted, this, stopWhileFilled);
    connect(jobs->model(), &QAbstractItemModel::rowsRemoved, this, stopWhileFilled);
    connect(jobs->model(), &QAbstractItemModel::modelReset, this, stopWhileFilled);
    stopWhileFilled();

    m_browser->fillDriveList();
}

void WorkArea::connectOutputChoices()
{
    for (QComboBox *list : {m_view.ChannelInfo, m_view.OutputSampleRate, m_view.OutputBitResolution})
        connect(list, &QComboBox::currentIndexChanged, this,
                [this, list](int index) { m_panel->listClicked(*list, index); });
}

bool WorkArea::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = keyCode(static_cast<QKeyEvent *>(event));
        if (watched == m_view.FolderList)
            return m_browser->FolderList_KeyPress(key);
        if (watched == m_view.JobList && key == 13) {
            m_playlist->JobList_KeyPress(key);
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && watched == m_view.FileList) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (!keyEvent->isAutoRepeat())
            m_browser->FileList_KeyUp(keyCode(keyEvent));
    }
    return QObject::eventFilter(watched, event);
}

} // namespace mainwindow

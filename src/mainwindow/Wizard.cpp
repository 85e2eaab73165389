#include "mainwindow/Wizard.h"

#include "controls/GraphicButton.h"
#include "controls/ProgressBar.h"
#include "platform/BusyPointer.h"
#include "platform/Modal.h"
#include "platform/WinColor.h"
#include "platform/WindowPlacement.h"
#include "platform/core/Clock.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/Twips.h"
#include "settings/DialogDesign.h"
#include "shared/DesignControls.h"
#include "shared/FallbackFont.h"
#include "shared/FolderProbe.h"
#include "shared/HeaderCheck.h"
#include "shared/TextRoom.h"
#include "shared/WindowTexts.h"
#include "shared/core/Declare.h"
#include "shared/core/FileUtils.h"
#include "shared/core/Language.h"
#include "shared/core/MainWindowHost.h"
#include "shared/core/SoundUtils.h"
#include "shared/core/TextNumbers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>

namespace mainwindow {

namespace {

// Answers every retry question No and swallows the error box: a scan
// raises no box for any file.
class QuietAsker : public shared::Asker {
public:
    int ask(const QString &, int, const QString &) override { return platform::answer::No; }
};

void moveTop(QWidget *control, int topTwips)
{
    control->move(control->x(), platform::twipsToPixels(topTwips));
}

// A picture button with its text number and its up, down and disabled
// pictures (:/buttons/<picture>_up.png ...), the face centred across its
// design width.
controls::GraphicButton *makeButton(QWidget *parent, const char *name, int tag, const char *picture, int widthTwips)
{
    auto *button = shared::makeControl<controls::GraphicButton>(parent, name);
    shared::setTextTag(button, tag);
    const QString stem = QStringLiteral(":/buttons/%1_").arg(QLatin1String(picture));
    button->PictureUp(QPixmap(stem + QStringLiteral("up.png")));
    button->PictureDown(QPixmap(stem + QStringLiteral("down.png")));
    button->PictureDisabled(QPixmap(stem + QStringLiteral("disabled.png")));
    button->ImageLeft((widthTwips - controls::GraphicButton::FaceSizeTwips) / 2);
    return button;
}

constexpr platform::WinColor MatchListBackColor = 0xE0E0E0u;

QPixmap wizardPicture(int number)
{
    return QPixmap(QStringLiteral(":/wizard/picture%1.png").arg(number));
}

// Found files sort as the file list sorts: without regard to case, then
// (for names that differ in case alone) by code point.
bool sortsBefore(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

} // namespace

FileVerdict WizardFileTest(const QString &path)
{
    QuietAsker quiet;
    shared::ReadInputFileFormat(path, true, quiet);
    const shared::Declare &d = shared::declare();
    return {d.HeaderError, d.NotCompatibleFound};
}

void ShowWizard(shared::MainWindowHost &main)
{
    Wizard wizard(main);
    platform::execDialog(wizard);
}

// ---------------------------------------------------------------- load

Wizard::Wizard(shared::MainWindowHost &main)
    : QDialog(main.widget())
    , m_main(main)
    , m_search(*this)
{
    setObjectName(QStringLiteral("Wizard"));
    setModal(true);
    // No close box: only Close closes the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    shared::setTextTag(this, 309);
    buildControls();
    connectControls();

    shared::ApplyFallbackFont(this);

    const shared::Declare &d = shared::declare();
    m_startFolder = !d.InitialPath.isEmpty() && shared::FolderExists(d.InitialPath)
        ? d.InitialPath
        : QDir::homePath() + QLatin1Char('/');
    setSearchFrom(m_startFolder);

    m_ui.ProgressBar->hide();
    m_ui.Frame2->hide();
    collapse();

    shared::ApplyWindowTexts(this);
    fitCaptions();
    m_ui.SearchFrom->setAccessibleName(m_ui.Label1->text());
    m_ui.MatchList->setAccessibleName(m_ui.Frame2->title());
    m_ui.NoMatchList->setAccessibleName(m_ui.Frame2->title());
    m_ui.ProgressBar->setAccessibleName(shared::GetLocalString(shared::txt::WizardTitle));

    m_ui.NoMatchList->hide();
    m_ui.NoMatchList->setGeometry(m_ui.MatchList->geometry());
    for (QLabel *picture : m_ui.Pictures)
        picture->hide();
    showPicture(WizardAnimation::RestingPicture);
    stabilize();

    m_placedAtSaved =
        platform::placeWindow(*this, platform::isPositionSet(d.WizardLeft, d.WizardTop), d.WizardLeft, d.WizardTop);
}

Wizard::~Wizard() = default;

void Wizard::fitCaptions()
{
    // The folder box gives up the width its label's caption needs; the
    // tick box widens up to the picture beside it, then takes a second line.
    QLabel *label = m_ui.Label1;
    const int missing = label->fontMetrics().size(0, label->text()).width() - label->contentsRect().width();
    if (missing > 0) {
        label->resize(label->width() + missing, label->height());
        const QRect box = m_ui.SearchFrom->geometry();
        m_ui.SearchFrom->setGeometry(box.adjusted(missing, 0, 0, 0));
    }
    shared::giveCaptionRoom(m_ui.CheckYRNCompat, m_ui.Picture1->x() - 2, m_ui.CheckYRNCompat->height());
}

void Wizard::buildControls()
{
    auto &ui = m_ui;
    ui.Frame1 = shared::makeControl<QGroupBox>(this, "Frame1");
    shared::setTextTag(ui.Frame1, 310);
    shared::placeTwips(ui.Frame1, 120, 60, 6360, 1620);

    ui.Label1 = shared::makeControl<QLabel>(ui.Frame1, "Label1");
    shared::setTextTag(ui.Label1, 311);
    shared::placeTwips(ui.Label1, 240, 330, 1440, 255);
    ui.SearchFrom = shared::makeControl<QLineEdit>(ui.Frame1, "SearchFrom");
    shared::placeTwips(ui.SearchFrom, 1680, 285, 3240, 345);
    ui.Label1->setBuddy(ui.SearchFrom);
    // The configuration dialog's Browse face: one picture for one command.
    ui.BrowseBtn = shared::makeControl<controls::GraphicButton>(ui.Frame1, "BrowseBtn");
    shared::setTextTag(ui.BrowseBtn, 111);
    settings::setButtonFaces(ui.BrowseBtn, QStringLiteral("browse"), 1080);
    shared::placeTwips(ui.BrowseBtn, 5040, 270, 1080, 375);

    ui.CheckYRNCompat = shared::makeControl<QCheckBox>(ui.Frame1, "CheckYRNCompat");
    shared::setTextTag(ui.CheckYRNCompat, 208);
    shared::placeTwips(ui.CheckYRNCompat, 240, 780, 4200, 300);

    ui.ScanBtn = makeButton(ui.Frame1, "ScanBtn", 312, "scan", 1455);
    shared::placeTwips(ui.ScanBtn, 240, 1140, 1455, 375);
    ui.StopBtn = makeButton(ui.Frame1, "StopBtn", 313, "stop", 1455);
    shared::placeTwips(ui.StopBtn, 1800, 1140, 1455, 375);

    ui.Picture1 = shared::makeControl<QLabel>(ui.Frame1, "Picture1");
    shared::placeTwips(ui.Picture1, 5340, 900, 480, 480);
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "Picture" + QByteArray::number(i + 2);
        ui.Pictures[size_t(i)] = shared::makeControl<QLabel>(ui.Frame1, name.constData());
        ui.Pictures[size_t(i)]->setPixmap(wizardPicture(i + 2));
        shared::placeTwips(ui.Pictures[size_t(i)], 5340, 900, 480, 480);
    }

    ui.Frame2 = shared::makeControl<QGroupBox>(this, "Frame2");
    shared::setTextTag(ui.Frame2, 317);
    shared::placeTwips(ui.Frame2, 120, 1800, 6360, 4320);
    ui.MatchList = shared::makeControl<QListWidget>(ui.Frame2, "MatchList");
    shared::placeTwips(ui.MatchList, 240, 300, 4560, 3840);
    QPalette grey = ui.MatchList->palette();
    grey.setColor(QPalette::Base, platform::fromWinColor(MatchListBackColor));
    ui.MatchList->setPalette(grey);
    ui.MatchList->setSelectionMode(QAbstractItemView::SingleSelection);
    // One line of text each: the list needs not measure every item.
    ui.MatchList->setUniformItemSizes(true);
    ui.NoMatchList = shared::makeControl<QPlainTextEdit>(ui.Frame2, "NoMatchList");
    ui.NoMatchList->setReadOnly(true);
    ui.NoMatchList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui.OneToBtn = makeButton(ui.Frame2, "OneToBtn", 314, "fileto", 1320);
    shared::placeTwips(ui.OneToBtn, 4920, 300, 1320, 375);
    ui.AllToBtn = makeButton(ui.Frame2, "AllToBtn", 315, "allto", 1320);
    shared::placeTwips(ui.AllToBtn, 4920, 780, 1320, 375);

    ui.ProgressBar = shared::makeControl<controls::ProgressBar>(this, "ProgressBar");
    shared::placeTwips(ui.ProgressBar, 120, CollapsedBarTopTwips, 4680, 375);
    ui.CloseWizardBtn = makeButton(this, "CloseWizardBtn", 316, "quit", 1440);
    shared::placeTwips(ui.CloseWizardBtn, 5040, CollapsedBarTopTwips, 1440, 375);

    ui.Timing = new QTimer(this);
    ui.Timing->setObjectName(QStringLiteral("Timing"));
    ui.Timing->setInterval(TimingIntervalMs);
}

void Wizard::connectControls()
{
    auto &ui = m_ui;
    connect(ui.BrowseBtn, &controls::GraphicButton::Click, this, &Wizard::BrowseBtn_Click);
    connect(ui.ScanBtn, &controls::GraphicButton::Click, this, &Wizard::ScanBtn_Click);
    connect(ui.StopBtn, &controls::GraphicButton::Click, this, &Wizard::StopBtn_Click);
    connect(ui.OneToBtn, &controls::GraphicButton::Click, this, &Wizard::OneToBtn_Click);
    connect(ui.AllToBtn, &controls::GraphicButton::Click, this, &Wizard::AllToBtn_Click);
    connect(ui.CloseWizardBtn, &controls::GraphicButton::Click, this, &Wizard::CloseWizardBtn_Click);
    connect(ui.MatchList, &QListWidget::itemDoubleClicked, this, &Wizard::MatchList_DblClick);
    connect(ui.Timing, &QTimer::timeout, this, &Wizard::Timing_Timer);
    // The tool tip follows the folder text.
    connect(ui.SearchFrom, &QLineEdit::textChanged, ui.SearchFrom, &QLineEdit::setToolTip);
}

// ---------------------------------------------------------------- state

void Wizard::stabilize()
{
    auto &ui = m_ui;
    const bool idle = m_activity == Activity::Idle;
    QList<QWidget *> leaving;
    if (!idle)
        leaving << ui.ScanBtn << ui.BrowseBtn << ui.CloseWizardBtn;
    if (m_activity != Activity::Scanning)
        leaving << ui.StopBtn;
    else
        leaving << ui.CheckYRNCompat;
    if (!m_transfersEnabled)
        leaving << ui.OneToBtn << ui.AllToBtn;
    if (m_activity == Activity::Transferring)
        leaving << ui.Frame2;
    m_focus.beforeSwitch(leaving);
    ui.ScanBtn->Enabled(idle);
    ui.BrowseBtn->Enabled(idle);
    ui.CloseWizardBtn->Enabled(idle);
    ui.StopBtn->Enabled(m_activity == Activity::Scanning);
    ui.CheckYRNCompat->setEnabled(m_activity != Activity::Scanning);
    // The folder being searched stays readable, but cannot change under
    // the scan.
    ui.SearchFrom->setReadOnly(m_activity == Activity::Scanning);
    ui.OneToBtn->Enabled(m_transfersEnabled);
    ui.AllToBtn->Enabled(m_transfersEnabled);
    ui.Frame2->setEnabled(m_activity != Activity::Transferring);
    // A scan or a transfer holds the window for a moment.
    m_focus.afterSwitch(!idle);
}

void Wizard::collapse()
{
    moveTop(m_ui.ProgressBar, CollapsedBarTopTwips);
    moveTop(m_ui.CloseWizardBtn, CollapsedBarTopTwips);
    m_ui.Frame2->hide();
    setFixedSize(platform::twipsSizeToPixels(WidthTwips, CollapsedHeightTwips));
}

void Wizard::expand()
{
    moveTop(m_ui.ProgressBar, ExpandedBarTopTwips);
    moveTop(m_ui.CloseWizardBtn, ExpandedBarTopTwips);
    m_ui.Frame2->show();
    setFixedSize(platform::twipsSizeToPixels(WidthTwips, ExpandedHeightTwips));
}

void Wizard::showPicture(int number)
{
    m_shownPicture = number;
    m_ui.Picture1->setPixmap(m_ui.Pictures[size_t(number - 2)]->pixmap());
}

void Wizard::setSearchFrom(const QString &folder)
{
    m_ui.SearchFrom->setText(folder);
    m_ui.SearchFrom->setToolTip(folder);
}

void Wizard::reject()
{
    // Escape and the close request: the window closes only by Close. The
    // program told to end (the modal layer cancels the window) stops a
    // search under way, which would otherwise walk on beneath it.
    if (shared::declare().EndRequested)
        m_search.requestStop();
}

void Wizard::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The frame is known only once shown: centre again with it.
    if (!m_shownOnce && !m_placedAtSaved)
        platform::centreOnPrimaryScreen(*this);
    m_shownOnce = true;
}

void Wizard::closeEvent(QCloseEvent *event)
{
    // The title bar, Alt+F4 and the system ask in vain: accept() (Close)
    // hides the window without a close request.
    event->ignore();
}

// ---------------------------------------------------------------- folder

void Wizard::BrowseBtn_Click()
{
    // A refused folder opens the chooser again, click sound included.
    for (;;) {
        shared::PlaySoundFile();
        const QString chosen =
            platform::getExistingFolder(this, shared::GetLocalString(shared::txt::SelectStartFolder));
        if (chosen.isEmpty()) {
            // Cancelled: nothing changes, except that a box the user emptied
            // gets the start folder back.
            if (m_ui.SearchFrom->text().isEmpty())
                setSearchFrom(m_startFolder);
            return;
        }
        QString folder = chosen;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        m_ui.SearchFrom->setText(folder);
        if (shared::ProbeChosenFolder(this, folder) == shared::FolderProbeResult::Reachable) {
            m_ui.SearchFrom->setToolTip(folder);
            return;
        }
        setSearchFrom(m_startFolder);
    }
}

// ---------------------------------------------------------------- scan

void Wizard::ScanBtn_Click()
{
    if (m_activity != Activity::Idle)
        return;
    shared::PlaySoundFile();
    auto &ui = m_ui;

    ui.NoMatchList->hide();
    collapse();

    m_search.begin();
    m_activity = Activity::Scanning;
    m_transfersEnabled = false;
    stabilize();

    ui.ProgressBar->Value(0.0f);
    ui.ProgressBar->ForeColor(m_search.animation().barColor());
    ui.ProgressBar->show();
    ui.Timing->start();
    ui.MatchList->clear();
    m_addedCount = 0;

    QString start = ui.SearchFrom->text();
    m_pendingFound.clear();
    m_lastFlush = platform::Clock::now();
    const WizardSearch::End end = m_search.SearchFiles(start, ui.CheckYRNCompat->isChecked());
    flushFound();
    if (end == WizardSearch::End::FilesSearched)
        showResult();

    ui.Timing->stop();
    showPicture(WizardAnimation::RestingPicture);
    m_search.restAnimation();
    m_activity = Activity::Idle;
    stabilize();
    ui.ProgressBar->hide();
}

void Wizard::showResult()
{
    auto &ui = m_ui;
    if (ui.MatchList->count() == 0) {
        collapse();
        platform::MessageBox(this, shared::GetLocalString(shared::txt::NoMatchFound), platform::mb::Information,
                             shared::GetLocalString(shared::txt::Information));
        return;
    }
    m_transfersEnabled = true;
    stabilize();
    ui.MatchList->setCurrentRow(0);
}

void Wizard::StopBtn_Click()
{
    shared::PlaySoundFile();
    m_search.requestStop();
}

void Wizard::Timing_Timer()
{
    const uint32_t colour = m_search.animation().barColor();
    const int picture = m_search.tick();
    const WizardAnimation &a = m_search.animation();
    m_ui.ProgressBar->Value(a.value());
    if (a.barColor() != colour)
        m_ui.ProgressBar->ForeColor(a.barColor());
    showPicture(picture);
}

void Wizard::pumpEvents()
{
    if (!m_pendingFound.isEmpty() && platform::Clock::now() - m_lastFlush >= FoundBatchSeconds)
        flushFound();
    // The search asks after every folder and file. Asking the system for
    // input and timers costs a poll each time, more than listing a folder:
    // that is done every few milliseconds, which a click or the animation's
    // tick cannot tell from every time. What the program posted to itself
    // runs at every call.
    if (!m_pumpClock.isValid() || m_pumpClock.elapsed() >= PumpIntervalMs) {
        m_pumpClock.start();
        QCoreApplication::processEvents();
    } else {
        QCoreApplication::sendPostedEvents();
    }
}

FileVerdict Wizard::testFile(const QString &path)
{
    return m_fileTest ? m_fileTest(path) : WizardFileTest(path);
}

void Wizard::filePhaseBegins()
{
    auto &ui = m_ui;
    ui.Timing->stop();
    showPicture(WizardAnimation::RestingPicture);
    ui.ProgressBar->Value(0.0f);
    ui.ProgressBar->show();
    m_transfersEnabled = false;
    stabilize();
    expand();
}

void Wizard::progress(float share)
{
    // The bar paints itself at once on every value, which over tens of
    // thousands of folders costs more than listing them: a new value shows
    // at most once per pump interval, the first and the last always.
    const bool first = m_ui.ProgressBar->Value() == 0.0f || !m_progressClock.isValid();
    if (!first && share < 1.0f && m_progressClock.elapsed() < PumpIntervalMs)
        return;
    m_progressClock.start();
    m_ui.ProgressBar->Value(share);
}

void Wizard::fileFound(const QString &path)
{
    m_pendingFound << path;
    // The first file shows at once; the rest wait for the next batch.
    if (m_ui.MatchList->count() == 0)
        flushFound();
}

void Wizard::flushFound()
{
    m_lastFlush = platform::Clock::now();
    if (m_pendingFound.isEmpty())
        return;
    std::sort(m_pendingFound.begin(), m_pendingFound.end(), sortsBefore);
    QListWidget *list = m_ui.MatchList;
    // Each file at the place that keeps the list sorted; the files of a
    // batch are in order, so each search starts after the one before.
    int low = 0;
    for (const QString &path : std::as_const(m_pendingFound)) {
        int high = list->count();
        while (low < high) {
            const int mid = (low + high) / 2;
            if (sortsBefore(path, list->item(mid)->text()))
                high = mid;
            else
                low = mid + 1;
        }
        list->insertItem(low, path);
        ++low;
    }
    m_pendingFound.clear();
}

// ---------------------------------------------------------------- transfers

void Wizard::MatchList_DblClick()
{
    if (m_ui.OneToBtn->Enabled() && m_ui.OneToBtn->isEnabled())
        OneToBtn_Click();
}

void Wizard::OneToBtn_Click()
{
    shared::PlaySoundFile();
    transferSelected();
}

void Wizard::transferSelected()
{
    QListWidget *list = m_ui.MatchList;
    const QList<QListWidgetItem *> selected = list->selectedItems();
    if (selected.isEmpty())
        return;
    const int p = list->row(selected.first());
    const QString S = selected.first()->text();

    if (!m_main.hasPlaylistEntry(S)) {
        m_main.addPlaylistEntry(S);
        m_main.selectPlaylistEntry(m_main.playlistCount() - 1);
        ++m_addedCount;
    }
    delete list->takeItem(p);

    if (p < list->count()) {
        list->setCurrentRow(p);
    } else if (list->count() > 0) {
        list->setCurrentRow(list->count() - 1);
    } else {
        const QString lineBreaks = QStringLiteral("\r\n").repeated(6);
        if (m_addedCount == 0)
            m_summary = lineBreaks + shared::GetLocalString(shared::txt::NoFileAdded);
        else if (m_addedCount == 1)
            m_summary = lineBreaks + QStringLiteral("1") + shared::GetLocalString(shared::txt::FileAdded);
        else
            m_summary = lineBreaks + QString::number(m_addedCount) + shared::GetLocalString(shared::txt::FilesAdded);
        QString shown = m_summary;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m_ui.NoMatchList->setPlainText(shown);
        m_ui.NoMatchList->show();
        m_transfersEnabled = false;
        stabilize();
    }
}

void Wizard::AllToBtn_Click()
{
    shared::PlaySoundFile();
    platform::setBusyPointer(true);
    m_activity = Activity::Transferring;
    stabilize();
    const int count = m_ui.MatchList->count();
    for (int i = 0; i < count; ++i) {
        m_ui.MatchList->setCurrentRow(0);
        transferSelected();
        QCoreApplication::processEvents();
    }
    m_activity = Activity::Idle;
    stabilize();
    platform::setBusyPointer(false);
}

// ---------------------------------------------------------------- close

void Wizard::CloseWizardBtn_Click()
{
    if (m_activity != Activity::Idle)
        return;
    shared::PlaySoundFile();
    shared::Declare &d = shared::declare();
    const QPoint frame = frameGeometry().topLeft();
    d.WizardTop = platform::pixelsToTwips(frame.y());
    d.WizardLeft = platform::pixelsToTwips(frame.x());
    platform::RegistryStore::SaveNumber(QStringLiteral("WindowsPos"), QStringLiteral("WizardTop"), d.WizardTop);
    platform::RegistryStore::SaveNumber(QStringLiteral("WindowsPos"), QStringLiteral("WizardLeft"), d.WizardLeft);
    accept();
}

} // namespace mainwindow

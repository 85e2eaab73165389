#include "mainwindow/Main.h"

#include "mainwindow/DocumentCommands.h"
#include "mainwindow/FilePlayback.h"
#include "mainwindow/MainCommands.h"
#include "mainwindow/MainRun.h"
#include "mainwindow/MenuKeys.h"
#include "mainwindow/PlaylistEditor.h"
#include "mainwindow/PleaseWait.h"
#include "mainwindow/RecentMenu.h"
#include "mainwindow/WaveFileBrowser.h"
#include "mainwindow/core/RunChecks.h"
#include "mainwindow/WorkArea.h"
#include "mainwindow/WorkAreaParts.h"
#include "mainwindow/core/CommandLine.h"
#include "mainwindow/core/MainStore.h"
#include "mainwindow/core/MainTexts.h"
#include "mainwindow/core/ProcessingRun.h"

#include "controls/GraphicButton.h"
#include "controls/ProgressBar.h"
#include "platform/FileTypeRegistry.h"
#include "platform/Modal.h"
#include "platform/WindowPlacement.h"
#include "platform/core/BoxCodes.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/TimedWait.h"
#include "platform/core/Twips.h"
#include "shared/DesignControls.h"
#include "shared/FallbackFont.h"
#include "shared/MainWindowHook.h"
#include "shared/Resources.h"
#include "shared/WindowRegistry.h"
#include "shared/WindowTexts.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"
#include "shared/core/OneLineName.h"
#include "shared/core/Settings.h"
#include "shared/core/SoundUtils.h"
#include "shared/core/Startup.h"

#include "Version.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace mainwindow {

using shared::GetLocalString;

namespace {

QRect toQRect(const PixelRect &r)
{
    return {r.left, r.top, r.width, r.height};
}

} // namespace

// Drops F4 presses and releases for every widget of the main window, before
// any of them (a drop-down list would open on F4) sees the key.
class Main::F4Filter : public QObject {
public:
    explicit F4Filter(Main &main)
        : m_main(main)
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_F4)
            return false;
        return m_main.ownsObject(watched);
    }

private:
    Main &m_main;
};

// The window as its document commands see it.
class Main::DocumentHost : public DocumentWindow {
public:
    explicit DocumentHost(Main &main)
        : m_main(main)
    {}

    QWidget *owner() override { return &m_main; }
    QStringList playlistEntries() const override { return m_main.m_work->playlist().entries(); }
    void addPlaylistEntry(const QString &path) override { m_main.m_work->playlist().addEntry(path); }
    void selectPlaylistEntry(int index) override { m_main.m_work->playlist().selectEntry(index); }
    void showPlaylistNotice() override { m_main.m_work->playlist().showPlaylistNotice(); }
    void EnableFunctions(bool state) override { m_main.m_options.parts.document->EnableFunctions(state); }
    void FolderList_Change() override { m_main.m_work->browser().FolderList_Change(); }
    void EmptyList_Click() override { m_main.m_work->playlist().EmptyList_Click(); }
    void NewPlaylist() override { m_main.m_work->playlist().NewPlaylist(); }
    void AddToRecentList(const QString &path) override { m_main.m_recent->AddToRecentList(path); }
    void setMenuSaveEnabled(bool enabled) override { m_main.m_ui.MenuSave->setEnabled(enabled); }
    void enableWindow(bool enabled) override { m_main.m_work->enableWindow(enabled); }
    void loadWaitBox() override
    {
        PleaseWait::load(&m_main);
        PleaseWait::setBarVisible(false);
        PleaseWait::moveMessageDown();
    }
    void unloadWaitBox() override { PleaseWait::unload(); }
    void unloadWindow() override { m_main.unload(); }

private:
    Main &m_main;
};

Main::Main(MainOptions options)
    : QMainWindow(nullptr)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("Main"));
    buildControls();
    buildMainMenus(*this, m_ui);
    m_menuKeys = new MenuKeys(*this);
    buildWorkArea();
    m_runHost = std::make_unique<MainRunHost>(*this);
    m_run = std::make_unique<ProcessingRun>(*this, *m_runHost);
    connect(m_ui.Start, &controls::GraphicButton::Click, this, &Main::Start_Click);
    if (!m_options.parts.media)
        m_options.parts.media = std::make_unique<platform::MediaControl>();
    m_playback = new FilePlayback(*m_work, m_ui.ProgressBar, *m_options.parts.media,
                                  FilePlayback::Fields{&PlayingFile, &SavedCaption}, this);
    m_work->PlaySelection_Click = [this](int index) { m_playback->PlaySelection_Click(index); };
    connectCommands();
    const int menuHeight = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
    resize(DesignAreaWidth, DesignAreaHeight + menuHeight);
    // Lays the design area out now, so that the controls have their design
    // places before the window is first shown.
    layout()->activate();

    m_f4Filter = new F4Filter(*this);
    qApp->installEventFilter(m_f4Filter);
}

Main::~Main()
{
    m_commands.reset();
    m_documentCommands.reset();
    m_documentHost.reset();
    delete m_playback;
    m_playback = nullptr;
    delete m_work;
    m_work = nullptr;
    qApp->removeEventFilter(m_f4Filter);
    delete m_f4Filter;
    shared::WindowRegistry &w = shared::windows();
    if (w.MainWindow == this) {
        w.MainWindow = nullptr;
        w.MenuCompil = w.MenuOptions = w.MenuLanguage = w.MenuHelp = nullptr;
    }
}

void Main::buildControls()
{
    auto &ui = m_ui;
    buildMainControls(*this, ui, m_layoutControls);
    for (QComboBox *list : {ui.ChannelInfo, ui.OutputSampleRate, ui.OutputBitResolution})
        // Any change of the selected entry, the program's too, refreshes the
        // output panel.
        connect(list, &QComboBox::currentIndexChanged, this, [this, list](int index) {
            if (index >= 0)
                m_options.parts.output->listClicked(*list, index);
        });
    connect(ui.Quit, &controls::GraphicButton::Click, this, &Main::Quit_Click);
}

void Main::buildWorkArea()
{
    const Controls &ui = m_ui;
    MainView view;
    view.window = this;
    view.host = this;
    view.windowBody = {ui.DesignArea, menuBar()};
    view.DriveList = ui.DriveList;
    view.FolderList = ui.FolderList;
    view.FileList = ui.FileList;
    view.NoWaveFile = ui.NoWaveFile;
    view.TagAll = ui.TagAll;
    view.PlaySelection = {ui.PlaySelection[0], ui.PlaySelection[1]};
    view.JobList = ui.JobList;
    view.NoJobFile = ui.NoJobFile;
    view.UnSelect = ui.UnSelect;
    view.EmptyList = ui.EmptyList;
    view.Preview = ui.Preview;
    view.JukeBox_Cmd = ui.JukeBox_Cmd;
    view.Start = ui.Start;
    view.MenuSave = ui.MenuSave;
    view.MenuSaveAs = ui.MenuSaveAs;
    view.TotalDuration = ui.TotalDuration;
    view.TotalDuration_Value = ui.TotalDuration_Value;
    view.OutFileSize = ui.OutFileSize;
    view.OutFileSize_Value = ui.OutFileSize_Value;
    view.ChannelInfo = ui.ChannelInfo;
    view.OutputSampleRate = ui.OutputSampleRate;
    view.OutputBitResolution = ui.OutputBitResolution;
    view.document = &m_document;
    view.SilentCall = &SilentCall;
    view.MciPlaying = &MciPlaying;

    m_work = new WorkArea(view, this);
    m_work->connectControls();
    PlaylistEditor &playlist = m_work->playlist();
    connect(ui.TagAll, &controls::GraphicButton::Click, m_work, [&playlist] { playlist.TagAll_Click(); });
    connect(ui.UnSelect, &controls::GraphicButton::Click, m_work, [&playlist] { playlist.UnSelect_Click(); });
    connect(ui.EmptyList, &controls::GraphicButton::Click, m_work, [&playlist] { playlist.EmptyList_Click(); });

    m_documentHost = std::make_unique<DocumentHost>(*this);
    m_documentCommands = std::make_unique<DocumentCommands>(*m_documentHost, m_document, SilentCall);

    MainParts &parts = m_options.parts;
    if (!parts.browser)
        parts.browser = makeBrowserPart(*m_work);
    if (!parts.output)
        parts.output = makeOutputPart(*m_work);
    if (!parts.document)
        parts.document = makeDocumentPart(*m_work, *m_documentCommands);
}

void Main::connectCommands()
{
    const Controls &ui = m_ui;
    connect(ui.MenuNew, &QAction::triggered, this, [this] { m_documentCommands->MenuNew_Click(); });
    connect(ui.MenuOpen, &QAction::triggered, this, [this] { m_documentCommands->MenuOpen_Click(); });
    connect(ui.MenuSave, &QAction::triggered, this, [this] { m_documentCommands->MenuSave_Click(); });
    connect(ui.MenuSaveAs, &QAction::triggered, this, [this] { m_documentCommands->MenuSaveAs_Click(); });
    connect(ui.MenuExit, &QAction::triggered, this, &Main::MenuExit_Click);
    connect(ui.MenuLanguageFR, &QAction::triggered, this, &Main::MenuLanguageFR_Click);
    connect(ui.MenuLanguageUS, &QAction::triggered, this, &Main::MenuLanguageUS_Click);
    m_recent = new RecentMenu(ui.MenuRecent, this);
    m_commands = std::make_unique<MainCommands>(*this, std::move(m_options.windows));
    MainCommands &c = *m_commands;
    m_recent->chosen = [&c](int i) { c.RecentList_Click(i); };
    m_work->Preview_Click = [&c] { c.Preview_Click(); };

    using controls::GraphicButton;
    connect(ui.About_Cmd, &GraphicButton::Click, this, [&c] { c.About_Cmd_Click(); });
    connect(ui.Config_Cmd, &GraphicButton::Click, this, [&c] { c.Config_Cmd_Click(); });
    connect(ui.Preview, &GraphicButton::Click, this, [&c] { c.Preview_Click(); });
    connect(ui.JukeBox_Cmd, &GraphicButton::Click, this, [&c] { c.JukeBox_Cmd_Click(); });
    connect(ui.MenuAbout, &QAction::triggered, this, [&c] { c.MenuAbout_Click(); });
    connect(ui.MenuConfig, &QAction::triggered, this, [&c] { c.MenuConfig_Click(); });
    connect(ui.MenuCustom, &QAction::triggered, this, [&c] { c.MenuCustom_Click(); });
    connect(ui.MenuWeb, &QAction::triggered, this, [&c] { c.MenuWeb_Click(); });
    connect(ui.MenuWizard, &QAction::triggered, this, [&c] { c.MenuWizard_Click(); });
    connect(ui.MenuClearMRU, &QAction::triggered, this, [&c] { c.MenuClearMRU_Click(); });

    static_cast<DesignArea *>(ui.DesignArea)->resized = [this] { Main_Resize(); };
}

bool Main::ownsObject(const QObject *object) const
{
    for (const QObject *o = object; o; o = o->parent())
        if (o == this)
            return true;
    return false;
}

void Main::closeEvent(QCloseEvent *event)
{
    // Only the unload closes the window; Quit and Exit are the ways out.
    if (m_unloading)
        event->accept();
    else
        event->ignore();
}

void Main::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Minimising and restoring change no size the client area sees.
    if (event->type() == QEvent::WindowStateChange)
        Main_Resize();
    // The caption names playlists and files (the document, the file
    // playing, the juke-box's track), each set by its own command: whichever
    // set it, a name in it is shown as the file list shows names. Setting
    // the same title again sends no second event.
    if (event->type() == QEvent::WindowTitleChange) {
        const QString shown = shared::oneLineName(windowTitle());
        if (shown != windowTitle())
            setWindowTitle(shown);
    }
}

// ---------------------------------------------------------------- layout

QWidget *Main::layoutControl(MainCtl control) const
{
    return m_layoutControls[std::size_t(control)];
}

void Main::GetInitCtlPosition()
{
    // The window's design size. The layout keeps its design rectangles
    // itself; the two notices start on theirs.
    DesignWidthPx = width();
    DesignHeightPx = height();
    const MainRects initial = initialRects();
    for (const MainCtl c : {MainCtl::NoWaveFile, MainCtl::NoJobFile})
        layoutControl(c)->setGeometry(toQRect(initial[size_t(c)]));
}

void Main::Main_Resize()
{
    // Every control moves to its place for the new size; nothing moves while
    // the window is minimised.
    if (!isMinimized()) {
        const MainRects rects = layoutMain(m_ui.DesignArea->width(), m_ui.DesignArea->height());
        // Drawing stays off until every control has moved; the lock is
        // released before anything below may let events run.
        const bool locked = shared::LockWindow(this);
        for (size_t i = 0; i < MainCtlCount; ++i) {
            const auto c = MainCtl(i);
            if (c != MainCtl::StatusBar)
                layoutControl(c)->setGeometry(toQRect(rects[i]));
        }
        if (locked)
            shared::UnlockWindow();
    }
    swapPlaybackCaption();
    // The first folder scan runs only once the window and its controls show: the resize of the first
    // showing arrives while the window is being shown, before its controls
    // are, and the scan's boxes need them on the screen (showWindow() comes
    // back here). The flag goes first: a resize delivered while the scan lets
    // events run must not start a second scan.
    auto &d = shared::declare();
    if (d.FirstScanPending && m_ui.DesignArea->isVisible()) {
        d.FirstScanPending = false;
        m_work->browser().FolderList_Change();
    }
}

void Main::swapPlaybackCaption()
{
    if (!MciPlaying)
        return;
    if (isMinimized()) {
        // Minimise and its resize both come here: the caption is put aside once.
        if (SavedCaption.isEmpty()) {
            SavedCaption = windowTitle();
            setWindowTitle(QStringLiteral(" ") + shared::declare().AppTitle + QStringLiteral(" - ") + PlayingFile);
        }
    } else if (!SavedCaption.isEmpty()) {
        setWindowTitle(SavedCaption);
        SavedCaption.clear();
    }
}

// ---------------------------------------------------------------- load

void Main::load()
{
    auto &d = shared::declare();
    shared::WindowRegistry &w = shared::windows();
    w.MainWindow = this;
    w.MenuCompil = m_ui.MenuCompil;
    w.MenuOptions = m_ui.MenuOptions;
    w.MenuLanguage = m_ui.MenuLanguage;
    w.MenuHelp = m_ui.MenuHelp;

    // Pictures beside the menu entries; closing is refused in closeEvent().
    setMenuPictures(m_ui);

    shared::ApplyFallbackFont(this);

    // The start-up window names this step for a second, long enough to be
    // read (not when the program is told to end meanwhile).
    shared::SetStartupStep(QStringLiteral(" ") + GetLocalString(txt::LoadingSettings));
    platform::timedWait(1.0, [] { return shared::declare().EndRequested; });

    // The design size, before a saved size replaces it.
    GetInitCtlPosition();

    d.AppPath = platform::programFolder();
    if (!d.AppPath.endsWith(QLatin1Char('/')))
        d.AppPath += QLatin1Char('/');

    applyWindowPosition();

    setTrackingLimits();
    shared::HookMainWindow(this);
    // The limits grow a saved size below the design size: the window is
    // kept on its screen at the size it really has, and whenever it grows.
    platform::keepOnScreen(*this);
    platform::keepOnScreenFromNowOn(*this);

    ReadMenuTags();
    LoadLocalStrings();

    // An empty file list and playlist: their commands are off.
    m_ui.PlaySelection[0]->setVisible(true);
    m_ui.PlaySelection[1]->setVisible(false);

    m_ui.JobList->clear();
    m_ui.JobList->setToolTip(QString());
    m_ui.NoJobFile->setVisible(true);
    m_options.parts.document->EnableFunctions(false);
    applyEnabledRule();

    platform::MediaControl &media = *m_options.parts.media;
    media.setNotify(true);
    media.setWait(false);
    media.setDeviceType(QStringLiteral("WaveAudio"));
    MciPlaying = false;

    m_ui.ProgressBar->Value(0);
    m_ui.ProgressBar->setVisible(false);

    d.IniFile = d.AppPath + QStringLiteral("YRN.ini");
    m_settingsRepairs = shared::LoadIniSettings();
    // An output that an earlier version moved aside while converting, and
    // left aside when it was killed, comes back under its name.
    putBackSetAsideOutputs(d.WorkFolder);

    m_document.untitle(false);
    d.PostProcessRefresh = false;

    // The recent list, oldest first, so that it ends in its stored order.
    const StoredRecentList stored = readRecentList();
    d.MaxMRUSize = static_cast<uint8_t>(stored.capacity);
    for (const QString &path : stored.oldestFirst)
        m_recent->AddToRecentList(path);

    openCommandLinePlaylist();

    d.ShowHeaderWarning = true;
}

void Main::centreWindow()
{
    platform::centreOnOwnScreen(*this);
}

void Main::applyWindowPosition()
{
    auto &d = shared::declare();
    const MainGeometryTwips saved{d.MainTop, d.MainLeft, d.MainHeight, d.MainWidth};
    if (saved.isSet()) {
        resize(saved.width > 0 ? platform::twipsToPixels(double(saved.width)) : width(),
               saved.height > 0 ? platform::twipsToPixels(double(saved.height)) : height());
        platform::placeWindow(*this, true, saved.left, saved.top);
        return;
    }
    saveRecentCapacity(5);
    centreWindow();
    registerPlaylistType();
}

void Main::setTrackingLimits()
{
    auto &d = shared::declare();
    d.MinTrackWidth = DesignWidthPx;
    d.MinTrackHeight = DesignHeightPx;
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = s ? s->geometry().size() : QSize(DesignWidthPx, DesignHeightPx);
    d.MaxTrackWidth = screenSize.width();
    d.MaxTrackHeight = screenSize.height();
}

void Main::registerPlaylistType()
{
    platform::FileTypeRegistration r;
    r.appTitle = QString::fromUtf8(version::ProductName);
    r.description = GetLocalString(txt::FileTypeDescription);
    r.extension = QStringLiteral(".yrn");
    r.programPath = m_options.programFile.isEmpty() ? QCoreApplication::applicationFilePath() : m_options.programFile;
    r.iconFiles = shared::programIconFiles();
    // A registration that fails leaves the program without it; nothing to tell.
    if (m_options.registerFileType)
        m_options.registerFileType(r);
    else
        platform::RegisterFileType(r);
}

void Main::openCommandLinePlaylist()
{
    const QStringList arguments = m_options.arguments ? *m_options.arguments : platform::programArguments();
    const QString commandLine = GetCommandLine(arguments);
    if (commandLine.isEmpty())
        return;
    const QString path = commandLinePlaylist(commandLine);
    if (path.isEmpty())
        return;
    // The file is the document while it is read; a load that fails forgets it.
    m_document.markSaved(path);
    m_options.parts.document->LoadYRNFile(path);
}

// ---------------------------------------------------------------- unload

void Main::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_unloading = true;

    // The size inside the frame, never more than the screen leaves room
    // for beside the frame: a size that was never shown whole would come
    // back at every start. Taken while the frame is still known.
    const QSize size = this->size().boundedTo(platform::roomOnScreen(*this));
    hide();
    // The frame's position and the size inside it, and the recent list, in
    // one write of the store: a session manager may not wait for more on a
    // busy disk.
    const QPoint position = pos();
    platform::RegistryChanges changes;
    saveMainGeometry(changes, {platform::pixelsToTwips(position.y()), platform::pixelsToTwips(position.x()),
                               platform::pixelsToTwips(size.height()), platform::pixelsToTwips(size.width())});
    writeRecentList(changes, m_recent->entries());
    platform::RegistryStore::Apply(changes);
    // No wait for sounds to end: the click's samples were read when it
    // started, and a file a sound still holds open plays on once deleted.
    shared::DeleteTemporarySoundFiles();
    m_options.parts.media->command(QStringLiteral("Close"));
    shared::UnhookMainWindow(this);

    close();
    if (m_options.quit)
        m_options.quit();
    else
        QCoreApplication::exit(0);
}

void Main::showWindow()
{
    show();
    activateWindow();
    // The first folder scan, now that the window shows.
    if (shared::declare().FirstScanPending)
        Main_Resize();
}

void Main::tellSettingsRepairs()
{
    // The repairs keep the program working; what they cost the user (a
    // setting gone, changes or positions that will not last) is said once,
    // in one box.
    const QString store = platform::RegistryStore::canBeWritten() ? QString() : platform::RegistryStore::filePath();
    const QString notice =
        shared::settingsNotice(std::exchange(m_settingsRepairs, {}), shared::declare().IniFile, store);
    if (!notice.isEmpty())
        platform::MessageBox(this, notice, platform::mb::Exclamation, GetLocalString(txt::Warning));
}

void Main::hideFileListWhenEmpty()
{
    m_options.parts.browser->hideFileListWhenEmpty();
}

void Main::setDriveAndFolder(const QString &folder)
{
    m_options.parts.browser->setDriveAndFolder(folder);
}

// ---------------------------------------------------------------- shared::MainWindowHost

void Main::enableControl(shared::MainControl control, bool enabled)
{
    if (control == shared::MainControl::WindowBody)
        m_work->setBodyEnabled(enabled);
    else
        enableMainControl(m_ui, control, enabled);
}

void Main::controlsSwitching(const std::vector<shared::MainControl> &leaving)
{
    QList<QWidget *> widgets;
    for (const shared::MainControl c : leaving) {
        if (c == shared::MainControl::WindowBody)
            widgets << m_ui.DesignArea << menuBar();
        else if (c == shared::MainControl::MainMenus)
            widgets << menuBar();
        else if (QWidget *w = mainControlWidget(m_ui, c))
            widgets << w;
    }
    m_focus.beforeSwitch(widgets);
}

void Main::controlsSwitched(bool held)
{
    m_focus.afterSwitch(held);
    // The end of a hold (a command behind the wait box, a run, a playback
    // window closed) gives the keyboard back to the window; a window the
    // user works in that still holds it (the juke-box a run opened) keeps it.
    if (m_wasHeld && !held && isVisible())
        activateWindow();
    m_wasHeld = held;
}

bool Main::fileListHasRows() const
{
    return m_ui.FileList->topLevelItemCount() > 0;
}

shared::OutputChoice Main::outputChoice() const
{
    return {int16_t(m_ui.ChannelInfo->currentIndex()), int16_t(m_ui.OutputSampleRate->currentIndex()),
            int16_t(m_ui.OutputBitResolution->currentIndex())};
}

QString Main::browserFolder() const
{
    return m_work->browser().folderPrefix();
}

void Main::refreshFileList()
{
    m_work->browser().FolderList_Change();
}

int Main::playlistCount() const
{
    return m_work->playlist().count();
}

QString Main::playlistEntry(int index) const
{
    const QListWidgetItem *item = m_ui.JobList->item(index);
    return item ? item->text() : QString();
}

int Main::selectedPlaylistEntry() const
{
    return m_work->playlist().selectedEntry();
}

void Main::selectPlaylistEntry(int index)
{
    m_work->playlist().selectEntry(index);
}

bool Main::hasPlaylistEntry(const QString &path) const
{
    return !m_work->playlist().IsNewItem(path);
}

// The file list's ticks follow the playlist by themselves (PlaylistEditor).
void Main::addPlaylistEntry(const QString &path)
{
    m_work->playlist().addEntry(path);
    m_ui.NoJobFile->setVisible(false);
}

void Main::removePlaylistEntry(const QString &path)
{
    m_work->playlist().RemoveJobList(path);
}

void Main::saveRecentCapacity(int capacity)
{
    auto &d = shared::declare();
    d.MaxMRUSize = static_cast<uint8_t>(std::clamp(capacity, 0, RecentKeyCount));
    d.MRUSize = std::min(d.MRUSize, d.MaxMRUSize);
    mainwindow::saveRecentCapacity(d.MaxMRUSize);
}

// ---------------------------------------------------------------- commands

void Main::Start_Click()
{
    m_run->Start_Click();
}

void Main::Config_Cmd_Click()
{
    m_commands->Config_Cmd_Click();
}

void Main::Quit_Click()
{
    m_documentCommands->Quit_Click();
}
void Main::MenuExit_Click()
{
    Quit_Click();
}

void Main::MenuLanguageFR_Click()
{
    shared::PlaySoundFile();
    ChangeLanguage(QStringLiteral("FR"));
}

void Main::MenuLanguageUS_Click()
{
    shared::PlaySoundFile();
    ChangeLanguage(QStringLiteral("US"));
}

// ---------------------------------------------------------------- texts

void Main::ReadMenuTags()
{
    const auto entries = localisedMenuEntries(m_ui);
    for (size_t i = 0; i < entries.size(); ++i)
        MenuTextId[i] = entries[i]->text().toInt();
}

void Main::refillList(QComboBox *list, const QStringList &entries)
{
    {
        // Emptying a list reports "no entry" (-1), which no click handler
        // expects; the one click comes after the first entry is selected.
        const QSignalBlocker blocker(list);
        list->clear();
        list->addItems(entries);
        list->setCurrentIndex(0);
    }
    m_options.parts.output->listClicked(*list, 0);
}

void Main::LoadLocalStrings()
{
    auto &ui = m_ui;
    const QString shortName = shared::declare().AppShortName;

    ui.DriveFrame->setTitle(tagText(ui.DriveFrame));
    ui.FolderFrame->setTitle(tagText(ui.FolderFrame));
    ui.TagAll->ToolTip(tagText(ui.TagAll));
    ui.ExecFrame->setTitle(tagText(ui.ExecFrame));
    ui.FileFrame->setTitle(tagText(ui.FileFrame));
    ui.OutFileSize->setText(tagText(ui.OutFileSize));
    m_options.parts.document->EnableFunctions(ui.JobList->count() > 0);
    ui.TotalDuration->setText(tagText(ui.TotalDuration));
    refillList(ui.OutputSampleRate, {QStringLiteral("44 KHz"), QStringLiteral("22 KHz"), QStringLiteral("11 KHz")});
    refillList(ui.OutputBitResolution, {QStringLiteral("16-bit"), QStringLiteral("8-bit")});
    refillList(ui.ChannelInfo, {GetLocalString(txt::Stereo), GetLocalString(txt::Mono)});
    ui.UnSelect->ToolTip(tagText(ui.UnSelect));
    ui.Preview->ToolTip(tagText(ui.Preview));
    ui.JobFrame->setTitle(tagText(ui.JobFrame));
    ui.EmptyList->ToolTip(tagText(ui.EmptyList));
    ui.Config_Cmd->ToolTip(tagText(ui.Config_Cmd));
    ui.Start->ToolTip(tagText(ui.Start));
    ui.JukeBox_Cmd->ToolTip(tagText(ui.JukeBox_Cmd));
    ui.About_Cmd->ToolTip(tagText(ui.About_Cmd) + shortName);
    ui.Quit->ToolTip(tagText(ui.Quit));
    ui.MainFrame->setTitle(tagText(ui.MainFrame));
    ui.NoWaveFile->setPlainText(displayText(noWaveFileText()));
    ui.NoJobFile->setPlainText(displayText(noJobFileText(ui.FileList->topLevelItemCount() > 0)));
    QTreeWidgetItem *header = ui.FileList->headerItem();
    for (int i = 0; i < ui.FileList->columnCount(); ++i)
        header->setText(i, GetLocalString(header->data(i, ColumnTagRole).toInt()));
    const auto entries = localisedMenuEntries(m_ui);
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i]->setText(GetLocalString(MenuTextId[i]));
    ui.MenuAbout->setText(aboutMenuText(shortName));
    // The top menus' words with their access letters, chosen anew for each language.
    m_menuKeys->setTitles(
        {ui.MenuCompil, ui.MenuOptions, ui.MenuLanguage, ui.MenuHelp},
        {GetLocalString(MenuTextId[0]), GetLocalString(MenuTextId[9]), GetLocalString(MenuTextId[12]), HelpMenuTitle});
    if (ui.JobList->count() > 0)
        ui.JobList->setToolTip(jobListToolTip());

    // What a screen reader calls the controls that show no caption of their
    // own: the lists by their frames, the Play and Stop buttons of the file
    // list (whose tool tips name a file only once one is chosen) by their
    // design texts.
    ui.FolderList->setAccessibleName(ui.FolderFrame->title());
    ui.FileList->setAccessibleName(ui.FileFrame->title());
    ui.JobList->setAccessibleName(ui.JobFrame->title());
    // The output choices have no caption of their own: a screen reader
    // names each after what it chooses (the file list's column of the same
    // value), never by the value it shows.
    shared::nameForScreenReaders(ui.ChannelInfo, GetLocalString(txt::OutputModeColumn));
    shared::nameForScreenReaders(ui.OutputSampleRate, GetLocalString(txt::SampleRateColumn));
    shared::nameForScreenReaders(ui.OutputBitResolution, GetLocalString(txt::BitResolutionColumn));
    for (controls::GraphicButton *button : ui.PlaySelection)
        button->setAccessibleName(tagText(button));
    if (m_work) {
        m_work->browser().languageChanged();
        m_work->browser().FileList_SelectionChanged();
    }
}

void Main::ChangeLanguage(const QString &lang)
{
    auto &d = shared::declare();

    shared::SetLanguage(lang);
    LoadLocalStrings();
    // The caption's "Untitled" and " (changed)" in the new language.
    m_document.languageChanged();
    // The language in force, which is "US" when the server could not be had.
    platform::RegistryStore::SaveSetting(QStringLiteral("Custom"), QStringLiteral("Language"), d.Language);
    // The Play and Stop tool tips name their files.
    const QList<QTreeWidgetItem *> selected = m_ui.FileList->selectedItems();
    if (!m_ui.FileList->isHidden() && !selected.isEmpty()) {
        const QString name = selected.first()->text(0);
        m_ui.PlaySelection[0]->ToolTip(tagText(m_ui.PlaySelection[0]) + QLatin1Char(' ')
                                       + name.left(std::max<qsizetype>(0, name.size() - 4)));
    }
    // Empty brackets would name no file: with nothing playing, Stop alone.
    QString stopTip = tagText(m_ui.PlaySelection[1]);
    if (!PlayingFile.isEmpty())
        stopTip += QStringLiteral(" (") + PlayingFile + QLatin1Char(')');
    m_ui.PlaySelection[1]->ToolTip(stopTip);
}

} // namespace mainwindow

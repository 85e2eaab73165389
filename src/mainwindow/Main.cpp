#include "mainwindow/Main.h"

#include "mainwindow/DocumentCommands.h"
#include "mainwindow/FilePlayback.h"
#include "mainwindow/MainCommands.h"
#include "mainwindow/PlaylistEditor.h"
#include "mainwindow/PleaseWait.h"
#include "mainwindow/WaveFileBrowser.h"
#include "mainwindow/WorkArea.h"
#include "mainwindow/MainRun.h"
#include "mainwindow/core/ProcessingRun.h"
#include "mainwindow/RecentMenu.h"
#include "mainwindow/WorkAreaParts.h"
#include "mainwindow/core/CommandLine.h"
#include "mainwindow/core/MainStore.h"
#include "mainwindow/core/MainTexts.h"

#include "controls/GraphicButton.h"
#include "controls/ProgressBar.h"
#include "platform/FileTypeRegistry.h"
#include "platform/core/Twips.h"
#include "platform/WindowPlacement.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RegistryStore.h"
#include "platform/core/TimedWait.h"
#include "shared/DesignControls.h"
#include "shared/WindowRegistry.h"
#include "shared/FallbackFont.h"
#include "shared/MainWindowHook.h"
#include "shared/MenuSwitch.h"
#include "shared/OneLineNames.h"
#include "shared/Resources.h"
#include "shared/WindowTexts.h"
#include "shared/core/Declare.h"
#include "shared/core/Language.h"
#include "shared/core/Settings.h"
#include "shared/core/SoundUtils.h"
#include "shared/core/Startup.h"

#include "Version.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace mainwindow {

using shared::GetLocalString;

namespace {

// The role of a FileList column's text number in its header item.
constexpr int ColumnTagRole = Qt::UserRole + 1;

void setTag(QObject *object, int number)
{
    shared::setTextTag(object, number);
}

// The text of the number kept in the control's Tag.
QString tagText(const QObject *object)
{
    int number = 0;
    return shared::textTag(object, number) ? GetLocalString(number) : GetLocalString(-1);
}

QRect toQRect(const PixelRect &r)
{
    return {r.left, r.top, r.width, r.height};
}

// Puts a control on its design rectangle (the main window layout's table).
void place(QWidget *control, MainCtl which)
{
    const TwipsRect r = designRect(which);
    control->setGeometry(platform::twipsRectToPixels(r.left, r.top, r.width, r.height));
}

QGroupBox *makeFrame(QWidget *parent, const char *name, int tag)
{
    auto *frame = shared::makeControl<QGroupBox>(parent, name);
    if (tag > 0) {
        setTag(frame, tag);
        frame->setTitle(QStringLiteral("[%1]").arg(tag));
    }
    return frame;
}

controls::GraphicButton *makeButton(QWidget *parent, const char *name, int tag)
{
    auto *button = shared::makeControl<controls::GraphicButton>(parent, name);
    setTag(button, tag);
    return button;
}

// Gives a picture button its up, down and disabled pictures
// (:/buttons/<picture>_up.png ...) and centres the face across the button's
// design width.
void givePictures(controls::GraphicButton *button, const char *picture, int widthTwips)
{
    const QString stem = QStringLiteral(":/buttons/%1_").arg(QLatin1String(picture));
    button->PictureUp(QPixmap(stem + QStringLiteral("up.png")));
    button->PictureDown(QPixmap(stem + QStringLiteral("down.png")));
    button->PictureDisabled(QPixmap(stem + QStringLiteral("disabled.png")));
    button->ImageLeft((widthTwips - controls::GraphicButton::FaceSizeTwips) / 2);
}

QLabel *makeLabel(QWidget *parent, const char *name, int tag)
{
    auto *label = shared::makeControl<QLabel>(parent, name);
    setTag(label, tag);
    label->setText(QStringLiteral("[%1]").arg(tag));
    return label;
}

QPlainTextEdit *makeTextBox(QWidget *parent, const char *name)
{
    auto *box = shared::makeControl<QPlainTextEdit>(parent, name);
    box->setReadOnly(true);
    return box;
}

// One control of the control table, on `parent`; a button gets its pictures
// centred across its design width.
QWidget *makeMainControl(QWidget *parent, const MainCtlSpec &spec, int widthTwips)
{
    switch (spec.kind) {
    case CtlKind::Frame: return makeFrame(parent, spec.name, spec.tag);
    case CtlKind::DropDown: return shared::makeControl<QComboBox>(parent, spec.name);
    case CtlKind::List: return shared::makeControl<QListWidget>(parent, spec.name);
    case CtlKind::Tree: return shared::makeControl<QTreeWidget>(parent, spec.name);
    case CtlKind::TextBox: return makeTextBox(parent, spec.name);
    case CtlKind::Button: {
        controls::GraphicButton *button = makeButton(parent, spec.name, spec.tag);
        givePictures(button, spec.picture, widthTwips);
        return button;
    }
    case CtlKind::Progress: return shared::makeControl<controls::ProgressBar>(parent, spec.name);
    case CtlKind::Label: return makeLabel(parent, spec.name, spec.tag);
    case CtlKind::Value: {
        auto *value = shared::makeControl<QLabel>(parent, spec.name);
        if (spec.tag > 0)
            setTag(value, spec.tag);
        return value;
    }
    case CtlKind::StatusBar: return shared::makeControl<QStatusBar>(parent, spec.name);
    }
    return nullptr;
}

QAction *makeAction(QMenu *menu, const char *name, int textNumber)
{
    QAction *action = menu->addAction(QString::number(textNumber));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QMenu *makeMenu(QWidget *parent, const char *name, const QString &designCaption)
{
    auto *menu = new QMenu(designCaption, parent);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

// The design area keeps the status bar on its bottom edge; every other
// control stays where the layout puts it. Each change of its size runs
// `resized`.
class DesignArea : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {DesignAreaWidth, DesignAreaHeight}; }

    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (auto *bar = findChild<QStatusBar *>(QStringLiteral("StatusBar"), Qt::FindDirectChildrenOnly))
            bar->setGeometry(0, height() - bar->height(), width(), bar->height());
        if (resized)
            resized();
    }
};

} // namespace

// Drops F4 presses and releases for every widget of the main window, before
// any of them (a drop-down list would open on F4) sees the key.
class Main::F4Filter : public QObject {
public:
    explicit F4Filter(Main &main)
        : m_main(main)
    {
    }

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
    {
    }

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
    void enableWindow(bool enabled) override
    {
        m_main.m_work->enableWindow(enabled);
        if (enabled && m_main.isVisible()) {
            m_main.activateWindow();
            m_main.setFocus();
        }
    }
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
    buildMenus();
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
    ui.DesignArea = new DesignArea(this);
    ui.DesignArea->setObjectName(QStringLiteral("DesignArea"));
    setCentralWidget(ui.DesignArea);

    for (std::size_t i = 0; i < MainCtlCount; ++i) {
        const MainCtl c = MainCtl(i);
        const MainCtlSpec &spec = controlSpec(c);
        QWidget *parent = spec.container == MainCtlArea ? ui.DesignArea : layoutControl(spec.container);
        QWidget *control = makeMainControl(parent, spec, designRect(c).width);
        place(control, c);
        m_layoutControls[i] = control;
    }
    using C = MainCtl;
    const auto get = [this]<class T>(C c, T *&member) { member = static_cast<T *>(layoutControl(c)); };
    get(C::DriveFrame, ui.DriveFrame);
    get(C::DriveList, ui.DriveList);
    get(C::FolderFrame, ui.FolderFrame);
    get(C::FolderList, ui.FolderList);
    get(C::FileFrame, ui.FileFrame);
    get(C::FileList, ui.FileList);
    get(C::NoWaveFile, ui.NoWaveFile);
    get(C::TagAll, ui.TagAll);
    get(C::ProgressBar, ui.ProgressBar);
    get(C::PlaySelection0, ui.PlaySelection[0]);
    get(C::PlaySelection1, ui.PlaySelection[1]);
    get(C::JobFrame, ui.JobFrame);
    get(C::OutInfoFrame, ui.OutInfoFrame);
    get(C::TotalDuration, ui.TotalDuration);
    get(C::TotalDuration_Value, ui.TotalDuration_Value);
    get(C::OutFileSize, ui.OutFileSize);
    get(C::OutFileSize_Value, ui.OutFileSize_Value);
    get(C::ChannelInfo, ui.ChannelInfo);
    get(C::OutputSampleRate, ui.OutputSampleRate);
    get(C::OutputBitResolution, ui.OutputBitResolution);
    get(C::JobList, ui.JobList);
    get(C::NoJobFile, ui.NoJobFile);
    get(C::UnSelect, ui.UnSelect);
    get(C::EmptyList, ui.EmptyList);
    get(C::Preview, ui.Preview);
    get(C::JukeBox_Cmd, ui.JukeBox_Cmd);
    get(C::ExecFrame, ui.ExecFrame);
    get(C::Config_Cmd, ui.Config_Cmd);
    get(C::Start, ui.Start);
    get(C::MainFrame, ui.MainFrame);
    get(C::About_Cmd, ui.About_Cmd);
    get(C::Quit, ui.Quit);
    get(C::StatusBar, ui.StatusBar);

    ui.FileList->setRootIsDecorated(false);
    ui.FileList->setColumnCount(6);
    ui.FileList->setItemDelegate(new shared::OneLineNames(ui.FileList));
    ui.JobList->setItemDelegate(new shared::OneLineNames(ui.JobList));
    {
        const int columnTags[6] = {258, 259, 260, 261, 262, 268};
        QTreeWidgetItem *header = ui.FileList->headerItem();
        for (int i = 0; i < 6; ++i) {
            header->setData(i, ColumnTagRole, columnTags[i]);
            header->setText(i, QStringLiteral("[%1]").arg(columnTags[i]));
        }
    }
    for (QComboBox *list : {ui.ChannelInfo, ui.OutputSampleRate, ui.OutputBitResolution})
        // Any change of the selected entry, the program's too, refreshes the
        // output panel.
        connect(list, &QComboBox::currentIndexChanged, this, [this, list](int index) {
            if (index >= 0)
                m_options.parts.output->listClicked(*list, index);
        });
    connect(ui.Quit, &controls::GraphicButton::Click, this, &Main::Quit_Click);
}

void Main::buildMenus()
{
    auto &ui = m_ui;
    QMenuBar *bar = menuBar();

    // Each localised entry keeps its text number as its design caption until
    // ReadMenuTags() has read it.
    ui.MenuCompil = makeMenu(this, "MenuCompil", QStringLiteral("270"));
    bar->addMenu(ui.MenuCompil);
    ui.MenuNew = makeAction(ui.MenuCompil, "MenuNew", 271);
    ui.MenuOpen = makeAction(ui.MenuCompil, "MenuOpen", 272);
    ui.MenuRecent = makeMenu(ui.MenuCompil, "MenuRecent", QStringLiteral("276"));
    ui.MenuCompil->addMenu(ui.MenuRecent);
    ui.RecentList0 = ui.MenuRecent->addAction(QString());
    ui.RecentList0->setObjectName(QStringLiteral("RecentList(0)"));
    ui.RecentList0->setVisible(false);
    ui.MenuRecent->addSeparator();
    ui.MenuClearMRU = makeAction(ui.MenuRecent, "MenuClearMRU", 302);
    ui.MenuRecent->menuAction()->setEnabled(false);
    ui.MenuCompil->addSeparator();
    ui.MenuWizard = makeAction(ui.MenuCompil, "MenuWizard", 308);
    ui.MenuCompil->addSeparator();
    ui.MenuSave = makeAction(ui.MenuCompil, "MenuSave", 273);
    ui.MenuSaveAs = makeAction(ui.MenuCompil, "MenuSaveAs", 274);
    ui.MenuCompil->addSeparator();
    ui.MenuExit = makeAction(ui.MenuCompil, "MenuExit", 227);
    connect(ui.MenuNew, &QAction::triggered, this, [this] { m_documentCommands->MenuNew_Click(); });
    connect(ui.MenuOpen, &QAction::triggered, this, [this] { m_documentCommands->MenuOpen_Click(); });
    connect(ui.MenuSave, &QAction::triggered, this, [this] { m_documentCommands->MenuSave_Click(); });
    connect(ui.MenuSaveAs, &QAction::triggered, this, [this] { m_documentCommands->MenuSaveAs_Click(); });
    connect(ui.MenuExit, &QAction::triggered, this, &Main::MenuExit_Click);

    ui.MenuOptions = makeMenu(this, "MenuOptions", QStringLiteral("275"));
    bar->addMenu(ui.MenuOptions);
    ui.MenuConfig = makeAction(ui.MenuOptions, "MenuConfig", 277);
    ui.MenuOptions->addSeparator();
    ui.MenuCustom = makeAction(ui.MenuOptions, "MenuCustom", 278);

    ui.MenuLanguage = makeMenu(this, "MenuLanguage", QStringLiteral("341"));
    bar->addMenu(ui.MenuLanguage);
    ui.MenuLanguageFR = makeAction(ui.MenuLanguage, "MenuLanguageFR", 342);
    ui.MenuLanguageUS = makeAction(ui.MenuLanguage, "MenuLanguageUS", 343);
    connect(ui.MenuLanguageFR, &QAction::triggered, this, &Main::MenuLanguageFR_Click);
    connect(ui.MenuLanguageUS, &QAction::triggered, this, &Main::MenuLanguageUS_Click);

    ui.MenuHelp = makeMenu(this, "MenuHelp", QStringLiteral("?"));
    bar->addMenu(ui.MenuHelp);
    ui.MenuWeb = makeAction(ui.MenuHelp, "MenuWeb", 266);
    ui.MenuHelp->addSeparator();
    ui.MenuAbout = makeAction(ui.MenuHelp, "MenuAbout", 125);
}

void Main::buildWorkArea()
{
    const Controls &ui = m_ui;
    MainView view;
    view.window = this;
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
    m_recent = new RecentMenu(ui.MenuRecent, ui.RecentList0, this);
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

std::array<QAction *, 17> Main::localisedMenuEntries() const
{
    const Controls &ui = m_ui;
    return {ui.MenuCompil->menuAction(), ui.MenuNew,        ui.MenuOpen,      ui.MenuRecent->menuAction(),
            ui.MenuClearMRU,            ui.MenuWizard,     ui.MenuSave,      ui.MenuSaveAs,
            ui.MenuExit,                ui.MenuOptions->menuAction(), ui.MenuConfig, ui.MenuCustom,
            ui.MenuLanguage->menuAction(), ui.MenuLanguageFR, ui.MenuLanguageUS, ui.MenuAbout,
            ui.MenuWeb};
}

void Main::setMenuPictures()
{
    const Controls &ui = m_ui;
    const std::pair<QAction *, const char *> pictures[] = {
        {ui.MenuNew, "new"},           {ui.MenuOpen, "open"},
        {ui.MenuRecent->menuAction(), "reopen"}, {ui.MenuWizard, "wizard"},
        {ui.MenuSave, "save"},         {ui.MenuSaveAs, "saveas"},
        {ui.MenuExit, "exit"},         {ui.MenuConfig, "config"},
        {ui.MenuCustom, "custom"},     {ui.MenuWeb, "web"},
        {ui.MenuAbout, "about"},       {ui.MenuLanguageFR, "french"},
        {ui.MenuLanguageUS, "english"},
    };
    for (const auto &[action, picture] : pictures) {
        action->setIcon(QIcon(QStringLiteral(":/menu/%1.png").arg(QString::fromLatin1(picture))));
        // Shown even where the desktop's style leaves menu icons out.
        action->setIconVisibleInMenu(true);
    }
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
    setMenuPictures();

    shared::ApplyFallbackFont(this);

    // The start-up window names this step for a second, long enough to be
    // read.
    shared::SetStartupStep(QStringLiteral(" ") + GetLocalString(txt::LoadingSettings));
    platform::timedWait(1.0);

    // The design size, before a saved size replaces it.
    GetInitCtlPosition();

    d.AppPath = platform::programFolder();
    if (!d.AppPath.endsWith(QLatin1Char('/')))
        d.AppPath += QLatin1Char('/');

    applyWindowPosition();

    setTrackingLimits();
    shared::HookMainWindow(this);

    ReadMenuTags();
    LoadLocalStrings();

    // An empty file list and playlist: their commands are off.
    m_ui.TagAll->Enabled(false);
    m_ui.PlaySelection[0]->setVisible(true);
    m_ui.PlaySelection[1]->setVisible(false);
    m_ui.PlaySelection[0]->Enabled(false);
    m_ui.PlaySelection[1]->Enabled(false);

    m_ui.JobList->clear();
    m_ui.JobList->setToolTip(QString());
    m_ui.NoJobFile->setVisible(true);
    m_options.parts.document->EnableFunctions(false);

    platform::MediaControl &media = *m_options.parts.media;
    media.setNotify(true);
    media.setWait(false);
    media.setDeviceType(QStringLiteral("WaveAudio"));
    MciPlaying = false;

    m_ui.ProgressBar->Value(0);
    m_ui.ProgressBar->setVisible(false);

    d.IniFile = d.AppPath + QStringLiteral("YRN.ini");
    shared::LoadIniSettings();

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

    hide();
    // The frame's position and the size inside it.
    const QPoint position = pos();
    saveMainGeometry({platform::pixelsToTwips(position.y()), platform::pixelsToTwips(position.x()),
                      platform::pixelsToTwips(height()), platform::pixelsToTwips(width())});
    writeRecentList(m_recent->entries());
    // A sound still playing from the temporary sound files (the about tune,
    // a click) gets a second to end before the files are deleted.
    platform::timedWait(1.0);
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
    using C = shared::MainControl;
    const Controls &ui = m_ui;
    QWidget *widget = nullptr;
    controls::GraphicButton *button = nullptr;
    QAction *action = nullptr;
    switch (control) {
    case C::DriveList: widget = ui.DriveList; break;
    case C::FolderList: widget = ui.FolderList; break;
    case C::FileList: widget = ui.FileList; break;
    case C::TagAll: button = ui.TagAll; break;
    case C::PlaySelection0: button = ui.PlaySelection[0]; break;
    case C::PlaySelection1: button = ui.PlaySelection[1]; break;
    case C::JobList: widget = ui.JobList; break;
    case C::UnSelect: button = ui.UnSelect; break;
    case C::EmptyList: button = ui.EmptyList; break;
    case C::Preview: button = ui.Preview; break;
    case C::JukeBox_Cmd: button = ui.JukeBox_Cmd; break;
    case C::Config_Cmd: button = ui.Config_Cmd; break;
    case C::Start: button = ui.Start; break;
    case C::About_Cmd: button = ui.About_Cmd; break;
    case C::Quit: button = ui.Quit; break;
    case C::ChannelInfo: widget = ui.ChannelInfo; break;
    case C::OutputSampleRate: widget = ui.OutputSampleRate; break;
    case C::OutputBitResolution: widget = ui.OutputBitResolution; break;
    case C::MainMenus: shared::EnableMainMenus(enabled); return;
    case C::MenuCompil: action = ui.MenuCompil->menuAction(); break;
    case C::MenuNew: action = ui.MenuNew; break;
    case C::MenuOpen: action = ui.MenuOpen; break;
    case C::MenuRecent: action = ui.MenuRecent->menuAction(); break;
    case C::MenuClearMRU: action = ui.MenuClearMRU; break;
    case C::MenuWizard: action = ui.MenuWizard; break;
    case C::MenuSave: action = ui.MenuSave; break;
    case C::MenuSaveAs: action = ui.MenuSaveAs; break;
    case C::MenuExit: action = ui.MenuExit; break;
    case C::MenuOptions: action = ui.MenuOptions->menuAction(); break;
    case C::MenuConfig: action = ui.MenuConfig; break;
    case C::MenuCustom: action = ui.MenuCustom; break;
    case C::MenuLanguage: action = ui.MenuLanguage->menuAction(); break;
    case C::MenuLanguageFR: action = ui.MenuLanguageFR; break;
    case C::MenuLanguageUS: action = ui.MenuLanguageUS; break;
    case C::MenuHelp: action = ui.MenuHelp->menuAction(); break;
    case C::MenuWeb: action = ui.MenuWeb; break;
    case C::MenuAbout: action = ui.MenuAbout; break;
    }
    if (button)
        button->Enabled(enabled);
    else if (widget)
        widget->setEnabled(enabled);
    else if (action)
        action->setEnabled(enabled);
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
    const auto entries = localisedMenuEntries();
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
    refillList(ui.OutputSampleRate,
               {QStringLiteral("44 KHz"), QStringLiteral("22 KHz"), QStringLiteral("11 KHz")});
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
    const auto entries = localisedMenuEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i]->setText(GetLocalString(MenuTextId[i]));
    ui.MenuAbout->setText(aboutMenuText(shortName));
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
    if (m_work)
        m_work->browser().FileList_SelectionChanged();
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

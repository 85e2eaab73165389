/*
 * Creates the main window's widgets from the control table and its menus entry by entry, and later
 * finds or switches them by control identifier. buildMainControls() makes one widget per table row
 * and points the MainControls members at them; buildMainMenus() fills the menu members. The
 * functions taking a const MainControls only read those members, so they must run after both
 * builders. Captions start out as text numbers, such as [258] on a column header. Frames, buttons
 * and labels also keep their number as a tag, from which tagText() fetches the text in the current
 * language.
 */
#include "mainwindow/MainControls.h"

#include "controls/GraphicButton.h"
#include "controls/ProgressBar.h"
#include "platform/core/Twips.h"
#include "shared/DesignControls.h"
#include "shared/MenuSwitch.h"
#include "shared/OneLineNames.h"
#include "shared/WindowTexts.h"
#include "shared/core/Language.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTreeWidget>

namespace mainwindow {

using shared::GetLocalString;

namespace {

// Stores the number that tagText() reads back; the caption shown on the control can then change
// without losing it.
void setTag(QObject *object, int number)
{
    shared::setTextTag(object, number);
}

// Puts a control on its design rectangle (the main window layout's table).
void place(QWidget *control, MainCtl which)
{
    const TwipsRect r = designRect(which);
    // setGeometry() works in the parent's coordinates, so the design rectangle of a control inside
    // a frame counts from that frame's corner, not from the window's.
    control->setGeometry(platform::twipsRectToPixels(r.left, r.top, r.width, r.height));
}

// A tag of 0 or less means a frame without a title: it gets neither tag nor caption. A tag of 12
// would give the placeholder title [12].
QGroupBox *makeFrame(QWidget *parent, const char *name, int tag)
{
    auto *frame = shared::makeControl<QGroupBox>(parent, name);
    if (tag > 0) {
        setTag(frame, tag);
        frame->setTitle(QStringLiteral("[%1]").arg(tag));
    }
    return frame;
}

// Unlike a frame, a button gets its tag unconditionally and shows no placeholder, since its face
// is a picture.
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
    // Half of the spare width goes to the left of the face: a button 200 twips wider than its face
    // starts it 100 twips in. A button narrower than the face would get a negative offset.
    button->ImageLeft((widthTwips - controls::GraphicButton::FaceSizeTwips) / 2);
}

// The bracketed number is only a placeholder; the tag is what survives once the real text replaces
// it.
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
    // A notice: read, never acted on, so no Tab stop (a read-only box would
    // take the focus and show nothing of it).
    box->setFocusPolicy(Qt::NoFocus);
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
    // A value label starts out empty because its content is computed while the program runs. The
    // tag is optional here, so tagText() on an untagged one asks for text -1.
    case CtlKind::Value: {
        auto *value = shared::makeControl<QLabel>(parent, spec.name);
        if (spec.tag > 0)
            setTag(value, spec.tag);
        return value;
    }
    case CtlKind::StatusBar: return shared::makeControl<QStatusBar>(parent, spec.name);
    }
    // Reached only by a kind that has no case above. buildMainControls() hands the result straight
    // to place(), which dereferences it, so a new CtlKind needs its case here first.
    return nullptr;
}

// addAction() appends, so the order of the calls in buildMainMenus() is the order on screen. The
// menu owns the new action, and its number stands as the caption until the texts are read.
QAction *makeAction(QMenu *menu, const char *name, int textNumber)
{
    QAction *action = menu->addAction(QString::number(textNumber));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// The parent only owns the menu; it stays out of sight until the caller adds it to the menu bar or
// to another menu. The menu and its menu action carry the same object name, so a lookup by name
// works for either type.
QMenu *makeMenu(QWidget *parent, const char *name, const QString &designCaption)
{
    auto *menu = new QMenu(designCaption, parent);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

} // namespace

// textTag() reports whether the object holds a number and hands it over in `number`. Without one,
// the result is whatever GetLocalString() returns for -1, not the text of number 0.
QString tagText(const QObject *object)
{
    int number = 0;
    return shared::textTag(object, number) ? GetLocalString(number) : GetLocalString(-1);
}

// Finds the status bar by object name among the direct children, so the bar must keep the name
// StatusBar and sit on the design area itself, not in a frame. A resize before the bar is built
// just skips it. The bar keeps its height and takes the full width: in an area 500 pixels high, a
// bar of 20 goes to y = 480.
void DesignArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (auto *bar = findChild<QStatusBar *>(QStringLiteral("StatusBar"), Qt::FindDirectChildrenOnly))
        bar->setGeometry(0, height() - bar->height(), width(), bar->height());
    // Runs after the bar has moved, so the callback sees its new place. The test is needed because
    // calling an empty std::function throws.
    if (resized)
        resized();
}

void buildMainControls(QMainWindow &window, MainControls &ui, std::array<QWidget *, MainCtlCount> &controlsInOrder)
{
    ui.DesignArea = new DesignArea(&window);
    ui.DesignArea->setObjectName(QStringLiteral("DesignArea"));
    // The window takes ownership of the design area here, and through it of the controls built
    // below.
    window.setCentralWidget(ui.DesignArea);

    for (std::size_t i = 0; i < MainCtlCount; ++i) {
        const MainCtl c = MainCtl(i);
        const MainCtlSpec &spec = controlSpec(c);
        // A contained control takes its parent from the slots already filled, so a frame must come
        // before its contents in MainCtl order. Otherwise the slot would not yet hold the frame.
        QWidget *parent = spec.container == MainCtlArea ? ui.DesignArea : controlsInOrder[std::size_t(spec.container)];
        QWidget *control = makeMainControl(parent, spec, designRect(c).width);
        place(control, c);
        controlsInOrder[i] = control;
    }
    using C = MainCtl;
    // The cast is unchecked: the member's type must agree with the kind that the control table
    // gives that control, because a mismatch compiles and then misbehaves at run time. Change a
    // control's kind in the table and its member in MainControls together.
    const auto get = [&controlsInOrder]<class T>(C c, T *&member) {
        member = static_cast<T *>(controlsInOrder[std::size_t(c)]);
    };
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

    // The rows are a flat list, so the space for expand arrows is dropped.
    ui.FileList->setRootIsDecorated(false);
    ui.FileList->setColumnCount(6);
    // A view does not take ownership of its delegate; giving the list as parent is what frees it.
    ui.FileList->setItemDelegate(new shared::OneLineNames(ui.FileList));
    ui.JobList->setItemDelegate(new shared::OneLineNames(ui.JobList));
    {
        // Text numbers of the column titles, from left to right. Their count must match the column
        // count set above and the loop below.
        const int columnTags[6] = {258, 259, 260, 261, 262, 268};
        QTreeWidgetItem *header = ui.FileList->headerItem();
        for (int i = 0; i < 6; ++i) {
            // The number lives in its own role, apart from the displayed text, so the title can be
            // looked up again after a language change has overwritten the placeholder.
            header->setData(i, ColumnTagRole, columnTags[i]);
            header->setText(i, QStringLiteral("[%1]").arg(columnTags[i]));
        }
    }
}

void buildMainMenus(QMainWindow &window, MainControls &ui)
{
    // QMainWindow creates the menu bar on this first request if the window has none yet.
    QMenuBar *bar = window.menuBar();

    // Each localised entry keeps its text number as its design caption until
    // ReadMenuTags() has read it.
    ui.MenuCompil = makeMenu(&window, "MenuCompil", QStringLiteral("270"));
    bar->addMenu(ui.MenuCompil);
    ui.MenuNew = makeAction(ui.MenuCompil, "MenuNew", 271);
    ui.MenuOpen = makeAction(ui.MenuCompil, "MenuOpen", 272);
    ui.MenuRecent = makeMenu(ui.MenuCompil, "MenuRecent", QStringLiteral("276"));
    // Being the parent of MenuRecent does not make it show up in MenuCompil; this call does.
    ui.MenuCompil->addMenu(ui.MenuRecent);
    // The design entry belongs to the menu but is never one of its entries:
    // a screen reader would read it as an empty, disabled item.
    ui.RecentList0 = new QAction(ui.MenuRecent);
    ui.RecentList0->setObjectName(QStringLiteral("RecentList(0)"));
    ui.RecentList0->setVisible(false);
    ui.MenuRecent->addSeparator();
    ui.MenuClearMRU = makeAction(ui.MenuRecent, "MenuClearMRU", 302);
    // So far the sub-menu holds nothing to reopen, only a separator and MenuClearMRU, so its entry
    // starts greyed. enableMainControl() can switch it through MenuRecent.
    ui.MenuRecent->menuAction()->setEnabled(false);
    ui.MenuCompil->addSeparator();
    ui.MenuWizard = makeAction(ui.MenuCompil, "MenuWizard", 308);
    ui.MenuCompil->addSeparator();
    ui.MenuSave = makeAction(ui.MenuCompil, "MenuSave", 273);
    ui.MenuSaveAs = makeAction(ui.MenuCompil, "MenuSaveAs", 274);
    ui.MenuCompil->addSeparator();
    ui.MenuExit = makeAction(ui.MenuCompil, "MenuExit", 227);

    ui.MenuOptions = makeMenu(&window, "MenuOptions", QStringLiteral("275"));
    bar->addMenu(ui.MenuOptions);
    ui.MenuConfig = makeAction(ui.MenuOptions, "MenuConfig", 277);
    ui.MenuOptions->addSeparator();
    ui.MenuCustom = makeAction(ui.MenuOptions, "MenuCustom", 278);

    ui.MenuLanguage = makeMenu(&window, "MenuLanguage", QStringLiteral("341"));
    bar->addMenu(ui.MenuLanguage);
    ui.MenuLanguageFR = makeAction(ui.MenuLanguage, "MenuLanguageFR", 342);
    ui.MenuLanguageUS = makeAction(ui.MenuLanguage, "MenuLanguageUS", 343);

    // This title is fixed text rather than a number, which is why MenuHelp is absent from
    // localisedMenuEntries().
    ui.MenuHelp = makeMenu(&window, "MenuHelp", HelpMenuTitle);
    bar->addMenu(ui.MenuHelp);
    ui.MenuWeb = makeAction(ui.MenuHelp, "MenuWeb", 266);
    ui.MenuHelp->addSeparator();
    ui.MenuAbout = makeAction(ui.MenuHelp, "MenuAbout", 125);
}

// The position in the array carries the meaning, so entries must not be reordered to match the
// screen: MenuAbout stands before MenuWeb here, although the menu shows them the other way round.
// Dropping an entry without changing the size would still compile and leave a null pointer at the
// end.
std::array<QAction *, 17> localisedMenuEntries(const MainControls &ui)
{
    return {ui.MenuCompil->menuAction(),
            ui.MenuNew,
            ui.MenuOpen,
            ui.MenuRecent->menuAction(),
            ui.MenuClearMRU,
            ui.MenuWizard,
            ui.MenuSave,
            ui.MenuSaveAs,
            ui.MenuExit,
            ui.MenuOptions->menuAction(),
            ui.MenuConfig,
            ui.MenuCustom,
            ui.MenuLanguage->menuAction(),
            ui.MenuLanguageFR,
            ui.MenuLanguageUS,
            ui.MenuAbout,
            ui.MenuWeb};
}

// Pairs each action with the base name of its picture, so "new" loads :/menu/new.png. MenuClearMRU
// and the four top menus have no picture.
void setMenuPictures(const MainControls &ui)
{
    const std::pair<QAction *, const char *> pictures[] = {
        {ui.MenuNew, "new"},
        {ui.MenuOpen, "open"},
        {ui.MenuRecent->menuAction(), "reopen"},
        {ui.MenuWizard, "wizard"},
        {ui.MenuSave, "save"},
        {ui.MenuSaveAs, "saveas"},
        {ui.MenuExit, "exit"},
        {ui.MenuConfig, "config"},
        {ui.MenuCustom, "custom"},
        {ui.MenuWeb, "web"},
        {ui.MenuAbout, "about"},
        {ui.MenuLanguageFR, "french"},
        {ui.MenuLanguageUS, "english"},
    };
    for (const auto &[action, picture] : pictures) {
        action->setIcon(QIcon(QStringLiteral(":/menu/%1.png").arg(QString::fromLatin1(picture))));
        // Shown even where the desktop's style leaves menu icons out.
        action->setIconVisibleInMenu(true);
    }
}

// Uses shared::MainControl, a different enumeration from the MainCtl that indexes the control
// table; the two must not be mixed. A new widget in shared::MainControl needs a case here, or
// enableMainControl() silently ignores it.
QWidget *mainControlWidget(const MainControls &ui, shared::MainControl control)
{
    using C = shared::MainControl;
    switch (control) {
    case C::DriveList: return ui.DriveList;
    case C::FolderList: return ui.FolderList;
    case C::FileList: return ui.FileList;
    case C::TagAll: return ui.TagAll;
    case C::PlaySelection0: return ui.PlaySelection[0];
    case C::PlaySelection1: return ui.PlaySelection[1];
    case C::JobList: return ui.JobList;
    case C::UnSelect: return ui.UnSelect;
    case C::EmptyList: return ui.EmptyList;
    case C::Preview: return ui.Preview;
    case C::JukeBox_Cmd: return ui.JukeBox_Cmd;
    case C::Config_Cmd: return ui.Config_Cmd;
    case C::Start: return ui.Start;
    case C::About_Cmd: return ui.About_Cmd;
    case C::Quit: return ui.Quit;
    case C::ChannelInfo: return ui.ChannelInfo;
    case C::OutputSampleRate: return ui.OutputSampleRate;
    case C::OutputBitResolution: return ui.OutputBitResolution;
    default: return nullptr;
    }
}

// Tries the menu entries first; what is not one of them leaves `action` null and goes on to
// mainControlWidget(). A control known to neither is ignored.
void enableMainControl(const MainControls &ui, shared::MainControl control, bool enabled)
{
    using C = shared::MainControl;
    QAction *action = nullptr;
    switch (control) {
    // The menus as a whole are switched by the shared function, not through `ui`.
    case C::MainMenus: shared::EnableMainMenus(enabled); return;
    case C::WindowBody: return;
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
    default: break;
    }
    if (action) {
        action->setEnabled(enabled);
        return;
    }
    // Picture buttons are switched through their own Enabled(), other widgets through QWidget's
    // setEnabled(). The cast accepts a null widget and returns null, so an unknown control passes
    // both tests and nothing happens.
    QWidget *widget = mainControlWidget(ui, control);
    if (auto *button = qobject_cast<controls::GraphicButton *>(widget))
        button->Enabled(enabled);
    else if (widget)
        widget->setEnabled(enabled);
}

} // namespace mainwindow

#pragma once
// The main window's controls and menus as designed: every control of the
// control table beside MainLayout's design table (kind, container, tag and
// picture) built on the design area at its design rectangle, the menus with
// their design captions (text numbers), and the one switch from a
// shared::MainControl to its widget. Connections, texts in the interface
// language and the window's state are the window's (Main).

#include "mainwindow/core/MainLayout.h"
#include "shared/core/MainWindowHost.h"

#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QStatusBar;
class QTreeWidget;

namespace controls {
class GraphicButton;
class ProgressBar;
} // namespace controls

namespace mainwindow {

// The main window's controls and menus, by the names the program uses; the
// window owns them.
struct MainControls {
    QWidget *DesignArea = nullptr; // the client area below the menu bar
    QGroupBox *DriveFrame = nullptr;
    QComboBox *DriveList = nullptr;
    QGroupBox *FolderFrame = nullptr;
    QListWidget *FolderList = nullptr;
    QGroupBox *FileFrame = nullptr;
    QTreeWidget *FileList = nullptr;
    QPlainTextEdit *NoWaveFile = nullptr;
    controls::GraphicButton *TagAll = nullptr;
    controls::ProgressBar *ProgressBar = nullptr;
    std::array<controls::GraphicButton *, 2> PlaySelection{};
    QGroupBox *JobFrame = nullptr;
    QGroupBox *OutInfoFrame = nullptr;
    QLabel *TotalDuration = nullptr;
    QLabel *TotalDuration_Value = nullptr;
    QLabel *OutFileSize = nullptr;
    QLabel *OutFileSize_Value = nullptr;
    QComboBox *ChannelInfo = nullptr;
    QComboBox *OutputSampleRate = nullptr;
    QComboBox *OutputBitResolution = nullptr;
    QListWidget *JobList = nullptr;
    QPlainTextEdit *NoJobFile = nullptr;
    controls::GraphicButton *UnSelect = nullptr;
    controls::GraphicButton *EmptyList = nullptr;
    controls::GraphicButton *Preview = nullptr;
    controls::GraphicButton *JukeBox_Cmd = nullptr;
    QGroupBox *ExecFrame = nullptr;
    controls::GraphicButton *Config_Cmd = nullptr;
    controls::GraphicButton *Start = nullptr;
    QGroupBox *MainFrame = nullptr;
    controls::GraphicButton *About_Cmd = nullptr;
    controls::GraphicButton *Quit = nullptr;
    QStatusBar *StatusBar = nullptr;

    QMenu *MenuCompil = nullptr;
    QAction *MenuNew = nullptr;
    QAction *MenuOpen = nullptr;
    QMenu *MenuRecent = nullptr;
    // The hidden design entry of the recent list: a child of MenuRecent, not one of its entries.
    QAction *RecentList0 = nullptr;
    QAction *MenuClearMRU = nullptr;
    QAction *MenuWizard = nullptr;
    QAction *MenuSave = nullptr;
    QAction *MenuSaveAs = nullptr;
    QAction *MenuExit = nullptr;
    QMenu *MenuOptions = nullptr;
    QAction *MenuConfig = nullptr;
    QAction *MenuCustom = nullptr;
    QMenu *MenuLanguage = nullptr;
    QAction *MenuLanguageFR = nullptr;
    QAction *MenuLanguageUS = nullptr;
    QMenu *MenuHelp = nullptr;
    QAction *MenuWeb = nullptr;
    QAction *MenuAbout = nullptr;
};

// The fourth top menu's title, the same in every language.
inline const QString HelpMenuTitle = QStringLiteral("?");

// The role of a FileList column's text number in its header item.
inline constexpr int ColumnTagRole = Qt::UserRole + 1;

// The text of the number kept in the control's Tag.
QString tagText(const QObject *object);

// The design area keeps the status bar on its bottom edge; every other
// control stays where the layout puts it. Each change of its size runs
// `resized`.
class DesignArea : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {DesignAreaWidth, DesignAreaHeight}; }

    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

// Builds the design area as `window`'s central widget and every control of
// the control table on it, in MainCtl order into `controlsInOrder`, and
// points `ui`'s members at them.
void buildMainControls(QMainWindow &window, MainControls &ui, std::array<QWidget *, MainCtlCount> &controlsInOrder);
// The menu bar's menus and entries, each entry captioned by its text number
// until the texts are read.
void buildMainMenus(QMainWindow &window, MainControls &ui);
// The 17 localised menu entries in the order of Main::MenuTextId (a sub-menu
// by its menu action).
std::array<QAction *, 17> localisedMenuEntries(const MainControls &ui);
// Pictures beside the menu entries.
void setMenuPictures(const MainControls &ui);
// Switches `control` (a picture button, a list or a menu entry) on or off;
// the window's body is the window's business.
void enableMainControl(const MainControls &ui, shared::MainControl control, bool enabled);
// The widget that holds `control` (a picture button, a list), or null for a
// menu entry and for the menus and body together.
QWidget *mainControlWidget(const MainControls &ui, shared::MainControl control);

} // namespace mainwindow

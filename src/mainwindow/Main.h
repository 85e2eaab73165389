#pragma once
// The program's main window.
//
// `Main` holds the file browser, the playlist, the output choices and the
// commands, under the names the rest of the program uses (ui). Every other
// window drives it through shared::MainWindowHost alone. The start-up window
// uses its start-up calls: load() prepares it while the start-up window is
// still shown, showWindow() shows it, unload() (also reached through Quit
// and Exit) saves its geometry and the recent list, removes the temporary
// sound files, closes the media control and ends the program.
//
// The window cannot be closed any other way: close requests (title bar,
// Alt+F4) are ignored until the unload runs, and F4 never reaches any of its
// controls. Its client area keeps between its design size and its screen's
// size while it is loaded (HookMainWindow).
//
// The window's pieces (playlist document, file browser, output choices,
// media control) come in through MainOptions::parts; the window builds its
// own for every one missing. The playlist file and its commands (New, Open,
// Save, Save As) are the window's DocumentCommands, working on its document
// fields.
//
// UI thread only. One instance at a time (it registers itself and its menus
// in the window registry, shared::windows()).

#include "mainwindow/MainControls.h"
#include "mainwindow/MainParts.h"
#include "mainwindow/OtherWindows.h"
#include "mainwindow/core/DocumentState.h"
#include "mainwindow/core/MainLayout.h"
#include "platform/FocusKeeper.h"
#include "shared/core/MainWindowHost.h"
#include "shared/core/Settings.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;

namespace platform {
struct FileTypeRegistration;
}

namespace mainwindow {

class DocumentCommands;
class FilePlayback;
class MainCommands;
class MenuKeys;
class RecentMenu;
class WorkArea;
class MainRunHost;
class ProcessingRun;

struct MainOptions {
    MainParts parts;
    // The windows the commands open; stand-ins where a member is empty.
    OtherWindows windows;
    // The program's arguments, its name first; QCoreApplication::arguments()
    // when not given.
    std::optional<QStringList> arguments;
    // The program file registered as the playlist opener;
    // QCoreApplication::applicationFilePath() when empty.
    QString programFile;
    // Registers the playlist file type (platform::RegisterFileType when not given).
    std::function<void(const platform::FileTypeRegistration &)> registerFileType;
    // Ends the program after the unload (QCoreApplication::exit(0) when not given).
    std::function<void()> quit;
};

class Main : public QMainWindow, public shared::MainWindowHost {
    Q_OBJECT
public:
    explicit Main(MainOptions options = {});
    ~Main() override;

    // ---- shared::MainWindowHost ----
    void load() override;
    void unload() override;
    void showWindow() override;
    void hideFileListWhenEmpty() override;
    void tellSettingsRepairs() override;
    void setDriveAndFolder(const QString &folder) override;
    QWidget *widget() override { return this; }
    void enableControl(shared::MainControl control, bool enabled) override;
    bool fileListHasRows() const override;
    shared::OutputChoice outputChoice() const override;
    QString browserFolder() const override;
    void refreshFileList() override;
    int playlistCount() const override;
    QString playlistEntry(int index) const override;
    int selectedPlaylistEntry() const override;
    void selectPlaylistEntry(int index) override;
    bool hasPlaylistEntry(const QString &path) const override;
    void addPlaylistEntry(const QString &path) override;
    void removePlaylistEntry(const QString &path) override;
    QString caption() const override { return windowTitle(); }
    void setCaption(const QString &caption) override { setWindowTitle(caption); }
    void centreWindow() override;
    void saveRecentCapacity(int capacity) override;

protected:
    void controlsSwitching(const std::vector<shared::MainControl> &leaving) override;
    void controlsSwitched(bool held) override;

public:
    // ---- commands ----
    void Quit_Click();
    // Converts the playlist (the processing run); ignored while a run is in
    // progress.
    void Start_Click();
    // Shows the configuration dialog; when it asks for it, scans the
    // browser's folder again (a changed filter of unsupported files). The
    // button and the menu entry run it (MainCommands).
    void Config_Cmd_Click();
    void MenuExit_Click();
    void MenuLanguageFR_Click();
    void MenuLanguageUS_Click();

    // ---- layout ----
    // Keeps the design size for the layout and puts the two notices over
    // the lists they cover; once, in the load.
    void GetInitCtlPosition();
    // The window's resize: lays the controls out for the client area's size
    // (layoutMain()) with drawing locked, nothing while minimised; then
    // the caption of a minimised playback and the first folder scan.
    void Main_Resize();
    // While a file of the file list plays: minimised, the caption shows the
    // played file and the former caption is kept in SavedCaption; restored,
    // the kept caption comes back and SavedCaption is emptied.
    void swapPlaybackCaption();

    // ---- texts and language ----
    // Reads the menu entries' design captions (their text numbers) into
    // MenuTextId; once, before the first LoadLocalStrings().
    void ReadMenuTags();
    // Sets every text of the window in the current language.
    void LoadLocalStrings();
    // Switches to "FR" or "US", refreshes the texts and stores the language
    // in force.
    void ChangeLanguage(const QString &lang);

    // ---- the window's fields ----
    bool SilentCall = false; // a handler run by the program plays no click
    bool MciPlaying = false;
    QString PlayingFile;
    QString SavedCaption;  // the caption put aside while minimised during a playback
    int DesignWidthPx = 0; // the window's size at load, pixels
    int DesignHeightPx = 0;
    std::array<int, 17> MenuTextId{};

    // ---- controls, by the names the program uses ----
    using Controls = MainControls;
    const Controls &ui() const { return m_ui; }

    MainParts &parts() { return m_options.parts; }
    // The file browser, the playlist and the output panel.
    WorkArea &work() { return *m_work; }
    // The commands of the playlist file (New, Open, Save, Save As, Quit).
    DocumentCommands &documentCommands() { return *m_documentCommands; }
    // The playlist document: its file, name, changed state and the caption.
    DocumentState &document() { return m_document; }
    // The file list's Play and Stop and the caption that names the file.
    FilePlayback &playback() { return *m_playback; }
    // The commands that open other windows and those of the recent list.
    MainCommands &commands() { return *m_commands; }
    // The recent list and its menu entries.
    RecentMenu &recent() { return *m_recent; }

    // The F4 key filter's test: `object` belongs to this window (is the
    // window or has it as an ancestor, menus and pop-ups included).
    bool ownsObject(const QObject *object) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildControls();
    void buildWorkArea();
    void connectCommands();
    // The control a layout rectangle belongs to.
    QWidget *layoutControl(MainCtl control) const;
    // The controls of the control table, in MainCtl order.
    std::array<QWidget *, MainCtlCount> m_layoutControls{};
    void applyWindowPosition();
    void setTrackingLimits();
    void registerPlaylistType();
    void refillList(QComboBox *list, const QStringList &entries);
    void openCommandLinePlaylist();

    MainOptions m_options;
    Controls m_ui;
    WorkArea *m_work = nullptr;         // a child; deleted first, while the controls live
    FilePlayback *m_playback = nullptr; // a child, deleted with the work area
    class DocumentHost;
    std::unique_ptr<DocumentHost> m_documentHost;
    DocumentState m_document{[this](const QString &caption) { setWindowTitle(caption); }};
    std::unique_ptr<DocumentCommands> m_documentCommands;
    std::unique_ptr<MainRunHost> m_runHost;
    std::unique_ptr<ProcessingRun> m_run;
    RecentMenu *m_recent = nullptr; // a child
    MenuKeys *m_menuKeys = nullptr; // a child
    std::unique_ptr<MainCommands> m_commands;
    class F4Filter;
    F4Filter *m_f4Filter = nullptr;
    platform::FocusKeeper m_focus{*this};
    bool m_wasHeld = false;
    bool m_unloading = false;
    bool m_unloaded = false;
    // What the load's read of the settings file repaired, told once.
    shared::SettingsRepairs m_settingsRepairs;
};

} // namespace mainwindow

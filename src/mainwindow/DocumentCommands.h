#pragma once
// The playlist as a document: its file (SaveYRNFile, LoadYRNFile), the Save
// As chooser, the question that guards a changed playlist (AskSaveChanges)
// and the commands New, Open, Save, Save As, Quit and Exit.
//
// DocumentCommands holds the logic only. It reaches the main window through
// DocumentWindow (the playlist, the caption, MenuSave, the procedures of the
// file browser and the playlist editing, the wait box, the recent list and
// the unload) and works on the window's document fields through
// DocumentFields; both must outlive it. Boxes and choosers go through
// the modal layer, errors through shared::ReportError.
//
// Document states (PlaylistHasName, PlaylistChanged): new (False, False),
// changed (either, True), named and clean (True, False). A failed or
// cancelled save leaves the state as it was; a load that fails (header,
// entries, or no entry left) leaves the playlist untitled and without a
// name, so that a later Save asks for a file instead of writing "Untitled"
// into the program folder.
//
// A Yes to the save question updates the document like the Save command:
// after a successful write the playlist is named and clean and the caption
// loses " (changed)".
//
// ProceedFlag is False after the save question was cancelled, a Save As
// chooser was cancelled or a write failed; each command here that sees it
// False stops and sets it back to True. Other callers of AskSaveChanges do
// the same.
//
// UI thread only. LoadYRNFile and the procedures it calls let pending events
// run.

#include <QString>
#include <QStringList>

class QWidget;

namespace mainwindow {

// The main window as the document commands see it.
class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;

    // The owner of the boxes and choosers.
    virtual QWidget *owner() = 0;

    // ---- the playlist (JobList) ----
    virtual QStringList playlistEntries() const = 0;
    // Appends one entry and nothing else.
    virtual void addPlaylistEntry(const QString &path) = 0;
    // Selects entry `index` (0-based).
    virtual void selectPlaylistEntry(int index) = 0;
    // The empty-playlist notice and the playlist's tool tip, by the entry
    // count (a filled playlist hides NoJobFile and shows texts 344, 179, 345).
    virtual void showPlaylistNotice() = 0;

    // ---- procedures of the other parts of the window ----
    virtual void EnableFunctions(bool state) = 0;
    virtual void FolderList_Change() = 0;
    // Empties the playlist; the caller sets SilentCall around it.
    virtual void EmptyList_Click() = 0;
    // Empties the playlist silently and makes it new and untitled.
    virtual void NewPlaylist() = 0;
    virtual void AddToRecentList(const QString &path) = 0;

    // ---- the window ----
    virtual void setCaption(const QString &caption) = 0;
    virtual void setMenuSaveEnabled(bool enabled) = 0;
    // Disables or enables the window's central area and menus (never the
    // top-level window, so the wait box stays usable); enabling also gives
    // the window the focus when it is visible.
    virtual void enableWindow(bool enabled) = 0;
    // Loads the wait box with its bar hidden and its label 180 twips lower.
    virtual void loadWaitBox() = 0;
    // Unloads the wait box when it is still open.
    virtual void unloadWaitBox() = 0;
    // Unloads the main window, which ends the program.
    virtual void unloadWindow() = 0;
};

// The window's document fields (owned by the window).
struct DocumentFields {
    QString *PlaylistPath = nullptr;  // AppPath + text 293 while the playlist has no file
    bool *PlaylistChanged = nullptr;
    bool *PlaylistHasName = nullptr;
    bool *ProceedFlag = nullptr;
    bool *SilentCall = nullptr;       // a handler run by the program plays no click
};

class DocumentCommands {
public:
    DocumentCommands(DocumentWindow &window, const DocumentFields &fields);

    // Writes the playlist to `fileName`. ProceedFlag is True afterwards only
    // when the file was written; then MenuSave is disabled and the file
    // enters the recent list. A failure shows the text-300 error box and
    // leaves the old file as it was.
    void SaveYRNFile(const QString &fileName);

    // Reads the playlist file `fileName` into the playlist. Precondition:
    // the playlist is empty and PlaylistPath is `fileName`. The name is
    // taken by value: a failed load resets PlaylistPath, and its boxes still
    // name the file the user chose. Only a load that fills the playlist
    // enters the recent list.
    void LoadYRNFile(QString fileName);

    // Chooses a file name (Save As chooser), makes it PlaylistPath and
    // writes; ProceedFlag False when cancelled or not written.
    void SaveAs();

    // Asks to save a non-empty, changed playlist (Yes, No, Cancel); Cancel
    // sets ProceedFlag False.
    void AskSaveChanges();

    // ---- commands ----
    void MenuNew_Click();
    void MenuOpen_Click();
    void MenuSave_Click();
    void MenuSaveAs_Click();
    void Quit_Click();
    void MenuExit_Click();

    // ProceedFlag as it stands (callers of AskSaveChanges test it).
    bool proceeding() const { return *m_fields.ProceedFlag; }

    // AppPath + text 293, the path of a playlist without file.
    static QString untitledPath();
    // " " + AppTitle + " - " + the file part of PlaylistPath, with
    // " (changed)" while `changed`.
    QString caption(bool changed) const;

private:
    void clickSound();
    void showCaption(bool changed);
    // The untitled path, no name; the caption by PlaylistChanged.
    void forgetName();
    // Texts 291 and 297, the filter of both choosers.
    static QString chooserFilter();

    DocumentWindow &m_window;
    DocumentFields m_fields;
    // The last name chosen in either chooser; the Open chooser shows it.
    QString m_lastChosen;
};

} // namespace mainwindow

#pragma once
// The playlist's file (SaveYRNFile, LoadYRNFile), the Save As chooser, the
// question that guards a changed playlist (AskSaveChanges) and the commands
// New, Open, Save, Save As, Quit and Exit.
//
// DocumentCommands holds the logic only. It reaches the main window through
// DocumentWindow (the playlist, MenuSave, the procedures of the file
// browser and the playlist editing, the wait box, the recent list and the
// unload) and changes the window's DocumentState, which shows the caption;
// both, and the window's SilentCall flag, must outlive it. Boxes and
// choosers go through the modal layer, errors through shared::ReportError.
//
// A save, a Save As and the save question say how they ended
// (SaveResult): Proceed after a write, or when there was nothing to save or
// the user chose not to; Cancelled when the user cancelled the question or
// the chooser; Failed when the file could not be written (its error box was
// shown). A save that is not written leaves the document as it was. A
// written save makes the document that file, named and clean.
//
// A load that fails (header, entries, or no entry left) leaves the playlist
// untitled and without a name, so that a later Save asks for a file instead
// of writing "Untitled" into the program folder.
//
// UI thread only. LoadYRNFile and the procedures it calls let pending events
// run.

#include "mainwindow/core/DocumentState.h"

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

class DocumentCommands {
public:
    // `silentCall`: the window's SilentCall flag (a handler run by the
    // program plays no click).
    DocumentCommands(DocumentWindow &window, DocumentState &document, bool &silentCall);

    // Writes the playlist to `fileName`. When written, MenuSave is disabled,
    // the file enters the recent list and becomes the document, named and
    // clean; else the text-300 error box is shown, the old file stays as it
    // was and so does the document.
    SaveResult SaveYRNFile(const QString &fileName);

    // Reads the playlist file `fileName` into the (emptied) playlist. The
    // name is taken by value: a failed load resets the document's path, and
    // its boxes still name the file the user chose. Only a load that fills
    // the playlist makes the file the document and enters the recent list.
    void LoadYRNFile(QString fileName);

    // Chooses a file name (Save As chooser) and writes the playlist there.
    SaveResult SaveAs();

    // Asks to save a non-empty, changed playlist (Yes, No, Cancel); Yes
    // saves as the Save command does.
    SaveResult AskSaveChanges();

    // ---- commands ----
    void MenuNew_Click();
    void MenuOpen_Click();
    void MenuSave_Click();
    void MenuSaveAs_Click();
    // The one way out of the program: the save question, then the unload.
    void Quit_Click();
    void MenuExit_Click();

private:
    void clickSound();
    // Texts 291 and 297, the filter of both choosers.
    static QString chooserFilter();

    DocumentWindow &m_window;
    DocumentState &m_document;
    bool &m_silentCall;
    // The last name chosen in either chooser; the Open chooser shows it.
    QString m_lastChosen;
};

} // namespace mainwindow

#pragma once
// The narrow interface through which the start-up window drives the main
// window: load, unload, show, hide the empty file list, set drive and folder.
// The program's main window implements it; tests use a stand-in.

#include <QString>

class QWidget;

namespace shared {

class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;
    // Runs the main window's load (it registers itself in declare().MainWindow).
    virtual void load() = 0;
    // Runs the main window's unload (saves to the store, deletes temporary
    // files); the program ends after it.
    virtual void unload() = 0;
    virtual void showWindow() = 0;
    // Hides the file list when it has no rows.
    virtual void hideFileListWhenEmpty() = 0;
    // Sets the drive list to the volume holding `folder`, then the folder list.
    virtual void setDriveAndFolder(const QString &folder) = 0;
    virtual QWidget *widget() = 0;
};

} // namespace shared

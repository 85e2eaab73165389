#pragma once
// The procedures of the main window that its later pieces provide, seen from
// the window's load, unload and language switch.
//
// `Main` calls them at fixed points and owns one object of each interface.
// It builds its own piece for every member left empty; tests give their own
// to see the calls.
//
// UI thread only.

#include "mainwindow/core/DocumentState.h"
#include "platform/core/MediaControl.h"

#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;

namespace mainwindow {

// The playlist as a document and the commands that depend on it.
class PlaylistDocument {
public:
    virtual ~PlaylistDocument() = default;
    // Enables the commands that need a non-empty playlist (or disables them)
    // and recomputes the playlist's total time.
    virtual void EnableFunctions(bool state) = 0;
    // Reads the playlist file `path` into the (emptied) playlist.
    virtual void LoadYRNFile(const QString &path) = 0;
    // Asks to save a changed playlist; Proceed unless the user cancelled or
    // the save failed.
    virtual SaveResult AskSaveChanges() = 0;
};

// The drive, folder and file lists.
class FileBrowser {
public:
    virtual ~FileBrowser() = default;
    virtual void hideFileListWhenEmpty() = 0;
    // Sets the drive list to the volume of `folder`, then the folder list.
    virtual void setDriveAndFolder(const QString &folder) = 0;
};

// The click handlers of the three output-format lists.
class OutputChoices {
public:
    virtual ~OutputChoices() = default;
    // `list` is ChannelInfo, OutputSampleRate or OutputBitResolution; `index`
    // the entry chosen (never -1).
    virtual void listClicked(QComboBox &list, int index) = 0;
};

struct MainParts {
    std::unique_ptr<PlaylistDocument> document;
    std::unique_ptr<FileBrowser> browser;
    std::unique_ptr<OutputChoices> output;
    // The window's media control (platform::MediaControl, device type
    // "WaveAudio"): the window owns it for its whole life.
    std::unique_ptr<platform::MediaControl> media;
};

} // namespace mainwindow

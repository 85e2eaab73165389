#pragma once
// The controls and fields of the main window that the file browser, the
// playlist editing and the output panel work on.
//
// The window owns every control and field; the view only points at them and
// must not outlive them. The pieces set the picture buttons' tool tips
// (ToolTip); what is on and off is the host's rule. A test can build the same
// set of controls in a small window of its own.

#include <QList>
#include <QString>

#include <array>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QTreeWidget;
class QWidget;

namespace controls {
class GraphicButton;
}

namespace shared {
class MainWindowHost;
}

namespace mainwindow {

class DocumentState;

struct MainView {
    // The main window: caption, focus and owner of the boxes.
    QWidget *window = nullptr;
    // The same window as the enabled rule sees it: every control the rule
    // decides (shared::mainControlEnabled) is switched there, never here.
    shared::MainWindowHost *host = nullptr;
    // What "disabling the main window" switches off: its central area and
    // menu bar, never the top-level window, so that the windows it owns (the
    // wait box) stay drawn and usable.
    QList<QWidget *> windowBody;

    QComboBox *DriveList = nullptr;
    QListWidget *FolderList = nullptr;
    QTreeWidget *FileList = nullptr;
    QPlainTextEdit *NoWaveFile = nullptr;
    controls::GraphicButton *TagAll = nullptr;
    std::array<controls::GraphicButton *, 2> PlaySelection{};

    QListWidget *JobList = nullptr;
    QPlainTextEdit *NoJobFile = nullptr;
    controls::GraphicButton *UnSelect = nullptr;
    controls::GraphicButton *EmptyList = nullptr;
    controls::GraphicButton *Preview = nullptr;
    controls::GraphicButton *JukeBox_Cmd = nullptr;
    controls::GraphicButton *Start = nullptr;
    QAction *MenuSave = nullptr;
    QAction *MenuSaveAs = nullptr;

    QLabel *TotalDuration = nullptr;
    QLabel *TotalDuration_Value = nullptr;
    QLabel *OutFileSize = nullptr;
    QLabel *OutFileSize_Value = nullptr;
    QComboBox *ChannelInfo = nullptr;
    QComboBox *OutputSampleRate = nullptr;
    QComboBox *OutputBitResolution = nullptr;

    // The window's playlist document and fields.
    DocumentState *document = nullptr;
    bool *SilentCall = nullptr; // a handler run by the program plays no click
    bool *MciPlaying = nullptr; // a file of the file list plays
};

} // namespace mainwindow

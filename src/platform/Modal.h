#pragma once
// The one way the program opens a modal window.
//
// Message boxes, the program's own modal boxes and the file and folder choosers all go
// through these functions, so that a test can answer them
// from a script: in scripted mode nothing ever blocks, every request is
// recorded, and a request with no scripted answer is reported to the test
// and answered with the box's cancel/escape answer.
//
// UI thread only.

#include "platform/core/BoxCodes.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace platform {

// Shows a message box owned by `owner` (may be null) and returns the answer
// code. The prompt is plain text; CR LF pairs show as line breaks. Escape or
// the close box gives the box's cancel answer (No in a Yes/No box).
int MessageBox(QWidget *owner, const QString &prompt, int style, const QString &title);

// Runs `dialog` modally and returns QDialog::exec()'s result.
int execDialog(QDialog &dialog);

// Opens a web address with the desktop's browser (recorded, not opened, in
// scripted mode).
bool openUrl(const QUrl &url);

// ---- the program's end ------------------------------------------------------

// The program is ending without a person to answer (a termination signal):
// every modal window open now is closed as by its cancel (the dialog's own
// reject, a message box's Escape answer, a chooser's Cancel), innermost
// first, and from now on every request is answered so at once, without
// showing anything. Scripted mode is answered the same way (and records the
// answers); ModalScript::begin() lifts the state again.
void cancelModalWindows();
bool modalWindowsCancelled();

// ---- file choosers ----------------------------------------------------------
//
// `filter` is in the Windows form "Name|patterns|Name|patterns..." where
// patterns are separated by ";" ("Sonvarik Files (*.yrn)|*.yrn|All Files
// (*.*)|*.*"). The chooser shows each Name as it stands and matches its
// patterns, "*.*" meaning every file; the first filter is selected. The
// chooser starts in `folder`, with `defaultName` in its name box (may be
// empty, or a pattern such as "*.yrn"). Both return the chosen full path, or
// "" when the user cancelled.

// Converts a Windows filter into Qt's name filters, one per pair:
// "Name (patterns)" with the patterns separated by blanks and "*.*" made "*".
// The Name keeps any patterns it shows itself ("All Files (*.*) (*)"); the
// chooser hides the added group. An empty patterns field matches every
// file; a trailing name without a patterns field is dropped.
QStringList qtNameFilters(const QString &windowsFilter);

// Chooses an existing file to open.
QString getOpenFileName(QWidget *owner, const QString &title, const QString &folder, const QString &filter,
                        const QString &defaultName);

// Chooses a file name to save under; with `confirmOverwrite` the chooser asks
// before it returns the name of an existing file.
QString getSaveFileName(QWidget *owner, const QString &title, const QString &folder, const QString &filter,
                        const QString &defaultName, bool confirmOverwrite);

// ---- folder chooser -----------------------------------------------------------

// Chooses an existing folder of the file system, starting in `folder` (the
// user's home folder when empty), with `title` as the chooser's title.
// Returns the chosen folder's full path without a trailing "/" (the root
// itself is "/"), or "" when the user cancelled.
QString getExistingFolder(QWidget *owner, const QString &title, const QString &folder = QString());

// ---- scripting, for tests ------------------------------------------------

struct ModalRecord {
    enum class Kind { Message, Dialog, OpenFile, SaveFile, Folder, Url };
    Kind kind = Kind::Message;
    QString prompt; // message text
    QString title;  // window title
    int style = 0;  // message-box style
    QWidget *owner = nullptr;
    QString objectName; // dialog's objectName() or class name
    QUrl url;
    int answer = 0; // what was answered
    // File choosers: the start folder, Qt's name filters joined by ";;", the
    // default name, whether overwriting is confirmed, and the name returned
    // ("" = cancelled). The folder chooser: its start folder and the folder
    // returned in fileName.
    QString folder;
    QString filter;
    QString defaultName;
    bool confirmOverwrite = false;
    QString fileName;
};

// A step answers one request. For a message box, `answer` is returned; when
// the step has an `act`, the box is built as the user would see it and shown
// (non-modally) while `act` looks at it, then closed. For a dialog, `act`
// runs while the dialog is shown (non-modally) and may click its buttons; if
// the dialog is still open afterwards it is closed as by its title bar. For a
// file or folder chooser, `fileName` is returned ("" = cancelled).
struct ModalStep {
    ModalRecord::Kind kind = ModalRecord::Kind::Message;
    int answer = 0;
    std::function<void(QDialog &)> act;
    QString fileName;
};

class ModalScript {
public:
    // Enters scripted mode with an empty queue and no records.
    static void begin();
    // Leaves scripted mode; returns the steps that were never used.
    static int end();
    static bool active();

    static void answerMessage(int answer);
    static void answerDialog(std::function<void(QDialog &)> act);
    // Answers the next file or folder chooser with `fileName` ("" = cancel).
    static void answerFile(const QString &fileName);
    // Answers the next folder chooser with `folder` ("" = cancel); a file
    // chooser does not take it.
    static void answerFolder(const QString &folder);
    static void push(ModalStep step);

    static const std::vector<ModalRecord> &records();
    // The records of one kind, in order.
    static std::vector<ModalRecord> records(ModalRecord::Kind kind);
    static void clearRecords();
    static int pending();

    // Called when a request finds no matching step (test support reports a
    // test failure from it).
    static void setUnansweredHandler(std::function<void(const ModalRecord &)> handler);

    // Used by the layer's own functions.
    static bool takeStep(ModalRecord::Kind kind, const ModalRecord &request, ModalStep &out);
    static void record(const ModalRecord &r);
};

} // namespace platform

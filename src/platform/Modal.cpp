/*
 * Runs the program's modal windows through one set of functions that can show a real window, take
 * the answer from a script, or answer as cancelled. Each window request first fills a record of
 * what was asked. If the windows have been cancelled, it returns the cancel answer; if a script is
 * active, it takes the next queued step; otherwise it runs the Qt dialog. All of them share one
 * process-wide state, which holds the queue, the records, the cancel flag and the list of real
 * dialogs now running. That state has no lock, so the calls belong on the UI thread.
 */
#include "platform/Modal.h"

#include "platform/core/FileSystem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <deque>

namespace platform {

namespace {
// The handler in unanswered outlives a script: begin() and end() leave it set. The open list is
// left alone too, since it belongs to the dialogs running now.
struct ScriptState {
    bool active = false;
    // The program is ending: requests are answered as cancelled at once.
    bool cancelled = false;
    // The modal windows open now, innermost last.
    std::vector<QPointer<QDialog>> open;
    // Answers are used strictly from the front; a later step is not looked at while an earlier one
    // waits.
    std::deque<ModalStep> steps;
    std::vector<ModalRecord> records;
    std::function<void(const ModalRecord &)> unanswered;
};
ScriptState &script()
{
    // Built at the first call, so it is ready however early a caller asks.
    static ScriptState s;
    return s;
}

QString kindName(ModalRecord::Kind k)
{
    switch (k) {
    case ModalRecord::Kind::Message: return QStringLiteral("message box");
    case ModalRecord::Kind::Dialog: return QStringLiteral("dialog");
    case ModalRecord::Kind::OpenFile: return QStringLiteral("open-file chooser");
    case ModalRecord::Kind::SaveFile: return QStringLiteral("save-file chooser");
    case ModalRecord::Kind::Folder: return QStringLiteral("folder chooser");
    case ModalRecord::Kind::Url: return QStringLiteral("web address");
    }
    return {};
}

// Keeps `dialog` in the list of open modal windows while it runs.
class OpenModal {
public:
    // Modal loops nest, so the window opened last ends first and pop_back() removes the right
    // entry. An object of this class must therefore live in the scope that runs the dialog and not
    // be kept longer.
    explicit OpenModal(QDialog &dialog) { script().open.push_back(&dialog); }
    ~OpenModal() { script().open.pop_back(); }
    OpenModal(const OpenModal &) = delete;
    OpenModal &operator=(const OpenModal &) = delete;
};

// A closed dialog gives the keyboard back to the window that opened it,
// where Qt keeps the control that had the focus, also without a window
// manager to activate it.
void giveKeyboardBack(const QDialog &dialog)
{
    QWidget *owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    // If some window is already active, nothing is done, so that the focus is not pulled away from
    // it.
    if (owner && owner->isVisible() && !QApplication::activeWindow())
        owner->activateWindow();
}

} // namespace

void cancelModalWindows()
{
    auto &s = script();
    // Set before any window is closed: a dialog whose reject() asks a question gets the cancelled
    // answer at once instead of opening another window.
    s.cancelled = true;
    // A copy: each window's loop ends only once this returns.
    const std::vector<QPointer<QDialog>> open = s.open;
    // Innermost first, so that a nested dialog is told to end before the one that opened it. The
    // pointers are guarded, because ending one dialog may delete another in the list.
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        QDialog *dialog = *it;
        if (!dialog)
            continue;
        // The dialog's own cancel first (a restored snapshot, a stopped
        // tune); one that takes no cancel is ended all the same.
        dialog->reject();
        // Looked up again through the guarded pointer, since reject() may have deleted the dialog.
        // One that is still visible has ignored the cancel.
        if (*it && (*it)->isVisible())
            (*it)->done(QDialog::Rejected);
    }
}

bool modalWindowsCancelled()
{
    return script().cancelled;
}

void ModalScript::begin()
{
    auto &s = script();
    s.active = true;
    // A new script also lifts an earlier cancelModalWindows(); otherwise every window request
    // would be answered as cancelled and no step would be taken.
    s.cancelled = false;
    s.steps.clear();
    s.records.clear();
}

int ModalScript::end()
{
    auto &s = script();
    // The count of steps nobody asked for; above 0 means that fewer windows came up than were
    // scripted. The records stay readable until the next begin() or clearRecords().
    const int left = int(s.steps.size());
    s.active = false;
    s.steps.clear();
    return left;
}

bool ModalScript::active()
{
    return script().active;
}

void ModalScript::answerMessage(int answer)
{
    ModalStep st;
    st.kind = ModalRecord::Kind::Message;
    // Returned to the caller as it is, without a check that the box has a button with this code.
    st.answer = answer;
    push(std::move(st));
}

void ModalScript::answerDialog(std::function<void(QDialog &)> act)
{
    ModalStep st;
    st.kind = ModalRecord::Kind::Dialog;
    // Runs while the dialog is shown. It gives no result itself: the caller gets whatever result
    // the dialog holds afterwards.
    st.act = std::move(act);
    push(std::move(st));
}

void ModalScript::answerFile(const QString &fileName)
{
    ModalStep st;
    st.kind = ModalRecord::Kind::OpenFile; // matches any file or folder chooser
    // An empty name acts as a cancel, because the choosers return an empty string for that as
    // well.
    st.fileName = fileName;
    push(std::move(st));
}

void ModalScript::answerFolder(const QString &folder)
{
    ModalStep st;
    st.kind = ModalRecord::Kind::Folder;
    st.fileName = folder;
    push(std::move(st));
}

void ModalScript::push(ModalStep step)
{
    script().steps.push_back(std::move(step));
}

const std::vector<ModalRecord> &ModalScript::records()
{
    // This is the live list: a further request may move its elements, so copy a record that must
    // be kept across one.
    return script().records;
}

std::vector<ModalRecord> ModalScript::records(ModalRecord::Kind kind)
{
    std::vector<ModalRecord> out;
    for (const ModalRecord &r : script().records)
        if (r.kind == kind)
            out.push_back(r);
    return out;
}

void ModalScript::clearRecords()
{
    script().records.clear();
}
int ModalScript::pending()
{
    return int(script().steps.size());
}

void ModalScript::setUnansweredHandler(std::function<void(const ModalRecord &)> handler)
{
    script().unanswered = std::move(handler);
}

static bool isChooser(ModalRecord::Kind k)
{
    return k == ModalRecord::Kind::OpenFile || k == ModalRecord::Kind::SaveFile || k == ModalRecord::Kind::Folder;
}

bool ModalScript::takeStep(ModalRecord::Kind kind, const ModalRecord &request, ModalStep &out)
{
    auto &s = script();
    // A file answer fits any chooser; a folder answer fits the folder
    // chooser alone.
    const bool matches = !s.steps.empty()
        && (s.steps.front().kind == kind || (isChooser(kind) && s.steps.front().kind == ModalRecord::Kind::OpenFile));
    // On a mismatch the step stays at the front. With a message answer queued, a dialog request is
    // reported and goes unanswered, and the next message box still gets its answer. A step whose
    // window never comes up therefore holds back those behind it, apart from file answers that any
    // chooser takes.
    if (!matches) {
        if (s.unanswered) {
            // The handler gets a marked copy; the request that the caller records keeps its own
            // prompt.
            ModalRecord r = request;
            r.prompt = QStringLiteral("unscripted %1: ").arg(kindName(kind)) + request.prompt;
            s.unanswered(r);
        }
        return false;
    }
    out = std::move(s.steps.front());
    s.steps.pop_front();
    return true;
}

void ModalScript::record(const ModalRecord &r)
{
    script().records.push_back(r);
}

namespace {

struct MessageButton {
    QMessageBox::StandardButton button;
    int code;
};

// Fills `box` as MessageBox shows it; returns its buttons with their answers.
std::vector<MessageButton> prepareMessageBox(QMessageBox &box, const QString &prompt, int style, const QString &title)
{
    // Without this Qt guesses the format from the text, and a prompt that looks like markup would
    // lose its tags.
    box.setTextFormat(Qt::PlainText);
    QString text = prompt;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    box.setText(text);
    box.setWindowTitle(title);
    // The style packs several choices into one number: these bits pick the icon, the lowest four
    // the buttons, and separate bits the default button.
    switch (style & 0x70) {
    case mb::Stop: box.setIcon(QMessageBox::Critical); break;
    case mb::Question: box.setIcon(QMessageBox::Question); break;
    case mb::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case mb::Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }

    // The order matters: the default button is chosen by its index in this list.
    std::vector<MessageButton> buttons;
    switch (style & 0xF) {
    case mb::OkCancel: buttons = {{QMessageBox::Ok, answer::Ok}, {QMessageBox::Cancel, answer::Cancel}}; break;
    case mb::AbortRetryIgnore:
        buttons = {{QMessageBox::Abort, answer::Abort},
                   {QMessageBox::Retry, answer::Retry},
                   {QMessageBox::Ignore, answer::Ignore}};
        break;
    case mb::YesNoCancel:
        buttons = {
            {QMessageBox::Yes, answer::Yes}, {QMessageBox::No, answer::No}, {QMessageBox::Cancel, answer::Cancel}};
        break;
    case mb::YesNo: buttons = {{QMessageBox::Yes, answer::Yes}, {QMessageBox::No, answer::No}}; break;
    case mb::RetryCancel: buttons = {{QMessageBox::Retry, answer::Retry}, {QMessageBox::Cancel, answer::Cancel}}; break;
    default: buttons = {{QMessageBox::Ok, answer::Ok}}; break;
    }
    QMessageBox::StandardButtons all;
    for (const auto &b : buttons)
        all |= b.button;
    box.setStandardButtons(all);
    int defaultIndex = 0;
    if (style & mb::DefaultButton2)
        defaultIndex = 1;
    if (style & mb::DefaultButton3)
        defaultIndex = 2;
    // A default beyond the last button falls back to the first: a Yes/No box with DefaultButton3
    // gives index 2 of 2 buttons, so Yes is the default.
    if (defaultIndex >= int(buttons.size()))
        defaultIndex = 0;
    box.setDefaultButton(buttons[size_t(defaultIndex)].button);
    const int esc = escapeAnswer(style);
    // Esc and the title bar's close then give the same code that MessageBox() returns for a box
    // ended without a click.
    for (const auto &b : buttons)
        if (b.code == esc)
            box.setEscapeButton(b.button);
    return buttons;
}

} // namespace

int MessageBox(QWidget *owner, const QString &prompt, int style, const QString &title)
{
    ModalRecord rec;
    rec.kind = ModalRecord::Kind::Message;
    rec.prompt = prompt;
    rec.title = title;
    rec.style = style;
    rec.owner = owner;

    // Tested before the script, so that a cancelled request uses up no step.
    if (modalWindowsCancelled()) {
        rec.answer = escapeAnswer(style);
        if (ModalScript::active())
            ModalScript::record(rec);
        return rec.answer;
    }
    if (ModalScript::active()) {
        ModalStep step;
        const bool have = ModalScript::takeStep(rec.kind, rec, step);
        // Without a fitting step the box counts as dismissed, so an unscripted message cannot
        // block the run.
        rec.answer = have ? step.answer : escapeAnswer(style);
        // The box is shown only for act to look at or work on; a button pressed there does not
        // change the answer, which was fixed above.
        if (have && step.act) {
            QMessageBox box(owner);
            prepareMessageBox(box, prompt, style, title);
            box.show();
            QApplication::processEvents();
            step.act(box);
            box.hide();
        }
        ModalScript::record(rec);
        return rec.answer;
    }

    QMessageBox box(owner);
    const std::vector<MessageButton> buttons = prepareMessageBox(box, prompt, style, title);
    {
        const OpenModal open(box);
        box.exec();
    }
    const int esc = escapeAnswer(style);
    QAbstractButton *clicked = box.clickedButton();
    // The escape answer stands unless a button was clicked. This covers a box ended by
    // cancelModalWindows(), where no click is recorded.
    int result = esc;
    for (const auto &b : buttons)
        if (clicked && box.standardButton(clicked) == b.button)
            result = b.code;
    return result;
}

int execDialog(QDialog &dialog)
{
    ModalRecord rec;
    rec.kind = ModalRecord::Kind::Dialog;
    rec.title = dialog.windowTitle();
    rec.owner = dialog.parentWidget();
    rec.objectName =
        dialog.objectName().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className()) : dialog.objectName();

    // The dialog is not shown at all here, so code that runs on showing it does not run either.
    if (modalWindowsCancelled()) {
        rec.answer = QDialog::Rejected;
        if (ModalScript::active())
            ModalScript::record(rec);
        return QDialog::Rejected;
    }
    if (!ModalScript::active()) {
        int result = 0;
        {
            // The inner scope takes the dialog off the open list before the keyboard goes back to
            // its owner.
            const OpenModal open(dialog);
            result = dialog.exec();
        }
        giveKeyboardBack(dialog);
        return result;
    }

    ModalStep step;
    const bool have = ModalScript::takeStep(rec.kind, rec, step);
    // A dialog that nobody accepts must end as rejected, whatever result an earlier run left in
    // it. An accept() inside act overwrites this.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    // Lets the pending show and layout events run, so that act finds the dialog as a user would.
    QApplication::processEvents();
    if (have && step.act)
        step.act(dialog);
    // An accepted or rejected dialog has already hidden itself; only one that act left open is
    // closed here.
    if (dialog.isVisible())
        dialog.close(); // as by the title bar
    if (dialog.isVisible())
        dialog.hide(); // a box that refuses to close must not outlive the script
    giveKeyboardBack(dialog);
    // Read only after the closing above, which may itself set the result.
    rec.answer = dialog.result();
    ModalScript::record(rec);
    return dialog.result();
}

QStringList qtNameFilters(const QString &windowsFilter)
{
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList filters;
    // The parts alternate between a name and its patterns: "Sound|*.wav;*.mp3|All|*.*" gives
    // "Sound (*.wav *.mp3)" and "All (*)". A last name without patterns is dropped, and an empty
    // filter gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            // In Qt "*.*" would match only names with a point in them, so it becomes "*".
            if (!pattern.isEmpty())
                patterns.append(pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        if (patterns.isEmpty())
            patterns.append(QStringLiteral("*"));
        filters.append(parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return filters;
}

namespace {
QString chooseFile(ModalRecord::Kind kind, QWidget *owner, const QString &title, const QString &folder,
                   const QString &filter, const QString &defaultName, bool confirmOverwrite)
{
    const QStringList filters = qtNameFilters(filter);
    ModalRecord rec;
    rec.kind = kind;
    rec.title = title;
    rec.owner = owner;
    rec.folder = folder;
    rec.filter = filters.join(QStringLiteral(";;"));
    rec.defaultName = defaultName;
    rec.confirmOverwrite = confirmOverwrite;

    if (modalWindowsCancelled()) {
        if (ModalScript::active())
            ModalScript::record(rec);
        return {};
    }
    if (ModalScript::active()) {
        ModalStep step;
        // Without a fitting step the name stays empty, which the caller reads as a cancel.
        if (ModalScript::takeStep(kind, rec, step))
            rec.fileName = step.fileName;
        ModalScript::record(rec);
        return rec.fileName;
    }

    QFileDialog dialog(owner, title, folder);
    // The names stand as the string table gives them; the added pattern
    // group is Qt's alone.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(filters);
    // first() must not be called on an empty list.
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.first());
    if (kind == ModalRecord::Kind::SaveFile) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!defaultName.isEmpty())
        dialog.selectFile(defaultName);
    // Declared after the dialog and so destroyed before it, on the early return as well: the entry
    // leaves the open list while the dialog still exists.
    const OpenModal open(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // Qt's chooser lists a name that is not UTF-8 lossily; it is mapped back
    // to the name on disk. (The starting folder is handed to Qt the same
    // lossy way: such a folder cannot be the chooser's first folder.)
    return pathFromQtName(dialog.selectedFiles().value(0));
}
} // namespace

QString getOpenFileName(QWidget *owner, const QString &title, const QString &folder, const QString &filter,
                        const QString &defaultName)
{
    // Overwriting has no meaning when opening; the false only ends up in the record.
    return chooseFile(ModalRecord::Kind::OpenFile, owner, title, folder, filter, defaultName, false);
}

QString getSaveFileName(QWidget *owner, const QString &title, const QString &folder, const QString &filter,
                        const QString &defaultName, bool confirmOverwrite)
{
    return chooseFile(ModalRecord::Kind::SaveFile, owner, title, folder, filter, defaultName, confirmOverwrite);
}

QString getExistingFolder(QWidget *owner, const QString &title, const QString &folder)
{
    ModalRecord rec;
    rec.kind = ModalRecord::Kind::Folder;
    rec.title = title;
    rec.owner = owner;
    rec.folder = folder;

    if (modalWindowsCancelled()) {
        if (ModalScript::active())
            ModalScript::record(rec);
        return {};
    }
    if (ModalScript::active()) {
        ModalStep step;
        if (ModalScript::takeStep(rec.kind, rec, step))
            rec.fileName = step.fileName;
        ModalScript::record(rec);
        // Returned as the script gave it, without the path cleaning that a real choice gets below.
        return rec.fileName;
    }

    // An empty folder starts the chooser in the home folder; the record above keeps it empty, as
    // the caller passed it.
    QFileDialog dialog(owner, title, folder.isEmpty() ? QDir::homePath() : folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    const OpenModal open(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string when nothing is selected, where an index would be out of
    // range.
    const QString chosen = pathFromQtName(dialog.selectedFiles().value(0));
    return chosen.isEmpty() ? chosen : QDir::cleanPath(chosen);
}

bool openUrl(const QUrl &url)
{
    ModalRecord rec;
    rec.kind = ModalRecord::Kind::Url;
    rec.url = url;
    // A script takes no step for an address: it is recorded and reported as opened. The cancel
    // flag is not looked at, since no window of the program has to be waited for.
    if (ModalScript::active()) {
        ModalScript::record(rec);
        return true;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace platform

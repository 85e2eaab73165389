#pragma once
// The playlist document: the file the playlist belongs to, whether it has
// one (a name), whether it changed since it was last read or written, and
// the main window's caption that shows all this. These live here and only
// here; the windows change them through the operations below, each of which
// shows the caption again, so the caption always says what the state is.
//
// States (hasName, changed): new (false, false), changed (either, true),
// named and clean (true, false). A playlist without a file has the path
// AppPath + text 293 ("Untitled", in the language in force), so that the
// caption names it.
//
// Values are handed out as copies: a caller holding the path keeps it when
// the document is reset underneath.
//
// UI thread only.

#include <QString>

#include <functional>

namespace mainwindow {

// How the save question, a save or a Save As ended.
enum class SaveResult {
    Proceed,   // written, nothing to save, or not to be saved: go on
    Cancelled, // the user cancelled the question or the file chooser
    Failed,    // the file could not be written (its error box was shown)
};

class DocumentState {
public:
    // `showCaption` receives every new caption (the main window's title).
    explicit DocumentState(std::function<void(const QString &)> showCaption = {});

    QString path() const { return m_path; }
    bool hasName() const { return m_hasName; }
    bool changed() const { return m_changed; }

    // " " + AppTitle + " - " + the file part of the path, followed by text
    // 294 " (changed)" while changed.
    QString caption() const;
    // Shows the caption again.
    void showCaption() const;
    // The language changed: a playlist without a file takes the new
    // language's name, so that the caption never mixes two languages; the
    // caption is shown again.
    void languageChanged();

    // AppPath + text 293, the path of a playlist without a file.
    static QString untitledPath();

    // The untitled document, changed or not.
    void untitle(bool changed);
    // Forgets the file but keeps the changed state (a load that failed).
    void forgetName();
    // The playlist was emptied: one without a file becomes the new, clean
    // untitled one; a named one keeps its file.
    void emptied();
    // The playlist changed.
    void markChanged();
    // The document is the file `path`, just written or read: named and clean.
    void markSaved(const QString &path);

    // Tests: puts the document in the given state (and shows its caption).
    void restore(const QString &path, bool hasName, bool changed);

private:
    std::function<void(const QString &)> m_showCaption;
    QString m_path;
    bool m_hasName = false;
    bool m_changed = false;
};

} // namespace mainwindow

#pragma once
// The wait box: a notice with a percentage bar shown while the playlist is
// being updated.
//
// There is at most one box. load() creates and shows it (modeless, kept
// above its owner, the main window) or reuses the open one; unload() closes
// and destroys it, and does nothing when none is open. Callers reach the box
// only through these static functions, which look it up at each call, so no
// caller holds a pointer that a nested update (which may unload the box)
// could leave dangling.
//
// Load: the fallback font, the caption " " & text 323, the label `Msg` text
// 322, the bar `ProgressBar1` (0 to 100) at 0; no sound.
//
// UI thread only.

#include <QDialog>

class QGroupBox;
class QLabel;
class QProgressBar;

namespace mainwindow {

class PleaseWait : public QDialog {
    Q_OBJECT
public:
    // Shows the box owned by `owner`, or keeps the one already open.
    static void load(QWidget *owner);
    // Closes and destroys the open box; nothing when none is open.
    static void unload();
    static bool isLoaded();

    // Each of these does nothing when no box is open.
    // The bar's value, a percentage (clamped to 0..100).
    static void setProgress(double percent);
    static void setBarVisible(bool visible);
    // Moves `Msg` 180 twips down (used when the bar is hidden).
    static void moveMessageDown();

    // The open box, or null; for reading its state right away (tests).
    static PleaseWait *current();

    QLabel *message() const { return m_msg; }
    QProgressBar *bar() const { return m_bar; }

private:
    explicit PleaseWait(QWidget *owner);

    QGroupBox *m_frame = nullptr;
    QLabel *m_msg = nullptr;
    QProgressBar *m_bar = nullptr;
};

} // namespace mainwindow

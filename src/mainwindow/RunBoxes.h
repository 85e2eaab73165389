#pragma once
// The three modal boxes through which a processing run asks its questions.
//
// Each box is built for one showing: its constructor is its load, and the
// static function beside it creates a fresh box, shows it modally over the
// owner (the main window) through platform::execDialog and destroys it, so
// no box keeps anything between uses. The static functions return the
// answer to their caller:
//
//   Overwrite    shows declare().OverwriteMessage; Yes, Yes to All, No and
//                No to All close the box with that answer. Yes is the
//                default button (Enter), Escape presses No.
//   WaveFilter   lists the entries a run removed (IgnoreList, in the order
//                given); Ok closes it. It answers nothing.
//   SameOutName  offers two entries (File1, selected when it opens, and
//                File2); Ok closes it with 1 or 2.
//
// A box closed by its title bar answers None or 0. WaveFilter and
// SameOutName have no cancel button: Escape does nothing there.
//
// Load, in order: the fallback font, the system sound (SystemQuestion for
// Overwrite and SameOutName, SystemAsterisk for WaveFilter), the caption
// " " + text 143 / 146 / 146, the texts. Client sizes 550 x 151, 442 x 273
// and 538 x 217 pixels.
//
// UI thread only.

#include "shared/core/Declare.h"

#include <QDialog>
#include <QStringList>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace controls {
class GraphicButton;
}

namespace mainwindow {

class Overwrite : public QDialog {
    Q_OBJECT
public:
    explicit Overwrite(QWidget *owner = nullptr);

    // Shows a fresh box with declare().OverwriteMessage and returns its
    // answer (None when it was closed by its title bar).
    static shared::QuestionAnswer ask(QWidget *owner);

    // The button that closed the box; None until then.
    shared::QuestionAnswer answer() const { return m_answer; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose(shared::QuestionAnswer answer);

    shared::QuestionAnswer m_answer = shared::QuestionAnswer::None;
    QGroupBox *m_frame = nullptr;
    QLabel *m_image = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_yes = nullptr;
    QPushButton *m_yesToAll = nullptr;
    QPushButton *m_no = nullptr;
    QPushButton *m_noToAll = nullptr;
};

class WaveFilter : public QDialog {
    Q_OBJECT
public:
    explicit WaveFilter(QWidget *owner = nullptr);

    // The list of removed entries (empty after the load).
    QListWidget *IgnoreList() const { return m_list; }

    // Shows a fresh box listing `lines` in that order with line `selected`
    // (0-based; none when out of range) selected.
    static void present(QWidget *owner, const QStringList &lines, int selected = 0);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QGroupBox *m_frame = nullptr;
    QLabel *m_image = nullptr;
    QLabel *m_message = nullptr;
    QListWidget *m_list = nullptr;
    controls::GraphicButton *m_ok = nullptr;
};

class SameOutName : public QDialog {
    Q_OBJECT
public:
    explicit SameOutName(QWidget *owner = nullptr);

    // The captions of File1 and File2: two full paths, shown as they stand.
    void setFiles(const QString &file1, const QString &file2);

    // Shows a fresh box offering `file1` and `file2` and returns the file
    // chosen: 1, 2, or 0 when it was closed by its title bar.
    static int choose(QWidget *owner, const QString &file1, const QString &file2);

    // 1 or 2 once Ok closed the box; 0 until then.
    int choice() const { return m_choice; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void okClicked();

    QGroupBox *m_frame = nullptr;
    QLabel *m_image = nullptr;
    QLabel *m_message = nullptr;
    QRadioButton *m_file1 = nullptr;
    QRadioButton *m_file2 = nullptr;
    controls::GraphicButton *m_ok = nullptr;
    int m_choice = 0;
};

} // namespace mainwindow

#pragma once
// The two boxes of the input header check.
//
// NotCompatible asks whether a PCM file the conversion cannot take is to be
// listed anyway: each of its four buttons closes the box with its answer;
// Escape presses No; closed otherwise, it answers None. WrongHeader warns about a damaged or
// non-PCM file; its Ok switches the warning off for the rest of the run
// (declare().ShowHeaderWarning) when Check1 is ticked.
//
// Both are created for one showing, opened through platform::execDialog by
// ReportNotCompatible and ReportWrongHeader, and read their
// message from the shared state when they are built. Their load applies the
// fallback font, asks for the exclamation sound and puts the pointer back to
// the arrow. No click sound.
//
// UI thread only.

#include "shared/core/Declare.h"

#include <QDialog>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace controls {
class GraphicButton;
}

namespace shared {

class NotCompatible : public QDialog {
    Q_OBJECT
public:
    // `owner` is the main window, or null.
    explicit NotCompatible(QWidget *owner = nullptr);

    // The button that closed the box; None until then.
    QuestionAnswer answer() const { return m_answer; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose(QuestionAnswer answer);

    QuestionAnswer m_answer = QuestionAnswer::None;
    QLabel *m_image = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_question = nullptr;
    QPushButton *m_yes = nullptr;
    QPushButton *m_yesToAll = nullptr;
    QPushButton *m_no = nullptr;
    QPushButton *m_noToAll = nullptr;
};

class WrongHeader : public QDialog {
    Q_OBJECT
public:
    explicit WrongHeader(QWidget *owner = nullptr);

protected:
    // The box has no cancel button: Escape does nothing.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void okClicked();

    QLabel *m_image = nullptr;
    QLabel *m_message = nullptr;
    QCheckBox *m_check = nullptr;
    controls::GraphicButton *m_ok = nullptr;
};

} // namespace shared

/*
 * Beeps and records system sounds, and reduces Qt's stack of override cursors to a plain on or off
 * state.
 */
#include "shared/BoxServices.h"

#include <QApplication>
#include <QCursor>

namespace shared::boxservices {

std::vector<int> &soundsAsked()
{
    static std::vector<int> asked;
    return asked;
}

void playSystemSound(int kind)
{
    soundsAsked().push_back(kind);
    QApplication::beep();
}

void setBusyPointer(bool busy)
{
    if (busy) {
        // setOverrideCursor pushes an entry, so a cursor already in force is changed instead.
        if (QApplication::overrideCursor())
            QApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        return;
    }
    // Empties the whole stack, including cursors pushed by other code.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

bool busyPointer()
{
    const QCursor *c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

} // namespace shared::boxservices

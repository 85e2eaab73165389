#include "platform/BusyPointer.h"

#include <QApplication>
#include <QCursor>

namespace platform {

bool busyPointer()
{
    const QCursor *cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

void setBusyPointer(bool busy)
{
    if (busy) {
        if (!busyPointer())
            QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    // Qt keeps override cursors on a stack; the program's pointer is a
    // single state, so clearing takes every override away.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace platform

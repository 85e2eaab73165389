#include "platform/BusyPointer.h"

#include <QApplication>
#include <QCursor>

namespace platform {

namespace {

// Set while the override cursor on show is the custom pointer.
bool g_custom = false;

} // namespace

PointerState pointerState()
{
    const QCursor *cursor = QApplication::overrideCursor();
    if (!cursor)
        return PointerState::Default;
    if (cursor->shape() == Qt::WaitCursor && !g_custom)
        return PointerState::Busy;
    return g_custom ? PointerState::Custom : PointerState::Default;
}

bool busyPointer()
{
    return pointerState() == PointerState::Busy;
}

void setDefaultPointer()
{
    // Qt keeps override cursors on a stack; the program's pointer is a
    // single state, so going back takes every override away.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    g_custom = false;
}

void setBusyPointer(bool busy)
{
    if (!busy) {
        setDefaultPointer();
        return;
    }
    if (busyPointer())
        return;
    setDefaultPointer();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void setCustomPointer(const QCursor &cursor)
{
    setDefaultPointer();
    QApplication::setOverrideCursor(cursor);
    g_custom = true;
}

} // namespace platform

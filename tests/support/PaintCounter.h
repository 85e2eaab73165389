#pragma once
// Counts the paint events a widget receives: install it as the widget's event
// filter, then compare `paints` before and after the call under test.

#include <QEvent>
#include <QObject>

namespace testsupport {

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace testsupport

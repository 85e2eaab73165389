#include "shared/MainWindowHook.h"

#include "shared/core/Declare.h"

#include <QPointer>
#include <QSize>
#include <QWidget>

namespace shared {

namespace {

// The hook lives on the window as a child object that keeps the window's own
// limits, so a destroyed window takes its hook with it.
class SizeHook : public QObject {
public:
    explicit SizeHook(QWidget *window)
        : QObject(window)
        , oldMinimum(window->minimumSize())
        , oldMaximum(window->maximumSize())
    {
        setObjectName(QString::fromLatin1(Name));
    }

    static constexpr const char *Name = "MainWindowSizeHook";
    const QSize oldMinimum;
    const QSize oldMaximum;
};

SizeHook *findHook(const QWidget *window)
{
    return window ? window->findChild<SizeHook *>(QString::fromLatin1(SizeHook::Name), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

// The system-wide update lock of the platform we imitate: one window at most.
QPointer<QWidget> &theLockedWindow()
{
    static QPointer<QWidget> locked;
    return locked;
}

} // namespace

void HookMainWindow(QWidget *window)
{
    if (!window)
        return;
    if (!findHook(window))
        new SizeHook(window);
    const Declare &d = declare();
    window->setMinimumSize(std::max(0, d.MinTrackWidth), std::max(0, d.MinTrackHeight));
    // A maximum below the minimum would make the limits contradict; the
    // minimum wins as it does for the system's tracking size.
    window->setMaximumSize(std::max(d.MaxTrackWidth, d.MinTrackWidth), std::max(d.MaxTrackHeight, d.MinTrackHeight));
}

void UnhookMainWindow(QWidget *window)
{
    SizeHook *hook = findHook(window);
    if (!hook)
        return;
    window->setMinimumSize(hook->oldMinimum);
    window->setMaximumSize(hook->oldMaximum);
    delete hook;
}

bool isMainWindowHooked(const QWidget *window)
{
    return findHook(window) != nullptr;
}

bool LockWindow(QWidget *window)
{
    QPointer<QWidget> &locked = theLockedWindow();
    if (!window || (locked && locked != window))
        return false;
    locked = window;
    window->setUpdatesEnabled(false);
    return true;
}

void UnlockWindow()
{
    QPointer<QWidget> &locked = theLockedWindow();
    if (!locked)
        return;
    locked->setUpdatesEnabled(true);
    locked = nullptr;
}

QWidget *lockedWindow()
{
    return theLockedWindow();
}

} // namespace shared

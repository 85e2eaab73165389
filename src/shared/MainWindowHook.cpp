#include "shared/MainWindowHook.h"

#include "shared/core/Declare.h"

#include <QEvent>
#include <QPointer>
#include <QSize>
#include <QWidget>

namespace shared {

namespace {

QSize decorationOf(const QWidget &window)
{
    return window.frameGeometry().size() - window.size();
}

// The largest tracking size is the whole window's, title bar and borders
// included: the window inside its frame gets what they leave.
void applyLimits(QWidget &window)
{
    const Declare &d = declare();
    window.setMinimumSize(std::max(0, d.MinTrackWidth), std::max(0, d.MinTrackHeight));
    // A maximum below the minimum would make the limits contradict; the
    // minimum wins as it does for the system's tracking size.
    const QSize decoration = decorationOf(window);
    window.setMaximumSize(std::max(d.MaxTrackWidth - decoration.width(), d.MinTrackWidth),
                          std::max(d.MaxTrackHeight - decoration.height(), d.MinTrackHeight));
}

// The hook lives on the window as a child object that keeps the window's own
// limits, so a destroyed window takes its hook with it. It applies the
// limits again when the window manager frames the window.
class SizeHook : public QObject {
public:
    explicit SizeHook(QWidget *window)
        : QObject(window)
        , oldMinimum(window->minimumSize())
        , oldMaximum(window->maximumSize())
        , m_window(*window)
    {
        setObjectName(QString::fromLatin1(Name));
        window->installEventFilter(this);
    }

    void apply()
    {
        m_decoration = decorationOf(m_window);
        applyLimits(m_window);
    }

    static constexpr const char *Name = "MainWindowSizeHook";
    const QSize oldMinimum;
    const QSize oldMaximum;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            && decorationOf(m_window) != m_decoration)
            apply();
        return false;
    }

private:
    QWidget &m_window;
    QSize m_decoration;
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
    SizeHook *hook = findHook(window);
    if (!hook)
        hook = new SizeHook(window);
    hook->apply();
}

void UnhookMainWindow(QWidget *window)
{
    SizeHook *hook = findHook(window);
    if (!hook)
        return;
    const QSize oldMinimum = hook->oldMinimum;
    const QSize oldMaximum = hook->oldMaximum;
    delete hook;
    window->setMinimumSize(oldMinimum);
    window->setMaximumSize(oldMaximum);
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

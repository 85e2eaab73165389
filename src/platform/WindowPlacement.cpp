#include "platform/WindowPlacement.h"

#include "platform/core/Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

bool onSomeScreen(const QRect &frame)
{
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->geometry().intersects(frame))
            return true;
    return false;
}

// The screen that holds the frame's top-left corner, where its title bar
// starts; else the one that shows most of it; else the primary screen.
const QScreen *screenShowing(const QRect &frame)
{
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->geometry().contains(frame.topLeft()))
            return screen;
    const QScreen *best = QGuiApplication::primaryScreen();
    qint64 bestArea = 0;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(frame);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

// First slot of `span` pixels inside [low, low + room) nearest to `start`;
// `low` when the span is longer than the room.
int clampInto(int start, int span, int low, int room)
{
    return std::max(low, std::min(start, low + room - span));
}

} // namespace

bool placeWindow(QWidget &window, bool isSet, int64_t leftTwips, int64_t topTwips)
{
    bool placed = false;
    if (isSet) {
        const QPoint position = twipsToPixels(double(leftTwips), double(topTwips));
        if (onSomeScreen(QRect(position, window.frameGeometry().size()))) {
            window.move(position);
            placed = true;
        }
    }
    if (!placed)
        centreOnPrimaryScreen(window);
    keepOnScreen(window);
    keepOnScreenFromNowOn(window);
    return placed;
}

QSize roomOnScreen(const QWidget &window)
{
    const QScreen *screen = screenShowing(window.frameGeometry());
    if (!screen)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize decoration = window.frameGeometry().size() - window.size();
    return (screen->availableGeometry().size() - decoration).expandedTo(QSize(0, 0));
}

void keepOnScreen(QWidget &window)
{
    const QScreen *screen = screenShowing(window.frameGeometry());
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // Size first: a size saved on a larger screen shrinks to this one's
    // room (the frame included), never below the window's own minimum.
    const QSize size = window.size().boundedTo(roomOnScreen(window)).expandedTo(window.minimumSize());
    if (size != window.size())
        window.resize(size);
    // Then the place: the whole frame, title bar first, inside the area.
    const QRect frame = window.frameGeometry();
    const QPoint inside(clampInto(frame.x(), frame.width(), area.x(), area.width()),
                        clampInto(frame.y(), frame.height(), area.y(), area.height()));
    if (inside != frame.topLeft())
        window.move(inside);
}

namespace {

// Lives on the window as a child object: the window takes its guard with it.
class ScreenGuard : public QObject {
public:
    static constexpr const char *Name = "KeepOnScreenGuard";

    explicit ScreenGuard(QWidget &window)
        : QObject(&window)
        , m_window(window)
        , m_decoration(decorationOf(window))
    {
        setObjectName(QString::fromLatin1(Name));
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_window)
            return false;
        const QEvent::Type type = event->type();
        // A spontaneous resize comes from the window system: the user's, or
        // the system's answer to one of ours, already seen when we made it.
        const bool byProgram = type == QEvent::Resize && !event->spontaneous();
        // The window manager framed the window (or framed it anew): the
        // title bar and borders it added may leave the screen.
        const bool framed = (type == QEvent::Move || type == QEvent::Resize) && decorationOf(m_window) != m_decoration;
        if (!m_busy && (byProgram || framed || type == QEvent::Show) && m_window.isVisible()
            && !m_window.isMinimized() && !m_window.isMaximized() && !m_window.isFullScreen()) {
            m_busy = true;
            m_decoration = decorationOf(m_window);
            keepOnScreen(m_window);
            m_busy = false;
        }
        return false;
    }

private:
    static QSize decorationOf(const QWidget &window) { return window.frameGeometry().size() - window.size(); }

    QWidget &m_window;
    QSize m_decoration; // the frame's share of the window when last kept on screen
    bool m_busy = false;
};

void centreOn(QWidget &window, const QScreen *screen)
{
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize frame = window.frameGeometry().size();
    window.move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
}

} // namespace

void keepOnScreenFromNowOn(QWidget &window)
{
    if (!window.findChild<ScreenGuard *>(QString::fromLatin1(ScreenGuard::Name), Qt::FindDirectChildrenOnly))
        new ScreenGuard(window);
}

void centreOnPrimaryScreen(QWidget &window)
{
    centreOn(window, QGuiApplication::primaryScreen());
}

void centreOnOwnScreen(QWidget &window)
{
    const QScreen *screen = window.screen();
    centreOn(window, screen ? screen : QGuiApplication::primaryScreen());
}

} // namespace platform

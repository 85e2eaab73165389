#include "platform/WindowPlacement.h"

#include "platform/core/Twips.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {

bool onSomeScreen(const QRect &frame)
{
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->geometry().intersects(frame))
            return true;
    return false;
}

} // namespace

bool placeWindow(QWidget &window, bool isSet, int64_t leftTwips, int64_t topTwips)
{
    if (isSet) {
        const QPoint position = twipsToPixels(double(leftTwips), double(topTwips));
        if (onSomeScreen(QRect(position, window.frameGeometry().size()))) {
            window.move(position);
            return true;
        }
    }
    centreOnPrimaryScreen(window);
    return false;
}

namespace {

void centreOn(QWidget &window, const QScreen *screen)
{
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize frame = window.frameGeometry().size();
    window.move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
}

} // namespace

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

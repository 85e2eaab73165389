/*
 * Works out which font a hosted control inherits, decides whether its own font differs and needs
 * storing, and registers the accessibility factory through a static that is initialised on the
 * first call only.
 */
#include "controls/Hosting.h"

#include "controls/ControlAccessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

namespace controls {

QFont ambientFont(const QWidget &control)
{
    if (const QWidget *host = control.parentWidget())
        return host->font();
    return QApplication::font();
}

std::optional<QFont> fontToStore(const QWidget &control, const QWidget &fontCarrier)
{
    // Qt sets this attribute when a font is set on the widget itself.
    if (!fontCarrier.testAttribute(Qt::WA_SetFont))
        return std::nullopt;
    const QFont font = fontCarrier.font();
    if (font == ambientFont(control))
        return std::nullopt;
    return font;
}

void installControlAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&detail::controlAccessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace controls

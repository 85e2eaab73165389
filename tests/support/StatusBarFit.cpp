/*
 * Measures the current message of the status bars in a widget tree in the bar's own font and lists
 * those that need more room than the bar has.
 */
#include "StatusBarFit.h"

#include <QFontMetrics>
#include <QStatusBar>

namespace testsupport {

QStringList clippedStatusMessages(QWidget *root)
{
    QStringList out;
    QList<QStatusBar *> bars = root->findChildren<QStatusBar *>();
    if (auto *self = qobject_cast<QStatusBar *>(root))
        bars.prepend(self);
    for (QStatusBar *bar : std::as_const(bars)) {
        const QString text = bar->currentMessage();
        // A bar hidden below the root is skipped; the root itself is measured even while unshown.
        if (text.isEmpty() || (bar != root && !bar->isVisibleTo(root)))
            continue;
        const QFontMetrics fm(bar->font());
        const QSize need(fm.horizontalAdvance(text), fm.height());
        // Margins of 6 and 12 pixels: a bar 300 wide leaves 282.
        const QSize have(bar->width() - 18, bar->height());
        if (need.width() > have.width() || need.height() > have.height())
            out << QStringLiteral("QStatusBar [%1]: \"%2\" needs %3x%4, has %5x%6")
                       .arg(bar->objectName(), text)
                       .arg(need.width())
                       .arg(need.height())
                       .arg(have.width())
                       .arg(have.height());
    }
    return out;
}

} // namespace testsupport

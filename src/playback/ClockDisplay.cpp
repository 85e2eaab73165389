#include "playback/ClockDisplay.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace playback {

namespace {

class ClockAccessible : public QAccessibleWidget {
public:
    explicit ClockAccessible(ClockDisplay *clock)
        : QAccessibleWidget(clock, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text t) const override
    {
        // The clock's own text, never the frame's caption a plain widget
        // would borrow when it has no name.
        if (t == QAccessible::Name || t == QAccessible::Value)
            return static_cast<ClockDisplay *>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    // The eight pictures are that one text: without them a screen reader
    // finds no unnamed images under it.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
};

QAccessibleInterface *clockFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("playback::ClockDisplay") && object && object->isWidgetType())
        return new ClockAccessible(static_cast<ClockDisplay *>(object));
    return nullptr;
}

} // namespace

ClockDisplay::ClockDisplay(QWidget *parent)
    : QWidget(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(clockFactory);
        return true;
    }();
    (void)installed;
}

void ClockDisplay::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace playback

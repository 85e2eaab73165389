#include "shared/ScreenReaderRoles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>

namespace shared {

namespace {

// Looked at each time: a frame gets its caption from the text tables after
// it is built, and a screen reader may have asked about it before.
class FrameAccessible : public QAccessibleWidget {
public:
    explicit FrameAccessible(QGroupBox *frame)
        : QAccessibleWidget(frame, QAccessible::Grouping)
    {}

    QAccessible::Role role() const override { return hasCaption() ? QAccessible::Grouping : QAccessible::Client; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && hasCaption()) {
            QString caption = frame()->title();
            return caption.remove(QLatin1Char('&'));
        }
        return QAccessibleWidget::text(t);
    }

private:
    QGroupBox *frame() const { return static_cast<QGroupBox *>(widget()); }
    bool hasCaption() const { return !frame()->title().trimmed().isEmpty(); }
};

QAccessibleInterface *frameFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("QGroupBox") || !object || !object->isWidgetType())
        return nullptr;
    auto *frame = static_cast<QGroupBox *>(object);
    return frame->isCheckable() ? nullptr : new FrameAccessible(frame);
}

} // namespace

void installScreenReaderRoles()
{
    static const bool installed = [] {
        QAccessible::installFactory(&frameFactory);
        return true;
    }();
    (void)installed;
}

} // namespace shared

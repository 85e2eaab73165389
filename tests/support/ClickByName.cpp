#include "ClickByName.h"

#include "controls/GraphicButton.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

namespace {

QObject *found(QWidget *root, const QString &name)
{
    QObject *control = findControl(root, name);
    if (!control)
        ADD_FAILURE() << "no control named " << name.toStdString();
    return control;
}

// A widget and its children, the widget first.
QList<QWidget *> widgetsOf(QWidget *root)
{
    QList<QWidget *> all{root};
    all += root->findChildren<QWidget *>();
    return all;
}

} // namespace

QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *iface = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return iface ? iface->text(QAccessible::Name) : QString();
}

QStringList unnamedControls(QWidget *root)
{
    QStringList unnamed;
    for (QWidget *w : widgetsOf(root)) {
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w)
            || (qobject_cast<QAbstractItemView *>(w) && !qobject_cast<QHeaderView *>(w))
            || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QAbstractSlider *>(w) || qobject_cast<QLineEdit *>(w)
            || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w);
        // Scroll bars belong to their lists and text boxes; Qt's own inner
        // widgets ("qt_...") to the widget that holds them.
        if (!control || qobject_cast<QScrollBar *>(w) || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (accessibleName(w).trimmed().isEmpty())
            unnamed << QStringLiteral("%1 [%2]").arg(QString::fromLatin1(w->metaObject()->className()),
                                                     w->objectName());
    }
    return unnamed;
}

QObject *findControl(QWidget *root, const QString &name)
{
    if (!root || name.isEmpty())
        return nullptr;
    const QList<QWidget *> widgets = widgetsOf(root);
    for (QWidget *w : widgets)
        if (w->objectName() == name)
            return w;
    for (QAction *a : root->findChildren<QAction *>())
        if (a->objectName() == name)
            return a;
    for (QWidget *w : widgets)
        if (accessibleName(w) == name)
            return w;
    return nullptr;
}

bool press(QWidget *root, const QString &name)
{
    QObject *control = found(root, name);
    if (auto *picture = qobject_cast<controls::GraphicButton *>(control)) {
        // Its inner button takes the mouse.
        control = picture->findChild<QAbstractButton *>();
    }
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        if (button->isEnabled())
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        return true;
    }
    if (auto *action = qobject_cast<QAction *>(control)) {
        if (action->isEnabled())
            action->trigger();
        return true;
    }
    if (control)
        ADD_FAILURE() << name.toStdString() << " cannot be pressed";
    return false;
}

bool tick(QWidget *root, const QString &name, bool on)
{
    QObject *control = found(root, name);
    if (auto *button = qobject_cast<QAbstractButton *>(control); button && button->isCheckable()) {
        if (button->isEnabled() && button->isChecked() != on)
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        return true;
    }
    if (auto *action = qobject_cast<QAction *>(control); action && action->isCheckable()) {
        if (action->isEnabled() && action->isChecked() != on)
            action->trigger();
        return true;
    }
    if (control)
        ADD_FAILURE() << name.toStdString() << " cannot be ticked";
    return false;
}

bool pick(QWidget *root, const QString &name, const QString &entry)
{
    QObject *control = found(root, name);
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        const int index = combo->findText(entry);
        if (index < 0) {
            ADD_FAILURE() << name.toStdString() << " has no entry " << entry.toStdString();
            return false;
        }
        if (combo->isEnabled()) {
            combo->setCurrentIndex(index);
            emit combo->activated(index);
        }
        return true;
    }
    if (auto *list = qobject_cast<QListWidget *>(control)) {
        const QList<QListWidgetItem *> items = list->findItems(entry, Qt::MatchExactly);
        if (items.isEmpty()) {
            ADD_FAILURE() << name.toStdString() << " has no entry " << entry.toStdString();
            return false;
        }
        if (list->isEnabled()) {
            QListWidgetItem *item = items.first();
            list->scrollToItem(item);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        }
        return true;
    }
    if (control)
        ADD_FAILURE() << name.toStdString() << " has no entries to pick";
    return false;
}

} // namespace testsupport

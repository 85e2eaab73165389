/*
 * Finds controls in a window by name, operates them, and lists those a screen reader could not
 * name. press(), tick() and pick() share one path: found() looks the name up through findControl()
 * and records the test failure when there is none, then casts decide how the control is worked.
 * Their result tells whether a suitable control or entry was found, not whether anything changed,
 * since a disabled control also gives true. unnamedControls() goes another way, through the
 * accessibility tree that walkReader() descends.
 */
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
#include <QMenu>
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

namespace {

// Callers need no null check of their own: qobject_cast of null is null, so each cast falls
// through, and their closing `if (control)` keeps a missing name from being reported twice.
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
    // findChildren() descends through all levels but leaves out the object it is called on, so
    // `root` is put in by hand.
    QList<QWidget *> all{root};
    all += root->findChildren<QWidget *>();
    return all;
}

// The roles that need a name because the user operates or reads them. Grouping is not among them,
// as unnamedControls() judges it by a rule of its own.
bool interactive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::ProgressBar:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Link: return true;
    default: return false;
    }
}

// A label a screen reader reads for the control (a labelled-by relation).
bool labelled(QAccessibleInterface *iface)
{
    // A label whose text is blank does not count, so the search goes on to the next relation.
    for (const auto &[label, relation] : iface->relations(QAccessible::Label))
        if (label && !label->text(QAccessible::Name).trimmed().isEmpty())
            return true;
    return false;
}

// Calls `visit` for each interface under `iface` (itself first). A widget
// hidden in `root` is not shown to the user: it and its children are
// skipped. Menus are reached through their entries, shown or not; scroll
// bars belong to their lists and text boxes, list rows and cells to their
// lists.
void walkReader(QAccessibleInterface *iface, QWidget *root, const std::function<void(QAccessibleInterface *)> &visit,
                int depth = 0)
{
    // The depth limit ends the recursion even if the tree should loop: depths 0 to 40 are visited,
    // 41 is not.
    if (!iface || depth > 40)
        return;
    // Null for an interface with no widget behind it; the visibility and scroll bar tests then let
    // it through.
    auto *widget = qobject_cast<QWidget *>(iface->object());
    // isVisibleTo() asks whether the widget would show if `root` were shown, so the walk also
    // works on a window that was never opened.
    if (widget && widget != root && !qobject_cast<QMenu *>(widget) && !widget->isVisibleTo(root))
        return;
    if (qobject_cast<QScrollBar *>(widget))
        return;
    visit(iface);
    // The container itself has been visited by now, so an unnamed list is still reported once
    // although its rows are left out.
    const QAccessible::Role role = iface->role();
    if (role == QAccessible::List || role == QAccessible::Tree || role == QAccessible::Table)
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        walkReader(iface->child(i), root, visit, depth + 1);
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
    walkReader(QAccessible::queryAccessibleInterface(root), root, [&](QAccessibleInterface *iface) {
        const QAccessible::Role role = iface->role();
        if (!iface->text(QAccessible::Name).trimmed().isEmpty())
            return;
        QObject *o = iface->object();
        // Qt's own inner parts ("qt_...", a message box's row of buttons)
        // group what they hold as Qt decides.
        const bool qtPart = o && o->objectName().startsWith(QLatin1String("qt_"));
        // A label excuses an interactive control but not a group, which needs a name of its own.
        if ((interactive(role) && !labelled(iface)) || (role == QAccessible::Grouping && !qtPart)) {
            // valueToKey() gives null for a value that has no key in the enum, hence the "?"
            // below.
            const char *roleName = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
            // An unnamed QSlider with the object name "Volume" gives "Slider QSlider [Volume]".
            unnamed << QStringLiteral("%1 %2 [%3]")
                           .arg(QLatin1String(roleName ? roleName : "?"),
                                QLatin1String(o ? o->metaObject()->className() : "?"), o ? o->objectName() : QString());
        }
    });
    return unnamed;
}

QObject *findControl(QWidget *root, const QString &name)
{
    // Without this test an empty name would match the first widget that has no object name.
    if (!root || name.isEmpty())
        return nullptr;
    // Three full passes rather than one: an object name anywhere in the window wins over an
    // accessible name, even one on an earlier widget. Actions are matched by object name only.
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
        // A click toggles, so clicking a box already in the wanted state would undo it.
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
        // findText() matches the whole text, case included, and gives -1 when no entry has it.
        const int index = combo->findText(entry);
        if (index < 0) {
            ADD_FAILURE() << name.toStdString() << " has no entry " << entry.toStdString();
            return false;
        }
        if (combo->isEnabled()) {
            // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
            // user, so it is emitted by hand. Handlers of activated() thus run even when the entry
            // was already current, as they do for a user.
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
            // With several rows of the same text the first is taken. Scrolling has to come before
            // visualItemRect(), which gives the row's place in the viewport as it is now; a row
            // out of view would put the click outside. The click goes to the viewport because the
            // rectangle is in its coordinates.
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

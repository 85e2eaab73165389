#include "shared/WindowTexts.h"

#include "shared/core/Language.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMetaProperty>
#include <QWidget>

namespace shared {

namespace {

bool isPictureButton(const QObject *object)
{
    return object->inherits("controls::GraphicButton") || object->property(kPictureButtonProperty).toBool();
}

// Sets a writable property of `object` called `name`; false when it has none.
bool setNamedProperty(QObject *object, const char *name, const QString &text)
{
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfProperty(name);
    if (index < 0 || !meta->property(index).isWritable())
        return false;
    return object->setProperty(name, text);
}

void applyToControl(QWidget *control, const QString &text)
{
    if (isPictureButton(control)) {
        // A picture button shows its picture; the text is its tool tip.
        if (!setNamedProperty(control, "ToolTip", text))
            control->setToolTip(text);
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        label->setText(text);
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->setText(text);
    } else if (auto *frame = qobject_cast<QGroupBox *>(control)) {
        frame->setTitle(text);
    } else if (auto *menu = qobject_cast<QMenu *>(control)) {
        menu->setTitle(text);
    } else if (!setNamedProperty(control, "Caption", text)) {
        setNamedProperty(control, "text", text);
    }
}

// Walks the children of `parent`; a child window (a dialog the window owns)
// is left to apply its own texts, except menus, which are popup windows
// belonging to their window.
void applyToChildren(QObject *parent)
{
    int number = 0;
    for (QObject *child : parent->children()) {
        if (auto *control = qobject_cast<QWidget *>(child)) {
            if (control->isWindow() && !qobject_cast<QMenu *>(control))
                continue;
            if (textTag(control, number))
                applyToControl(control, GetLocalString(number));
        } else if (auto *action = qobject_cast<QAction *>(child)) {
            if (textTag(action, number))
                action->setText(GetLocalString(number));
        }
        applyToChildren(child);
    }
}

} // namespace

void setTextTag(QObject *object, int number)
{
    object->setProperty(kTagProperty, number);
}

bool textTag(const QObject *object, int &number)
{
    const QVariant tag = object->property(kTagProperty);
    if (!tag.isValid())
        return false;
    bool ok = false;
    const int n = tag.toString().trimmed().toInt(&ok);
    if (!ok)
        return false;
    number = n;
    return true;
}

void ApplyWindowTexts(QWidget *window)
{
    if (window == nullptr)
        return;
    int number = 0;
    if (textTag(window, number))
        window->setWindowTitle(QStringLiteral(" ") + GetLocalString(number));
    applyToChildren(window);
}

} // namespace shared

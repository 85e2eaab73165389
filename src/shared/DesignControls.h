#pragma once
// Building a window's controls from its design: each control is created
// under its design name (its object name, by which the window, its texts and
// the tests find it), optionally with its text number, and placed on its
// design rectangle in twips.
//
// UI thread only.

#include "platform/core/Twips.h"
#include "shared/WindowTexts.h"

#include <QLabel>
#include <QString>
#include <QWidget>

namespace shared {

// A new `T` inside `parent`, named `name`; with `textTag` > 0 it also
// carries that text number (see WindowTexts.h).
template <typename T>
T *makeControl(QWidget *parent, const char *name, int textTag = 0)
{
    auto *control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    if (textTag > 0)
        setTextTag(control, textTag);
    return control;
}

// Puts `control` on the design rectangle left, top, width, height (twips).
inline void placeTwips(QWidget *control, int left, int top, int width, int height)
{
    control->setGeometry(platform::twipsRectToPixels(left, top, width, height));
}

// Names a control that shows no caption of its own. The accessible name
// serves most screen readers; on Linux a drop-down list is announced by its
// value and its caption comes from the label it is the buddy of, so the
// control also gets a label that stays hidden. Call again to rename it.
inline void nameForScreenReaders(QWidget *control, const QString &caption)
{
    control->setAccessibleName(caption);
    const QString labelName = control->objectName() + QStringLiteral("Caption");
    auto *label = control->parentWidget()->findChild<QLabel *>(labelName, Qt::FindDirectChildrenOnly);
    if (!label) {
        label = new QLabel(control->parentWidget());
        label->setObjectName(labelName);
        label->hide();
        label->setBuddy(control);
    }
    label->setText(caption);
}

} // namespace shared

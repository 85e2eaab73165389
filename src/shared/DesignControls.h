#pragma once
// Building a window's controls from its design: each control is created
// under its design name (its object name, by which the window, its texts and
// the tests find it), optionally with its text number, and placed on its
// design rectangle in twips.
//
// UI thread only.

#include "platform/core/Twips.h"
#include "shared/WindowTexts.h"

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

} // namespace shared

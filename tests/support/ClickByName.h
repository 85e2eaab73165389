#pragma once
// Tests work a window as a user would: they find a control by its object
// name (the name the program gives it: "Start", "PlaySelection(0)",
// "MenuSave") or by its accessible name (what a screen reader says: a
// caption, a picture button's tool tip) and press, tick or pick it.
//
// A picture button is pressed with the mouse on its inner button, a push,
// option or check button is clicked, a menu entry is triggered. A disabled
// control takes no press, as for a user. Every helper fails the running
// test (and returns false) when no control of `root` (the root included)
// has the name.

#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace testsupport {

// The accessible name a screen reader gets for `widget` ("" when none).
QString accessibleName(QWidget *widget);

// What a screen reader walking the accessibility tree of `root` (its menu
// bar's menus and their entries included) would announce without a name:
// an interactive control (button, check or option button, list, drop-down
// list, text box, slider, progress bar, tab, menu entry, link) with neither
// a name nor a label, a frame exposed as a group without a name. Each as
// "Role class [object name]". A widget hidden in `root` is skipped with all
// it holds; a hidden menu entry is not (a menu lists its entries whatever
// they show).
QStringList unnamedControls(QWidget *root);

// The first widget or menu entry under `root` whose object name is `name`,
// else the first widget whose accessible name is `name`; nullptr when none.
QObject *findControl(QWidget *root, const QString &name);

// Presses a button, picture button or menu entry.
bool press(QWidget *root, const QString &name);

// Sets a check box (or a checkable menu entry) to `on` by clicking it when
// it is not so already.
bool tick(QWidget *root, const QString &name, bool on = true);

// Picks the entry whose text is `entry` in a drop-down list or list box,
// as a user's click on it would.
bool pick(QWidget *root, const QString &name, const QString &entry);

} // namespace testsupport

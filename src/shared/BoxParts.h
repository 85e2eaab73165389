#pragma once
// The parts the program's own boxes are built of, so that every box shows
// its frame, picture, message and picture Ok button the same way. Each part
// gets the object name tests and screen readers know it by.
//
// UI thread only.

#include <QString>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QPixmap;
class QWidget;

namespace controls {
class GraphicButton;
}

namespace shared::box {

// A frame without a title.
QGroupBox *frame(QWidget *parent, const char *name);

// "Image1": `picture`, at the top left of its place.
QLabel *picture(QWidget *parent, const QPixmap &picture);

// The exclamation picture of the warning boxes.
QPixmap warningPicture();

// "Message": plain text whatever a file is called, wrapped, at the top left
// of its place, not selectable. Set its text with shownText().
QLabel *message(QWidget *parent);

// A composed text (lines broken by CR LF) as a label shows it.
QString shownText(QString text);

// "Ok": the picture button with the green tick and the caption "Ok".
controls::GraphicButton *okButton(QWidget *parent);

// Escape without a modifier.
bool isPlainEscape(const QKeyEvent *event);

} // namespace shared::box

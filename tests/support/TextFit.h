#pragma once
// Finds the texts a window cannot show whole: a label, a caption, a button,
// a frame's title, a drop-down list's entry or a text box whose text needs
// more room than its control gives it, measured with the control's own font
// (QFontMetrics) at the control's present size.
//
// Rules, per kind of control shown in `root` (hidden ones are skipped):
// - label: the text laid out as the label lays it out (its alignment, word
//   wrap, line breaks) inside its contents less its margin must fit in width
//   and height; a picture label has no text to fit;
// - push, option and check button: the text (mnemonic "&" markers removed)
//   in the contents area the style gives the text beside its indicator;
// - frame (group box): the title inside the frame's width;
// - drop-down list: every entry, since any may be chosen, in the edit field;
// - tab strip: each tab's caption with the tab's margins inside its tab;
// - read-only text box: the whole text without scrolling;
// - list with columns: each column's header caption in its column.
// The rows of lists and tables scroll by nature and are not measured.

#include <QString>
#include <QStringList>

class QWidget;

namespace testsupport {

// One line per text that does not fit: "Class [objectName]: "text" needs
// WxH, has wxh".
QStringList clippedTexts(QWidget *root);

} // namespace testsupport

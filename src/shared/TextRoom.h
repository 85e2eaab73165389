#pragma once
// Room for a caption inside its control. A window designed around English
// captions gives a longer translation a second line rather than cutting it:
// the caption breaks at blanks into lines that each fit the control's width,
// and the control grows downwards to hold them, never past the room the
// window leaves it. The font never shrinks.
//
// UI thread only. Run once the control has its text and its design place.

#include <QString>

class QAbstractButton;
class QLabel;

namespace shared {

// A check box's or option button's caption broken into lines that fit the
// room its style gives the text beside the indicator; the button grows to
// the lines' height, at most to `maxHeight` pixels. Screen readers keep the
// caption on one line (its accessible name). A caption that fits is left as
// it is.
void wrapButtonCaption(QAbstractButton *button, int maxHeight);

// A label wraps its text at blanks within its width and grows to the
// wrapped text's height, at most to `maxHeight` pixels.
void wrapLabel(QLabel *label, int maxHeight);

// A caption as one line: line breaks become blanks.
QString oneLineCaption(const QString &caption);

} // namespace shared

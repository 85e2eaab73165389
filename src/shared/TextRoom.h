#pragma once
// Room for a caption inside its control. A window designed around English
// captions gives a longer translation the room it needs: a control widens
// into free room beside it, or its caption takes a second line and the
// control grows downwards, moving what lies below it and growing its frame
// and window by as much. The font never shrinks.
//
// UI thread only. Run once the control has its text and its design place.

#include <QString>
#include <QTabBar>

class QAbstractButton;
class QFontMetrics;
class QLabel;
class QWidget;

namespace shared {

// A check box or option button wide enough for its caption: it widens up to
// `maxRight` (its parent's coordinates); when that is not enough its caption
// breaks at blanks into lines that fit and it grows to their height, in
// place up to `maxHeight` pixels (the free room under it), beyond that by
// making room below it (makeRoomBelow). Screen readers keep the caption on
// one line (its accessible name). A caption that fits is left as it is.
void giveCaptionRoom(QAbstractButton *button, int maxRight, int maxHeight);

// A word-wrapped label grown to its text's height; what lies below it in its
// parent moves down and the parent grows by as much (makeRoomBelow).
void growLabelToText(QLabel *label);

// Grows `control` by `grow` pixels downwards. Its siblings that start at or
// below its old bottom move down by as much, those it overlaps grow with
// it, and its parent grows the same way, up to the window, whose (fixed)
// height grows.
void makeRoomBelow(QWidget *control, int grow);

// `text` on two lines, broken at the blank that makes the longer line
// shortest; text without a blank stays on one line.
QString brokenInTwo(const QString &text, const QFontMetrics &fm);

// A caption as one line: line breaks become blanks.
QString oneLineCaption(const QString &caption);

// A tab strip whose tabs are as tall as their captions: a caption given a
// second line (brokenInTwo) shows both, and the strip's size hint counts
// them, so that makeRoomBelow can give the strip their height. The
// platform's tab strip measures one line of text whatever the caption holds.
class CaptionTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override;
};

} // namespace shared

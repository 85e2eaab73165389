/*
 * Fits captions into controls by measuring the text with the control's font and comparing it with
 * the room the style or label leaves. Buttons use free width first, then line breaks, then height.
 * Growth that needs space below goes through makeRoomBelow, which shifts siblings and climbs
 * parent by parent to the window.
 */
#include "shared/TextRoom.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace shared {

namespace {

// Greedy breaking at blanks: as many words on a line as fit in `width`; a
// word wider than the line stands alone.
QString brokenIntoLines(const QString &text, const QFontMetrics &fm, int width)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList lines;
    QString line;
    for (const QString &word : words) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        // The test for an empty line keeps a first word that is too wide from putting a blank line
        // before it.
        if (!line.isEmpty() && fm.size(0, longer).width() > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join(QLatin1Char('\n'));
}

// The width the style gives a check box's or option button's caption.
int captionRoom(QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QStyle::SubElement element =
        qobject_cast<QRadioButton *>(button) ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents;
    return button->style()->subElementRect(element, &option, button).width();
}

} // namespace

QString oneLineCaption(const QString &caption)
{
    return QString(caption).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString brokenInTwo(const QString &text, const QFontMetrics &fm)
{
    // Starting from the unbroken text, a break must be strictly narrower to win, so the earlier
    // blank wins a tie. With equally wide characters, "aa bb cc" measures 5 at either blank and
    // becomes "aa" over "bb cc".
    QString best = text;
    int bestWidth = fm.horizontalAdvance(text);
    for (qsizetype i = text.indexOf(QLatin1Char(' ')); i >= 0; i = text.indexOf(QLatin1Char(' '), i + 1)) {
        const int width = std::max(fm.horizontalAdvance(text.left(i)), fm.horizontalAdvance(text.mid(i + 1)));
        if (width < bestWidth) {
            bestWidth = width;
            best = text.left(i) + QLatin1Char('\n') + text.mid(i + 1);
        }
    }
    return best;
}

void giveCaptionRoom(QAbstractButton *button, int maxRight, int maxHeight)
{
    const QString caption = oneLineCaption(button->text());
    const QFontMetrics fm(button->font());
    // A caption 150 wide with room for 120 misses 30; with 10 free, the button widens by 10 and
    // the caption is then broken.
    const int missing = fm.size(Qt::TextShowMnemonic, caption).width() - captionRoom(button);
    if (missing <= 0)
        return;
    const int free = maxRight - (button->x() + button->width());
    if (missing <= free) {
        button->resize(button->width() + missing, button->height());
        return;
    }
    // A button already past maxRight has negative free room; the zero keeps it from being
    // narrowed.
    button->resize(button->width() + std::max(0, free), button->height());
    button->setAccessibleName(caption);
    // The room is measured again because the button may just have widened.
    button->setText(brokenIntoLines(caption, fm, captionRoom(button)));
    const int need = button->sizeHint().height();
    // With height 17, maxHeight 30 and a need of 34, the button grows to 30 in place and the last
    // 4 come from makeRoomBelow.
    const int inPlace = std::min(need, std::max(maxHeight, button->height()));
    if (inPlace > button->height())
        button->resize(button->width(), inPlace);
    makeRoomBelow(button, need - button->height());
}

void growLabelToText(QLabel *label)
{
    label->setWordWrap(true);
    const int margin = 2 * label->margin() + label->height() - label->contentsRect().height();
    const int need = label->heightForWidth(label->width()) + margin;
    if (need > label->height())
        makeRoomBelow(label, need - label->height());
}

void makeRoomBelow(QWidget *control, int grow)
{
    if (grow <= 0)
        return;
    if (control->isWindow()) {
        // Equal limits mean a fixed height, which a plain resize could not exceed, so the limits
        // are moved too.
        if (control->minimumHeight() == control->maximumHeight())
            control->setFixedHeight(control->height() + grow);
        else
            control->resize(control->width(), control->height() + grow);
        return;
    }
    QWidget *parent = control->parentWidget();
    // The old bottom is taken before anything changes, as each sibling is judged against it.
    const int bottom = control->y() + control->height();
    for (QObject *child : parent->children()) {
        auto *sibling = qobject_cast<QWidget *>(child);
        if (!sibling || sibling == control || sibling->isWindow())
            continue;
        // What lies below moves, whether shown or not; a hidden sibling that
        // the control overlaps belongs to another page (a tab not shown).
        if (sibling->y() >= bottom)
            sibling->move(sibling->x(), sibling->y() + grow);
        else if (!sibling->isHidden() && sibling->y() + sibling->height() > bottom && sibling->y() < bottom
                 && sibling->x() < control->x() + control->width() && control->x() < sibling->x() + sibling->width())
            sibling->resize(sibling->width(), sibling->height() + grow);
    }
    control->resize(control->width(), control->height() + grow);
    // The parent grows last by the same amount; the recursion ends at the window.
    makeRoomBelow(parent, grow);
}

QSize CaptionTabBar::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    const QFontMetrics fm = fontMetrics();
    const int lines = fm.size(Qt::TextShowMnemonic, tabText(index)).height();
    // The base hint already counts one line, so only the height beyond it is added.
    size.rheight() += std::max(0, lines - fm.height());
    return size;
}

} // namespace shared

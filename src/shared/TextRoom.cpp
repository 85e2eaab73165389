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
        if (!line.isEmpty() && fm.horizontalAdvance(longer) > width) {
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

} // namespace

QString oneLineCaption(const QString &caption)
{
    return QString(caption).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

void wrapButtonCaption(QAbstractButton *button, int maxHeight)
{
    const QString caption = oneLineCaption(button->text());
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = caption;
    const QStyle::SubElement element =
        qobject_cast<QRadioButton *>(button) ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents;
    const int room = button->style()->subElementRect(element, &option, button).width();
    const QFontMetrics fm(button->font());
    if (fm.horizontalAdvance(caption) <= room)
        return;
    button->setAccessibleName(caption);
    button->setText(brokenIntoLines(caption, fm, room));
    const int need = button->sizeHint().height();
    if (need > button->height())
        button->resize(button->width(), std::min(need, std::max(maxHeight, button->height())));
}

void wrapLabel(QLabel *label, int maxHeight)
{
    label->setWordWrap(true);
    const int need = label->heightForWidth(label->width());
    if (need > label->height())
        label->resize(label->width(), std::min(need, std::max(maxHeight, label->height())));
}

} // namespace shared

/*
 * Walks a widget tree and reports the texts that do not fit their controls. clippedTexts() hands a
 * visible widget to the one check that matches its type; the check works out the room needed and
 * the room given, mostly by asking the widget's own style, and appends a line from describe() to
 * the shared list when the text is too big. The sizes are those at the time of the call, so the
 * window's layout must have been applied before.
 */
#include "TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextEdit>
#include <QTreeView>
#include <QWidget>

namespace testsupport {

namespace {

// The text a button shows: "&&" is one "&", a single "&" marks a mnemonic.
QString withoutMnemonics(const QString &text)
{
    // "&Save && E&xit" gives "Save & Exit": a marker is skipped and the character after it is
    // copied, even when that is another "&". An "&" at the very end has nothing to mark and stays.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// Line breaks are written as "\n", so that one finding stays on one line.
QString describe(const QWidget *w, const QString &text, const QSize &need, const QSize &have)
{
    return QStringLiteral("%1 [%2]: \"%3\" needs %4x%5, has %6x%7")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
             QString(text).replace(QLatin1Char('\n'), QLatin1String("\\n")))
        .arg(need.width())
        .arg(need.height())
        .arg(have.width())
        .arg(have.height());
}

// A text exactly as large as its room fits.
bool fits(const QSize &need, const QSize &have)
{
    return need.width() <= have.width() && need.height() <= have.height();
}

void checkLabel(const QLabel *label, QStringList &out)
{
    const QString text = label->text();
    if (text.isEmpty() || !label->pixmap().isNull())
        return;
    const QFontMetrics fm(label->font());
    const int margin = label->margin();
    QRect area = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    int indent = label->indent();
    // QLabel's own rule: with a negative indent and a frame, it indents by half the width of an
    // "x".
    if (indent < 0 && label->frameWidth() > 0)
        indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
    // The indent is taken from the width alone, whatever the alignment: 100 pixels with an indent
    // of 4 leave 96.
    if (indent > 0)
        area.setWidth(area.width() - indent);
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    // With word wrap the area's width decides where lines break, so a long text shows up as too
    // much height, and a single long word as too much width. The result may be larger than the
    // area passed in, which is what the test relies on.
    const QSize need = fm.boundingRect(area, flags, text).size();
    if (!fits(need, area.size()))
        out << describe(label, text, need, area.size());
}

void checkButton(QAbstractButton *button, QStringList &out)
{
    // The stripped text serves the empty test and the report; the measuring below takes the raw
    // caption, as Qt::TextShowMnemonic leaves the markers out itself.
    const QString text = withoutMnemonics(button->text());
    if (text.isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // The kind decides which part of the control the style leaves for the caption. Buttons of
    // other kinds, such as tool buttons, are not measured.
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox *>(button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton *>(button))
        element = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<QPushButton *>(button))
        return;
    const QRect area = button->style()->subElementRect(element, &option, button);
    const QFontMetrics fm(button->font());
    // A caption may be given a second line; each line must fit.
    QSize need = fm.size(Qt::TextShowMnemonic, button->text());
    // The icon shares the contents area with the caption: one 16 pixels wide adds 20 to the need.
    if (!button->icon().isNull())
        need.rwidth() += button->iconSize().width() + 4;
    if (!fits(need, area.size()))
        out << describe(button, text, need, area.size());
}

void checkFrame(QGroupBox *box, QStringList &out)
{
    if (box->title().isEmpty())
        return;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    // The style places the title as it would for drawing, so its offset from the frame's corner
    // counts too.
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // QRect::right() is the last column inside: in a box 100 wide a title may end at 99, and one
    // ending at 100 is reported as needing 101. Height is printed but not judged.
    if (label.left() < 0 || label.right() >= box->width())
        out << describe(box, box->title(), QSize(label.right() + 1, label.height()), box->size());
}

void checkList(QComboBox *list, QStringList &out)
{
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    option.frame = list->hasFrame();
    option.subControls = QStyle::SC_All;
    // The edit field is what remains beside the arrow and the frame, so it is narrower than the
    // control.
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    const QFontMetrics fm(list->font());
    for (int i = 0; i < list->count(); ++i) {
        const QString text = list->itemText(i);
        const QSize need(fm.horizontalAdvance(text), fm.height());
        if (!fits(need, field.size()))
            out << describe(list, text, need, field.size());
    }
}

// Each tab's caption beside and above the tab's own margins, in the room
// the bar gave the tab (a bar too narrow for its tabs elides their
// captions; a bar too low for a caption on two lines cuts the second).
void checkTabs(QTabBar *bar, QStringList &out)
{
    const QFontMetrics fm(bar->font());
    for (int i = 0; i < bar->count(); ++i) {
        const QString text = bar->tabText(i);
        if (text.isEmpty() || !bar->isTabVisible(i))
            continue;
        QStyleOptionTab option;
        option.initFrom(bar);
        option.shape = bar->shape();
        option.text = text;
        // The style's padding around a caption, added to the need because the tab's full rectangle
        // is the room compared.
        const int across = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &option, bar);
        const int down = bar->style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, bar);
        const QRect tab = bar->tabRect(i);
        const QSize need = fm.size(Qt::TextShowMnemonic, text) + QSize(across, down);
        // Cut off at the bar's edge: a tab covering columns 80 to 139 in a bar 120 wide has 40
        // pixels, not 60. A tab wholly beyond the edge gets a negative width and is reported.
        const QSize have(std::min(tab.right() + 1, bar->width()) - tab.left(),
                         std::min(tab.bottom() + 1, bar->height()) - tab.top());
        if (!fits(need, have))
            out << describe(bar, text, need, have);
    }
}

// A list's column headers, each in its column: a list scrolls its rows,
// never the caption of a column.
void checkHeaders(QTreeView *view, QStringList &out)
{
    const QHeaderView *header = view->header();
    if (header->isHidden() || !view->model())
        return;
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i))
            continue;
        const QString text = view->model()->headerData(i, Qt::Horizontal).toString();
        // The header's own hint includes the margins around the caption. The height is the same on
        // both sides of the report, since a header is judged by width.
        const int need = header->sectionSizeHint(i);
        const int have = header->sectionSize(i);
        if (!text.isEmpty() && need > have)
            out << describe(header, text, QSize(need, header->height()), QSize(have, header->height()));
    }
}

void checkTextBox(QAbstractScrollArea *box, const QString &text, QStringList &out)
{
    if (text.isEmpty())
        return;
    const QScrollBar *down = box->verticalScrollBar();
    const QScrollBar *across = box->horizontalScrollBar();
    // A scroll bar has a range when the contents exceed the viewport, so the box's own layout
    // answers the question and no text is measured.
    if (down->maximum() > down->minimum() || across->maximum() > across->minimum())
        out << describe(box, text, QSize(across->maximum() - across->minimum(), down->maximum() - down->minimum()),
                        box->viewport()->size())
                + QStringLiteral(" (scrolls by that much)");
}

} // namespace

QStringList clippedTexts(QWidget *root)
{
    QStringList out;
    QList<QWidget *> widgets{root};
    widgets += root->findChildren<QWidget *>();
    for (QWidget *w : std::as_const(widgets)) {
        // Child dialogs are windows of their own and need their own call. Pages of a tab widget
        // that are not on top count as hidden, so turn to a page before checking it. Visibility is
        // relative to the root, which itself need not be shown.
        if (w != root && (w->isWindow() || !w->isVisibleTo(root)))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w))
            checkLabel(label, out);
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            checkButton(button, out);
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            checkFrame(box, out);
        else if (auto *list = qobject_cast<QComboBox *>(w))
            checkList(list, out);
        else if (auto *tabs = qobject_cast<QTabBar *>(w))
            checkTabs(tabs, out);
        else if (auto *tree = qobject_cast<QTreeView *>(w))
            checkHeaders(tree, out);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(w); plain && plain->isReadOnly())
            checkTextBox(plain, plain->toPlainText(), out);
        else if (auto *rich = qobject_cast<QTextEdit *>(w); rich && rich->isReadOnly())
            checkTextBox(rich, rich->toPlainText(), out);
    }
    return out;
}

} // namespace testsupport

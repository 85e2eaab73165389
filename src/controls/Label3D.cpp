/*
 * Shows one caption through two stacked labels that are kept in step. The caption setter writes
 * both labels, while the colour setter reaches the front one only, through applyForeColor().
 * resizeEvent() places the labels by hand, as no layout manages them. The stored form is loaded
 * through the public setters, so loading emits PropertyChanged as well.
 */
#include "controls/Label3D.h"

#include "controls/Hosting.h"
#include "platform/core/Twips.h"

#include <QEvent>
#include <QFont>
#include <QLabel>

namespace controls {

namespace {

QLabel *makeCopy(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // Plain text keeps a caption that looks like markup from being interpreted as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setAutoFillBackground(false);
    // Family, size and weight are set explicitly, so a font change in the host does not alter
    // them.
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    label->setFont(font);
    return label;
}

void setTextColour(QLabel *label, const QColor &colour)
{
    // Edits a copy of the label's current palette, so its other colour roles are kept.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

} // namespace

Label3D::Label3D(QWidget *parent)
    : QWidget(parent)
{
    installControlAccessibility();
    // The back copy is created first so that the front copy lies over it.
    m_lblCaptionB = makeCopy(this, "lblCaptionB");
    m_lblCaptionF = makeCopy(this, "lblCaptionF");
    setTextColour(m_lblCaptionB, platform::fromWinColor(BackCopyColor));
    applyForeColor();
}

QString Label3D::Caption() const
{
    return m_lblCaptionB->text();
}

void Label3D::Caption(const QString &NewCaption)
{
    // Both copies must receive the same text: the getter reads the back copy only.
    m_lblCaptionF->setText(NewCaption);
    m_lblCaptionB->setText(NewCaption);
    emit PropertyChanged(QStringLiteral("Caption"));
}

void Label3D::ForeColor(platform::WinColor NewColor)
{
    m_foreColor = NewColor;
    applyForeColor();
    emit PropertyChanged(QStringLiteral("ForeColor"));
}

void Label3D::applyForeColor()
{
    // Resolved against the control's own palette, not the label's, whose WindowText is overwritten
    // here. The label receives the resulting palette event, so changeEvent() of the control is not
    // entered again.
    setTextColour(m_lblCaptionF, platform::fromWinColor(m_foreColor, palette()));
}

void Label3D::InitProperties()
{
    Caption(objectName());
}

void Label3D::ReadProperties(const PropertyBag &bag)
{
    Caption(bag.read<QString>(QStringLiteral("Caption"), objectName()));
    if (bag.contains(QStringLiteral("ForeColor")))
        ForeColor(bag.read<uint>(QStringLiteral("ForeColor"), m_foreColor));
}

void Label3D::WriteProperties(PropertyBag &bag) const
{
    // The default has to match the one in ReadProperties().
    bag.write<QString>(QStringLiteral("Caption"), Caption(), objectName());
    bag.writeAlways(QStringLiteral("ForeColor"), QVariant::fromValue<uint>(m_foreColor));
}

void Label3D::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_lblCaptionF->setGeometry(0, 0, w, h);
    const int offset = platform::twipsToPixels(BackOffsetTwips);
    m_lblCaptionB->setGeometry(offset, offset, w, h);
}

void Label3D::changeEvent(QEvent *event)
{
    // A system colour follows the palette.
    if (event->type() == QEvent::PaletteChange && platform::isSystemColor(m_foreColor))
        applyForeColor();
    QWidget::changeEvent(event);
}

} // namespace controls

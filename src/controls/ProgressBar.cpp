/*
 * Draws a value within a range as a two-coloured bar with a percentage across it, and loads and
 * stores its settings. The setters store the new value, emit PropertyChanged and get the bar
 * redrawn. Painting asks layout() for the text and two rectangles, then draws each rectangle with
 * the fill and text colours exchanged. Loading writes the members directly, so it emits no
 * PropertyChanged and does not compare Min with Max. Key and mouse events go out as signals, with
 * mouse positions counted from inside the border.
 */
#include "controls/ProgressBar.h"

#include "controls/Hosting.h"
#include "platform/core/Twips.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace controls {

using platform::nearestIntClamped;
using platform::Status;

namespace {

constexpr int kBorderWidthPx = 1;

// A stored number as a 32-bit float: a finite value beyond the float range is
// the run time's overflow.
Status readFloat(const PropertyBag &bag, const QString &name, float defaultValue, float &out)
{
    // Read as a double so that a number too large for a float is seen before it is narrowed: 1e39
    // fails and leaves `out` untouched. Infinity and NaN pass this check and are dealt with in
    // layout().
    const double d = bag.read<double>(name, defaultValue);
    if (std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<float>::max()))
        return Status::failure(platform::err::Overflow);
    out = static_cast<float>(d);
    return Status::success();
}

// Takes 64 bits so that the two failures stay distinct: 40000 does not fit 16 bits and gives
// Overflow, while 2 fits but gives InvalidPropertyValue.
Status checkBorderStyle(qlonglong style)
{
    if (style < std::numeric_limits<qint16>::min() || style > std::numeric_limits<qint16>::max())
        return Status::failure(platform::err::Overflow);
    // The surface knows no border but none and a single line.
    if (style != 0 && style != 1)
        return Status::failure(platform::err::InvalidPropertyValue);
    return Status::success();
}

} // namespace

ProgressBar::ProgressBar(QWidget *parent)
    : QWidget(parent)
{
    installControlAccessibility();
    // The surface takes the keyboard only when clicked, so the bar does not
    // sit in its window's tab order.
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, MouseMove would be emitted only while a button is held.
    setMouseTracking(true);
    // Qt no longer clears the background before painting, so paintEvent() has to cover the surface
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProgressBar::changed(const char *name)
{
    emit PropertyChanged(QString::fromLatin1(name));
}

void ProgressBar::notifyValueChanged()
{
    // The event is built only while an accessibility client is active.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, double(m_value));
        QAccessible::updateAccessibility(&event);
    }
}

void ProgressBar::BackColor(platform::WinColor New_BackColor)
{
    m_backColor = New_BackColor;
    changed("BackColor");
    Refresh();
}

void ProgressBar::ForeColor(platform::WinColor New_ForeColor)
{
    m_foreColor = New_ForeColor;
    changed("ForeColor");
    Refresh();
}

void ProgressBar::Font(const QFont &New_Font)
{
    setFont(New_Font);
    changed("Font");
    Refresh();
}

void ProgressBar::Value(float New_Value)
{
    // The value is not checked against Min and Max. With a range of 0 to 100, a value of 150 fills
    // the bar and shows "150%".
    m_value = New_Value;
    changed("Value");
    notifyValueChanged();
    Refresh();
}

Status ProgressBar::Min(float New_Min)
{
    // Equal bounds are accepted and draw a blank bar. The order of calls matters when a range
    // moves: from 0..100 to 200..300, Max must be set first, because Min(200) fails while Max is
    // still 100.
    if (New_Min > m_max)
        return Status::failure(platform::err::InvalidPropertyValue);
    m_min = New_Min;
    changed("Min");
    Refresh();
    return Status::success();
}

Status ProgressBar::Max(float New_Max)
{
    // The mirror case of Min(): to move a range below its present minimum, set Min first.
    if (m_min > New_Max)
        return Status::failure(platform::err::InvalidPropertyValue);
    m_max = New_Max;
    changed("Max");
    Refresh();
    return Status::success();
}

void ProgressBar::Orientation(int New_Orientation)
{
    // Stored before the resize, so that the repaint it causes already uses the new direction. Each
    // call exchanges the sides: 200 x 20 becomes 20 x 200. ReadProperties() sets the member alone
    // and keeps the size.
    m_orientation = New_Orientation;
    // The swap repaints through the resize it causes (none on a square).
    resize(height(), width());
    changed("Orientation");
}

Status ProgressBar::BorderStyle(int New_BorderStyle)
{
    if (const Status s = checkBorderStyle(New_BorderStyle); !s)
        return s;
    m_borderStyle = New_BorderStyle;
    update();
    changed("BorderStyle");
    return Status::success();
}

void ProgressBar::Refresh()
{
    // repaint() draws before it returns, whereas update() waits for the event loop. A caller that
    // raises Value in a long loop therefore still sees the bar advance.
    repaint();
}

Status ProgressBar::ReadProperties(const PropertyBag &bag)
{
    Status first;
    // Keeps the first failure only. Reading goes on after it, so one bad entry does not stop the
    // later ones from loading, and the member it was meant for keeps its previous value.
    auto note = [&first](Status s) {
        if (first.ok() && !s.ok())
            first = s;
    };
    m_backColor = bag.read<uint>(QStringLiteral("BackColor"), DefaultBackColor);
    m_foreColor = bag.read<uint>(QStringLiteral("ForeColor"), DefaultForeColor);
    if (const QVariant *f = bag.find(QStringLiteral("Font")); f && f->canConvert<QFont>())
        setFont(f->value<QFont>());
    note(readFloat(bag, QStringLiteral("Value"), DefaultValue, m_value));
    note(readFloat(bag, QStringLiteral("Min"), DefaultMin, m_min));
    note(readFloat(bag, QStringLiteral("Max"), DefaultMax, m_max));
    m_orientation = bag.read<int>(QStringLiteral("Orientation"), DefaultOrientation);
    // Read wide, so that checkBorderStyle() sees the stored number before it is narrowed to int.
    const qlonglong style = bag.read<qlonglong>(QStringLiteral("BorderStyle"), DefaultBorderStyle);
    if (const Status s = checkBorderStyle(style); s)
        m_borderStyle = int(style);
    else
        note(s);
    m_oleDragMode = bag.read<int>(QStringLiteral("OLEDragMode"), 0);
    m_oleDropMode = bag.read<int>(QStringLiteral("OLEDropMode"), 0);
    update();
    return first;
}

void ProgressBar::WriteProperties(PropertyBag &bag) const
{
    bag.write<uint>(QStringLiteral("BackColor"), m_backColor, DefaultBackColor);
    bag.write<uint>(QStringLiteral("ForeColor"), m_foreColor, DefaultForeColor);
    // The bar draws with its own font, so it is both the control and the font carrier.
    if (const auto f = fontToStore(*this, *this))
        bag.writeAlways(QStringLiteral("Font"), *f);
    bag.write<float>(QStringLiteral("Value"), m_value, DefaultValue);
    bag.write<float>(QStringLiteral("Min"), m_min, DefaultMin);
    bag.write<float>(QStringLiteral("Max"), m_max, DefaultMax);
    bag.write<int>(QStringLiteral("Orientation"), m_orientation, DefaultOrientation);
    bag.write<int>(QStringLiteral("BorderStyle"), m_borderStyle, DefaultBorderStyle);
    bag.write<int>(QStringLiteral("OLEDragMode"), m_oleDragMode, 0);
    bag.write<int>(QStringLiteral("OLEDropMode"), m_oleDropMode, 0);
}

QString ProgressBar::percentText(float frac)
{
    if (!std::isfinite(frac))
        return {};
    // Halves away from zero; formatted from the double itself, so no range
    // limit applies. A fraction just below zero shows "0%", not "-0%".
    double percent = std::round(double(frac) * 100.0);
    // Negative zero compares equal to 0.0, so this assignment replaces it with positive zero and
    // drops the sign.
    if (percent == 0.0)
        percent = 0.0;
    return QString::number(percent, 'f', 0) + QLatin1Char('%');
}

// Splits the inner area at one edge. With value 25 in 0..100 the fraction is 0.25: a 200 x 20
// horizontal bar is filled from x 0 to 50, and a 20 x 200 vertical one from y 150 down to the
// bottom. Both rectangles are built from the same rounded edge, so they neither overlap nor leave
// a gap.
ProgressBar::Picture ProgressBar::layout(float value, float min, float max, int orientation, QSize innerSize)
{
    Picture pic;
    const int sw = std::max(innerSize.width(), 0);
    const int sh = std::max(innerSize.height(), 0);
    const double span = double(max) - double(min);
    const double f = span == 0.0 ? 0.0 : (double(value) - double(min)) / span;
    // An empty range, a NaN or a fraction too large for a float has no percentage to show. Leaving
    // here also keeps the cast to float below within range.
    if (span == 0.0 || !std::isfinite(f) || std::fabs(f) > double(std::numeric_limits<float>::max())) {
        pic.blank = true;
        pic.rest = QRect(0, 0, sw, sh);
        return pic;
    }
    pic.frac = static_cast<float>(f);
    pic.text = percentText(pic.frac);
    const double frac = pic.frac;
    // Edges are clamped to the bar: what lies beyond it would not be drawn
    // anyway, and the coordinates stay small.
    if (orientation == 0) {
        const int right = nearestIntClamped(std::clamp(double(sw) * frac, 0.0, double(sw)));
        pic.filled = QRect(0, 0, right, sh);
        pic.rest = QRect(right, 0, sw - right, sh);
    } else {
        const int top = nearestIntClamped(std::clamp((1.0 - frac) * double(sh), 0.0, double(sh)));
        pic.filled = QRect(0, top, sw, sh - top);
        pic.rest = QRect(0, 0, sw, top);
    }
    return pic;
}

QRect ProgressBar::innerRect() const
{
    const int b = m_borderStyle == 1 ? kBorderWidthPx : 0;
    return rect().adjusted(b, b, -b, -b);
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_borderStyle == 1) {
        p.setPen(palette().color(QPalette::WindowText));
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom lines just outside the rectangle's size, so
        // it is made one pixel smaller to stay on the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const QRect inner = innerRect();
    if (inner.isEmpty())
        return;
    // layout() counts from 0,0, so the origin moves inside the border.
    p.translate(inner.topLeft());
    // Resolved at each paint, so system colours follow the current palette.
    const QColor back = platform::fromWinColor(m_backColor, palette());
    const QColor fore = platform::fromWinColor(m_foreColor, palette());
    const Picture pic = layout(m_value, m_min, m_max, m_orientation, inner.size());
    if (pic.blank) {
        p.fillRect(pic.rest, back);
        return;
    }
    const QFontMetricsF metrics(font());
    const int tw = nearestIntClamped(metrics.horizontalAdvance(pic.text));
    const int th = nearestIntClamped(metrics.height());
    // Text wider than the bar gets a negative x and is cut equally at both ends.
    const int x = nearestIntClamped((double(inner.width()) - tw) / 2.0);
    const int y = nearestIntClamped((double(inner.height()) - th) / 2.0);
    // y is the top of the text cell; Qt draws from the baseline.
    const QPointF origin(x, y + metrics.ascent());
    p.setFont(font());
    // Two passes with the same text position: each fills its part of the bar
    // and draws the part of the text that falls inside it.
    auto pass = [&](const QRect &r, const QColor &fill, const QColor &ink) {
        if (r.isEmpty())
            return;
        // The saved state has no clip. Restoring it keeps the first pass's clip from carrying over
        // into the second.
        p.save();
        p.setClipRect(r);
        p.fillRect(r, fill);
        p.setPen(ink);
        p.drawText(origin, pic.text);
        p.restore();
    };
    // At 50 percent the edge runs through the middle of the text, and its colour changes exactly
    // there.
    pass(pic.filled, fore, back);
    pass(pic.rest, back, fore);
}

void ProgressBar::keyPressEvent(QKeyEvent *event)
{
    // The base class is not called, so the event stays accepted and does not go on to the parent.
    // Held keys emit KeyDown again with each auto-repeat.
    emit KeyDown(event->key(), event->modifiers());
    // Keys that produce no text, such as the arrows, emit KeyDown only.
    if (!event->text().isEmpty())
        emit KeyPress(event->text());
}

void ProgressBar::keyReleaseEvent(QKeyEvent *event)
{
    emit KeyUp(event->key(), event->modifiers());
}

void ProgressBar::mousePressEvent(QMouseEvent *event)
{
    // Positions on the border lie outside the inner area: with a border, the widget's 0,0 is
    // reported as -1,-1.
    emit MouseDown(event->button(), event->modifiers(), event->position() - innerRect().topLeft());
}

void ProgressBar::mouseMoveEvent(QMouseEvent *event)
{
    // A move has no single button that caused it, so the set of held buttons is sent.
    emit MouseMove(event->buttons(), event->modifiers(), event->position() - innerRect().topLeft());
}

void ProgressBar::mouseReleaseEvent(QMouseEvent *event)
{
    emit MouseUp(event->button(), event->modifiers(), event->position() - innerRect().topLeft());
}

} // namespace controls

/*
 * Runs each QSlider input handler inside asUserMove(), which raises m_userMove for the duration of
 * the call; the valueChanged connection reads that flag to decide whether to emit Scroll. Change
 * is left to the callers, which emit it after the handler has returned, so it follows the Scroll
 * of the same move. The selection is separate state that never touches the slider's value: its
 * setters only request a repaint, and paintEvent() maps it to pixels through the same style
 * geometry that places the handle.
 */
#include "controls/SelectionSlider.h"

#include "controls/Hosting.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace controls {

SelectionSlider::SelectionSlider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
    // The connection runs directly, inside setValue() or the base handler, so m_userMove still
    // tells who caused the change.
    connect(this, &QAbstractSlider::valueChanged, this, [this](int) {
        if (m_userMove)
            emit Scroll();
    });
    applyTicks();
    installControlAccessibility();
}

void SelectionSlider::moveAsUser(int value)
{
    // Compared with the value afterwards, not with the argument, because setValue() clamps: at a
    // maximum of 10, asking for 15 changes nothing and raises nothing.
    const int before = this->value();
    asUserMove([&] { setValue(value); });
    if (this->value() != before)
        emit Change();
}

void SelectionSlider::SelStart(int start)
{
    // Also ends the recursion when a slot of selectionChanged sets the same start again.
    if (m_selStart == start)
        return;
    m_selStart = start;
    update();
    emit selectionChanged();
}

void SelectionSlider::SelLength(int length)
{
    if (m_selLength == length)
        return;
    m_selLength = length;
    update();
    emit selectionChanged();
}

void SelectionSlider::SelectRange(bool shown)
{
    if (m_selectRange == shown)
        return;
    m_selectRange = shown;
    update();
    emit selectionChanged();
}

void SelectionSlider::TickFrequency(int frequency)
{
    m_tickFrequency = std::max(0, frequency);
    applyTicks();
}

void SelectionSlider::TickMarks(QSlider::TickPosition where)
{
    m_tickMarks = where;
    applyTicks();
}

void SelectionSlider::applyTicks()
{
    if (m_tickFrequency > 0) {
        setTickInterval(m_tickFrequency);
        setTickPosition(m_tickMarks);
    } else {
        // m_tickMarks is kept, so a later frequency above 0 brings the marks back in their place.
        setTickPosition(QSlider::NoTicks);
    }
}

template <typename F>
void SelectionSlider::asUserMove(F &&baseHandler)
{
    // Restored rather than cleared, so a user move started from a slot of another one leaves the
    // outer move marked.
    const bool outer = m_userMove;
    m_userMove = true;
    baseHandler();
    m_userMove = outer;
}

void SelectionSlider::mousePressEvent(QMouseEvent *event)
{
    asUserMove([&] { QSlider::mousePressEvent(event); });
    // A press the slider acted on (the handle taken, the groove clicked)
    // begins a move that its release ends.
    if (event->isAccepted())
        m_mouseDown = true;
}

void SelectionSlider::mouseMoveEvent(QMouseEvent *event)
{
    asUserMove([&] { QSlider::mouseMoveEvent(event); });
}

void SelectionSlider::mouseReleaseEvent(QMouseEvent *event)
{
    asUserMove([&] { QSlider::mouseReleaseEvent(event); });
    // With several buttons held, the move ends when the last one goes up. The flag drops before
    // Change, so its slots see no move under way.
    if (m_mouseDown && event->buttons() == Qt::NoButton) {
        m_mouseDown = false;
        emit Change();
    }
}

void SelectionSlider::keyPressEvent(QKeyEvent *event)
{
    const int before = value();
    asUserMove([&] { QSlider::keyPressEvent(event); });
    if (value() != before)
        emit Change();
}

void SelectionSlider::wheelEvent(QWheelEvent *event)
{
    const int before = value();
    asUserMove([&] { QSlider::wheelEvent(event); });
    if (value() != before)
        emit Change();
}

void SelectionSlider::timerEvent(QTimerEvent *event)
{
    // The repeat of a click held on the groove.
    asUserMove([&] { QSlider::timerEvent(event); });
}

int SelectionSlider::pixelOfValue(int value) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    if (orientation() == Qt::Horizontal) {
        // The handle's edge travels the groove less one handle length. Groove 200 at 0, handle 20,
        // range 0 to 10: value 5 gives 0 + 10 + 90 = 100, the handle's centre.
        const int span = groove.width() - handle.width();
        return groove.left() + handle.width() / 2
            + QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, option.upsideDown);
    }
    const int span = groove.height() - handle.height();
    return groove.top() + handle.height() / 2
        + QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, option.upsideDown);
}

QPoint SelectionSlider::pointOfValue(int value) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const int along = pixelOfValue(value);
    return orientation() == Qt::Horizontal ? QPoint(along, groove.center().y()) : QPoint(groove.center().x(), along);
}

void SelectionSlider::paintEvent(QPaintEvent *event)
{
    QSlider::paintEvent(event);
    if (!m_selectRange || m_selLength <= 0 || maximum() <= minimum())
        return;
    const int from = std::clamp(m_selStart, minimum(), maximum());
    // Added in 64 bits, since start plus length can exceed an int. In a range of 0 to 100, start
    // 90 and length 30 paint 90 to 100; start 120 paints nothing.
    const int to = int(std::clamp<long long>(static_cast<long long>(m_selStart) + m_selLength, minimum(), maximum()));
    if (to <= from)
        return;

    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const int a = pixelOfValue(from);
    const int b = pixelOfValue(to);
    // A band beside the groove, clear of the part some styles fill up to the
    // handle.
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Highlight));
    constexpr int Band = 3;
    if (orientation() == Qt::Horizontal) {
        // Moved up where needed to keep the band inside the widget.
        const int top = std::min(height() - Band, groove.bottom() + 2);
        // An upside-down slider puts b before a: 100 and 60 give a band from 60, 41 pixels wide
        // with both ends included.
        painter.drawRect(QRect(QPoint(std::min(a, b), top), QSize(std::abs(b - a) + 1, Band)));
    } else {
        const int left = std::min(width() - Band, groove.right() + 2);
        painter.drawRect(QRect(QPoint(left, std::min(a, b)), QSize(Band, std::abs(b - a) + 1)));
    }
}

} // namespace controls

#include "mainwindow/MainControls.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mainwindow {

PictureButton::PictureButton(QWidget *parent)
    : QToolButton(parent)
{
    setProperty("pictureButton", true);
    setAutoRaise(false);
}

ProgressBar::ProgressBar(QWidget *parent)
    : QWidget(parent)
{
}

void ProgressBar::setValue(double value)
{
    m_value = value;
    repaint();
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const double span = m_max - m_min;
    const double fraction = span != 0.0 ? std::clamp((m_value - m_min) / span, 0.0, 1.0) : 0.0;
    p.fillRect(rect(), palette().base());
    p.fillRect(QRectF(0, 0, width() * fraction, height()), QColor(0x00, 0x00, 0x80));
    p.drawText(rect(), Qt::AlignCenter, QString::number(std::lround(fraction * 100)) + QLatin1Char('%'));
}

} // namespace mainwindow

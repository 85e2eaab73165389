/*
 * Draws two 32 x 32 pictures in code, each on a transparent pixmap: the outlined background shape
 * first, then the mark over it without an outline. Later shapes cover earlier ones, so the drawing
 * order matters.
 */
#include "mainwindow/RunBoxPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace mainwindow::pictures {

namespace {
QPixmap blank(int side)
{
    QPixmap pixmap(side, side);
    // A new QPixmap has undefined pixels, which would otherwise show wherever nothing is painted.
    pixmap.fill(Qt::transparent);
    return pixmap;
}
} // namespace

QPixmap exclamationBurst()
{
    QPixmap pixmap = blank(32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // A twelve-pointed burst around the centre.
    QPolygonF burst;
    constexpr int Points = 12;
    for (int i = 0; i < 2 * Points; ++i) {
        // The 24 corners lie 15 degrees apart and alternate between the outer and inner radius.
        // Corner 0 is at -90 degrees, the top point (16, 0.5), as y grows downwards.
        const double angle = std::numbers::pi * double(i) / Points - std::numbers::pi / 2;
        const double radius = (i % 2 == 0) ? 15.5 : 10.5;
        burst << QPointF(16 + radius * std::cos(angle), 16 + radius * std::sin(angle));
    }
    p.setPen(QPen(QColor(0xC0, 0x00, 0x00), 1.2));
    p.setBrush(QColor(0xFF, 0xD8, 0x00));
    p.drawPolygon(burst);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD0, 0x00, 0x00));
    p.drawRoundedRect(QRectF(14, 7, 4, 12), 1.5, 1.5);
    p.drawEllipse(QRectF(14, 21, 4, 4));
    return pixmap;
}

QPixmap informationBubble()
{
    QPixmap pixmap = blank(32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    QPainterPath bubble;
    bubble.addEllipse(QRectF(2, 1, 28, 24));
    QPainterPath tail;
    tail.moveTo(8, 19);
    tail.lineTo(5, 31);
    tail.lineTo(16, 23);
    tail.closeSubpath();
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.2));
    p.setBrush(Qt::white);
    // United into one path, so the outline runs round both shapes and no line crosses where the
    // tail joins.
    p.drawPath(bubble.united(tail));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x00, 0x40, 0xC0));
    p.drawEllipse(QRectF(14, 5, 4, 4));
    p.drawRoundedRect(QRectF(14, 10.5, 4, 10), 1, 1);
    // This bar and the next overlap the stem to form the serifs.
    p.drawRect(QRectF(12, 10.5, 3, 2));
    p.drawRect(QRectF(12, 19, 8, 2));
    return pixmap;
}

} // namespace mainwindow::pictures

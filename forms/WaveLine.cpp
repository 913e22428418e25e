#include "WaveLine.h"

#include <QPainter>

WaveLine::WaveLine()
    : m_pen(QBrush(Qt::green, Qt::SolidPattern), 1, Qt::SolidLine)
{
}

void WaveLine::setColor(const QColor &color)
{
    m_pen = QPen(QBrush(color, Qt::SolidPattern), 1, Qt::SolidLine);
}

void WaveLine::setPoints(const QVector<QPointF> &points)
{
    m_points = points;
}

void WaveLine::setBands(const QVector<QRectF> &bands)
{
    m_bands = bands;
}

void WaveLine::draw(QPainter *painter) const
{
    if (!m_bands.isEmpty()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_pen.brush());
        painter->drawRects(m_bands);
        painter->setBrush(Qt::NoBrush);
    }
    painter->setPen(m_pen);
    // Pairs, not a polyline: neighbouring segments share their end points.
    painter->drawLines(m_points);
}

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

void WaveLine::draw(QPainter *painter) const
{
    painter->setPen(m_pen);
    // Pairs, not a polyline: neighbouring segments share their end points.
    painter->drawLines(m_points);
}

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
        // Bands lie on whole pixels: antialiasing would change nothing but
        // the cost.
        const bool smooth = painter->testRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::Antialiasing, false);
        const QColor color = m_pen.color();
        for (const QRectF &band : m_bands)
            painter->fillRect(band, color);
        painter->setRenderHint(QPainter::Antialiasing, smooth);
    }
    painter->setPen(m_pen);
    // Pairs, not a polyline: neighbouring segments share their end points.
    painter->drawLines(m_points);
}

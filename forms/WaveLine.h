#ifndef WAVELINE_H
#define WAVELINE_H

#include <QColor>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QVector>

class QPainter;

// A set of separate line segments in one pen: points 0-1, 2-3 and so on;
// under them, areas filled in the pen's colour where a curve's samples lie
// too densely to draw one by one.
class WaveLine
{
public:
    WaveLine();

    void setColor(const QColor &color);
    void setPoints(const QVector<QPointF> &points);
    const QVector<QPointF> &points() const { return m_points; }
    void setBands(const QVector<QRectF> &bands);
    const QVector<QRectF> &bands() const { return m_bands; }
    QPen pen() const { return m_pen; }
    void draw(QPainter *painter) const;

private:
    QVector<QPointF> m_points;
    QVector<QRectF> m_bands;
    QPen m_pen;
};

#endif // WAVELINE_H

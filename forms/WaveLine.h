#ifndef WAVELINE_H
#define WAVELINE_H

#include <QColor>
#include <QPen>
#include <QPointF>
#include <QVector>

class QPainter;

// A set of separate line segments in one pen: points 0-1, 2-3 and so on.
class WaveLine
{
public:
    WaveLine();

    void setColor(const QColor &color);
    void setPoints(const QVector<QPointF> &points);
    const QVector<QPointF> &points() const { return m_points; }
    QPen pen() const { return m_pen; }
    void draw(QPainter *painter) const;

private:
    QVector<QPointF> m_points;
    QPen m_pen;
};

#endif // WAVELINE_H

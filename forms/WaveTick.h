#ifndef WAVETICK_H
#define WAVETICK_H

#include <QPointF>
#include <QString>
#include <QtGlobal>

class QPainter;

// One tick of a plot axis: a short mark at its place on the axis line and the
// value as a decimal label, below the mark on the x axis, left of it on a y
// axis. Made by WaveAxis::buildTicks.
class WaveTick
{
public:
    void setTick(QPointF pos, qint64 value, int kind);
    QPointF pos() const { return m_pos; }
    QString text() const { return m_text; }
    int kind() const { return m_kind; }

    // Uses the pen the axis has set.
    void draw(QPainter *painter) const;

private:
    int m_length = 5;
    QPointF m_pos;
    QString m_text;
    int m_kind = 0;
};

#endif // WAVETICK_H

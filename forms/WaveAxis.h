#ifndef WAVEAXIS_H
#define WAVEAXIS_H

#include <QColor>
#include <QList>
#include <QPen>
#include <QString>
#include <QtGlobal>

#include "CurveInfo.h"

class QPainter;
class Waveform;
class WaveTick;

// One axis of the plot: the x axis of sample positions (kind 0) or the y axis
// of curve k (kind 2 + k). Each redraw gives it a value range and builds its
// ticks and scale for the current plot rectangle (see WaveScale); curves,
// grid and cross-hair read that scale.
class WaveAxis
{
public:
    explicit WaveAxis(Waveform *owner);
    ~WaveAxis();
    WaveAxis(const WaveAxis &) = delete;
    WaveAxis &operator=(const WaveAxis &) = delete;

    void setAxisParams(int offset, int kind, int min, int max);
    void setInfo(const CurveInfo &info);
    // Keeps the previous ticks and scale when length is 100 pixels or less.
    void buildTicks(int length, int max, int min);
    static int niceStep(int x);

    void draw(QPainter *painter) const;
    void drawLine(QPainter *painter) const;

    // Pixel row of value v on a y axis (real numbers); false from hasScale()
    // until a build has succeeded.
    double yOf(double v) const;
    bool hasScale() const { return m_step > 0 && m_pxPerStep > 0; }

    int kind() const { return m_kind; }
    int min() const { return m_min; }
    int max() const { return m_max; }
    int offset() const { return m_offset; }
    int originX() const { return m_originX; }
    int originY() const { return m_originY; }
    qint64 step() const { return m_step; }
    qint64 pxPerStep() const { return m_pxPerStep; }
    qint64 first() const { return m_first; }
    qint64 firstOffset() const { return m_firstOffset; }
    const QList<WaveTick *> &ticks() const { return m_ticks; }
    QString title() const { return m_title; }
    QColor color() const { return m_color; }
    QPen pen() const { return m_pen; }

private:
    void clearTicks();

    Waveform *m_owner;
    int m_min = 0;
    int m_max = 0;
    int m_kind = 0;
    int m_offset = 0;
    int m_originX = 0;
    int m_originY = 0;
    // 64 bits: a range over the whole 32-bit span has steps and tick values
    // beyond 32 bits.
    qint64 m_step = 0;
    qint64 m_pxPerStep = 0;
    qint64 m_first = 0;
    qint64 m_firstOffset = 0;
    QList<WaveTick *> m_ticks;
    QPen m_pen;
    QString m_title;
    QColor m_color;
};

#endif // WAVEAXIS_H

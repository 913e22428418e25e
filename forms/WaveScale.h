#ifndef WAVESCALE_H
#define WAVESCALE_H

#include <QVector>
#include <QtGlobal>

// The scale of one plot axis, kept apart from painting: the tick step chosen
// for a value range and an axis length, where the ticks stand (in pixels from
// the axis origin) and which values they carry, and the mapping between
// values and pixels. Kind 0 is the x axis (sample positions), 2 and up the y
// axis of a curve.
//
// The arithmetic is done in 64 bits: stream values span the whole 32-bit
// range, and max - min or count * step would not fit in 32.
class WaveScale
{
public:
    struct Tick
    {
        qint64 offset;   // pixels from the origin along the axis
        qint64 value;
    };

    // The first of 1, 2, ... 9, 10, 20, ... 90, 100, ... 2000000000 that is
    // greater than x; 1 for x < 1. Past the last candidate the step is what
    // 10^10 leaves in 32 bits, 1410065408.
    static int niceStep(int x);

    // The scale of an axis over [min, max] drawn on `length` pixels; ticks
    // further than `limit` pixels from the origin are left out. An axis of
    // 100 pixels or less gets no scale (isValid() false): its owner keeps the
    // previous one, as for min > max. An x axis needs max > min.
    static WaveScale build(int kind, int min, int max, int length, int limit);

    bool isValid() const { return step > 0 && pxPerStep > 0; }

    // Pixels from the origin of value v on a y axis, and back.
    double offsetOf(double v) const;
    double valueAt(double offset) const;

    int kind = 0;
    int count = 0;            // steps the axis length is divided into
    qint64 step = 0;          // value between neighbouring ticks
    qint64 pxPerStep = 0;     // pixels between neighbouring ticks
    qint64 first = 0;         // value of the first tick
    qint64 firstOffset = 0;   // pixels from the origin to the first tick
    QVector<Tick> ticks;
};

#endif // WAVESCALE_H

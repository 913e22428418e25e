#include "WaveScale.h"

#include <cmath>
#include <limits>

int WaveScale::niceStep(int x)
{
    if (x < 1)
        return 1;
    qint64 decade = 1;
    for (int k = 0; k <= 9; ++k, decade *= 10) {
        for (int d = 1; d <= 9; ++d) {
            const qint64 candidate = d * decade;
            if (candidate > 2000000000)
                break;
            if (candidate > x)
                return int(candidate);
        }
    }
    return 1410065408;
}

WaveScale WaveScale::build(int kind, int min, int max, int length, int limit)
{
    WaveScale s;
    s.kind = kind;
    // An inverted range has no ticks: its tick search would run for billions
    // of steps.
    if (length <= 100 || min > max)
        return s;

    const qint64 lo = min;
    const qint64 hi = max;
    const qint64 diff = hi - lo;
    const int q = length / 50;
    // diff / q fits in 32 bits for any 32-bit range, since q >= 2 here.
    if (q <= 5) {
        s.step = niceStep(int(diff / 6));
        s.count = 7;
    } else {
        s.step = niceStep(int(diff / q));
        s.count = q + 1;
    }
    const qint64 step = s.step;

    if (kind == 0) {
        if (diff <= 0)
            return WaveScale();
        s.pxPerStep = (length * step) / diff;
        // At or above a negative min; strictly above a min of 0 or more.
        s.first = step * (lo / step + (lo >= 0 ? 1 : 0));
        s.firstOffset = ((s.first - lo) * length) / diff;
        for (int i = 0; i <= s.count + 1; ++i) {
            const qint64 offset = s.firstOffset + i * s.pxPerStep;
            if (offset > limit)
                break;
            s.ticks.append({offset, s.first + i * step});
        }
        return s;
    }

    qint64 m = lo / step;
    if (lo < 0 && lo % step != 0)
        m += 1;
    qint64 o = hi / step;
    if (hi > 0 && hi % step != 0)
        o += 1;

    // Shift the ticks down by t steps so that the spare room above max and
    // below min comes out as even as it can.
    qint64 t = 0;
    if (s.count >= o - m) {
        qint64 best = std::numeric_limits<qint64>::max();
        for (qint64 j = 0; j <= s.count - (o - m); ++j) {
            const qint64 topGap = (s.count + m - j) * step - hi;
            const qint64 bottomGap = lo - (m - j) * step;
            const qint64 b = qint64(std::trunc(double(topGap) / double(step)
                                               - double(bottomGap) / double(step)));
            const qint64 size = b < 0 ? -b : b;
            if (size < best) {
                best = size;
                t = j;
            }
        }
    }
    s.pxPerStep = length / s.count;
    s.first = (m - t) * step;
    s.firstOffset = 0;
    for (int i = 0; i <= s.count + 1; ++i) {
        const qint64 offset = i * s.pxPerStep;
        if (offset > limit)
            break;
        s.ticks.append({offset, s.first + i * step});
    }
    return s;
}

double WaveScale::offsetOf(double v) const
{
    return (v - double(first)) * double(pxPerStep) / double(step) + double(firstOffset);
}

double WaveScale::valueAt(double offset) const
{
    return (offset - double(firstOffset)) * double(step) / double(pxPerStep) + double(first);
}

#include "WaveView.h"

#include <QDebug>

#include <cmath>

void WaveView::followWindow(int count, int &from, int &to)
{
    const int n = count > 0 ? count : FollowLength;
    to = n;
    from = n - FollowLength;
}

void WaveView::calZoomValue(const QList<Pair> &zoomStack, int zoomCount, double &lo, double &hi,
                            int count, int from, int to)
{
    if (count <= 0)
        return;
    if (zoomStack.isEmpty()) {
        // Out of the follow view: the plot shows positions from..to, which
        // are all samples only when there are exactly 2000 of them.
        const double span = double(to) - double(from);
        lo = (from + lo * span) / count;
        hi = (from + hi * span) / count;
    } else {
        // Within a zoomed view. Its pair is in fractions of the samples there
        // were when it was pushed; a continuous capture may have added more.
        const Pair &newest = zoomStack.last();
        const double scale = double(zoomCount) / double(count);
        lo = (lo * (newest.second - newest.first) + newest.first) * scale;
        hi = (hi * (newest.second - newest.first) + newest.first) * scale;
    }
    if (lo < 0)
        lo = 0;
    if (hi > 1)
        hi = 1;
}

bool WaveView::zoomDrag(int dragStart, int dragEnd, int left, int width, int count, int &from,
                        int &to, QList<Pair> &zoomStack, int &zoomCount)
{
    if (width <= 0)
        return false;
    const double a = double(dragStart - left) / width;
    const double b = double(dragEnd - left) / width;
    if (std::fabs(a - b) < 0.01)
        return false;
    double lo = qMin(a, b);
    double hi = qMax(a, b);
    calZoomValue(zoomStack, zoomCount, lo, hi, count, from, to);
    const int f = int(count * lo);
    const int t = int(count * hi);
    if (t - f <= 2)
        return false;
    from = f;
    to = t;
    zoomStack.append(Pair(lo, hi));
    zoomCount = count;
    qDebug() << "3" << lo << hi;
    return true;
}

bool WaveView::showAll(int count, int &from, int &to, QList<Pair> &zoomStack, int &zoomCount)
{
    if (count <= 0)
        return false;
    zoomStack.clear();
    zoomStack.append(Pair(0.0, 1.0));
    zoomCount = count;
    from = 0;
    to = count;
    return true;
}

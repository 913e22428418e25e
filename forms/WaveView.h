#ifndef WAVEVIEW_H
#define WAVEVIEW_H

#include <QList>
#include <QPair>

// Which sample positions the plot shows, kept apart from painting. Two
// states: following (no zoom: the latest 2000 positions, recomputed as
// samples arrive) and zoomed (a window fixed by a drag or by showing the
// whole record). Zoom windows are stacked as fractions {lo, hi} of all
// samples of the first curve; `zoomCount` is that sample count when the
// newest pair was pushed.
struct WaveView
{
    using Pair = QPair<double, double>;

    static const int FollowLength = 2000;

    // The follow view for `count` samples: (count - 2000, count), or
    // (0, 2000) with no samples; negative positions put a short record at
    // the right end.
    static void followWindow(int count, int &from, int &to);

    // Turns fractions of the plot width into fractions of all `count`
    // samples: the shown window is (from, to).
    static void calZoomValue(const QList<Pair> &zoomStack, int zoomCount, double &lo, double &hi,
                             int count, int from, int to);

    // A drag from x = dragStart to x = dragEnd over a plot starting at
    // `left`, `width` wide. Zooms (sets from and to, pushes the pair) unless
    // the drag covers less than 1 % of the width or would show 2 samples or
    // fewer. True when it zoomed.
    static bool zoomDrag(int dragStart, int dragEnd, int left, int width, int count, int &from,
                         int &to, QList<Pair> &zoomStack, int &zoomCount);

    // The whole record: the stack holds {0, 1} only. False (nothing changed)
    // with no samples, which would give an empty window.
    static bool showAll(int count, int &from, int &to, QList<Pair> &zoomStack, int &zoomCount);
};

#endif // WAVEVIEW_H

#ifndef WAVELAYOUT_H
#define WAVELAYOUT_H

#include <QVector>
#include <QtGlobal>

class QFontMetrics;

// Where the plot rectangle lies in an image of W x H pixels: margins around
// it, room on the left for the y axes of the curves (each stands further left
// than the one before) and room on the right for the last x label.
struct WaveLayout
{
    int mx = 0;            // horizontal margin
    int my = 0;            // vertical margin
    int rx = 0;            // right margin for the x label at the right edge
    int fontHeight = 0;    // 0 when there is no curve (no x labels then)
    int left = 0;
    int bottom = 0;
    int width = 0;
    int height = 0;
    QVector<int> axisOffsets;   // per curve: how far its y axis stands left of `left`

    int top() const { return bottom - height; }
    // Strictly inside: a point on the border is outside.
    bool contains(int x, int y) const
    {
        return left < x && x < left + width && top() < y && y < bottom;
    }

    // `to` is the last shown sample position (its label stands at the right
    // edge); maxAbs holds each curve's largest visible magnitude.
    static WaveLayout compute(int W, int H, const QFontMetrics &metrics, int to,
                              const QVector<qint64> &maxAbs);
};

#endif // WAVELAYOUT_H

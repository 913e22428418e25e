#include "WaveLayout.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>

WaveLayout WaveLayout::compute(int W, int H, const QFontMetrics &metrics, int to,
                               const QVector<qint64> &maxAbs)
{
    WaveLayout l;
    l.mx = std::max(5, int(0.015 * W));
    l.my = std::max(5, int(0.015 * H));

    const int half = metrics.horizontalAdvance(QString::number(to)) / 2;
    l.rx = l.mx <= half ? half - l.mx : 2;

    // Each y axis needs room for its labels; the widest is taken as that of
    // 100 times the largest magnitude, which leaves two digits to spare.
    int aw = 0;
    for (qint64 m : maxAbs) {
        l.axisOffsets.append(aw);
        if (m == 0)
            m = 1;
        aw += metrics.horizontalAdvance(QString::number(100 * m)) + 5;
    }
    l.fontHeight = maxAbs.isEmpty() ? 0 : metrics.height();

    l.left = aw + l.mx;
    l.bottom = H - 1 - l.fontHeight - l.my;
    l.width = W - 1 - aw - 2 * l.mx - l.rx;
    l.height = H - 1 - l.fontHeight - 3 * l.my;
    return l;
}

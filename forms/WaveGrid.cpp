/*
 * Draws the dashed green grid from the ticks the axes already hold: each tick of the x axis and of
 * the first curve's y axis is stretched across the plot.
 */
#include "WaveGrid.h"

#include "WaveAxis.h"
#include "WaveTick.h"
#include "Waveform.h"

#include <QPainter>

WaveGrid::WaveGrid(Waveform *owner)
    : m_owner(owner)
    , m_pen(QBrush(Qt::green, Qt::SolidPattern), 1, Qt::DashLine)
{
}

void WaveGrid::draw(QPainter *painter) const
{
    painter->setPen(m_pen);
    const int w = m_owner->plotWidth();
    const int h = m_owner->plotHeight();
    for (const WaveAxis *axis : m_owner->axes()) {
        // Kind 0 is the x axis and kind 2 the first curve's y axis; the axes of later curves (kind
        // 3 and up) get no grid lines.
        if (axis->kind() != 0 && axis->kind() != 2)
            continue;
        for (const WaveTick *tick : axis->ticks()) {
            const QPointF p = tick->pos();
            if (axis->kind() == 0)
                painter->drawLine(p, QPointF(p.x(), p.y() - h));
            else
                painter->drawLine(p, QPointF(p.x() + w, p.y()));
        }
    }
}

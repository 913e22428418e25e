/*
 * Draws the cross-hair at the position last given to setPos, within the owner's plot rectangle,
 * while the owner's getCursor() is true. The lines use a white pen and the painter's previous pen
 * is restored afterwards. Each axis with a built scale then gets a white label on black showing
 * the value under the line, found by inverting that axis's linear scale. The x label also stores
 * the unrounded sample position in the owner's m_cursorSample, so that value changes only when the
 * cross-hair is drawn.
 */
#include "WaveCrosshair.h"

#include "WaveAxis.h"
#include "Waveform.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace {

// Nearest integer, a half going up.
QString roundedText(double v)
{
    // Halves round up: 2.5 gives 3 and -2.5 gives -2.
    return QString::number(qint64(std::floor(v + 0.5)));
}

} // namespace

WaveCrosshair::WaveCrosshair(Waveform *owner)
    : m_owner(owner)
    , m_pos(0, 0)
{
}

void WaveCrosshair::setPos(QPointF pos)
{
    m_pos = pos;
}

void WaveCrosshair::draw(QPainter *painter)
{
    if (!m_owner->getCursor())
        return;
    const QPen kept = painter->pen();
    QPen white;
    white.setColor(QColor(255, 255, 255, 255));
    painter->setPen(white);
    const double left = m_owner->plotLeft();
    const double bottom = m_owner->plotBottom();
    painter->drawLine(QPointF(m_pos.x(), bottom), QPointF(m_pos.x(), bottom - m_owner->plotHeight()));
    painter->drawLine(QPointF(left, m_pos.y()), QPointF(left + m_owner->plotWidth(), m_pos.y()));
    painter->setPen(kept);
    drawLabels(painter);
}

void WaveCrosshair::drawLabels(QPainter *painter)
{
    const QFontMetrics metrics = painter->fontMetrics();
    const int fh = metrics.height();
    for (const WaveAxis *axis : m_owner->axes()) {
        if (!axis->hasScale())
            continue;   // never built: no value to show
        const double step = double(axis->step());
        const double px = double(axis->pxPerStep());
        const double first = double(axis->first());
        const double firstOffset = double(axis->firstOffset());
        const QPen kept = painter->pen();
        if (axis->kind() == 0) {
            // Inverts the x scale: with plotLeft 50, firstOffset 0, step 10, pxPerStep 40 and
            // first 0, the mouse x 130 gives (130 - 50) * 10 / 40 = 20.
            const double v = (m_pos.x() - firstOffset - m_owner->plotLeft()) * step / px + first;
            m_owner->m_cursorSample = v;
            const QString text = roundedText(v);
            const int w = metrics.horizontalAdvance(text);
            // Integer halving of the width centres the label on the vertical line.
            const double x = m_pos.x() - w / 2;
            painter->fillRect(QRectF(x, axis->originY() + 5, w, fh + 1),
                              QBrush(Qt::black, Qt::SolidPattern));
            painter->setPen(QColor(255, 255, 255));
            painter->drawText(QPointF(x, axis->originY() + fh + 2), text);
        } else {
            // Mirrors WaveAxis::yOf, measuring upward from the plot bottom.
            const double v = (m_owner->plotBottom() - firstOffset - m_pos.y()) * step / px + first;
            const QString text = roundedText(v);
            const int w = metrics.horizontalAdvance(text);
            // The label sits 5 pixels left of its axis line, vertically centred on the horizontal
            // line.
            const double x = axis->originX() - w - 5;
            painter->fillRect(QRectF(x, m_pos.y() - fh / 2, w + 1, fh + 1),
                              QBrush(Qt::black, Qt::SolidPattern));
            painter->setPen(QColor(255, 255, 255));
            painter->drawText(QPointF(x, m_pos.y() + fh / 2), text);
        }
        painter->setPen(kept);
    }
}

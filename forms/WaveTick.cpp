/*
 * Holds one tick's place, label and axis kind, and paints its label and mark relative to that
 * place.
 */
#include "WaveTick.h"

#include <QFontMetrics>
#include <QPainter>

void WaveTick::setTick(QPointF pos, qint64 value, int kind)
{
    m_pos = pos;
    m_text = QString::number(value);
    m_kind = kind;
}

void WaveTick::draw(QPainter *painter) const
{
    const QFontMetrics metrics = painter->fontMetrics();
    const int w = metrics.horizontalAdvance(m_text);
    const int fh = metrics.height();
    const double x = m_pos.x();
    const double y = m_pos.y();
    if (m_kind == 0) {
        // The label is centred under the mark (a 15-pixel text starts 7 pixels left), its baseline
        // a font height plus 2 pixels below the tick.
        painter->drawText(QPointF(x - w / 2, y + fh + 2), m_text);
        painter->drawLine(QPointF(x, y), QPointF(x, y + m_length));
    } else {
        // The label ends 5 pixels left of the tick, with its baseline half a font height lower;
        // the coordinates are cut to whole pixels.
        painter->drawText(QPointF(int(x - w - 5), int(y + fh / 2)), m_text);
        painter->drawLine(QPointF(x, y), QPointF(x - m_length, y));
    }
}

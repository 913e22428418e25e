/*
 * Holds the ticks and the linear scale of one plot axis, computed by WaveScale from the owner's
 * plot rectangle. setAxisParams and setInfo set kind, offset and pen before buildTicks runs.
 * buildTicks replaces the owned WaveTick objects and records step, pixels per step, first tick
 * value and its pixel offset, which yOf and the other plot classes read back. draw paints the
 * curve title, the axis line and then every tick.
 */
#include "WaveAxis.h"

#include "WaveScale.h"
#include "WaveTick.h"
#include "Waveform.h"

#include <QFontMetrics>
#include <QPainter>

// The green pen is used until setInfo gives the curve's colour.
WaveAxis::WaveAxis(Waveform *owner)
    : m_owner(owner)
    , m_pen(QBrush(Qt::green, Qt::SolidPattern), 1, Qt::SolidLine)
{
}

WaveAxis::~WaveAxis()
{
    clearTicks();
}

void WaveAxis::clearTicks()
{
    qDeleteAll(m_ticks);
    m_ticks.clear();
}

void WaveAxis::setAxisParams(int offset, int kind, int min, int max)
{
    m_offset = offset;
    m_kind = kind;
    m_min = min;
    m_max = max;
}

void WaveAxis::setInfo(const CurveInfo &info)
{
    m_title = info.name;
    m_color = info.color;
    m_pen = QPen(QBrush(info.color, Qt::SolidPattern), 1, Qt::SolidLine);
}

int WaveAxis::niceStep(int x)
{
    return WaveScale::niceStep(x);
}

void WaveAxis::buildTicks(int length, int max, int min)
{
    // The x axis spans the plot width; every other kind spans its height.
    const int limit = m_kind == 0 ? m_owner->plotWidth() : m_owner->plotHeight();
    const WaveScale scale = WaveScale::build(m_kind, min, max, length, limit);
    // An invalid scale returns before clearTicks, so the previous ticks and scale stay in use.
    if (!scale.isValid())
        return;
    clearTicks();
    m_step = scale.step;
    m_pxPerStep = scale.pxPerStep;
    m_first = scale.first;
    m_firstOffset = scale.firstOffset;
    // The origin is shifted left by the axis offset, which separates the curves' y axes.
    m_originX = m_owner->plotLeft() - m_offset;
    m_originY = m_owner->plotBottom();
    for (const WaveScale::Tick &t : scale.ticks) {
        const QPointF pos = m_kind == 0 ? QPointF(m_originX + t.offset, m_originY)
                                        : QPointF(m_originX, m_originY - t.offset);
        WaveTick *tick = new WaveTick;
        tick->setTick(pos, t.value, m_kind);
        m_ticks.append(tick);
    }
}

double WaveAxis::yOf(double v) const
{
    // With originY 400, first 0, firstOffset 10, step 100 and pxPerStep 50, the value 200 maps to
    // 400 - (200 * 50 / 100 + 10) = 290.
    return m_originY
           - ((v - double(m_first)) * double(m_pxPerStep) / double(m_step) + double(m_firstOffset));
}

void WaveAxis::draw(QPainter *painter) const
{
    painter->setPen(m_pen);
    // Only kinds 2 and above draw a title, right-aligned 20 pixels from the widget edge.
    if (m_kind >= 2) {
        const QFontMetrics metrics = painter->fontMetrics();
        const int fh = metrics.height();
        const int x = m_owner->width() - 20 - metrics.horizontalAdvance(m_title);
        // The titles cycle through four rows, so kind 2 and kind 6 share the first row.
        const int y = 25 + fh + ((m_kind - 2) % 4) * (fh + 5);
        painter->drawText(QPoint(x, y), m_title);
    }
    drawLine(painter);
    for (const WaveTick *tick : m_ticks)
        tick->draw(painter);
}

void WaveAxis::drawLine(QPainter *painter) const
{
    if (m_kind == 0)
        painter->drawLine(QPoint(m_originX, m_originY),
                          QPoint(m_originX + m_owner->plotWidth(), m_originY));
    else
        painter->drawLine(QPoint(m_originX, m_originY),
                          QPoint(m_originX, m_originY - m_owner->plotHeight()));
}

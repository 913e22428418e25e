/*
 * Shades the part of the plot that a zoom drag covers, from the positions the owner keeps.
 */
#include "WaveSelection.h"

#include "Waveform.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

WaveSelection::WaveSelection(Waveform *owner)
    : m_owner(owner)
{
}

void WaveSelection::draw(QPainter *painter) const
{
    const int s = m_owner->dragStart();
    const int e = m_owner->dragEnd();
    // dragStart stays -1 until a press inside the plot and both return to -1 on release, so only a
    // drag in progress is shaded.
    if (s == -1 || e == -1)
        return;
    QColor grey(128, 128, 128);
    grey.setAlpha(100);
    // From the smaller x, so a leftward drag gives the same band.
    painter->fillRect(QRect(std::min(s, e), m_owner->plotBottom() - m_owner->plotHeight(),
                            std::abs(s - e), m_owner->plotHeight()),
                      QBrush(grey, Qt::SolidPattern));
}

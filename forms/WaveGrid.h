#ifndef WAVEGRID_H
#define WAVEGRID_H

#include <QPen>

class QPainter;
class Waveform;

// The dashed grid: a vertical line at every x tick and a horizontal line at
// every tick of the first curve's y axis.
class WaveGrid
{
public:
    explicit WaveGrid(Waveform *owner);
    void draw(QPainter *painter) const;

private:
    Waveform *m_owner;
    QPen m_pen;
};

#endif // WAVEGRID_H

#ifndef WAVESELECTION_H
#define WAVESELECTION_H

class QPainter;
class Waveform;

// The grey band over the plot's height between the start and the current end
// of a zoom drag.
class WaveSelection
{
public:
    explicit WaveSelection(Waveform *owner);
    void draw(QPainter *painter) const;

private:
    Waveform *m_owner;
};

#endif // WAVESELECTION_H

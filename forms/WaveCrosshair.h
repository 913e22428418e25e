#ifndef WAVECROSSHAIR_H
#define WAVECROSSHAIR_H

#include <QPointF>

class QPainter;
class Waveform;

// The optional cross-hair: a white vertical and horizontal line through the
// mouse position, and on every axis a label with the value under it.
class WaveCrosshair
{
public:
    explicit WaveCrosshair(Waveform *owner);

    void setPos(QPointF pos);
    QPointF pos() const { return m_pos; }
    // Only while the plot's cross-hair is switched on.
    void draw(QPainter *painter);
    void drawLabels(QPainter *painter);

private:
    Waveform *m_owner;
    QPointF m_pos;
};

#endif // WAVECROSSHAIR_H

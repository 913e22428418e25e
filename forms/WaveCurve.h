#ifndef WAVECURVE_H
#define WAVECURVE_H

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QVector>
#include <QtGlobal>

#include "CurveInfo.h"
#include "WaveSummary.h"

class QPainter;
class WaveAxis;
class WaveLine;
class WaveScale;
class Waveform;

// One curve of the plot: its samples in arrival order, its y axis and the
// line that joins the samples of the shown window.
class WaveCurve
{
public:
    explicit WaveCurve(Waveform *owner);
    ~WaveCurve();
    WaveCurve(const WaveCurve &) = delete;
    WaveCurve &operator=(const WaveCurve &) = delete;

    void setInfo(const CurveInfo &info);

    // Extremes of a list: the lowest 32-bit value for an empty list's
    // maximum, the highest for its minimum.
    static double maxOf(const QList<double> &values);
    static double minOf(const QList<double> &values);

    // Over the shown window's positions from..to - 1 that hold a sample,
    // truncated toward zero; 100, -100 and 100 when no sample lies there.
    int maxVisible() const;
    int minVisible() const;
    // 64 bits: the magnitude of the lowest 32-bit value does not fit in 32.
    qint64 maxAbsVisible() const;

    // The segments between neighbouring samples of the window (from, to) on
    // a plot `width` pixels wide from x = left, valued on the given y scale
    // whose origin row is `bottom`: pairs of points. Where more than four
    // samples fall in one pixel column, the column keeps only its first,
    // lowest, highest and last sample, joined in their order: the same
    // picture as every segment, at a cost that follows the plot's width.
    // With `bands`, such a column is instead filled across its width over
    // the pixel rows from its lowest to its highest value, which hundreds of
    // overlapping segments leave solid, and only the joins to its
    // neighbours are segments: long antialiased strokes cost several times
    // more to paint than the same rows filled. Neighbouring columns share
    // their common rows in one rectangle.
    static QVector<QPointF> segments(const QList<double> &samples, const WaveSummary &summary,
                                     int from, int to, int left, int bottom, int width,
                                     const WaveScale &yScale, QVector<QRectF> *bands = nullptr);
    // The same for a list without a summary (one is made from it).
    static QVector<QPointF> segments(const QList<double> &samples, int from, int to, int left,
                                     int bottom, int width, const WaveScale &yScale,
                                     QVector<QRectF> *bands = nullptr);

    // Paints the y axis, then the line on top of it.
    void draw(QPainter *painter);

    void append(double value)
    {
        m_samples.append(value);
        m_summary.append(value);
    }
    void clear()
    {
        m_samples.clear();
        m_summary.clear();
    }
    const QList<double> &samples() const { return m_samples; }
    int count() const { return m_samples.size(); }
    WaveAxis *axis() const { return m_axis; }
    WaveLine *line() const { return m_line; }

private:
    // Extremes over the window's positions that hold a sample; false when
    // none does, or when no value was taken for either extreme (NaN).
    bool visibleExtremes(WaveSummary::Extremes &e) const;

    WaveLine *m_line;
    WaveAxis *m_axis;
    QList<double> m_samples;
    WaveSummary m_summary;   // extremes of m_samples by blocks
    Waveform *m_owner;
};

#endif // WAVECURVE_H

#ifndef WAVESUMMARY_H
#define WAVESUMMARY_H

#include <QList>
#include <QVector>

// The extremes of a curve's samples by blocks of 16, 256, 4096 ... samples,
// kept up to date as samples arrive. The extremes of any range then cost a
// few dozen steps whatever its length, so neither the y axes nor the drawing
// of a long record scan it at every redraw.
class WaveSummary
{
public:
    // The smallest and the largest value of a range and where each first
    // occurs; a value that compares false (NaN) is never taken, as in a scan
    // with strict comparisons.
    struct Extremes
    {
        double min;
        int minAt;   // -1 while no value has been taken
        double max;
        int maxAt;
    };

    // Called with every value appended to the samples, in order.
    void append(double value);
    void clear();
    int count() const { return m_count; }

    // Over positions begin..end - 1 of `samples`, the list this summary was
    // fed with; begin < end <= count().
    Extremes extremes(const QList<double> &samples, int begin, int end) const;

private:
    static const int Shift = 4;   // 16 blocks of one level make a block of the next

    static void take(Extremes &e, double value, int at);
    static void merge(Extremes &e, const Extremes &block);

    // Level l holds the blocks of 16^(l + 1) samples; a level is added when
    // the one below gets its second block.
    QVector<QVector<Extremes>> m_levels;
    int m_count = 0;
};

#endif // WAVESUMMARY_H

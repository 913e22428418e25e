#include "WaveCurve.h"

#include "WaveAxis.h"
#include "WaveLine.h"
#include "WaveScale.h"
#include "Waveform.h"

#include <algorithm>
#include <cmath>

namespace {

// Truncation toward zero that stays defined for values beyond 32 bits.
int truncated(double v)
{
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return int(v);
}

// Neighbouring column bands as fewer, wider rectangles: a run of columns
// shares the pixel rows common to all of them as one rectangle, and each
// column keeps what lies above and below them. Filling costs per row of each
// rectangle, so a band across the plot costs its rows once instead of once
// per column. The bands lie on whole pixels, so the pieces tile exactly.
QVector<QRectF> mergedBands(const QVector<QRectF> &columns)
{
    const double minRows = 4;
    QVector<QRectF> out;
    out.reserve(columns.size() + 16);
    int i = 0;
    while (i < columns.size()) {
        double top = columns[i].top();
        double bottom = columns[i].bottom();
        const double first = bottom - top;
        int k = i + 1;
        while (k < columns.size() && columns[k].left() == columns[k - 1].right()) {
            const double t = std::max(top, columns[k].top());
            const double b = std::min(bottom, columns[k].bottom());
            // Stop before the shared part shrinks to little of the first column's.
            if (b - t < minRows || b - t < first / 2)
                break;
            top = t;
            bottom = b;
            ++k;
        }
        if (k - i < 2) {
            out.append(columns[i]);
            ++i;
            continue;
        }
        out.append(QRectF(QPointF(columns[i].left(), top), QPointF(columns[k - 1].right(), bottom)));
        for (int m = i; m < k; ++m) {
            const QRectF &c = columns[m];
            if (c.top() < top)
                out.append(QRectF(QPointF(c.left(), c.top()), QPointF(c.right(), top)));
            if (c.bottom() > bottom)
                out.append(QRectF(QPointF(c.left(), bottom), QPointF(c.right(), c.bottom())));
        }
        i = k;
    }
    return out;
}

} // namespace

WaveCurve::WaveCurve(Waveform *owner)
    : m_line(new WaveLine)
    , m_axis(new WaveAxis(owner))
    , m_owner(owner)
{
}

WaveCurve::~WaveCurve()
{
    delete m_line;
    delete m_axis;
}

void WaveCurve::setInfo(const CurveInfo &info)
{
    m_line->setColor(info.color);
    m_axis->setInfo(info);
}

double WaveCurve::maxOf(const QList<double> &values)
{
    double result = -2147483648.0;
    for (double v : values) {
        if (v > result)
            result = v;
    }
    return result;
}

double WaveCurve::minOf(const QList<double> &values)
{
    double result = 2147483647.0;
    for (double v : values) {
        if (v < result)
            result = v;
    }
    return result;
}

bool WaveCurve::visibleExtremes(WaveSummary::Extremes &e) const
{
    const int begin = std::max(m_owner->from(), 0);
    const int end = std::min(m_owner->to(), m_samples.size());
    if (begin >= end)
        return false;
    e = m_summary.extremes(m_samples, begin, end);
    return e.minAt >= 0 && e.maxAt >= 0;
}

// A window without samples (a zoom left behind by a shorter record), or one
// whose samples are all NaN, scales like a curve without samples: the
// extremes where no value was taken would give the axis an inverted range.
// Truncating the summary's extremes gives what maxOf and minOf give: values
// beyond 32 bits end at the same bounds, and NaN is never taken by either.
int WaveCurve::maxVisible() const
{
    WaveSummary::Extremes e;
    if (!visibleExtremes(e))
        return 100;
    return truncated(e.max);
}

int WaveCurve::minVisible() const
{
    WaveSummary::Extremes e;
    if (!visibleExtremes(e))
        return -100;
    return truncated(e.min);
}

qint64 WaveCurve::maxAbsVisible() const
{
    WaveSummary::Extremes e;
    if (!visibleExtremes(e))
        return 100;
    return std::max(std::llabs(qint64(truncated(e.min))), std::llabs(qint64(truncated(e.max))));
}

QVector<QPointF> WaveCurve::segments(const QList<double> &samples, int from, int to, int left,
                                     int bottom, int width, const WaveScale &yScale,
                                     QVector<QRectF> *bands)
{
    WaveSummary summary;
    for (double v : samples)
        summary.append(v);
    return segments(samples, summary, from, to, left, bottom, width, yScale, bands);
}

QVector<QPointF> WaveCurve::segments(const QList<double> &samples, const WaveSummary &summary,
                                     int from, int to, int left, int bottom, int width,
                                     const WaveScale &yScale, QVector<QRectF> *bands)
{
    QVector<QPointF> points;
    if (bands)
        bands->clear();
    if (to <= from || !yScale.isValid())
        return points;
    const int begin = std::max(from, 0);
    const int last = std::min(to, samples.size() - 1);   // the last sample a segment reaches
    if (begin >= last)
        return points;
    const qint64 span = qint64(to) - qint64(from);
    auto xOf = [&](int j) { return left + double(qint64(j - from) * width) / double(span); };
    auto yOf = [&](double v) { return bottom - yScale.offsetOf(v); };

    // Each sample taken is joined to the one taken before it: in a column
    // kept whole these are neighbouring samples, and the join between two
    // columns is the segment from one's last sample to the next one's first.
    bool started = false;
    QPointF previous;
    auto take = [&](int j) {
        const QPointF p(xOf(j), yOf(samples.at(j)));
        if (started) {
            points.append(previous);
            points.append(p);
        }
        previous = p;
        started = true;
    };

    // Columns are counted on at least one pixel, so that a plot squeezed to
    // nothing still groups its samples.
    const qint64 columns = std::max(width, 1);
    const double columnWidth = double(width) / double(columns);

    const int keptWhole = 4;
    points.reserve(int(2 * std::min<qint64>(last - begin, 4 * (columns + 1))));
    int j = begin;
    while (j <= last) {
        // Column c holds the positions p with floor((p - from) * columns / span) = c.
        const qint64 column = (qint64(j) - from) * columns / span;
        const qint64 next = from + ((column + 1) * span + columns - 1) / columns;
        const int end = int(std::min<qint64>(next - 1, last));   // the column's last sample
        if (end - j + 1 <= keptWhole) {
            for (int k = j; k <= end; ++k)
                take(k);
        } else {
            const WaveSummary::Extremes e = summary.extremes(samples, j, end + 1);
            if (bands && e.minAt >= 0) {
                // The pixel rows the pen touches from the column's lowest to
                // its highest value (half its width beyond each), across the
                // column: hundreds of overlapping antialiased segments leave
                // each of them solid. Joined to the column before by its
                // first sample; its last sample is where the next joins.
                take(j);
                const double x0 = left + double(column) * columnWidth;
                const double x1 = x0 + columnWidth;
                const double high = std::floor(yOf(e.max) - 0.5);
                const double low = std::ceil(yOf(e.min) + 0.5);
                bands->append(QRectF(QPointF(x0, high), QPointF(x1, low)));
                previous = QPointF(xOf(end), yOf(samples.at(end)));
                j = end + 1;
                continue;
            }
            int order[4] = {j, e.minAt, e.maxAt, end};
            if (order[1] > order[2])
                std::swap(order[1], order[2]);
            int taken = -1;
            for (int k : order) {
                // NaN throughout leaves no extreme (-1); a repeated one is taken once.
                if (k > taken) {
                    take(k);
                    taken = k;
                }
            }
        }
        j = end + 1;
    }
    if (bands)
        *bands = mergedBands(*bands);
    return points;
}

void WaveCurve::draw(QPainter *painter)
{
    WaveScale scale;
    scale.step = m_axis->step();
    scale.pxPerStep = m_axis->pxPerStep();
    scale.first = m_axis->first();
    scale.firstOffset = m_axis->firstOffset();
    // An axis that has never been built has no scale: no line then.
    QVector<QRectF> bands;
    m_line->setPoints(segments(m_samples, m_summary, m_owner->from(), m_owner->to(),
                               m_owner->plotLeft(), m_axis->originY(), m_owner->plotWidth(), scale,
                               &bands));
    m_line->setBands(bands);
    m_axis->draw(painter);
    m_line->draw(painter);
}

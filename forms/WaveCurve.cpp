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

QList<double> WaveCurve::visibleSamples() const
{
    const int begin = std::max(m_owner->from(), 0);
    const int end = std::min(m_owner->to(), m_samples.size());
    if (begin >= end)
        return {};
    return m_samples.mid(begin, end - begin);
}

// A window without samples (a zoom left behind by a shorter record) scales
// like a curve without samples: the extremes of an empty list would give the
// axis an inverted range, whose tick search runs for billions of steps.
int WaveCurve::maxVisible() const
{
    const QList<double> visible = visibleSamples();
    if (visible.isEmpty())
        return 100;
    return truncated(maxOf(visible));
}

int WaveCurve::minVisible() const
{
    const QList<double> visible = visibleSamples();
    if (visible.isEmpty())
        return -100;
    return truncated(minOf(visible));
}

qint64 WaveCurve::maxAbsVisible() const
{
    if (std::max(m_owner->from(), 0) >= std::min(m_owner->to(), m_samples.size()))
        return 100;
    return std::max(std::llabs(qint64(minVisible())), std::llabs(qint64(maxVisible())));
}

QVector<QPointF> WaveCurve::segments(const QList<double> &samples, int from, int to, int left,
                                     int bottom, int width, const WaveScale &yScale)
{
    QVector<QPointF> points;
    if (to <= from || !yScale.isValid())
        return points;
    const int begin = std::max(from, 0);
    const int end = std::min(to - 1, samples.size() - 2);   // last k with a sample k + 1
    if (begin > end)
        return points;
    points.reserve(2 * (end - begin + 1));
    const double span = double(to) - double(from);
    auto xOf = [&](int j) { return left + double(qint64(j - from) * width) / span; };
    auto yOf = [&](double v) { return bottom - yScale.offsetOf(v); };
    for (int k = begin; k <= end; ++k) {
        points.append(QPointF(xOf(k), yOf(samples[k])));
        points.append(QPointF(xOf(k + 1), yOf(samples[k + 1])));
    }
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
    m_line->setPoints(segments(m_samples, m_owner->from(), m_owner->to(), m_owner->plotLeft(),
                               m_axis->originY(), m_owner->plotWidth(), scale));
    m_axis->draw(painter);
    m_line->draw(painter);
}

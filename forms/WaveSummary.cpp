#include "WaveSummary.h"

#include <limits>

namespace {

WaveSummary::Extremes none()
{
    const double inf = std::numeric_limits<double>::infinity();
    return {inf, -1, -inf, -1};
}

} // namespace

void WaveSummary::take(Extremes &e, double value, int at)
{
    if (value < e.min) {
        e.min = value;
        e.minAt = at;
    }
    if (value > e.max) {
        e.max = value;
        e.maxAt = at;
    }
}

// `block` follows everything already in `e`: on a tie the earlier stays.
void WaveSummary::merge(Extremes &e, const Extremes &block)
{
    if (block.min < e.min) {
        e.min = block.min;
        e.minAt = block.minAt;
    }
    if (block.max > e.max) {
        e.max = block.max;
        e.maxAt = block.maxAt;
    }
}

void WaveSummary::append(double value)
{
    const int at = m_count++;
    for (int l = 0;; ++l) {
        if (l == m_levels.size()) {
            m_levels.append(QVector<Extremes>());
            // A new level's first block covers all that came before.
            if (l > 0)
                m_levels[l].append(m_levels[l - 1].first());
        }
        QVector<Extremes> &level = m_levels[l];
        const int block = int(qint64(at) >> (Shift * (l + 1)));
        if (block == level.size())
            level.append(none());
        take(level[block], value, at);
        if (level.size() == 1)
            break;   // one block holds everything: no level above is needed yet
    }
}

void WaveSummary::clear()
{
    m_levels.clear();
    m_count = 0;
}

WaveSummary::Extremes WaveSummary::extremes(const QList<double> &samples, int begin,
                                            int end) const
{
    Extremes e = none();
    int at = begin;
    while (at < end) {
        // The largest block that starts here and ends within the range.
        int l = -1;
        while (l + 1 < m_levels.size()) {
            const qint64 size = qint64(1) << (Shift * (l + 2));
            if ((at & (size - 1)) != 0 || end - at < size)
                break;
            ++l;
        }
        if (l < 0) {
            take(e, samples.at(at), at);
            ++at;
        } else {
            merge(e, m_levels[l].at(at >> (Shift * (l + 1))));
            at += 1 << (Shift * (l + 1));   // within the range, so within int
        }
    }
    return e;
}

#include "BoxPlacement.h"

#include <QVector>

#include <algorithm>

namespace {

qint64 area(const QRect &rect)
{
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

// The value, moved as little as it takes to keep [value, value + size) in
// [low, high]; low where the size is more than the room.
int bounded(int value, int size, int low, int high)
{
    return qMax(low, qMin(value, high + 1 - size));
}

} // namespace

BoxPlacement::BoxPlacement(const QRect &window, const QRect &screen)
    : m_window(window)
    , m_screen(screen)
{
}

void BoxPlacement::addCommand(const QRect &rect, bool first)
{
    if (!rect.isEmpty())
        m_obstacles.append({rect, first ? First : Command});
}

void BoxPlacement::addOpenBox(const QRect &rect)
{
    if (!rect.isEmpty())
        m_obstacles.append({rect, Box});
}

bool BoxPlacement::Cost::operator<(const Cost &other) const
{
    for (int k = 0; k < Kinds; ++k) {
        if (count[k] != other.count[k])
            return count[k] < other.count[k];
        if (area[k] != other.area[k])
            return area[k] < other.area[k];
    }
    return false;
}

BoxPlacement::Cost BoxPlacement::cost(const QRect &box) const
{
    Cost c;
    for (const Obstacle &o : m_obstacles) {
        const qint64 covered = area(box.intersected(o.rect));
        if (covered > 0) {
            ++c.count[o.kind];
            c.area[o.kind] += covered;
        }
    }
    return c;
}

bool BoxPlacement::isClear(const QRect &frame) const
{
    return !(Cost() < cost(frame));
}

QPoint BoxPlacement::place(const QSize &frame, const QPoint &near) const
{
    const QRect screen = m_screen.isValid() ? m_screen : m_window;
    const int w = qMax(frame.width(), 1);
    const int h = qMax(frame.height(), 1);
    // The places worth trying, each coordinate on its own: the one asked
    // for, and against every edge of the window, the screen and each
    // obstacle, on either side. The free place nearest to the one asked for
    // has each coordinate either as asked or against one of those edges;
    // with the coordinates on the screen, no other place is needed.
    QVector<int> xs{near.x() - w / 2, m_window.left(), m_window.right() + 1 - w, m_window.right() + 1,
                    m_window.left() - w, screen.left(), screen.right() + 1 - w};
    QVector<int> ys{near.y() - h / 2, m_window.top(), m_window.bottom() + 1 - h, m_window.bottom() + 1,
                    m_window.top() - h, screen.top(), screen.bottom() + 1 - h};
    for (const Obstacle &o : m_obstacles) {
        xs << o.rect.right() + 1 << o.rect.left() - w;
        ys << o.rect.bottom() + 1 << o.rect.top() - h;
    }
    for (int &x : xs)
        x = bounded(x, w, screen.left(), screen.right());
    for (int &y : ys)
        y = bounded(y, h, screen.top(), screen.bottom());
    for (QVector<int> *values : {&xs, &ys}) {
        std::sort(values->begin(), values->end());
        values->erase(std::unique(values->begin(), values->end()), values->end());
    }

    // Best: the least covered; then over the window rather than beside it
    // (where the user looks); then the nearest to the place asked for.
    const auto distance = [&near, w, h](const QRect &r) {
        const qint64 dx = r.left() + w / 2 - near.x();
        const qint64 dy = r.top() + h / 2 - near.y();
        return dx * dx + dy * dy;
    };
    bool found = false;
    Cost bestCost;
    bool bestInside = false;
    qint64 bestDistance = 0;
    QPoint best = screen.topLeft();
    for (int x : qAsConst(xs)) {
        for (int y : qAsConst(ys)) {
            const QRect r(x, y, w, h);
            const Cost c = cost(r);
            const bool inside = m_window.contains(r);
            const qint64 d = distance(r);
            const bool better = !found || c < bestCost
                                || (!(bestCost < c) && (inside != bestInside ? inside : d < bestDistance));
            if (better) {
                found = true;
                bestCost = c;
                bestInside = inside;
                bestDistance = d;
                best = r.topLeft();
            }
        }
    }
    return best;
}

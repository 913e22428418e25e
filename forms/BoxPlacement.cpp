#include "BoxPlacement.h"

#include <QVector>

#include <algorithm>
#include <limits>

namespace {

// How much worse covering one pixel of each kind is: a stop is covered only
// where nothing else can be, and an open box before an ordinary command.
const qint64 kCommandWeight = 1;
const qint64 kBoxWeight = 1000;
const qint64 kFirstWeight = 1000000;

qint64 area(const QRect &rect)
{
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

void addUnique(QVector<int> *values, int value)
{
    if (!values->contains(value))
        values->append(value);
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
        m_obstacles.append({rect, first ? kFirstWeight : kCommandWeight});
}

void BoxPlacement::addOpenBox(const QRect &rect)
{
    if (!rect.isEmpty())
        m_obstacles.append({rect, kBoxWeight});
}

qint64 BoxPlacement::cost(const QRect &box) const
{
    qint64 total = 0;
    for (const Obstacle &o : m_obstacles)
        total += o.weight * area(box.intersected(o.rect));
    return total;
}

QPoint BoxPlacement::place(const QSize &frame, const QPoint &near) const
{
    const QRect screen = m_screen.isValid() ? m_screen : m_window;
    const int w = frame.width();
    const int h = frame.height();
    // The places worth trying: against every edge of the window, the screen
    // and each obstacle, and the one asked for. The best place free of
    // obstacles, if there is one, touches one of them or is the one asked for.
    QVector<int> xs;
    QVector<int> ys;
    addUnique(&xs, near.x() - w / 2);
    addUnique(&ys, near.y() - h / 2);
    for (const QRect &r : {m_window, screen}) {
        addUnique(&xs, r.left());
        addUnique(&xs, r.right() + 1 - w);
        addUnique(&ys, r.top());
        addUnique(&ys, r.bottom() + 1 - h);
    }
    addUnique(&xs, m_window.right() + 1);
    addUnique(&xs, m_window.left() - w);
    addUnique(&ys, m_window.bottom() + 1);
    addUnique(&ys, m_window.top() - h);
    for (const Obstacle &o : m_obstacles) {
        addUnique(&xs, o.rect.right() + 1);
        addUnique(&xs, o.rect.left() - w);
        addUnique(&ys, o.rect.bottom() + 1);
        addUnique(&ys, o.rect.top() - h);
    }

    // Best: the least covered; then inside the window rather than beside
    // it; then the nearest to the place asked for.
    const auto distance = [&near, w, h](const QRect &r) {
        const qint64 dx = r.left() + w / 2 - near.x();
        const qint64 dy = r.top() + h / 2 - near.y();
        return dx * dx + dy * dy;
    };
    bool found = false;
    qint64 bestCost = 0;
    bool bestInside = false;
    qint64 bestDistance = 0;
    QPoint best;
    for (int x : qAsConst(xs)) {
        for (int y : qAsConst(ys)) {
            // A box larger than the screen keeps its top left corner on it.
            const int left = qBound(screen.left(), x, qMax(screen.left(), screen.right() + 1 - w));
            const int top = qBound(screen.top(), y, qMax(screen.top(), screen.bottom() + 1 - h));
            const QRect r(left, top, w, h);
            const qint64 c = cost(r);
            const bool inside = m_window.contains(r);
            const qint64 d = distance(r);
            if (!found || c < bestCost || (c == bestCost && inside && !bestInside)
                || (c == bestCost && inside == bestInside && d < bestDistance)) {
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

#ifndef BOXPLACEMENT_H
#define BOXPLACEMENT_H

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a result box goes: rectangles in, a position out, nothing painted.
//
// A box must not lie over a command of its window (a click meant for 停止
// would land on the box), nor over another open box. It goes where the
// window shows no command, as near the place asked for as it can; where the
// window has no such room, beside the window on the screen. Only where the
// screen has no such room either does it cover something: a command marked
// first (a stop, the enable switch) only where every place covers one, then
// the fewest commands, then the fewest open boxes.
class BoxPlacement
{
public:
    // window: the window's frame; screen: the screen's available area. All
    // rectangles are in the same (global) coordinates.
    BoxPlacement(const QRect &window, const QRect &screen);

    // A command the box should not cover; first: one it must not cover
    // (a stop, the enable switch).
    void addCommand(const QRect &rect, bool first = false);
    // A box already open: boxes do not cover one another.
    void addOpenBox(const QRect &rect);

    // The top left corner of a box whose frame is `frame`, placed as near
    // as it can to having its centre at `near`. On the screen: a box larger
    // than the screen keeps its top left corner there.
    QPoint place(const QSize &frame, const QPoint &near) const;

    // Whether a box whose frame is `frame` covers nothing there.
    bool isClear(const QRect &frame) const;

private:
    enum Kind { First, Command, Box, Kinds };
    struct Obstacle {
        QRect rect;
        Kind kind;
    };
    // Of each kind, how many the box covers and how much of them.
    struct Cost {
        qint64 count[Kinds] = {};
        qint64 area[Kinds] = {};
        bool operator<(const Cost &other) const;
    };
    Cost cost(const QRect &box) const;

    QRect m_window;
    QRect m_screen;
    QList<Obstacle> m_obstacles;
};

#endif // BOXPLACEMENT_H

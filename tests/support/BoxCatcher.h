#ifndef BOXCATCHER_H
#define BOXCATCHER_H

#include <QObject>
#include <QStringList>
#include <QTimer>

// Records and closes every message box that opens while it lives, so a slot
// that shows a box with exec() returns.
class BoxCatcher : public QObject
{
public:
    BoxCatcher();

    QStringList titles;
    QStringList texts;

    // Whether the boxes from position `from` on showed `expected`, in any
    // order: boxes of work that runs side by side (a connect's and its
    // upload's) open in whichever order the work ends.
    bool showedInAnyOrder(QStringList expected, int from = 0) const;

private:
    QTimer m_timer;
};

#endif // BOXCATCHER_H

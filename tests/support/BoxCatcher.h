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

private:
    QTimer m_timer;
};

#endif // BOXCATCHER_H

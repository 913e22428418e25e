/*
 * Builds wheel events and delivers them through the application's notify, so they reach the
 * innermost child and climb to its parents as real input does.
 */
#include "TestWheel.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace TestWheel {

bool turnAt(QWidget *widget, const QPoint &at, int notches)
{
    // With no child at that point, the widget itself receives the event.
    QWidget *receiver = widget->childAt(at);
    if (!receiver)
        receiver = widget;
    const QPoint local = receiver->mapFrom(widget, at);
    // 120 is one notch's angle delta: the default of -1 notch gives -120, a turn down.
    QWheelEvent event(QPointF(local), QPointF(widget->mapToGlobal(at)), QPoint(),
                      QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    // Only a spontaneous wheel event travels up to the parents.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(receiver, &event);
    return event.isAccepted();
}

bool turn(QWidget *widget, int notches)
{
    return turnAt(widget, widget->rect().center(), notches);
}

} // namespace TestWheel

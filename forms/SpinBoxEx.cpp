#include "SpinBoxEx.h"

#include <QWheelEvent>

SpinBoxEx::SpinBoxEx(QWidget *parent)
    : QSpinBox(parent)
{
}

void SpinBoxEx::wheelEvent(QWheelEvent *event)
{
    // Swallowed: neither applied nor passed on to the scrolling parent.
    event->accept();
}

#include "ComboBoxEx.h"

#include <QWheelEvent>

ComboBoxEx::ComboBoxEx(QWidget *parent)
    : QComboBox(parent)
{
}

void ComboBoxEx::wheelEvent(QWheelEvent *event)
{
    // Swallowed: neither applied nor passed on to the scrolling parent.
    event->accept();
}

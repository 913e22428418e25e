#include "ComboBoxEx.h"

#include <QWheelEvent>

ComboBoxEx::ComboBoxEx(QWidget *parent)
    : QComboBox(parent)
{
    // Not Qt::WheelFocus: a turn of the wheel must not give the box focus
    // and with it the right to change the choice.
    setFocusPolicy(Qt::StrongFocus);
}

void ComboBoxEx::wheelEvent(QWheelEvent *event)
{
    if (hasFocus()) {
        QComboBox::wheelEvent(event);
        return;
    }
    // Swallowed: neither applied nor passed on to the scrolling parent.
    event->accept();
}

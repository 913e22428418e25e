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
    // Not ours to apply: passed on, so that the table or page under the
    // box scrolls as it does elsewhere.
    event->ignore();
}

#include "ChoiceComboBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWheelEvent>

ChoiceComboBox::ChoiceComboBox(QWidget *parent)
    : ComboBoxEx(parent)
{
    // A pick from the list comes as activated outside a step.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        if (m_stepping)
            return;
        m_stepped = false;
        emit choiceSettled(index);
    });
    // An entry set by the program is nothing the user stepped to.
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        m_stepped = m_stepping;
    });
}

void ChoiceComboBox::settle()
{
    if (!m_stepped)
        return;
    m_stepped = false;
    emit choiceSettled(currentIndex());
}

void ChoiceComboBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        settle();
        // Not taken: a dialog's default button still sees it.
        ComboBoxEx::keyPressEvent(event);
        return;
    }
    m_stepping = true;
    ComboBoxEx::keyPressEvent(event);
    m_stepping = false;
}

void ChoiceComboBox::wheelEvent(QWheelEvent *event)
{
    m_stepping = true;
    ComboBoxEx::wheelEvent(event);
    m_stepping = false;
}

void ChoiceComboBox::focusOutEvent(QFocusEvent *event)
{
    // Only the user moving on within the window settles: not the open list
    // or another popup taking the focus for a while, nor the window losing
    // it to the window manager, another window or a box.
    bool settles = false;
    switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason: {
        // The widget that takes the focus is already the application's.
        const QWidget *next = QApplication::focusWidget();
        settles = next && next != this && next->window() == window();
        break;
    }
    default:
        break;
    }
    if (settles)
        settle();
    ComboBoxEx::focusOutEvent(event);
}

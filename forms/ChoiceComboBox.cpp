#include "ChoiceComboBox.h"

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
    // The open list takes the focus for a while: no choice is made yet.
    if (event->reason() != Qt::PopupFocusReason)
        settle();
    ComboBoxEx::focusOutEvent(event);
}

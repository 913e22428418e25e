#include "SpinBoxEx.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

SpinBoxEx::SpinBoxEx(QWidget *parent)
    : QSpinBox(parent)
{
    // Not Qt::WheelFocus: a turn of the wheel must not give the box focus
    // and with it the right to change the value.
    setFocusPolicy(Qt::StrongFocus);
    // Typing is a choice of the user even when the number equals the one
    // kept behind an empty box (no valueChanged then).
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_known = true; });
}

void SpinBoxEx::setValue(int value)
{
    m_known = true;
    // QSpinBox renders the text again also when the number is unchanged.
    QSpinBox::setValue(value);
}

void SpinBoxEx::setUnknown()
{
    m_known = false;
    lineEdit()->clear();
}

bool SpinBoxEx::isKnown() const
{
    return m_known && textHoldsValue();
}

bool SpinBoxEx::textHoldsValue() const
{
    QString text = lineEdit()->text();
    int pos = 0;
    return validate(text, pos) == QValidator::Acceptable;
}

void SpinBoxEx::dropInvalidText()
{
    if (m_known && !textHoldsValue())
        setUnknown();
}

void SpinBoxEx::focusOutEvent(QFocusEvent *event)
{
    dropInvalidText();
    QSpinBox::focusOutEvent(event);
}

void SpinBoxEx::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        dropInvalidText();
    QSpinBox::keyPressEvent(event);
}

void SpinBoxEx::wheelEvent(QWheelEvent *event)
{
    if (hasFocus()) {
        QSpinBox::wheelEvent(event);
        return;
    }
    // Not ours to apply: passed on, so that the table or page under the
    // box scrolls as it does elsewhere.
    event->ignore();
}

void SpinBoxEx::stepBy(int steps)
{
    m_known = true;
    QSpinBox::stepBy(steps);
}

QString SpinBoxEx::textFromValue(int value) const
{
    return m_known ? QSpinBox::textFromValue(value) : QString();
}

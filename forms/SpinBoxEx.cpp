#include "SpinBoxEx.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

#include "TypedValue.h"

SpinBoxEx::SpinBoxEx(QWidget *parent)
    : QSpinBox(parent)
{
    // Not Qt::WheelFocus: a turn of the wheel must not give the box focus
    // and with it the right to change the value.
    setFocusPolicy(Qt::StrongFocus);
    // Typing is a choice of the user even when the number equals the one
    // kept behind an empty box (no valueChanged then).
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        m_known = true;
        m_showsTyped = m_keepTyped && !TypedValue::read(text, minimum(), maximum()).isValue();
        emit edited();
    });
}

void SpinBoxEx::setValue(int value)
{
    m_known = true;
    m_showsTyped = false;
    // QSpinBox renders the text again also when the number is unchanged.
    QSpinBox::setValue(value);
}

void SpinBoxEx::setUnknown()
{
    m_known = false;
    m_showsTyped = false;
    lineEdit()->clear();
}

bool SpinBoxEx::isKnown() const
{
    return m_known && textHoldsValue();
}

void SpinBoxEx::setKeepsTypedText(bool keep)
{
    m_keepTyped = keep;
}

QString SpinBoxEx::typedProblem() const
{
    if (!m_showsTyped)
        return QString();
    return TypedValue::read(lineEdit()->text(), minimum(), maximum()).problem();
}

QString SpinBoxEx::typedProblemMark() const
{
    if (!m_showsTyped)
        return QString();
    return TypedValue::read(lineEdit()->text(), minimum(), maximum()).mark();
}

bool SpinBoxEx::textHoldsValue() const
{
    QString text = lineEdit()->text();
    int pos = 0;
    return validate(text, pos) == QValidator::Acceptable;
}

void SpinBoxEx::dropInvalidText()
{
    if (m_keepTyped)
        return;   // the text stays as typed; typedProblem says why it is no value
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
    // A step starts from the number behind a text that was no value.
    m_showsTyped = false;
    QSpinBox::stepBy(steps);
    emit edited();
}

QString SpinBoxEx::textFromValue(int value) const
{
    if (!m_known)
        return QString();
    // The spin box renders its number after Return or leaving the box: a
    // typed text that is no value stays as the user sees it.
    if (m_showsTyped)
        return lineEdit()->displayText();
    // The plain number TypedValue reads back, in every mode: the spin box's
    // own text of INT_MIN carries group separators.
    return TypedValue::text(value);
}

int SpinBoxEx::valueFromText(const QString &text) const
{
    if (!m_keepTyped)
        return QSpinBox::valueFromText(text);
    const TypedValue typed = TypedValue::read(text, minimum(), maximum());
    return typed.isValue() ? typed.value() : value();
}

QValidator::State SpinBoxEx::validate(QString &input, int &pos) const
{
    if (!m_keepTyped)
        return QSpinBox::validate(input, pos);
    // Never Invalid: a keystroke the box cannot take is shown all the same.
    return TypedValue::read(input, minimum(), maximum()).isValue() ? QValidator::Acceptable
                                                                   : QValidator::Intermediate;
}

void SpinBoxEx::fixup(QString &input) const
{
    // The spin box's own fixup drops group separators: "1,000" would
    // become 1000, a number the user did not type.
    if (!m_keepTyped)
        QSpinBox::fixup(input);
}

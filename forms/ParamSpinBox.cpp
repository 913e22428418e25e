#include "ParamSpinBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>

#include "TypedValue.h"

namespace {
const char *const Context = "ParamSpinBox";
}

ParamSpinBox::ParamSpinBox(QWidget *parent)
    : SpinBoxEx(parent)
{
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) { takeTypedText(text); });
}

QString ParamSpinBox::problem(const QString &text, int min, int max, int *value)
{
    // What the text is, by the rule of every editor; the words are the
    // table's own.
    const TypedValue typed = TypedValue::read(text, min, max);
    switch (typed.kind()) {
    case TypedValue::Empty:
        return QCoreApplication::translate(Context, "未输入数值");
    case TypedValue::NotWhole:
        return QCoreApplication::translate(Context, "不是整数");
    case TypedValue::AboveMax:
        return QCoreApplication::translate(Context, "大于最大值 %1").arg(max);
    case TypedValue::BelowMin:
        return QCoreApplication::translate(Context, "小于最小值 %1").arg(min);
    case TypedValue::Value:
        break;
    }
    if (value)
        *value = typed.value();
    return QString();
}

void ParamSpinBox::setValue(int value)
{
    m_typedSet = false;
    SpinBoxEx::setValue(value);
    showProblem();
}

void ParamSpinBox::setUnknown()
{
    m_typedSet = false;
    SpinBoxEx::setUnknown();
    showProblem();
}

QString ParamSpinBox::typedProblem() const
{
    if (!m_typedSet || lineEdit()->text() != m_typed)
        return QString();
    return problem(m_typed, minimum(), maximum());
}

QValidator::State ParamSpinBox::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos)
    // Never Invalid: every keystroke stays; only a value is Acceptable.
    return problem(input, minimum(), maximum()).isEmpty() ? QValidator::Acceptable
                                                          : QValidator::Intermediate;
}

void ParamSpinBox::fixup(QString &input) const
{
    // Nothing is taken out or put in: "1,5" is not 15.
    Q_UNUSED(input)
}

int ParamSpinBox::valueFromText(const QString &text) const
{
    int v = value();
    problem(text, minimum(), maximum(), &v);
    return v;
}

QString ParamSpinBox::textFromValue(int value) const
{
    // The box redraws its number on focus loss, Return, show and so on:
    // the text typed stays what it shows until a value replaces it.
    if (m_typedSet && value == m_typedBase && this->value() == m_typedBase)
        return m_typed;
    return SpinBoxEx::textFromValue(value);
}

void ParamSpinBox::takeTypedText(const QString &text)
{
    m_typedSet = !problem(text, minimum(), maximum()).isEmpty();
    m_typed = text;
    m_typedBase = value();
    showProblem();
}

void ParamSpinBox::changeEvent(QEvent *event)
{
    SpinBoxEx::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_typedSet)
        showProblem();
}

void ParamSpinBox::showProblem()
{
    const QString why = typedProblem();
    setToolTip(why);
    QPalette palette = lineEdit()->palette();
    palette.setColor(QPalette::Text, why.isEmpty() ? QWidget::palette().color(QPalette::Text)
                                                   : QColor(Qt::red));
    lineEdit()->setPalette(palette);
}

void ParamSpinBox::focusOutEvent(QFocusEvent *event)
{
    // Past SpinBoxEx, which would empty a text that holds no value: this box
    // shows it, and why.
    QSpinBox::focusOutEvent(event);
}

void ParamSpinBox::keyPressEvent(QKeyEvent *event)
{
    QSpinBox::keyPressEvent(event);
}

void ParamSpinBox::stepBy(int steps)
{
    // A step goes from the number held, and shows it.
    m_typedSet = false;
    SpinBoxEx::stepBy(steps);
    showProblem();
}

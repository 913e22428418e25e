#include "ParamSpinBox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>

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
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QCoreApplication::translate(Context, "未输入数值");
    int i = 0;
    bool negative = false;
    const QChar first = t.at(0);
    if (first == QLatin1Char('-') || first == QChar(0x2212) || first == QChar(0xFF0D)) {
        negative = true;
        ++i;
    } else if (first == QLatin1Char('+')) {
        ++i;
    }
    if (i == t.size())
        return QCoreApplication::translate(Context, "不是整数");
    // Beyond every limit already; more digits only make it larger.
    qint64 magnitude = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QCoreApplication::translate(Context, "不是整数");
        if (magnitude < (qint64(1) << 40))
            magnitude = magnitude * 10 + (c.unicode() - '0');
    }
    const qint64 number = negative ? -magnitude : magnitude;
    if (number > max)
        return QCoreApplication::translate(Context, "大于最大值 %1").arg(max);
    if (number < min)
        return QCoreApplication::translate(Context, "小于最小值 %1").arg(min);
    if (value)
        *value = int(number);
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

#include "SegmentSpinBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>

#include "TypedValue.h"

SegmentSpinBox::SegmentSpinBox(QWidget *parent)
    : SpinBoxEx(parent)
{
}

SegmentSpinBox::Reading SegmentSpinBox::read(const QString &text, qint64 min, qint64 max)
{
    // The rule of every editor.
    const TypedValue typed = TypedValue::read(text, min, max);
    Reading r;
    r.value = typed.number();
    switch (typed.kind()) {
    case TypedValue::Empty:
        r.kind = Text::Empty;
        break;
    case TypedValue::Value:
        r.kind = Text::Value;
        break;
    case TypedValue::NotWhole:
        r.kind = Text::NotWhole;
        break;
    case TypedValue::BelowMin:
    case TypedValue::AboveMax:
        r.kind = Text::OutOfRange;
        break;
    }
    return r;
}

SegmentSpinBox::Reading SegmentSpinBox::reading() const
{
    return read(lineEdit()->text(), minimum(), maximum());
}

QValidator::State SegmentSpinBox::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos)
    // Never Invalid: the editor keeps every keystroke.
    return read(input, minimum(), maximum()).kind == Text::Value ? QValidator::Acceptable
                                                                  : QValidator::Intermediate;
}

int SegmentSpinBox::valueFromText(const QString &text) const
{
    const Reading r = read(text, minimum(), maximum());
    return r.kind == Text::Value ? int(r.value) : value();
}

void SegmentSpinBox::fixup(QString &input) const
{
    // Nothing is made of text that is no value: dropping a comma would turn
    // "1,5" into 15.
    Q_UNUSED(input)
}

QString SegmentSpinBox::textFromValue(int value) const
{
    // Empty while the box holds no value; else TypedValue's text.
    return SpinBoxEx::textFromValue(value).isEmpty() ? QString() : TypedValue::text(value);
}

template <typename Step>
void SegmentSpinBox::keepTyped(Step step)
{
    const QString typed = lineEdit()->text();
    const Text kind = read(typed, minimum(), maximum()).kind;
    step();
    if ((kind == Text::NotWhole || kind == Text::OutOfRange) && lineEdit()->text() != typed)
        lineEdit()->setText(typed);
}

void SegmentSpinBox::focusOutEvent(QFocusEvent *event)
{
    // Not SpinBoxEx's: that one empties a box whose text is no value.
    keepTyped([this, event] { QSpinBox::focusOutEvent(event); });
}

void SegmentSpinBox::keyPressEvent(QKeyEvent *event)
{
    // Return puts the last value back; every other key edits or steps.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        keepTyped([this, event] { QSpinBox::keyPressEvent(event); });
    else
        QSpinBox::keyPressEvent(event);
}

void SegmentSpinBox::showEvent(QShowEvent *event)
{
    keepTyped([this, event] { QSpinBox::showEvent(event); });
}

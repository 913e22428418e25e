#include "SegmentSpinBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>

#include <limits>

namespace {

// More digits than this lie beyond any 32-bit cell, and beyond qint64.
const int kMaxDigits = 18;

QString normalized(const QString &text)
{
    QString t = text.trimmed();
    // U+2212 MINUS SIGN and U+FF0D FULLWIDTH HYPHEN-MINUS mean minus.
    t.replace(QChar(0x2212), QLatin1Char('-'));
    t.replace(QChar(0xFF0D), QLatin1Char('-'));
    return t;
}

} // namespace

SegmentSpinBox::SegmentSpinBox(QWidget *parent)
    : SpinBoxEx(parent)
{
}

SegmentSpinBox::Reading SegmentSpinBox::read(const QString &text, qint64 min, qint64 max)
{
    Reading r;
    const QString t = normalized(text);
    if (t.isEmpty())
        return r;
    int start = 0;
    if (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+'))
        start = 1;
    const int digits = t.size() - start;
    bool whole = digits > 0;
    for (int i = start; i < t.size() && whole; ++i)
        whole = t.at(i) >= QLatin1Char('0') && t.at(i) <= QLatin1Char('9');
    if (!whole) {
        r.kind = Text::NotWhole;
        return r;
    }
    if (digits > kMaxDigits) {
        r.kind = Text::OutOfRange;
        r.value = t.at(0) == QLatin1Char('-') ? std::numeric_limits<qint64>::min()
                                              : std::numeric_limits<qint64>::max();
        return r;
    }
    r.value = t.toLongLong();
    r.kind = r.value >= min && r.value <= max ? Text::Value : Text::OutOfRange;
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
    // Empty while the box holds no value.
    return SpinBoxEx::textFromValue(value).isEmpty() ? QString() : QString::number(value);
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

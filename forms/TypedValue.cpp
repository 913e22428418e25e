/*
 * Turns typed text into a TypedValue by trimming it, accepting one leading sign (an ASCII plus or
 * any of three minus forms), requiring only ASCII digits after it, and comparing the parsed number
 * with min..max. The raw text and the limits are stored so that problem() can quote them later.
 * mark() and problem() turn the kind that read() chose into a short and a full translated reason.
 */
#include "TypedValue.h"

#include <QChar>

namespace {

bool isMinus(QChar c)
{
    return c == QLatin1Char('-') || c == QChar(0x2212) || c == QChar(0xFF0D);
}

} // namespace

TypedValue TypedValue::read(const QString &text, qint64 min, qint64 max)
{
    TypedValue t;
    t.m_text = text;
    t.m_min = min;
    t.m_max = max;
    const QString s = text.trimmed();
    if (s.isEmpty())
        return t;

    int start = 0;
    bool negative = false;
    if (isMinus(s.at(0)) || s.at(0) == QLatin1Char('+')) {
        negative = isMinus(s.at(0));
        start = 1;
    }
    // A lone sign such as "-" or "+" is NotWhole, not Empty.
    if (start == s.size()) {
        t.m_kind = NotWhole;
        return t;
    }
    // ASCII digits only: QChar::isDigit would take other scripts' digits,
    // which toLongLong does not read.
    for (int i = start; i < s.size(); ++i) {
        const ushort c = s.at(i).unicode();
        if (c < '0' || c > '9') {
            t.m_kind = NotWhole;
            return t;
        }
    }
    bool ok = false;
    // The sign is stripped before parsing, so "-9223372036854775808" overflows as a magnitude and
    // counts as BelowMin even though that value fits in qint64.
    const qint64 magnitude = s.mid(start).toLongLong(&ok);
    if (!ok) {
        // More digits than any register holds.
        t.m_kind = negative ? BelowMin : AboveMax;
        return t;
    }
    t.m_value = negative ? -magnitude : magnitude;
    // For read(" -5 ", 0, 10) the value -5 is below 0, so the kind is BelowMin and number() still
    // gives -5.
    if (t.m_value < min)
        t.m_kind = BelowMin;
    else if (t.m_value > max)
        t.m_kind = AboveMax;
    else
        t.m_kind = Value;
    return t;
}

QString TypedValue::text(qint64 value)
{
    return QString::number(value);
}

QString TypedValue::mark() const
{
    switch (m_kind) {
    case NotWhole:
        return tr("不是整数");
    case BelowMin:
    case AboveMax:
        return tr("超出范围");
    default:
        return QString();
    }
}

QString TypedValue::problem() const
{
    const QString shown = m_text.trimmed();
    switch (m_kind) {
    case NotWhole:
        return tr("“%1”不是整数，不会写入").arg(shown);
    case BelowMin:
    case AboveMax:
        return tr("“%1”超出范围 %2..%3，不会写入").arg(shown).arg(m_min).arg(m_max);
    default:
        return QString();
    }
}

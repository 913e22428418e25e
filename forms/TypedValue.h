#ifndef TYPEDVALUE_H
#define TYPEDVALUE_H

#include <QCoreApplication>
#include <QString>

// What a text the user typed stands for in an editor limited to min..max:
// a whole number inside the limits, nothing (empty), or no value, with the
// reason. Only a plain whole number is a value: a decimal point, a group
// separator or any other character makes the text no value rather than
// another number. The minus forms an input method or a paste gives (U+2212,
// the full-width minus) count as minus.
//
// The one rule of every number editor (the parameter table, the pages' rows,
// the segment cells), and text() the one way they show a value, so that what
// an editor shows always reads back as the value it holds.
class TypedValue
{
    Q_DECLARE_TR_FUNCTIONS(TypedValue)
public:
    enum Kind { Empty, Value, NotWhole, BelowMin, AboveMax };

    static TypedValue read(const QString &text, qint64 min, qint64 max);

    Kind kind() const { return m_kind; }
    bool isValue() const { return m_kind == Value; }
    // The number; meaningful only for Value.
    int value() const { return int(m_value); }
    // The number also when beyond the limits (0 for more digits than any
    // register holds, and for Empty and NotWhole).
    qint64 number() const { return m_value; }
    // Whether the text is something the user typed that is no value (not
    // merely empty).
    bool isProblem() const { return m_kind != Empty && m_kind != Value; }
    // A few words for the editor's mark ("超出范围", "不是整数"); empty
    // unless isProblem().
    QString mark() const;
    // The sentence for its tool tip, with the text and the limits.
    QString problem() const;

    // The text an editor shows for a value: plain digits after a minus, no
    // group separator (the spin box's own text of -2147483648 carries them,
    // and would read back as no value).
    static QString text(qint64 value);

private:
    Kind m_kind = Empty;
    qint64 m_value = 0;
    QString m_text;
    qint64 m_min = 0;
    qint64 m_max = 0;
};

#endif // TYPEDVALUE_H

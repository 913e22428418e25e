#include "OptionList.h"

#include <QSet>

namespace {

// The number an entry begins with; false when it begins with no digit.
bool leadingNumber(const QString &text, int *value)
{
    const QString t = text.trimmed();
    int end = 0;
    while (end < t.size() && t.at(end).isDigit() && t.at(end).unicode() < 128)
        ++end;
    if (end == 0 || end > 9)
        return false;
    // "10x" is a number followed by its text; "12" alone is a bare number too.
    *value = t.left(end).toInt();
    return true;
}

} // namespace

OptionList::OptionList(const QStringList &texts)
    : m_texts(texts)
{
    QVector<int> numbers;
    QSet<int> seen;
    bool numbered = !texts.isEmpty();
    for (const QString &t : texts) {
        int v = 0;
        if (!leadingNumber(t, &v) || seen.contains(v)) {
            numbered = false;
            break;
        }
        seen.insert(v);
        numbers.append(v);
    }
    m_numbered = numbered;
    if (numbered) {
        m_values = numbers;
    } else {
        m_values.resize(texts.size());
        for (int i = 0; i < texts.size(); ++i)
            m_values[i] = i;
    }
}

OptionList OptionList::fromCell(const QString &cell)
{
    if (cell.isEmpty())
        return OptionList();
    return OptionList(cell.split(QLatin1Char('|')));
}

int OptionList::valueAt(int index) const
{
    return index >= 0 && index < m_values.size() ? m_values.at(index) : -1;
}

int OptionList::indexOf(int value) const
{
    return m_values.indexOf(value);
}

#ifndef OPTIONLIST_H
#define OPTIONLIST_H

#include <QString>
#include <QStringList>
#include <QVector>

// The entries of a choice parameter and the value each stands for. Where every
// entry begins with its own number ("0-自发脉冲|1-开环|3-角位闭环") the value is
// that number, so a list with gaps still maps to the drive's values; any other
// list maps each entry to its position, counted from 0.
class OptionList
{
public:
    OptionList() = default;
    explicit OptionList(const QStringList &texts);
    // A catalogue cell: entries separated by "|"; an empty cell has none.
    static OptionList fromCell(const QString &cell);

    int count() const { return m_texts.size(); }
    bool isEmpty() const { return m_texts.isEmpty(); }
    bool numbered() const { return m_numbered; }
    QStringList texts() const { return m_texts; }

    // The value of an entry; -1 for an index outside the list.
    int valueAt(int index) const;
    // The entry that carries a value; -1 when none does.
    int indexOf(int value) const;
    bool contains(int value) const { return indexOf(value) >= 0; }

private:
    QStringList m_texts;
    QVector<int> m_values;
    bool m_numbered = false;
};

#endif // OPTIONLIST_H

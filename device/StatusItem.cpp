#include "StatusItem.h"

#include "StatusLabel.h"

#include <limits>

StatusItem::StatusItem(QString name, QString options)
    : m_name(name)
{
    m_label = new StatusLabel();
    m_label->setParts(name, QStringLiteral("null"), true);
    // An option text without "|" is a plain description, not a list of names.
    if (!options.isEmpty() && options.contains("|"))
        m_valueNames = options.split("|", Qt::KeepEmptyParts);
    // Until told otherwise, room for any value.
    reserveRoom(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

QLabel *StatusItem::label() const
{
    return m_label;
}

QString StatusItem::name() const
{
    return m_name;
}

QStringList StatusItem::valueNames() const
{
    return m_valueNames;
}

void StatusItem::setRange(int lowest, int highest)
{
    reserveRoom(lowest, highest);
}

void StatusItem::reserveRoom(int lowest, int highest)
{
    // A value without a name shows as a number.
    QStringList shown = m_valueNames;
    shown << QStringLiteral("null") << QString::number(lowest) << QString::number(highest);
    m_label->setValueRoom(shown);
}

void StatusItem::setValue(int value)
{
    if (value >= 0 && value < m_valueNames.size())
        m_label->setParts(m_name, m_valueNames.at(value));
    else
        m_label->setParts(m_name, QString::number(value));
}

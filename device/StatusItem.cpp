#include "StatusItem.h"

#include "StatusLabel.h"

StatusItem::StatusItem(QString name, QString options)
    : m_name(name)
{
    m_label = new StatusLabel();
    m_label->setParts(name, QStringLiteral("null"));
    // An option text without "|" is a plain description, not a list of names.
    if (!options.isEmpty() && options.contains("|"))
        m_valueNames = options.split("|", Qt::KeepEmptyParts);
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

void StatusItem::setValue(int value)
{
    if (value >= 0 && value < m_valueNames.size())
        m_label->setParts(m_name, m_valueNames.at(value));
    else
        m_label->setParts(m_name, QString::number(value));
}

/*
 * Wraps one StatusLabel for a status-bar value. The constructor hands the label the whole name and
 * its catalogue short form and shows the placeholder. setRange picks the widest of the range
 * limits and of any option names the range reaches, and the label uses it to decide whether whole
 * names fit. setValue shows an option name when the value indexes one, else the plain number.
 */
#include "StatusItem.h"

#include "StatusLabel.h"

#include <QCoreApplication>
#include <QFontMetrics>

StatusItem::StatusItem(QString name, QString options)
    : m_name(name)
{
    m_label = new StatusLabel();
    const QString shortForm = shortName(name);
    m_label->setName(name, shortForm);
    // No value yet: a dash, which reads the same in either language.
    m_label->setValue(placeholder(), true);
    // An option text without "|" is a plain description, not a list of names.
    if (!options.isEmpty() && options.contains("|"))
        m_valueNames = options.split("|", Qt::KeepEmptyParts);
}

QString StatusItem::placeholder()
{
    return QStringLiteral("-");
}

QString StatusItem::shortName(const QString &name)
{
    if (name.isEmpty())
        return QString();
    const QByteArray key = name.toUtf8();
    const QString translated = QCoreApplication::translate("StatusShortNames", key.constData());
    // Without an entry the lookup gives the name back.
    return translated == name ? QString() : translated;
}

void StatusItem::setRange(int min, int max)
{
    QStringList texts{QString::number(min), QString::number(max)};
    // Option names are indexed from 0, so negative values bring none: with min -5, max 3 and six
    // names, names 0 to 3 are measured beside "-5" and "3".
    for (int value = qMax(0, min); value <= max && value < m_valueNames.size(); ++value)
        texts << m_valueNames.at(value);
    QString widest;
    const QFontMetrics metrics = m_label->fontMetrics();
    for (const QString &text : qAsConst(texts))
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest))
            widest = text;
    m_label->setWidestValue(widest);
}

QLabel *StatusItem::label() const
{
    return m_label;
}

QString StatusItem::name() const
{
    return m_name;
}

QString StatusItem::shownName() const
{
    return m_label->shownName();
}

QStringList StatusItem::valueNames() const
{
    return m_valueNames;
}

void StatusItem::setValue(int value)
{
    // A value past the last name, or any value when the option text gave no list, shows as its
    // number.
    if (value >= 0 && value < m_valueNames.size())
        m_label->setValue(m_valueNames.at(value));
    else
        m_label->setValue(QString::number(value));
}

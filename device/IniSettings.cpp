#include "IniSettings.h"

#include <QSettings>

IniSettings::IniSettings(QString path)
    : m_path(path)
{
}

QString IniSettings::read(QString key)
{
    QSettings settings(m_path, QSettings::IniFormat);
    return settings.value(key).toString();
}

void IniSettings::write(QString key, QString value)
{
    QSettings settings(m_path, QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}

#include "IniSettings.h"

#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QVariant>

IniSettings::IniSettings(QString path)
    : m_path(path)
{
}

QString IniSettings::read(QString key)
{
    QSettings settings(m_path, QSettings::IniFormat);
    return settings.value(key).toString();
}

bool IniSettings::write(QString key, QString value, QString *error)
{
    return write(QList<QPair<QString, QString>>{qMakePair(key, value)}, error);
}

bool IniSettings::write(const QList<QPair<QString, QString>> &values, QString *error)
{
    QSettings settings(m_path, QSettings::IniFormat);
    // QSettings replaces the file through a temporary one, so a failed sync
    // leaves it as it was.
    QList<QPair<QString, QVariant>> earlier;
    for (const auto &v : values) {
        earlier.append(qMakePair(v.first, settings.contains(v.first) ? settings.value(v.first) : QVariant()));
        settings.setValue(v.first, v.second);
    }
    settings.sync();
    // A file that does not parse well still takes the values (FormatError).
    if (settings.status() != QSettings::AccessError)
        return true;
    // QSettings keeps values it could not store in its cache of the file for
    // the rest of the run: every later read would give them, and they would
    // be gone at the next start. Put back what the file holds.
    for (const auto &e : earlier) {
        if (e.second.isValid())
            settings.setValue(e.first, e.second);
        else
            settings.remove(e.first);
    }
    if (error)
        *error = whyNotWritten(values);
    return false;
}

QString IniSettings::whyNotWritten(const QList<QPair<QString, QString>> &values) const
{
    // The same way QSettings writes: a temporary file beside the target. It
    // is discarded, never committed.
    QSaveFile trial(m_path);
    if (!trial.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return trial.errorString();
    // The folder takes a new file: then the write itself failed, as for want
    // of room. Try about as much as the file would have held.
    QByteArray bytes;
    QFile current(m_path);
    if (current.open(QIODevice::ReadOnly))
        bytes = current.readAll();
    for (const auto &v : values)
        bytes += "\n" + v.first.toUtf8() + "=" + v.second.toUtf8() + "\n";
    // A short write is no error yet; the next one tells why.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = trial.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    const QString why = written < bytes.size() ? trial.errorString() : QString();
    trial.cancelWriting();
    return why;
}

#ifndef INISETTINGS_H
#define INISETTINGS_H

#include <QList>
#include <QPair>
#include <QString>

// Reads and writes one INI file. Each call opens the file, does its work and
// closes it again, so writes are on disk when write() returns and reads see
// every earlier write, from any part of the program.
class IniSettings
{
public:
    explicit IniSettings(QString path);

    // The value as text; empty when the key or the file is missing.
    QString read(QString key);

    // Stores the value. The file is replaced whole or not at all; false
    // when it could not be written (the reason in *error), and then later
    // reads give what the file holds, not the value that was lost.
    bool write(QString key, QString value, QString *error = nullptr);
    // Several values in one write: all are stored, or none.
    bool write(const QList<QPair<QString, QString>> &values, QString *error = nullptr);

private:
    // Why the file cannot take the values, as far as a trial write can
    // tell; empty when it cannot tell.
    QString whyNotWritten(const QList<QPair<QString, QString>> &values) const;

    QString m_path;
};

#endif // INISETTINGS_H

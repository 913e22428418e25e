#ifndef INISETTINGS_H
#define INISETTINGS_H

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
    void write(QString key, QString value);

private:
    QString m_path;
};

#endif // INISETTINGS_H

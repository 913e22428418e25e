/*
 * Builds paths in the test program's own folder and copies resource catalogues there.
 */
#include "TestFiles.h"

#include <QCoreApplication>
#include <QFile>

namespace TestFiles {

QString besideProgram(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
}

QString settingsPath()
{
    return besideProgram(QStringLiteral("setup.ini"));
}

bool copyCatalogue(const QString &name)
{
    const QString target = besideProgram(name);
    // Removing first lets the copy succeed, since QFile::copy does not overwrite an existing file.
    QFile::remove(target);
    if (!QFile::copy(QStringLiteral(":/csv/") + name, target))
        return false;
    return QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace TestFiles

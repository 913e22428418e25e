#ifndef TESTFILES_H
#define TESTFILES_H

#include <QString>

// The files a test keeps beside its program: the program reads setup.ini and
// its catalogues from its own folder, and every test runs in a folder of its own.
namespace TestFiles {

QString besideProgram(const QString &name);

// setup.ini beside the program.
QString settingsPath();

// Copies the built catalogue :/csv/<name> beside the program, replacing an
// earlier copy, and makes it writable (resource copies come read-only and the
// program saves into the catalogue).
bool copyCatalogue(const QString &name);

} // namespace TestFiles

#endif // TESTFILES_H

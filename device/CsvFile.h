#ifndef CSVFILE_H
#define CSVFILE_H

#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated text files without quoting: catalogues, parameter exports,
// multi-segment tables. The files are GBK with CR LF line ends, byte-compatible
// with those the Windows program reads and writes.
class CsvFile
{
public:
    // Every line, header included, split at every comma (empty cells kept).
    // LF and CR LF files alike; an unreadable file gives an empty list.
    QList<QStringList> read(QString fileName);

    // One line per row, cells joined with ",", CR LF line ends. An empty file
    // name does nothing. Returns false when the file could not be written.
    bool write(QString fileName, QList<QStringList> rows);
};

#endif // CSVFILE_H

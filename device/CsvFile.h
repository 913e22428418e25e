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

    // As read, for a file the user brings back (a parameter export, a
    // segment table): a leading UTF-8 byte-order mark, which editors add
    // when they save, is skipped. Ids and values are ASCII in either code.
    QList<QStringList> readImport(QString fileName);

    // One line per row, cells joined with ",", CR LF line ends. The file is
    // written whole or not at all: an earlier file stays as it was unless
    // the new one is complete. An empty file name does nothing. Returns
    // false when the file could not be written, with the reason in *error.
    bool write(QString fileName, QList<QStringList> rows, QString *error = nullptr);

private:
    QList<QStringList> readRows(const QString &fileName, bool skipUtf8Mark);
};

#endif // CSVFILE_H

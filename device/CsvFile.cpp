#include "CsvFile.h"

#include <QDebug>
#include <QFile>
#include <QTextCodec>
#include <QTextStream>

namespace {

// The Windows program reads and writes these files in the system code page,
// GBK on the Chinese Windows it serves. The locale codec here is UTF-8 and
// must stay so (file names), so the files name their codec themselves.
QTextCodec *fileCodec()
{
    QTextCodec *codec = QTextCodec::codecForName("GBK");
    return codec ? codec : QTextCodec::codecForLocale();
}

} // namespace

QList<QStringList> CsvFile::read(QString fileName)
{
    QList<QStringList> rows;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Cannot open file for reading: " << file.errorString();
        return rows;
    }
    QTextStream in(&file);
    in.setCodec(fileCodec());
    // The stream would otherwise take a leading byte-order mark for Unicode
    // and decode the file as UTF-8 or UTF-16 after all; written back as GBK,
    // its text would change. GBK bytes stay GBK bytes whatever they begin
    // with, so a read and a write give the file back as it was.
    in.setAutoDetectUnicode(false);
    while (!in.atEnd()) {
        QString line = in.readLine();
        // A lone CR can survive from files with mixed line ends.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        rows.append(line.split(QLatin1Char(','), Qt::KeepEmptyParts));
    }
    return rows;
}

bool CsvFile::write(QString fileName, QList<QStringList> rows)
{
    if (fileName.isEmpty())
        return false;
    QFile file(fileName);
    // Binary mode: the line end is CR LF on every platform.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qDebug() << "Cannot open file for writing: " << file.errorString();
        return false;
    }
    QTextStream out(&file);
    out.setCodec(fileCodec());
    for (const QStringList &row : rows)
        out << row.join(QLatin1Char(',')) << "\r\n";
    out.flush();
    const bool ok = out.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
    file.close();
    return ok && file.error() == QFileDevice::NoError;
}

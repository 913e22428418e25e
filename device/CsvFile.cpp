#include "CsvFile.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>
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
    return readRows(fileName, false);
}

QList<QStringList> CsvFile::readImport(QString fileName)
{
    return readRows(fileName, true);
}

QList<QStringList> CsvFile::readRows(const QString &fileName, bool skipUtf8Mark)
{
    QList<QStringList> rows;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Cannot open file for reading: " << file.errorString();
        return rows;
    }
    // Read as GBK, the mark's bytes would join the first id ("锘縂01.00")
    // and the first line would name no parameter.
    if (skipUtf8Mark && file.peek(3) == QByteArray("\xEF\xBB\xBF"))
        file.read(3);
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

bool CsvFile::write(QString fileName, QList<QStringList> rows, QString *error)
{
    if (fileName.isEmpty())
        return false;
    // A temporary file beside the target replaces it only once complete: a
    // write that fails part-way (a full disk) must not leave a cut-off file
    // that still parses and would later be imported as it stands.
    QSaveFile file(fileName);
    // Binary mode: the line end is CR LF on every platform. Unbuffered, so
    // that a failing write shows at once.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        qDebug() << "Cannot open file for writing: " << file.errorString();
        if (error)
            *error = file.errorString();
        return false;
    }
    QString text;
    for (const QStringList &row : rows)
        text += row.join(QLatin1Char(',')) + QLatin1String("\r\n");
    const QByteArray bytes = fileCodec()->fromUnicode(text);
    // A short write is no error yet; the next one tells why (a full disk).
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    if (written < bytes.size()) {
        const QString why = file.errorString();
        qDebug() << "Cannot write file: " << why;
        if (error)
            *error = why;
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qDebug() << "Cannot write file: " << file.errorString();
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

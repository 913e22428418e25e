// Comma-separated files (GBK, CR LF) and the parameter record built from a row.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include "CsvFile.h"
#include "ParamMeta.h"
#include "PublicInfo.h"
#include "TestGuard.h"

namespace {

// Encodes text to GBK bytes, the form in which the tests expect CsvFile to read and write files.
QByteArray gbk(const QString &text)
{
    return QTextCodec::codecForName("GBK")->fromUnicode(text);
}

// Fails when the file cannot be opened or fewer bytes are written than given.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(bytes) == bytes.size();
}

// A failed open gives an empty array, the same result as an empty file.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_CsvFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestGuard::install(); }

    void readSplitsLines_data();
    void readSplitsLines();
    void readDecodesGbk();
    void readIsGbkWhateverItBeginsWith_data();
    void readIsGbkWhateverItBeginsWith();
    void writeIsGbkWithCrLf();
    void roundTrip();
    void unusableFiles();

    void recordCells();
    void numericCells_data();
    void numericCells();
};

void tst_CsvFile::readSplitsLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QStringList>>("rows");

    // The same three rows are expected whatever line end is used, including a missing final one.
    const QList<QStringList> basic{{"Id", "Min", "Max"}, {"G01.00", "", "5"}, {"G01.01", "-200", ""}};
    // The empty trailing cell of the last line is kept as "".
    QTest::newRow("CR LF") << QByteArray("Id,Min,Max\r\nG01.00,,5\r\nG01.01,-200,\r\n") << basic;
    QTest::newRow("LF") << QByteArray("Id,Min,Max\nG01.00,,5\nG01.01,-200,\n") << basic;
    QTest::newRow("no final line end") << QByteArray("Id,Min,Max\r\nG01.00,,5\r\nG01.01,-200,") << basic;
    QTest::newRow("empty line in the middle")
        << QByteArray("a,b\r\n\r\nc\r\n") << QList<QStringList>{{"a", "b"}, {""}, {"c"}};
    QTest::newRow("only commas") << QByteArray(",,\r\n") << QList<QStringList>{{"", "", ""}};
    // An empty file gives no rows at all, not one empty row.
    QTest::newRow("empty file") << QByteArray() << QList<QStringList>{};
}

void tst_CsvFile::readSplitsLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QStringList>, rows);
    // The temporary directory and its files are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath("t.csv");
    QVERIFY(writeBytes(path, bytes));
    QCOMPARE(CsvFile().read(path), rows);
}

void tst_CsvFile::readDecodesGbk()
{
    // File names are UTF-8 here; the content is GBK.
    QTemporaryDir dir;
    // The non-ASCII file name checks that the path and the content are decoded separately.
    const QString path = dir.filePath(QStringLiteral("参数_表.csv"));
    QVERIFY(writeBytes(path, gbk(QStringLiteral("G01,主要调试参数,G01.00,运行模式选择,0-自发脉冲|1-开环\r\n"))));
    const QList<QStringList> rows = CsvFile().read(path);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0), (QStringList{"G01", QStringLiteral("主要调试参数"), "G01.00",
                                      QStringLiteral("运行模式选择"), QStringLiteral("0-自发脉冲|1-开环")}));
}

void tst_CsvFile::readIsGbkWhateverItBeginsWith_data()
{
    // The files are GBK. Bytes that would open a Unicode file mean nothing
    // special: the read must not switch codecs on them, and writing back
    // what was read must give the same bytes wherever GBK can hold them.
    QTest::addColumn<QByteArray>("bytes");
    // These first lines are expected as extra rows ahead of rows, and are left out of the
    // round-trip comparison.
    QTest::addColumn<int>("skip");   // leading lines that are not GBK
    QTest::addColumn<QList<QStringList>>("rows");

    const QByteArray body = gbk(QStringLiteral("G01.00,运行模式选择\r\nG01.01,300\r\n"));
    const QList<QStringList> bodyRows{{"G01.00", QStringLiteral("运行模式选择")}, {"G01.01", "300"}};
    QTest::newRow("GBK") << body << 0 << bodyRows;

    // EF BB BF is a UTF-8 mark, but also GBK text: 锘 and the lead byte of 縎.
    const QByteArray likeUtf8 = gbk(QStringLiteral("锘縎elected,主要调试参数\r\n")) + body;
    // Checks that the encoded test text really starts with these bytes, so the row tests what its
    // name says.
    QVERIFY(likeUtf8.startsWith("\xEF\xBB\xBF"));
    QTest::newRow("GBK that begins like a UTF-8 mark")
        << likeUtf8 << 0
        << QList<QStringList>{{QStringLiteral("锘縎elected"), QStringLiteral("主要调试参数")}} + bodyRows;
    // A mark an editor put in front: its bytes are kept as GBK text, so the
    // file is written back as it came.
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBFId,Value\r\n") + body << 0
                                << QList<QStringList>{{QStringLiteral("锘縄d"), "Value"}} + bodyRows;

    // FF and FE FF are no GBK: that line cannot come back, the rest must.
    QTest::newRow("UTF-16 LE mark") << QByteArray("\xFF\xFE\r\n") + body << 1 << bodyRows;
    QTest::newRow("UTF-16 BE mark") << QByteArray("\xFE\xFF\r\n") + body << 1 << bodyRows;
    // The explicit length keeps the two zero bytes, which the plain char-pointer constructor would
    // stop at.
    QTest::newRow("UTF-32 LE mark") << QByteArray("\xFF\xFE\x00\x00\r\n", 6) + body << 1 << bodyRows;
}

void tst_CsvFile::readIsGbkWhateverItBeginsWith()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, skip);
    QFETCH(QList<QStringList>, rows);
    QTemporaryDir dir;
    const QString path = dir.filePath("in.csv");
    QVERIFY(writeBytes(path, bytes));

    const QList<QStringList> read = CsvFile().read(path);
    // The undecodable lines still count as rows, so the totals must match too.
    QCOMPARE(read.size(), skip + rows.size());
    QCOMPARE(read.mid(skip), rows);

    const QString back = dir.filePath("back.csv");
    QVERIFY(CsvFile().write(back, read));
    const QByteArray written = readBytes(back);
    // Without an undecodable line, writing back must reproduce every byte, including a leading
    // UTF-8 mark.
    if (skip == 0) {
        QCOMPARE(written, bytes);
    } else {
        const QByteArray lines = "\r\n";
        // Otherwise only what follows the first CR LF is compared. For "\xFF\xFE\r\n" plus body,
        // that is body on both sides.
        QCOMPARE(written.mid(written.indexOf(lines) + 2), bytes.mid(bytes.indexOf(lines) + 2));
    }
}

void tst_CsvFile::writeIsGbkWithCrLf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    QVERIFY(CsvFile().write(path, {{"G15.01", QStringLiteral("给定位置"), ""}, {"G01.01", "300"}}));
    // An empty last cell is written as a trailing comma, and every row ends in CR LF.
    QCOMPARE(readBytes(path), gbk(QStringLiteral("G15.01,给定位置,\r\nG01.01,300\r\n")));

    // Writing replaces the old content, and keeps the file's permissions
    // (it is a new file, renamed over the old one).
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(path, permissions));
    QVERIFY(CsvFile().write(path, {{"x"}}));
    QCOMPARE(readBytes(path), QByteArray("x\r\n"));
    // The user bits are masked out and only the owner and group bits are compared with what was
    // set.
    QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), permissions);
    // Checks that writing leaves no temporary or backup file beside the target.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.csv"});
}

void tst_CsvFile::roundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("rt.csv");
    // Includes an all-empty row and a cell ending in a blank, both of which must come back
    // unchanged.
    const QList<QStringList> rows{{"Selected", "GroupNo", "GroupName"},
                                  {"TRUE", "G02", QStringLiteral("主要功能参数")},
                                  {"", "", ""},
                                  {QStringLiteral("0-报警|1-到位|2-刹车"), "0-ALM|1-PEND|2-BRK "}};
    QVERIFY(CsvFile().write(path, rows));
    QCOMPARE(CsvFile().read(path), rows);
}

void tst_CsvFile::unusableFiles()
{
    QTemporaryDir dir;
    QVERIFY(CsvFile().read(dir.filePath("missing.csv")).isEmpty());
    // Reading a directory also gives no rows rather than an error value.
    QVERIFY(CsvFile().read(dir.path()).isEmpty());   // a directory

    QVERIFY(!CsvFile().write(QString(), {{"a"}}));
    QVERIFY(!CsvFile().write(dir.filePath("no/such/dir/x.csv"), {{"a"}}));
    // A failed write must not leave a partial file behind.
    QVERIFY(!QFile::exists(dir.filePath("no/such/dir/x.csv")));
}

void tst_CsvFile::recordCells()
{
    QCOMPARE(PublicInfo::m_headerList, PublicInfo::columnNames());
    QCOMPARE(PublicInfo::m_headerList.size(), 18);

    const ParamMeta empty;
    QVERIFY(empty.m_columns.isEmpty() && empty.m_row.isEmpty() && empty.m_message.isEmpty());
    // A default record reads as value 0, address 0 and an empty id.
    QCOMPARE(empty.getValue(), 0);
    QCOMPARE(empty.getAddress(), 0);
    QVERIFY(empty.getId().isEmpty());

    // A 17-column row: no English group name; cells are taken by position.
    const QStringList row{"TRUE", "G01", QStringLiteral("主要调试参数"), "G01.01", "0x001F", QStringLiteral("名称"),
                          "Name", "", "", "100", "100", "3000", "WriteRead", "16", "2", "", ""};
    // Cells are assigned to column names by position, so m_columns gets one entry for each of the
    // 17 cells.
    ParamMeta meta(row);
    QCOMPARE(meta.m_row, row);
    QCOMPARE(meta.m_columns.size(), 17);
    QCOMPARE(meta.getId(), QString("G01.01"));
    QCOMPARE(meta.getGroupNo(), QString("G01"));
    // The address cell "0x001F" is read as hex, giving 31.
    QCOMPARE(meta.getAddress(), 0x1F);
    QCOMPARE(meta.cell("ByteNum"), QString("2"));
    QVERIFY(!meta.m_columns.contains("GroupEnName"));
    // A column the row does not reach reads as an empty cell.
    QVERIFY(meta.cell("GroupEnName").isEmpty());

    // Copies are independent values.
    ParamMeta copy = meta;
    // Changing the copy's value and message must leave meta unchanged.
    copy.setValue(7);
    copy.m_message = "x";
    QCOMPARE(meta.getValue(), 0);
    QVERIFY(meta.m_message.isEmpty());
    QCOMPARE(copy.getId(), meta.getId());

    // A row of three cells: only those columns exist.
    ParamMeta shortRow(QStringList{"TRUE", "G02", "x"});
    QCOMPARE(shortRow.m_columns.size(), 3);
    QVERIFY(shortRow.getId().isEmpty());
    QCOMPARE(shortRow.getAddress(), 0);
    QCOMPARE(shortRow.getMin(), 0);
}

void tst_CsvFile::numericCells_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<int>("expAddress");
    QTest::addColumn<int>("expLimit");
    // The address is read as hex and the limits as signed decimal: "0x001E" gives 30.
    QTest::newRow("prefixed / plain") << "0x001E" << "3000" << 30 << 3000;
    QTest::newRow("no prefix / negative") << "001E" << "-200" << 30 << -200;
    // The prefix is accepted in either case: "0X00C8" gives 200.
    QTest::newRow("upper prefix / smallest int") << "0X00C8" << "-2147483648" << 200 << int(INT_MIN);
    QTest::newRow("largest int") << "0x0011" << "2147483647" << 0x11 << int(INT_MAX);
    QTest::newRow("junk") << "addr" << "ten" << 0 << 0;
    QTest::newRow("empty") << "" << "" << 0 << 0;
    // Values beyond int range give 0, like junk and empty cells.
    QTest::newRow("out of int range") << "0x1FFFFFFFF" << "4294967296" << 0 << 0;
}

void tst_CsvFile::numericCells()
{
    QFETCH(QString, address);
    QFETCH(QString, limit);
    QFETCH(int, expAddress);
    QFETCH(int, expLimit);
    // Starts from a full-width row of header names, so every column exists and only the cells set
    // below carry numbers.
    QStringList row = PublicInfo::columnNames();
    // Positions 4, 10 and 11 are the Address, Min and Max cells; Min and Max get the same text.
    row[4] = address;
    row[10] = limit;
    row[11] = limit;
    const ParamMeta meta(row);
    QCOMPARE(meta.getAddress(), expAddress);
    QCOMPARE(meta.getMin(), expLimit);
    QCOMPARE(meta.getMax(), expLimit);
}

DRIVE_TEST_MAIN(tst_CsvFile)
#include "tst_CsvFile.moc"

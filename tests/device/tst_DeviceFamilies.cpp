// Where each drive family takes its catalogue from, and the families with the
// catalogues they are used with.

#include "CsvFile.h"
#include "DeviceBase.h"
#include "PublicInfo.h"
#include "StatusItem.h"
#include "TestDevices.h"
#include "TestFiles.h"
#include "TestGuard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTextCodec>
#include <QTimer>
#include <QtTest/QtTest>

namespace {

using TestFiles::besideProgram;

// Deletes every .csv and .txt file in the program's directory. init and cleanup both call it, so
// each test starts and ends with no catalogue beside the program, including the .txt decoy that
// firstCsvByName writes.
void removeCsvFiles()
{
    QDir dir(QCoreApplication::applicationDirPath());
    for (const QString &name : dir.entryList({"*.csv", "*.txt"}, QDir::Files))
        dir.remove(name);
}

// A catalogue row of 17 cells, as the families' files have them.
QStringList catalogueRow(const QString &id, const QString &address = "0x0020", const QString &max = "10")
{
    // The Id is cell 3, and its first three characters become cell 1 ("G05.77" gives "G05"). The
    // address is cell 4 and the Max is cell 11. catalogueFaultsAreNamed varies these to tell rows
    // apart.
    return {"TRUE", id.left(3), "组", id, address, "参数", "", "", "", "0", "0", max, "WriteRead", "16", "2", "", ""};
}

// A one-parameter catalogue whose only Id tells the files apart.
bool writeCatalogue(const QString &name, const QString &id)
{
    // The header is the first 17 of PublicInfo's column names, matching the 17 cells of
    // catalogueRow. The result is CsvFile's own success flag.
    const QList<QStringList> rows{PublicInfo::columnNames().mid(0, 17), catalogueRow(id)};
    return CsvFile().write(besideProgram(name), rows);
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written. An empty array writes 0 bytes and
    // still succeeds, which leaves the empty file that the "empty file" rows need.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

bool copyResource(const QString &resource, const QString &name)
{
    // QFile::copy fails when the target already exists, so any earlier copy is removed first.
    QFile::remove(besideProgram(name));
    return QFile::copy(resource, besideProgram(name));
}

DeviceBase *makeDevice(const QString &family)
{
    // Start-up stores the object only after its constructor has returned.
    PublicInfo::m_device = nullptr;
    // cleanup deletes m_dev but leaves PublicInfo::m_device pointing at it. Clearing it here keeps
    // the constructor from seeing the previous test's deleted object.
    DeviceBase *d = TestDevices::create(family);
    PublicInfo::m_device = d;
    return d;
}

} // namespace

// Answers every message box that opens and records its texts.
class BoxWatcher : public QObject
{
    Q_OBJECT
public:
    // Modal boxes run their own event loop, and the 20 ms timer still fires inside it. So poll
    // runs while a constructor is blocked on a box, and its accept lets construction go on.
    BoxWatcher()
    {
        connect(&m_timer, SIGNAL(timeout()), this, SLOT(poll()));
        m_timer.start(20);
    }
    QStringList seen;

private slots:
    void poll()
    {
        // Only a QMessageBox counts; any other modal widget is left open and not recorded.
        QMessageBox *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Recorded as "title|text", the same form as the expected strings in the tests.
        seen << box->windowTitle() + "|" + box->text();
        box->accept();
    }

private:
    QTimer m_timer;
};

class tst_DeviceFamilies : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void builtFamilyIgnoresFilesBeside();
    void firstCsvByName_data();
    void firstCsvByName();
    void noCsvShowsTheBoxOnce_data();
    void noCsvShowsTheBoxOnce();
    void catalogueFaultsAreNamed_data();
    void catalogueFaultsAreNamed();
    void brushlessCatalogue();
    void rFamilyCatalogue();

private:
    // Owned by the test; cleanup deletes it and resets it after each test function or data row.
    DeviceBase *m_dev = nullptr;
};

void tst_DeviceFamilies::initTestCase()
{
    TestGuard::install();
}

void tst_DeviceFamilies::init()
{
    removeCsvFiles();
}

void tst_DeviceFamilies::cleanup()
{
    delete m_dev;
    m_dev = nullptr;
    removeCsvFiles();
}

void tst_DeviceFamilies::builtFamilyIgnoresFilesBeside()
{
    // The written file holds G05.77, which the built catalogue lacks. Finding it absent shows VQ1
    // read only its resource, with 59 parameters.
    QVERIFY(writeCatalogue("a.csv", "G05.77"));
    BoxWatcher boxes;
    m_dev = makeDevice("VQ1");
    QVERIFY(boxes.seen.isEmpty());
    QCOMPARE(m_dev->m_fileName, QString(":/csv/YM系列_V1.0.csv"));
    QCOMPARE(m_dev->m_paramMetas.size(), 59);
    QVERIFY(m_dev->m_paramMetas.contains("G15.01"));
    QVERIFY(!m_dev->m_paramMetas.contains("G05.77"));
}

void tst_DeviceFamilies::firstCsvByName_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("WHD") << "WHD";
    QTest::newRow("VQR") << "VQR";
}

void tst_DeviceFamilies::firstCsvByName()
{
    QFETCH(QString, family);
    // By name, ignoring case; other files are not catalogues.
    QVERIFY(writeCatalogue("b_second.csv", "G01.02"));
    QVERIFY(writeCatalogue("A_first.CSV", "G01.01"));
    QVERIFY(writeCatalogue("0_first.txt", "G01.00"));

    BoxWatcher boxes;
    m_dev = makeDevice(family);
    QVERIFY(boxes.seen.isEmpty());
    // The chosen file has an upper-case extension, so the .csv match ignores case as well. The
    // .txt file would sort first but is passed over.
    QCOMPARE(m_dev->m_fileName, besideProgram("A_first.CSV"));
    QCOMPARE(m_dev->m_paramMetas.keys(), QStringList{"G01.01"});
}

void tst_DeviceFamilies::noCsvShowsTheBoxOnce_data()
{
    firstCsvByName_data();
}

void tst_DeviceFamilies::noCsvShowsTheBoxOnce()
{
    QFETCH(QString, family);
    BoxWatcher boxes;
    m_dev = makeDevice(family);
    QCOMPARE(boxes.seen, QStringList{"查询参数文件|没有找到参数文件"});
    QVERIFY(m_dev->m_fileName.isEmpty());
    QVERIFY(m_dev->m_paramMetas.isEmpty());

    // The object is complete all the same: pages without groups, a status
    // bar with only the spacer and the link.
    m_dev->initDeviceNode();
    // Index 2 is the page expected to hold groups; with no catalogue it has no children.
    QVERIFY(m_dev->m_rootNode.m_children.size() >= 3);
    QVERIFY(m_dev->m_rootNode.m_children.at(2).m_children.isEmpty());
    QStatusBar bar;
    m_dev->initStatusBar(&bar);
    QVERIFY(m_dev->m_statusItems.isEmpty());
    QCOMPARE(bar.findChildren<QLabel *>().size(), 1);

    // Nothing else asks again.
    m_dev->getGroupTitles();
    // Gives a box posted later by a timer time to open and be counted before the count is checked.
    QTest::qWait(100);
    QCOMPARE(boxes.seen.size(), 1);
}

void tst_DeviceFamilies::catalogueFaultsAreNamed_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("box");              // title|text, empty: none
    QTest::addColumn<QStringList>("ids");          // what the catalogue holds
    QTest::addColumn<QString>("g0001");            // its Max, when it holds G00.01

    // The header is encoded as UTF-8, while each data line is encoded as GBK. Every line ends in
    // CRLF.
    const QByteArray header = PublicInfo::columnNames().mid(0, 17).join(',').toUtf8() + "\r\n";
    auto line = [](const QString &id, const QString &address, const QString &max) {
        return QTextCodec::codecForName("GBK")->fromUnicode(catalogueRow(id, address, max).join(',')) + "\r\n";
    };
    // The box names the path with native separators, so the expected texts use them too.
    const QString path = QDir::toNativeSeparators(besideProgram("cat.csv"));
    const QString empty = "查询参数文件|参数文件中没有参数：" + path;
    const QString faults = "查询参数文件|参数文件 " + path + " 中有以下问题：\n";

    // Both families read the first CSV beside the program, so each gets the same six cases.
    for (const QString family : {"WHD", "VQR"}) {
        const QByteArray sound = header + line("G00.01", "0x0020", "10") + line("G00.02", "0x0021", "20");
        QTest::newRow(qPrintable(family + " sound")) << family << sound << QString()
                                                    << QStringList{"G00.01", "G00.02"} << "10";
        QTest::newRow(qPrintable(family + " empty file"))
            << family << QByteArray() << empty << QStringList() << "";
        QTest::newRow(qPrintable(family + " header only"))
            << family << header << empty << QStringList() << "";
        // The later row is kept, as before.
        QTest::newRow(qPrintable(family + " duplicate Id"))
            << family
            << header + line("G00.01", "0x0020", "10") + line("G00.02", "0x0021", "20")
                   + line("G00.01", "0x0030", "99")
            << faults + "编号 G00.01 重复（第 2, 4 行），采用第 4 行" << QStringList{"G00.01", "G00.02"} << "99";
        // A row cut off mid-line is kept as a parameter, lacking its last cells.
        QTest::newRow(qPrintable(family + " cut-off row"))
            << family << header + line("G00.01", "0x0020", "10") + "TRUE,G00,x,G00.02,0x0021,参"
            << faults + "第 3 行只有 6 个单元格（表头有 17 个）" << QStringList{"G00.01", "G00.02"} << "10";
        QTest::newRow(qPrintable(family + " both"))
            << family
            << header + "TRUE,G00,x,G00.01\r\n" + line("G00.02", "0x0021", "20") + line("G00.01", "0x0020", "10")
            << faults + "第 2 行只有 4 个单元格（表头有 17 个）\n编号 G00.01 重复（第 2, 4 行），采用第 4 行"
            << QStringList{"G00.01", "G00.02"} << "10";
    }
}

void tst_DeviceFamilies::catalogueFaultsAreNamed()
{
    QFETCH(QString, family);
    QFETCH(QByteArray, file);
    QFETCH(QString, box);
    QFETCH(QStringList, ids);
    QFETCH(QString, g0001);
    QVERIFY(writeBytes(besideProgram("cat.csv"), file));

    BoxWatcher boxes;
    m_dev = makeDevice(family);
    // An empty box column means no box may open at all.
    QCOMPARE(boxes.seen, box.isEmpty() ? QStringList() : QStringList{box});
    QCOMPARE(m_dev->m_fileName, besideProgram("cat.csv"));
    QCOMPARE(m_dev->m_paramMetas.keys(), ids);
    // Rows whose catalogue lacks G00.01 pass an empty Max and skip this check.
    if (!g0001.isEmpty())
        QCOMPARE(m_dev->m_paramMetas.value("G00.01").cell("Max"), g0001);
}

void tst_DeviceFamilies::brushlessCatalogue()
{
    // Copied beside the program under its own name, so it is the only CSV there and WHD takes it.
    QVERIFY(copyResource(":/csv/WHD7214QE_v1.0.csv", "WHD7214QE_v1.0.csv"));
    m_dev = makeDevice("WHD");
    QVERIFY(!m_dev->m_paramMetas.isEmpty());

    const QStringList titles = m_dev->getGroupTitles();
    // Nine groups, G00 to G08, each title starting with its code and a blank, in order.
    QCOMPARE(titles.size(), 9);
    for (int g = 0; g < titles.size(); ++g)
        QVERIFY2(titles.at(g).startsWith(QString("G0%1 ").arg(g)), qPrintable(titles.at(g)));

    QStatusBar bar;
    m_dev->initStatusBar(&bar);
    // Status items are keyed by parameter Id; this catalogue yields exactly these three.
    QCOMPARE(m_dev->m_statusItems.keys(), (QStringList{"G15.04", "G15.05", "G15.06"}));
}

void tst_DeviceFamilies::rFamilyCatalogue()
{
    QVERIFY(copyResource(":/csv/JX_485V1.0.csv", "JX_485V1.0.csv"));
    m_dev = makeDevice("VQR");

    // The first three characters are compared as strings, so every group must lie from G00 to G07
    // inclusive.
    for (const QString &title : m_dev->getGroupTitles())
        QVERIFY2(title.left(3) >= "G00" && title.left(3) <= "G07", qPrintable(title));

    QStatusBar bar;
    m_dev->initStatusBar(&bar);
    QCOMPARE(m_dev->m_statusItems.keys(),
             (QStringList{"G15.00", "G15.01", "G15.02", "G15.03", "G15.04", "G15.05", "G15.06", "G15.07",
                          "G15.08", "G15.09", "G15.10", "G15.14"}));

    // The run state names 0 and 1, the second with a trailing blank.
    StatusItem *run = m_dev->m_statusItems.value("G15.09");
    run->setValue(1);
    QCOMPARE(run->label()->text(), QString("运行状态:1-运行 "));
    // A value with no option name, 2 here, shows as the bare number.
    run->setValue(2);
    QCOMPARE(run->label()->text(), QString("运行状态:2"));
}

DRIVE_TEST_MAIN(tst_DeviceFamilies)
#include "tst_DeviceFamilies.moc"

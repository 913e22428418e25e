// The multi-segment table against a simulated drive: register layout of a
// download, upload of signed pulse counts, failed and busy reads, and the
// segment file (export of an untouched table, import clamping, short files).

#include "CsvFile.h"
#include "DeviceBase.h"
#include "DriveSimulator.h"
#include "SegmentsForm.h"
#include "SpinBoxEx.h"
#include "TestDevices.h"
#include "TestFiles.h"
#include "TestGuard.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <functional>

namespace {

const char kCatalogue[] = "VQ4418N_v1.0.csv";

// Types a path into the file dialog a slot opens and accepts it.
class DialogAnswer : public QObject
{
public:
    explicit DialogAnswer(const QString &path)
        : m_path(path)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                titles << d->windowTitle();
                if (m_path.isEmpty()) {
                    d->reject();
                } else {
                    d->findChild<QLineEdit *>("fileNameEdit")->setText(m_path);
                    static_cast<QDialog *>(d)->accept();
                }
            }
        });
        m_timer.start(20);
    }
    QStringList titles;

private:
    QString m_path;
    QTimer m_timer;
};

} // namespace

class tst_Segments : public QObject
{
    Q_OBJECT

private:
    DriveSimulator m_sim;
    DeviceBase *m_device = nullptr;
    QTemporaryDir m_dir;

    static SpinBoxEx *cell(SegmentsForm &f, int row, int column) { return f.editor(row, column); }
    static void click(SegmentsForm &f, const char *name) { f.findChild<QPushButton *>(name)->click(); }

    QString file(const QString &name) const { return m_dir.filePath(name); }

    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    void importFile(SegmentsForm &form, const QString &path)
    {
        DialogAnswer answer(path);
        click(form, "btnImport");
    }

private slots:
    void initTestCase()
    {
        TestGuard::install();
        QVERIFY(m_dir.isValid());
        QVERIFY(TestFiles::copyCatalogue(kCatalogue));
        QVERIFY(m_sim.start());
        m_device = TestDevices::createQuiet("VQR");
    }

    void cleanupTestCase() { TestDevices::release(m_device); }

    void init()
    {
        m_sim.clearFaults();
        if (!m_device->m_connected)
            QVERIFY(m_device->connectDevice(m_sim.portPath(), 115200, 1));
        m_sim.clearRequests();
    }

    void table()
    {
        SegmentsForm form;
        QCOMPARE(form.windowTitle(), QString("多段参数设置"));
        auto *t = form.findChild<QTableWidget *>("tableWidget");
        QCOMPARE(t->rowCount(), 16);
        QCOMPARE(t->columnCount(), 4);
        QCOMPARE(t->item(0, 0)->text(), QString("PT1"));
        QCOMPARE(t->item(15, 0)->text(), QString("PT16"));
        QCOMPARE(t->verticalHeaderItem(3)->text(), QString("新建行"));
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
        QCOMPARE(cell(form, 0, 1)->minimum(), std::numeric_limits<int>::min());
        QCOMPARE(cell(form, 0, 2)->maximum(), 3000);
        QCOMPARE(cell(form, 0, 3)->maximum(), 2000);
        auto *mode = form.findChild<QComboBox *>("comboBox");
        QCOMPARE(mode->count(), 2);
        QCOMPARE(mode->itemText(0), QString("0-插断功能 "));
    }

    void downloadLayout_data()
    {
        QTest::addColumn<int>("pulses");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("low");
        QTest::newRow("-1") << -1 << 0xFFFF << 0xFFFF;
        QTest::newRow("65536") << 65536 << 1 << 0;
        QTest::newRow("-100000") << -100000 << 0xFFFE << 0x7960;
        QTest::newRow("max") << 2147483647 << 0x7FFF << 0xFFFF;
        QTest::newRow("min") << int(0x80000000) << 0x8000 << 0;
    }

    void downloadLayout()
    {
        QFETCH(int, pulses);
        QFETCH(int, high);
        QFETCH(int, low);
        SegmentsForm form;
        form.findChild<QComboBox *>("comboBox")->setCurrentIndex(1);
        const int r = 5;
        cell(form, r, 1)->setValue(pulses);
        cell(form, r, 2)->setValue(1500);
        cell(form, r, 3)->setValue(200);
        click(form, "btnDownload");

        // Mode first, then four registers per segment in row order.
        const QList<QPair<int, quint16>> w = m_sim.writes();
        QCOMPARE(w.size(), 1 + 16 * 4);
        QCOMPARE(w.first(), qMakePair(0x0071, quint16(1)));
        QCOMPARE(w.at(1 + 4 * r), qMakePair(0x0090 + r, quint16(high)));
        QCOMPARE(w.at(2 + 4 * r), qMakePair(0x00A0 + r, quint16(low)));
        QCOMPARE(w.at(3 + 4 * r), qMakePair(0x00B0 + r, quint16(1500)));
        QCOMPARE(w.at(4 + 4 * r), qMakePair(0x00C0 + r, quint16(200)));

        // Uploading the same registers gives the same count back.
        cell(form, r, 1)->setValue(0);
        click(form, "btnUpload");
        QCOMPARE(cell(form, r, 1)->value(), pulses);
        QCOMPARE(cell(form, r, 2)->value(), 1500);
        QCOMPARE(form.findChild<QComboBox *>("comboBox")->currentIndex(), 1);
    }

    void uploadClampsAndKeepsFailures()
    {
        SegmentsForm form;
        m_sim.setRegister(0x0071, 0);
        for (int r = 0; r < 16; ++r) {
            m_sim.setRegister(0x0090 + r, 0);
            m_sim.setRegister(0x00A0 + r, quint16(r + 1));
            m_sim.setRegister(0x00B0 + r, quint16(5000));   // past the speed limit
            m_sim.setRegister(0x00C0 + r, quint16(100 + r));
        }
        click(form, "btnUpload");
        QCOMPARE(cell(form, 15, 1)->value(), 16);
        QCOMPARE(cell(form, 0, 2)->value(), 3000);
        QCOMPARE(cell(form, 3, 3)->value(), 103);

        // Unanswered reads leave every editor as it was.
        cell(form, 2, 1)->setValue(-42);
        m_sim.setPersistentFault(DriveSimulator::Fault::Silent);
        click(form, "btnUpload");
        m_sim.clearFaults();
        QCOMPARE(cell(form, 2, 1)->value(), -42);
        QCOMPARE(cell(form, 2, 3)->value(), 102);
        QCOMPARE(form.findChild<QComboBox *>("comboBox")->currentIndex(), 0);

        // So do reads refused while the oscilloscope holds the link.
        m_device->setModbusBusy(true);
        click(form, "btnUpload");
        m_device->setModbusBusy(false);
        QCOMPARE(cell(form, 2, 1)->value(), -42);
        QCOMPARE(cell(form, 2, 2)->value(), 3000);
        QCOMPARE(form.findChild<QComboBox *>("comboBox")->currentIndex(), 0);
    }

    // A mode read back off the list leaves the box empty, and a download
    // then writes the segments but no mode (not 0xFFFF) until one is chosen.
    void modeOffTheListIsNotWritten()
    {
        SegmentsForm form;
        QComboBox *mode = form.findChild<QComboBox *>("comboBox");
        m_sim.setRegister(0x0071, 5);
        click(form, "btnUpload");
        QCOMPARE(mode->currentIndex(), -1);
        m_sim.clearRequests();
        click(form, "btnDownload");
        QVERIFY(m_sim.writesTo(0x0071).isEmpty());
        QCOMPARE(m_sim.writes().size(), 64);
        QCOMPARE(m_sim.reg(0x0071), quint16(5));

        mode->setCurrentIndex(1);
        m_sim.clearRequests();
        click(form, "btnDownload");
        QCOMPARE(m_sim.writesTo(0x0071), QList<quint16>{1});
    }

    void nothingWhileDisconnected()
    {
        SegmentsForm form;
        cell(form, 0, 1)->setValue(99);
        m_device->disconnectDevice();
        m_sim.clearRequests();
        click(form, "btnDownload");
        click(form, "btnUpload");
        QCOMPARE(m_sim.requestCount(), 0);
        QCOMPARE(cell(form, 0, 1)->value(), 99);
    }

    void exportUntouchedTable()
    {
        SegmentsForm form;
        const QString path = file("untouched.csv");
        {
            DialogAnswer answer(path);
            click(form, "btnExport");
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("0,0,0\r\n").repeated(16));
    }

    void exportImportRoundTrip()
    {
        SegmentsForm form;
        for (int r = 0; r < 16; ++r) {
            cell(form, r, 1)->setValue(r % 2 ? -100000 * r : 65536 * r);
            cell(form, r, 2)->setValue(100 * r);
            cell(form, r, 3)->setValue(10 * r);
        }
        const QString path = file("round.csv");
        {
            DialogAnswer answer(path);
            click(form, "btnExport");
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("-100000,100,10\r\n"));

        SegmentsForm other;
        importFile(other, path);
        for (int r = 0; r < 16; ++r)
            for (int c = 1; c <= 3; ++c)
                QCOMPARE(cell(other, r, c)->value(), cell(form, r, c)->value());
    }

    void importClampsAndKeepsMissingFields()
    {
        SegmentsForm form;
        for (int r = 0; r < 16; ++r)
            for (int c = 1; c <= 3; ++c)
                cell(form, r, c)->setValue(7);
        // Line 1: speed 5000 shows 3000; line 2: a non-number gives 0 and a
        // missing time keeps its value; line 3: extra fields are ignored;
        // lines past the third are not in the file and keep their values.
        writeFile("short.csv", "-5,5000,2500\r\n12,abc\r\n1,2,3,4,5\r\n");
        importFile(form, file("short.csv"));
        QCOMPARE(cell(form, 0, 1)->value(), -5);
        QCOMPARE(cell(form, 0, 2)->value(), 3000);
        QCOMPARE(cell(form, 0, 3)->value(), 2000);
        QCOMPARE(cell(form, 1, 1)->value(), 12);
        QCOMPARE(cell(form, 1, 2)->value(), 0);
        QCOMPARE(cell(form, 1, 3)->value(), 7);
        QCOMPARE(cell(form, 2, 3)->value(), 3);
        QCOMPARE(cell(form, 3, 1)->value(), 7);
        QCOMPARE(cell(form, 15, 3)->value(), 7);

        // A cancelled dialog changes nothing.
        importFile(form, QString());
        QCOMPARE(cell(form, 0, 1)->value(), -5);
    }

    void importIgnoresLinesPastSixteen()
    {
        SegmentsForm form;
        QByteArray text;
        for (int i = 0; i < 20; ++i)
            text += QByteArray::number(i) + ",1,1\r\n";
        writeFile("long.csv", text);
        importFile(form, file("long.csv"));
        QCOMPARE(cell(form, 15, 1)->value(), 15);
    }
};

DRIVE_TEST_MAIN(tst_Segments)
#include "tst_Segments.moc"

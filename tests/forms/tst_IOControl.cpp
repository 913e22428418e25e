// The inputs and outputs page with the R family's catalogues against a
// simulated drive: rows and their bits by position, writes on a change of
// function and on a polarity click, what Read writes back, failed reads,
// and the lamps from the device's cached state words.

#include "DeviceBase.h"
#include "DriveSimulator.h"
#include "FormIOControl.h"
#include "InputIOCustomWidget.h"
#include "LayoutRows.h"
#include "ParamMeta.h"
#include "StatusThread.h"
#include "TestDevices.h"
#include "TestFiles.h"
#include "TestGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QtTest/QtTest>

namespace {

const char kVq4418n[] = "VQ4418N_v1.0.csv";
const char kJx[] = "JX_485V1.0.csv";

using TestFiles::besideProgram;

QList<InputIOCustomWidget *> rowsOf(QGroupBox *box)
{
    return layoutRows<InputIOCustomWidget>(box);
}

QComboBox *combo(InputIOCustomWidget *row) { return row->findChild<QComboBox *>("comboBox"); }
QCheckBox *check(InputIOCustomWidget *row) { return row->findChild<QCheckBox *>("checkBox"); }
QString lamp(InputIOCustomWidget *row) { return row->findChild<QLabel *>("label_2")->styleSheet(); }

} // namespace

class tst_IOControl : public QObject
{
    Q_OBJECT

private:
    DriveSimulator m_sim;
    DeviceBase *m_device = nullptr;

    quint16 address(const QString &id) const { return quint16(m_device->m_paramMetas.value(id).getAddress()); }

    QList<InputIOCustomWidget *> inputs(FormIOControl &page) { return rowsOf(page.findChild<QGroupBox *>("groupBox")); }
    QList<InputIOCustomWidget *> outputs(FormIOControl &page) { return rowsOf(page.findChild<QGroupBox *>("groupBox_2")); }

    void setCachedStates(int di, int dout, const QString &message = QString())
    {
        QMutexLocker lock(&m_device->m_statusMutex);
        m_device->m_diStateMeta = m_device->m_paramMetas.value("G15.12");
        m_device->m_diStateMeta.setValue(di);
        m_device->m_diStateMeta.m_message = message;
        m_device->m_doStateMeta = m_device->m_paramMetas.value("G15.13");
        m_device->m_doStateMeta.setValue(dout);
        m_device->m_doStateMeta.m_message = message;
    }

    // Only one catalogue may lie beside the program: the family takes the first.
    void useCatalogue(const char *name)
    {
        QFile::remove(besideProgram(kVq4418n));
        QFile::remove(besideProgram(kJx));
        QVERIFY(TestFiles::copyCatalogue(name));
    }

    void makeDevice(const char *catalogue)
    {
        TestDevices::release(m_device);
        useCatalogue(catalogue);
        m_device = TestDevices::createQuiet("VQR");
        QVERIFY(m_device->connectDevice(m_sim.portPath(), 115200, 1));
    }

private slots:
    void initTestCase()
    {
        TestGuard::install();
        QVERIFY(m_sim.start());
        makeDevice(kVq4418n);
    }

    void cleanupTestCase() { TestDevices::release(m_device); }

    void init()
    {
        m_sim.clearFaults();
        for (int a = 0x0072; a <= 0x0081; ++a)
            m_sim.setRegister(a, 0);
        m_sim.clearRequests();
        setCachedStates(0, 0);
    }

    void rowsByPosition_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<int>("inputCount");
        QTest::addColumn<QString>("firstOutput");
        QTest::newRow("VQ4418N") << kVq4418n << 8 << "G10.20";
        QTest::newRow("JX") << kJx << 10 << "G10.20";
    }

    void rowsByPosition()
    {
        QFETCH(QString, catalogue);
        QFETCH(int, inputCount);
        QFETCH(QString, firstOutput);
        makeDevice(qPrintable(catalogue));
        m_sim.clearRequests();

        FormIOControl page;
        QCOMPARE(page.windowTitle(), QString("DIDO配置"));
        const QList<InputIOCustomWidget *> in = inputs(page);
        const QList<InputIOCustomWidget *> out = outputs(page);
        QCOMPARE(in.size(), inputCount);
        QCOMPARE(out.size(), 4);
        // Building the rows (each selects its first entry) writes nothing.
        QVERIFY(m_sim.writes().isEmpty());

        for (int i = 0; i < in.size(); ++i) {
            QCOMPARE(in.at(i)->functionId(), QString("G10.%1").arg(10 + i));
            QCOMPARE(in.at(i)->polarityId(), QString("G10.00"));
            QCOMPARE(in.at(i)->stateId(), QString("G15.12"));
            QCOMPARE(combo(in.at(i))->count(), 19);
            QCOMPARE(combo(in.at(i))->currentIndex(), 0);
        }
        QCOMPARE(out.first()->functionId(), firstOutput);
        QCOMPARE(out.first()->polarityId(), QString("G10.01"));
        QCOMPARE(combo(out.first())->count(), 8);

        // The n-th row owns bit n, whatever its id ends in.
        m_sim.setRegister(address("G10.00"), quint16(1u << (inputCount - 1)));
        m_sim.setRegister(address("G10.01"), 0x0001);
        page.findChild<QPushButton *>("btnRead")->click();
        for (int i = 0; i < in.size(); ++i)
            QCOMPARE(check(in.at(i))->isChecked(), i == inputCount - 1);
        QVERIFY(check(out.at(0))->isChecked());
        QVERIFY(!check(out.at(1))->isChecked());

        if (catalogue != kVq4418n)
            makeDevice(kVq4418n);
    }

    void functionChangeWritesIndex()
    {
        FormIOControl page;
        InputIOCustomWidget *row = inputs(page).at(2);
        combo(row)->setCurrentIndex(7);
        QCOMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{{address("G10.12"), 7}}));
    }

    void readWritesBackOnlyWhatDiffers()
    {
        FormIOControl page;
        const QList<InputIOCustomWidget *> in = inputs(page);
        // The drive: DI1 = 1 (the row shows 0), DI2 = 0 (the row shows 0).
        m_sim.setRegister(address("G10.10"), 1);
        m_sim.setRegister(address("G10.11"), 0);
        m_sim.setRegister(address("G10.00"), 0x0005);
        page.updateActivated();
        QCOMPARE(combo(in.at(0))->currentIndex(), 1);
        QCOMPARE(combo(in.at(1))->currentIndex(), 0);
        QVERIFY(check(in.at(0))->isChecked());
        QVERIFY(!check(in.at(1))->isChecked());
        QVERIFY(check(in.at(2))->isChecked());
        // Only the row that showed another entry writes, and it writes the
        // value just read.
        QCOMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{{address("G10.10"), 1}}));

        // A second Read finds every row matching: nothing is written.
        m_sim.clearRequests();
        page.findChild<QPushButton *>("btnRead")->click();
        QVERIFY(m_sim.writes().isEmpty());
    }

    void valueOutsideListWritesNothing()
    {
        FormIOControl page;
        InputIOCustomWidget *row = outputs(page).at(0);
        m_sim.setRegister(address("G10.20"), 40);   // no such entry
        page.findChild<QPushButton *>("btnRead")->click();
        QCOMPARE(combo(row)->currentIndex(), -1);
        QVERIFY(m_sim.writes().isEmpty());
    }

    void failedReadWritesNothing()
    {
        FormIOControl page;
        const QList<InputIOCustomWidget *> in = inputs(page);
        combo(in.at(0))->setCurrentIndex(4);
        check(in.at(3))->setChecked(true);
        m_sim.setRegister(address("G10.10"), 9);
        m_sim.clearRequests();

        m_sim.setPersistentFault(DriveSimulator::Fault::Silent);
        page.findChild<QPushButton *>("btnRead")->click();
        m_sim.clearFaults();
        QCOMPARE(combo(in.at(0))->currentIndex(), 4);
        QVERIFY(check(in.at(3))->isChecked());
        QVERIFY(m_sim.writes().isEmpty());
        QCOMPARE(m_sim.reg(address("G10.10")), quint16(9));
    }

    void polarityClickChangesOnlyItsBit_data()
    {
        QTest::addColumn<bool>("outputsGroup");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("shownWord");
        QTest::addColumn<int>("driveWord");
        QTest::addColumn<int>("written");
        // The page shows a stale word; the click changes the row's bit of
        // the word the drive holds now, the other bits as the drive has them.
        QTest::newRow("input set") << false << 1 << 0x0000 << 0x8051 << 0x8053;
        QTest::newRow("input clear") << false << 0 << 0xFFFF << 0x7FFF << 0x7FFE;
        QTest::newRow("output set") << true << 3 << 0x0000 << 0x0001 << 0x0009;
    }

    void polarityClickChangesOnlyItsBit()
    {
        QFETCH(bool, outputsGroup);
        QFETCH(int, row);
        QFETCH(int, shownWord);
        QFETCH(int, driveWord);
        QFETCH(int, written);
        FormIOControl page;
        const QString id = outputsGroup ? "G10.01" : "G10.00";
        const QList<InputIOCustomWidget *> rows = outputsGroup ? outputs(page) : inputs(page);
        for (InputIOCustomWidget *r : rows)
            r->setPolarity(shownWord);
        m_sim.setRegister(address(id), quint16(driveWord));
        m_sim.clearRequests();
        check(rows.at(row))->click();
        QCOMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{{address(id), quint16(written)}}));
    }

    // A click that writes nothing leaves the box showing the drive's state,
    // not the state clicked.
    void polarityClickThatWritesNothingReverts_data()
    {
        QTest::addColumn<bool>("readFails");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("shown");    // the box after the click
        QTest::addColumn<int>("writes");    // write attempts that reached the drive
        QTest::newRow("fresh read fails") << true << 2 << false << 0;
        QTest::newRow("write refused, drive bit clear") << false << 2 << false << 1;
        QTest::newRow("write refused, drive bit set") << false << 4 << true << 1;
    }

    void polarityClickThatWritesNothingReverts()
    {
        QFETCH(bool, readFails);
        QFETCH(int, row);
        QFETCH(bool, shown);
        QFETCH(int, writes);
        FormIOControl page;
        InputIOCustomWidget *r = inputs(page).at(row);
        QVERIFY(!check(r)->isChecked());
        m_sim.setRegister(address("G10.00"), 0x00F0);
        if (readFails) {
            m_sim.setPersistentFault(DriveSimulator::Fault::Silent);
        } else {
            m_sim.queueFault(DriveSimulator::Fault::None);
            m_sim.queueFault(DriveSimulator::Fault::Exception);
        }
        m_sim.clearRequests();
        check(r)->click();
        m_sim.clearFaults();
        QCOMPARE(check(r)->isChecked(), shown);
        int attempts = 0;
        for (const QByteArray &frame : m_sim.requests())
            attempts += quint8(frame.at(1)) == 0x06;
        QCOMPARE(attempts, writes);
        QVERIFY(m_sim.writes().isEmpty());
        QCOMPARE(m_sim.reg(address("G10.00")), quint16(0x00F0));
    }

    void setPolarityDoesNotWrite()
    {
        FormIOControl page;
        inputs(page).at(0)->setPolarity(1);
        QVERIFY(check(inputs(page).at(0))->isChecked());
        QVERIFY(m_sim.writes().isEmpty());
    }

    void rowPastSixteenBits()
    {
        InputIOCustomWidget row;
        row.setPolarityId("G10.00");
        row.setBit(16);
        row.setPolarity(0xFFFF);
        QVERIFY(!check(&row)->isChecked());
        row.setStateColor(0xFFFFFFFFu);
        QCOMPARE(lamp(&row), QString(InputIOCustomWidget::LampOff));
        // A click writes the drive's word back unchanged.
        m_sim.setRegister(address("G10.00"), 0x1234);
        check(&row)->click();
        QCOMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{{address("G10.00"), 0x1234}}));
    }

    void lampsFollowCachedStates()
    {
        FormIOControl page;
        const QList<InputIOCustomWidget *> in = inputs(page);
        const QList<InputIOCustomWidget *> out = outputs(page);
        // Until the first refresh every lamp is green (the form's own colour).
        QVERIFY(lamp(in.at(0)).contains("rgb(0, 255, 0)"));

        setCachedStates(0x0081, 0x0002);
        page.updateStatus();
        for (int i = 0; i < in.size(); ++i)
            QCOMPARE(lamp(in.at(i)), QString(i == 0 || i == 7 ? InputIOCustomWidget::LampOn
                                                               : InputIOCustomWidget::LampOff));
        for (int i = 0; i < out.size(); ++i)
            QCOMPARE(lamp(out.at(i)), QString(i == 1 ? InputIOCustomWidget::LampOn
                                                     : InputIOCustomWidget::LampOff));
        // The refresh sends nothing of its own.
        QCOMPARE(m_sim.requestCount(), 0);

        // A failed poll carries no state: the lamps keep the last good one.
        setCachedStates(0, 0, QString::fromLatin1(DeviceBase::FailedMessage));
        page.updateStatus();
        QCOMPARE(lamp(in.at(0)), QString(InputIOCustomWidget::LampOn));
    }

    void lampsFromThePoller()
    {
        FormIOControl page;
        const QList<InputIOCustomWidget *> in = inputs(page);
        const QList<InputIOCustomWidget *> out = outputs(page);
        m_sim.setRegister(address("G15.12"), 0x0004);
        m_sim.setRegister(address("G15.13"), 0x0008);
        m_device->m_statusThread->setInterval(50);
        // The page's own one-second timer refreshes the lamps.
        QTRY_COMPARE_WITH_TIMEOUT(lamp(in.at(2)), QString(InputIOCustomWidget::LampOn), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(lamp(out.at(3)), QString(InputIOCustomWidget::LampOn), 15000);
        m_device->m_statusThread->setInterval(3600 * 1000);
        QCOMPARE(lamp(in.at(0)), QString(InputIOCustomWidget::LampOff));
    }
};

DRIVE_TEST_MAIN(tst_IOControl)
#include "tst_IOControl.moc"

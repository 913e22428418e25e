// The homing and motion test pages of the R family against a simulated drive
// with the R family's catalogue beside the program: the rows each page builds,
// what Read, Save, Start and Stop and the command buttons write, and that a
// failed read leaves the rows as they were.

#include "DeviceBase.h"
#include "DriveSimulator.h"
#include "FormHomingControl.h"
#include "FormMotionControl.h"
#include "InputComboBoxWidget.h"
#include "InputSpinBoxWidget.h"
#include "LayoutRows.h"
#include "ParamMeta.h"
#include "TestDevices.h"
#include "TestFiles.h"
#include "TestGuard.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest/QtTest>

namespace {

const char kCatalogue[] = "VQ4418N_v1.0.csv";

// The rows of a page in layout order, as the user sees them.
QList<InputWidgetEx *> rowsOf(QWidget *container)
{
    return layoutRows<InputWidgetEx>(container);
}

QString labelOf(InputWidgetEx *row)
{
    return row->findChild<QLabel *>("label")->text();
}

} // namespace

class tst_HomingMotion : public QObject
{
    Q_OBJECT

private:
    DriveSimulator m_sim;
    DeviceBase *m_device = nullptr;
    QList<QStringList> m_rows;

    ParamMeta meta(const QString &id) const { return m_device->m_paramMetas.value(id); }
    quint16 address(const QString &id) const { return quint16(meta(id).getAddress()); }
    bool wide(const QString &id) const { return meta(id).cell("ByteNum") == "4"; }

    // The drive's registers for a parameter, as the page writes them.
    QList<QPair<int, quint16>> expectedWrites(const QString &id, int value) const
    {
        const int a = address(id);
        if (wide(id))
            return {{a, quint16(quint32(value) >> 16)}, {a + 1, quint16(value & 0xFFFF)}};
        return {{a, quint16(value & 0xFFFF)}};
    }

    void setDrive(const QString &id, int value)
    {
        if (wide(id))
            m_sim.setRegister32(address(id), value);
        else
            m_sim.setRegister(address(id), quint16(value & 0xFFFF));
    }

    // A value inside the parameter's limits that differs from row to row.
    int sampleValue(const ParamMeta &m, int salt) const
    {
        if (!m.cell("Options").isEmpty())
            return (salt + 1) % m.cell("Options").split('|').size();
        if (m.getMin() < 0)
            return -1000 * (salt + 1) - 7;
        return qMin(m.getMax(), m.getMin() + 3 * salt + 1);
    }

private slots:
    void initTestCase()
    {
        TestGuard::install();
        QVERIFY(TestFiles::copyCatalogue(kCatalogue));

        QVERIFY(m_sim.start());
        // Only this test talks to the drive: the request log stays ours.
        m_device = TestDevices::createQuiet("VQR");
        m_rows = m_device->m_paramRows;
        QVERIFY(m_device->m_paramMetas.contains("G09.10"));
        QVERIFY(m_device->connectDevice(m_sim.portPath(), 115200, 1));
    }

    void cleanupTestCase() { TestDevices::release(m_device); }

    void init()
    {
        m_sim.clearFaults();
        m_sim.clearRequests();
    }

    void cleanup()
    {
        m_sim.clearFaults();
        m_device->m_paramMetas.clear();
        m_device->initParamMatas(m_rows);
    }

    // ---- homing page -------------------------------------------------------

    void homingRows()
    {
        FormHomingControl page;
        QCOMPARE(page.windowTitle(), QString("回零点"));
        const QList<InputWidgetEx *> rows = rowsOf(page.findChild<QWidget *>("widget"));
        const QList<ParamMeta> group = m_device->getParamMetas("G09");
        // Every G09 parameter but the first, the homing command, in id order.
        QCOMPARE(rows.size(), group.size() - 1);
        QCOMPARE(group.first().getId(), QString("G09.00"));
        for (int i = 1; i < group.size(); ++i) {
            const ParamMeta &m = group.at(i);
            InputWidgetEx *row = rows.at(i - 1);
            QCOMPARE(labelOf(row), m.getName());
            QCOMPARE(row->address(), quint16(m.getAddress()));
            if (m.cell("Options").isEmpty()) {
                QVERIFY2(qobject_cast<InputSpinBoxWidget *>(row), qPrintable(m.getId()));
                QSpinBox *spin = row->findChild<QSpinBox *>();
                QCOMPARE(spin->minimum(), m.getMin());
                QCOMPARE(spin->maximum(), m.getMax());
            } else {
                QVERIFY2(qobject_cast<InputComboBoxWidget *>(row), qPrintable(m.getId()));
                QCOMPARE(row->findChild<QComboBox *>()->count(), m.cell("Options").split('|').size());
            }
        }
        // The homing method: eight entries; the soft limits: 32-bit numbers.
        QCOMPARE(rows.first()->findChild<QComboBox *>()->count(), 8);
        QCOMPARE(rows.last()->findChild<QSpinBox *>()->minimum(), std::numeric_limits<int>::min());
    }

    void homingStartSavesRowsThenCommands()
    {
        FormHomingControl page;
        const QList<ParamMeta> group = m_device->getParamMetas("G09");
        QList<QPair<int, quint16>> expected;
        const QList<InputWidgetEx *> rows = rowsOf(page.findChild<QWidget *>("widget"));
        for (int i = 1; i < group.size(); ++i) {
            const int v = sampleValue(group.at(i), i);
            rows.at(i - 1)->setValue(v);
            expected << expectedWrites(group.at(i).getId(), v);
        }
        expected << expectedWrites("G09.00", 1);

        page.findChild<QPushButton *>("pushButton_2")->click();   // 启动
        QCOMPARE(m_sim.writes(), expected);

        // Stop writes the command only.
        m_sim.clearRequests();
        page.findChild<QPushButton *>("pushButton_3")->click();   // 停止
        QCOMPARE(m_sim.writes(), expectedWrites("G09.00", 0));

        // Save writes the rows only.
        m_sim.clearRequests();
        page.findChild<QPushButton *>("pushButton")->click();     // 保存
        expected.removeLast();
        QCOMPARE(m_sim.writes(), expected);
    }

    void homingWithoutRowsStartsOnlyTheCommand()
    {
        // A catalogue whose homing group holds the command alone.
        const QMap<QString, ParamMeta> all = m_device->m_paramMetas;
        for (const QString &id : all.keys())
            if (id.startsWith("G09.") && id != "G09.00")
                m_device->m_paramMetas.remove(id);
        FormHomingControl page;
        QVERIFY(rowsOf(page.findChild<QWidget *>("widget")).isEmpty());
        page.findChild<QPushButton *>("pushButton_2")->click();
        QCOMPARE(m_sim.writes(), expectedWrites("G09.00", 1));
    }

    // ---- motion page -------------------------------------------------------

    void motionRows()
    {
        FormMotionControl page;
        QCOMPARE(page.windowTitle(), QString("运动演示"));
        QVERIFY(rowsOf(page.findChild<QWidget *>("widget")).isEmpty());
        const QList<InputWidgetEx *> rows = rowsOf(page.findChild<QWidget *>("widget_2"));
        const QList<ParamMeta> group = m_device->getParamMetas("G08");
        QCOMPARE(rows.size(), 8);
        QCOMPARE(group.size(), 8);
        for (int i = 0; i < group.size(); ++i) {
            QVERIFY(qobject_cast<InputSpinBoxWidget *>(rows.at(i)));
            QCOMPARE(labelOf(rows.at(i)), group.at(i).getName());
        }
        QVERIFY(wide("G08.07"));   // the pulse count
    }

    void motionCommands_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("value");
        QTest::newRow("使能") << "btnEnable" << "G16.04" << 0;
        QTest::newRow("释放") << "btnRelease" << "G16.04" << 1;
        QTest::newRow("相对位置") << "btnRelPos" << "G16.02" << 1;
        QTest::newRow("绝对位置") << "btnAbsPos" << "G16.02" << 5;
        QTest::newRow("速度触发") << "btnSpeed" << "G16.02" << 2;
        QTest::newRow("停止") << "pushButton_3" << "G16.03" << 1;
    }

    void motionCommands()
    {
        QFETCH(QString, button);
        QFETCH(QString, id);
        QFETCH(int, value);
        FormMotionControl page;
        // Rows edited but not saved are not sent with a command.
        rowsOf(page.findChild<QWidget *>("widget_2")).first()->setValue(1234);
        page.findChild<QPushButton *>(button)->click();
        QCOMPARE(m_sim.writes(), expectedWrites(id, value));
    }

    void motionCommandsWithoutMotionGroup()
    {
        const QMap<QString, ParamMeta> all = m_device->m_paramMetas;
        for (const QString &id : all.keys())
            if (id.startsWith("G08."))
                m_device->m_paramMetas.remove(id);
        FormMotionControl page;
        QVERIFY(rowsOf(page.findChild<QWidget *>("widget_2")).isEmpty());
        page.findChild<QPushButton *>("btnAbsPos")->click();
        QCOMPARE(m_sim.writes(), expectedWrites("G16.02", 5));
    }

    // ---- both pages: read and save ------------------------------------------

    void readSaveRoundTrip_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("homing") << "homing";
        QTest::newRow("motion") << "motion";
    }

    void readSaveRoundTrip()
    {
        QFETCH(QString, page);
        std::unique_ptr<FormControl> form;
        QWidget *container = nullptr;
        QString readButton;
        QString saveButton;
        QString group;
        if (page == "homing") {
            form.reset(new FormHomingControl);
            container = form->findChild<QWidget *>("widget");
            readButton = "pushButton_4";
            saveButton = "pushButton";
            group = "G09";
        } else {
            form.reset(new FormMotionControl);
            container = form->findChild<QWidget *>("widget_2");
            readButton = "pushButton_4";
            saveButton = "pushButton_7";
            group = "G08";
        }
        QList<ParamMeta> params = m_device->getParamMetas(group);
        if (page == "homing")
            params.removeFirst();
        const QList<InputWidgetEx *> rows = rowsOf(container);
        QCOMPARE(rows.size(), params.size());

        // Activation reads every row from the drive.
        for (int i = 0; i < params.size(); ++i)
            setDrive(params.at(i).getId(), sampleValue(params.at(i), i));
        form->updateActivated();
        for (int i = 0; i < params.size(); ++i)
            QCOMPARE(rows.at(i)->value(), sampleValue(params.at(i), i));
        QVERIFY(m_sim.writes().isEmpty());

        // Read does the same after the drive has changed.
        for (int i = 0; i < params.size(); ++i)
            setDrive(params.at(i).getId(), sampleValue(params.at(i), i + 2));
        form->findChild<QPushButton *>(readButton)->click();
        for (int i = 0; i < params.size(); ++i)
            QCOMPARE(rows.at(i)->value(), sampleValue(params.at(i), i + 2));

        // A failed read leaves every row as it was; a later save sends what
        // the rows showed, never 0 for a value that never arrived.
        for (int i = 0; i < params.size(); ++i)
            setDrive(params.at(i).getId(), sampleValue(params.at(i), i + 5));
        m_sim.setPersistentFault(DriveSimulator::Fault::Silent);
        form->findChild<QPushButton *>(readButton)->click();
        m_sim.clearFaults();
        QList<QPair<int, quint16>> expected;
        for (int i = 0; i < params.size(); ++i) {
            QCOMPARE(rows.at(i)->value(), sampleValue(params.at(i), i + 2));
            expected << expectedWrites(params.at(i).getId(), sampleValue(params.at(i), i + 2));
        }
        m_sim.clearRequests();
        form->findChild<QPushButton *>(saveButton)->click();
        QCOMPARE(m_sim.writes(), expected);
    }

    void readWhileBusyKeepsRows()
    {
        FormMotionControl page;
        const QList<InputWidgetEx *> rows = rowsOf(page.findChild<QWidget *>("widget_2"));
        rows.at(0)->setValue(77);
        setDrive("G08.00", 500);
        m_device->setModbusBusy(true);
        page.updateActivated();
        m_device->setModbusBusy(false);
        QCOMPARE(rows.at(0)->value(), 77);
        QCOMPARE(m_sim.requestCount(), 0);
    }

    void englishLabels()
    {
        m_device->languageText = "en";
        FormHomingControl homing;
        const QList<InputWidgetEx *> rows = rowsOf(homing.findChild<QWidget *>("widget"));
        QCOMPARE(labelOf(rows.first()), meta("G09.01").cell("EnName"));
        // Entries of choice rows stay Chinese.
        QCOMPARE(rows.first()->findChild<QComboBox *>()->itemText(0),
                 meta("G09.01").cell("Options").split('|').first());
        // Retranslation relabels the rows in the current language.
        m_device->languageText = "cn";
        homing.retranslateUi();
        QCOMPARE(labelOf(rows.first()), meta("G09.01").cell("Name"));
        QCOMPARE(homing.windowTitle(), QString("回零点"));
    }
};

DRIVE_TEST_MAIN(tst_HomingMotion)
#include "tst_HomingMotion.moc"

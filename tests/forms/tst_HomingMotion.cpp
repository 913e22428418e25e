// The homing and motion test pages of the R family against a simulated drive
// with the R family's catalogue beside the program: the rows each page builds,
// what Read, Save, Start and Stop and the command buttons write; that a save
// writes what the user changed and nothing else, whatever the drive holds and
// whichever read failed; and that a command the drive did not acknowledge is
// reported, with nothing sent after it that depended on it; that a save or a
// start compares with the drive connected now (another drive, a reload or a
// factory reset leave the rows without value); and that a click that cannot
// reach the drive says why and changes no row.

#include "BoxCatcher.h"
#include "DeviceBase.h"
#include "DriveSimulator.h"
#include "FormHomingControl.h"
#include "FormMotionControl.h"
#include "InputComboBoxWidget.h"
#include "InputSpinBoxWidget.h"
#include "LayoutRows.h"
#include "ModbusSimplify.h"
#include "ParamMeta.h"
#include "TestDevices.h"
#include "TestFiles.h"
#include "TestGuard.h"
#include "TestWheel.h"
#include "UserInput.h"
#include "ValueMark.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest/QtTest>

#include <functional>
#include <limits>
#include <memory>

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

QLabel *markOf(InputWidgetEx *row)
{
    return row->findChild<QLabel *>("label_2");
}

// A click on a page's button, as the user makes it; returns once the page's
// exchanges have ended and their result is shown (the page takes no click
// meanwhile).
void clickAndWait(FormControl *form, const QString &button)
{
    QSignalSpy done(form, &FormControl::linkJobsDone);
    QPushButton *b = form->findChild<QPushButton *>(button);
    QVERIFY2(b && b->isEnabled(), qPrintable(button));
    b->click();
    if (form->linkJobsRunning())
        QVERIFY2(done.wait(60000), qPrintable(button));
}

// The page's sub-window brought to the front; returns once its read ended.
void activateAndWait(FormControl *form)
{
    QSignalSpy done(form, &FormControl::linkJobsDone);
    form->updateActivated();
    if (form->linkJobsRunning())
        QVERIFY(done.wait(60000));
}

// The user gives the row a value: types it, or steps through the list to
// the entry that stands for it.
void give(InputWidgetEx *row, int value)
{
    if (QComboBox *box = row->findChild<QComboBox *>()) {
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < box->count() && row->value() != value; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        QVERIFY2(row->value() == value, qPrintable(QString::number(value)));
        return;
    }
    UserInput::type(row->findChild<QSpinBox *>(), QString::number(value));
}

// One of the two pages, its rows and their parameters in id order.
struct Page {
    std::unique_ptr<FormControl> form;
    QList<ParamMeta> params;
    QList<InputWidgetEx *> rows;
    QString read = QStringLiteral("pushButton_4");
    QString save;

    void click(const QString &button) const { clickAndWait(form.get(), button); }
    InputWidgetEx *row(const QString &id) const { return rows.value(indexOf(id)); }
    int indexOf(const QString &id) const
    {
        for (int i = 0; i < params.size(); ++i)
            if (params.at(i).getId() == id)
                return i;
        return -1;
    }
};

} // namespace

class tst_HomingMotion : public QObject
{
    Q_OBJECT

private:
    DriveSimulator m_sim;
    DriveSimulator m_other;   // a second drive, for reconnects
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

    void setDrive(const QString &id, int value) { setDrive(m_sim, id, value); }
    void setDrive(DriveSimulator &sim, const QString &id, int value) const
    {
        if (wide(id))
            sim.setRegister32(address(id), value);
        else
            sim.setRegister(address(id), quint16(value & 0xFFFF));
    }

    Page makePage(const QString &page) const
    {
        Page p;
        QWidget *container = nullptr;
        if (page == "homing") {
            p.form.reset(new FormHomingControl);
            container = p.form->findChild<QWidget *>("widget");
            p.save = "pushButton";
            p.params = m_device->getParamMetas("G09");
            p.params.removeFirst();
        } else {
            p.form.reset(new FormMotionControl);
            container = p.form->findChild<QWidget *>("widget_2");
            p.save = "pushButton_7";
            p.params = m_device->getParamMetas("G08");
        }
        p.rows = rowsOf(container);
        return p;
    }

    // Drive values the rows cannot show: beyond Min..Max, on no entry.
    static QMap<QString, int> oddHomingValues()
    {
        return {{"G09.01", 9}, {"G09.02", 5000}, {"G09.06", 40000}, {"G09.08", 0xFFFF}};
    }
    static QMap<QString, int> oddMotionValues() { return {{"G08.00", 65535}, {"G08.03", 301}}; }

    // Write requests (function 0x06 or 0x10) that start at a register.
    int writeRequestsTo(int addr) const
    {
        int n = 0;
        for (const QByteArray &f : m_sim.requests())
            if (f.size() >= 4 && (f.at(1) == 0x06 || f.at(1) == 0x10)
                && ((quint8(f.at(2)) << 8) | quint8(f.at(3))) == addr)
                ++n;
        return n;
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

    // The drive holds every parameter of the page at its sample value.
    void setDriveSamples(const Page &p, int saltOffset = 0) { setDriveSamples(m_sim, p, saltOffset); }
    void setDriveSamples(DriveSimulator &sim, const Page &p, int saltOffset) const
    {
        for (int i = 0; i < p.params.size(); ++i)
            setDrive(sim, p.params.at(i).getId(), sampleValue(p.params.at(i), i + saltOffset));
    }

    // The device connected to another drive, or to none: the next test
    // finds it on the first drive again.
    bool m_moved = false;
    bool connectTo(DriveSimulator &sim)
    {
        m_moved = true;
        return m_device->connectDevice(sim.portPath(), 115200, 1);
    }

    // An exchange another page makes (through the device, on the link);
    // returns once it ended and what it told the device has reached the pages.
    void onLinkElsewhere(std::function<void()> work)
    {
        QObject context;
        bool ended = false;
        m_device->post(&context, [work] { work(); return true; }, [&ended](bool) { ended = true; });
        QTRY_VERIFY_WITH_TIMEOUT(ended, 30000);
    }

    // Rows marked as not read.
    static int readFailures(const Page &p)
    {
        int failed = 0;
        for (InputWidgetEx *row : p.rows)
            failed += !row->isKnown() && markOf(row)->text() == ValueMark::readFailed();
        return failed;
    }

    // The page's Read (unless `click` is false: a read already made): every
    // row reads whole.
    void readWhole(const Page &p, bool click = true)
    {
        if (click)
            p.click(p.read);
        QCOMPARE(readFailures(p), 0);
    }

    // What a row shows: whether it holds a value, the value, its mark.
    static QStringList shown(const Page &p)
    {
        QStringList list;
        for (InputWidgetEx *row : p.rows)
            list << QStringLiteral("%1 %2 %3").arg(row->isKnown()).arg(row->value()).arg(markOf(row)->text());
        return list;
    }

private slots:
    void initTestCase()
    {
        TestGuard::install();
        QVERIFY(TestFiles::copyCatalogue(kCatalogue));

        QVERIFY(m_sim.start());
        QVERIFY(m_other.start());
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
        // A fresh link: what the master learnt of an earlier case's late
        // replies does not lengthen this one's waits.
        m_device->disconnectDevice();
        QVERIFY(m_device->connectDevice(m_sim.portPath(), 115200, 1));
        m_sim.clearRequests();
        // Each case starts as after a connect: nothing known of the drive.
        m_device->forgetValues();
    }

    void cleanup()
    {
        m_device->setModbusBusy(false);
        if (m_moved) {
            m_moved = false;
            QVERIFY(m_device->connectDevice(m_sim.portPath(), 115200, 1));
        }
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
        Page p = makePage("homing");
        FormControl &page = *p.form;
        BoxCatcher boxes;
        const QList<ParamMeta> group = m_device->getParamMetas("G09");
        QList<QPair<int, quint16>> expected;
        const QList<InputWidgetEx *> rows = p.rows;
        for (int i = 1; i < group.size(); ++i) {
            const int v = sampleValue(group.at(i), i);
            give(rows.at(i - 1), v);
            expected << expectedWrites(group.at(i).getId(), v);
        }
        const QList<QPair<int, quint16>> command = expectedWrites("G09.00", 1);
        expected << command;

        p.click("pushButton_2");   // 启动
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('|')));
        QCOMPARE(m_sim.writes(), expected);

        // Stop writes the command only.
        m_sim.clearRequests();
        p.click("pushButton_3");   // 停止
        QTRY_COMPARE(m_sim.writes(), expectedWrites("G09.00", 0));

        // The drive holds what Start wrote: Save writes nothing again.
        m_sim.clearRequests();
        const int before = boxes.texts.size();
        p.click("pushButton");     // 保存
        QVERIFY(m_sim.writes().isEmpty());
        QCOMPARE(boxes.texts.size(), before + 1);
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
        clickAndWait(&page, "pushButton_2");
        QTRY_COMPARE(m_sim.writes(), expectedWrites("G09.00", 1));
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
        Page p = makePage("motion");
        BoxCatcher boxes;
        // A move runs on rows that show what the drive holds.
        setDriveSamples(p);
        readWhole(p);
        m_sim.clearRequests();
        p.click(button);
        QTRY_COMPARE(m_sim.writes(), expectedWrites(id, value));
        // Acknowledged: nothing to tell.
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('|')));
    }

    void motionCommandsWithoutMotionGroup()
    {
        const QMap<QString, ParamMeta> all = m_device->m_paramMetas;
        for (const QString &id : all.keys())
            if (id.startsWith("G08."))
                m_device->m_paramMetas.remove(id);
        FormMotionControl page;
        QVERIFY(rowsOf(page.findChild<QWidget *>("widget_2")).isEmpty());
        clickAndWait(&page, "btnAbsPos");
        QTRY_COMPARE(m_sim.writes(), expectedWrites("G16.02", 5));
    }

    // ---- both pages: read, then save ---------------------------------------

    void readSaveRoundTrip_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("homing") << "homing";
        QTest::newRow("motion") << "motion";
    }

    void readSaveRoundTrip()
    {
        QFETCH(QString, page);
        Page p = makePage(page);
        BoxCatcher boxes;

        // Activation reads every row from the drive.
        setDriveSamples(p);
        activateAndWait(p.form.get());
        readWhole(p, false);
        for (int i = 0; i < p.params.size(); ++i)
            QCOMPARE(p.rows.at(i)->value(), sampleValue(p.params.at(i), i));
        QVERIFY(m_sim.writes().isEmpty());

        // Read does the same after the drive has changed.
        setDriveSamples(p, 2);
        readWhole(p);
        for (int i = 0; i < p.params.size(); ++i)
            QCOMPARE(p.rows.at(i)->value(), sampleValue(p.params.at(i), i + 2));

        // Save after a read writes nothing; after one edit, that row alone.
        p.click(p.save);
        QVERIFY(m_sim.writes().isEmpty());
        QTRY_COMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.last().startsWith(QStringLiteral("已写入 0 项，未改变 %1 项").arg(p.params.size())),
                 qPrintable(boxes.texts.last()));
        const ParamMeta &edited = p.params.last();
        const int v = sampleValue(edited, 7);
        give(p.rows.last(), v);
        p.click(p.save);
        QTRY_COMPARE(m_sim.writes(), expectedWrites(edited.getId(), v));
        QTRY_COMPARE(boxes.texts.size(), 2);
        QVERIFY2(boxes.texts.last().startsWith(QStringLiteral("已写入 1 项")), qPrintable(boxes.texts.last()));
    }

    // The drive holds values beyond the limits and off the lists, and one read
    // meets a fault: the rows concerned stay empty and marked. A save then
    // changes no register of the drive and writes no command; one edit
    // changes exactly its register.
    void readThenSaveChangesOnlyEdits_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("faultAt");   // the read that meets it
        using F = DriveSimulator::Fault;
        for (const char *page : {"homing", "motion"}) {
            QTest::addRow("%s, no fault", page) << page << int(F::None) << 0;
            QTest::addRow("%s, silent", page) << page << int(F::Silent) << 2;
            QTest::addRow("%s, bad CRC", page) << page << int(F::BadCrc) << 6;
            QTest::addRow("%s, exception", page) << page << int(F::Exception) << 4;
            QTest::addRow("%s, held reply", page) << page << int(F::Held) << 5;
        }
    }

    void readThenSaveChangesOnlyEdits()
    {
        QFETCH(QString, page);
        QFETCH(int, fault);
        QFETCH(int, faultAt);
        Page p = makePage(page);
        BoxCatcher boxes;
        const QMap<QString, int> odd = page == "homing" ? oddHomingValues() : oddMotionValues();
        for (int i = 0; i < p.params.size(); ++i) {
            const QString id = p.params.at(i).getId();
            setDrive(id, odd.value(id, sampleValue(p.params.at(i), i)));
        }

        const DriveSimulator::Fault f = DriveSimulator::Fault(fault);
        const bool faulted = f != DriveSimulator::Fault::None;
        if (f == DriveSimulator::Fault::Held) {
            TestDevices::holdReply(m_sim, m_device, faultAt);
        } else if (faulted) {
            m_sim.queueFault(DriveSimulator::Fault::None, -1, faultAt);
            m_sim.queueFault(f);
        }
        p.click(p.read);
        // The faulted read alone fails.
        QCOMPARE(readFailures(p), faulted ? 1 : 0);
        if (faulted)
            QCOMPARE(markOf(p.rows.at(faultAt))->text(), ValueMark::readFailed());

        int known = -1;
        for (int i = 0; i < p.params.size(); ++i) {
            const QString id = p.params.at(i).getId();
            const bool hit = f != DriveSimulator::Fault::None && i == faultAt;
            const bool shown = !hit && !odd.contains(id);
            QVERIFY2(p.rows.at(i)->isKnown() == shown, qPrintable(id));
            if (shown) {
                QCOMPARE(p.rows.at(i)->value(), sampleValue(p.params.at(i), i));
                known = i;
            } else {
                QVERIFY2(!markOf(p.rows.at(i))->text().isEmpty(), qPrintable(id));
            }
        }
        QVERIFY(known >= 0);

        m_sim.clearRequests();
        const QVector<quint16> before = m_sim.regs(0, 0x100);
        p.click(p.save);
        QTRY_COMPARE(boxes.texts.size(), 1);
        QVERIFY(m_sim.writes().isEmpty());
        QCOMPARE(m_sim.regs(0, 0x100), before);
        QVERIFY2(boxes.texts.last().contains(QStringLiteral("跳过")), qPrintable(boxes.texts.last()));

        const ParamMeta &edited = p.params.at(known);
        const int v = sampleValue(edited, known + 3);
        QVERIFY(v != sampleValue(edited, known));
        give(p.rows.at(known), v);
        p.click(p.save);
        QTRY_COMPARE(m_sim.writes(), expectedWrites(edited.getId(), v));
        QVector<quint16> after = before;
        for (const auto &w : expectedWrites(edited.getId(), v))
            after[w.first] = w.second;
        QCOMPARE(m_sim.regs(0, 0x100), after);
    }

    // ---- homing start: nothing moves on values the page does not hold -------

    void homingStartSendsNoCommand_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("before any read") << "none";
        QTest::newRow("after a failed read") << "failed read";
        QTest::newRow("drive value beyond the limits") << "beyond";
        QTest::newRow("after a refused save") << "refused";
        QTest::newRow("after an unanswered save") << "unanswered";
    }

    void homingStartSendsNoCommand()
    {
        QFETCH(QString, before);
        Page p = makePage("homing");
        BoxCatcher boxes;
        setDriveSamples(p);
        if (before == "failed read")
            m_sim.queueFault(DriveSimulator::Fault::Silent);
        if (before == "beyond")
            setDrive("G09.02", 5000);
        if (before != "none")
            p.click(p.read);
        if (before == "refused" || before == "unanswered") {
            give(p.rows.first(), sampleValue(p.params.first(), 4));
            m_sim.setPersistentFault(before == "refused" ? DriveSimulator::Fault::Exception
                                                         : DriveSimulator::Fault::Silent);
        }
        m_sim.clearRequests();
        const QVector<quint16> drive = m_sim.regs(0, 0x100);

        p.click("pushButton_2");   // 启动
        QTRY_COMPARE(boxes.texts.size(), 1);
        m_sim.clearFaults();
        QVERIFY2(boxes.texts.first().contains(QStringLiteral("回零未启动")), qPrintable(boxes.texts.first()));
        QCOMPARE(writeRequestsTo(address("G09.00")), 0);
        if (before == "refused" || before == "unanswered") {
            // The row's write went out; its failure is named.
            QCOMPARE(m_sim.requestCount(), 1);
            QVERIFY(boxes.texts.first().contains(p.params.first().getName()));
        } else {
            QCOMPARE(m_sim.requestCount(), 0);
            QCOMPARE(m_sim.regs(0, 0x100), drive);
        }
    }

    // After a full read the command alone goes out; after an edit the row
    // first, then the command.
    void homingStartAfterRead()
    {
        Page p = makePage("homing");
        BoxCatcher boxes;
        setDriveSamples(p);
        readWhole(p);
        m_sim.clearRequests();
        p.click("pushButton_2");
        QTRY_COMPARE(m_sim.writes(), expectedWrites("G09.00", 1));

        m_sim.clearRequests();
        const int v = sampleValue(p.params.at(1), 6);
        give(p.rows.at(1), v);
        p.click("pushButton_2");
        QTRY_COMPARE(m_sim.writes(), expectedWrites(p.params.at(1).getId(), v) + expectedWrites("G09.00", 1));
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('\n')));
    }

    // ---- commands the drive did not acknowledge are reported -----------------

    void commandFailuresReported_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("fault");
        using F = DriveSimulator::Fault;
        const QList<QStringList> commands = {
            {"homing", "pushButton_3", "G09.00"},   // 停止
            {"motion", "btnEnable", "G16.04"},     {"motion", "btnRelease", "G16.04"},
            {"motion", "btnRelPos", "G16.02"},     {"motion", "btnAbsPos", "G16.02"},
            {"motion", "btnSpeed", "G16.02"},      {"motion", "pushButton_3", "G16.03"},   // 停止
        };
        for (const QStringList &c : commands) {
            const QByteArray name = (c.at(0) + ' ' + c.at(1)).toUtf8();
            QTest::addRow("%s refused", name.constData()) << c.at(0) << c.at(1) << c.at(2) << int(F::Exception);
            QTest::addRow("%s unanswered", name.constData()) << c.at(0) << c.at(1) << c.at(2) << int(F::Silent);
            if (c.at(1) == "pushButton_3")
                QTest::addRow("%s held reply", name.constData()) << c.at(0) << c.at(1) << c.at(2) << int(F::Held);
        }
    }

    void commandFailuresReported()
    {
        QFETCH(QString, page);
        QFETCH(QString, button);
        QFETCH(QString, id);
        QFETCH(int, fault);
        Page p = makePage(page);
        BoxCatcher boxes;
        // A move goes out only on rows that show what the drive holds.
        if (page == "motion") {
            setDriveSamples(p);
            readWhole(p);
            m_sim.clearRequests();
        }
        const DriveSimulator::Fault f = DriveSimulator::Fault(fault);
        const int lateBefore = m_device->m_modbus->lateReplies();
        if (f == DriveSimulator::Fault::Held)
            TestDevices::holdReply(m_sim, m_device);
        else
            m_sim.queueFault(f);
        p.click(button);
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 1, 30000);
        // Named by the page and the command.
        const QString command = p.form->findChild<QPushButton *>(button)->text();
        QCOMPARE(boxes.titles.first(), p.form->windowTitle() + QStringLiteral("：") + command);
        const QString text = boxes.texts.first();
        QVERIFY2(text.contains(command), qPrintable(text));
        // A refusal is told from a reply that never came: the drive may have
        // done it.
        const bool refusal = f == DriveSimulator::Fault::Exception;
        QVERIFY2(text.contains(refusal ? QStringLiteral("拒绝") : QStringLiteral("可能已经执行")),
                 qPrintable(text));
        QCOMPARE(writeRequestsTo(address(id)), 1);
        // The held reply lands here as a late reply, not in the next case.
        if (f == DriveSimulator::Fault::Held)
            QTRY_VERIFY_WITH_TIMEOUT(m_device->m_modbus->lateReplies() > lateBefore, 30000);
    }

    // A move runs with the motion parameters the drive holds: after a save
    // that did not reach it, no move until a save or a read settles them.
    void moveAfterFailedSaveSendsNothing()
    {
        Page p = makePage("motion");
        BoxCatcher boxes;
        setDriveSamples(p);
        readWhole(p);
        const int target = p.indexOf("G08.06");
        QVERIFY(target >= 0);
        give(p.rows.at(target), 100);
        m_sim.queueFault(DriveSimulator::Fault::Exception);
        p.click(p.save);
        QTRY_COMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.last().contains(meta("G08.06").getName()), qPrintable(boxes.texts.last()));

        m_sim.clearRequests();
        p.click("btnRelPos");
        QTRY_COMPARE(boxes.texts.size(), 2);
        QVERIFY2(boxes.texts.last().contains(QStringLiteral("未发送")), qPrintable(boxes.texts.last()));
        QCOMPARE(m_sim.requestCount(), 0);
        // Stop never waits for anything.
        p.click("pushButton_3");
        QCOMPARE(m_sim.writes(), expectedWrites("G16.03", 1));

        m_sim.clearRequests();
        p.click(p.save);
        QTRY_COMPARE(boxes.texts.size(), 3);
        p.click("btnRelPos");
        QTRY_COMPARE(m_sim.writes(), expectedWrites("G08.06", 100) + expectedWrites("G16.02", 1));
    }

    // ---- two pages: what another page did to the drive stands ----------------

    // Another page (the same page opened twice), or an exchange of another
    // page's made through the device (the table's transfer, say), changes a
    // register this page shows, reads it after the drive changed it itself,
    // or merely fails to read it. Then this page saves or starts, with no
    // edit, with an edit made before the change (older: an acknowledged
    // write supersedes it, another page's read or a failure does not) or
    // after it (the user's latest). Checked: what reaches the drive.
    void twoPages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("action");
        for (const char *page : {"homing", "motion"})
            for (const char *other : {"page", "device", "read", "failed"})
                for (const char *edit : {"none", "before", "after"})
                    for (const char *action : {"save", "start"})
                        QTest::addRow("%s, %s, edit %s, %s", page, other, edit, action)
                            << page << other << edit << action;
    }

    void twoPages()
    {
        QFETCH(QString, page);
        QFETCH(QString, other);
        QFETCH(QString, edit);
        QFETCH(QString, action);
        Page p = makePage(page);
        BoxCatcher boxes;
        setDriveSamples(p);
        readWhole(p);
        const QString id = page == "homing" ? QStringLiteral("G09.02") : QStringLiteral("G08.06");
        InputWidgetEx *row = p.row(id);
        const int first = sampleValue(meta(id), p.indexOf(id));
        QCOMPARE(row->value(), first);
        const int theirs = 17;
        const int mine = 914;
        if (edit == "before")
            give(row, mine);

        if (other == "page") {
            Page q = makePage(page);
            QCOMPARE(q.row(id)->value(), first);   // what the device knows
            give(q.row(id), theirs);
            q.click(q.save);
            QCOMPARE(boxes.texts.size(), 1);
            QVERIFY2(boxes.texts.last().startsWith(QStringLiteral("已写入 1 项")), qPrintable(boxes.texts.last()));
        } else if (other == "device") {
            onLinkElsewhere([this, id] { m_device->writeParam(id, theirs); });
        } else if (other == "read") {
            m_sim.setRegister(address(id), quint16(theirs));
            onLinkElsewhere([this, id] { m_device->readParam(id); });
        } else {
            m_sim.queueFault(DriveSimulator::Fault::Silent);
            onLinkElsewhere([this, id] { m_device->readParam(id); });
        }
        const bool failed = other == "failed";
        // Not written: what another page read takes no edit back.
        const bool notWritten = failed || other == "read";
        const int held = failed ? first : theirs;   // what the drive holds now
        QCOMPARE(m_sim.reg(address(id)), quint16(held));
        // The page follows what the device knows.
        if (edit == "before" && notWritten) {
            QCOMPARE(row->value(), mine);
        } else if (failed) {
            QVERIFY(!row->isKnown());
        } else {
            QVERIFY(row->isKnown());
            QCOMPARE(row->value(), theirs);
        }
        if (edit == "after")
            give(row, mine);

        const bool mineStands = edit == "after" || (edit == "before" && notWritten);
        const bool noValue = failed && !mineStands;
        m_sim.clearRequests();
        const int boxesBefore = boxes.texts.size();
        QList<QPair<int, quint16>> expected;
        bool refused = false;
        if (action == "save") {
            p.click(p.save);
            if (mineStands)
                expected = expectedWrites(id, mine);
        } else if (page == "homing") {
            p.click("pushButton_2");   // 启动
            refused = noValue;
            if (!refused)
                expected = (mineStands ? expectedWrites(id, mine) : QList<QPair<int, quint16>>())
                        + expectedWrites("G09.00", 1);
        } else {
            p.click("btnRelPos");      // 相对位置
            refused = noValue || mineStands;
            if (!refused)
                expected = expectedWrites("G16.02", 1);
        }
        QCOMPARE(m_sim.writes(), expected);
        QCOMPARE(m_sim.reg(address(id)), quint16(mineStands && !refused ? mine : held));
        const bool boxShown = action == "save" || refused;
        QCOMPARE(boxes.texts.size(), boxesBefore + (boxShown ? 1 : 0));
        if (refused)
            QVERIFY2(boxes.texts.last().contains(meta(id).getName()), qPrintable(boxes.texts.last()));
        if (action == "save")
            QVERIFY2(boxes.texts.last().startsWith(QStringLiteral("已写入 %1 项").arg(mineStands ? 1 : 0)),
                     qPrintable(boxes.texts.last()));
    }

    // A move starts only on rows that show what the drive holds: a row
    // without a value (never read, read failed), with an edit not saved, or
    // with a typed text that is no value stops each move with a box that
    // names it, and nothing is sent.
    void motionStartNeedsDriveValues_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("never read") << "never read";
        QTest::newRow("a read refused") << "refused";
        QTest::newRow("an edit not saved") << "edit";
        QTest::newRow("a text that is no value") << "invalid";
        QTest::newRow("the drive's values") << "drive";
    }

    void motionStartNeedsDriveValues()
    {
        QFETCH(QString, state);
        Page p = makePage("motion");
        BoxCatcher boxes;
        setDriveSamples(p);
        const QString id = QStringLiteral("G08.07");   // the pulse count
        const int at = p.indexOf(id);
        if (state == "refused") {
            m_sim.queueFault(DriveSimulator::Fault::None, -1, at);
            m_sim.queueFault(DriveSimulator::Fault::Exception);
            p.click(p.read);
            QVERIFY(!p.row(id)->isKnown());
        } else if (state != "never read") {
            readWhole(p);
        }
        if (state == "edit")
            give(p.row(id), 4000);
        if (state == "invalid")
            UserInput::type(p.row(id)->findChild<QSpinBox *>(), "1.5");
        m_sim.clearRequests();

        const QList<QPair<QString, int>> moves = {{"btnRelPos", 1}, {"btnAbsPos", 5}, {"btnSpeed", 2}};
        QList<QPair<int, quint16>> expected;
        for (const auto &move : moves) {
            p.click(move.first);
            expected << expectedWrites("G16.02", move.second);
        }
        if (state == "drive") {
            QCOMPARE(m_sim.writes(), expected);
            QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('\n')));
            return;
        }
        QCOMPARE(m_sim.requestCount(), 0);
        QCOMPARE(boxes.texts.size(), moves.size());
        for (int i = 0; i < moves.size(); ++i) {
            const QString &text = boxes.texts.at(i);
            const QString button = p.form->findChild<QPushButton *>(moves.at(i).first)->text();
            QVERIFY2(text.startsWith(QStringLiteral("“%1”未发送").arg(button)), qPrintable(text));
            QVERIFY2(text.contains(meta(id).getName()), qPrintable(text));
            if (state == "never read")
                QVERIFY2(text.contains(meta("G08.00").getName()), qPrintable(text));
        }
    }

    // A read the link held back sent nothing: the rows keep what they showed
    // and say "未发送", not that the drive failed to answer.
    void readHeldBackSaysNotSent_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("homing") << "homing";
        QTest::newRow("motion") << "motion";
    }

    void readHeldBackSaysNotSent()
    {
        QFETCH(QString, page);
        Page p = makePage(page);
        BoxCatcher boxes;
        setDriveSamples(p);
        readWhole(p);
        // What the link does while "断开" closes it: every later request is held back.
        m_moved = true;
        m_device->m_modbus->interrupt();
        m_sim.clearRequests();
        p.click(p.read);
        QCOMPARE(m_sim.requestCount(), 0);
        for (int i = 0; i < p.rows.size(); ++i) {
            InputWidgetEx *row = p.rows.at(i);
            QVERIFY2(row->isKnown(), qPrintable(p.params.at(i).getId()));
            QCOMPARE(row->value(), sampleValue(p.params.at(i), i));
            QCOMPARE(markOf(row)->text(), ValueMark::notSent());
        }
        QCOMPARE(readFailures(p), 0);
        QVERIFY(boxes.texts.isEmpty());
    }

    // ---- the drive connected now ---------------------------------------------

    // Read on one drive, then connected to another (or the same drive after
    // a reload or a factory reset, which forget every value read): the rows
    // show no value, Save writes nothing and Start starts nothing. An edit
    // then writes exactly its register, also where it equals what the first
    // drive held; after a read the rows compare with this drive again.
    void earlierDriveValuesAreNotCompared_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("otherDrive");
        for (const char *page : {"homing", "motion"}) {
            QTest::addRow("%s, another drive", page) << page << true;
            QTest::addRow("%s, values forgotten", page) << page << false;
        }
    }

    void earlierDriveValuesAreNotCompared()
    {
        QFETCH(QString, page);
        QFETCH(bool, otherDrive);
        Page p = makePage(page);
        BoxCatcher boxes;
        setDriveSamples(p);
        readWhole(p);
        for (InputWidgetEx *row : qAsConst(p.rows))
            QVERIFY(row->isKnown());

        DriveSimulator &now = otherDrive ? m_other : m_sim;
        setDriveSamples(now, p, 3);
        if (otherDrive) {
            QVERIFY(connectTo(m_other));
        } else
            m_device->forgetValues();   // what the reload and the factory reset do
        for (InputWidgetEx *row : qAsConst(p.rows))
            QVERIFY(!row->isKnown());

        m_sim.clearRequests();
        m_other.clearRequests();
        const QVector<quint16> before = now.regs(0, 0x100);
        p.click(p.save);
        QTRY_COMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.last().startsWith(QStringLiteral("已写入 0 项，未改变 0 项")),
                 qPrintable(boxes.texts.last()));
        // Nothing starts on rows without the drive's values.
        p.click(page == "homing" ? QStringLiteral("pushButton_2") : QStringLiteral("btnRelPos"));
        QTRY_COMPARE(boxes.texts.size(), 2);
        QVERIFY2(boxes.texts.last().contains(page == "homing" ? QStringLiteral("回零未启动") : QStringLiteral("未发送")),
                 qPrintable(boxes.texts.last()));
        QCOMPARE(m_sim.requestCount() + m_other.requestCount(), 0);
        QCOMPARE(now.regs(0, 0x100), before);

        // The first drive's value typed again: the drive now does not hold it.
        const int k = 1;
        const ParamMeta &edited = p.params.at(k);
        const int v = sampleValue(edited, k);
        QVERIFY(v != sampleValue(edited, k + 3));
        UserInput::type(p.rows.at(k)->findChild<QSpinBox *>(), QString::number(v));
        QVERIFY(p.rows.at(k)->isKnown());
        p.click(p.save);
        QTRY_COMPARE(now.writes(), expectedWrites(edited.getId(), v));
        QTRY_VERIFY(!boxes.texts.isEmpty());
        QVERIFY2(boxes.texts.last().startsWith(QStringLiteral("已写入 1 项，未改变 0 项")),
                 qPrintable(boxes.texts.last()));

        // Read from this drive, the rows are compared with it.
        readWhole(p);
        now.clearRequests();
        const int shownBoxes = boxes.texts.size();
        p.click(page == "homing" ? QStringLiteral("pushButton_2") : p.save);
        if (page == "homing") {
            QTRY_COMPARE(now.writes(), expectedWrites("G09.00", 1));
            QCOMPARE(boxes.texts.size(), shownBoxes);
        } else {
            QVERIFY(now.writes().isEmpty());
            QTRY_COMPARE(boxes.texts.size(), shownBoxes + 1);
            QVERIFY2(boxes.texts.last().startsWith(QStringLiteral("已写入 0 项，未改变 %1 项").arg(p.params.size())),
                     qPrintable(boxes.texts.last()));
        }
    }

    // Text below the row's Min ("50" where Min is 200) is no value: neither
    // the number read before it nor Min is written, and homing does not start.
    void textBelowMinIsNoValue_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("readBefore");
        for (const QStringList &c : {QStringList{"homing", "G09.02"}, QStringList{"motion", "G08.00"}}) {
            const QByteArray name = c.at(0).toUtf8();
            QTest::addRow("%s, row read", name.constData()) << c.at(0) << c.at(1) << true;
            QTest::addRow("%s, row never read", name.constData()) << c.at(0) << c.at(1) << false;
        }
    }

    void textBelowMinIsNoValue()
    {
        QFETCH(QString, page);
        QFETCH(QString, id);
        QFETCH(bool, readBefore);
        m_device->m_paramMetas[id].m_columns["Min"] = "200";
        Page p = makePage(page);
        BoxCatcher boxes;
        setDriveSamples(p);
        setDrive(id, 2500);
        if (readBefore)
            readWhole(p);
        InputWidgetEx *row = p.rows.at(p.indexOf(id));
        QSpinBox *spin = row->findChild<QSpinBox *>();
        QCOMPARE(spin->minimum(), 200);
        QCOMPARE(row->isKnown(), readBefore);
        UserInput::type(spin, "50");
        // As typed, also after Return; the row says why it is no value.
        QCOMPARE(spin->text(), QString("50"));
        QVERIFY(!row->isKnown());
        QCOMPARE(markOf(row)->text(), QStringLiteral("超出范围"));

        m_sim.clearRequests();
        p.click(p.save);
        QTRY_COMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.last().contains(QStringLiteral("无效值 1 项")) && boxes.texts.last().contains(meta(id).getName()),
                 qPrintable(boxes.texts.last()));
        if (page == "homing") {
            p.click("pushButton_2");
            QTRY_COMPARE(boxes.texts.size(), 2);
            QVERIFY2(boxes.texts.last().contains(QStringLiteral("回零未启动")), qPrintable(boxes.texts.last()));
        }
        QCOMPARE(m_sim.requestCount(), 0);
        QCOMPARE(m_sim.reg(address(id)), quint16(2500));
    }

    // The wheel over a box without focus changes no row: Save then writes
    // nothing, and Start only its command.
    void wheelOverUnfocusedBoxes_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("homing") << "homing";
        QTest::newRow("motion") << "motion";
    }

    void wheelOverUnfocusedBoxes()
    {
        QFETCH(QString, page);
        Page p = makePage(page);
        BoxCatcher boxes;
        setDriveSamples(p);
        readWhole(p);
        p.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.form.get()));
        // A window shown gives its first box the focus: the user's focus is on a button.
        QPushButton *read = p.form->findChild<QPushButton *>(p.read);
        read->setFocus();
        const QStringList before = shown(p);
        int turned = 0;
        for (InputWidgetEx *row : qAsConst(p.rows)) {
            QWidget *box = row->findChild<QComboBox *>();
            if (!box)
                box = row->findChild<QSpinBox *>();
            QVERIFY(!box->hasFocus());
            TestWheel::turn(box);   // one notch down: a next entry, a smaller number
            ++turned;
        }
        QCOMPARE(turned, p.rows.size());
        QCOMPARE(shown(p), before);
        if (page == "homing")
            QVERIFY(qobject_cast<InputComboBoxWidget *>(p.rows.first()));

        m_sim.clearRequests();
        p.click(p.save);
        QTRY_COMPARE(boxes.texts.size(), 1);
        QVERIFY(m_sim.writes().isEmpty());
        if (page == "homing") {
            p.click("pushButton_2");
            QTRY_COMPARE(m_sim.writes(), expectedWrites("G09.00", 1));
        }
    }

    // Not connected, or the oscilloscope holds the link: every button says
    // so and sends nothing; no row changes, neither a value nor a mark (a read
    // that sent nothing marks no row as unanswered). Activating the page
    // reads nothing then, and says nothing: it is no click.
    void clicksThatCannotReachTheDrive_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("connected");   // true: connected, the oscilloscope holds the link
        const QList<QStringList> buttons = {
            {"homing", "pushButton_4"}, {"homing", "pushButton"},   {"homing", "pushButton_2"},
            {"homing", "pushButton_3"}, {"motion", "pushButton_4"}, {"motion", "pushButton_7"},
            {"motion", "btnEnable"},    {"motion", "btnRelease"},   {"motion", "btnRelPos"},
            {"motion", "btnAbsPos"},    {"motion", "btnSpeed"},     {"motion", "pushButton_3"},
        };
        for (const QStringList &b : buttons) {
            const QByteArray name = (b.at(0) + ' ' + b.at(1)).toUtf8();
            QTest::addRow("%s, not connected", name.constData()) << b.at(0) << b.at(1) << false;
            QTest::addRow("%s, oscilloscope", name.constData()) << b.at(0) << b.at(1) << true;
        }
    }

    void clicksThatCannotReachTheDrive()
    {
        QFETCH(QString, page);
        QFETCH(QString, button);
        QFETCH(bool, connected);
        Page p = makePage(page);
        BoxCatcher boxes;
        setDriveSamples(p);
        // One row the drive refused to read: marked.
        m_sim.queueFault(DriveSimulator::Fault::None, -1, 2);
        m_sim.queueFault(DriveSimulator::Fault::Exception);
        p.click(p.read);
        if (connected) {
            m_device->setModbusBusy(true);
        } else {
            m_moved = true;
            m_device->disconnectDevice();
        }
        // The user's edit.
        give(p.rows.at(1), sampleValue(p.params.at(1), 5));
        const QStringList before = shown(p);
        m_sim.clearRequests();

        p.click(button);
        QTRY_COMPARE(boxes.texts.size(), 1);
        const QString command = p.form->findChild<QPushButton *>(button)->text();
        QCOMPARE(boxes.titles.first(), p.form->windowTitle() + QStringLiteral("：") + command);
        QCOMPARE(boxes.texts.first(), (connected ? QStringLiteral("“%1”未发送：通讯正在被示波器使用")
                                                 : QStringLiteral("“%1”未发送：未连接驱动器"))
                                          .arg(command));
        QCOMPARE(shown(p), before);

        p.form->updateActivated();
        QCOMPARE(shown(p), before);
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(m_sim.requestCount(), 0);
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
        // Entries of choice rows in the current language.
        QCOMPARE(rows.first()->findChild<QComboBox *>()->itemText(0),
                 meta("G09.01").cell("EnOptions").split('|').first());
        // Retranslation relabels the rows and their entries in the current language.
        m_device->languageText = "cn";
        homing.retranslateUi();
        QCOMPARE(labelOf(rows.first()), meta("G09.01").cell("Name"));
        QCOMPARE(rows.first()->findChild<QComboBox *>()->itemText(0),
                 meta("G09.01").cell("Options").split('|').first());
        QCOMPARE(homing.windowTitle(), QString("回零点"));
    }

    // Min and Max of the motion page's rows, typed (with "-" or U+2212):
    // the row shows no group separator, the save writes the value whole, and
    // the drive's value read back shows as the same plain digits.
    void motionRowLimitsRoundTrip_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        const QString minus(QChar(0x2212));
        QTest::newRow("32-bit, Min") << "G08.07" << "-2147483648" << std::numeric_limits<int>::min();
        QTest::newRow("32-bit, Min with U+2212") << "G08.07" << minus + "2147483648"
                                                 << std::numeric_limits<int>::min();
        QTest::newRow("32-bit, above Min") << "G08.07" << "-2147483647" << -2147483647;
        QTest::newRow("32-bit, Max") << "G08.07" << "2147483647" << 2147483647;
        QTest::newRow("16-bit, Min") << "G08.00" << "0" << 0;
        QTest::newRow("16-bit, Max") << "G08.00" << "3000" << 3000;
    }

    void motionRowLimitsRoundTrip()
    {
        QFETCH(QString, id);
        QFETCH(QString, typed);
        QFETCH(int, value);
        Page p = makePage("motion");
        BoxCatcher boxes;
        setDriveSamples(p);
        p.click(p.read);
        QSpinBox *box = p.row(id)->findChild<QSpinBox *>();
        UserInput::typeText(box, typed);
        QVERIFY2(p.row(id)->isKnown(), qPrintable(box->text()));
        QVERIFY2(!box->text().contains(','), qPrintable(box->text()));
        QCOMPARE(p.row(id)->value(), value);

        m_sim.clearRequests();
        p.click(p.save);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts.last().startsWith(QStringLiteral("已写入 1 项")), qPrintable(boxes.texts.last()));
        QCOMPARE(m_sim.writes(), expectedWrites(id, value));

        m_device->forgetValues();
        QTRY_VERIFY(!p.row(id)->isKnown());
        p.click(p.read);
        QVERIFY(p.row(id)->isKnown());
        QCOMPARE(p.row(id)->value(), value);
        QCOMPARE(box->text(), QString::number(value));
    }

    // A move refused for a row that holds no value names that row and why:
    // a typed text that is no value, or an emptied row, is not an edit left
    // unsaved; an edit with a value is. Nothing is sent.
    void motionRefusalNamesTheRowAndWhy_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("why");
        QTest::newRow("a decimal") << "1.5" << "这些运动参数的输入不是有效值";
        QTest::newRow("emptied") << "" << "这些运动参数没有值（未读取、读取失败、输入为空或驱动器的值无法显示）";
        QTest::newRow("an edit with a value") << "4000" << "这些运动参数的修改还没有保存";
    }

    void motionRefusalNamesTheRowAndWhy()
    {
        QFETCH(QString, typed);
        QFETCH(QString, why);
        Page p = makePage("motion");
        BoxCatcher boxes;
        setDriveSamples(p);
        p.click(p.read);
        for (InputWidgetEx *row : qAsConst(p.rows))
            QVERIFY(row->isKnown());
        const QString id = QStringLiteral("G08.07");
        QSpinBox *box = p.row(id)->findChild<QSpinBox *>();
        if (typed.isEmpty()) {
            // Select all and delete, then Return.
            box->setFocus();
            box->findChild<QLineEdit *>()->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            UserInput::type(box, typed);
        }
        m_sim.clearRequests();
        p.click("btnRelPos");
        QCOMPARE(m_sim.requestCount(), 0);
        QCOMPARE(boxes.texts.size(), 1);
        const QString button = p.form->findChild<QPushButton *>("btnRelPos")->text();
        QCOMPARE(boxes.texts.first(), QStringLiteral("“%1”未发送：%2：%3").arg(button, why, meta(id).getName()));
    }

    // Stop takes clicks while the page's own read runs, and goes ahead of
    // it: the read's wait for a reply the drive never sent is cut, the row
    // it was for is marked as not sent, and the rows after it are read once
    // the stop is out.
    void stopCutsThePagesWaitForTheLine()
    {
        Page p = makePage("homing");
        setDriveSamples(p);
        QPushButton *read = p.form->findChild<QPushButton *>(p.read);
        QPushButton *stop = p.form->findChild<QPushButton *>("pushButton_3");
        const int command = address("G09.00");
        m_sim.setRegister(command, 1);
        // The first read goes unanswered: the next one waits for the line.
        m_sim.queueFault(DriveSimulator::Fault::Silent);
        bool windowOver = false;
        const QMetaObject::Connection log = connect(
                m_device->m_modbus, &ModbusSimplify::send_modbus, this,
                [&windowOver](const QString &line) {
                    if (line.startsWith(QLatin1String("recvbytes:")))
                        windowOver = true;
                });
        QSignalSpy done(p.form.get(), &FormControl::linkJobsDone);
        read->click();
        QTRY_VERIFY_WITH_TIMEOUT(windowOver, 30000);
        disconnect(log);
        // The page takes no other click meanwhile, but its stop.
        QVERIFY(p.form->linkJobsRunning());
        QVERIFY(!read->isEnabled());
        QVERIFY(stop->isEnabled());
        stop->click();
        // Well before the line's 2 s wait for the lost reply is over.
        QTRY_VERIFY_WITH_TIMEOUT(m_sim.writesTo(command).contains(0), 1500);
        QCOMPARE(m_sim.reg(command), quint16(0));
        QVERIFY(done.wait(60000) || !p.form->linkJobsRunning());
        QTRY_VERIFY(!p.form->linkJobsRunning());
        QVERIFY(read->isEnabled());
        // The first row's read failed, the second was not sent; the rest were read.
        QCOMPARE(markOf(p.rows.at(0))->text(), ValueMark::readFailed());
        QCOMPARE(markOf(p.rows.at(1))->text(), ValueMark::notSent());
        QVERIFY(!p.rows.at(1)->isKnown());
        for (int i = 2; i < p.rows.size(); ++i)
            QVERIFY2(p.rows.at(i)->isKnown(), qPrintable(p.params.at(i).getId()));
        QTRY_VERIFY_WITH_TIMEOUT(!m_device->m_modbus->replyMayStillCome(), 30000);
    }

    // A save the page's stop went ahead of: the writes it never sent are
    // named as not sent, not as failed, and keep the user's values.
    void saveCutByAStopNamesWritesNotSent_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("stop");
        QTest::newRow("homing") << "homing" << "pushButton_3";
        QTest::newRow("motion") << "motion" << "pushButton_3";
    }

    void saveCutByAStopNamesWritesNotSent()
    {
        QFETCH(QString, page);
        QFETCH(QString, stop);
        Page p = makePage(page);
        BoxCatcher boxes;
        setDriveSamples(p);
        readWhole(p);
        QStringList edited;
        for (int i = 0; i < p.params.size() && edited.size() < 3; ++i) {
            if (wide(p.params.at(i).getId()) || p.rows.at(i)->findChild<QComboBox *>())
                continue;
            give(p.rows.at(i), sampleValue(p.params.at(i), i + 1));
            edited << p.params.at(i).getId();
        }
        QCOMPARE(edited.size(), 3);
        // The first write is answered late, within its window.
        m_sim.queueFault(DriveSimulator::Fault::Late, 500);
        m_sim.clearRequests();
        QSignalSpy done(p.form.get(), &FormControl::linkJobsDone);
        p.form->findChild<QPushButton *>(p.save)->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.requestCount(), 1, 30000);
        p.form->findChild<QPushButton *>(stop)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!p.form->linkJobsRunning(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 1, 30000);
        const QString box = boxes.texts.first();
        QVERIFY2(box.startsWith(QStringLiteral("已写入 1 项")), qPrintable(box));
        QVERIFY2(box.contains(QStringLiteral("未发送 2 项：")), qPrintable(box));
        QVERIFY2(!box.contains(QStringLiteral("失败")), qPrintable(box));
        for (const QString &id : edited.mid(1)) {
            const QString name = meta(id).shownName();
            QVERIFY2(box.contains(QStringLiteral("“%1”未发送：停止命令优先发送").arg(name)), qPrintable(box));
            QCOMPARE(p.row(id)->value(), sampleValue(meta(id), p.indexOf(id) + 1));
        }
        QCOMPARE(writeRequestsTo(address(edited.at(1))), 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_device->pendingJobs() == 0, 30000);
    }

    // The rows' marks read in the language shown: rendered in it when set,
    // and again after a switch.
    void marksFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("switchAfter");   // the read failed in Chinese
        QTest::newRow("motion, switched after") << "motion" << true;
        QTest::newRow("motion, failed in English") << "motion" << false;
        QTest::newRow("homing, switched after") << "homing" << true;
        QTest::newRow("homing, failed in English") << "homing" << false;
    }

    void marksFollowTheLanguage()
    {
        QFETCH(QString, page);
        QFETCH(bool, switchAfter);
        Page p = makePage(page);
        BoxCatcher boxes;
        QTranslator english;
        QVERIFY(english.load(":/tr_en.qm"));
        const auto removed = qScopeGuard([&english] { QCoreApplication::removeTranslator(&english); });
        if (!switchAfter)
            QCoreApplication::installTranslator(&english);
        m_sim.setPersistentFault(DriveSimulator::Fault::Exception);
        p.click(p.read);
        m_sim.clearFaults();
        QCOMPARE(readFailures(p), p.rows.size());
        if (switchAfter) {
            QCOMPARE(markOf(p.rows.first())->text(), QStringLiteral("读取失败"));
            QCoreApplication::installTranslator(&english);
        }
        for (InputWidgetEx *row : qAsConst(p.rows)) {
            QTRY_COMPARE(markOf(row)->text(), QStringLiteral("Read failed"));
            QCOMPARE(markOf(row)->toolTip(), QStringLiteral("Read failed: the drive refused the request"));
        }
    }
};

DRIVE_TEST_MAIN(tst_HomingMotion)
#include "tst_HomingMotion.moc"

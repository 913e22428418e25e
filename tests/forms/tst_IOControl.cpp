// The inputs and outputs page with the R family's catalogues against a
// simulated drive: rows and their bits by position, writes only on the
// user's settled choice of function and polarity click, compared with what
// the drive connected now is known to hold, Read and activation writing
// nothing (also with failed reads), writes the drive did not acknowledge
// reported with the drive's value shown again, clicks that cannot be sent
// reported, and the lamps from the device's cached state words.

#include "BoxCatcher.h"
#include "CommandReport.h"
#include "DeviceBase.h"
#include "DriveSimulator.h"
#include "FormControl.h"
#include "FormIOControl.h"
#include "HeldReplyRelease.h"
#include "InputIOCustomWidget.h"
#include "KnownValues.h"
#include "LayoutRows.h"
#include "ModbusSimplify.h"
#include "ParamMeta.h"
#include "StatusThread.h"
#include "TestDevices.h"
#include "TestFiles.h"
#include "TestGuard.h"
#include "TestWheel.h"
#include "UserInput.h"
#include "ValueMark.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QtTest>

#include <atomic>
#include <memory>

Q_DECLARE_METATYPE(DriveSimulator::Fault)

namespace {

using F = DriveSimulator::Fault;
using Writes = QList<QPair<int, quint16>>;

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

// Runs `act` and waits until the exchange it started on the link (if any)
// has ended and its result is shown.
template <typename Act>
void untilRowDone(InputIOCustomWidget *row, Act act)
{
    QSignalSpy done(row, &InputIOCustomWidget::linkJobDone);
    act();
    if (row->linkJobsRunning() && !done.wait(60000))
        QTest::qFail("the row's exchanges did not end", __FILE__, __LINE__);
}

template <typename Act>
void untilPageDone(FormIOControl &page, Act act)
{
    QSignalSpy done(&page, &FormControl::linkJobsDone);
    act();
    if (page.linkJobsRunning() && !done.wait(60000))
        QTest::qFail("the page's exchanges did not end", __FILE__, __LINE__);
}

// A user's choice of an entry, and a click on the polarity box, with what
// they send.
void choose(InputIOCustomWidget *row, int index)
{
    untilRowDone(row, [row, index] { UserInput::choose(combo(row), index); });
}

void clickPolarity(InputIOCustomWidget *row)
{
    untilRowDone(row, [row] { check(row)->click(); });
}

} // namespace

class tst_IOControl : public QObject
{
    Q_OBJECT

private:
    DriveSimulator m_sim;
    // A second drive, with other values, for the reconnect case.
    DriveSimulator m_simB;
    DeviceBase *m_device = nullptr;
    bool m_onB = false;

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

    // Reads that failed on the page: each function, and each polarity word
    // (one word marks every row of its group).
    int readFailures(FormIOControl &page)
    {
        int failed = 0;
        for (const QList<InputIOCustomWidget *> &group : {inputs(page), outputs(page)}) {
            bool word = false;
            for (InputIOCustomWidget *r : group) {
                failed += combo(r)->toolTip() == ValueMark::readFailed();
                word = word || check(r)->toolTip() == ValueMark::readFailed();
            }
            failed += word;
        }
        return failed;
    }

    // The page's Read: every row reads whole.
    void readWhole(FormIOControl &page)
    {
        untilPageDone(page, [&page] { page.findChild<QPushButton *>("btnRead")->click(); });
        QCOMPARE(readFailures(page), 0);
    }

    // A write (else a read) of a parameter as another page makes it, the
    // parameter table's upload for one: posted to the link; whether the drive
    // acknowledged it. What the device recorded has reached the page then.
    bool otherPage(bool write, const QString &id, int value)
    {
        QObject context;
        std::optional<DeviceBase::WriteOutcome> outcome;
        DeviceBase *device = m_device;
        m_device->post(
            &context,
            [device, write, id, value] {
                return DeviceBase::outcomeOf(write ? device->writeParam(id, value) : device->readParam(id));
            },
            [&outcome](DeviceBase::WriteOutcome o) { outcome = o; });
        if (!QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 60000))
            QTest::qFail("the other page's exchange did not end", __FILE__, __LINE__);
        QCoreApplication::processEvents();
        return outcome.value_or(DeviceBase::WriteUnanswered) == DeviceBase::WriteAcknowledged;
    }

    // The box of a write the drive did not acknowledge, the drive's value
    // read again after it.
    static QString notAcknowledged(const QString &command, DeviceBase::WriteOutcome outcome)
    {
        return CommandReport::failureText(command, outcome) + "\n页面显示驱动器现在的值";
    }

private slots:
    void initTestCase()
    {
        TestGuard::install();
        QVERIFY(m_sim.start());
        QVERIFY(m_simB.start());
        makeDevice(kVq4418n);
    }

    void cleanupTestCase() { TestDevices::release(m_device); }

    void init()
    {
        m_sim.clearFaults();
        // A fresh link: what the master learnt of an earlier case's late
        // replies does not lengthen this one's waits.
        m_device->disconnectDevice();
        QVERIFY(m_device->connectDevice(m_sim.portPath(), 115200, 1));
        for (int a = 0x0072; a <= 0x0081; ++a)
            m_sim.setRegister(a, 0);
        // Set behind the device's back: nothing of the drive is known.
        m_device->forgetValues();
        m_sim.clearRequests();
        setCachedStates(0, 0);
    }

    void cleanup()
    {
        // Every test begins on drive A.
        if (m_onB)
            m_device->disconnectDevice();
        m_onB = false;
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

        // Nothing read yet: no entry, the polarity half set, no mark.
        for (int i = 0; i < in.size(); ++i) {
            QCOMPARE(in.at(i)->functionId(), QString("G10.%1").arg(10 + i));
            QCOMPARE(in.at(i)->polarityId(), QString("G10.00"));
            QCOMPARE(in.at(i)->stateId(), QString("G15.12"));
            QCOMPARE(combo(in.at(i))->count(), 19);
            QCOMPARE(combo(in.at(i))->currentIndex(), -1);
            QCOMPARE(check(in.at(i))->checkState(), Qt::PartiallyChecked);
            QVERIFY(!ValueMark::isSet(combo(in.at(i))));
        }
        QCOMPARE(out.first()->functionId(), firstOutput);
        QCOMPARE(out.first()->polarityId(), QString("G10.01"));
        QCOMPARE(combo(out.first())->count(), 8);

        // The n-th row owns bit n, whatever its id ends in.
        m_sim.setRegister(address("G10.00"), quint16(1u << (inputCount - 1)));
        m_sim.setRegister(address("G10.01"), 0x0001);
        readWhole(page);
        for (int i = 0; i < in.size(); ++i)
            QCOMPARE(check(in.at(i))->isChecked(), i == inputCount - 1);
        QVERIFY(check(out.at(0))->isChecked());
        QVERIFY(!check(out.at(1))->isChecked());

        if (catalogue != kVq4418n)
            makeDevice(kVq4418n);
    }

    // A choice writes the value of its entry, by the entry's own number.
    void functionChoiceWritesItsValue()
    {
        FormIOControl page;
        InputIOCustomWidget *row = inputs(page).at(2);
        choose(row, 7);
        QCOMPARE(m_sim.writes(), (Writes{{address("G10.12"), 7}}));
        // Choosing what the drive holds writes nothing more.
        m_sim.clearRequests();
        choose(row, 7);
        QVERIFY(m_sim.writes().isEmpty());
    }

    // Where the entries carry their own numbers, those are the values, gaps
    // and all.
    void numberedEntriesGiveTheirNumbers()
    {
        InputIOCustomWidget row;
        row.setFunctionId("G10.10");
        row.setOptions({"0-未定义", "2-报警清除", "5-原点信号"});
        row.setValue(5);
        QCOMPARE(combo(&row)->currentIndex(), 2);
        row.setValue(1);
        QCOMPARE(combo(&row)->currentIndex(), -1);
        choose(&row, 1);
        QCOMPARE(m_sim.writes(), (Writes{{address("G10.10"), 2}}));
    }

    // The entries read in the current language; the values stay those of
    // the Chinese list.
    void functionTextsFollowTheLanguage()
    {
        FormIOControl page;
        InputIOCustomWidget *row = inputs(page).at(0);
        QCOMPARE(combo(row)->itemText(1), QString("1-使能"));
        m_device->languageText = "en";
        page.retranslateUi();
        m_device->languageText = "cn";
        QCOMPARE(combo(row)->itemText(1), QString("1-Enable"));
        choose(row, 18);
        QCOMPARE(m_sim.writes(), (Writes{{address("G10.10"), 18}}));
        page.retranslateUi();
        QCOMPARE(combo(row)->itemText(1), QString("1-使能"));
    }

    // Activation and Read show what the drive holds and write nothing, also
    // over rows that showed other entries. A read that fails (no reply, a
    // corrupt, refused or late one) leaves its row empty and marked.
    void activationWritesNothing_data()
    {
        QTest::addColumn<F>("fault");
        QTest::addColumn<int>("request");   // 0, 1: polarity words; 2 + n: the n-th row's function
        QTest::newRow("no fault") << F::None << -1;
        QTest::newRow("silent, DI1 function") << F::Silent << 2;
        QTest::newRow("bad CRC, input polarity") << F::BadCrc << 0;
        QTest::newRow("exception, DO2 function") << F::Exception << 2 + 8 + 1;
        QTest::newRow("held, output polarity") << F::Held << 1;
    }

    void activationWritesNothing()
    {
        QFETCH(F, fault);
        QFETCH(int, request);
        FormIOControl page;
        const QList<InputIOCustomWidget *> in = inputs(page);
        const QList<InputIOCustomWidget *> out = outputs(page);
        in.at(0)->setValue(4);
        out.at(1)->setValue(6);
        for (int i = 0; i < 8; ++i)
            m_sim.setRegister(address(QString("G10.%1").arg(10 + i)), quint16(i + 1));
        for (int i = 0; i < 4; ++i)
            m_sim.setRegister(address(QString("G10.%1").arg(20 + i)), quint16(i + 1));
        m_sim.setRegister(address("G10.00"), 0x0005);
        m_sim.setRegister(address("G10.01"), 0x0002);
        if (request > 0)
            m_sim.queueFault(F::None, -1, request);
        if (request >= 0)
            m_sim.queueFault(fault);
        {
            std::unique_ptr<HeldReplyRelease> release;
            if (fault == F::Held)
                release.reset(new HeldReplyRelease(m_sim, m_device->m_modbus));
            untilPageDone(page, [&page] { page.updateActivated(); });
        }
        m_sim.clearFaults();
        QVERIFY(m_sim.writes().isEmpty());
        if (request < 0)
            QCOMPARE(readFailures(page), 0);

        const QString failed = ValueMark::readFailed();
        if (request == 2) {
            QCOMPARE(combo(in.at(0))->currentIndex(), -1);
            QCOMPARE(combo(in.at(0))->toolTip(), failed);
        } else {
            QCOMPARE(combo(in.at(0))->currentIndex(), 1);
        }
        if (request == 11) {
            QCOMPARE(combo(out.at(1))->currentIndex(), -1);
            QVERIFY(ValueMark::isSet(combo(out.at(1))));
        } else {
            QCOMPARE(combo(out.at(1))->currentIndex(), 2);
        }
        QCOMPARE(combo(in.at(7))->currentIndex(), 8);
        if (request == 0) {
            QCOMPARE(check(in.at(2))->checkState(), Qt::PartiallyChecked);
            QCOMPARE(check(in.at(2))->toolTip(), failed);
        } else {
            QCOMPARE(check(in.at(2))->checkState(), Qt::Checked);
            QCOMPARE(check(in.at(1))->checkState(), Qt::Unchecked);
        }
        QCOMPARE(check(out.at(1))->checkState(), request == 1 ? Qt::PartiallyChecked : Qt::Checked);

        // A second Read finds the drive's values: still nothing written, and
        // the marks are gone.
        m_sim.clearRequests();
        readWhole(page);
        QVERIFY(m_sim.writes().isEmpty());
        QVERIFY(!ValueMark::isSet(combo(in.at(0))));
        QVERIFY(!ValueMark::isSet(check(in.at(2))));
    }

    void valueOutsideListWritesNothing()
    {
        FormIOControl page;
        InputIOCustomWidget *row = outputs(page).at(0);
        m_sim.setRegister(address("G10.20"), 40);   // no such entry
        readWhole(page);
        QCOMPARE(combo(row)->currentIndex(), -1);
        QCOMPARE(combo(row)->toolTip(), ValueMark::notInList(40));
        QVERIFY(m_sim.writes().isEmpty());
    }

    // A function write the drive did not acknowledge is reported, and the
    // row shows what the drive holds after it: the old value after a
    // refusal, the new one where the drive did it but its reply was lost.
    void functionWriteNotAcknowledged_data()
    {
        QTest::addColumn<F>("fault");
        QTest::addColumn<DeviceBase::WriteOutcome>("outcome");
        QTest::addColumn<int>("shown");
        QTest::newRow("refused") << F::Exception << DeviceBase::WriteRefused << 3;
        QTest::newRow("reply lost") << F::Silent << DeviceBase::WriteUnanswered << 7;
        QTest::newRow("bad CRC") << F::BadCrc << DeviceBase::WriteUnanswered << 7;
        QTest::newRow("reply too late") << F::Held << DeviceBase::WriteUnanswered << 7;
    }

    void functionWriteNotAcknowledged()
    {
        QFETCH(F, fault);
        QFETCH(DeviceBase::WriteOutcome, outcome);
        QFETCH(int, shown);
        FormIOControl page;
        InputIOCustomWidget *row = inputs(page).at(2);
        m_sim.setRegister(address("G10.12"), 3);
        readWhole(page);
        m_sim.queueFault(fault);
        BoxCatcher boxes;
        {
            std::unique_ptr<HeldReplyRelease> release;
            if (fault == F::Held)
                release.reset(new HeldReplyRelease(m_sim, m_device->m_modbus));
            choose(row, 7);
        }
        QCOMPARE(boxes.texts, QStringList{notAcknowledged("写入DI3功能", outcome)});
        QCOMPARE(combo(row)->currentIndex(), shown);
        // The drive may take a write in after the master has given up on it.
        QTRY_COMPARE(m_sim.reg(address("G10.12")), quint16(shown));
    }

    // Not connected, or the oscilloscope holding the link: a choice, a
    // polarity click and Read send nothing and change nothing the row shows
    // (after a disconnect that is nothing of the drive), and each says why;
    // the page's activation reads nothing and says nothing.
    void nothingSentWhileTheLinkIsNotFree_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("why");
        QTest::newRow("not connected") << false << "“%1”未发送：未连接驱动器";
        QTest::newRow("oscilloscope") << true << "“%1”未发送：通讯正在被示波器使用";
    }

    void nothingSentWhileTheLinkIsNotFree()
    {
        QFETCH(bool, busy);
        QFETCH(QString, why);
        FormIOControl page;
        InputIOCustomWidget *row = inputs(page).at(1);
        m_sim.setRegister(address("G10.11"), 2);
        readWhole(page);
        if (busy)
            m_device->setModbusBusy(true);
        else
            m_device->disconnectDevice();
        const int shownIndex = combo(row)->currentIndex();
        const Qt::CheckState shownCheck = check(row)->checkState();
        QCOMPARE(shownIndex, busy ? 2 : -1);
        QCOMPARE(shownCheck, busy ? Qt::Unchecked : Qt::PartiallyChecked);
        m_sim.clearRequests();
        BoxCatcher boxes;
        choose(row, 5);
        check(row)->click();
        page.findChild<QPushButton *>("btnRead")->click();
        page.updateActivated();
        m_device->setModbusBusy(false);
        QCOMPARE(boxes.texts, (QStringList{why.arg("写入DI2功能"), why.arg("写入DI极性"), why.arg("读取")}));
        QCOMPARE(m_sim.requestCount(), 0);
        QCOMPARE(combo(row)->currentIndex(), shownIndex);
        QCOMPARE(check(row)->checkState(), shownCheck);
        QVERIFY(!ValueMark::isSet(combo(row)));
    }

    // Read on drive A, then drive B: another drive, or the same one after a
    // reload or factory reset (the device forgets what was read). The rows
    // show nothing of A; choosing the entry A held writes it to B, once.
    void otherDriveAfterRead_data()
    {
        QTest::addColumn<bool>("reconnect");
        QTest::newRow("reconnect to another drive") << true;
        QTest::newRow("values forgotten") << false;
    }

    void otherDriveAfterRead()
    {
        QFETCH(bool, reconnect);
        FormIOControl page;
        InputIOCustomWidget *row = inputs(page).at(2);
        m_sim.setRegister(address("G10.12"), 5);
        m_sim.setRegister(address("G10.00"), 0x0004);
        readWhole(page);
        QCOMPARE(combo(row)->currentIndex(), 5);
        QCOMPARE(check(row)->checkState(), Qt::Checked);

        DriveSimulator &b = reconnect ? m_simB : m_sim;
        b.setRegister(address("G10.12"), 2);
        b.setRegister(address("G10.00"), 0);
        m_sim.clearRequests();
        if (reconnect) {
            m_onB = true;
            QVERIFY(m_device->connectDevice(m_simB.portPath(), 115200, 1));
        } else {
            m_device->forgetValues();
        }
        // The device may tell the page from the link's thread.
        for (InputIOCustomWidget *r : inputs(page) + outputs(page)) {
            QTRY_COMPARE(combo(r)->currentIndex(), -1);
            QCOMPARE(check(r)->checkState(), Qt::PartiallyChecked);
        }

        b.clearRequests();
        choose(row, 5);
        QCOMPARE(b.writes(), (Writes{{address("G10.12"), 5}}));
        b.clearRequests();
        choose(row, 5);
        QCOMPARE(b.writes(), Writes());
        if (reconnect)
            QCOMPARE(m_sim.writes(), Writes());
    }

    // The arrow keys and the wheel (with focus) only move the entry shown;
    // the entry the user settles on is written once: with Return, a click in
    // the list, or the user moving the focus within the window. Focus taken
    // by another window, a box or a popup settles nothing; the entry stays
    // shown, and Return afterwards writes it. The wheel without focus
    // changes nothing.
    void onlyTheSettledChoiceIsWritten_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("settles");
        QTest::newRow("Return") << "return" << true;
        QTest::newRow("Tab to the next box") << "tab" << true;
        QTest::newRow("a click on another box") << "mouse" << true;
        QTest::newRow("another window") << "window" << false;
        QTest::newRow("a box") << "box" << false;
        QTest::newRow("a popup") << "popup" << false;
    }

    void onlyTheSettledChoiceIsWritten()
    {
        QFETCH(QString, how);
        QFETCH(bool, settles);
        FormIOControl page;
        page.show();
        QApplication::setActiveWindow(&page);
        QVERIFY(QTest::qWaitForWindowActive(&page));
        InputIOCustomWidget *row = inputs(page).at(3);
        QComboBox *box = combo(row);
        m_sim.setRegister(address("G10.13"), 2);
        QPushButton *read = page.findChild<QPushButton *>("btnRead");
        readWhole(page);
        QCOMPARE(box->currentIndex(), 2);
        read->setFocus();
        QTRY_VERIFY(read->hasFocus());
        m_sim.clearRequests();
        TestWheel::turn(box);
        QCOMPARE(box->currentIndex(), 2);

        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        QVERIFY(TestWheel::turn(box));
        QCOMPARE(box->currentIndex(), 6);
        QCOMPARE(m_sim.requestCount(), 0);

        QWidget other;
        QMessageBox message(QMessageBox::Information, "操作结果", "x", QMessageBox::Ok, &page);
        QMenu menu(&page);
        menu.addAction("x");
        untilRowDone(row, [&] {
            if (how == "return") {
                QTest::keyClick(box, Qt::Key_Return);
            } else if (how == "tab") {
                QTest::keyClick(box, Qt::Key_Tab);
            } else if (how == "mouse") {
                combo(inputs(page).at(4))->setFocus(Qt::MouseFocusReason);
            } else if (how == "window" || how == "box") {
                QWidget *window = how == "box" ? static_cast<QWidget *>(&message) : &other;
                window->show();
                QApplication::setActiveWindow(window);
                QVERIFY(QTest::qWaitForWindowActive(window));
            } else {
                menu.popup(page.mapToGlobal(QPoint(10, 10)));
                QTRY_VERIFY(QApplication::activePopupWidget() == &menu);
            }
        });
        if (!settles) {
            QCOMPARE(m_sim.requestCount(), 0);
            QCOMPARE(box->currentIndex(), 6);
            // Back in the window, the user settles it. The window system's
            // own activation of what was shown comes first.
            QCoreApplication::processEvents();
            menu.close();
            message.close();
            other.close();
            QCoreApplication::processEvents();
            QApplication::setActiveWindow(&page);
            QVERIFY(QTest::qWaitForWindowActive(&page));
            box->setFocus();
            QTRY_VERIFY(box->hasFocus());
            QCOMPARE(m_sim.requestCount(), 0);
            untilRowDone(row, [box] { QTest::keyClick(box, Qt::Key_Return); });
        }
        QCOMPARE(m_sim.writes(), (Writes{{address("G10.13"), 6}}));
        QCOMPARE(m_sim.reg(address("G10.13")), quint16(6));
        QCOMPARE(box->currentIndex(), 6);

        // Settled: Return and leaving again write nothing more.
        m_sim.clearRequests();
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(!row->linkJobsRunning());
        QCOMPARE(m_sim.requestCount(), 0);
    }

    // An entry stepped to and not settled yet is the user's: another page's
    // read of its function (the parameter table's upload of the G10.1x rows,
    // one that went unanswered), a reconnect or a forget (reload, factory
    // settings) leaves it, the page names it as kept, and settling it writes
    // it; another page's write the drive took, or the page's own Read,
    // replaces it, and settling then writes nothing.
    void steppedEntryStaysUntilWrittenOrRead_data()
    {
        QTest::addColumn<QString>("exchange");   // read, unanswered, write: another page's; own: Read
        QTest::addColumn<int>("shown");          // the entry after it
        QTest::newRow("another page's read") << "read" << 6;
        QTest::newRow("another page's read unanswered") << "unanswered" << 6;
        QTest::newRow("reconnect") << "connect" << 6;
        QTest::newRow("values forgotten") << "forget" << 6;
        QTest::newRow("another page's write") << "write" << 9;
        QTest::newRow("the page's Read") << "own" << 4;
    }

    void steppedEntryStaysUntilWrittenOrRead()
    {
        QFETCH(QString, exchange);
        QFETCH(int, shown);
        FormIOControl page;
        page.show();
        QApplication::setActiveWindow(&page);
        QVERIFY(QTest::qWaitForWindowActive(&page));
        InputIOCustomWidget *row = inputs(page).at(3);
        QComboBox *box = combo(row);
        const quint16 at = address("G10.13");
        m_sim.setRegister(at, 2);
        readWhole(page);
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentIndex(), 6);
        QCOMPARE(page.givenNotWritten(), QStringList{"DI4功能"});
        m_sim.setRegister(at, 4);   // the drive changed it itself
        if (exchange == "own") {
            untilPageDone(page, [&page] { page.findChild<QPushButton *>("btnRead")->click(); });
        } else if (exchange == "connect" || exchange == "forget") {
            if (exchange == "connect")
                QVERIFY(m_device->connectDevice(m_sim.portPath(), 115200, 1));
            else
                m_device->forgetValues();
            // The device may tell the page from the link's thread.
            QTRY_COMPARE(combo(inputs(page).at(2))->currentIndex(), -1);
            QCOMPARE(page.givenNotWritten(), QStringList{"DI4功能"});
            QCOMPARE(page.writeCommand(), QString("确认选择"));
        } else {
            if (exchange == "unanswered")
                m_sim.queueFault(F::Silent);
            QCOMPARE(otherPage(exchange == "write", "G10.13", 9), exchange != "unanswered");
            m_sim.clearFaults();
        }
        QCOMPARE(box->currentIndex(), shown);

        QTRY_VERIFY(!m_device->m_modbus->replyMayStillCome());
        m_sim.clearRequests();
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        untilRowDone(row, [box] { QTest::keyClick(box, Qt::Key_Return); });
        const bool stood = exchange != "write" && exchange != "own";
        QCOMPARE(m_sim.writes(), stood ? (Writes{{at, 6}}) : Writes());
        QCOMPARE(page.givenNotWritten(), QStringList());
        QCOMPARE(m_sim.reg(at), quint16(stood ? 6 : shown));
        QCOMPARE(box->currentIndex(), stood ? 6 : shown);
    }

    // A click reads the word the drive holds now: every row of the group
    // then shows its bit of the word read and written (or, after a refusal,
    // read again), not only the row clicked. The other group is left alone.
    void polarityClickRefreshesTheWord_data()
    {
        QTest::addColumn<F>("fault");   // on the write
        QTest::addColumn<int>("shown");
        QTest::newRow("written") << F::None << 0x0085;
        QTest::newRow("refused") << F::Exception << 0x0081;
    }

    void polarityClickRefreshesTheWord()
    {
        QFETCH(F, fault);
        QFETCH(int, shown);
        FormIOControl page;
        const QList<InputIOCustomWidget *> in = inputs(page);
        m_sim.setRegister(address("G10.00"), 0x0000);
        m_sim.setRegister(address("G10.01"), 0x0001);
        readWhole(page);
        for (InputIOCustomWidget *r : in)
            QCOMPARE(check(r)->checkState(), Qt::Unchecked);
        // Another program set bits 0 and 7 since.
        m_sim.setRegister(address("G10.00"), 0x0081);
        m_sim.clearRequests();
        m_sim.queueFault(F::None);
        m_sim.queueFault(fault);
        BoxCatcher boxes;
        clickPolarity(in.at(2));
        m_sim.clearFaults();
        QCOMPARE(m_sim.writes(), (fault == F::None ? Writes{{address("G10.00"), 0x0085}} : Writes()));
        QCOMPARE(boxes.texts.size(), fault == F::None ? 0 : 1);
        for (int i = 0; i < in.size(); ++i)
            QCOMPARE(check(in.at(i))->checkState(), (shown >> i) & 1 ? Qt::Checked : Qt::Unchecked);
        QCOMPARE(check(outputs(page).at(0))->checkState(), Qt::Checked);
        QCOMPARE(check(outputs(page).at(1))->checkState(), Qt::Unchecked);
    }

    // What another page does with a row's registers through the device shows
    // on the row; choosing the entry the drive is known to hold then writes
    // nothing, and another entry exactly its value.
    void rowsFollowAnotherPage_data()
    {
        QTest::addColumn<bool>("write");   // the other page writes 9 to DI3's function, else reads
        QTest::addColumn<F>("fault");
        QTest::addColumn<int>("shown");    // DI3's entry after it; -1: none
        QTest::newRow("write") << true << F::None << 9;
        QTest::newRow("write unanswered") << true << F::Silent << -1;
        QTest::newRow("read of a new value") << false << F::None << 4;
        QTest::newRow("read unanswered") << false << F::Silent << -1;
    }

    void rowsFollowAnotherPage()
    {
        QFETCH(bool, write);
        QFETCH(F, fault);
        QFETCH(int, shown);
        FormIOControl page;
        InputIOCustomWidget *row = inputs(page).at(2);
        m_sim.setRegister(address("G10.12"), 3);
        m_sim.setRegister(address("G10.00"), 0x0000);
        readWhole(page);
        QCOMPARE(combo(row)->currentIndex(), 3);
        m_sim.setRegister(address("G10.12"), 4);   // behind the device's back

        if (fault == F::None) {
            QVERIFY(otherPage(write, "G10.12", 9));
            QVERIFY(otherPage(write, "G10.00", 0x0004));
        } else {
            m_sim.queueFault(fault);
            otherPage(write, "G10.12", 9);
            m_sim.clearFaults();
        }
        QTRY_COMPARE(combo(row)->currentIndex(), shown);
        if (fault == F::None)
            QTRY_COMPARE(check(row)->checkState(), write ? Qt::Checked : Qt::Unchecked);

        QTRY_VERIFY(!m_device->m_modbus->replyMayStillCome());
        const int held = m_sim.reg(address("G10.12"));
        m_sim.clearRequests();
        choose(row, held);
        QCOMPARE(m_sim.writes(), shown == held ? Writes() : (Writes{{address("G10.12"), quint16(held)}}));
        m_sim.clearRequests();
        choose(row, 11);
        QCOMPARE(m_sim.writes(), (Writes{{address("G10.12"), 11}}));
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
        clickPolarity(rows.at(row));
        QCOMPARE(m_sim.writes(), (QList<QPair<int, quint16>>{{address(id), quint16(written)}}));
    }

    // A click the drive did not acknowledge is reported and the box shows
    // the drive's bit read again: clear after a refusal, set where the write
    // reached the drive but its reply was lost. Without a fresh read of the
    // word nothing is written at all.
    void polarityWriteNotAcknowledged_data()
    {
        QTest::addColumn<bool>("readFails");
        QTest::addColumn<F>("fault");        // on the write
        QTest::addColumn<int>("shown");      // Qt::CheckState after the click
        QTest::addColumn<QString>("box");
        const QString command = "写入DI极性";
        const QString now = "\n页面显示驱动器现在的值";
        QTest::newRow("fresh read fails") << true << F::None << int(Qt::PartiallyChecked)
                                          << "“写入DI极性”未发送：无法读取驱动器现在的值";
        QTest::newRow("refused") << false << F::Exception << int(Qt::Unchecked)
                                 << CommandReport::failureText(command, DeviceBase::WriteRefused) + now;
        QTest::newRow("reply lost") << false << F::Silent << int(Qt::Checked)
                                    << CommandReport::failureText(command, DeviceBase::WriteUnanswered) + now;
        QTest::newRow("bad CRC") << false << F::BadCrc << int(Qt::Checked)
                                 << CommandReport::failureText(command, DeviceBase::WriteUnanswered) + now;
        QTest::newRow("reply too late") << false << F::Held << int(Qt::Checked)
                                        << CommandReport::failureText(command, DeviceBase::WriteUnanswered) + now;
    }

    void polarityWriteNotAcknowledged()
    {
        QFETCH(bool, readFails);
        QFETCH(F, fault);
        QFETCH(int, shown);
        QFETCH(QString, box);
        FormIOControl page;
        InputIOCustomWidget *r = inputs(page).at(2);
        m_sim.setRegister(address("G10.00"), 0x00F0);
        readWhole(page);
        QCOMPARE(check(r)->checkState(), Qt::Unchecked);
        if (readFails) {
            m_sim.queueFault(F::Silent);
        } else {
            m_sim.queueFault(F::None);
            m_sim.queueFault(fault);
        }
        m_sim.clearRequests();
        BoxCatcher boxes;
        {
            std::unique_ptr<HeldReplyRelease> release;
            if (fault == F::Held)
                release.reset(new HeldReplyRelease(m_sim, m_device->m_modbus));
            clickPolarity(r);
        }
        m_sim.clearFaults();
        QCOMPARE(boxes.texts, QStringList{box});
        QCOMPARE(int(check(r)->checkState()), shown);
        // The drive may take a write in after the master has given up on it.
        QTRY_COMPARE(m_sim.reg(address("G10.00")), quint16(shown == Qt::Checked ? 0x00F4 : 0x00F0));
        if (readFails)
            QCOMPARE(m_sim.requestCount(), 1);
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
        // A click has no bit to change: the drive holds the word already, so
        // nothing is written.
        m_sim.setRegister(address("G10.00"), 0x1234);
        clickPolarity(&row);
        QVERIFY(m_sim.writes().isEmpty());
        QCOMPARE(check(&row)->checkState(), Qt::Unchecked);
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

    // Another page's write acknowledged after Read has read a row's function
    // (or the polarity word) and before Read's answer reaches the page: the
    // row shows what the device knows then, the later write, not the value
    // read. Nothing is written for it afterwards.
    void readAnswerShowsWhatTheDeviceKnowsThen_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("written");
        QTest::newRow("function") << "G10.12" << 9;
        QTest::newRow("polarity word") << "G10.00" << 0x0004;
    }

    void readAnswerShowsWhatTheDeviceKnowsThen()
    {
        QFETCH(QString, id);
        QFETCH(int, written);
        FormIOControl page;
        InputIOCustomWidget *row = inputs(page).at(2);
        m_sim.setRegister(address("G10.12"), 3);
        m_sim.setRegister(address("G10.00"), 0x0000);
        const quint16 at = address(id);
        DeviceBase *device = m_device;
        // On the link's thread, as soon as Read's read of the register is
        // recorded: another page's write of it.
        std::atomic<bool> armed{true};
        std::atomic<int> outcome{-1};
        QObject context;
        connect(device->knownValues(), &KnownValues::changed, &context,
                [&armed, &outcome, device, id, at, written](quint16 first, int count) {
                    if (at >= first && at < first + count && armed.exchange(false))
                        outcome = DeviceBase::outcomeOf(device->writeParam(id, written));
                }, Qt::DirectConnection);
        untilPageDone(page, [&page] { page.findChild<QPushButton *>("btnRead")->click(); });
        QCOMPARE(outcome.load(), int(DeviceBase::WriteAcknowledged));
        QCOMPARE(m_sim.reg(at), quint16(written));
        QCOMPARE(m_device->knownParam(id), std::optional<int>(written));
        QCOMPARE(combo(row)->currentIndex(), id == "G10.12" ? 9 : 3);
        QCOMPARE(check(row)->checkState(), id == "G10.00" ? Qt::Checked : Qt::Unchecked);
        QVERIFY(!ValueMark::isSet(combo(row)));
        QVERIFY(!ValueMark::isSet(check(row)));
        // The rows that showed the write go on showing it, and write nothing.
        QCOMPARE(m_sim.writes(), (Writes{{at, quint16(written)}}));
    }
};

DRIVE_TEST_MAIN(tst_IOControl)
#include "tst_IOControl.moc"

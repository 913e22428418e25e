// The multi-segment table against a simulated drive: cells start empty, an
// upload shows what the drive holds (failed and out-of-range reads empty and
// marked, never clamped), a download writes only what the user changed or
// imported compared with what the drive connected now is known to hold (also
// after a reconnect to another drive or a forget) and says what it did, and
// the segment file (export of empty cells, import that skips and reports
// what it cannot take).

#include "CommandReport.h"
#include "DeviceBase.h"
#include "DriveSimulator.h"
#include "FileSizeLimit.h"
#include "BoxCatcher.h"
#include "HeldReplyRelease.h"
#include "FormControl.h"
#include "KnownValues.h"
#include "ModbusSimplify.h"
#include "MotionWidget.h"
#include "SegmentsForm.h"
#include "SegmentSpinBox.h"
#include "TestDevices.h"
#include "TestFiles.h"
#include "TestGuard.h"
#include "TestWheel.h"
#include "UserInput.h"
#include "ValueMark.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QScopeGuard>
#include <QtTest/QtTest>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>

Q_DECLARE_METATYPE(DriveSimulator::Fault)

namespace {

const char kCatalogue[] = "VQ4418N_v1.0.csv";
using F = DriveSimulator::Fault;
using Writes = QList<QPair<int, quint16>>;

// The mode and the 64 segment registers, as the drive holds them.
const int kFirst = 0x0071;
const int kLast = 0x00CF;
// Values one upload shows: 16 x 3 cells and the mode.
const int kValues = 49;

// Types a path into the file dialog a slot opens and accepts it.
class DialogAnswer : public QObject
{
public:
    explicit DialogAnswer(const QString &path)
        : m_path(path)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                if (m_path.isEmpty()) {
                    d->reject();
                } else {
                    // Replacing a file: as if the user confirmed it.
                    d->setOption(QFileDialog::DontConfirmOverwrite);
                    d->findChild<QLineEdit *>("fileNameEdit")->setText(m_path);
                    static_cast<QDialog *>(d)->accept();
                }
            }
        });
        m_timer.start(20);
    }

private:
    QString m_path;
    QTimer m_timer;
};

// The upload's request of a cell, counted from 0 (the mode).
int requestOf(int row, int column)
{
    return column == 0 ? 0 : 1 + 4 * row + (column - 1) + (column > 1 ? 1 : 0);
}

QString downloadDone(int written, int unchanged, int skipped)
{
    return QString("下载完成：写入 %1 个，未改变 %2 个，跳过 %3 个（无值）").arg(written).arg(unchanged).arg(skipped);
}

} // namespace

class tst_Segments : public QObject
{
    Q_OBJECT

private:
    DriveSimulator m_sim;
    // A second drive, with other values, for the reconnect cases.
    DriveSimulator m_simB;
    DeviceBase *m_device = nullptr;
    bool m_onB = false;
    QTemporaryDir m_dir;

    static SegmentSpinBox *cell(SegmentsForm &f, int row, int column) { return f.editor(row, column); }
    static QComboBox *mode(SegmentsForm &f) { return f.findChild<QComboBox *>("comboBox"); }
    // A click; for Upload and Download, until the exchanges it started on
    // the link have ended and their result is shown (a click the link cannot
    // carry now shows its box at once).
    static void click(SegmentsForm &f, const char *name)
    {
        QSignalSpy done(&f, &FormControl::linkJobsDone);
        f.findChild<QPushButton *>(name)->click();
        if (f.linkJobsRunning() && !done.wait(60000))
            QTest::qFail("the page's exchanges did not end", __FILE__, __LINE__);
    }

    // Download with its result box caught; the box's text.
    static QString download(SegmentsForm &f)
    {
        BoxCatcher boxes;
        click(f, "btnDownload");
        return boxes.texts.join(" | ");
    }

    // A write or read of a register as another page makes it: posted to the
    // link, its outcome once done.
    DeviceBase::WriteOutcome otherPage(bool write, int address, int value = 0)
    {
        QObject context;
        std::optional<DeviceBase::WriteOutcome> outcome;
        DeviceBase *device = m_device;
        m_device->post(
            &context,
            [device, write, address, value] {
                int read = 0;
                return write ? device->writeRegisterOutcome(quint16(address), value)
                             : device->readRegisterOutcome(quint16(address), &read);
            },
            [&outcome](DeviceBase::WriteOutcome o) { outcome = o; });
        if (!QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 60000))
            QTest::qFail("the other page's exchange did not end", __FILE__, __LINE__);
        // What the device recorded reaches the page queued, as it does here.
        QCoreApplication::processEvents();
        return outcome.value_or(DeviceBase::WriteUnanswered);
    }

    static void typeText(QSpinBox *box, const QString &text) { UserInput::typeText(box, text); }

    QString file(const QString &name) const { return m_dir.filePath(name); }

    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QStringList importFile(SegmentsForm &form, const QString &path)
    {
        BoxCatcher boxes;
        DialogAnswer answer(path);
        click(form, "btnImport");
        return boxes.texts;
    }

    // A drive with known values everywhere; PT4's speed and PT5's time lie
    // beyond the editors' limits.
    void fillDrive() { fillDrive(m_sim); }

    static void fillDrive(DriveSimulator &sim)
    {
        sim.setRegister(0x0071, 1);
        for (int r = 0; r < 16; ++r) {
            const qint32 pulses = r % 2 ? -1000 * (r + 1) : 65536 * r + r + 1;
            sim.setRegister(0x0090 + r, quint16(quint32(pulses) >> 16));
            sim.setRegister(0x00A0 + r, quint16(pulses & 0xFFFF));
            sim.setRegister(0x00B0 + r, quint16(100 + r));
            sim.setRegister(0x00C0 + r, quint16(10 + r));
        }
        sim.setRegister(0x00B3, 5000);
        sim.setRegister(0x00C4, 2500);
    }

    QVector<quint16> driveTable() const { return m_sim.regs(kFirst, kLast - kFirst + 1); }

    // Registers whose value differs between two snapshots.
    static QList<int> changed(const QVector<quint16> &before, const QVector<quint16> &after)
    {
        QList<int> addresses;
        for (int i = 0; i < before.size(); ++i)
            if (before.at(i) != after.at(i))
                addresses << kFirst + i;
        return addresses;
    }

    static bool emptyAndMarked(QWidget *editor, const QString &reason)
    {
        const bool empty = qobject_cast<QComboBox *>(editor)
                               ? static_cast<QComboBox *>(editor)->currentIndex() < 0
                               : !static_cast<SpinBoxEx *>(editor)->isKnown();
        return empty && ValueMark::isSet(editor) && editor->toolTip() == reason;
    }

    // Values the form shows empty: the download's skipped ones.
    static int emptyCount(SegmentsForm &f)
    {
        int empty = mode(f)->currentIndex() < 0 ? 1 : 0;
        for (int r = 0; r < 16; ++r)
            for (int c = 1; c <= 3; ++c)
                empty += cell(f, r, c)->isKnown() ? 0 : 1;
        return empty;
    }

    static QWidget *editorAt(SegmentsForm &f, int row, int column)
    {
        return column == 0 ? static_cast<QWidget *>(mode(f)) : cell(f, row, column);
    }

    // The mode and the cells marked as not read.
    static int readFailures(SegmentsForm &f)
    {
        int failed = 0;
        for (int r = 0; r < 16; ++r)
            for (int c = r ? 1 : 0; c <= 3; ++c)
                failed += ValueMark::isSet(editorAt(f, r, c))
                        && editorAt(f, r, c)->toolTip() == ValueMark::readFailed();
        return failed;
    }

    // The upload: every value reads whole.
    void uploadWhole(SegmentsForm &form)
    {
        click(form, "btnUpload");
        QCOMPARE(readFailures(form), 0);
    }

private slots:
    void initTestCase()
    {
        TestGuard::install();
        QVERIFY(m_dir.isValid());
        QVERIFY(TestFiles::copyCatalogue(kCatalogue));
        QVERIFY(m_sim.start());
        QVERIFY(m_simB.start());
        m_device = TestDevices::createQuiet("VQR");
    }

    void cleanupTestCase() { TestDevices::release(m_device); }

    void cleanup()
    {
        // Every test begins on drive A.
        if (m_onB)
            m_device->disconnectDevice();
        m_onB = false;
    }

    void init()
    {
        m_sim.clearFaults();
        // Each case on a fresh link: a request an earlier case left
        // unanswered would hold the line for its reply. Connecting also
        // forgets the drive's values: the tests set them behind its back.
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
        // Every row is headed by its number, the first ones too.
        QCOMPARE(t->model()->headerData(0, Qt::Vertical).toString(), QString("1"));
        QCOMPARE(t->model()->headerData(15, Qt::Vertical).toString(), QString("16"));
        QCOMPARE(t->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
        QCOMPARE(cell(form, 0, 1)->minimum(), std::numeric_limits<int>::min());
        QCOMPARE(cell(form, 0, 2)->maximum(), 3000);
        QCOMPARE(cell(form, 0, 3)->maximum(), 2000);
        QCOMPARE(mode(form)->count(), 2);
        QCOMPARE(mode(form)->itemText(0), QString("0-插断功能 "));
        // Nothing read yet: every cell and the mode are empty, none marked.
        QCOMPARE(mode(form)->currentIndex(), -1);
        for (int r = 0; r < 16; ++r)
            for (int c = 1; c <= 3; ++c) {
                QVERIFY(!cell(form, r, c)->isKnown());
                QVERIFY(!ValueMark::isSet(cell(form, r, c)));
            }
    }

    void neverUploadedDownloadsNothing()
    {
        SegmentsForm form;
        QCOMPARE(download(form), downloadDone(0, 0, kValues));
        QVERIFY(m_sim.writes().isEmpty());
    }

    // Upload, then download with no edit: no register changes. One edit
    // then changes exactly its register. A failed read (no reply, a corrupt
    // or refused one, or one that came too late) empties and marks its cell;
    // values beyond the limits show empty, never their nearest limit.
    void uploadThenDownload_data()
    {
        QTest::addColumn<F>("fault");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");   // 0: the mode
        QTest::newRow("no fault") << F::None << 0 << -1;
        QTest::newRow("silent, PT3 speed") << F::Silent << 2 << 2;
        QTest::newRow("bad CRC, PT1 pulses high half") << F::BadCrc << 0 << 1;
        QTest::newRow("exception, PT9 time") << F::Exception << 8 << 3;
        QTest::newRow("exception, mode") << F::Exception << 0 << 0;
        QTest::newRow("held, PT14 speed") << F::Held << 13 << 2;
    }

    void uploadThenDownload()
    {
        QFETCH(F, fault);
        QFETCH(int, row);
        QFETCH(int, column);
        fillDrive();
        SegmentsForm form;
        QWidget *failed = column >= 0 ? editorAt(form, row, column) : nullptr;
        if (column >= 0) {
            const int request = requestOf(row, column);
            if (request > 0)
                m_sim.queueFault(F::None, -1, request);
            m_sim.queueFault(fault);
        }
        {
            std::unique_ptr<HeldReplyRelease> release;
            if (fault == F::Held)
                release.reset(new HeldReplyRelease(m_sim, m_device->m_modbus));
            click(form, "btnUpload");
        }
        m_sim.clearFaults();
        // The faulted read alone fails.
        if (failed)
            QVERIFY(emptyAndMarked(failed, ValueMark::readFailed()));
        QCOMPARE(readFailures(form), failed ? 1 : 0);
        QVERIFY(emptyAndMarked(cell(form, 3, 2), ValueMark::outOfRange(5000, 0, 3000)));
        QVERIFY(emptyAndMarked(cell(form, 4, 3), ValueMark::outOfRange(2500, 0, 2000)));
        if (column != 0)
            QCOMPARE(mode(form)->currentIndex(), 1);
        if (failed != cell(form, 15, 1))
            QCOMPARE(cell(form, 15, 1)->value(), -16000);
        if (failed != cell(form, 6, 1))
            QCOMPARE(cell(form, 6, 1)->value(), 65536 * 6 + 7);

        // The box counts what shows empty as skipped.
        const QVector<quint16> before = driveTable();
        m_sim.clearRequests();
        QCOMPARE(emptyCount(form), 2 + (failed ? 1 : 0));
        QCOMPARE(download(form), downloadDone(0, kValues - emptyCount(form), emptyCount(form)));
        QCOMPARE(m_sim.writes(), Writes());
        QCOMPARE(driveTable(), before);

        UserInput::type(cell(form, 6, 2), "1234");
        m_sim.clearRequests();
        const QString box = download(form);
        QCOMPARE(box, downloadDone(1, kValues - emptyCount(form) - 1, emptyCount(form)));
        QTRY_COMPARE(m_sim.writes(), (Writes{{0x00B6, 1234}}));
        QCOMPARE(changed(before, driveTable()), QList<int>{0x00B6});
    }

    // One edit of each kind writes its own registers only; a pulse count
    // goes as both halves, though only the half that differs changes.
    void oneEditWritesItsRegisters_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Writes>("writes");
        QTest::addColumn<QList<int>>("changedRegisters");
        QTest::newRow("time") << 2 << 3 << "2000" << Writes{{0x00C2, 2000}} << QList<int>{0x00C2};
        QTest::newRow("speed beyond the limit before") << 3 << 2 << "3000" << Writes{{0x00B3, 3000}}
                                                       << QList<int>{0x00B3};
        QTest::newRow("pulses, low half") << 0 << 1 << "2" << Writes{{0x0090, 0}, {0x00A0, 2}}
                                          << QList<int>{0x00A0};
        QTest::newRow("pulses, negative") << 1 << 1 << "-1" << Writes{{0x0091, 0xFFFF}, {0x00A1, 0xFFFF}}
                                          << QList<int>{0x00A1};
    }

    void oneEditWritesItsRegisters()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(Writes, writes);
        QFETCH(QList<int>, changedRegisters);
        fillDrive();
        SegmentsForm form;
        uploadWhole(form);
        const QVector<quint16> before = driveTable();
        UserInput::type(cell(form, row, column), typed);
        QVERIFY(!ValueMark::isSet(cell(form, row, column)));
        m_sim.clearRequests();
        download(form);
        QTRY_COMPARE(m_sim.writes(), writes);
        QCOMPARE(changed(before, driveTable()), changedRegisters);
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

    // A table never uploaded writes what the user gave it, in register order.
    void downloadLayout()
    {
        QFETCH(int, pulses);
        QFETCH(int, high);
        QFETCH(int, low);
        SegmentsForm form;
        UserInput::choose(mode(form), 1);
        const int r = 5;
        UserInput::type(cell(form, r, 1), QString::number(pulses));
        UserInput::type(cell(form, r, 2), "1500");
        UserInput::type(cell(form, r, 3), "200");
        const Writes layout{{0x0071, 1},
                            {0x0090 + r, quint16(high)},
                            {0x00A0 + r, quint16(low)},
                            {0x00B0 + r, 1500},
                            {0x00C0 + r, 200}};
        const QString box = download(form);
        QCOMPARE(box, downloadDone(4, 0, kValues - 4));
        QCOMPARE(m_sim.writes(), layout);
    }

    // Writes the drive did not acknowledge are reported; every write refused
    // says so as for a command. A refused cell is written again next time,
    // and so is one whose reply was lost (the drive may hold it or not).
    void downloadNotAcknowledged_data()
    {
        QTest::addColumn<F>("fault");
        QTest::addColumn<DeviceBase::WriteOutcome>("outcome");
        QTest::addColumn<bool>("applied");
        QTest::newRow("exception") << F::Exception << DeviceBase::WriteRefused << false;
        QTest::newRow("silent") << F::Silent << DeviceBase::WriteUnanswered << true;
        QTest::newRow("bad CRC") << F::BadCrc << DeviceBase::WriteUnanswered << true;
    }

    void downloadNotAcknowledged()
    {
        QFETCH(F, fault);
        QFETCH(DeviceBase::WriteOutcome, outcome);
        QFETCH(bool, applied);
        for (int a = kFirst; a <= kLast; ++a)
            m_sim.setRegister(a, 0);
        SegmentsForm form;
        writeFile("two.csv", "1,7,8\r\n2,7,8\r\n");
        QVERIFY(importFile(form, file("two.csv")).isEmpty());

        m_sim.setPersistentFault(fault);
        // A silent drive answers no request, late or not: the program's
        // short window spares the waits without changing what the download
        // sees.
        if (fault == F::Silent)
            m_device->m_modbus->setReplyPolls(ModbusSimplify::DefaultReplyPolls);
        BoxCatcher boxes(false);
        click(form, "btnDownload");
        m_device->m_modbus->setReplyPolls(TestGuard::SteadyReplyPolls);
        QCOMPARE(boxes.titles, QStringList{"多段参数设置：下载"});
        const QString box = boxes.texts.first();
        // The list the text cuts short stands whole in the details.
        const QString details = boxes.boxes.first()->detailedText();
        boxes.closeAll();
        m_sim.clearFaults();
        // Every write goes out, even to a drive gone silent: each fails as the
        // drive left it.
        QVERIFY2(box.startsWith(CommandReport::failureText("下载", outcome) + "\n"), qPrintable(box));
        QVERIFY2(box.contains("写入 0 个，失败 6 个，未改变 0 个，跳过 43 个（无值）"), qPrintable(box));
        // A pulse count whose high half the drive may have taken is partly written.
        QVERIFY2(box.contains(applied ? "失败：PT1 运行速度, PT1 加减速时间, PT2 运行速度, PT2 加减速时间"
                                      : "失败：PT1 总脉冲数, PT1 运行速度, PT1 加减速时间, PT2 总脉冲数, PT2 运行速度 "
                                        "等 6 项（全部见详细信息）"),
                 qPrintable(box));
        QVERIFY2(!box.contains("..."), qPrintable(box));
        QCOMPARE(details, applied ? QString()
                                  : QString("失败：\nPT1 总脉冲数, PT1 运行速度, PT1 加减速时间, PT2 总脉冲数, "
                                            "PT2 运行速度, PT2 加减速时间"));
        QCOMPARE(box.contains("部分写入（32位数值只有一半已写入或可能已写入，驱动器中的值未知；设置值保留，再次下载时整体写入）："
                              "PT1 总脉冲数, PT2 总脉冲数"), applied);
        QVERIFY(ValueMark::isSet(cell(form, 1, 3)));
        QCOMPARE(m_sim.reg(0x00B0), quint16(applied ? 7 : 0));
        // A high half not acknowledged is not followed by its low half.
        QCOMPARE(m_sim.requestCount(), 2 * 3);
        QTRY_VERIFY_WITH_TIMEOUT(!m_device->m_modbus->replyMayStillCome(), 30000);

        m_sim.clearRequests();
        QCOMPARE(download(form), downloadDone(6, 0, 43));
        QCOMPARE(m_sim.writes().size(), 8);
        QVERIFY(!ValueMark::isSet(cell(form, 1, 3)));
    }

    // A download the jog panel's stop went ahead of: the cells it never
    // sent are named as not sent, not as failed, and keep their values.
    void downloadCutByAStopNamesCellsNotSent()
    {
        for (int a = kFirst; a <= kLast; ++a)
            m_sim.setRegister(a, 0);
        SegmentsForm form;
        writeFile("two.csv", "1,7,8\r\n2,7,8\r\n");
        QVERIFY(importFile(form, file("two.csv")).isEmpty());
        MotionWidget jog;
        // The first write (PT1's high half) is answered late, within its window.
        m_sim.queueFault(F::Late, 500);
        m_sim.clearRequests();
        BoxCatcher boxes;
        QSignalSpy done(&form, &FormControl::linkJobsDone);
        form.findChild<QPushButton *>("btnDownload")->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_sim.requestCount(), 1, 30000);
        jog.findChild<QPushButton *>("btnStop")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!form.linkJobsRunning(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts.size(), 1, 30000);
        const QString box = boxes.texts.first();
        QVERIFY2(box.contains("写入 0 个，失败 1 个，未改变 0 个，跳过 43 个（无值），未发送 5 个"), qPrintable(box));
        QVERIFY2(box.contains("未发送：PT1 运行速度, PT1 加减速时间, PT2 总脉冲数, PT2 运行速度, PT2 加减速时间"),
                 qPrintable(box));
        QVERIFY2(!box.contains("失败："), qPrintable(box));
        QCOMPARE(m_sim.writes().size(), 2);
        QCOMPARE(m_sim.writes().last(), (QPair<int, quint16>{0x00B8, 5}));
        QCOMPARE(cell(form, 1, 2)->toolTip(), CommandReport::failureText("下载", DeviceBase::WriteCutByStop));
        QTRY_VERIFY_WITH_TIMEOUT(m_device->pendingJobs() == 0, 30000);
    }

    // A mode read back off the list shows empty and marked, and is not
    // written until the user chooses one.
    void modeOffTheListIsNotWritten()
    {
        SegmentsForm form;
        m_sim.setRegister(0x0071, 5);
        uploadWhole(form);
        QVERIFY(emptyAndMarked(mode(form), ValueMark::notInList(5)));
        m_sim.clearRequests();
        download(form);
        QVERIFY(m_sim.writesTo(0x0071).isEmpty());
        QCOMPARE(m_sim.reg(0x0071), quint16(5));

        UserInput::choose(mode(form), 1);
        QVERIFY(!ValueMark::isSet(mode(form)));
        m_sim.clearRequests();
        const QString box = download(form);
        QCOMPARE(box, downloadDone(1, kValues - 1 - emptyCount(form), emptyCount(form)));
        QCOMPARE(m_sim.writes(), (Writes{{0x0071, 1}}));
    }

    // Not connected, or the oscilloscope holding the link: nothing is sent,
    // the table stays as it is, and the box says why.
    void nothingWhileTheLinkIsNotFree_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("why");
        QTest::newRow("not connected") << false << "“%1”未发送：未连接驱动器";
        QTest::newRow("oscilloscope") << true << "“%1”未发送：通讯正在被示波器使用";
    }

    void nothingWhileTheLinkIsNotFree()
    {
        QFETCH(bool, busy);
        QFETCH(QString, why);
        fillDrive();
        SegmentsForm form;
        uploadWhole(form);
        if (busy)
            m_device->setModbusBusy(true);
        else
            m_device->disconnectDevice();
        UserInput::type(cell(form, 2, 1), "-42");
        const int shownMode = mode(form)->currentIndex();
        m_sim.clearRequests();
        BoxCatcher boxes;
        click(form, "btnUpload");
        click(form, "btnDownload");
        m_device->setModbusBusy(false);
        QCOMPARE(boxes.texts, (QStringList{why.arg("上传"), why.arg("下载")}));
        QCOMPARE(m_sim.requestCount(), 0);
        QCOMPARE(cell(form, 2, 1)->value(), -42);
        QCOMPARE(mode(form)->currentIndex(), shownMode);
        QCOMPARE(cell(form, 2, 2)->isKnown(), busy);
        QVERIFY(!ValueMark::isSet(cell(form, 2, 2)));
    }

    // Read on drive A, then drive B: another drive, or the same one after a
    // reload or factory reset (the device forgets what was read). What showed
    // A's values shows empty and a download writes nothing for it; an edit
    // not yet downloaded stays and is written; then one edit writes exactly
    // its register, though A held the same value.
    void otherDriveAfterUpload_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("reconnect to another drive") << "other";
        QTest::newRow("reconnect to the same drive") << "same";
        QTest::newRow("values forgotten (reload, factory settings)") << "forget";
    }

    void otherDriveAfterUpload()
    {
        QFETCH(QString, how);
        const bool reconnect = how == "other";
        fillDrive();
        SegmentsForm form;
        uploadWhole(form);
        QCOMPARE(mode(form)->currentIndex(), 1);
        QCOMPARE(cell(form, 2, 2)->value(), 102);
        UserInput::type(cell(form, 5, 3), "77");
        QCOMPARE(form.givenNotWritten(), QStringList{"PT6 加减速时间"});

        DriveSimulator &b = reconnect ? m_simB : m_sim;
        for (int a = kFirst; a <= kLast; ++a)
            b.setRegister(a, 0);
        if (how == "forget") {
            m_device->forgetValues();
        } else {
            m_onB = reconnect;
            QVERIFY(m_device->connectDevice(b.portPath(), 115200, 1));
        }
        // The device may tell the page from the link's thread.
        QTRY_COMPARE(mode(form)->currentIndex(), -1);
        QCOMPARE(emptyCount(form), kValues - 1);
        QVERIFY(!ValueMark::isSet(cell(form, 3, 2)));
        QCOMPARE(cell(form, 5, 3)->value(), 77);
        // What the window's box of that read names as kept, and what writes it.
        QCOMPARE(form.givenNotWritten(), QStringList{"PT6 加减速时间"});
        QCOMPARE(form.writeCommand(), QString("下载"));

        m_sim.clearRequests();
        b.clearRequests();
        QCOMPARE(download(form), downloadDone(1, 0, kValues - 1));
        QCOMPARE(b.writes(), (Writes{{0x00C5, 77}}));
        QCOMPARE(b.reg(0x00C5), quint16(77));
        QCOMPARE(form.givenNotWritten(), QStringList());

        UserInput::type(cell(form, 2, 2), "102");
        b.clearRequests();
        QCOMPARE(download(form), downloadDone(1, 1, kValues - 2));
        QCOMPARE(b.writes(), (Writes{{0x00B2, 102}}));
        UserInput::choose(mode(form), 1);
        b.clearRequests();
        const QString box = download(form);
        QCOMPARE(box, downloadDone(1, 2, kValues - 3));
        QCOMPARE(b.writes(), (Writes{{0x0071, 1}}));
        if (reconnect)
            QCOMPARE(m_sim.writes(), Writes());
    }

    // An editor shows what the user typed. Text that is no value the cell
    // can take is kept as typed, with Return and after leaving the box, and
    // marked with the reason; a download writes nothing for it (not the
    // number before, nor a number made of part of the text) and counts it
    // as an invalid value. The minus sign as U+2212 or full width is minus.
    void typedText_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");   // empty: a value
        QTest::addColumn<Writes>("writes");
        const int r = 2;
        QTest::newRow("speed beyond Max") << 2 << "60000" << "“60000”超出范围 0..3000，不写入" << Writes();
        QTest::newRow("speed with a point") << 2 << "1.5" << "“1.5”不是整数，不写入" << Writes();
        QTest::newRow("speed with a comma") << 2 << "1,5" << "“1,5”不是整数，不写入" << Writes();
        QTest::newRow("time below Min") << 3 << "-1" << "“-1”超出范围 0..2000，不写入" << Writes();
        QTest::newRow("minus alone") << 1 << "-" << "“-”不是整数，不写入" << Writes();
        QTest::newRow("pulses beyond 32 bits") << 1 << "99999999999"
                                               << "“99999999999”超出范围 -2147483648..2147483647，不写入"
                                               << Writes();
        QTest::newRow("pulses with U+2212") << 1 << QString::fromUtf8("\u22125") << QString()
                                            << Writes{{0x0090 + r, 0xFFFF}, {0x00A0 + r, 0xFFFB}};
        QTest::newRow("pulses with full-width minus") << 1 << QString::fromUtf8("\uFF0D1001") << QString()
                                                      << Writes{{0x0090 + r, 0xFFFF}, {0x00A0 + r, 0xFC17}};
        QTest::newRow("time at Max") << 3 << "2000" << QString() << Writes{{0x00C0 + r, 2000}};
    }

    void typedText()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        QFETCH(Writes, writes);
        const int row = 2;
        fillDrive();
        SegmentsForm form;
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        uploadWhole(form);
        SegmentSpinBox *box = cell(form, row, column);
        typeText(box, typed);
        // Leaving the box keeps the text too.
        form.findChild<QPushButton *>("btnUpload")->setFocus();
        QTRY_VERIFY(!box->hasFocus());
        m_sim.clearRequests();
        const QString shown = download(form);
        if (reason.isEmpty()) {
            QVERIFY(!ValueMark::isSet(box));
            QCOMPARE(shown, downloadDone(1, kValues - 1 - emptyCount(form), emptyCount(form)));
            QTRY_COMPARE(m_sim.writes(), writes);
            return;
        }
        QCOMPARE(box->findChild<QLineEdit *>()->text(), typed);
        QVERIFY(!box->isKnown());
        QVERIFY(ValueMark::isSet(box));
        QCOMPARE(box->toolTip(), reason);
        QCOMPARE(m_sim.writes(), Writes());
        // Neither unread nor skipped: an invalid value, named with its text.
        const int empty = emptyCount(form) - 1;
        QCOMPARE(shown, QString("下载未完成\n写入 0 个，失败 0 个，未改变 %1 个，跳过 %2 个（无值），无效值 1 个\n"
                                "无效值（不是范围内的整数，未写入）：PT3 %3 “%4”")
                            .arg(kValues - 1 - empty).arg(empty)
                            .arg(form.findChild<QTableWidget *>()->horizontalHeaderItem(column)->text(), typed));
        QCOMPARE(box->findChild<QLineEdit *>()->text(), typed);
    }

    // What another page does with the registers through the device shows
    // here; a save with no edit then writes nothing the user did not give,
    // and one edit writes exactly its register.
    void anotherPageBefore_data()
    {
        QTest::addColumn<bool>("edited");     // PT3's speed typed (77) before
        QTest::addColumn<bool>("write");      // the other page writes 555, else reads
        QTest::addColumn<F>("fault");         // on the other page's exchange
        QTest::addColumn<int>("shown");       // PT3's speed after it; -1: empty
        QTest::addColumn<Writes>("saved");    // what a download with no edit writes
        QTest::newRow("write") << false << true << F::None << 555 << Writes();
        QTest::newRow("write over an edit") << true << true << F::None << 555 << Writes();
        QTest::newRow("write unanswered") << false << true << F::Silent << -1 << Writes();
        QTest::newRow("write unanswered over an edit") << true << true << F::Silent << 77
                                                       << Writes{{0x00B2, 77}};
        QTest::newRow("write refused over an edit") << true << true << F::Exception << 77
                                                    << Writes{{0x00B2, 77}};
        QTest::newRow("read of a new value") << false << false << F::None << 444 << Writes();
        // Another page's read shows in no cell the user gave: the edit stays, to be written.
        QTest::newRow("read of a new value over an edit") << true << false << F::None << 77
                                                          << Writes{{0x00B2, 77}};
        QTest::newRow("read unanswered") << false << false << F::Silent << -1 << Writes();
    }

    void anotherPageBefore()
    {
        QFETCH(bool, edited);
        QFETCH(bool, write);
        QFETCH(F, fault);
        QFETCH(int, shown);
        QFETCH(Writes, saved);
        fillDrive();
        SegmentsForm form;
        uploadWhole(form);
        QCOMPARE(cell(form, 2, 2)->value(), 102);
        if (edited)
            UserInput::type(cell(form, 2, 2), "77");
        m_sim.setRegister(0x00B2, 444);   // behind the device's back
        if (fault == F::None) {
            QCOMPARE(otherPage(write, 0x00B2, 555), DeviceBase::WriteAcknowledged);
        } else {
            m_sim.queueFault(fault);
            otherPage(write, 0x00B2, 555);
            m_sim.clearFaults();
        }
        if (shown < 0) {
            QVERIFY(!cell(form, 2, 2)->isKnown());
        } else {
            QVERIFY(cell(form, 2, 2)->isKnown());
            QCOMPARE(cell(form, 2, 2)->value(), shown);
        }
        QTRY_VERIFY(!m_device->m_modbus->replyMayStillCome());
        m_sim.clearRequests();
        download(form);
        QTRY_COMPARE(m_sim.writes(), saved);

        UserInput::type(cell(form, 6, 2), "1234");
        m_sim.clearRequests();
        download(form);
        QTRY_COMPARE(m_sim.writes(), (Writes{{0x00B6, 1234}}));
    }

    // Values imported or chosen stay through another page's read of their
    // registers and the next download writes them; another page's write the
    // drive took supersedes the one it wrote, the page's own upload all.
    void givenValuesStayUntilWrittenOrUploaded_data()
    {
        QTest::addColumn<QString>("exchange");   // read, write: another page's; upload: the page's
        QTest::addColumn<int>("address");        // of the other page's exchange
        QTest::newRow("another page reads a speed") << "read" << 0x00B2;
        QTest::newRow("another page reads a pulse count's low half") << "read" << 0x00A1;
        QTest::newRow("another page reads the mode") << "read" << 0x0071;
        QTest::newRow("another page writes a speed") << "write" << 0x00B2;
        QTest::newRow("the page's upload") << "upload" << 0;
    }

    void givenValuesStayUntilWrittenOrUploaded()
    {
        QFETCH(QString, exchange);
        QFETCH(int, address);
        fillDrive();
        SegmentsForm form;
        uploadWhole(form);
        writeFile("given.csv", ",,\r\n70000,,\r\n,77,\r\n");
        QVERIFY(importFile(form, file("given.csv")).isEmpty());
        UserInput::choose(mode(form), 0);
        // The drive changed them itself.
        m_sim.setRegister(0x00B2, 444);
        m_sim.setRegister(0x00A1, 5);
        if (exchange == "upload")
            uploadWhole(form);
        else
            QCOMPARE(otherPage(exchange == "write", address, 555), DeviceBase::WriteAcknowledged);

        const bool speedStays = exchange == "read";
        const bool othersStay = exchange != "upload";
        QCOMPARE(cell(form, 2, 2)->value(), speedStays ? 77 : exchange == "write" ? 555 : 444);
        QCOMPARE(cell(form, 1, 1)->value(), othersStay ? 70000 : -65531);
        QCOMPARE(mode(form)->currentIndex(), othersStay ? 0 : 1);
        QTRY_VERIFY(!m_device->m_modbus->replyMayStillCome());
        m_sim.clearRequests();
        download(form);
        Writes saved;
        if (othersStay)
            saved << qMakePair(0x0071, quint16(0)) << qMakePair(0x0091, quint16(1))
                  << qMakePair(0x00A1, quint16(70000 & 0xFFFF));
        if (speedStays)
            saved << qMakePair(0x00B2, quint16(77));
        QCOMPARE(m_sim.writes(), saved);
        QCOMPARE(m_sim.reg(0x00B2), quint16(speedStays ? 77 : exchange == "write" ? 555 : 444));
        QCOMPARE(m_sim.reg(0x00A1), quint16(othersStay ? 70000 & 0xFFFF : 5));
        QCOMPARE(m_sim.reg(0x0071), quint16(othersStay ? 0 : 1));
    }

    // An import that takes nothing says so; the table stays as it was.
    void importOfNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("blank lines") << QByteArray("\r\n\r\n\r\n");
        QTest::newRow("empty fields") << QByteArray(",,\r\n , ,\r\n,,,\r\n");
    }

    void importOfNothing()
    {
        QFETCH(QByteArray, bytes);
        writeFile("nothing.csv", bytes);
        SegmentsForm form;
        cell(form, 0, 2)->setValue(7);
        QCOMPARE(importFile(form, file("nothing.csv")),
                 QStringList{"导入未采用任何数值：文件中没有数值，表格未改变"});
        QCOMPARE(cell(form, 0, 2)->value(), 7);
        QCOMPARE(emptyCount(form), kValues - 1);
    }

    // The wheel over a box without focus changes nothing (the table under it
    // scrolls); with focus it steps the box. Nothing is written for it.
    void wheelWithoutFocusChangesNothing()
    {
        fillDrive();
        SegmentsForm form;
        form.resize(800, 300);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        uploadWhole(form);
        form.findChild<QPushButton *>("btnUpload")->setFocus();
        QTRY_VERIFY(form.findChild<QPushButton *>("btnUpload")->hasFocus());
        TestWheel::turn(mode(form));
        TestWheel::turn(mode(form), 1);
        TestWheel::turn(cell(form, 0, 2));
        QCOMPARE(mode(form)->currentIndex(), 1);
        QCOMPARE(cell(form, 0, 2)->value(), 100);
        m_sim.clearRequests();
        QCOMPARE(download(form), downloadDone(0, kValues - 2, 2));
        QCOMPARE(m_sim.writes(), Writes());

        // The result box took the activation.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        mode(form)->setFocus();
        QTRY_VERIFY(mode(form)->hasFocus());
        QVERIFY(TestWheel::turn(mode(form), 1));
        QCOMPARE(mode(form)->currentIndex(), 0);
    }

    // Empty cells are empty fields: no value, not 0.
    void exportUntouchedTable()
    {
        SegmentsForm form;
        cell(form, 1, 2)->setValue(0);
        const QString path = file("untouched.csv");
        {
            DialogAnswer answer(path);
            click(form, "btnExport");
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), ",,\r\n" + QByteArray(",0,\r\n") + QByteArray(",,\r\n").repeated(14));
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
        QVERIFY(importFile(other, path).isEmpty());
        for (int r = 0; r < 16; ++r)
            for (int c = 1; c <= 3; ++c)
                QCOMPARE(cell(other, r, c)->value(), cell(form, r, c)->value());
    }

    // A field that is no number in the cell's range is not taken and is
    // reported; empty and missing fields and lines leave their cells as they
    // are; only what was taken is downloaded.
    void importSkipsAndReports()
    {
        writeFile("bad.csv", "-5,5000,2500\r\n12,abc\r\n1,,3,4,5\r\n99999999999,1.5, 7 \r\n");
        SegmentsForm form;
        const QStringList boxes = importFile(form, file("bad.csv"));
        QCOMPARE(boxes, QStringList{"导入完成：5 个数值未采用（不是十进制整数或超出范围）："
                                    "PT1 运行速度 \"5000\", PT1 加减速时间 \"2500\", PT2 运行速度 \"abc\", "
                                    "PT4 总脉冲数 \"99999999999\", PT4 运行速度 \"1.5\""});
        QCOMPARE(cell(form, 0, 1)->value(), -5);
        QVERIFY(!cell(form, 0, 2)->isKnown());
        QVERIFY(!cell(form, 0, 3)->isKnown());
        QCOMPARE(cell(form, 1, 1)->value(), 12);
        QVERIFY(!cell(form, 1, 2)->isKnown());
        QVERIFY(!cell(form, 2, 2)->isKnown());
        QCOMPARE(cell(form, 2, 3)->value(), 3);
        QCOMPARE(cell(form, 3, 3)->value(), 7);
        QVERIFY(!cell(form, 4, 1)->isKnown());

        download(form);
        QCOMPARE(m_sim.writes(), (Writes{{0x0090, 0xFFFF}, {0x00A0, 0xFFFB},
                                         {0x0091, 0}, {0x00A1, 12},
                                         {0x0092, 0}, {0x00A2, 1}, {0x00C2, 3},
                                         {0x00C3, 7}}));

        // Over cells that hold values, the rejected fields keep them; a
        // cancelled dialog changes nothing.
        cell(form, 0, 2)->setValue(7);
        QCOMPARE(importFile(form, file("bad.csv")).size(), 1);
        QCOMPARE(cell(form, 0, 2)->value(), 7);
        QVERIFY(importFile(form, QString()).isEmpty());
        QCOMPARE(cell(form, 0, 1)->value(), -5);
    }

    // An export onto a disk that cannot take it leaves the earlier file as
    // it was, and no other file, and says which file and why.
    void exportOntoFullDisk_data()
    {
        QTest::addColumn<QByteArray>("earlier");   // empty: no earlier file
        QTest::newRow("earlier file") << QByteArray("1,2,3\r\n").repeated(16);
        QTest::newRow("new file") << QByteArray();
    }

    void exportOntoFullDisk()
    {
        QFETCH(QByteArray, earlier);
        QTemporaryDir dir;
        const QString path = dir.filePath("full.csv");
        if (!earlier.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(earlier);
        }
        SegmentsForm form;
        for (int r = 0; r < 16; ++r)
            cell(form, r, 1)->setValue(-100000 * r);
        BoxCatcher boxes;
        {
            DialogAnswer answer(path);
            FileSizeLimit full(64);
            QVERIFY(full.isActive());
            click(form, "btnExport");
        }
        QString box = "文件未保存：" + QDir::toNativeSeparators(path) + "\n原因："
                + QString::fromLocal8Bit(std::strerror(EFBIG));
        if (!earlier.isEmpty())
            box += "\n原有的文件未改变";
        QCOMPARE(boxes.titles, QStringList{"多段参数设置：导出参数"});
        QCOMPARE(boxes.texts, QStringList{box});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), earlier.isEmpty() ? QStringList() : QStringList{"full.csv"});
        if (!earlier.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), earlier);
        }
    }

    // A file saved again by an editor that puts a UTF-8 byte-order mark in
    // front: every line is taken, the first too.
    void importSkipsUtf8Mark()
    {
        writeFile("mark.csv", "\xEF\xBB\xBF-7,1500,200\r\n8,9,10\r\n");
        SegmentsForm form;
        QVERIFY(importFile(form, file("mark.csv")).isEmpty());
        QCOMPARE(cell(form, 0, 1)->value(), -7);
        QCOMPARE(cell(form, 0, 2)->value(), 1500);
        QCOMPARE(cell(form, 1, 3)->value(), 10);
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

    // A pulse count only half of which the drive took, or may have taken
    // (the low half refused or unanswered after the high one, or the high
    // half unanswered): the box and the cell say "部分写入", the cell keeps
    // the user's value, and the next download writes it whole.
    void halfWrittenValueIsWrittenWhole_data()
    {
        QTest::addColumn<F>("high");
        QTest::addColumn<F>("low");
        QTest::addColumn<qint32>("held");   // what the drive holds after the first download
        QTest::addColumn<Writes>("writes");
        QTest::newRow("low half refused") << F::None << F::Exception << 131071 << Writes{{0x0090, 1}};
        QTest::newRow("low half unanswered") << F::None << F::Silent << 65536
                                             << Writes{{0x0090, 1}, {0x00A0, 0}};
        QTest::newRow("high half unanswered") << F::Silent << F::None << 131071 << Writes{{0x0090, 1}};
    }

    void halfWrittenValueIsWrittenWhole()
    {
        QFETCH(F, high);
        QFETCH(F, low);
        QFETCH(qint32, held);
        QFETCH(Writes, writes);
        fillDrive();
        m_sim.setRegister(0x0090, 0);
        m_sim.setRegister(0x00A0, 0xFFFF);
        SegmentsForm form;
        click(form, "btnUpload");
        QCOMPARE(cell(form, 0, 1)->value(), 65535);
        UserInput::type(cell(form, 0, 1), "65536");
        m_sim.clearRequests();
        m_sim.queueFault(high);
        m_sim.queueFault(low);
        const QString box = download(form);
        m_sim.clearFaults();
        QCOMPARE(m_sim.writes(), writes);
        QCOMPARE(qint32((quint32(m_sim.reg(0x0090)) << 16) | m_sim.reg(0x00A0)), held);
        const bool highUnanswered = high != F::None;
        const DeviceBase::WriteOutcome outcome = highUnanswered || low == F::Silent ? DeviceBase::WriteUnanswered
                                                                                    : DeviceBase::WriteRefused;
        const QString why = CommandReport::failureText("下载", outcome);
        // Every write unanswered: said as for a command.
        QCOMPARE(box, QString("%1\n写入 0 个，失败 1 个，未改变 %2 个，跳过 2 个（无值）\n"
                              "部分写入（32位数值只有一半已写入或可能已写入，驱动器中的值未知；设置值保留，再次下载时整体写入）："
                              "PT1 总脉冲数")
                          .arg(highUnanswered ? why : QString("下载未完成")).arg(kValues - 3));
        QVERIFY(cell(form, 0, 1)->isKnown());
        QCOMPARE(cell(form, 0, 1)->value(), 65536);
        QCOMPARE(cell(form, 0, 1)->findChild<QLineEdit *>()->text(), QString("65536"));
        QVERIFY(ValueMark::isSet(cell(form, 0, 1)));
        QCOMPARE(cell(form, 0, 1)->toolTip(),
                 highUnanswered ? QString("部分写入：高16位未确认（%1），低16位未写入，驱动器中的值未知").arg(why)
                 : low == F::Silent ? QString("部分写入：高16位已写入，低16位未确认（%1），驱动器中的值未知").arg(why)
                                    : QString("部分写入：高16位已写入，低16位未写入（%1），驱动器中的值未知").arg(why));
        // The half the drive may hold either way is not known.
        QCOMPARE(m_device->knownRegister(highUnanswered ? 0x0090 : 0x00A0), std::optional<int>());

        // The second download writes the count whole.
        QTRY_VERIFY_WITH_TIMEOUT(!m_device->m_modbus->replyMayStillCome(), 30000);
        m_sim.clearRequests();
        QCOMPARE(download(form), downloadDone(1, kValues - 3, 2));
        QCOMPARE(m_sim.writes(), (Writes{{0x0090, 1}, {0x00A0, 0}}));
        QCOMPARE(qint32((quint32(m_sim.reg(0x0090)) << 16) | m_sim.reg(0x00A0)), 65536);
        QCOMPARE(cell(form, 0, 1)->value(), 65536);
        QVERIFY(!ValueMark::isSet(cell(form, 0, 1)));
    }

    // Every value from Min to Max of each cell, typed (with "-" or U+2212),
    // goes whole through the editor, the download, the drive's value shown
    // back, the export and the import and its download: no group separator
    // is shown, and the drive's registers hold the value each time.
    void valuesRoundTrip_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        const QString minus(QChar(0x2212));
        QTest::newRow("pulses, Min") << 1 << "-2147483648" << std::numeric_limits<int>::min();
        QTest::newRow("pulses, Min with U+2212") << 1 << minus + "2147483648" << std::numeric_limits<int>::min();
        QTest::newRow("pulses, above Min") << 1 << "-2147483647" << -2147483647;
        QTest::newRow("pulses, below Max") << 1 << "2147483646" << 2147483646;
        QTest::newRow("pulses, Max") << 1 << "2147483647" << 2147483647;
        QTest::newRow("speed, Min") << 2 << "0" << 0;
        QTest::newRow("speed, below Max") << 2 << "2999" << 2999;
        QTest::newRow("speed, Max") << 2 << "3000" << 3000;
        QTest::newRow("time, Min") << 3 << "0" << 0;
        QTest::newRow("time, below Max") << 3 << "1999" << 1999;
        QTest::newRow("time, Max") << 3 << "2000" << 2000;
    }

    void valuesRoundTrip()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(int, value);
        const int row = 2;
        const auto held = [this, row, column] {
            if (column == 1)
                return int(qint32((quint32(m_sim.reg(0x0090 + row)) << 16) | m_sim.reg(0x00A0 + row)));
            return int(m_sim.reg((column == 2 ? 0x00B0 : 0x00C0) + row));
        };
        fillDrive();
        SegmentsForm form;
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        click(form, "btnUpload");
        SegmentSpinBox *box = cell(form, row, column);
        typeText(box, typed);
        QVERIFY2(box->isKnown(), qPrintable(box->text()));
        QVERIFY2(!box->text().contains(','), qPrintable(box->text()));
        QCOMPARE(box->value(), value);
        QVERIFY(!ValueMark::isSet(box));

        m_sim.clearRequests();
        QCOMPARE(download(form), downloadDone(1, kValues - 3, 2));
        QCOMPARE(held(), value);
        // The drive's value as the cell shows it: plain digits, a value.
        QCOMPARE(box->text(), QString::number(value));
        QVERIFY(box->isKnown());

        const QString path = file("values.csv");
        QFile::remove(path);
        {
            DialogAnswer answer(path);
            click(form, "btnExport");
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        QVERIFY(lines.size() > row);
        QCOMPARE(lines.at(row).trimmed().split(',').value(column - 1), QByteArray::number(value));
        f.close();

        // Imported over other drive values, nothing of which is known: the
        // download writes every value the file gave, this one whole.
        for (int a = kFirst; a <= kLast; ++a)
            m_sim.setRegister(a, 1);
        m_device->forgetValues();
        QVERIFY(importFile(form, path).isEmpty());
        QCOMPARE(box->text(), QString::number(value));
        QCOMPARE(box->value(), value);
        m_sim.clearRequests();
        QCOMPARE(download(form), downloadDone(kValues - 3, 0, 3));
        QCOMPARE(held(), value);
    }

    // Another page's write of a register acknowledged after the upload read
    // it and before the upload's answer reaches the page: the cell shows what
    // the device knows then (the later write), not the value read.
    void uploadShowsWhatTheDeviceKnowsWhenTheAnswerLands_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("column");   // 0: the mode
        QTest::addColumn<int>("shown");    // the mode's index, or the cell's value
        QTest::newRow("PT3 speed") << 0x00B2 << 555 << 2 << 555;
        QTest::newRow("PT3 pulses, high half") << 0x0092 << 7 << 1 << 7 * 65536 + 3;
        QTest::newRow("mode") << 0x0071 << 0 << 0 << 0;
    }

    void uploadShowsWhatTheDeviceKnowsWhenTheAnswerLands()
    {
        QFETCH(int, address);
        QFETCH(int, written);
        QFETCH(int, column);
        QFETCH(int, shown);
        fillDrive();
        SegmentsForm form;
        DeviceBase *device = m_device;
        // On the link's thread, as soon as the upload's read of the register
        // is recorded: another page's write of it.
        std::atomic<bool> armed{true};
        std::atomic<int> outcome{-1};
        QObject context;
        connect(device->knownValues(), &KnownValues::changed, &context,
                [&armed, &outcome, device, address, written](quint16 at, int count) {
                    if (address >= at && address < at + count && armed.exchange(false))
                        outcome = device->writeRegisterOutcome(quint16(address), written);
                }, Qt::DirectConnection);
        click(form, "btnUpload");
        QCOMPARE(outcome.load(), int(DeviceBase::WriteAcknowledged));
        QCOMPARE(m_sim.reg(address), quint16(written));
        if (column == 0) {
            QCOMPARE(mode(form)->currentIndex(), shown);
        } else {
            QVERIFY(cell(form, 2, column)->isKnown());
            QCOMPARE(cell(form, 2, column)->value(), shown);
        }
        QVERIFY(!ValueMark::isSet(editorAt(form, 2, column)));
        // Nothing to write: the page shows what the drive holds.
        m_sim.clearRequests();
        QCOMPARE(download(form), downloadDone(0, kValues - 2, 2));
        QCOMPARE(m_sim.writes(), Writes());
    }

    // "导出参数" with no value in the table writes no file, leaves an
    // earlier one as it was, and says so.
    void exportOfNothing_data()
    {
        QTest::addColumn<QByteArray>("earlier");   // empty: no earlier file
        QTest::newRow("earlier file") << QByteArray("1,2,3\r\n").repeated(16);
        QTest::newRow("no file") << QByteArray();
    }

    void exportOfNothing()
    {
        QFETCH(QByteArray, earlier);
        QTemporaryDir dir;
        const QString path = dir.filePath("earlier.csv");
        if (!earlier.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(earlier);
        }
        SegmentsForm form;
        BoxCatcher boxes;
        {
            DialogAnswer answer(path);
            click(form, "btnExport");
        }
        QCOMPARE(boxes.titles, QStringList{"多段参数设置：导出参数"});
        QCOMPARE(boxes.texts, QStringList{"未导出：表格中没有数值，没有写入文件"});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 earlier.isEmpty() ? QStringList() : QStringList{"earlier.csv"});
        if (!earlier.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), earlier);
        }
    }

    // A box names the page and its command, and an open one reads again in
    // the language shown after a switch; so do the names the page gives of
    // what it keeps.
    void openBoxFollowsTheLanguage()
    {
        SegmentsForm form;
        typeText(cell(form, 2, 2), "1.5");
        BoxCatcher boxes(false);
        click(form, "btnDownload");
        QCOMPARE(boxes.titles, QStringList{"多段参数设置：下载"});
        QVERIFY2(boxes.texts.first().endsWith("无效值（不是范围内的整数，未写入）：PT3 运行速度 “1.5”"),
                 qPrintable(boxes.texts.first()));
        QPointer<QMessageBox> box = boxes.boxes.first();
        QTranslator english;
        QVERIFY(english.load(":/tr_en.qm"));
        QCoreApplication::installTranslator(&english);
        const auto removed = qScopeGuard([&english] { QCoreApplication::removeTranslator(&english); });
        QTRY_VERIFY2(box && box->text().endsWith("Invalid (not a whole number within the range; not written): "
                                                 "PT3 Running speed “1.5”"),
                     qPrintable(box ? box->text() : QString()));
        QVERIFY2(box->text().startsWith("Download incomplete\n"), qPrintable(box->text()));
        QCOMPARE(box->windowTitle(), CommandReport::title("Multi-segment parameters", "Download"));
        QCOMPARE(form.givenNotWritten(), QStringList{"PT3 Running speed"});
        QCOMPARE(form.writeCommand(), QString("Download"));
        boxes.closeAll();
    }
};

DRIVE_TEST_MAIN(tst_Segments)
#include "tst_Segments.moc"

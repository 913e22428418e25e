// The device object against the drive simulator: connection and identity,
// parameter and register access, the busy flag, and the catalogue store.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <memory>

#include <sys/syscall.h>
#include <unistd.h>

#include "CsvFile.h"
#include "DeviceBase.h"
#include "DriveSimulator.h"
#include "ModbusSimplify.h"
#include "PublicInfo.h"
#include "StatusThread.h"
#include "TestDevices.h"
#include "TestFrames.h"
#include "TestGuard.h"

// Runs the device object against a drive simulator reached through a real port path, and runs its
// catalogue store on the compiled CSV resource. init gives every test a fresh simulator and
// device, stops the device's status poller so only the test's own frames reach the line, and loads
// the catalogue plus one signed row. Tests call connectDevice, the parameter and register calls,
// the busy flag and the job queue, then check the returned records against the simulator's logged
// requests and registers. cleanup unregisters the device from PublicInfo, then frees the device
// and the simulator. Declaring Fault as a metatype lets it serve as a QTest data column.
Q_DECLARE_METATYPE(DriveSimulator::Fault)

namespace {

// Held as UTF-8 bytes and always converted with fromUtf8, since the resource name has non-ASCII
// characters; compiledCatalogue expects 60 rows from it.
const char *const Catalogue = ":/csv/YM系列_V1.0.csv";

using TestFrames::hex;

// A 16-bit parameter with a negative lower limit (no such row in the built catalogue).
QStringList signedRow()
{
    // Eighteen cells. The tests rely on index 3 as the Id, 4 as the register address (0x0070, as
    // the read request shows), 5 as the Name, 10 as the -200 lower limit that makes the value
    // signed, and 14 as the byte width "2".
    return {"TRUE", "G05", "x", "G05.00", "0x0070", QStringLiteral("偏置"), "Offset", "", "",
            "0", "-200", "200", "WriteRead", "16", "2", "", "", ""};
}

// Whether the thread of that id is blocked waiting for a lock (Linux: the
// system call it sleeps in is futex).
bool waitsForALock(long tid)
{
    // Linux exposes each thread's current system call in this file, with the call number as the
    // first space-separated field.
    QFile file(QStringLiteral("/proc/self/task/%1/syscall").arg(tid));
    // A thread that is gone, or a system without this file, reads as not waiting, so a QTRY loop
    // on it keeps polling until its timeout.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // An empty read gives an empty first field, which never equals the futex number.
    return file.readAll().split(' ').value(0).trimmed() == QByteArray::number(SYS_futex);
}

} // namespace

class tst_DeviceBase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void connectReadsIdentity();
    void silentDriveConnects();
    void lateDriveIsNeverMisread_data();
    void lateDriveIsNeverMisread();
    void portThatDoesNotOpen_data();
    void portThatDoesNotOpen();

    void readParamDecodesWidth_data();
    void readParamDecodesWidth();
    void writeParamSendsWidth_data();
    void writeParamSendsWidth();
    void rejectedExchangeKeepsStoredValue_data();
    void rejectedExchangeKeepsStoredValue();
    void busyLinkSendsNothing();
    void callWaitingForTheLinkSeesTheBusyFlag_data();
    void callWaitingForTheLinkSeesTheBusyFlag();
    void knownValuesAreTheDrivesConnectedNow();
    void postedJobsRunOffTheWindowInOrder();
    void knownValueChangesAreSignalled();
    void untransferableIds();
    void readRegisterTellsRejectedFromZero();
    void hungUpPortIsNotSentAndLost();

    void findCsvFilesOrder();

    void compiledCatalogue();
    void getParamMetasMatches_data();
    void getParamMetasMatches();
    void languageGetters();
    void storeEdgeCases();

private:
    // No frame must have gone out since `before`: proves it with one probe
    // request that must then be the only new one.
    void verifyNothingSent(int before);
    // Connects at 115200 baud to slave 1, then clears the simulator's request log so the test
    // counts only its own frames from zero.
    bool connectGood();

    // Both are rebuilt for each test in init. cleanup frees the device first, then the simulator.
    std::unique_ptr<DriveSimulator> m_sim;
    std::unique_ptr<DeviceBase> m_dev;
};

void tst_DeviceBase::initTestCase()
{
    TestGuard::install();
    // Stops the whole run early if the catalogue resource is not compiled in, because init loads
    // it for every test.
    QVERIFY(QFile::exists(QString::fromUtf8(Catalogue)));
}

void tst_DeviceBase::init()
{
    // The simulator starts first so its port exists before any connect.
    m_sim.reset(new DriveSimulator);
    QVERIFY(m_sim->start());
    // Constructing the device may start a status thread. It is stopped and joined here so its
    // polling reads cannot add to the request counts the tests compare.
    m_dev.reset(new DeviceBase);
    // The poller is not under test here; keep its frames off the line.
    if (m_dev->m_statusThread) {
        m_dev->m_statusThread->stop();
        QVERIFY(m_dev->m_statusThread->wait(10000));
    }
    // The loader treats the first row as a header, so the signed row below is preceded by the
    // column names. The second call adds to the first load and does not replace it.
    m_dev->initParamMatas(CsvFile().read(QString::fromUtf8(Catalogue)));
    m_dev->initParamMatas({PublicInfo::columnNames(), signedRow()});
}

void tst_DeviceBase::cleanup()
{
    // lateDriveIsNeverMisread and languageGetters register the device here. Clearing it before the
    // device is freed leaves no pointer to a destroyed object for the next test.
    PublicInfo::m_device = nullptr;
    m_dev.reset();
    m_sim.reset();
}

bool tst_DeviceBase::connectGood()
{
    const bool ok = m_dev->connectDevice(m_sim->portPath(), 115200, 1);
    m_sim->clearRequests();
    return ok;
}

void tst_DeviceBase::verifyNothingSent(int before)
{
    // The count check alone would also pass on a dead link. The probe read of register 2 must then
    // arrive as exactly one new request with the expected frame, which proves the line still
    // carries traffic.
    QCOMPARE(m_sim->requestCount(), before);
    m_sim->setRegister(0x0002, 42);
    bool ok = false;
    QCOMPARE(m_dev->readRegister(0x0002, &ok), 42);
    QVERIFY(ok);
    QCOMPARE(m_sim->requestCount(), before + 1);
    QCOMPARE(m_sim->requests().last(), hex("01 03 00 02 00 01 25 CA"));
}

void tst_DeviceBase::connectReadsIdentity()
{
    // Six identity words from address 0. 0xFFFF must come back as 65535 and 0x8000 as 32768, so
    // the words are kept unsigned.
    m_sim->setRegisters(0x0000, {0x0102, 2, 3, 0xFFFF, 5, 0x8000});
    QSignalSpy status(m_dev.get(), SIGNAL(send_status(bool)));
    QSignalSpy log(m_dev.get(), SIGNAL(send_modbus(QString)));

    QVERIFY(m_dev->connectDevice(m_sim->portPath(), 115200, 1));
    // The identity is fetched with a single read of six registers starting at 0.
    QCOMPARE(m_sim->requests().value(0), hex("01 03 00 00 00 06 C5 C8"));
    const int expected[6] = {0x0102, 2, 3, 65535, 5, 0x8000};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(m_dev->m_deviceInfo[i], expected[i]);
    QVERIFY(m_dev->m_connected);
    QVERIFY(m_dev->connectState());
    // A successful connect emits exactly one status change, and it is true.
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.at(0).at(0).toBool(), true);

    // The master's frame log is relayed.
    QTRY_VERIFY_WITH_TIMEOUT(log.count() >= 2, 5000);
    // Logged frames are lower-case hex with a "sendbytes:" prefix, and replies carry a
    // "recvbytes:" prefix.
    QCOMPARE(log.at(0).at(0).toString(), QString("sendbytes:01 03 00 00 00 06 c5 c8"));
    QVERIFY(log.at(1).at(0).toString().startsWith("recvbytes:"));

    // Disconnecting emits a second status, false, and clears the connected flag.
    m_dev->disconnectDevice();
    QVERIFY(!m_dev->m_connected);
    QCOMPARE(status.count(), 2);
    QCOMPARE(status.at(1).at(0).toBool(), false);
}

void tst_DeviceBase::silentDriveConnects()
{
    // A good connect first fills the identity with non-zero words, so the failed connect below is
    // seen to reset all six to 0.
    m_sim->setRegisters(0x0000, {1, 2, 3, 4, 5, 6});
    QVERIFY(connectGood());
    QCOMPARE(m_dev->m_deviceInfo[5], 6);

    // A connect that fails ends the link: the port closes and the device is
    // not connected, so a read sends nothing even once the drive answers.
    m_sim->setPersistentFault(DriveSimulator::Fault::Silent);
    QSignalSpy status(m_dev.get(), SIGNAL(send_status(bool)));
    QVERIFY(!m_dev->connectDevice(m_sim->portPath(), 115200, 1));
    // The baseline is taken after the failed connect. The three calls after clearFaults must add
    // nothing to it, even though the drive would answer by then.
    const int sent = m_sim->requestCount();
    for (int i = 0; i < 6; ++i)
        QCOMPARE(m_dev->m_deviceInfo[i], 0);
    QVERIFY(!m_dev->m_connected);
    QCOMPARE(m_dev->connectFailure(), DeviceBase::DriveSilent);
    QVERIFY(!m_dev->connectState());
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.at(0).at(0).toBool(), false);

    m_sim->clearFaults();
    QCOMPARE(m_dev->readParam("G01.01").m_message, QString(DeviceBase::NotSentMessage));
    // A command on the closed port is not one the drive may have done.
    QCOMPARE(DeviceBase::outcomeOf(m_dev->writeParam("G01.01", 5)), DeviceBase::WriteNotConnected);
    QCOMPARE(m_dev->writeRegisterOutcome(0x0006, 1), DeviceBase::WriteNotConnected);
    QCOMPARE(m_sim->requestCount(), sent);
}

// A drive that answers every request late, with the status poller's reads
// queueing among the page's: an upload shows no register's value as
// another's, and downloading what it showed changes no register. A drive
// later than the longest reply window does not connect.
void tst_DeviceBase::lateDriveIsNeverMisread_data()
{
    // 40 to 500 ms are under the 1000 ms limit the test applies, so they must connect. 1300 ms is
    // past it and may connect only under the slow-machine exception below.
    QTest::addColumn<int>("lateMs");
    QTest::newRow("40 ms") << 40;
    QTest::newRow("200 ms") << 200;
    QTest::newRow("500 ms") << 500;
    QTest::newRow("1300 ms") << 1300;
}

void tst_DeviceBase::lateDriveIsNeverMisread()
{
    QFETCH(int, lateMs);
    const QStringList ids = {"G01.01", "G01.02", "G01.03", "G01.04"};
    const QVector<quint16> values = {4000, 41, 52, 1003};
    // The test writes the four values to consecutive 16-bit registers from 0x001F, where G01.01
    // lives.
    m_sim->setRegisters(0x001F, values);
    m_sim->setPersistentFault(DriveSimulator::Fault::Late, lateMs);

    // A poller with a 50 ms interval reaches the device through PublicInfo::m_device. Its reads
    // queue among the test's own, so a late reply could be matched to the wrong request.
    StatusThread poller;
    poller.setInterval(50);
    PublicInfo::m_device = m_dev.get();
    poller.start();
    // The link's and the poller's threads log; read under the lock.
    QMutex framesLock;
    QStringList frames;
    // A direct connection runs the lambda on whichever thread emits, which is why the list is
    // guarded. The test thread runs no event loop during connectDevice, so queued calls would
    // arrive too late.
    connect(m_dev.get(), &DeviceBase::send_modbus, this,
            [&frames, &framesLock](const QString &line) {
                QMutexLocker locked(&framesLock);
                frames << line;
            },
            Qt::DirectConnection);
    QElapsedTimer took;
    took.start();
    const bool connected = m_dev->connectDevice(m_sim->portPath(), 115200, 1);
    const qint64 tookMs = took.elapsed();
    // Only the connect's frames are collected. The later reads are judged by their values.
    disconnect(m_dev.get(), &DeviceBase::send_modbus, this, nullptr);
    // Below 1000 ms the connect must succeed, and a failure at 1300 ms is expected. A success at
    // 1300 ms goes to the check below.
    if (lateMs < 1000 || !connected) {
        QCOMPARE(connected, lateMs < 1000);
    } else {
        // The probe's window is counted in polls 1 ms apart: a machine that
        // held the polls back stretched it past the reply's lateness. Taken
        // only then, and within the polls the window counts.
        int polls = -1;
        QMutexLocker locked(&framesLock);
        for (const QString &line : qAsConst(frames))
            if (line.startsWith(QStringLiteral("recvbytes:")))
                polls = line.mid(line.indexOf(QStringLiteral("尝试次数：")) + 5).toInt();
        // For example, 1300 ms late with 900 polls logged and 1350 ms taken passes: the 1 ms polls
        // were held back, so the window they counted lasted past the reply's lateness.
        QVERIFY2(polls > 0 && polls < lateMs && tookMs >= lateMs,
                 qPrintable(QStringLiteral("%1 polls in %2 ms").arg(polls).arg(tookMs)));
    }
    // The recorded failure must match the result: ConnectOk after a connect, DriveSilent
    // otherwise.
    QCOMPARE(m_dev->connectFailure(), connected ? DeviceBase::ConnectOk : DeviceBase::DriveSilent);

    QMap<QString, int> shown;
    for (int i = 0; i < ids.size(); ++i) {
        const ParamMeta meta = m_dev->readParam(ids.at(i));
        // A failed read is allowed and skipped. A read that succeeds must show its own register's
        // value and never a neighbour's carried in by a late reply.
        if (meta.m_message.isEmpty()) {
            QCOMPARE(meta.getValue(), int(values.at(i)));
            shown.insert(ids.at(i), meta.getValue());
        }
    }
    // A connected device must get at least one of the four reads through, or the check below
    // proves nothing.
    if (connected)
        QVERIFY(!shown.isEmpty());
    // Each value written back equals what the register already holds, so a write that landed on
    // the right register changes nothing.
    for (auto it = shown.constBegin(); it != shown.constEnd(); ++it)
        m_dev->writeParam(it.key(), it.value());
    poller.stop();
    QVERIFY(poller.wait(10000));
    // With the faults cleared, the test waits out the latest possible reply (capped at 1000 ms)
    // plus 500 ms, so straggling writes land before the registers are compared.
    m_sim->clearFaults();
    QTest::qWait(qMin(lateMs, 1000) + 500);
    QCOMPARE(m_sim->regs(0x001F, values.size()), values);
    // Exactly one write reached the drive per value shown: none was lost and none was repeated.
    QCOMPARE(m_sim->writes().size(), shown.size());
}

void tst_DeviceBase::portThatDoesNotOpen_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<DeviceBase::ConnectFailure>("failure");
    // Empty name, a path that does not exist, and an existing file that is not a serial port. Each
    // maps to its own failure kind.
    QTest::newRow("no port set") << "" << DeviceBase::NoPortName;
    QTest::newRow("no such port") << "/nonexistent/ttyNone" << DeviceBase::PortNotFound;
    QTest::newRow("not a serial port") << "/dev/null" << DeviceBase::PortNotOpened;
}

void tst_DeviceBase::portThatDoesNotOpen()
{
    QFETCH(QString, port);
    QFETCH(DeviceBase::ConnectFailure, failure);
    QSignalSpy status(m_dev.get(), SIGNAL(send_status(bool)));
    QVERIFY(!m_dev->connectDevice(port, 115200, 1));
    QVERIFY(!m_dev->m_connected);
    QCOMPARE(m_dev->connectFailure(), failure);
    // Only a port that exists but fails to open leaves an error text. The other two failures are
    // decided before any open.
    QCOMPARE(m_dev->connectError().isEmpty(), failure != DeviceBase::PortNotOpened);
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.at(0).at(0).toBool(), false);

    // A failed reconnect while connected ends the connection too.
    QVERIFY(connectGood());
    QCOMPARE(m_dev->connectFailure(), DeviceBase::ConnectOk);
    QVERIFY(!m_dev->connectDevice(port, 115200, 1));
    QVERIFY(!m_dev->m_connected);
    // Requests then fail without touching the line.
    const ParamMeta meta = m_dev->readParam("G01.01");
    QCOMPARE(meta.m_message, QString(DeviceBase::NotSentMessage));
    // connectGood cleared the log, so zero means the read never touched the line.
    QCOMPARE(m_sim->requestCount(), 0);
}

void tst_DeviceBase::readParamDecodesWidth_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QVector<quint16>>("registers");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QByteArray>("request");
    // 0xFF38 is 65336 when unsigned. With the catalogue's lower limit of 100 it stays unsigned.
    QTest::newRow("16-bit, Min 100: unsigned") << "G01.01" << QVector<quint16>{0xFF38} << 65336
                                               << hex("01 03 00 1F 00 01 B5 CC");
    // The same word with a -200 lower limit is signed: 65336 - 65536 = -200.
    QTest::newRow("16-bit, Min -200: signed") << "G05.00" << QVector<quint16>{0xFF38} << -200
                                              << hex("01 03 00 70 00 01 85 D1");
    // 32-bit values read two registers. 0xFFFF, 0xFFFE form 0xFFFFFFFE, which is -2.
    QTest::newRow("32-bit negative") << "G15.01" << QVector<quint16>{0xFFFF, 0xFFFE} << -2
                                     << hex("01 03 00 11 00 02 94 0E");
    // High word first: 0x0001 << 16 | 0x86A0 = 65536 + 34464 = 100000.
    QTest::newRow("32-bit high word first") << "G15.02" << QVector<quint16>{0x0001, 0x86A0} << 100000
                                            << hex("01 03 00 13 00 02 35 CE");
}

void tst_DeviceBase::readParamDecodesWidth()
{
    QFETCH(QString, id);
    QFETCH(QVector<quint16>, registers);
    QFETCH(int, expected);
    QFETCH(QByteArray, request);
    QVERIFY(connectGood());
    // The address comes from the store, so the simulator is filled exactly where the read goes.
    const ParamMeta stored = m_dev->m_paramMetas.value(id);
    m_sim->setRegisters(stored.getAddress(), registers);

    const ParamMeta meta = m_dev->readParam(id);
    QVERIFY(meta.m_message.isEmpty());
    QCOMPARE(meta.getValue(), expected);
    QCOMPARE(meta.getId(), id);
    QCOMPARE(m_sim->requests(), QList<QByteArray>{request});
    // The store keeps its own record as it was.
    QCOMPARE(m_dev->m_paramMetas.value(id).getValue(), stored.getValue());
}

void tst_DeviceBase::writeParamSendsWidth_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("value");
    QTest::addColumn<QVector<quint16>>("registers");
    QTest::addColumn<quint8>("function");
    // 16-bit writes use function 0x06 (single register) and 32-bit writes use 0x10 (multiple
    // registers). -200 goes out as 0xFF38, and -2 goes out as 0xFFFF, 0xFFFE, high word first.
    QTest::newRow("16-bit") << "G01.01" << 300 << QVector<quint16>{300} << quint8(0x06);
    QTest::newRow("16-bit negative") << "G05.00" << -200 << QVector<quint16>{0xFF38} << quint8(0x06);
    QTest::newRow("32-bit negative") << "G15.01" << -2 << QVector<quint16>{0xFFFF, 0xFFFE} << quint8(0x10);
}

void tst_DeviceBase::writeParamSendsWidth()
{
    QFETCH(QString, id);
    QFETCH(int, value);
    QFETCH(QVector<quint16>, registers);
    QFETCH(quint8, function);
    QVERIFY(connectGood());
    const int address = m_dev->m_paramMetas.value(id).getAddress();

    const ParamMeta meta = m_dev->writeParam(id, value);
    QVERIFY(meta.m_message.isEmpty());
    QCOMPARE(meta.getValue(), value);
    QCOMPARE(m_sim->regs(address, registers.size()), registers);
    QCOMPARE(m_sim->requestCount(), 1);
    // Byte 1 of a frame, after the slave address, is the function code.
    QCOMPARE(quint8(m_sim->requests().at(0).at(1)), function);
}

void tst_DeviceBase::rejectedExchangeKeepsStoredValue_data()
{
    QTest::addColumn<DriveSimulator::Fault>("fault");
    QTest::addColumn<bool>("write");
    QTest::addColumn<QString>("id");
    QTest::newRow("silent read") << DriveSimulator::Fault::Silent << false << "G01.01";
    QTest::newRow("silent 32-bit read") << DriveSimulator::Fault::Silent << false << "G15.01";
    QTest::newRow("other slave read") << DriveSimulator::Fault::WrongSlave << false << "G01.01";
    QTest::newRow("exception read") << DriveSimulator::Fault::Exception << false << "G01.01";
    QTest::newRow("bad CRC read") << DriveSimulator::Fault::BadCrc << false << "G01.01";
    QTest::newRow("silent write") << DriveSimulator::Fault::Silent << true << "G01.01";
    QTest::newRow("exception 32-bit write") << DriveSimulator::Fault::Exception << true << "G15.01";
}

void tst_DeviceBase::rejectedExchangeKeepsStoredValue()
{
    QFETCH(DriveSimulator::Fault, fault);
    QFETCH(bool, write);
    QFETCH(QString, id);
    QVERIFY(connectGood());
    // The stored record is seeded with 77 and the drive's registers with 5, so any value taken
    // from a failed exchange would show.
    m_dev->m_paramMetas[id].setValue(77);
    m_sim->setRegister32(0x0011, 5);
    m_sim->setRegister(0x001F, 5);
    // An exception is the drive's refusal; every other failure leaves open
    // whether a write was carried out.
    const bool refused = fault == DriveSimulator::Fault::Exception;
    // A queued fault hits only the next exchange, which is why the final read is expected to
    // succeed.
    m_sim->queueFault(fault);
    const ParamMeta meta = write ? m_dev->writeParam(id, 1234) : m_dev->readParam(id);
    QCOMPARE(meta.m_message, QString(refused ? DeviceBase::RefusedMessage : DeviceBase::FailedMessage));
    QCOMPARE(DeviceBase::outcomeOf(meta), refused ? DeviceBase::WriteRefused : DeviceBase::WriteUnanswered);
    QCOMPARE(meta.getValue(), 77);
    // One request means the failed exchange is not retried.
    QCOMPARE(m_sim->requestCount(), 1);
    QCOMPARE(m_dev->m_paramMetas.value(id).getValue(), 77);
    // The failure message goes only on the returned record and is never stored.
    QVERIFY(m_dev->m_paramMetas.value(id).m_message.isEmpty());

    // The next exchange succeeds again and says so by an empty message: the
    // master itself waits out a reply the failed one may still get.
    QVERIFY(m_dev->readParam("G01.01").m_message.isEmpty());
}

void tst_DeviceBase::callWaitingForTheLinkSeesTheBusyFlag_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("busy");
    // Parameter calls report the flag in their message. readRegister returns -1, and
    // writeRegisterOutcome returns WriteBusy.
    QTest::newRow("parameter read") << "readParam" << "modbus is busy";
    QTest::newRow("parameter write") << "writeParam" << "modbus is busy";
    QTest::newRow("register read") << "readRegister" << "-1";
    QTest::newRow("register write") << "writeRegister" << QString::number(DeviceBase::WriteBusy);
}

void tst_DeviceBase::callWaitingForTheLinkSeesTheBusyFlag()
{
    // A capture raises the busy flag while it holds the link, then sends its
    // set-up and start. A call (a batch job's, say) that was already waiting
    // for the link must find the flag up once it gets the link, and send
    // nothing into the capture.
    QFETCH(QString, call);
    QFETCH(QString, busy);
    QVERIFY(connectGood());

    // Holding the link's mutex makes the worker block on it before it can check the flag.
    QMutexLocker hold(m_dev->m_modbus->link());
    std::atomic<long> tid{0};
    QString result;
    QThread *worker = QThread::create([&]() {
        // The kernel thread id lets waitsForALock inspect the worker's system call.
        tid = long(syscall(SYS_gettid));
        if (call == "readParam")
            result = m_dev->readParam("G01.01").m_message;
        else if (call == "writeParam")
            result = m_dev->writeParam("G01.01", 300).m_message;
        else if (call == "readRegister")
            result = QString::number(m_dev->readRegister(0x001F));
        else
            result = QString::number(m_dev->writeRegisterOutcome(0x0022, 1));
    });
    worker->start();
    // Only once the worker sleeps in futex is it known to be waiting for the link before the flag
    // goes up.
    QTRY_VERIFY_WITH_TIMEOUT(tid != 0 && waitsForALock(tid), 10000);
    // The flag is raised while the link is still held, then the link is released. Releasing first
    // would let the worker send before the flag could stop it.
    m_dev->setModbusBusy(true);
    hold.unlock();
    QVERIFY(worker->wait(10000));
    delete worker;

    QCOMPARE(result, busy);
    // The flag is lowered first, because the probe read in verifyNothingSent would otherwise be
    // refused too.
    m_dev->setModbusBusy(false);
    verifyNothingSent(0);
    QVERIFY(m_sim->writes().isEmpty());
}

void tst_DeviceBase::postedJobsRunOffTheWindowInOrder()
{
    // The test's own thread stands for the window thread that the done callbacks must run on.
    QThread *const window = QThread::currentThread();
    QList<int> order;
    QList<QThread *> doneOn;
    QList<bool> workOffWindow;
    QObject context;
    // Each post runs its work off the window thread and delivers the result to the callback on the
    // context's thread, in post order.
    for (int i = 0; i < 3; ++i)
        m_dev->post(
            &context, [window, i]() { return std::make_pair(i, QThread::currentThread() != window); },
            [&](std::pair<int, bool> r) {
                order << r.first;
                workOffWindow << r.second;
                doneOn << QThread::currentThread();
            });
    // QTRY spins the event loop, which delivers the queued callbacks.
    QTRY_COMPARE(order.size(), 3);
    QCOMPARE(order, QList<int>({0, 1, 2}));
    QCOMPARE(workOffWindow, QList<bool>({true, true, true}));
    QCOMPARE(doneOn, QList<QThread *>({window, window, window}));
    // The pending count drains to zero once every callback has run.
    QTRY_COMPARE(m_dev->pendingJobs(), 0);

    // A page closed before its answer came gets no call.
    bool called = false;
    std::atomic<bool> ran{false};
    {
        QObject gone;
        // The context is destroyed right after posting. The work still runs, but its callback must
        // never be called.
        m_dev->post(&gone, [&ran]() { ran = true; return 1; }, [&called](int) { called = true; });
    }
    QTRY_VERIFY(ran);
    // The call that would have come is a queued one: let it be dropped.
    bool later = false;
    // Waiting for a later job's callback gives the event loop the chance to deliver any callback
    // left from the destroyed context before the check.
    m_dev->post(&context, []() { return 0; }, [&later](int) { later = true; });
    QTRY_VERIFY(later);
    QVERIFY(!called);
}

void tst_DeviceBase::knownValueChangesAreSignalled()
{
    QVERIFY(connectGood());
    // The signal carries the start address and the word count.
    QSignalSpy changed(m_dev.get(), SIGNAL(valuesChanged(quint16,int)));
    const ParamMeta meta = m_dev->paramMetas().value("G15.01");
    const quint16 address = quint16(meta.getAddress());
    // A 4-byte parameter spans two registers, so two words are expected.
    const int words = meta.cell("ByteNum") == "4" ? 2 : 1;
    QVERIFY(m_dev->readParam("G15.01").m_message.isEmpty());
    QVERIFY(!changed.isEmpty());
    QCOMPARE(changed.last().at(0).value<quint16>(), address);
    QCOMPARE(changed.last().at(1).toInt(), words);
    // The same value read again still says so: the rows that show it follow.
    const int before = changed.count();
    QSignalSpy written(m_dev.get(), SIGNAL(valuesWritten(quint16,int)));
    QVERIFY(m_dev->readParam("G15.01").m_message.isEmpty());
    QVERIFY(changed.count() > before);
    // Only a write the drive took says it was written (the same value again
    // included): that supersedes an edit on any page, a read does not.
    QCOMPARE(written.count(), 0);
    const quint16 g0101 = quint16(m_dev->paramMetas().value("G01.01").getAddress());
    // Two identical writes each emit valuesWritten: an acknowledged write is signalled even when
    // the value does not change.
    for (int i = 1; i <= 2; ++i) {
        QCOMPARE(DeviceBase::outcomeOf(m_dev->writeParam("G01.01", 300)), DeviceBase::WriteAcknowledged);
        QCOMPARE(written.count(), i);
        QCOMPARE(written.last().at(0).value<quint16>(), g0101);
        QCOMPARE(written.last().at(1).toInt(), 1);
    }
    // A refused write emits nothing, so the count stays at 2.
    m_sim->queueFault(DriveSimulator::Fault::Exception);
    QCOMPARE(DeviceBase::outcomeOf(m_dev->writeParam("G01.01", 400)), DeviceBase::WriteRefused);
    QCOMPARE(written.count(), 2);
}

void tst_DeviceBase::knownValuesAreTheDrivesConnectedNow()
{
    QVERIFY(connectGood());
    QSignalSpy forgotten(m_dev.get(), SIGNAL(valuesForgotten()));
    // Right after a connect nothing is known, so the optional is empty.
    QVERIFY(!m_dev->knownParam("G01.01"));
    m_sim->setRegister(0x0002, 300);
    // G15.01's 32-bit register at 0x0011 holds -5, and register 2 holds an unrelated value.
    m_sim->setRegister32(0x0011, -5);
    const int g0101 = m_dev->m_paramMetas.value("G01.01").getAddress();
    m_sim->setRegister(g0101, 12);
    ParamMeta meta;
    auto read = [&](const char *id) {
        meta = m_dev->readParam(id);
        return meta.m_message.isEmpty();
    };
    auto write = [&](const char *id, int value) { return m_dev->writeParam(id, value).m_message.isEmpty(); };

    // Read and acknowledged values are known, decoded as the read decodes them.
    QVERIFY(read("G01.01"));
    QCOMPARE(meta.getValue(), 12);
    QCOMPARE(m_dev->knownParam("G01.01"), std::optional<int>(12));
    QCOMPARE(m_dev->knownRegister(quint16(g0101)), std::optional<int>(12));
    QVERIFY(read("G15.01"));
    QCOMPARE(m_dev->knownParam("G15.01"), std::optional<int>(meta.getValue()));
    QVERIFY(write("G01.01", 40));
    QCOMPARE(m_dev->knownParam("G01.01"), std::optional<int>(40));
    QCOMPARE(m_dev->knownRegister(quint16(g0101)), std::optional<int>(40));
    // A register write over a parameter's address is the same fact.
    QCOMPARE(m_dev->writeRegisterOutcome(quint16(g0101), 41), DeviceBase::WriteAcknowledged);
    QCOMPARE(m_dev->knownParam("G01.01"), std::optional<int>(41));

    // A refusal changed nothing; a write without reply may have.
    m_sim->queueFault(DriveSimulator::Fault::Exception);
    QCOMPARE(m_dev->writeParam("G01.01", 50).m_message, QString(DeviceBase::RefusedMessage));
    QCOMPARE(m_dev->knownParam("G01.01"), std::optional<int>(41));
    // A corrupt reply to a write leaves open whether the drive applied it, so the known value is
    // dropped rather than kept at 41.
    m_sim->queueFault(DriveSimulator::Fault::BadCrc);
    QVERIFY(!m_dev->writeParam("G01.01", 50).m_message.isEmpty());
    QVERIFY(!m_dev->knownParam("G01.01"));

    // Disconnect and connect forget what the earlier drive held.
    QVERIFY(read("G01.01"));
    QVERIFY(m_dev->knownParam("G01.01"));
    m_dev->disconnectDevice();
    QVERIFY(!m_dev->knownParam("G01.01"));
    QVERIFY(!m_dev->knownParam("G15.01"));
    // The spy was created after the first connect. Each disconnect, connect and forgetValues after
    // that emits once: 1 + 2 + 1 = 4 by the end.
    QCOMPARE(forgotten.count(), 1);
    QVERIFY(connectGood());
    QVERIFY(read("G01.01"));
    // Connecting again while already connected also forgets what was read.
    QVERIFY(connectGood());
    QVERIFY(!m_dev->knownParam("G01.01"));
    QVERIFY(read("G01.01"));
    m_dev->forgetValues();
    QVERIFY(!m_dev->knownParam("G01.01"));
    QCOMPARE(forgotten.count(), 4);
}

void tst_DeviceBase::busyLinkSendsNothing()
{
    QVERIFY(connectGood());
    // The seeded 77 shows a busy read returns the stored record unchanged.
    m_dev->m_paramMetas["G01.01"].setValue(77);
    m_dev->setModbusBusy(true);
    QVERIFY(m_dev->m_modbusBusy);

    const ParamMeta read = m_dev->readParam("G01.01");
    QCOMPARE(read.m_message, QString("modbus is busy"));
    QCOMPARE(read.getValue(), 77);
    const ParamMeta written = m_dev->writeParam("G15.01", 9);
    QCOMPARE(written.m_message, QString("modbus is busy"));
    // The requested 9 is not in the busy write's record.
    QCOMPARE(written.getValue(), 0);
    bool ok = true;
    QCOMPARE(m_dev->readRegister(0x001F, &ok), -1);
    QVERIFY(!ok);
    // The same -1 comes back without the ok pointer.
    QCOMPARE(m_dev->readRegister(0x001F), -1);
    // writeRegister returns nothing here, so the check that it sent nothing is the one in
    // verifyNothingSent below.
    m_dev->writeRegister(0x0022, 1);

    m_dev->setModbusBusy(false);
    verifyNothingSent(0);
    QVERIFY(m_sim->writes().isEmpty());
}

void tst_DeviceBase::untransferableIds()
{
    QVERIFY(connectGood());
    const int count = m_dev->m_paramMetas.count();

    // An Id the store does not hold: an empty record, nothing sent.
    const ParamMeta unknown = m_dev->readParam("G99.99");
    QVERIFY(unknown.getId().isEmpty());
    QVERIFY(unknown.m_columns.isEmpty());
    QVERIFY(unknown.m_message.isEmpty());
    QCOMPARE(unknown.getValue(), 0);
    QVERIFY(m_dev->writeParam("G99.99", 5).m_columns.isEmpty());
    QCOMPARE(m_dev->m_paramMetas.count(), count);
    QVERIFY(!m_dev->m_paramMetas.contains("G99.99"));

    // A record whose width is neither 2 nor 4 bytes: nothing sent, and the
    // result does not pass for a success.
    QStringList row = signedRow();
    // Width 8 bytes: neither one register nor two, so nothing is sent and the result carries
    // FailedMessage.
    row[3] = "G05.01";
    row[14] = "8";
    m_dev->initParamMatas({PublicInfo::columnNames(), row});
    const ParamMeta odd = m_dev->readParam("G05.01");
    QCOMPARE(odd.getId(), QString("G05.01"));
    QCOMPARE(odd.m_message, QString(DeviceBase::FailedMessage));
    QCOMPARE(m_dev->writeParam("G05.01", 3).m_message, QString(DeviceBase::FailedMessage));

    verifyNothingSent(0);
}

void tst_DeviceBase::readRegisterTellsRejectedFromZero()
{
    QVERIFY(connectGood());
    bool ok = false;
    int value = -1;
    m_sim->setRegister(0x0030, 0xFFFF);
    value = m_dev->readRegister(0x0030, &ok);
    QVERIFY(ok);
    // 0xFFFF reads as 65535, so the values are unsigned.
    QCOMPARE(value, 65535);
    m_sim->setRegister(0x0030, 0);
    ok = false;
    value = m_dev->readRegister(0x0030, &ok);
    QVERIFY(ok);
    QCOMPARE(value, 0);

    m_sim->queueFault(DriveSimulator::Fault::Silent);
    // A failed read also returns 0, so only ok tells it apart from a stored 0.
    QCOMPARE(m_dev->readRegister(0x0030, &ok), 0);
    QVERIFY(!ok);

    // Only the low 16 bits reach the register: 0x12345 becomes 0x2345.
    m_dev->writeRegister(0x0031, 0x12345);
    QCOMPARE(m_sim->reg(0x0031), quint16(0x2345));
}

// The drive's end of the line hangs up: a write then cannot go out. It is
// reported as not sent (not "may have been done"), and the device is no
// longer connected.
void tst_DeviceBase::hungUpPortIsNotSentAndLost()
{
    QVERIFY(connectGood());
    QVERIFY(m_dev->m_connected);
    QSignalSpy status(m_dev.get(), &DeviceBase::send_status);
    // Stopping the simulator hangs up the far end of the line.
    m_sim->stop();
    QCOMPARE(m_dev->writeRegisterOutcome(0x0031, 5), DeviceBase::WriteNotConnected);
    QVERIFY(m_dev->m_modbus->portLost());
    // The lost port emits one false status, possibly queued, so the check waits for it.
    QTRY_COMPARE(status.count(), 1);
    QCOMPARE(status.first().first().toBool(), false);
    QVERIFY(!m_dev->m_connected);
    // A second write on the dead port emits no further status.
    QCOMPARE(m_dev->writeRegisterOutcome(0x0031, 5), DeviceBase::WriteNotConnected);
    QCOMPARE(status.count(), 1);
}

void tst_DeviceBase::findCsvFilesOrder()
{
    QTemporaryDir dir;
    // The extension test ignores case, so .CSV and .Csv match while .txt does not. Plain file
    // names are returned in order.
    for (const char *name : {"b.csv", "A.CSV", "c.txt", "a1.Csv"}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir("d.csv"));   // a folder is no catalogue
    QCOMPARE(m_dev->findCsvFiles(dir.path()), (QStringList{"A.CSV", "a1.Csv", "b.csv"}));

    QTemporaryDir empty;
    QVERIFY(m_dev->findCsvFiles(empty.path()).isEmpty());
    // A missing directory and an empty path both give an empty list, not an error.
    QVERIFY(m_dev->findCsvFiles(dir.filePath("missing")).isEmpty());
    QVERIFY(m_dev->findCsvFiles(QString()).isEmpty());
}

void tst_DeviceBase::compiledCatalogue()
{
    DeviceBase dev;
    // The poller is stopped and its wait result ignored, because only the store is used.
    if (dev.m_statusThread) {
        dev.m_statusThread->stop();
        dev.m_statusThread->wait(10000);
    }
    const QList<QStringList> rows = CsvFile().read(QString::fromUtf8(Catalogue));
    // 60 rows make 59 records, because the first row is the header.
    QCOMPARE(rows.size(), 60);
    dev.initParamMatas(rows);
    QCOMPARE(dev.m_paramMetas.count(), 59);
    // paramRows returns the rows exactly as they were given.
    QCOMPARE(dev.paramRows(), rows);
    QCOMPARE(dev.paramMetas().keys(), dev.m_paramMetas.keys());

    // Decoded from GBK: the Chinese names come out right.
    const QMap<QString, ParamMeta> store = dev.paramMetas();
    QCOMPARE(store.value("G20.01").cell("Name"), QStringLiteral("驱动器类型"));
    QCOMPARE(store.value("G01.00").cell("Name"), QStringLiteral("运行模式选择"));
    QCOMPARE(store.value("G01.00").cell("GroupName"), QStringLiteral("主要调试参数"));
    QCOMPARE(store.value("G01.00").cell("Options"), QStringLiteral("0-自发脉冲|1-开环|3-角位闭环|4-矢量闭环"));
    QCOMPARE(store.value("G03.03").cell("Options"), QStringLiteral("0-报警|1-到位|2-刹车"));
    // Cells are kept as read, with the trailing space included.
    QCOMPARE(store.value("G03.03").cell("EnOptions"), QString("0-ALM|1-PEND|2-BRK "));
    QCOMPARE(store.value("G07.15").cell("Name"), QStringLiteral("IO速度段点15"));
    QCOMPARE(store.value("G15.01").cell("Name"), QStringLiteral("给定位置"));
    QCOMPARE(store.value("G15.06").cell("Name"), QStringLiteral("母线电压"));
    // A 32-bit parameter's lower limit is the smallest int.
    QCOMPARE(store.value("G15.01").getMin(), int(INT_MIN));
    QCOMPARE(store.value("G15.01").cell("ByteNum"), QString("4"));
    QCOMPARE(store.value("G15.02").cell("ByteNum"), QString("4"));
    QCOMPARE(store.value("G01.00").getAddress(), 0x1E);
    QCOMPARE(store.value("G03.06").getAddress(), 0x48);
    QCOMPARE(store.value("G02.00").cell("GroupEnName"), QString("Main Function Parameter "));
}

void tst_DeviceBase::getParamMetasMatches_data()
{
    // Matching looks for the text anywhere in the Id and is case-sensitive. Results come in Id
    // order, which is why G07.15 comes before the G15 ones.
    QTest::addColumn<QString>("part");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("G15") << "G15"
                         << QStringList{"G15.00", "G15.01", "G15.02", "G15.03", "G15.04", "G15.05", "G15.06"};
    QStringList g1;
    for (int i = 0; i <= 9; ++i)
        g1 << QString("G01.%1").arg(i, 2, 10, QChar('0'));
    QStringList g15{"G15.00", "G15.01", "G15.02", "G15.03", "G15.04", "G15.05", "G15.06"};
    // "G1" is not contained in "G01.xx", so only the G15 group matches in this catalogue.
    QTest::newRow("G1: groups G10 to G19 only") << "G1" << g15;
    QTest::newRow("15 also after the point") << "15" << (QStringList{"G07.15"} + g15);
    QTest::newRow("case-sensitive") << "g15" << QStringList{};
    QTest::newRow("G01") << "G01" << g1;
}

void tst_DeviceBase::getParamMetasMatches()
{
    QFETCH(QString, part);
    QFETCH(QStringList, ids);
    QStringList got;
    for (const ParamMeta &meta : m_dev->getParamMetas(part))
        got << meta.getId();
    QCOMPARE(got, ids);
}

void tst_DeviceBase::languageGetters()
{
    // The copies taken below follow later changes to languageText, so the language is read when a
    // getter runs, through the device registered here.
    PublicInfo::m_device = m_dev.get();
    const ParamMeta g01 = m_dev->m_paramMetas.value("G01.00");
    const ParamMeta g15 = m_dev->m_paramMetas.value("G15.01");

    m_dev->languageText = "cn";
    QCOMPARE(g01.getName(), QStringLiteral("运行模式选择"));
    QCOMPARE(g01.getGroupName(), QStringLiteral("主要调试参数"));
    QCOMPARE(g01.getOptions(), QStringLiteral("0-自发脉冲|1-开环|3-角位闭环|4-矢量闭环"));
    QCOMPARE(g15.getName(), QStringLiteral("给定位置"));

    // Only the exact "cn" selects Chinese. "en", upper-case "CN" and any other code give English.
    for (const char *code : {"en", "CN", "de"}) {
        m_dev->languageText = code;
        QCOMPARE(g01.getName(), QString("Run Mode Select"));
        QCOMPARE(g01.getGroupName(), QString("Main Debug Parameter"));
        QCOMPARE(g01.getOptions(), QString("0-SelfPulse|1-OpenLoop|3-CloseLoop|4-VectorCloseLoop"));
        // G15.01 has no English name in the catalogue, and the getter returns empty without
        // falling back to Chinese.
        QVERIFY(g15.getName().isEmpty());
        QVERIFY(g15.getGroupName().isEmpty());
    }
    // The signed fixture row has 18 cells; a 17-cell row has no English group name.
    m_dev->initParamMatas({PublicInfo::columnNames(), signedRow().mid(0, 17)});
    QVERIFY(m_dev->m_paramMetas.value("G05.00").getGroupName().isEmpty());
}

void tst_DeviceBase::storeEdgeCases()
{
    DeviceBase dev;
    if (dev.m_statusThread) {
        dev.m_statusThread->stop();
        dev.m_statusThread->wait(10000);
    }
    // A header alone, or no rows at all, leaves the store empty.
    dev.initParamMatas({PublicInfo::columnNames()});
    QVERIFY(dev.m_paramMetas.isEmpty());
    dev.initParamMatas({});
    QVERIFY(dev.m_paramMetas.isEmpty());

    QStringList first = signedRow();
    QStringList second = signedRow();
    second[5] = "later";
    QStringList noId = signedRow();
    noId[3] = "";
    const QStringList shortRow{"TRUE", "G06", "x", "G06.00", "zz"};
    // The header is skipped. Of two rows with the same Id the later one wins, an empty Id is
    // stored under the empty key, and the short row is kept. That gives 3 records.
    dev.initParamMatas({{"header"}, first, second, noId, shortRow});
    QCOMPARE(dev.m_paramMetas.count(), 3);
    QCOMPARE(dev.m_paramMetas.value("G05.00").cell("Name"), QString("later"));
    QVERIFY(dev.m_paramMetas.contains(QString()));
    // The short row's address "zz" parses to 0, and its missing width cell reads as empty.
    QCOMPARE(dev.m_paramMetas.value("G06.00").getAddress(), 0);
    QVERIFY(dev.m_paramMetas.value("G06.00").cell("ByteNum").isEmpty());

    // A second load adds to the first; the raw rows are the last ones given.
    QStringList other = signedRow();
    other[3] = "G05.09";
    dev.initParamMatas({{"h"}, other});
    QCOMPARE(dev.m_paramMetas.count(), 4);
    QCOMPARE(dev.paramRows(), (QList<QStringList>{{"h"}, other}));
    // The empty text is contained in every Id, the empty one included, so all 4 records match.
    QCOMPARE(dev.getParamMetas(QString()).size(), 4);
}

DRIVE_TEST_MAIN(tst_DeviceBase)
#include "tst_DeviceBase.moc"

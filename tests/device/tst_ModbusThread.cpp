// Batch transfer jobs against the drive simulator: Id order, widths, the
// result map of the Ids that succeeded and the list of those that failed.

#include "DeviceBase.h"
#include "Device_VQ1.h"
#include "DriveSimulator.h"
#include "ModbusSimplify.h"
#include "ModbusThread.h"
#include "PublicInfo.h"
#include "StatusThread.h"
#include "TestDevices.h"
#include "TestGuard.h"

#include <QtTest/QtTest>

namespace {

// Builds an expected request frame: each int is narrowed to one byte and DriveSimulator::withCrc
// appends the checksum. For example, frame({1, 3, 0x00, 0x1F, 0x00, 0x01}) is a read from slave 1
// of one register at 0x001F, followed by its CRC.
QByteArray frame(std::initializer_list<int> bytes)
{
    QByteArray f;
    for (int b : bytes)
        f.append(char(b));
    return DriveSimulator::withCrc(f);
}

} // namespace

// Receives a job's signals the way the parameter page does: connected by
// name, queued to the GUI thread.
class JobReceiver : public QObject
{
    Q_OBJECT
public:
    // Holds the signal names in the order they arrived, so tests can check that failedIds comes
    // before finished.
    QStringList calls;
    QStringList failed;
    QMap<QString, int> result;
    // Starts true and is ANDed in each slot, so a single slot run off the application thread
    // leaves it false for the rest of the job.
    bool onGuiThread = true;

public slots:
    // Takes the list by value because the connection is queued across threads.
    void onFailed(QStringList ids)
    {
        calls << "failedIds";
        failed = ids;
        onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
    }
    void onFinished(QMap<QString, int> map)
    {
        calls << "finished";
        result = map;
        onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
    }
};

class tst_ModbusThread : public QObject
{
    Q_OBJECT

private slots:
    // Stops the status poller before connecting, so the simulator's request log holds only what
    // the jobs send. The G15.01 check guards the 32-bit reads and the failure cases that use that
    // Id.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void emptyJob();
    void readJobInIdOrder();
    void writeJob();
    void failures_data();
    void failures();

private:
    // Runs one job to its end; false when its signals did not arrive.
    bool runJob(const ParamValueMap &job, bool write, JobReceiver &receiver);
    // Runs it once: 1 when every Id was answered, 0 otherwise.
    int runAnswered(const ParamValueMap &job, bool write, JobReceiver &receiver);

    DriveSimulator m_sim;
    DeviceBase *m_dev = nullptr;
};

void tst_ModbusThread::initTestCase()
{
    TestGuard::install();
    QVERIFY(m_sim.start());
    m_dev = new Device_VQ1();
    PublicInfo::m_device = m_dev;
    QVERIFY2(m_dev->m_paramMetas.contains("G15.01"), "compiled-in catalogue missing");
    // Keep the frame log to the jobs' own exchanges.
    m_dev->m_statusThread->stop();
    QVERIFY(m_dev->m_statusThread->wait(10000));
    QVERIFY(m_dev->connectDevice(m_sim.portPath(), 115200, 1));
}

// Undoes what a failures() row may have changed: the busy flag, PublicInfo::m_device (set to
// nullptr in one row) and faults still queued in the simulator.
void tst_ModbusThread::init()
{
    PublicInfo::m_device = m_dev;
    m_dev->m_modbusBusy = false;
    m_sim.clearFaults();
    // Each case on a fresh link: a request an earlier case left unanswered
    // would hold the line for its reply.
    QVERIFY(m_dev->connectDevice(m_sim.portPath(), 115200, 1));
    // Runs after the connect, so any frames the connect itself exchanges do not count towards
    // requestCount.
    m_sim.clearRequests();
}

void tst_ModbusThread::cleanupTestCase()
{
    delete m_dev;
    m_dev = nullptr;
}

// Clears the receiver so it can be reused. The && binds before ?:, so the result is 1 only when
// both signals arrived and no Id failed. readJobInIdOrder then expects 2 * tries requests.
int tst_ModbusThread::runAnswered(const ParamValueMap &job, bool write, JobReceiver &receiver)
{
    receiver.calls.clear();
    receiver.failed.clear();
    receiver.result.clear();
    return runJob(job, write, receiver) && receiver.failed.isEmpty() ? 1 : 0;
}

// Connects by signature string, so a signature that does not match makes connect return false and
// the run count as failed. It then polls the event loop, letting the queued slots run, until both
// signals arrive or 30 s pass.
bool tst_ModbusThread::runJob(const ParamValueMap &job, bool write, JobReceiver &receiver)
{
    ModbusThread *thread = new ModbusThread();
    bool ok = connect(thread, SIGNAL(failedIds(QStringList)), &receiver, SLOT(onFailed(QStringList)));
    ok = ok && connect(thread, SIGNAL(finished(QMap<QString, int>)), &receiver,
                       SLOT(onFinished(QMap<QString, int>)));
    thread->setParams(job, write);
    thread->start();
    ok = ok && QTest::qWaitFor([&]() { return receiver.calls.size() >= 2; }, 30000);
    // Waits for run() to return before the QThread is deleted.
    thread->wait(30000);
    delete thread;
    return ok;
}

// Even with no Ids, both signals still come in the usual order and nothing reaches the wire.
void tst_ModbusThread::emptyJob()
{
    JobReceiver r;
    QVERIFY(runJob({}, false, r));
    QCOMPARE(r.calls, (QStringList{"failedIds", "finished"}));
    QVERIFY(r.failed.isEmpty());
    QVERIFY(r.result.isEmpty());
    QCOMPARE(m_sim.requestCount(), 0);
}

void tst_ModbusThread::readJobInIdOrder()
{
    // 0xFF38 comes back as 65336, not -200, because this parameter's minimum is not negative.
    // G15.01's -2 stays signed across its two registers.
    m_sim.setRegister(0x001F, 0xFF38);     // G01.01, 16-bit, Min not negative
    m_sim.setRegister32(0x0011, -2);       // G15.01, 32-bit
    // G15.01 is inserted first, yet G01.01's request goes out first: the job runs in Id order.
    ParamValueMap job;
    job.insert("G15.01", 0);
    job.insert("G01.01", 0);

    JobReceiver r;
    const int tries = runAnswered(job, false, r);
    QVERIFY(tries > 0);
    QCOMPARE(r.calls, (QStringList{"failedIds", "finished"}));
    QVERIFY(r.onGuiThread);
    QVERIFY(r.failed.isEmpty());
    QCOMPARE(r.result, (QMap<QString, int>{{"G01.01", 65336}, {"G15.01", -2}}));

    QList<QByteArray> req = m_sim.requests();
    QCOMPARE(req.size(), 2 * tries);
    req = req.mid(req.size() - 2);
    QCOMPARE(req.at(0).toHex(), frame({1, 3, 0x00, 0x1F, 0x00, 0x01}).toHex());
    QCOMPARE(req.at(1).toHex(), frame({1, 3, 0x00, 0x11, 0x00, 0x02}).toHex());
}

// 70000 does not fit one register, so 70000 % 65536 = 4464 is written, and the result reports the
// drive's echo of 4464 rather than the 70000 asked for.
void tst_ModbusThread::writeJob()
{
    ParamValueMap job;
    job.insert("G01.01", 70000);      // one register: the low 16 bits go out
    job.insert("G15.02", 100000);     // two registers, high word first

    JobReceiver r;
    const int tries = runAnswered(job, true, r);
    QVERIFY(tries > 0);
    QVERIFY(r.failed.isEmpty());
    QCOMPARE(r.result.keys(), (QStringList{"G01.01", "G15.02"}));
    QCOMPARE(r.result.value("G01.01"), 70000 % 65536);   // the drive's echo
    QCOMPARE(m_sim.writesTo(0x001F), QVector<quint16>(tries, quint16(70000 % 65536)).toList());
    // G15.02 occupies registers 0x0013 and 0x0014; reg32 reads them back as 100000.
    QCOMPARE(m_sim.reg32(0x0013), 100000);
}

// frames is the number of requests the simulator should log. A queued fault hits the next request
// in Id order: the first is G01.01 and the second is G03.03. The busy and no-device rows fail
// every Id without sending anything. In the unknown row, the Id that is not in the catalogue fails
// without a frame, so only two requests go out.
void tst_ModbusThread::failures_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("failed");
    QTest::addColumn<QStringList>("succeeded");
    QTest::addColumn<int>("frames");

    const QStringList all{"G01.01", "G03.03", "G15.01"};
    QTest::newRow("silent drive: every Id fails, every Id tried") << "silent" << all << QStringList{} << 3;
    QTest::newRow("one lost reply") << "first silent" << QStringList{"G01.01"}
                                    << QStringList{"G03.03", "G15.01"} << 3;
    QTest::newRow("reply from another slave") << "second wrong slave" << QStringList{"G03.03"}
                                              << QStringList{"G01.01", "G15.01"} << 3;
    QTest::newRow("busy link: nothing sent") << "busy" << all << QStringList{} << 0;
    QTest::newRow("no device yet") << "no device" << all << QStringList{} << 0;
    QTest::newRow("Id not in the catalogue") << "unknown" << QStringList{"G99.99"}
                                             << QStringList{"G03.03", "G15.01"} << 2;
}

void tst_ModbusThread::failures()
{
    QFETCH(QString, scenario);
    QFETCH(QStringList, failed);
    QFETCH(QStringList, succeeded);
    QFETCH(int, frames);

    // Keys are given out of order; the job still processes them sorted, which is the order the
    // failed and succeeded lists are written in.
    ParamValueMap job{{"G15.01", 0}, {"G03.03", 0}, {"G01.01", 0}};
    // G03.03 reads back 1 in every row where it succeeds; the check below relies on this.
    m_sim.setRegister(0x0036, 1);   // G03.03
    if (scenario == "silent")
        m_sim.setPersistentFault(DriveSimulator::Fault::Silent);
    else if (scenario == "first silent")
        m_sim.queueFault(DriveSimulator::Fault::Silent);
    else if (scenario == "second wrong slave")
        m_sim.queueFault(DriveSimulator::Fault::None), m_sim.queueFault(DriveSimulator::Fault::WrongSlave);
    else if (scenario == "busy")
        m_dev->m_modbusBusy = true;
    else if (scenario == "no device")
        PublicInfo::m_device = nullptr;
    else if (scenario == "unknown") {
        // Swaps one Id for an unknown one, so the job still holds three Ids.
        job.remove("G01.01");
        job.insert("G99.99", 5);
    }

    JobReceiver r;
    QVERIFY(runJob(job, false, r));
    QCOMPARE(r.calls, (QStringList{"failedIds", "finished"}));
    QCOMPARE(r.failed, failed);
    // Failed Ids get no made-up value: they are not in the result at all.
    QCOMPARE(r.result.keys(), succeeded);
    if (succeeded.contains("G03.03"))
        QCOMPARE(r.result.value("G03.03"), 1);
    QCOMPARE(m_sim.requestCount(), frames);
}

DRIVE_TEST_MAIN(tst_ModbusThread)
#include "tst_ModbusThread.moc"

// Oscilloscope acquisition: the stream parser, one acquisition step on a
// prepared buffer, and single and continuous captures against the drive
// simulator, including the time-outs and the busy link.
#include <QPointer>
#include <QtTest>

#include <atomic>
#include <memory>

#include "ChannelData.h"
#include "CsvFile.h"
#include "DeviceBase.h"
#include "DriveSimulator.h"
#include "ModbusSimplify.h"
#include "PublicInfo.h"
#include "ScopeThread.h"
#include "StatusThread.h"
#include "StreamParser.h"
#include "TestDevices.h"
#include "TestFrames.h"
#include "TestGuard.h"

Q_DECLARE_METATYPE(DriveSimulator::Fault)
Q_DECLARE_METATYPE(StreamParser::Echo)

namespace {

using TestFrames::hex;

QByteArray frames(int first, int count)
{
    QByteArray out;
    for (int k = first; k < first + count; ++k)
        out += DriveSimulator::streamFrame(k, -k);
    return out;
}

// (address, count) of every read request in the recorded frames.
QList<QPair<int, int>> readsOf(const QList<QByteArray> &requests)
{
    QList<QPair<int, int>> out;
    for (const QByteArray &r : requests) {
        if (r.size() == 8 && quint8(r[1]) == 0x03)
            out.append({(quint8(r[2]) << 8) | quint8(r[3]), (quint8(r[4]) << 8) | quint8(r[5])});
    }
    return out;
}

// The reads with a block asked for again right after itself taken once:
// the capture reads a block again when its reply did not come in time.
QList<QPair<int, int>> withoutRepeats(const QList<QPair<int, int>> &reads, int *repeats)
{
    QList<QPair<int, int>> out;
    *repeats = 0;
    for (const auto &r : reads) {
        if (!out.isEmpty() && out.last() == r)
            ++*repeats;
        else
            out.append(r);
    }
    return out;
}

} // namespace

// Receives the device's signals on the test's thread: queued from the
// acquisition thread, which also proves the list type is registered.
class Collector : public QObject
{
    Q_OBJECT
public:
    QList<QList<ChannelData>> batches;
    QList<bool> ended;
    QList<int> reasons;   // DeviceBase::CaptureEnd, in order

    QList<ChannelData> all() const
    {
        QList<ChannelData> out;
        for (const QList<ChannelData> &b : batches)
            out += b;
        return out;
    }

public slots:
    void onData(QList<ChannelData> data) { batches.append(data); }
    void onEnded(bool completed) { ended.append(completed); }
    void onReason(int reason) { reasons.append(reason); }
};

class tst_ScopeAcquisition : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void parserValues_data();
    void parserValues();
    void parserFraming_data();
    void parserFraming();
    void streamStep_data();
    void streamStep();
    void startEcho_data();
    void startEcho();

    void singleCapture();
    void singleCaptureAtLineSpeed_data();
    void singleCaptureAtLineSpeed();
    void singleCaptureBlockFaults_data();
    void singleCaptureBlockFaults();
    void captureRestartedFromSampleEnded();
    void singleCaptureTimesOut();
    void continuousCaptureThroughGarbage();
    void continuousCaptureStartReply_data();
    void continuousCaptureStartReply();
    void continuousCaptureTimesOut();
    void captureSetupNotTaken_data();
    void captureSetupNotTaken();
    void reconnectDuringStream();
    void captureAcrossAReconnect_data();
    void captureAcrossAReconnect();
    void captureWhosePortVanishes();
    void quitStopsTheThreads();

private:
    void connectSim(int baud = 115200);
    void verifyCapture(const QList<ChannelData> &data, const QVector<quint16> &ch1,
                       const QVector<quint16> &ch2);
    void verifyFramesInOrder(const QList<ChannelData> &data, int count);

    std::unique_ptr<DriveSimulator> m_sim;
    std::unique_ptr<DeviceBase> m_dev;
    std::unique_ptr<Collector> m_got;
};

void tst_ScopeAcquisition::initTestCase()
{
    TestGuard::install();
    // This test is of the link's timing: the program's own window.
    TestGuard::useProgramWindow();
}

void tst_ScopeAcquisition::init()
{
    m_dev.reset(new DeviceBase);
    // The poller is not under test here; keep its frames off the line.
    if (m_dev->m_statusThread) {
        m_dev->m_statusThread->stop();
        QVERIFY(m_dev->m_statusThread->wait(10000));
    }
    m_got.reset(new Collector);
    QVERIFY(connect(m_dev.get(), SIGNAL(sendData(QList<ChannelData>)), m_got.get(),
                    SLOT(onData(QList<ChannelData>))));
    QVERIFY(connect(m_dev.get(), SIGNAL(sampleEnded(bool)), m_got.get(), SLOT(onEnded(bool))));
    QVERIFY(connect(m_dev.get(), SIGNAL(captureEnded(int)), m_got.get(), SLOT(onReason(int))));
}

void tst_ScopeAcquisition::cleanup()
{
    // A capture left running by a failed test is stopped by the device's
    // destructor; give it time to finish its step first.
    QTRY_VERIFY_WITH_TIMEOUT(!m_dev->m_modbusBusy, 30000);
    m_dev.reset();
    m_got.reset();
    m_sim.reset();
}

void tst_ScopeAcquisition::connectSim(int baud)
{
    m_sim.reset(new DriveSimulator);
    QVERIFY(m_sim->start());
    if (baud != 115200)
        m_sim->setLineSpeed(baud);
    QVERIFY(m_dev->connectDevice(m_sim->portPath(), baud, 1));
    m_sim->clearRequests();
}

void tst_ScopeAcquisition::verifyCapture(const QList<ChannelData> &data, const QVector<quint16> &ch1,
                                         const QVector<quint16> &ch2)
{
    QCOMPARE(data.size(), 2000);
    for (int i = 0; i < 2000; ++i) {
        if (data[i].values[0] != ch1[i] || data[i].values[1] != ch2[i])
            QFAIL(qPrintable(QString("sample %1 is (%2, %3)").arg(i).arg(data[i].values[0]).arg(data[i].values[1])));
    }
}

void tst_ScopeAcquisition::verifyFramesInOrder(const QList<ChannelData> &data, int count)
{
    QCOMPARE(data.size(), count);
    for (int k = 0; k < count; ++k) {
        if (data[k].values[0] != k || data[k].values[1] != -k)
            QFAIL(qPrintable(QString("frame %1 is (%2, %3)").arg(k).arg(data[k].values[0]).arg(data[k].values[1])));
    }
}

// ---------------------------------------------------------------------------
// Stream parser

void tst_ScopeAcquisition::parserValues_data()
{
    QTest::addColumn<QByteArray>("ch1");
    QTest::addColumn<QByteArray>("ch2");
    QTest::addColumn<double>("value1");
    QTest::addColumn<double>("value2");

    QTest::newRow("128 and 384") << hex("00 00 00 80") << hex("00 00 01 80") << 128.0 << 384.0;
    QTest::newRow("-1 and minimum") << hex("FF FF FF FF") << hex("80 00 00 00") << -1.0 << -2147483648.0;
    QTest::newRow("maximum and -2") << hex("7F FF FF FF") << hex("FF FF FF FE") << 2147483647.0 << -2.0;
    QTest::newRow("byte order") << hex("12 34 56 78") << hex("00 01 86 A0") << double(0x12345678) << 100000.0;
}

void tst_ScopeAcquisition::parserValues()
{
    QFETCH(QByteArray, ch1);
    QFETCH(QByteArray, ch2);
    QFETCH(double, value1);
    QFETCH(double, value2);

    // The two bytes before the tail are not interpreted.
    QByteArray buffer = hex("01") + ch1 + ch2 + hex("5A A5 0A");
    QList<ChannelData> out;
    QCOMPARE(StreamParser::parse(buffer, out), 1);
    QCOMPARE(out.size(), 1);
    QCOMPARE(out[0].values[0], value1);
    QCOMPARE(out[0].values[1], value2);
    QVERIFY(buffer.isEmpty());
}

void tst_ScopeAcquisition::parserFraming_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("found");
    QTest::addColumn<QByteArray>("left");

    const QByteArray frame = DriveSimulator::streamFrame(7, -7);
    QTest::newRow("11 bytes wait for the next step") << frame.left(11) << 0 << frame.left(11);
    QByteArray badTail = frame;
    badTail[11] = 0x0B;
    QTest::newRow("bad tail loses one byte") << badTail << 0 << badTail.mid(1);
    QTest::newRow("stray head before a frame") << hex("01") + frame << 1 << QByteArray();
    QTest::newRow("garbage between frames")
        << frame + hex("AA 0A 01 55 01") + frame + hex("0A") << 2 << hex("0A");
    QTest::newRow("bad tail then frame") << badTail + frame << 1 << QByteArray();
    QTest::newRow("frame and a part") << frame + frame.left(5) << 1 << frame.left(5);
    QTest::newRow("no head at all") << QByteArray(30, char(0x0A)) << 0 << QByteArray(11, char(0x0A));
}

void tst_ScopeAcquisition::parserFraming()
{
    QFETCH(QByteArray, input);
    QFETCH(int, found);
    QFETCH(QByteArray, left);

    QList<ChannelData> out;
    QCOMPARE(StreamParser::parse(input, out), found);
    QCOMPARE(out.size(), found);
    for (const ChannelData &c : out) {
        QCOMPARE(c.values[0], 7.0);
        QCOMPARE(c.values[1], -7.0);
    }
    QCOMPARE(input.toHex(' '), left.toHex(' '));
}

// One continuous-mode step on a prepared buffer (the port is closed, so the
// step reads nothing new).
void tst_ScopeAcquisition::streamStep_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("emitted");   // frames in the one list, -1: no list
    QTest::addColumn<bool>("ends");

    QTest::newRow("205 frames for 200: all delivered, then stop")
        << frames(0, 205) + hex("01 02 03") << 200 << 205 << true;
    QTest::newRow("short of the target: delivered, goes on") << frames(0, 50) << 200 << 50 << false;
    QTest::newRow("no complete frame: nothing emitted") << frames(0, 1).left(11) << 10 << -1 << false;
}

void tst_ScopeAcquisition::streamStep()
{
    QFETCH(QByteArray, buffer);
    QFETCH(int, target);
    QFETCH(int, emitted);
    QFETCH(bool, ends);

    m_dev->m_singleMode = false;
    m_dev->m_frameTarget = target;
    m_dev->m_frameCount = 0;
    m_dev->m_streamBuffer = buffer;
    m_dev->m_modbusBusy = true;
    m_dev->m_scopeClock.start();

    m_dev->WorkThread();   // same thread: the signals arrive directly

    if (emitted < 0) {
        QVERIFY(m_got->batches.isEmpty());
        QCOMPARE(m_dev->m_streamBuffer, buffer);
    } else {
        QCOMPARE(m_got->batches.size(), 1);
        verifyFramesInOrder(m_got->batches[0], emitted);
        QCOMPARE(m_dev->m_frameCount, emitted);
        QCOMPARE(m_dev->m_streamBuffer.size(), buffer.size() - 12 * emitted);
    }
    QCOMPARE(bool(m_dev->m_modbusBusy), !ends);
    QCOMPARE(m_got->ended, ends ? QList<bool>{true} : QList<bool>{});
    m_dev->m_modbusBusy = false;
}

// The echo of the stream's start command at the front of the stream, when
// the master did not take it.
void tst_ScopeAcquisition::startEcho_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<StreamParser::Echo>("result");
    QTest::addColumn<QByteArray>("left");

    using E = StreamParser::Echo;
    const QByteArray echo = DriveSimulator::withCrc(hex("01 06 00 55 00 01"));
    QByteArray badCrc = echo;
    badCrc[6] = char(badCrc[6] ^ 0xFF);
    badCrc[7] = char(badCrc[7] ^ 0xFF);
    const QByteArray frame = frames(0, 1);
    QTest::newRow("echo, then the stream") << echo + frame << E::Dropped << frame;
    QTest::newRow("echo with a wrong CRC") << badCrc + frame << E::Dropped << frame;
    QTest::newRow("wrong CRC, frame not complete: wait")
        << badCrc + frame.left(11) << E::Waiting << badCrc + frame.left(11);
    // A reply cut after 5 bytes, then the stream: its first frame's head
    // makes the echo's eight bytes, but no frame follows them.
    const QByteArray cut = echo.left(5) + frames(0, 2);
    QTest::newRow("cut reply, then the stream") << cut << E::Absent << cut;
    QTest::newRow("part of the echo: wait") << echo.left(5) << E::Waiting << echo.left(5);
    QTest::newRow("nothing yet: wait") << QByteArray() << E::Waiting << QByteArray();
    QTest::newRow("the stream itself") << frame + frame << E::Absent << frame + frame;
    const QByteArray other = DriveSimulator::withCrc(hex("01 06 00 54 00 01"));
    QTest::newRow("another write's reply") << other << E::Absent << other;
}

void tst_ScopeAcquisition::startEcho()
{
    QFETCH(QByteArray, input);
    QFETCH(StreamParser::Echo, result);
    QFETCH(QByteArray, left);

    QCOMPARE(StreamParser::dropEcho(input, hex("06 00 55 00 01")), result);
    QCOMPARE(input.toHex(' '), left.toHex(' '));
}

// ---------------------------------------------------------------------------
// Against the simulator

void tst_ScopeAcquisition::singleCapture()
{
    connectSim();
    // Not a case of the link's timing: a window the machine cannot miss.
    m_dev->m_modbus->setReplyPolls(TestGuard::SteadyReplyPolls);
    QVector<quint16> ch1(2000), ch2(2000);
    for (int i = 0; i < 2000; ++i) {
        ch1[i] = quint16(i * 7);
        ch2[i] = quint16(0xFFFF - i);   // starts at 0xFFFF: read unsigned
    }
    m_sim->setCaptureWaveforms(ch1, ch2);
    m_sim->setCaptureNeverCompletes(true);   // hold the capture while we probe
    m_dev->initParamMatas(CsvFile().read(QString::fromUtf8(":/csv/YM系列_V1.0.csv")));
    QVERIFY(m_dev->m_paramMetas.contains("G01.01"));

    const int started = m_sim->capturesStarted();
    QVERIFY(m_dev->singleSample(4, 6, 3));
    QPointer<ScopeThread> thread = m_dev->m_scopeThread;
    QVERIFY(thread);
    QTRY_VERIFY_WITH_TIMEOUT(readsOf(m_sim->requests()).contains(qMakePair(0x53, 1)) || !m_got->ended.isEmpty(),
                             30000);
    QVERIFY(m_got->ended.isEmpty());
    QVERIFY(m_dev->m_modbusBusy);

    // While it runs: no second capture, and the forms' calls send nothing.
    QVERIFY(!m_dev->singleSample(1, 2, 1));
    QVERIFY(!m_dev->multiSample(1, 2, 200));
    QCOMPARE(m_dev->m_scopeThread, thread.data());
    QCOMPARE(m_dev->readRegister(0x0002), -1);
    m_dev->writeRegister(0x0022, 1);
    QCOMPARE(m_dev->writeParam("G01.01", 5).m_message, QString(DeviceBase::BusyMessage));

    m_sim->setCaptureNeverCompletes(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_got->ended.size(), 1, 30000);
    QCOMPARE(m_got->ended[0], true);
    QVERIFY(!m_dev->m_modbusBusy);
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), 10000);   // released once finished
    QVERIFY(!m_dev->m_scopeThread);

    QCOMPARE(m_got->batches.size(), 1);
    const QList<ChannelData> data = m_got->batches[0];
    QCOMPARE(data.size(), 2000);
    for (int i = 0; i < 2000; ++i) {
        if (data[i].values[0] != ch1[i] || data[i].values[1] != ch2[i])
            QFAIL(qPrintable(QString("sample %1 is (%2, %3)").arg(i).arg(data[i].values[0]).arg(data[i].values[1])));
    }
    QCOMPARE(data[0].values[1], 65535.0);

    // The set-up writes, start command last, and nothing from the refused calls.
    const QList<QPair<int, quint16>> setup{{0x50, 4}, {0x51, 6}, {0x52, 3}, {0x55, 0}, {0x53, 1}};
    QCOMPARE(m_sim->writes(), setup);
    QCOMPARE(m_sim->capturesStarted(), started + 1);

    // Polls of the state register, then the two buffers 100 registers at a time.
    QList<QPair<int, int>> reads = readsOf(m_sim->requests());
    while (!reads.isEmpty() && reads.first() == qMakePair(0x53, 1))
        reads.removeFirst();
    QList<QPair<int, int>> blocks;
    for (int offset = 0; offset < 2000; offset += 100)
        blocks << qMakePair(0x00C8 + offset, 100) << qMakePair(0x0898 + offset, 100);
    QCOMPARE(reads, blocks);
}

// At the slower rates a 100-register block takes longer on the wire than the
// master's shortest window: the capture must still read both buffers whole.
void tst_ScopeAcquisition::singleCaptureAtLineSpeed_data()
{
    QTest::addColumn<int>("baud");
    QTest::newRow("38400 baud") << 38400;
    QTest::newRow("9600 baud") << 9600;
}

void tst_ScopeAcquisition::singleCaptureAtLineSpeed()
{
    QFETCH(int, baud);
    connectSim(baud);
    QVector<quint16> ch1(2000), ch2(2000);
    for (int i = 0; i < 2000; ++i) {
        ch1[i] = quint16(30000 + i);
        ch2[i] = quint16(5000 - 2 * i);
    }
    m_sim->setCaptureWaveforms(ch1, ch2);

    QVERIFY(m_dev->singleSample(4, 6, 1));
    QTRY_COMPARE_WITH_TIMEOUT(m_got->ended.size(), 1, 120000);
    QCOMPARE(m_got->ended[0], true);
    QCOMPARE(m_got->batches.size(), 1);
    verifyCapture(m_got->batches[0], ch1, ch2);
}

// One buffer block misbehaves a number of times: tried again at most twice,
// the capture delivers the drive's exact record, or else none at all.
void tst_ScopeAcquisition::singleCaptureBlockFaults_data()
{
    QTest::addColumn<DriveSimulator::Fault>("fault");
    QTest::addColumn<int>("times");
    QTest::addColumn<bool>("completes");
    using F = DriveSimulator::Fault;
    QTest::newRow("silent once") << F::Silent << 1 << true;
    QTest::newRow("silent twice") << F::Silent << 2 << true;
    QTest::newRow("bad CRC twice") << F::BadCrc << 2 << true;
    QTest::newRow("cut short twice") << F::ShortReply << 2 << true;
    QTest::newRow("silent three times") << F::Silent << 3 << false;
    QTest::newRow("bad CRC three times") << F::BadCrc << 3 << false;
}

void tst_ScopeAcquisition::singleCaptureBlockFaults()
{
    QFETCH(DriveSimulator::Fault, fault);
    QFETCH(int, times);
    QFETCH(bool, completes);

    connectSim();
    // Not a case of the link's timing: a window the machine cannot miss.
    m_dev->m_modbus->setReplyPolls(TestGuard::SteadyReplyPolls);
    QVector<quint16> ch1(2000), ch2(2000);
    for (int i = 0; i < 2000; ++i) {
        ch1[i] = quint16(i + 1);
        ch2[i] = quint16(40000 + i);
    }
    m_sim->setCaptureWaveforms(ch1, ch2);
    // The faults go to channel 2's sixth block: queued when channel 1's
    // sixth block is read, they meet the requests that follow it.
    const int before = 0x00C8 + 500;
    const int target = 0x0898 + 500;
    std::atomic<bool> armed{true};
    DriveSimulator *sim = m_sim.get();
    m_sim->setReadHook([&armed, sim, fault, times, before](int addr, int count) {
        if (addr == before && count == 100 && armed.exchange(false))
            sim->queueFault(fault, -1, times);
    });

    QVERIFY(m_dev->singleSample(4, 6, 1));
    QTRY_COMPARE_WITH_TIMEOUT(m_got->ended.size(), 1, 60000);
    m_sim->setReadHook({});
    QCOMPARE(m_got->ended[0], completes);
    QVERIFY(!m_dev->m_modbusBusy);
    QCOMPARE(m_got->batches.size(), 1);

    const QList<QPair<int, int>> reads = readsOf(m_sim->requests());
    const int tries = qMin(times + 1, 3);
    // No other block is read again.
    QList<QPair<int, int>> others = reads;
    others.removeAll(qMakePair(target, 100));
    others.removeAll(qMakePair(0x53, 1));   // the polls of the state register
    int repeats = 0;
    withoutRepeats(others, &repeats);
    QCOMPARE(repeats, 0);
    QCOMPARE(reads.count(qMakePair(target, 100)), tries);
    if (completes) {
        verifyCapture(m_got->batches[0], ch1, ch2);
    } else {
        // No record with a hole or a shift: nothing, and no block read after
        // the one that failed.
        QVERIFY(m_got->batches[0].isEmpty());
        QCOMPARE(reads.last(), qMakePair(target, 100));
    }
}

// A new capture started from the end of the last one (as a form would on
// sampleEnded) is not refused. The receiver runs directly on the
// acquisition thread, inside the signal: a flag still set then would refuse
// the start every time, not only when a queued receiver happens to be quick.
void tst_ScopeAcquisition::captureRestartedFromSampleEnded()
{
    connectSim();
    QList<bool> restarts;
    QObject receiver;
    connect(m_dev.get(), &DeviceBase::sampleEnded, &receiver, [this, &restarts](bool) {
        if (restarts.isEmpty())
            restarts.append(m_dev->singleSample(4, 6, 2));
    }, Qt::DirectConnection);

    QVERIFY(m_dev->singleSample(4, 6, 1));
    QTRY_COMPARE_WITH_TIMEOUT(m_got->ended.size(), 2, 60000);
    QCOMPARE(restarts, QList<bool>{true});
    QCOMPARE(m_got->ended, (QList<bool>{true, true}));
    QCOMPARE(m_got->batches.size(), 2);
    QCOMPARE(m_got->batches[1].size(), 2000);
    QCOMPARE(m_sim->capturesStarted(), 2);
    QCOMPARE(m_sim->writesTo(0x52), (QList<quint16>{1, 2}));
}

void tst_ScopeAcquisition::singleCaptureTimesOut()
{
    connectSim();
    m_sim->setCaptureNeverCompletes(true);
    m_dev->m_singleTimeoutMs = 1000;

    QVERIFY(m_dev->singleSample(4, 6, 1));
    QPointer<ScopeThread> thread = m_dev->m_scopeThread;
    QTRY_COMPARE_WITH_TIMEOUT(m_got->ended.size(), 1, 30000);
    QCOMPARE(m_got->ended[0], false);
    QVERIFY(!m_dev->m_modbusBusy);
    // One empty list: the form learns the capture is over; no buffer read.
    QCOMPARE(m_got->batches.size(), 1);
    QVERIFY(m_got->batches[0].isEmpty());
    for (const auto &r : readsOf(m_sim->requests()))
        QCOMPARE(r, qMakePair(0x53, 1));
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), 10000);

    // The link is free again: a new capture starts and completes.
    m_sim->setCaptureNeverCompletes(false);
    QVERIFY(m_dev->singleSample(4, 6, 1));
    QTRY_COMPARE_WITH_TIMEOUT(m_got->ended.size(), 2, 30000);
    QCOMPARE(m_got->ended[1], true);
    QCOMPARE(m_got->batches.value(1).size(), 2000);
}

void tst_ScopeAcquisition::continuousCaptureThroughGarbage()
{
    connectSim();
    // Garbage with heads and tails of its own, between every few frames.
    m_sim->setStreamGarbage(hex("AA 01 0A 55 01 FF"), 7);
    const int count = 3000;

    QVERIFY(m_dev->multiSample(4, 6, count));
    QPointer<ScopeThread> thread = m_dev->m_scopeThread;
    QTRY_COMPARE_WITH_TIMEOUT(m_got->ended.size(), 1, 60000);
    QCOMPARE(m_got->ended[0], true);
    QVERIFY(!m_dev->m_modbusBusy);
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), 10000);

    verifyFramesInOrder(m_got->all(), count);
    QVERIFY(m_got->batches.size() > 1);   // delivered as it came, step by step
    for (const QList<ChannelData> &b : m_got->batches)
        QVERIFY(!b.isEmpty());

    // Interval and state registers are left alone; the mode write comes last.
    const QList<QPair<int, quint16>> setup{{0x50, 4}, {0x51, 6}, {0x54, count}, {0x55, 1}};
    QCOMPARE(m_sim->writes(), setup);
    QCOMPARE(m_sim->streamsStarted(), 1);
}

// The start command's reply comes late, corrupt, cut short or not at all,
// and the drive streams right after it: the capture reads every frame, none
// lost to the link, and the master learns no lateness from it. Where no
// stream follows, the capture fails without plotting anything.
void tst_ScopeAcquisition::continuousCaptureStartReply_data()
{
    QTest::addColumn<DriveSimulator::Fault>("fault");
    QTest::addColumn<int>("arg");
    QTest::addColumn<bool>("streams");
    using F = DriveSimulator::Fault;
    QTest::newRow("reply 150 ms late") << F::Late << 150 << true;
    QTest::newRow("reply 600 ms late") << F::Late << 600 << true;
    QTest::newRow("reply with a bad CRC") << F::BadCrc << -1 << true;
    QTest::newRow("reply cut short") << F::ShortReply << 5 << true;
    QTest::newRow("no reply, stream") << F::Silent << -1 << true;
    QTest::newRow("no reply, no stream") << F::Silent << -1 << false;
    QTest::newRow("refused") << F::Exception << 4 << false;
}

void tst_ScopeAcquisition::continuousCaptureStartReply()
{
    QFETCH(DriveSimulator::Fault, fault);
    QFETCH(int, arg);
    QFETCH(bool, streams);

    connectSim();
    const int count = 1000;
    if (!streams) {
        m_sim->setStreamStopAfter(0);
        m_dev->m_streamTimeoutMs = 1000;
    }
    // The fault meets the request after the count write: the mode write.
    // What the master has learnt of the drive's lateness is taken when the
    // mode write arrives: the set-up writes before it may teach some on a
    // busy machine.
    DriveSimulator *sim = m_sim.get();
    ModbusSimplify *master = m_dev->m_modbus;
    std::atomic<int> lateAtStart{-1};
    m_sim->setWriteHook([sim, master, &lateAtStart, fault, arg](int addr, quint16) {
        if (addr == DriveSimulator::RegScopeCount)
            sim->queueFault(fault, arg);
        else if (addr == DriveSimulator::RegScopeMode)
            lateAtStart = master->lateAllowanceMs();
    });

    QVERIFY(m_dev->multiSample(4, 6, count));
    QPointer<ScopeThread> thread = m_dev->m_scopeThread;
    QTRY_COMPARE_WITH_TIMEOUT(m_got->ended.size(), 1, 60000);
    m_sim->setWriteHook({});
    QVERIFY(!m_dev->m_modbusBusy);
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), 10000);

    QCOMPARE(m_got->ended[0], streams);
    if (streams) {
        QCOMPARE(m_sim->framesSent(), count);
        verifyFramesInOrder(m_got->all(), count);
    } else {
        QVERIFY(m_got->batches.isEmpty());   // nothing plotted
    }
    // A refused write is not applied; its reply was in time.
    if (lateAtStart >= 0)
        QCOMPARE(master->lateAllowanceMs(), int(lateAtStart));
}

void tst_ScopeAcquisition::continuousCaptureTimesOut()
{
    connectSim();
    m_sim->setStreamStopAfter(50);
    m_dev->m_streamTimeoutMs = 3000;

    QVERIFY(m_dev->multiSample(4, 6, 200));
    QPointer<ScopeThread> thread = m_dev->m_scopeThread;
    QVERIFY(m_sim->waitForStreamEnd(30000));
    QTRY_COMPARE_WITH_TIMEOUT(m_got->all().size(), 50, 30000);

    // Still waiting for the rest: a second start is refused.
    QVERIFY(!m_dev->multiSample(4, 6, 200));
    QCOMPARE(m_sim->streamsStarted(), 1);

    QTRY_COMPARE_WITH_TIMEOUT(m_got->ended.size(), 1, 30000);
    QCOMPARE(m_got->ended[0], false);
    QVERIFY(!m_dev->m_modbusBusy);
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), 10000);
    verifyFramesInOrder(m_got->all(), 50);
}

// A connect replaces the master's port object while the acquisition thread
// reads the stream from it: the stream read must never touch a replaced port
// (a use after free, which the address sanitizer reports).
void tst_ScopeAcquisition::reconnectDuringStream()
{
    connectSim();
    m_sim->setLineSpeed(115200);   // about two seconds of stream
    m_dev->m_streamTimeoutMs = 1000;

    QVERIFY(m_dev->multiSample(4, 6, 2000));
    QPointer<ScopeThread> thread = m_dev->m_scopeThread;
    QTRY_COMPARE_WITH_TIMEOUT(m_sim->streamsStarted(), 1, 10000);
    for (int i = 0; i < 30; ++i) {
        m_dev->connectDevice(m_sim->portPath(), 115200, 1);
        QTest::qWait(10);
    }

    // A reconnect loses stream bytes: the capture ends as failed with the
    // frames before it, never joined to what came after.
    QTRY_COMPARE_WITH_TIMEOUT(m_got->ended.size(), 1, 30000);
    QCOMPARE(m_got->ended[0], false);
    QVERIFY(!m_dev->m_modbusBusy);
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), 10000);
    const QList<ChannelData> got = m_got->all();
    QVERIFY(got.size() < 2000);
    verifyFramesInOrder(got, got.size());
}

// A capture running when another drive is connected ends before the new
// port replaces the old one, and says so: nothing of the first drive is
// reported (a single capture delivers no samples, a stream only the frames
// that came before), and the second drive gets no request of the capture.
void tst_ScopeAcquisition::captureAcrossAReconnect_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("single, waiting for the buffer") << "waiting";
    QTest::newRow("single, reading the buffer") << "reading";
    QTest::newRow("stream") << "stream";
}

void tst_ScopeAcquisition::captureAcrossAReconnect()
{
    QFETCH(QString, mode);
    // At 9600 baud the buffer takes seconds to read: the connect comes in
    // the middle of it.
    connectSim(mode == "reading" ? 9600 : 115200);
    if (mode == "stream")
        m_sim->setLineSpeed(115200);
    m_sim->setCaptureNeverCompletes(mode == "waiting");
    DriveSimulator second;
    QVERIFY(second.start());
    second.setRegisters(0x0000, {1, 2, 3, 4, 5, 6});
    second.setCaptureWaveforms(QVector<quint16>(2000, 7), QVector<quint16>(2000, 8));

    if (mode == "stream") {
        QVERIFY(m_dev->multiSample(4, 6, 20000));
        QTRY_VERIFY_WITH_TIMEOUT(!m_got->batches.isEmpty(), 30000);
    } else {
        QVERIFY(m_dev->singleSample(4, 6, 1));
        // Taken by the drive, as any write is, so known until the connect.
        QCOMPARE(m_dev->knownRegister(0x0050), std::optional<int>(4));
        QCOMPARE(m_dev->knownRegister(0x0055), std::optional<int>(0));
        const int wanted = mode == "reading" ? 0x00C8 : 0x0053;
        QTRY_VERIFY_WITH_TIMEOUT(readsOf(m_sim->requests()).contains(qMakePair(wanted, mode == "reading" ? 100 : 1)),
                                 30000);
    }
    second.clearRequests();
    QVERIFY(m_dev->connectDevice(second.portPath(), 115200, 1));

    // Ended before the connect returned, and said so.
    QVERIFY(!m_dev->m_modbusBusy);
    QTRY_COMPARE(m_got->ended, QList<bool>{false});
    QCOMPARE(m_got->reasons, QList<int>{DeviceBase::CaptureEndedByConnect});
    if (mode == "stream") {
        const QList<ChannelData> got = m_got->all();
        QVERIFY(got.size() < 20000);
        verifyFramesInOrder(got, got.size());
    } else {
        QCOMPARE(m_got->batches.size(), 1);
        QVERIFY(m_got->batches[0].isEmpty());
    }
    // The second drive was asked its identity only; nothing is known of it
    // that the first drive answered.
    QCOMPARE(readsOf(second.requests()), (QList<QPair<int, int>>{{0x0000, 6}}));
    QCOMPARE(m_dev->knownRegister(0x0050), std::nullopt);
    QCOMPARE(second.capturesStarted() + second.streamsStarted(), 0);
    m_dev->disconnectDevice();
}

// The port goes away during a capture: it ends at the first request that
// cannot be sent, and says so, instead of polling until its time-out.
void tst_ScopeAcquisition::captureWhosePortVanishes()
{
    connectSim();
    m_sim->setCaptureNeverCompletes(true);
    m_dev->m_singleTimeoutMs = 600000;
    std::atomic<bool> gone{false};
    std::atomic<int> sentAfter{0};
    connect(m_dev->m_modbus, &ModbusSimplify::send_modbus, m_got.get(),
            [&](const QString &line) {
                if (gone && line.startsWith(QLatin1String("sendbytes:")))
                    ++sentAfter;
            },
            Qt::DirectConnection);

    QVERIFY(m_dev->singleSample(4, 6, 1));
    QVERIFY(m_sim->waitForRequests(10));
    gone = true;
    m_sim->stop();

    QTRY_COMPARE_WITH_TIMEOUT(m_got->ended, QList<bool>{false}, 60000);
    QCOMPARE(m_got->reasons, QList<int>{DeviceBase::CaptureNotSent});
    QVERIFY(!m_dev->m_modbusBusy);
    // The poll under way when the port went, and the one that could not go.
    QVERIFY2(sentAfter <= 2, qPrintable(QString::number(sentAfter)));
}

// A set-up write of a capture the drive did not take (refused, or no reply)
// is followed by no start command: the capture fails with nothing plotted.
void tst_ScopeAcquisition::captureSetupNotTaken_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<DriveSimulator::Fault>("fault");
    using F = DriveSimulator::Fault;
    QTest::newRow("single, refused") << true << F::Exception;
    QTest::newRow("single, no reply") << true << F::Silent;
    QTest::newRow("stream, refused") << false << F::Exception;
    QTest::newRow("stream, bad CRC") << false << F::BadCrc;
}

void tst_ScopeAcquisition::captureSetupNotTaken()
{
    QFETCH(bool, single);
    QFETCH(DriveSimulator::Fault, fault);
    connectSim();
    m_sim->queueFault(DriveSimulator::Fault::None);
    m_sim->queueFault(fault);   // the channel 2 write

    QVERIFY(single ? m_dev->singleSample(4, 6, 1) : m_dev->multiSample(4, 6, 100));
    QTRY_COMPARE_WITH_TIMEOUT(m_got->ended.size(), 1, 30000);
    QCOMPARE(m_got->ended[0], false);
    QVERIFY(!m_dev->m_modbusBusy);
    QVERIFY(m_got->all().isEmpty());
    QVERIFY(!m_sim->writesTo(DriveSimulator::RegScopeState).contains(1));
    QVERIFY(m_sim->writesTo(DriveSimulator::RegScopeMode).isEmpty());
    QCOMPARE(m_sim->capturesStarted(), 0);
    QCOMPARE(m_sim->streamsStarted(), 0);
    QCOMPARE(m_sim->requestCount(), 2);
}

// The device object outlives the event loop; when the program quits, a
// capture still running and the poller are stopped and waited for.
void tst_ScopeAcquisition::quitStopsTheThreads()
{
    // init() stopped the poller; this device keeps its own running.
    std::unique_ptr<DeviceBase> dev(new DeviceBase);
    QTRY_VERIFY_WITH_TIMEOUT(dev->m_statusThread->isRunning(), 10000);

    connectSim();
    m_sim->setCaptureNeverCompletes(true);
    m_dev->m_singleTimeoutMs = 60000;
    QVERIFY(m_dev->singleSample(4, 6, 1));
    QPointer<ScopeThread> thread = m_dev->m_scopeThread;
    QVERIFY(thread);
    QTRY_VERIFY_WITH_TIMEOUT(thread->isRunning(), 10000);

    QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));

    QVERIFY(dev->m_statusThread->isFinished());
    QVERIFY(thread);
    QVERIFY(thread->isFinished());
    QVERIFY(!m_dev->m_modbusBusy);
    m_sim->setCaptureNeverCompletes(false);
}

DRIVE_TEST_MAIN(tst_ScopeAcquisition)
#include "tst_ScopeAcquisition.moc"

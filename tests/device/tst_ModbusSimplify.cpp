#include "TestDevices.h"
#include "TestFrames.h"
#include "TestGuard.h"

#include "Crc16.h"
#include "DriveSimulator.h"
#include "ModbusSimplify.h"
#include "SerialDevice.h"

#include <QtTest/QtTest>

#include <atomic>
#include <memory>
#include <thread>

Q_DECLARE_METATYPE(DriveSimulator::Fault)

namespace {

using TestFrames::hex;

QByteArray withCrc(const QByteArray &frame)
{
    return frame + Crc16::crcBytes(frame);
}

// A master connected to a simulated drive, with the master's log lines.
struct Link
{
    DriveSimulator sim;
    ModbusSimplify master;
    QStringList log;

    // baud: the master's rate; the simulator emulates that line speed
    // when `emulate` is set.
    bool start(int baud = 115200, bool emulate = false)
    {
        if (!sim.start())
            return false;
        if (emulate)
            sim.setLineSpeed(baud);
        QObject::connect(&master, &ModbusSimplify::send_modbus, &master,
                         [this](const QString &line) { log.append(line); }, Qt::DirectConnection);
        master.setPortName(sim.portPath());
        master.setBaudrate(baud);
        return master.Connect();
    }
    // A request made as a user makes it: again while it fails only because
    // the machine held the drive's reply back past the window. `taken`
    // tells the outcome the test asks for (by default an answer).
    ModbusResult answered(const std::function<ModbusResult()> &request,
                          const std::function<bool(const ModbusResult &)> &taken = nullptr)
    {
        ModbusResult r;
        TestDevices::untilAnswered(master, [&] {
            r = request();
            return taken ? taken(r) : r.ok;
        });
        return r;
    }
    // The reads counter of the last "recvbytes" line.
    int lastReads() const
    {
        for (int i = log.size() - 1; i >= 0; --i) {
            const int at = log.at(i).indexOf(QStringLiteral("尝试次数："));
            if (log.at(i).startsWith(QStringLiteral("recvbytes:")) && at > 0)
                return log.at(i).mid(at + 5).toInt();
        }
        return -1;
    }
};

void verifyRejected(const ModbusResult &r)
{
    QVERIFY(!r.ok);
    QCOMPARE(r.value, 0);
    QVERIFY(r.bytes.isEmpty());
    QVERIFY(!r.msg.isEmpty());
}

} // namespace

class tst_ModbusSimplify : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void crc();
    void spacedHex_data();
    void spacedHex();
    void parsing_data();
    void parsing();

    void requestFrames_data();
    void requestFrames();
    void slaveAddressLowByte();
    void decoding_data();
    void decoding();
    void badReplies_data();
    void badReplies();
    void lateReplyIsNotTakenForTheNext();
    void readsAtEveryRate_data();
    void readsAtEveryRate();
    void lateReplyIsNeverTheNextAnswer_data();
    void lateReplyIsNeverTheNextAnswer();
    void everyReplyLate_data();
    void everyReplyLate();
    void windowComesBackDownInTime();
    void noiseThenReplyNeverMisreads_data();
    void noiseThenReplyNeverMisreads();
    void babblingLineFreesTheLink();
    void lostRepliesInARow_data();
    void lostRepliesInARow();
    void horizonAfterAVeryLateReply();
    void timingNeverMisreads_data();
    void timingNeverMisreads();
    void hungUpPortFailsUnsent();
    void hangUpIsNoticedWhileWaiting();
    void foreignFrameEndsNoSettle_data();
    void foreignFrameEndsNoSettle();
    void writeEchoOfAnotherValueIsTheAnswer_data();
    void writeEchoOfAnotherValueIsTheAnswer();
    void wrongWriteEchoAnswersNothing_data();
    void wrongWriteEchoAnswersNothing();
    void echoingLineIsFoundAtTheProbe_data();
    void echoingLineIsFoundAtTheProbe();
    void noRequestGoesToAddressZero();
    void splitReplyIsJoined();
    void trailingGarbageIsDropped();
    void bytesAfterTheReplyStayForReadBytes();
    void streamLeftAfterALostReplyTeachesNoLateness();
    void closedPortSendsNothing();
    void connectReplacesPortAndIsExclusive();
    void concurrentExchangesDoNotInterleave();
};

void tst_ModbusSimplify::initTestCase()
{
    TestGuard::install();
    // This test is of the link's timing: the program's own window.
    TestGuard::useProgramWindow();
    qRegisterMetaType<DriveSimulator::Fault>();
}

void tst_ModbusSimplify::crc()
{
    QCOMPARE(Crc16::crc(QByteArray("123456789")), 0x4B37);
    QCOMPARE(Crc16::crcBytes(QByteArray("123456789")), hex("374b"));
    QCOMPARE(Crc16::crc(QByteArray()), -1);
    QCOMPARE(Crc16::crcBytes(hex("010300000006")), hex("c5c8"));
    QCOMPARE(Crc16::crcBytes(hex("01100050000204123456 78")), hex("8da7"));
    // A frame followed by its CRC checks to zero.
    QCOMPARE(Crc16::crc(hex("010300100 00ac408")), 0);
}

void tst_ModbusSimplify::spacedHex_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("one") << hex("0a") << QStringLiteral("0a");
    QTest::newRow("frame") << QByteArray("\x01\x03\x00\x10", 4) << QStringLiteral("01 03 00 10");
    QTest::newRow("high bytes lower case") << hex("ffab80") << QStringLiteral("ff ab 80");
}

void tst_ModbusSimplify::spacedHex()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(toSpacedHex(bytes), text);
}

// Decoding and the acceptance rules on crafted replies, slave address 1.
void tst_ModbusSimplify::parsing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("request"); // without CRC
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("msg");        // empty: accepted
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray read1 = hex("010300100001");
    const QByteArray read2 = hex("010300100002");
    const QByteArray read3 = hex("010300100003");
    const QByteArray w16 = hex("010600220005");
    const QByteArray w32 = hex("0110005000020412345678");

    QTest::newRow("one register unsigned") << 3 << read1 << withCrc(hex("010302ff38")) << QString() << 65336 << hex("ff38");
    QTest::newRow("two registers") << 3 << read2 << withCrc(hex("010304000186a0")) << QString() << 100000 << hex("000186a0");
    QTest::newRow("two registers all ones") << 3 << read2 << withCrc(hex("010304ffffffff")) << QString() << -1 << hex("ffffffff");
    QTest::newRow("three registers: bytes only") << 3 << read3 << withCrc(hex("010306000100020003")) << QString() << 0 << hex("000100020003");
    QTest::newRow("write16 echo") << 6 << w16 << withCrc(w16) << QString() << 5 << QByteArray();
    QTest::newRow("write32 written value") << 16 << w32 << withCrc(hex("011000500002")) << QString() << 0x12345678 << QByteArray();

    QTest::newRow("nothing") << 3 << read1 << QByteArray() << "no reply" << 0 << QByteArray();
    QTest::newRow("cut short") << 3 << read1 << hex("010302ff") << "short reply" << 0 << QByteArray();
    QTest::newRow("right slave, wrong CRC") << 3 << read1 << (hex("010302ff38") + hex("0000")) << "CRC error" << 0 << QByteArray();
    QTest::newRow("zeros") << 3 << read1 << QByteArray(7, '\0') << "CRC error" << 0 << QByteArray();
    QTest::newRow("other slave, right CRC") << 3 << read1 << withCrc(hex("020302ff38")) << "wrong slave" << 0 << QByteArray();
    QTest::newRow("other function") << 3 << read1 << withCrc(hex("010402ff38")) << "wrong function" << 0 << QByteArray();
    QTest::newRow("byte count not 2n") << 3 << read1 << withCrc(hex("010304ff38")) << "wrong byte count" << 0 << QByteArray();
    QTest::newRow("write16 other address") << 6 << w16 << withCrc(hex("010600230005")) << "wrong address" << 0 << QByteArray();
    QTest::newRow("write32 other address") << 16 << w32 << withCrc(hex("011000510002")) << "wrong address" << 0 << QByteArray();
    QTest::newRow("write32 other count") << 16 << w32 << withCrc(hex("011000500001")) << "wrong count" << 0 << QByteArray();
    QTest::newRow("exception") << 3 << read1 << withCrc(hex("018302")) << "exception 2" << 0 << QByteArray();
    QTest::newRow("exception with trailing bytes") << 6 << w16 << (withCrc(hex("018604")) + hex("aa55aa")) << "exception 4" << 0 << QByteArray();
    QTest::newRow("exception to another function") << 3 << read1 << withCrc(hex("018602")) << "wrong function" << 0 << QByteArray();
    QTest::newRow("exception from another slave") << 3 << read1 << withCrc(hex("028302")) << "wrong slave" << 0 << QByteArray();
    QTest::newRow("exception with bad CRC") << 3 << read1 << hex("0183020000") << "short reply" << 0 << QByteArray();
}

void tst_ModbusSimplify::parsing()
{
    QFETCH(int, type);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(QString, msg);
    QFETCH(int, value);
    QFETCH(QByteArray, bytes);

    ModbusSimplify master;
    // Start from the opposite state so that the flag is seen to follow the reply.
    if (msg.isEmpty()) {
        ModbusResult dummy;
        QVERIFY(QMetaObject::invokeMethod(&master, "Parsing", Qt::DirectConnection,
                                          Q_RETURN_ARG(ModbusResult, dummy),
                                          Q_ARG(Modbus_RWType, ReadHoldingRegisters),
                                          Q_ARG(QByteArray, QByteArray()), Q_ARG(QByteArray, request)));
        QVERIFY(!master.connectState());
    }
    ModbusResult r;
    QVERIFY(QMetaObject::invokeMethod(&master, "Parsing", Qt::DirectConnection,
                                      Q_RETURN_ARG(ModbusResult, r),
                                      Q_ARG(Modbus_RWType, Modbus_RWType(type)),
                                      Q_ARG(QByteArray, reply), Q_ARG(QByteArray, request)));
    QCOMPARE(r.msg, msg);
    QCOMPARE(r.ok, msg.isEmpty());
    QCOMPARE(r.value, value);
    QCOMPARE(r.bytes, bytes);
    QCOMPARE(master.connectState(), msg.isEmpty());
}

void tst_ModbusSimplify::requestFrames_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("value"); // register count for read
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<int>("replyLength");

    QTest::newRow("identity") << "read" << 0x0000 << 6 << hex("010300000006c5c8") << 17;
    QTest::newRow("status block") << "read" << 0x0010 << 10 << hex("010300100 00ac408") << 25;
    QTest::newRow("alarm clear") << "write16" << 0x0022 << 1 << hex("010600220001e800") << 8;
    QTest::newRow("write32") << "write32" << 0x0050 << 0x12345678 << hex("0110005000020412345678 8da7") << 8;
    QTest::newRow("write16 keeps low 16 bits") << "write16" << 0x0022 << 0x12345 << withCrc(hex("010600222345")) << 8;
}

void tst_ModbusSimplify::requestFrames()
{
    QFETCH(QString, op);
    QFETCH(int, address);
    QFETCH(int, value);
    QFETCH(QByteArray, wire);
    QFETCH(int, replyLength);

    Link link;
    QVERIFY(link.start());
    int tries = 0;
    const ModbusResult r = link.answered([&] {
        ++tries;
        if (op == QLatin1String("read"))
            return link.master.read(quint16(address), quint16(value));
        if (op == QLatin1String("write16"))
            return link.master.write16(quint16(address), value);
        return link.master.write32(quint16(address), value);
    });

    QVERIFY2(r.ok, qPrintable(r.msg));
    QVERIFY(r.msg.isEmpty());
    QVERIFY(link.sim.waitForRequests(tries));
    QCOMPARE(link.sim.requests().size(), tries);
    for (const QByteArray &frame : link.sim.requests())
        QCOMPARE(frame, wire);

    QCOMPARE(link.log.size(), 2 * tries);
    QCOMPARE(link.log.at(2 * tries - 2), QStringLiteral("sendbytes:") + toSpacedHex(wire));
    const QString recv = link.log.at(2 * tries - 1);
    QVERIFY(recv.startsWith(QStringLiteral("recvbytes:")));
    const QString replyHex = recv.mid(10, recv.indexOf(QLatin1Char(',')) - 10);
    QCOMPARE(QByteArray::fromHex(replyHex.toLatin1()).size(), replyLength);
    QVERIFY(link.lastReads() >= 1);
    QVERIFY(link.lastReads() <= 51);

    if (op == QLatin1String("write16"))
        QCOMPARE(int(link.sim.reg(address)), value & 0xFFFF);
    else if (op == QLatin1String("write32"))
        QCOMPARE(link.sim.reg32(address), value);
}

void tst_ModbusSimplify::slaveAddressLowByte()
{
    Link link;
    link.sim.setSlaveId(5);
    QVERIFY(link.start());
    link.master.setSlaveId(0x0105);
    link.sim.setRegister(0x0003, 42);
    const ModbusResult r = link.answered([&] { return link.master.read(0x0003, 1); });
    QVERIFY2(r.ok, qPrintable(r.msg));
    QCOMPARE(r.value, 42);
    QCOMPARE(link.sim.requests().first(), withCrc(hex("050300030001")));
}

void tst_ModbusSimplify::decoding_data()
{
    QTest::addColumn<QVector<quint16>>("regs");
    QTest::addColumn<int>("value");

    QTest::newRow("one register above 32767") << QVector<quint16>{0xFF38} << 65336;
    QTest::newRow("two registers, high word first") << QVector<quint16>{0x0001, 0x86A0} << 100000;
    QTest::newRow("two registers all ones") << QVector<quint16>{0xFFFF, 0xFFFF} << -1;
    QTest::newRow("six registers: payload only") << QVector<quint16>{1, 2, 3, 4, 5, 0xFFFF} << 0;
}

void tst_ModbusSimplify::decoding()
{
    QFETCH(QVector<quint16>, regs);
    QFETCH(int, value);

    Link link;
    QVERIFY(link.start());
    link.sim.setRegisters(0x0100, regs);
    const ModbusResult r = link.answered([&] { return link.master.read(0x0100, quint16(regs.size())); });
    QVERIFY2(r.ok, qPrintable(r.msg));
    QCOMPARE(r.value, value);
    QByteArray expected;
    for (quint16 v : regs)
        expected.append(char(v >> 8)).append(char(v & 0xFF));
    QCOMPARE(r.bytes, expected);
    QVERIFY(link.master.connectState());
}

void tst_ModbusSimplify::badReplies_data()
{
    QTest::addColumn<DriveSimulator::Fault>("fault");
    QTest::addColumn<int>("arg");
    QTest::addColumn<QString>("msg");
    QTest::addColumn<bool>("fullWindow"); // all 51 reads used
    QTest::addColumn<bool>("mayCome");    // the request is left unanswered

    // A corrupt frame or another slave's answers nothing: the window waits
    // on for this request's own reply. Its own reply damaged (a bad CRC, a
    // cut) is the drive's answer all the same: nothing is left unanswered.
    QTest::newRow("silent") << DriveSimulator::Fault::Silent << -1 << "no reply" << true << true;
    QTest::newRow("bad CRC") << DriveSimulator::Fault::BadCrc << -1 << "CRC error" << true << false;
    QTest::newRow("other slave") << DriveSimulator::Fault::WrongSlave << 7 << "wrong slave" << true << true;
    QTest::newRow("exception") << DriveSimulator::Fault::Exception << 2 << "exception 2" << false << false;
    QTest::newRow("cut after 3 bytes") << DriveSimulator::Fault::ShortReply << 3 << "short reply" << true << false;
}

void tst_ModbusSimplify::badReplies()
{
    QFETCH(DriveSimulator::Fault, fault);
    QFETCH(int, arg);
    QFETCH(QString, msg);
    QFETCH(bool, fullWindow);
    QFETCH(bool, mayCome);

    Link link;
    QVERIFY(link.start());
    link.sim.setRegister(0x0010, 0x1234);

    // A wrong reply the machine held back past the window is no reply.
    const ModbusResult r = link.answered(
            [&] {
                link.sim.queueFault(fault, arg);
                return link.master.read(0x0010, 1);
            },
            [&](const ModbusResult &res) { return res.msg == msg; });
    verifyRejected(r);
    QCOMPARE(r.msg, msg);
    QVERIFY(!link.master.connectState());
    if (fullWindow) {
        // Longer only once the master has learnt that the machine is slow.
        if (link.master.lateAllowanceMs() == 0)
            QCOMPARE(link.lastReads(), 51);
        else
            QVERIFY(link.lastReads() >= 51);
    } else {
        // The drive's refusal ends the poll before the window is out.
        QVERIFY(link.lastReads() < 51);
    }
    if (fault == DriveSimulator::Fault::Silent)
        QCOMPARE(link.log.last(), QStringLiteral("recvbytes:00 00 00 00 00 00 00,尝试次数：51"));
    QCOMPARE(link.master.replyMayStillCome(), mayCome);

    // The link recovers at the next request.
    const ModbusResult next = link.answered([&] { return link.master.read(0x0010, 1); });
    QVERIFY2(next.ok, qPrintable(next.msg));
    QCOMPARE(next.value, 0x1234);
    QVERIFY(next.msg.isEmpty());
    QVERIFY(link.master.connectState());
}

void tst_ModbusSimplify::lateReplyIsNotTakenForTheNext()
{
    Link link;
    QVERIFY(link.start());
    link.sim.setRegister(0x0010, 0x1111);
    link.sim.setRegister(0x0011, 0x2222);
    link.sim.queueFault(DriveSimulator::Fault::Late, 300);

    const ModbusResult late = link.master.read(0x0010, 1);
    verifyRejected(late);
    QCOMPARE(late.msg, QStringLiteral("no reply"));
    QCOMPARE(link.lastReads(), 51);

    // Let the late answer (to the first request) reach the port; it has the
    // very form of the next request's answer and must not be taken for it.
    QTRY_VERIFY_WITH_TIMEOUT(link.sim.repliesSent() >= 1, 10000);
    const ModbusResult next = link.answered([&] { return link.master.read(0x0011, 1); });
    QVERIFY2(next.ok, qPrintable(next.msg));
    QCOMPARE(next.value, 0x2222);
}

// Every rate the serial settings page offers, with the simulator keeping
// the line's pace: the reads the program makes (one register, the identity,
// the status block, an oscilloscope block) are answered in time.
void tst_ModbusSimplify::readsAtEveryRate_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("count");
    for (int baud : {1200, 2400, 4800, 9600, 19200, 38400, 115200})
        for (int count : {1, 6, 10, 100})
            QTest::addRow("%d baud, %d registers", baud, count) << baud << count;
}

void tst_ModbusSimplify::readsAtEveryRate()
{
    QFETCH(int, baud);
    QFETCH(int, count);

    Link link;
    QVERIFY(link.start(baud, true));
    QVector<quint16> regs(count);
    QByteArray expected;
    for (int i = 0; i < count; ++i) {
        regs[i] = quint16(0xA000 + baud / 100 + 3 * i);
        expected.append(char(regs[i] >> 8)).append(char(regs[i] & 0xFF));
    }
    link.sim.setRegisters(0x0100, regs);

    int tries = 0;
    const ModbusResult r = link.answered([&] {
        ++tries;
        return link.master.read(0x0100, quint16(count));
    });
    QVERIFY2(r.ok, qPrintable(r.msg));
    QCOMPARE(r.bytes, expected);
    QCOMPARE(link.sim.requestCount(), tries);
}

// A drive that answers after the master has given up: its reply has the very
// form of the next read's reply (same length, right CRC), and must never be
// taken for it. "held" lets the reply go only once the master has logged the
// failed exchange, so it always comes after the window.
void tst_ModbusSimplify::lateReplyIsNeverTheNextAnswer_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("lateMs");   // -1: held until the window is out

    QTest::newRow("115200 baud, held") << 115200 << -1;
    QTest::newRow("9600 baud, held") << 9600 << -1;
    QTest::newRow("1200 baud, held") << 1200 << -1;
    QTest::newRow("115200 baud, 70 ms late") << 115200 << 70;
    QTest::newRow("115200 baud, 120 ms late") << 115200 << 120;
}

void tst_ModbusSimplify::lateReplyIsNeverTheNextAnswer()
{
    QFETCH(int, baud);
    QFETCH(int, lateMs);

    Link link;
    QVERIFY(link.start(baud, true));
    link.sim.setRegister(0x0040, 0x1111);
    link.sim.setRegister(0x0041, 0x2222);
    bool armed = lateMs < 0;
    if (lateMs < 0) {
        link.sim.queueFault(DriveSimulator::Fault::Held);
        QObject::connect(&link.master, &ModbusSimplify::send_modbus, &link.master,
                         [&](const QString &line) {
                             if (armed && line.startsWith(QStringLiteral("recvbytes:"))) {
                                 armed = false;
                                 link.sim.releaseHeldReply(20);
                             }
                         }, Qt::DirectConnection);
    } else {
        link.sim.queueFault(DriveSimulator::Fault::Late, lateMs);
    }

    const ModbusResult first = link.master.read(0x0040, 1);
    if (lateMs < 0) {
        verifyRejected(first);
        QCOMPARE(first.msg, QStringLiteral("no reply"));
    } else if (first.ok) {
        // A busy machine stretched the window over the late reply: then it
        // was on time, and is this request's answer.
        QCOMPARE(first.value, 0x1111);
    }

    const ModbusResult next = link.answered([&] { return link.master.read(0x0041, 1); });
    QVERIFY2(next.ok, qPrintable(next.msg));
    QCOMPARE(next.value, 0x2222);
    const ModbusResult again = link.answered([&] { return link.master.read(0x0040, 1); });
    QVERIFY2(again.ok, qPrintable(again.msg));
    QCOMPARE(again.value, 0x1111);
}

// A drive late on every request, from less than the reply window to more
// than the longest one (the simulator takes the requests that come meanwhile
// one after the other, as a busy drive does). No read gives another
// register's value, and writing back what was read changes no register.
// Below the longest window the master learns the lateness and reads again.
void tst_ModbusSimplify::everyReplyLate_data()
{
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<int>("rounds");
    QTest::newRow("30 ms") << 30 << 12;
    QTest::newRow("120 ms") << 120 << 12;
    QTest::newRow("300 ms") << 300 << 10;
    QTest::newRow("700 ms") << 700 << 6;
    QTest::newRow("1300 ms") << 1300 << 4;
}

void tst_ModbusSimplify::everyReplyLate()
{
    QFETCH(int, lateMs);
    QFETCH(int, rounds);

    Link link;
    QVERIFY(link.start(115200, true));
    const QVector<quint16> values = {0x1111, 0x2222, 0x3333, 0x4444};
    link.sim.setRegisters(0x0100, values);
    link.sim.setPersistentFault(DriveSimulator::Fault::Late, lateMs);

    bool lastOk = false;
    for (int i = 0; i < rounds; ++i) {
        const int at = i % values.size();
        const ModbusResult r = link.master.read(quint16(0x0100 + at), 1);
        lastOk = r.ok;
        if (!r.ok)
            continue;
        QCOMPARE(r.value, int(values.at(at)));
        // Written back as a download would: it must change nothing.
        link.master.write16(quint16(0x0100 + at), r.value);
    }
    if (lateMs < 1000)
        QVERIFY2(lastOk, "the master learnt how late the drive answers");
    link.sim.clearFaults();
    // Every request the drive took has been answered: no write is still on its way.
    QTRY_VERIFY_WITH_TIMEOUT(link.sim.repliesSent() >= link.sim.requestCount(), 20000);
    QCOMPARE(link.sim.regs(0x0100, values.size()), values);
    for (int at = 0; at < values.size(); ++at)
        for (quint16 written : link.sim.writesTo(0x0100 + at))
            QCOMPARE(written, values.at(at));
}

// Drives late in every way a drive can be: a fixed lateness past the
// window, a lateness spread over a range, some replies much later and some
// none at all, a single late reply. Every register holds a value that names
// its address, so a reply taken for another request's shows. No read ever
// returns another register's value, and the reads the drive answered fail
// only as far as the lateness forces it.
void tst_ModbusSimplify::timingNeverMisreads_data()
{
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");
    QTest::addColumn<int>("latePercent");
    QTest::addColumn<int>("extraMs");
    QTest::addColumn<int>("silentPercent");
    QTest::addColumn<int>("lateRequest");   // >= 0: only this request is late, by minMs
    QTest::addColumn<int>("reads");
    QTest::addColumn<int>("failuresAllowed");   // beyond the unanswered ones

    // Past the learnt window at first, then learnt: only the first reads fail.
    QTest::newRow("every reply 1200 ms late") << 1200 << 1200 << 0 << 0 << 0 << -1 << 8 << 1;
    QTest::newRow("every reply 1500 ms late") << 1500 << 1500 << 0 << 0 << 0 << -1 << 6 << 1;
    // Near the lateness accepted at first: reads fail until the master has
    // seen it, and none is ever another's.
    QTest::newRow("every reply 1900 ms late") << 1900 << 1900 << 0 << 0 << 0 << -1 << 6 << 3;
    QTest::newRow("lateness 0-400 ms") << 0 << 400 << 0 << 0 << 0 << -1 << 100 << 2;
    QTest::newRow("0-50 ms, 10% 900 ms later, 10% unanswered")
            << 0 << 50 << 10 << 900 << 10 << -1 << 60 << 2;
    QTest::newRow("100-900 ms, 10% unanswered") << 100 << 900 << 0 << 0 << 10 << -1 << 30 << 2;
    QTest::newRow("one reply 950 ms late") << 950 << 950 << 0 << 0 << 0 << 3 << 12 << 1;
    QTest::newRow("one reply 700 ms late, 9600 baud") << 700 << 700 << 0 << 0 << 0 << 2 << 10 << 1;
    // Just past the horizon: its request and the one after fail, and no
    // reply is taken for another request's.
    QTest::newRow("one reply 2100 ms late") << 2100 << 2100 << 0 << 0 << 0 << 3 << 12 << 2;
}

void tst_ModbusSimplify::timingNeverMisreads()
{
    QFETCH(int, minMs);
    QFETCH(int, maxMs);
    QFETCH(int, latePercent);
    QFETCH(int, extraMs);
    QFETCH(int, silentPercent);
    QFETCH(int, lateRequest);
    QFETCH(int, reads);
    QFETCH(int, failuresAllowed);

    const int baud = QString(QTest::currentDataTag()).contains("9600") ? 9600 : 115200;
    Link link;
    QVERIFY(link.start(baud, true));
    const int first = 0x0200;
    for (int a = 0; a < 8; ++a)
        link.sim.setRegister(first + a, quint16(first + a));
    link.sim.clearRequests();
    if (lateRequest >= 0) {
        link.sim.queueFault(DriveSimulator::Fault::None, -1, lateRequest);
        link.sim.queueFault(DriveSimulator::Fault::Late, minMs);
    } else {
        link.sim.setTiming(DriveSimulator::Timing{minMs, maxMs, latePercent, extraMs, silentPercent, 7});
    }

    int failed = 0;
    int misread = 0;
    for (int i = 0; i < reads; ++i) {
        const quint16 address = quint16(first + i % 8);
        const ModbusResult r = link.master.read(address, 1);
        if (!r.ok) {
            ++failed;
            continue;
        }
        misread += r.value != int(address);
    }
    // A read's reply names no address: one later than the horizon can be
    // taken once for the next request's, when the machine also held that
    // request's own reply back past its window (then dropped as late).
    QVERIFY2(misread == 0
                     || (misread == 1 && lateRequest >= 0 && minMs > 2000
                         && TestDevices::lateRepliesCover(link.master, 1, 1)),
             qPrintable(QString("%1 reads took another's reply").arg(misread)));
    const int unanswered = link.sim.unansweredOnPurpose();
    // A further failure is allowed only where the machine held another reply
    // back past its window: with one late reply of the test's own, any such
    // failure; with a spread of lateness (whose allowed failures are late
    // replies too), at most two, so a master that does not learn still fails.
    const int extra = failed - unanswered - failuresAllowed;
    const bool machineLate = lateRequest >= 0
                                     ? TestDevices::lateRepliesCover(link.master, extra, 1)
                                     : extra <= 2 && TestDevices::lateRepliesCover(link.master, extra, failuresAllowed);
    QVERIFY2(extra <= 0 || machineLate,
             qPrintable(QString("%1 reads failed, %2 left unanswered").arg(failed).arg(unanswered)));
}

// Once the drive answers in time again, the window shrinks back.
void tst_ModbusSimplify::windowComesBackDownInTime()
{
    Link link;
    QVERIFY(link.start(115200, true));
    link.sim.setRegister(0x0100, 0x1234);
    QCOMPARE(link.master.lateAllowanceMs(), 0);
    link.sim.setPersistentFault(DriveSimulator::Fault::Late, 250);
    for (int i = 0; i < 6 && link.master.lateAllowanceMs() < 250; ++i)
        link.master.read(0x0100, 1);
    const int grown = link.master.lateAllowanceMs();
    QVERIFY2(grown >= 250, qPrintable(QString::number(grown)));

    link.sim.clearFaults();
    QTRY_VERIFY_WITH_TIMEOUT(link.sim.repliesSent() >= link.sim.requestCount(), 20000);
    // A reply the machine holds back widens the window again for a while,
    // as it should: the window must come down within a few hundred replies.
    for (int i = 0; i < 400 && (i < 100 || link.master.lateAllowanceMs() >= grown / 4); ++i) {
        const ModbusResult r = link.answered([&] { return link.master.read(0x0100, 1); });
        QVERIFY2(r.ok, qPrintable(r.msg));
        QCOMPARE(r.value, 0x1234);
    }
    QVERIFY2(link.master.lateAllowanceMs() < grown / 4, qPrintable(QString::number(link.master.lateAllowanceMs())));
}

// A disturbed line: some requests get a few stray bytes, then 100 ms of
// silence, then the drive's real reply, paced as on the line. Every register
// holds a value that names its address and every write a value of its own,
// so a reply taken for another request's shows: none ever is.
void tst_ModbusSimplify::noiseThenReplyNeverMisreads_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("exchanges");
    QTest::newRow("115200 baud") << 115200 << 300;
    QTest::newRow("19200 baud") << 19200 << 300;
}

void tst_ModbusSimplify::noiseThenReplyNeverMisreads()
{
    QFETCH(int, baud);
    QFETCH(int, exchanges);

    Link link;
    QVERIFY(link.start(baud, true));
    const int first = 0x0200;
    for (int a = 0; a < 8; ++a)
        link.sim.setRegister(first + a, quint16(first + a));
    link.sim.setTiming(DriveSimulator::Timing{0, 0, 0, 0, 0, 11, 5});

    int failed = 0;
    int acknowledged = 0;
    for (int i = 0; i < exchanges; ++i) {
        if (i % 3 == 2) {
            // A write of a value no other write uses: its echo is its own.
            const int value = 0x4000 + i;
            const ModbusResult w = link.master.write16(0x0300, value);
            if (!w.ok) {
                ++failed;
                continue;
            }
            ++acknowledged;
            QCOMPARE(w.value, value);
            QCOMPARE(int(link.sim.reg(0x0300)), value);
            continue;
        }
        const quint16 address = quint16(first + i % 8);
        const ModbusResult r = link.master.read(address, 1);
        if (!r.ok) {
            ++failed;
            continue;
        }
        QCOMPARE(r.value, int(address));
    }
    // Only the disturbed exchanges fail (one in twenty).
    QVERIFY2(failed <= exchanges / 10, qPrintable(QString::number(failed)));
    QVERIFY(acknowledged > 0);
}

// A lost reply, then a line that never falls quiet: the request waiting for
// the line gives up at the horizon, unsent, and the link is free again:
// the drive's replies among the stray bytes are taken.
void tst_ModbusSimplify::babblingLineFreesTheLink()
{
    Link link;
    QVERIFY(link.start(115200, true));
    link.sim.setRegister(0x0010, 0x1111);
    link.sim.setRegister(0x0011, 0x2222);
    QVERIFY(link.answered([&] { return link.master.read(0x0010, 1); }).ok);
    link.sim.queueFault(DriveSimulator::Fault::Babble, 20000);

    // No reply, only stray bytes.
    QVERIFY(!link.master.read(0x0010, 1).ok);
    const int sent = link.sim.requestCount();
    const ModbusResult held = link.master.read(0x0011, 1);
    QVERIFY(!held.ok);
    QCOMPARE(held.msg, QString(ModbusSimplify::DriveSilentMessage));
    QCOMPARE(link.sim.requestCount(), sent);

    for (int i = 0; i < 4; ++i) {
        const quint16 address = quint16(0x0010 + i % 2);
        const ModbusResult r = link.answered([&] { return link.master.read(address, 1); });
        QVERIFY2(r.ok, qPrintable(r.msg));
        QCOMPARE(r.value, address == 0x0010 ? 0x1111 : 0x2222);
    }
    link.sim.clearFaults();
}

// k replies lost in a row, then the drive answers: at most k + 2 reads fail,
// and a read the master did not send says so.
void tst_ModbusSimplify::lostRepliesInARow_data()
{
    QTest::addColumn<int>("lost");
    for (int k = 1; k <= 5; ++k)
        QTest::addRow("%d lost", k) << k;
}

void tst_ModbusSimplify::lostRepliesInARow()
{
    QFETCH(int, lost);

    Link link;
    QVERIFY(link.start(115200, true));
    for (int a = 0; a < 8; ++a)
        link.sim.setRegister(0x0200 + a, quint16(0x0200 + a));
    QVERIFY(link.answered([&] { return link.master.read(0x0200, 1); }).ok);
    link.sim.clearRequests();
    link.sim.queueFault(DriveSimulator::Fault::Silent, -1, lost);

    int failed = 0;
    int unsent = 0;
    for (int i = 0; failed <= lost + 2; ++i) {
        const quint16 address = quint16(0x0200 + i % 8);
        const ModbusResult r = link.master.read(address, 1);
        if (r.ok) {
            QCOMPARE(r.value, int(address));
            break;
        }
        ++failed;
        if (r.msg == QLatin1String(ModbusSimplify::DriveSilentMessage))
            ++unsent;
        else
            QCOMPARE(r.msg, QStringLiteral("no reply"));
    }
    QVERIFY2(failed <= lost + 2, qPrintable(QString("%1 reads failed").arg(failed)));
    // Every read the drive saw, and only those, went out.
    QCOMPARE(link.sim.requestCount(), failed - unsent + 1);
}

// One reply much later than the window (within the horizon, so it can only
// be its own request's) raises the horizon; replies in time bring it
// back down, and a connect starts it afresh.
void tst_ModbusSimplify::horizonAfterAVeryLateReply()
{
    Link link;
    QVERIFY(link.start(115200, true));
    link.sim.setRegister(0x0100, 0x1234);
    const int floor = link.master.horizonMs();
    auto lateReply = [&] {
        link.sim.queueFault(DriveSimulator::Fault::Late, 1800);
        QVERIFY(!link.master.read(0x0100, 1).ok);
        // The reads after it wait for the line, and see the late reply.
        for (int i = 0; i < 4 && link.master.horizonMs() <= floor; ++i)
            link.master.read(0x0100, 1);
        QVERIFY2(link.master.horizonMs() > floor, qPrintable(QString::number(link.master.horizonMs())));
    };
    lateReply();
    for (int i = 0; i < 60 && link.master.horizonMs() > floor; ++i) {
        const ModbusResult r = link.answered([&] { return link.master.read(0x0100, 1); });
        QVERIFY2(r.ok, qPrintable(r.msg));
        QCOMPARE(r.value, 0x1234);
    }
    QCOMPARE(link.master.horizonMs(), floor);

    lateReply();
    QVERIFY(link.master.Connect());
    QCOMPARE(link.master.horizonMs(), floor);
    QCOMPARE(link.master.lateAllowanceMs(), 0);
    QVERIFY(link.answered([&] { return link.master.read(0x0100, 1); }).ok);
}

// A request on a line whose drive end hung up ends the exchange at once as
// not sent, and the master reports the port
// lost: later requests fail unsent without touching the line, until a
// connect opens a port again.
void tst_ModbusSimplify::hungUpPortFailsUnsent()
{
    Link link;
    QVERIFY(link.start());
    QSignalSpy lost(&link.master, &ModbusSimplify::portHungUp);
    QVERIFY(link.answered([&] { return link.master.read(0x0000, 1); }).ok);
    QVERIFY(!link.master.portLost());
    const QString lock = SerialDevice::lockFilePath(link.sim.portPath());
    const bool locked = !lock.isEmpty() && QFile::exists(lock);
    link.sim.stop();
    link.log.clear();

    const ModbusResult r = link.master.write16(0x0022, 1);
    verifyRejected(r);
    QCOMPARE(r.msg, QString(ModbusSimplify::PortLostMessage));
    QVERIFY(link.master.portLost());
    QCOMPARE(lost.count(), 1);
    QVERIFY(!link.master.connectState());
    // The read path saw the hang-up before the request went out.
    QVERIFY(link.log.isEmpty());
    // The device is gone, and so is its lock: the terminal's number may be
    // another program's next.
    if (locked)
        QVERIFY(!QFile::exists(lock));

    const ModbusResult again = link.master.read(0x0000, 1);
    QCOMPARE(again.msg, QString(ModbusSimplify::PortLostMessage));
    QVERIFY(link.log.isEmpty());
    QCOMPARE(lost.count(), 1);

    QVERIFY(link.sim.start());
    link.master.setPortName(link.sim.portPath());
    QVERIFY(link.master.Connect());
    QVERIFY(!link.master.portLost());
    QVERIFY(link.answered([&] { return link.master.read(0x0000, 1); }).ok);
}

// The drive's end hangs up while the master waits for a reply: the read
// path notices it, not the next request's write, and the link drops.
void tst_ModbusSimplify::hangUpIsNoticedWhileWaiting()
{
    Link link;
    QVERIFY(link.start());
    QSignalSpy lost(&link.master, &ModbusSimplify::portHungUp);
    QVERIFY(link.master.read(0x0000, 1).ok);
    // A window far longer than the test waits below.
    link.master.setReplyPolls(60000);
    link.sim.queueFault(DriveSimulator::Fault::Silent);
    const int before = link.sim.requestCount();
    std::atomic<bool> done{false};
    ModbusResult r;
    std::thread reader([&] {
        r = link.master.read(0x0000, 1);
        done = true;
    });
    QVERIFY(link.sim.waitForRequests(before + 1, 10000));
    link.sim.stop();
    QTRY_VERIFY_WITH_TIMEOUT(done.load(), 20000);
    reader.join();
    verifyRejected(r);
    QVERIFY(link.master.portLost());
    QCOMPARE(lost.count(), 1);
    QCOMPARE(link.master.read(0x0000, 1).msg, QString(ModbusSimplify::PortLostMessage));
}

// While the line settles after a lost reply, a whole frame that answers no
// request of ours ends nothing: the next request goes out only once the
// lost request's own late reply has come, and so takes its own answer.
void tst_ModbusSimplify::foreignFrameEndsNoSettle_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("another slave's reply") << withCrc(hex("0203021111"));
    QTest::newRow("another function's frame") << withCrc(hex("010600402222"));
    QTest::newRow("an exception to another function") << withCrc(hex("018602"));
    QTest::newRow("another byte count") << withCrc(hex("01030411112222"));
}

void tst_ModbusSimplify::foreignFrameEndsNoSettle()
{
    QFETCH(QByteArray, frame);

    Link link;
    QVERIFY(link.start(115200, true));
    link.sim.setRegister(0x0040, 0x1111);
    link.sim.setRegister(0x0041, 0x2222);
    link.sim.setForeignFrame(frame);
    // The foreign frame 300 ms after the request, the reply 600 ms after it:
    // both past the program's window.
    link.sim.queueFault(DriveSimulator::Fault::ForeignThenLate, 600);

    const ModbusResult first = link.master.read(0x0040, 1);
    if (first.ok)
        QCOMPARE(first.value, 0x1111);   // a busy machine stretched the window
    const ModbusResult next = link.master.read(0x0041, 1);
    QVERIFY2(next.ok, qPrintable(next.msg));
    QCOMPARE(next.value, 0x2222);
    if (!first.ok)
        QCOMPARE(link.master.lateReplies(), 1);
    QCOMPARE(link.sim.requestCount(), 2);
}

// A drive that echoes a write with the value it kept (it refused or clamped
// the one sent) has answered: the exchange ends at once, and fails.
void tst_ModbusSimplify::writeEchoOfAnotherValueIsTheAnswer_data()
{
    QTest::addColumn<int>("arg");
    QTest::addColumn<int>("kept");
    QTest::newRow("refused, the old value kept") << -1 << 7;
    QTest::newRow("clamped") << 100 << 100;
}

void tst_ModbusSimplify::writeEchoOfAnotherValueIsTheAnswer()
{
    QFETCH(int, arg);
    QFETCH(int, kept);

    Link link;
    QVERIFY(link.start());
    link.sim.setRegister(0x0300, 7);
    link.sim.queueFault(DriveSimulator::Fault::KeptValue, arg);
    const ModbusResult w = link.master.write16(0x0300, 500);
    verifyRejected(w);
    QVERIFY2(w.msg.startsWith(QLatin1String(ModbusSimplify::NotAppliedMessage)), qPrintable(w.msg));
    QVERIFY2(w.msg.contains(QString::number(kept)), qPrintable(w.msg));
    QVERIFY(link.lastReads() < 51);
    QVERIFY(!link.master.replyMayStillCome());
    QCOMPARE(int(link.sim.reg(0x0300)), kept);

    const ModbusResult next = link.master.write16(0x0300, 9);
    QVERIFY2(next.ok, qPrintable(next.msg));
    QCOMPARE(next.value, 9);
    QCOMPARE(int(link.sim.reg(0x0300)), 9);
}

// A write echo that names another start or count answers nothing: the
// write fails, and the next request waits for the line as after a lost reply.
void tst_ModbusSimplify::wrongWriteEchoAnswersNothing_data()
{
    QTest::addColumn<bool>("wide");   // write32 (0x10), else write16 (0x06)
    QTest::addColumn<int>("arg");
    QTest::addColumn<QString>("msg");
    QTest::newRow("0x06, another address") << false << -1 << "wrong address";
    QTest::newRow("0x10, another start") << true << -1 << "wrong address";
    QTest::newRow("0x10, another count") << true << 1 << "wrong count";
}

void tst_ModbusSimplify::wrongWriteEchoAnswersNothing()
{
    QFETCH(bool, wide);
    QFETCH(int, arg);
    QFETCH(QString, msg);

    Link link;
    QVERIFY(link.start());
    link.sim.queueFault(DriveSimulator::Fault::WrongEcho, arg);
    const ModbusResult w = wide ? link.master.write32(0x0300, 0x00050006) : link.master.write16(0x0300, 5);
    verifyRejected(w);
    QCOMPARE(w.msg, msg);
    QVERIFY(link.master.replyMayStillCome());

    const ModbusResult next = wide ? link.master.write32(0x0300, 0x00070008) : link.master.write16(0x0300, 8);
    QVERIFY2(next.ok, qPrintable(next.msg));
    QCOMPARE(link.master.lateReplies(), 0);
    QCOMPARE(int(link.sim.reg(0x0300)), wide ? 7 : 8);
}

// A line that returns the master's own requests is found at the identity
// read and said once in the frame log; the echo of a write no drive
// answered is then no acknowledgement. Another line changes nothing.
void tst_ModbusSimplify::echoingLineIsFoundAtTheProbe_data()
{
    QTest::addColumn<bool>("echo");
    QTest::newRow("echoing line") << true;
    QTest::newRow("plain line") << false;
}

void tst_ModbusSimplify::echoingLineIsFoundAtTheProbe()
{
    QFETCH(bool, echo);

    Link link;
    link.sim.setLineEcho(echo);
    QVERIFY(link.start());
    const QVector<quint16> identity = {1, 2, 3, 4, 5, 0xFFFF};
    link.sim.setRegisters(0x0000, identity);
    const ModbusResult id = link.master.probe(0x0000, 6);
    QVERIFY2(id.ok, qPrintable(id.msg));
    QCOMPARE(id.bytes, hex("00010002000300040005ffff"));
    QCOMPARE(link.master.echoLine(), echo);

    link.sim.queueFault(DriveSimulator::Fault::Silent);
    const ModbusResult lost = link.master.write16(0x0022, 5);
    verifyRejected(lost);
    QCOMPARE(lost.msg, QStringLiteral("no reply"));

    const ModbusResult w = link.master.write16(0x0022, 6);
    QVERIFY2(w.ok, qPrintable(w.msg));
    QCOMPARE(w.value, 6);
    const ModbusResult r = link.master.read(0x0005, 1);
    QVERIFY2(r.ok, qPrintable(r.msg));
    QCOMPARE(r.value, 0xFFFF);
    QVERIFY(link.master.probe(0x0000, 6).ok);
    QCOMPARE(link.log.filter(QRegularExpression(QStringLiteral("^echo:"))).size(), echo ? 1 : 0);
}

// Address 0 is a broadcast: every drive on the bus would act on a write.
// The master refuses it, also when only the low byte is 0.
void tst_ModbusSimplify::noRequestGoesToAddressZero()
{
    Link link;
    QVERIFY(link.start());
    for (quint16 id : {quint16(0), quint16(0x0100)}) {
        link.master.setSlaveId(id);
        const ModbusResult w = link.master.write16(0x0022, 1);
        const ModbusResult r = link.master.read(0x0000, 1);
        for (const ModbusResult &res : {w, r}) {
            verifyRejected(res);
            QCOMPARE(res.msg, QStringLiteral("no slave address"));
        }
    }
    link.master.setSlaveId(1);
    int tries = 0;
    QVERIFY(link.answered([&] {
        ++tries;
        return link.master.read(0x0000, 1);
    }).ok);
    QCOMPARE(link.sim.requestCount(), tries);
    QCOMPARE(link.sim.writes().size(), 0);
}

void tst_ModbusSimplify::splitReplyIsJoined()
{
    Link link;
    QVERIFY(link.start());
    link.sim.setRegisters(0x0020, {0x0001, 0x86A0});
    const ModbusResult r = link.answered([&] {
        link.sim.queueFault(DriveSimulator::Fault::Split, 4);
        return link.master.read(0x0020, 2);
    });
    QVERIFY2(r.ok, qPrintable(r.msg));
    QCOMPARE(r.value, 100000);
    QCOMPARE(r.bytes, hex("000186a0"));
    QVERIFY(link.lastReads() > 1);
}

void tst_ModbusSimplify::trailingGarbageIsDropped()
{
    Link link;
    QVERIFY(link.start());
    link.sim.setRegister(0x0030, 0x0102);
    link.sim.setRegister(0x0031, 0x0304);
    const ModbusResult r = link.answered([&] {
        link.sim.queueFault(DriveSimulator::Fault::TrailingGarbage, 5);
        return link.master.read(0x0030, 1);
    });
    QVERIFY2(r.ok, qPrintable(r.msg));
    QCOMPARE(r.value, 0x0102);
    // The log shows the reply as expected, without the surplus.
    QCOMPARE(link.log.last().section(QLatin1Char(','), 0, 0),
             QStringLiteral("recvbytes:") + toSpacedHex(withCrc(hex("01030201 02"))));

    const ModbusResult next = link.answered([&] { return link.master.read(0x0031, 1); });
    QVERIFY2(next.ok, qPrintable(next.msg));
    QCOMPARE(next.value, 0x0304);
}

// The drive starts streaming right behind its write reply: the exchange takes
// the reply only and the stream reaches ReadBytes whole.
void tst_ModbusSimplify::bytesAfterTheReplyStayForReadBytes()
{
    Link link;
    QVERIFY(link.start());
    const int frames = 20;
    QVERIFY(link.answered([&] { return link.master.write16(DriveSimulator::RegScopeCount, frames); }).ok);
    const ModbusResult r = link.master.write16(DriveSimulator::RegScopeMode, 1);
    QVERIFY2(r.ok, qPrintable(r.msg));
    QCOMPARE(r.value, 1);

    QByteArray expected;
    for (int k = 0; k < frames; ++k)
        expected.append(DriveSimulator::streamFrame(k, -k));
    QByteArray stream;
    QTRY_VERIFY_WITH_TIMEOUT((stream.append(link.master.ReadBytes()), stream.size() >= expected.size()), 10000);
    QCOMPARE(stream, expected);
}

// A stream started right after a request whose reply the line gave up on:
// what is left of the stream when the next request goes out is no late
// reply to that request, and teaches no lateness. The request after it gets
// its own answer, and nothing of the stream stays on the line.
void tst_ModbusSimplify::streamLeftAfterALostReplyTeachesNoLateness()
{
    Link link;
    QVERIFY(link.start());
    link.sim.setRegister(0x0040, 0x1234);
    QVERIFY(link.answered([&] { return link.master.write16(DriveSimulator::RegScopeCount, 20); }).ok);
    link.sim.queueFault(DriveSimulator::Fault::Silent);
    QVERIFY(!link.master.read(0x0040, 1).ok);
    QTRY_VERIFY_WITH_TIMEOUT(!link.master.replyMayStillCome(), 30000);
    QVERIFY(link.master.startStream(DriveSimulator::RegScopeMode, 1).ok);
    QVERIFY(link.sim.waitForStreamEnd());

    const int lateBefore = link.master.lateReplies();
    const int horizonBefore = link.master.horizonMs();
    link.log.clear();
    ModbusResult r;
    const int tries = TestDevices::untilAnswered(link.master, [&] {
        r = link.master.read(0x0040, 1);
        return r.ok;
    });
    QVERIFY2(tries > 0 && r.ok, qPrintable(r.msg));
    QCOMPARE(r.value, 0x1234);
    // On the line: the request, and its reply alone in the log of what came.
    const QString reply = QStringLiteral("recvbytes:%1,").arg(toSpacedHex(withCrc(hex("0103021234"))));
    QVERIFY2(link.log.last().startsWith(reply), qPrintable(link.log.join('\n')));
    QCOMPARE(link.log.filter(QStringLiteral("sendbytes:")).size(), tries);
    // Nothing of the stream was taken for a late reply: a late one counts
    // only where the machine held a reply of this read back and it was
    // made again.
    QCOMPARE(link.master.lateReplies() - lateBefore, tries - 1);
    if (tries == 1)
        QCOMPARE(link.master.horizonMs(), horizonBefore);
    // What was left of the stream went with the request that followed it.
    QVERIFY(link.master.ReadBytes().isEmpty());
}

void tst_ModbusSimplify::closedPortSendsNothing()
{
    Link link;
    QVERIFY(link.sim.start());
    QObject::connect(&link.master, &ModbusSimplify::send_modbus, &link.master,
                     [&link](const QString &line) { link.log.append(line); });
    link.master.setPortName(link.sim.portPath());
    QVERIFY(link.master.connectState()); // before any exchange

    // Never connected, then connected and disconnected.
    for (int round = 0; round < 2; ++round) {
        const ModbusResult r1 = link.master.read(0x0000, 6);
        const ModbusResult r2 = link.master.write16(0x0022, 1);
        const ModbusResult r3 = link.master.write32(0x0050, 7);
        for (const ModbusResult &r : {r1, r2, r3}) {
            verifyRejected(r);
            // Said apart from a lost reply: nothing went out.
            QCOMPARE(r.msg, QString(ModbusSimplify::PortClosedMessage));
        }
        QVERIFY(!link.master.connectState());
        QVERIFY(link.master.ReadBytes().isEmpty());
        if (round == 0) {
            QVERIFY(link.master.Connect());
            QVERIFY(link.master.Disconnect());
        }
    }
    QTest::qWait(100);
    QCOMPARE(link.sim.requestCount(), 0);
    QVERIFY(link.log.isEmpty());
}

void tst_ModbusSimplify::connectReplacesPortAndIsExclusive()
{
    Link link;
    QVERIFY(link.start());
    // Connecting again replaces the open port by a fresh one.
    QVERIFY(link.master.Connect());
    QVERIFY(link.answered([&] { return link.master.read(0x0000, 1); }).ok);

    ModbusSimplify other;
    other.setPortName(link.sim.portPath());
    other.setBaudrate(115200);
    QVERIFY(!other.Connect());
    link.master.Disconnect();
    QVERIFY(other.Connect());
    ModbusResult r;
    QVERIFY(TestDevices::untilAnswered(other, [&] { return (r = other.read(0x0000, 1)).ok; }));
    other.Disconnect();

    link.master.setPortName(QStringLiteral("/dev/no-such-serial-device"));
    QVERIFY(!link.master.Connect());
    link.master.setPortName(link.sim.portPath());
    link.master.setBaudrate(12345);
    QVERIFY(!link.master.Connect());
    link.master.setBaudrate(9600);
    QVERIFY(link.master.Connect());
    QVERIFY(link.answered([&] { return link.master.read(0x0000, 1); }).ok);
}

void tst_ModbusSimplify::concurrentExchangesDoNotInterleave()
{
    Link link;
    QVERIFY(link.start());
    link.sim.setRegisters(0x0100, {0x1111, 0x2222});

    const int rounds = 40;
    std::atomic<int> unanswered{0};
    std::atomic<int> readFailures{0};
    std::atomic<int> writeFailures{0};
    std::thread reader([&] {
        for (int i = 0; i < rounds; ++i) {
            const ModbusResult r = link.master.read(0x0100, 2);
            if (!r.ok && r.msg == QLatin1String("no reply"))
                ++unanswered;
            else if (!r.ok || r.value != 0x11112222)
                ++readFailures;
        }
    });
    std::thread writer([&] {
        for (int i = 0; i < rounds; ++i) {
            const ModbusResult r = link.master.write32(0x0200, 0x10000 * i + i);
            if (!r.ok && r.msg == QLatin1String("no reply"))
                ++unanswered;
            else if (!r.ok || r.value != 0x10000 * i + i)
                ++writeFailures;
        }
    });
    reader.join();
    writer.join();
    QCOMPARE(readFailures.load(), 0);
    QCOMPARE(writeFailures.load(), 0);
    // Only the replies the machine held back past their window go without answer.
    QVERIFY(TestDevices::lateRepliesCover(link.master, unanswered.load()));

    // Every frame on the line is whole: a request of its own length and CRC.
    const QList<QByteArray> frames = link.sim.requests();
    QCOMPARE(frames.size(), 2 * rounds);
    int reads = 0;
    for (const QByteArray &f : frames) {
        QCOMPARE(Crc16::crc(f), 0);
        if (f.size() == 8 && f.startsWith(hex("010301000002")))
            ++reads;
        else
            QVERIFY2(f.size() == 13 && f.startsWith(hex("011002000002 04")), f.toHex(' ').constData());
    }
    QCOMPARE(reads, rounds);
    QCOMPARE(link.sim.reg32(0x0200), 0x10000 * (rounds - 1) + (rounds - 1));
}

DRIVE_TEST_MAIN(tst_ModbusSimplify)
#include "tst_ModbusSimplify.moc"

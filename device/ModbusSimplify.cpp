#include "ModbusSimplify.h"

#include "CSerialPort.h"
#include "Crc16.h"
#include "PerfCounter.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMutexLocker>
#include <QSerialPort>
#include <QThread>

#include <cstring>

const char *const ModbusSimplify::PortClosedMessage = "port closed";

namespace {

// Polls of the receive queue for one reply, 1 ms apart: the shortest window.
const int kMinReads = 51;
// Bound on the drain before a request; a peer that streams without pause
// must not keep the master from sending.
const int kMaxDrainReads = 64;
// What a drive may take to start its reply, beyond the wire time.
const int kTurnaroundMs = 20;
// A reply this long after its window is lost, not late: the line must have
// been quiet at least this long after a failed exchange.
const int kMinQuietMs = 100;
// The most the reply window grows for a drive that answers late. A drive
// slower than that is taken as not answering.
const int kMaxLateMs = 1000;
// A request whose reply has not come while the line was silent this long
// gets none.
const qint64 kForgetMs = 3000;
// Unanswered requests remembered at most (a silent drive adds one a poll).
const int kMaxUnanswered = 64;

quint16 be16(const QByteArray &b, int at)
{
    return quint16((quint8(b.at(at)) << 8) | quint8(b.at(at + 1)));
}

bool crcMatches(const QByteArray &frame)
{
    if (frame.size() < 3)
        return false;
    return Crc16::crcBytes(frame.left(frame.size() - 2)) == frame.right(2);
}

// An exception reply: function code with bit 7 set, code, CRC: 5 bytes.
bool isExceptionFrame(const QByteArray &reply)
{
    return reply.size() >= 5 && (quint8(reply.at(1)) & 0x80) && crcMatches(reply.left(5));
}

// A reply that needs no further waiting: complete with its CRC right, or an
// exception reply.
bool replyComplete(const QByteArray &reply, int expectedLength)
{
    if (isExceptionFrame(reply))
        return true;
    return reply.size() >= expectedLength && crcMatches(reply.left(expectedLength));
}

// Length of the reply that answers a request (frame without CRC).
int expectedReplyLength(const QByteArray &request)
{
    if (request.size() < 2)
        return 0;
    if (quint8(request.at(1)) == ReadHoldingRegisters && request.size() >= 6)
        return 2 * be16(request, 4) + 5;
    return 8;
}

// What tells a reply apart from the replies to other requests, the same for
// a request (frame without CRC) and for its reply: function 0x03 and the
// byte count, 0x06 and the register address, 0x10 and the register address
// and count. An exception reply carries only the function.
QByteArray requestForm(const QByteArray &request)
{
    if (request.size() < 6)
        return QByteArray();
    if (quint8(request.at(1)) == ReadHoldingRegisters)
        return request.mid(1, 1).append(char((2 * be16(request, 4)) & 0xFF));
    if (quint8(request.at(1)) == WriteSingleRegister)
        return request.mid(1, 3);
    return request.mid(1, 5);
}

QByteArray replyForm(const QByteArray &reply)
{
    const quint8 function = quint8(reply.at(1));
    if (function & 0x80)
        return QByteArray(1, char(function & 0x7F));
    if (function == ReadHoldingRegisters)
        return reply.mid(1, 2);
    if (function == WriteSingleRegister)
        return reply.mid(1, 3);
    return reply.mid(1, 5);
}

bool formMatches(const QByteArray &request, const QByteArray &reply)
{
    if (reply.size() == 1)
        return !request.isEmpty() && request.at(0) == reply.at(0);
    return request == reply;
}

} // namespace

QString toSpacedHex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

ModbusSimplify::ModbusSimplify()
    : QObject(nullptr),
      m_serialPort(new CSerialPort)
{
    qRegisterMetaType<ModbusResult>("ModbusResult");
    m_clock.start();
}

ModbusSimplify::~ModbusSimplify()
{
    QMutexLocker lock(&m_mutex);
    if (m_serialPort)
        m_serialPort->close();
    delete m_serialPort;
    m_serialPort = nullptr;
}

void ModbusSimplify::setPortName(QString name)
{
    m_portName = name;
}

void ModbusSimplify::setBaudrate(int baud)
{
    m_baudrate = baud;
}

void ModbusSimplify::setSlaveId(quint16 id)
{
    m_slaveId = id;
}

bool ModbusSimplify::Connect()
{
    QMutexLocker lock(&m_mutex);
    if (m_serialPort && m_serialPort->isOpen()) {
        m_serialPort->clear(3);
        m_serialPort->clearError();
        m_serialPort->close();
    }
    delete m_serialPort;
    m_serialPort = new CSerialPort;
    m_serialPort->setPortName(m_portName);
    m_serialPort->setBaudRate(m_baudrate, 3);
    m_serialPort->setDataBits(8);
    m_serialPort->setFlowControl(0);
    m_serialPort->setStopBits(1);
    m_serialPort->setParity(0);
    const bool result = m_serialPort->open(3);
    m_openError = result ? 0 : m_serialPort->openError();
    qDebug() << "连接状态：" << result;
    qDebug() << "连接错误：" << QSerialPort::SerialPortError(m_serialPort->error());
    if (!result)
        qDebug() << "open failed:" << m_portName << strerror(m_openError);
    return result;
}

bool ModbusSimplify::Disconnect()
{
    QMutexLocker lock(&m_mutex);
    if (m_serialPort) {
        m_serialPort->close();
        m_serialPort->clear(3);
        m_serialPort->clearError();
    }
    return true;
}

ModbusResult ModbusSimplify::read(quint16 address, quint16 count)
{
    const QByteArray request = Generate(ReadHoldingRegisters, address, count, 1);
    return transact(ReadHoldingRegisters, request, 2 * int(count) + 5);
}

ModbusResult ModbusSimplify::write16(quint16 address, int value)
{
    const QByteArray request = Generate(WriteSingleRegister, address, value, 1);
    return transact(WriteSingleRegister, request, 8);
}

ModbusResult ModbusSimplify::write32(quint16 address, int value)
{
    const QByteArray request = Generate(WriteMultipleRegisters, address, value, 2);
    return transact(WriteMultipleRegisters, request, 8);
}

ModbusResult ModbusSimplify::probe(quint16 address, quint16 count)
{
    const QByteArray request = Generate(ReadHoldingRegisters, address, count, 1);
    return transact(ReadHoldingRegisters, request, 2 * int(count) + 5, Mode::Probe);
}

ModbusResult ModbusSimplify::startStream(quint16 address, int value)
{
    const QByteArray request = Generate(WriteSingleRegister, address, value, 1);
    return transact(WriteSingleRegister, request, 8, Mode::StreamStart);
}

ModbusResult ModbusSimplify::transact(Modbus_RWType type, const QByteArray &request, int expectedLength,
                                      Mode mode)
{
    QString failure;
    const QByteArray reply = exchange(request, expectedLength, &failure, mode);
    if (!failure.isEmpty()) {
        ModbusResult result;
        result.msg = failure;
        m_connectState = false;
        return result;
    }
    ModbusResult result = Parsing(type, reply, request);
    if (mode == Mode::StreamStart && !result.ok)
        result.bytes = reply;
    return result;
}

int ModbusSimplify::replyWindowMs(int baud, int requestBytes, int replyBytes)
{
    if (baud <= 0)
        return 0;
    // 10 bits a byte; 3.5 characters of silence before and after the request.
    const qint64 bits = qint64(requestBytes + replyBytes) * 10 + 2 * 35;
    // Half the wire time again for adapters and drives that pass the bytes
    // on in bursts. At 115200 baud even a 100-register read stays inside
    // the 51 polls, so the fast line behaves as it always did.
    const qint64 slackBits = bits + bits / 2;
    return int((slackBits * 1000 + baud - 1) / baud) + kTurnaroundMs;
}

QByteArray ModbusSimplify::ReadBytes()
{
    // Connect replaces the port object under the lock; reading it unlocked
    // from the acquisition thread could touch a deleted port. Holding the
    // lock also keeps the stream read from taking part of another reply.
    QMutexLocker lock(&m_mutex);
    return m_serialPort ? m_serialPort->readAll() : QByteArray();
}

bool ModbusSimplify::connectState()
{
    return m_connectState;
}

int ModbusSimplify::openError()
{
    return m_openError;
}

int ModbusSimplify::lateAllowanceMs()
{
    return m_lateMs;
}

QByteArray ModbusSimplify::Generate(Modbus_RWType type, quint16 address, int value, int count)
{
    QByteArray frame;
    frame.append(char(m_slaveId & 0xFF));
    frame.append(char(type));
    frame.append(char(address >> 8));
    frame.append(char(address & 0xFF));
    if (type == WriteMultipleRegisters) {
        frame.append(char((count >> 8) & 0xFF));
        frame.append(char(count & 0xFF));
        frame.append(char((2 * count) & 0xFF));
    }
    const quint32 v = quint32(value);
    for (int i = 0; i < 2 * count; ++i) {
        const int shift = 16 * count - 8 - 8 * i;
        frame.append(char(shift >= 0 && shift < 32 ? (v >> shift) & 0xFF : 0));
    }
    return frame;
}

QByteArray ModbusSimplify::Execute(QByteArray request, int expectedLength)
{
    QString failure;
    return exchange(request, expectedLength, &failure);
}

QByteArray ModbusSimplify::exchange(QByteArray request, int expectedLength, QString *failure,
                                    Mode mode)
{
    const bool probing = mode == Mode::Probe;
    QMutexLocker lock(&m_mutex);
    if (!m_serialPort || !m_serialPort->isOpen()) {
        // Nothing goes out: the caller must not take this for a lost reply.
        *failure = QLatin1String(PortClosedMessage);
        return QByteArray();
    }
    // Address 0 is a broadcast: every drive on the bus would act on it and
    // none would answer. The tool talks to one drive only.
    if (request.isEmpty() || quint8(request.at(0)) == 0) {
        *failure = QStringLiteral("no slave address");
        qDebug() << "refused request to address 0";
        return QByteArray();
    }

    PerfCounter counter;
    counter.start();

    m_serialPort->clearError();
    m_serialPort->clear(3);
    forgetLostReplies();
    // A late reply to an earlier request must not be read as this one's.
    QByteArray stale;
    for (int i = 0; i < kMaxDrainReads; ++i) {
        const QByteArray chunk = m_serialPort->readAll();
        if (chunk.isEmpty())
            break;
        stale.append(chunk);
    }
    if (!stale.isEmpty()) {
        m_lastByteAt = m_clock.elapsed();
        qDebug() << "dropped stale bytes:" << toSpacedHex(stale);
        // When they came is not known: they settle requests, teach nothing.
        matchLateFrames(takeFrames(&stale, true), 0, false);
    }

    const QByteArray form = requestForm(request);
    request.append(Crc16::crcBytes(request));
    const int baud = m_serialPort->baudRate();
    const int baseMs = replyWindowMs(baud, request.size(), expectedLength);
    const int windowMs = baseMs + (probing ? kMaxLateMs : m_lateMs.load());
    QThread::msleep(1);
    QElapsedTimer clock;
    clock.start();
    const bool written = m_serialPort->write(request.constData(), request.size());
    const qint64 sentAt = m_clock.elapsed();

    const QString sent = QStringLiteral("sendbytes:%1").arg(toSpacedHex(request));
    qDebug() << sent;
    emit send_modbus(sent);

    if (!written) {
        // Nothing (or only part) went out: no reply to wait for.
        *failure = QStringLiteral("write failed");
        qDebug() << "write failed";
        qDebug() << "串口通信耗时" << double(counter.elapsedSeconds());
        return QByteArray();
    }

    QByteArray reply;
    int reads = 0;
    // Take no more than the reply: what follows stays queued, so a drive
    // that starts streaming right after its reply loses no stream bytes.
    auto take = [&]() {
        char chunk[1024];
        const int n = m_serialPort->read(chunk, qMin(expectedLength - reply.size(), int(sizeof chunk)));
        if (n > 0)
            reply.append(chunk, n);
    };
    while (reply.size() < expectedLength && (reads < kMinReads || clock.elapsed() < windowMs)) {
        m_serialPort->waitForReadyRead(1);
        ++reads;
        take();
        QThread::msleep(1);
        // An exception reply is complete at 5 bytes; no need to wait out the window.
        if (reply.size() < expectedLength && isExceptionFrame(reply))
            break;
    }
    // What came during the last pause still counts: on a busy machine that
    // pause can be long.
    if (reply.size() < expectedLength && !isExceptionFrame(reply))
        take();
    qint64 replyAt = m_clock.elapsed();
    if (!reply.isEmpty())
        m_lastByteAt = replyAt;

    QByteArray logged = reply;
    if (logged.size() < expectedLength)
        logged.append(QByteArray(expectedLength - logged.size(), '\0'));

    const QString received = QStringLiteral("recvbytes:%1,尝试次数：%2").arg(toSpacedHex(logged)).arg(reads);
    qDebug() << received;
    emit send_modbus(received);

    const quint8 slave = quint8(m_slaveId & 0xFF);
    const bool own = replyComplete(reply, expectedLength) && quint8(reply.at(0)) == slave
                     && formMatches(form, replyForm(reply));
    if (own) {
        if (unansweredFor(reply) >= 0)
            reply = confirmReply(reply, baseMs, &replyAt);
        if (probing)
            m_lateMs = allowanceFor(replyAt - sentAt, baseMs);
        else
            learnInTime(replyAt - sentAt, baseMs);
    } else if (mode != Mode::StreamStart) {
        // The reply may still be under way: let it pass before the next
        // request, or it would be read as that request's answer.
        m_unanswered.append({form, sentAt});
        drainLate(reply, baseMs, windowMs);
    }

    qDebug() << "串口通信耗时" << double(counter.elapsedSeconds());
    return reply;
}

void ModbusSimplify::drainLate(QByteArray pending, int baseMs, int windowMs)
{
    // The quiet time follows what the replies in the drain teach.
    auto quietMs = [&]() { return qMax(kMinQuietMs, baseMs + m_lateMs.load()); };
    int boundMs = windowMs + 3 * quietMs();
    QElapsedTimer total;
    total.start();
    QElapsedTimer quiet;
    quiet.start();
    matchLateFrames(takeFrames(&pending, false), baseMs, true);
    for (;;) {
        const QByteArray chunk = m_serialPort->readAll();
        if (!chunk.isEmpty()) {
            m_lastByteAt = m_clock.elapsed();
            pending.append(chunk);
            quiet.restart();
            matchLateFrames(takeFrames(&pending, false), baseMs, true);
            boundMs = qMax(boundMs, baseMs + m_lateMs.load() + 3 * quietMs());
        } else if (quiet.elapsed() >= quietMs()) {
            break;
        }
        // A peer that never stops sending must not hold the link for good.
        if (total.elapsed() >= boundMs)
            break;
        QThread::msleep(1);
    }
    matchLateFrames(takeFrames(&pending, true), baseMs, true);
}

QByteArray ModbusSimplify::confirmReply(QByteArray reply, int baseMs, qint64 *replyAt)
{
    const quint8 slave = quint8(m_slaveId & 0xFF);
    QByteArray pending;
    QElapsedTimer total;
    total.start();
    const int boundMs = 3 * (baseMs + kMaxLateMs);
    for (int earlier = unansweredFor(reply); earlier >= 0; earlier = unansweredFor(reply)) {
        // Were this the earlier request's reply, that is how late the drive
        // is; this request's own reply would follow as late.
        const qint64 lateMs = *replyAt - m_unanswered.at(earlier).sentAt;
        const int waitMs = int(qMin<qint64>(baseMs + kMaxLateMs, lateMs + lateMs / 4 + kTurnaroundMs));
        QByteArray next;
        QElapsedTimer quiet;
        quiet.start();
        while (next.isEmpty() && quiet.elapsed() < waitMs && total.elapsed() < boundMs) {
            QThread::msleep(1);
            const QByteArray chunk = m_serialPort->readAll();
            if (chunk.isEmpty())
                continue;
            m_lastByteAt = m_clock.elapsed();
            pending.append(chunk);
            quiet.restart();
            QList<QByteArray> others;
            for (const QByteArray &frame : takeFrames(&pending, false)) {
                if (next.isEmpty() && quint8(frame.at(0)) == slave && replyForm(frame) == replyForm(reply))
                    next = frame;
                else
                    others.append(frame);
            }
            matchLateFrames(others, baseMs, true);
        }
        if (next.isEmpty()) {
            // Quiet as long as the earlier replies would be late: they are
            // lost, and this reply is this request's.
            const QByteArray form = replyForm(reply);
            for (int i = m_unanswered.size() - 1; i >= 0; --i)
                if (formMatches(m_unanswered.at(i).form, form))
                    m_unanswered.removeAt(i);
            break;
        }
        qDebug() << "late reply:" << toSpacedHex(reply) << "after" << lateMs << "ms";
        learnLate(lateMs, baseMs);
        m_unanswered.removeAt(earlier);
        reply = next;
        *replyAt = m_clock.elapsed();
    }
    matchLateFrames(takeFrames(&pending, true), baseMs, true);
    if (!pending.isEmpty())
        qDebug() << "dropped late bytes:" << toSpacedHex(pending);
    return reply;
}

QList<QByteArray> ModbusSimplify::takeFrames(QByteArray *bytes, bool atEnd)
{
    QList<QByteArray> frames;
    int at = 0;
    while (bytes->size() - at >= 5) {
        const quint8 function = quint8(bytes->at(at + 1));
        int length = 0;
        if (function & 0x80)
            length = 5;
        else if (function == ReadHoldingRegisters)
            length = 5 + quint8(bytes->at(at + 2));
        else if (function == WriteSingleRegister || function == WriteMultipleRegisters)
            length = 8;
        if (length > 0 && at + length > bytes->size() && !atEnd)
            break; // may still be under way
        if (length > 0 && at + length <= bytes->size() && crcMatches(bytes->mid(at, length))) {
            frames.append(bytes->mid(at, length));
            at += length;
        } else {
            ++at;
        }
    }
    if (atEnd)
        at = bytes->size();
    if (at > 0) {
        const QByteArray garbage = bytes->left(at);
        bytes->remove(0, at);
        // What was not a frame is worth a line in the log.
        int framed = 0;
        for (const QByteArray &frame : frames)
            framed += frame.size();
        if (garbage.size() > framed)
            qDebug() << "dropped bytes:" << toSpacedHex(garbage);
    }
    return frames;
}

void ModbusSimplify::matchLateFrames(const QList<QByteArray> &frames, int baseMs, bool measured)
{
    const qint64 now = m_clock.elapsed();
    for (const QByteArray &frame : frames) {
        const int i = unansweredFor(frame);
        if (i < 0) {
            qDebug() << "dropped late bytes:" << toSpacedHex(frame);
            continue;
        }
        const qint64 lateMs = now - m_unanswered.at(i).sentAt;
        qDebug() << "late reply:" << toSpacedHex(frame) << "after" << lateMs << "ms";
        if (measured)
            learnLate(lateMs, baseMs);
        m_unanswered.removeAt(i);
    }
}

int ModbusSimplify::unansweredFor(const QByteArray &frame) const
{
    if (frame.size() < 5 || quint8(frame.at(0)) != quint8(m_slaveId & 0xFF))
        return -1;
    const QByteArray form = replyForm(frame);
    for (int i = 0; i < m_unanswered.size(); ++i)
        if (formMatches(m_unanswered.at(i).form, form))
            return i;
    return -1;
}

int ModbusSimplify::allowanceFor(qint64 lateMs, int baseMs) const
{
    // A quarter more than the lateness seen, and the turnaround again.
    const qint64 needed = lateMs + lateMs / 4 + kTurnaroundMs - baseMs;
    return int(qBound<qint64>(0, needed, kMaxLateMs));
}

void ModbusSimplify::learnInTime(qint64 replyMs, int baseMs)
{
    const int target = allowanceFor(replyMs, baseMs);
    const int now = m_lateMs;
    if (target >= now)
        m_lateMs = target;
    else
        m_lateMs = now - (now - target + 7) / 8; // back slowly: an eighth a reply
}

void ModbusSimplify::learnLate(qint64 lateMs, int baseMs)
{
    const int needed = allowanceFor(lateMs, baseMs);
    if (needed > m_lateMs) {
        qDebug() << "reply window grows by" << needed << "ms";
        m_lateMs = needed;
    }
}

void ModbusSimplify::forgetLostReplies()
{
    const qint64 now = m_clock.elapsed();
    for (int i = m_unanswered.size() - 1; i >= 0; --i)
        if (now - qMax(m_unanswered.at(i).sentAt, m_lastByteAt) > kForgetMs)
            m_unanswered.removeAt(i);
    while (m_unanswered.size() > kMaxUnanswered)
        m_unanswered.removeFirst();
}

ModbusResult ModbusSimplify::Parsing(Modbus_RWType type, QByteArray reply, QByteArray request)
{
    ModbusResult result;
    // The port has no error text of its own (CSerialPort::errorString is
    // always empty); it is not touched here, outside the lock.
    result.msg = QString();

    const quint8 slave = quint8(m_slaveId & 0xFF);
    const int expected = request.isEmpty() ? 0 : expectedReplyLength(request);

    QString why;
    if (reply.isEmpty()) {
        why = QStringLiteral("no reply");
    } else if (isExceptionFrame(reply)) {
        if (quint8(reply.at(0)) != slave)
            why = QStringLiteral("wrong slave");
        else if ((quint8(reply.at(1)) & 0x7F) != quint8(type))
            why = QStringLiteral("wrong function");
        else
            why = QStringLiteral("exception %1").arg(quint8(reply.at(2)));
    } else if (reply.size() <= 5 || reply.size() < expected) {
        why = QStringLiteral("short reply");
    } else if (!crcMatches(expected > 0 ? reply.left(expected) : reply)) {
        why = QStringLiteral("CRC error");
    } else if (quint8(reply.at(0)) != slave) {
        why = QStringLiteral("wrong slave");
    } else if (quint8(reply.at(1)) != quint8(type)) {
        why = QStringLiteral("wrong function");
    } else if (type == ReadHoldingRegisters) {
        if (request.size() >= 6 && quint8(reply.at(2)) != 2 * be16(request, 4))
            why = QStringLiteral("wrong byte count");
    } else if (request.size() >= 4 && be16(reply, 2) != be16(request, 2)) {
        why = QStringLiteral("wrong address");
    } else if (type == WriteMultipleRegisters && request.size() >= 6 && be16(reply, 4) != be16(request, 4)) {
        why = QStringLiteral("wrong count");
    }

    if (!why.isEmpty()) {
        result.msg = why;
        result.ok = false;
        result.value = 0;
        result.bytes.clear();
        m_connectState = false;
        return result;
    }

    if (expected > 0)
        reply.truncate(expected);
    result.ok = true;
    m_connectState = true;
    switch (type) {
    case WriteSingleRegister:
        result.value = be16(reply, 4);
        break;
    case ReadHoldingRegisters: {
        result.bytes = reply.mid(3, ((reply.size() - 5) / 2) * 2);
        if (reply.size() <= 9) {
            quint32 v = 0;
            for (char ch : result.bytes)
                v = (v << 8) | quint8(ch);
            result.value = int(v);
        }
        break;
    }
    case WriteMultipleRegisters: {
        // The reply carries no value; report the value that was written.
        quint32 v = 0;
        for (int i = 7; i < request.size(); ++i)
            v = (v << 8) | quint8(request.at(i));
        result.value = int(v);
        break;
    }
    }
    return result;
}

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
const char *const ModbusSimplify::DriveSilentMessage = "not sent: drive silent";
const char *const ModbusSimplify::InterruptedMessage = "not sent: link closing";
const char *const ModbusSimplify::PortLostMessage = "not sent: port lost";
const char *const ModbusSimplify::StopFirstMessage = "not sent: a stop went first";
const char *const ModbusSimplify::NotAppliedMessage = "write not applied";
const char *const ModbusSimplify::NoReplyMessage = "no reply";

namespace {

// The polls a new master awaits a reply for at the least.
std::atomic<int> g_defaultReplyPolls{ModbusSimplify::DefaultReplyPolls};
// What a drive may take to start its reply, beyond the wire time.
const int kTurnaroundMs = 20;
// The longest a reply may be late and still never be taken for another
// request's: a request without its reply holds the line this long. It grows
// to cover the lateness the master has seen (at most kMaxHorizonMs).
const int kAcceptLateMs = 2000;
const int kMaxHorizonMs = 10000;
// The first read of a link waits this long beyond the wire time.
const int kProbeLateMs = 1000;
// After this many requests in a row got nothing at all back (the first of
// them waited out the whole horizon), the drive is taken as gone: a request
// without reply then holds the line only for the lateness the drive has
// shown, at least kQuickWaitMs.
const int kQuickAfter = 2;
const int kQuickWaitMs = 300;
// Requests given up on whose replies are still looked for.
const int kGivenUpKept = 4;
// Bytes are one frame while they follow each other closer than this.
const int kQuietGapMs = 20;
// Replies remembered for the lateness the window allows.
const int kRecentReplies = 32;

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

// Length of the reply that answers a request (frame without CRC).
int expectedReplyLength(const QByteArray &request)
{
    if (request.size() < 2)
        return 0;
    if (quint8(request.at(1)) == ReadHoldingRegisters && request.size() >= 6)
        return 2 * be16(request, 4) + 5;
    return 8;
}

// Length of the frame that starts at `at`, by its header: 0 when the
// bytes there begin no frame the master knows, -1 when too few have come
// to tell.
int frameLength(const QByteArray &b, int at)
{
    const int left = b.size() - at;
    if (left < 2)
        return -1;
    const quint8 fc = quint8(b.at(at + 1));
    if (fc & 0x80)
        return 5;
    switch (fc) {
    case ReadHoldingRegisters:
        return left < 3 ? -1 : 5 + quint8(b.at(at + 2));
    case WriteSingleRegister:
    case WriteMultipleRegisters:
        return 8;
    default:
        return 0;
    }
}

struct Frame
{
    int at;
    int length;
};

// The whole frames (CRC right) in what came, in order; the bytes between
// them are noise. *need: the bytes the earliest frame still under way
// lacks (0 when none is), so that no more than it is read.
QList<Frame> framesIn(const QByteArray &b, int *need = nullptr)
{
    QList<Frame> frames;
    int wanted = 0;
    int at = 0;
    while (at < b.size()) {
        const int length = frameLength(b, at);
        if (length > 0 && at + length <= b.size() && crcMatches(b.mid(at, length))) {
            frames.append(Frame{at, length});
            at += length;
            continue;
        }
        if (wanted == 0 && length < 0)
            wanted = 3 - (b.size() - at);
        else if (wanted == 0 && length > 0 && at + length > b.size())
            wanted = at + length - b.size();
        ++at;
    }
    if (need)
        *need = qMax(0, wanted);
    return frames;
}

} // namespace

QString toSpacedHex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

ModbusSimplify::ModbusSimplify()
    : QObject(nullptr),
      m_serialPort(new CSerialPort),
      m_replyPolls(g_defaultReplyPolls.load())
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

void ModbusSimplify::setReplyPolls(int polls)
{
    m_replyPolls = qMax(1, polls);
}

void ModbusSimplify::setDefaultReplyPolls(int polls)
{
    g_defaultReplyPolls = qMax(1, polls);
}

int ModbusSimplify::defaultReplyPolls()
{
    return g_defaultReplyPolls;
}

void ModbusSimplify::interrupt()
{
    m_interrupted = true;
}

bool ModbusSimplify::Connect()
{
    QMutexLocker lock(&m_mutex);
    m_interrupted = false;
    if (m_serialPort && m_serialPort->isOpen()) {
        m_serialPort->clear(3);
        m_serialPort->clearError();
        m_serialPort->close();
    }
    delete m_serialPort;
    m_serialPort = new CSerialPort;
    // A new line: nothing sent on the old one can answer here, and what
    // the old drive's lateness taught does not hold for this one.
    m_pending.reset();
    m_givenUp.clear();
    m_echoLine = false;
    m_silentStreak = 0;
    m_lateReplies = 0;
    m_portLost = false;
    resetLateness();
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
    m_interrupted = false;
    if (m_serialPort) {
        m_serialPort->close();
        m_serialPort->clear(3);
        m_serialPort->clearError();
    }
    m_pending.reset();
    m_givenUp.clear();
    m_silentStreak = 0;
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

bool ModbusSimplify::replyMayStillCome()
{
    QMutexLocker lock(&m_mutex);
    return m_pending && m_clock.elapsed() < m_pending->sentAt + m_pending->baseMs + lineHoldMs();
}

int ModbusSimplify::lateReplies()
{
    QMutexLocker lock(&m_mutex);
    if (m_pending && m_serialPort && m_serialPort->isOpen() && m_serialPort->bytesAvailable() > 0)
        settleLine();
    return m_lateReplies;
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
    QMutexLocker lock(&m_mutex);
    if (!m_serialPort || !m_serialPort->isOpen()) {
        // Nothing goes out: the caller must not take this for a lost reply.
        *failure = QLatin1String(PortClosedMessage);
        return QByteArray();
    }
    if (m_interrupted) {
        *failure = QLatin1String(InterruptedMessage);
        return QByteArray();
    }
    if (m_portLost) {
        *failure = QLatin1String(PortLostMessage);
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
    // The operation's own clock: settle and window together stay within
    // the horizon plus one reply.
    QElapsedTimer operation;
    operation.start();

    const QByteArray plain = request;
    request.append(Crc16::crcBytes(request));
    const int baud = m_serialPort->baudRate();
    const int baseMs = replyWindowMs(baud, request.size(), expectedLength);

    m_serialPort->clearError();
    m_serialPort->clear(3);
    // At most one request unanswered: the earlier one's reply must have
    // come, or can no longer come, before this one goes out, or it could be
    // taken for this one's.
    if (!settleLine()) {
        *failure = QLatin1String(m_interrupted ? InterruptedMessage
                                 : m_giveWay ? StopFirstMessage : DriveSilentMessage);
        qDebug() << "not sent: the line did not settle after the request before";
        return QByteArray();
    }
    if (m_portLost) {
        *failure = QLatin1String(PortLostMessage);
        return QByteArray();
    }

    const int allowance = mode == Mode::Probe ? kProbeLateMs : m_lateMs.load();
    const qint64 operationMs = qint64(m_horizonMs) + baseMs;
    // The learnt lateness never stretches the window past the horizon, nor
    // the operation past the horizon plus this reply.
    const qint64 windowMs = qMax<qint64>(baseMs, qMin<qint64>(qint64(baseMs) + qMin(allowance, m_horizonMs.load()),
                                                              operationMs - operation.elapsed()));
    QThread::msleep(1);
    QElapsedTimer clock;
    clock.start();
    const bool written = m_serialPort->write(request.constData(), request.size());
    const qint64 sentAt = m_clock.elapsed();

    const QString sent = QStringLiteral("sendbytes:%1").arg(toSpacedHex(request));
    qDebug() << sent;
    emit send_modbus(sent);

    if (!written) {
        // Nothing (or only part of a frame, which no drive acts on) went
        // out: no reply to wait for.
        if (m_serialPort->hungUp()) {
            markPortLost();
            *failure = QLatin1String(PortLostMessage);
            qDebug() << "write failed: port lost";
        } else {
            *failure = QStringLiteral("write failed");
            qDebug() << "write failed";
        }
        qDebug() << "串口通信耗时" << double(counter.elapsedSeconds());
        return QByteArray();
    }

    QByteArray got;          // everything this window read (the echo dropped)
    int reads = 0;
    qint64 lastByteAt = -1;
    int need = 0;            // what a frame under way still lacks
    QList<Frame> frames;
    int answer = -1;         // the frame that answers this request
    qint64 answeredAt = -1;
    // On a line that echoes, our own request comes back first; at the probe
    // its coming shows that the line does.
    bool echoAhead = m_echoLine || mode == Mode::Probe;
    auto dropEcho = [&]() {
        if (!echoAhead)
            return;
        if (got.size() < request.size()) {
            if (!request.startsWith(got))
                echoAhead = false;
            return;
        }
        echoAhead = false;
        if (!got.startsWith(request))
            return;
        got.remove(0, request.size());
        if (!m_echoLine) {
            // An FC03 request never equals its reply: this is the line.
            m_echoLine = true;
            const QString line = QStringLiteral("echo:the line returns each request; its echo is dropped before the reply");
            qDebug() << line;
            emit send_modbus(line);
        }
    };
    // Right after a request given up on, its reply may still come in this
    // window, before this one's: listen to all of it, and take the last
    // answer.
    const bool atRisk = !m_givenUp.isEmpty() && mode != Mode::StreamStart;
    int answering = 0;
    auto examine = [&]() {
        frames = framesIn(got, &need);
        answer = -1;
        answering = 0;
        for (int i = 0; i < frames.size() && (answer < 0 || atRisk); ++i)
            if (answers(got.mid(frames.at(i).at, frames.at(i).length), plain)) {
                answer = i;
                ++answering;
            }
        if (answer >= 0 && answeredAt < 0)
            answeredAt = lastByteAt;
        if (answering > 1)
            answeredAt = lastByteAt;
    };
    auto done = [&]() { return answer >= 0 && !atRisk; };
    auto take = [&](int most) {
        char chunk[1024];
        const int n = m_serialPort->read(chunk, qBound(1, most, int(sizeof chunk)));
        if (n > 0) {
            got.append(chunk, n);
            lastByteAt = m_clock.elapsed();
            dropEcho();
            if (!echoAhead)
                examine();
        } else if (m_serialPort->hungUp()) {
            markPortLost();
        }
        return n;
    };
    // Take no more than the frame under way: what follows stays queued, so
    // a drive that starts streaming right after its reply loses no bytes.
    auto want = [&]() { return (echoAhead ? request.size() : 0) + (need > 0 ? need : expectedLength); };
    const int minReads = m_replyPolls;
    while (!done() && (reads < minReads || clock.elapsed() < windowMs) && !cut() && !m_portLost) {
        m_serialPort->waitForReadyRead(1);
        ++reads;
        take(want());
        if (done())
            break;   // no pause once the reply is whole
        QThread::msleep(1);
    }
    // At the window's end everything queued is read: the answer may wait
    // behind other bytes, and on a busy machine the last pause can be long.
    // (What is queued is finite: a line faster than these reads is no line
    // the tool offers.)
    for (int chunks = 0; chunks < 64 && !done() && !m_portLost && !cut() && take(1024) > 0; ++chunks) {
    }
    if (answer < 0 && need > 0) {
        // A frame under way when the window closed is still this request's
        // (nothing else is unanswered): let it finish, within a frame's time
        // however the line babbles, and within the operation's bound.
        QElapsedTimer quiet;
        quiet.start();
        QElapsedTimer extra;
        extra.start();
        while (answer < 0 && need > 0 && quiet.elapsed() < kQuietGapMs && extra.elapsed() < baseMs
               && operation.elapsed() < operationMs && !cut() && !m_portLost) {
            QThread::msleep(1);
            if (take(1024) > 0)
                quiet.restart();
        }
        if (answer >= 0)
            qDebug() << "reply completed after its window:" << toSpacedHex(got);
    }

    QByteArray reply = answer >= 0 ? got.mid(frames.at(answer).at, frames.at(answer).length) : got;
    // The log shows the reply as expected: the frame taken (or what came)
    // brought to the expected length.
    QByteArray logged = reply.left(expectedLength);
    if (logged.size() < expectedLength)
        logged.append(QByteArray(expectedLength - logged.size(), '\0'));
    const QString received = QStringLiteral("recvbytes:%1,尝试次数：%2").arg(toSpacedHex(logged)).arg(reads);
    qDebug() << received;
    emit send_modbus(received);

    if (mode == Mode::StreamStart) {
        // What follows belongs to the stream; the capture sorts it out.
        m_silentStreak = 0;
        m_givenUp.clear();
        qDebug() << "串口通信耗时" << double(counter.elapsedSeconds());
        return reply;
    }

    // Whole frames that answer nothing here end nothing and teach nothing.
    for (int i = 0; i < frames.size(); ++i)
        if (i != answer)
            qDebug() << "frame answering no request dropped:"
                     << toSpacedHex(got.mid(frames.at(i).at, frames.at(i).length));

    if (answer >= 0) {
        m_pending.reset();
        m_silentStreak = 0;
        for (int i = 1; atRisk && i < answering && !m_givenUp.isEmpty(); ++i)
            creditGivenUp();
        if (atRisk && answering == 1)
            m_givenUp.clear();   // the whole window held no other: those replies are lost
        learn(answeredAt - sentAt, baseMs);
    } else if (frames.isEmpty() && got.size() >= 2 && got.at(0) == plain.at(0)
               && (quint8(got.at(1)) & 0x7F) == quint8(plain.at(1))) {
        // This request's own reply, damaged on the line (a bit flipped, cut
        // short): the drive has answered, and will not again. The request
        // fails, and nothing is left unanswered.
        m_pending.reset();
        m_silentStreak = 0;
        qDebug() << "damaged reply:" << toSpacedHex(got);
    } else {
        // No answer to this request came (nothing, noise, a frame answering
        // something else): its reply may still be under way, and nothing
        // else goes out until it has come or can no longer come.
        m_pending = Pending{sentAt, baseMs, plain};
        if (got.isEmpty())
            ++m_silentStreak;
        else
            m_silentStreak = 0;
        // A frame that was no answer tells why the request failed.
        if (!frames.isEmpty())
            reply = got.mid(frames.first().at, frames.first().length);
    }

    qDebug() << "串口通信耗时" << double(counter.elapsedSeconds());
    return reply;
}

bool ModbusSimplify::answers(const QByteArray &frame, const QByteArray &request) const
{
    if (request.size() < 2)
        return false;
    const Modbus_RWType type = Modbus_RWType(quint8(request.at(1)));
    const QString why = judge(type, frame, request);
    // The drive's refusal of this request answers it as well, and so does
    // its echo of the write with the value it kept.
    return why.isEmpty() || why.startsWith(QLatin1String("exception"))
           || why.startsWith(QLatin1String(NotAppliedMessage));
}

void ModbusSimplify::markPortLost()
{
    if (!m_portLost.exchange(true)) {
        qDebug() << "port lost:" << m_portName;
        // The device is gone: its name may soon be another's (a pseudo-
        // terminal's number, an adapter plugged in again).
        if (m_serialPort)
            m_serialPort->releaseLock();
        emit portHungUp();
    }
}

int ModbusSimplify::seenLateMs() const
{
    int longest = 0;
    for (int ms : m_recent)
        longest = qMax(longest, ms);
    return longest + longest / 4 + kTurnaroundMs;
}

int ModbusSimplify::lineHoldMs() const
{
    if (m_silentStreak >= kQuickAfter)
        return qMin(m_horizonMs.load(), qMax(kQuickWaitMs, seenLateMs()));
    return m_horizonMs;
}

bool ModbusSimplify::settleLine()
{
    while (!m_givenUp.isEmpty() && m_clock.elapsed() - m_givenUp.first().sentAt > 2 * kMaxHorizonMs)
        m_givenUp.removeFirst();
    if (const Qt::HANDLE stop = m_giveWay) {
        if (stop != QThread::currentThreadId())
            return false;
        // The stop goes out now; a reply still due for the one before is
        // one given up on.
        if (m_pending)
            giveUpPending();
        return true;
    }
    if (!m_pending) {
        // Nothing can still be answered: whatever waits in the queue is a
        // stray (the end of a stream, noise, a reply later than any accepted).
        dropUntilQuiet(QStringLiteral("stray bytes"));
        return true;
    }
    QByteArray late;
    qint64 lastByteAt = -1;
    for (;;) {
        if (cut() || m_giveWay)
            return false;
        const QByteArray chunk = m_serialPort->readAll();
        const qint64 now = m_clock.elapsed();
        if (chunk.isEmpty() && m_serialPort->hungUp()) {
            markPortLost();
            m_pending.reset();
            return true;   // the caller fails it unsent
        }
        if (!chunk.isEmpty()) {
            late.append(chunk);
            lastByteAt = now;
            m_silentStreak = 0;
            const QList<Frame> frames = framesIn(late);
            for (const Frame &f : frames) {
                const QByteArray frame = late.mid(f.at, f.length);
                if (!answers(frame, m_pending->request)) {
                    // Another slave's, another function's: it ends nothing.
                    qDebug() << "frame answering no request dropped:" << toSpacedHex(frame);
                    continue;
                }
                qDebug() << "late reply dropped:" << toSpacedHex(frame) << "after"
                         << lastByteAt - m_pending->sentAt << "ms";
                ++m_lateReplies;
                learn(lastByteAt - m_pending->sentAt, m_pending->baseMs);
                m_pending.reset();
                // Let what belongs to that frame (noise, the rest of a
                // burst) go too.
                dropUntilQuiet(QStringLiteral("bytes after a late reply"), true);
                return true;
            }
            if (!frames.isEmpty())
                late = late.mid(frames.last().at + frames.last().length);
            // Only the tail of a babble can still begin a frame.
            if (late.size() > 1024)
                late = late.right(512);
        }
        const qint64 deadline = m_pending->sentAt + m_pending->baseMs + lineHoldMs();
        if (now >= deadline) {
            const qint64 since = now - m_pending->sentAt;
            giveUpPending();
            if (lastByteAt >= 0 && now - lastByteAt < kQuietGapMs) {
                // The line never fell quiet for it: give that reply up and
                // free the link, but do not send into the babble.
                qDebug() << "line not quiet for" << since << "ms; request not sent";
                return false;
            }
            // Quiet as long as any reply may be late: it is lost.
            qDebug() << "reply lost; line quiet for" << since << "ms";
            return true;
        }
        if (chunk.isEmpty())
            QThread::msleep(1);
    }
}

void ModbusSimplify::giveUpPending()
{
    m_givenUp.append(*m_pending);
    while (m_givenUp.size() > kGivenUpKept)
        m_givenUp.removeFirst();
    m_pending.reset();
}

void ModbusSimplify::creditGivenUp()
{
    // Counted, but it teaches no lateness: only a frame that answers the one
    // unanswered request does (it may be the reply of another given up on).
    ++m_lateReplies;
    m_givenUp.removeFirst();
}

void ModbusSimplify::dropUntilQuiet(const QString &what, bool gap)
{
    QByteArray dropped;
    QElapsedTimer quiet;
    quiet.start();
    QElapsedTimer total;
    total.start();
    // A peer that never stops sending must not keep the master from it.
    while (total.elapsed() < kQuietGapMs * 4 && !cut() && !m_giveWay) {
        const QByteArray chunk = m_serialPort->readAll();
        if (!chunk.isEmpty()) {
            dropped.append(chunk);
            quiet.restart();
        } else if (m_serialPort->hungUp()) {
            markPortLost();
            break;
        } else if ((dropped.isEmpty() && !gap) || quiet.elapsed() >= kQuietGapMs) {
            break;
        }
        QThread::msleep(1);
    }
    // Nothing here answers a request: it teaches no lateness.
    if (!dropped.isEmpty())
        qDebug() << "dropped" << what << toSpacedHex(dropped);
}

void ModbusSimplify::learn(qint64 replyMs, int baseMs)
{
    m_recent.append(int(qBound<qint64>(0, replyMs, kMaxHorizonMs)));
    while (m_recent.size() > kRecentReplies)
        m_recent.removeFirst();
    int longest = 0;
    for (int ms : m_recent)
        longest = qMax(longest, ms);
    // Twice the longest recent lateness: a drive whose lateness spreads
    // seldom goes past it.
    const int allowance = qBound(0, 2 * longest + kTurnaroundMs - baseMs, kMaxHorizonMs);
    if (allowance > m_lateMs)
        qDebug() << "reply window grows by" << allowance << "ms";
    m_lateMs = allowance;
    // Never shorter than the lateness seen lately: such a reply must not
    // come in another request's window. It comes back down as the replies
    // that came in time push the late ones out.
    // It covers the window too, so that the operation's bound (horizon
    // plus one reply) never cuts the window the drive's lateness needs.
    const int horizon = qBound(kAcceptLateMs, qMax(seenLateMs(), 2 * longest + kTurnaroundMs), kMaxHorizonMs);
    if (horizon != m_horizonMs)
        qDebug() << "replies may be" << horizon << "ms late";
    m_horizonMs = horizon;
}

void ModbusSimplify::resetLateness()
{
    m_recent.clear();
    m_lateMs = 0;
    m_horizonMs = kAcceptLateMs;
}

QString ModbusSimplify::judge(Modbus_RWType type, const QByteArray &reply, const QByteArray &request) const
{
    const quint8 slave = quint8(m_slaveId & 0xFF);
    const int expected = request.isEmpty() ? 0 : expectedReplyLength(request);

    QString why;
    if (reply.isEmpty()) {
        why = QLatin1String(NoReplyMessage);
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
    } else if (type == WriteSingleRegister && request.size() >= 6 && be16(reply, 4) != be16(request, 4)) {
        // The drive answered this write with the value it kept (it refused
        // or clamped the one sent): done, but not as asked.
        why = QStringLiteral("%1: the drive holds %2").arg(QLatin1String(NotAppliedMessage)).arg(be16(reply, 4));
    } else if (type == WriteMultipleRegisters && request.size() >= 6 && be16(reply, 4) != be16(request, 4)) {
        why = QStringLiteral("wrong count");
    }
    return why;
}

ModbusResult ModbusSimplify::Parsing(Modbus_RWType type, QByteArray reply, QByteArray request)
{
    ModbusResult result;
    // The port has no error text of its own (CSerialPort::errorString is
    // always empty); it is not touched here, outside the lock.
    result.msg = QString();

    const int expected = request.isEmpty() ? 0 : expectedReplyLength(request);
    const QString why = judge(type, reply, request);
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

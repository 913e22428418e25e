#ifndef MODBUSSIMPLIFY_H
#define MODBUSSIMPLIFY_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>

#include <atomic>

#include "ModbusResult.h"

class CSerialPort;

// Lower-case hexadecimal, one blank between bytes ("01 03 00 10").
QString toSpacedHex(const QByteArray &bytes);

// Modbus RTU master over CSerialPort: functions 0x03, 0x06 and 0x10. Each
// request-and-reply exchange holds the link, so callers on any thread never
// interleave on the line.
//
// A reply is awaited for at least 51 polls and at least the time it needs on
// the wire at the port's baud rate (replyWindowMs), plus what the master has
// learnt of how late the drive answers. After an exchange that got no reply
// of its own the master drains the line until it has been quiet for the
// quiet time, so that a late reply is dropped instead of being read as the
// answer to the next request.
//
// Learning: every reply that comes late (during a drain, or in another
// exchange's window) is matched to the oldest unanswered request of its form,
// and the window and quiet time grow to cover that lateness (at most
// kMaxLateMs more); replies in time shrink them back slowly. A reply that has
// the form of an earlier unanswered request's reply is taken only once the
// line has stayed quiet as long as that earlier reply would be late: a second
// reply in that time shows that the first one was the earlier request's.
class ModbusSimplify : public QObject
{
    Q_OBJECT
public:
    explicit ModbusSimplify();
    ~ModbusSimplify() override;

signals:
    // One frame log line ("sendbytes:..." / "recvbytes:...,尝试次数：n").
    void send_modbus(QString);

public slots:
    void setPortName(QString name);
    void setBaudrate(int baud);
    void setSlaveId(quint16 id);

    bool Connect();
    bool Disconnect();

    ModbusResult read(quint16 address, quint16 count);
    ModbusResult write16(quint16 address, int value);
    ModbusResult write32(quint16 address, int value);
    // A read that waits the longest reply window, and takes the time its
    // reply needed as how late the drive answers: the first read of a link,
    // when nothing is known of the drive yet.
    ModbusResult probe(quint16 address, quint16 count);
    // The write that makes the drive start streaming (continuous capture).
    // Whatever follows it on the line belongs to the stream: a reply that is
    // late, corrupt or missing leaves nothing pending and nothing drained.
    // When the reply was not taken, the result's bytes hold what this
    // exchange read off the line (part of the reply, or of the stream), for
    // the capture to put in front of what it reads next.
    ModbusResult startStream(quint16 address, int value);

    // Whatever the port holds, up to 1024 bytes, no framing. Waits only for
    // an exchange or a connect in progress.
    QByteArray ReadBytes();

    // Acceptance of the last decoded reply (true before any exchange).
    bool connectState();

    // Why the last Connect could not open the port: the system's error
    // number (0 after an open that worked).
    int openError();
    // How much longer than the wire time the master now waits for a reply,
    // from the lateness of the drive's replies (0 for a drive in time).
    int lateAllowanceMs();

public:
    // The failure of an exchange that found the port closed: nothing was sent.
    static const char *const PortClosedMessage;

    // The lock every exchange, connect and stream read holds. It is
    // recursive: a caller that must decide and exchange in one go (the status
    // poller checking the busy flag) holds it around its own exchanges.
    QRecursiveMutex *link() { return &m_mutex; }

private slots:
    // Request without CRC.
    QByteArray Generate(Modbus_RWType type, quint16 address, int value, int count);
    // Sends the request (CRC appended) and returns the reply bytes received,
    // at most expectedLength of them.
    QByteArray Execute(QByteArray request, int expectedLength);
    // Decodes a reply; request is the frame without CRC that it answers.
    ModbusResult Parsing(Modbus_RWType type, QByteArray reply, QByteArray request);

private:
    // How long an exchange waits for its reply at a baud rate: the request's
    // and the reply's bytes at 10 bits each, the 3.5-character gaps before
    // and after the request, and the drive's turnaround allowance. The
    // window is never shorter than 51 polls, whatever this gives.
    static int replyWindowMs(int baud, int requestBytes, int replyBytes);

    enum class Mode { Normal, Probe, StreamStart };
    ModbusResult transact(Modbus_RWType type, const QByteArray &request, int expectedLength,
                          Mode mode = Mode::Normal);
    // Execute's work; *failure names a request that never went out ("write
    // failed", "no slave address"), and is left alone otherwise. `probing`
    // waits the longest window (see probe).
    QByteArray exchange(QByteArray request, int expectedLength, QString *failure,
                        Mode mode = Mode::Normal);

    // A request that got no reply of its own; its reply may still come.
    struct Unanswered
    {
        QByteArray form; // what tells its reply from others' (see replyForm)
        qint64 sentAt;   // m_clock time
    };
    // Reads what arrives until the line has been quiet for the quiet time,
    // matching the replies in it (after `pending`, bytes already received)
    // to unanswered requests (mutex held).
    void drainLate(QByteArray pending, int baseMs, int windowMs);
    // The reply has the form of an earlier unanswered request's: waits as
    // long as that one's reply would be late. Returns the reply to take
    // (a later one when a second came); *replyAt is when it arrived.
    QByteArray confirmReply(QByteArray reply, int baseMs, qint64 *replyAt);
    // Complete frames (CRC right) at the front of *bytes, taken out with the
    // garbage between them; an incomplete frame at the end stays, unless
    // `atEnd`, when everything goes.
    static QList<QByteArray> takeFrames(QByteArray *bytes, bool atEnd);
    // Takes the frames as late replies to unanswered requests; when
    // `measured`, their arrival now tells how late the drive answers.
    void matchLateFrames(const QList<QByteArray> &frames, int baseMs, bool measured);
    // The oldest unanswered request whose reply has this frame's form; -1
    // when none.
    int unansweredFor(const QByteArray &frame) const;
    // Lateness learning: a reply `lateMs` after its request.
    int allowanceFor(qint64 lateMs, int baseMs) const;
    void learnInTime(qint64 replyMs, int baseMs);
    void learnLate(qint64 lateMs, int baseMs);
    // Requests whose reply can no longer come: the line has been silent
    // for kForgetMs since they were sent.
    void forgetLostReplies();

    std::atomic<quint16> m_slaveId{1};
    CSerialPort *m_serialPort = nullptr;
    QString m_portName;
    int m_baudrate = 9600;
    std::atomic<bool> m_connectState{true};
    std::atomic<int> m_openError{0};
    QRecursiveMutex m_mutex;

    // Lateness of the drive (mutex held for all of these).
    QElapsedTimer m_clock;
    std::atomic<int> m_lateMs{0};
    qint64 m_lastByteAt = -1;
    QList<Unanswered> m_unanswered;
};

#endif // MODBUSSIMPLIFY_H

#ifndef MODBUSSIMPLIFY_H
#define MODBUSSIMPLIFY_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>

#include <atomic>
#include <optional>

#include "ModbusResult.h"

class CSerialPort;

// Lower-case hexadecimal, one blank between bytes ("01 03 00 10").
QString toSpacedHex(const QByteArray &bytes);

// Modbus RTU master over CSerialPort: functions 0x03, 0x06 and 0x10. Each
// request-and-reply exchange holds the link, so callers on any thread never
// interleave on the line.
//
// At most one request is ever unanswered. A reply is awaited for at least
// replyPolls() polls and at least the time it needs on the wire at the
// port's baud rate (replyWindowMs), plus what the master has learnt of how
// late the drive answers. Only a whole frame (CRC right) that answers this
// very request (slave, function or its exception, byte count; for a write
// the address and count it echoes) ends a wait; any other frame is dropped
// and logged, and bytes around it are noise. An FC06 echo of the right
// address with another value is the drive's answer too: the write was not
// applied as asked, and the exchange fails at once.
// A request whose window brought only its own reply damaged (its slave and
// function, then a bad CRC or a cut) has been answered, and failed. One whose
// window brought no answer stays unanswered: the next one
// goes out only once that request's own late reply has come (it is dropped,
// and teaches the lateness) or the line has been quiet for the horizon, the
// longest lateness accepted (2 s, or more while the drive has lately been
// seen that late; it comes back down as replies come in time). No
// operation, settle and window together, lasts longer than the horizon
// plus one reply: a line that never falls quiet fails the waiting request
// unsent and frees the link. After two requests in a row got nothing at
// all back, the drive is taken as gone: the wait after each further one is
// only the lateness the drive has shown (at least kQuickWaitMs), so a drive
// that is back is found at the next request, and one that is gone costs
// little. A line that echoes the master's own requests (found at the probe)
// has each request's echo dropped before the reply is looked for.
class ModbusSimplify : public QObject
{
    Q_OBJECT
public:
    explicit ModbusSimplify();
    ~ModbusSimplify() override;

signals:
    // One frame log line ("sendbytes:..." / "recvbytes:...,尝试次数：n").
    void send_modbus(QString);
    // The port hung up (see portLost), emitted once on the exchange's thread.
    void portHungUp();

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

    // Ends the exchange under way at once and fails every later one unsent,
    // without touching the line, until the next Connect or Disconnect: a
    // disconnect clicked in the window must not wait out a silent drive.
    // Any thread; takes no lock.
    void interrupt();
    bool interrupted() const { return m_interrupted; }
    // A stop goes first: while a thread is given, exchanges on every other
    // thread stop waiting for the line (settle, drain) and fail unsent with
    // StopFirstMessage, and the exchange on that thread skips the settle (it
    // takes only a frame that answers it). A request on the wire ends first.
    // Null ends it. Any thread; takes no lock.
    void giveWay(Qt::HANDLE stopThread) { m_giveWay = stopThread; }

    // The port hung up (a write or read failed as on a line that is gone):
    // every request fails unsent until the next Connect. Any thread.
    bool portLost() const { return m_portLost; }

    // Acceptance of the last decoded reply (true before any exchange).
    bool connectState();

    // Why the last Connect could not open the port: the system's error
    // number (0 after an open that worked).
    int openError();
    // Whether a request sent without its reply may still be answered: until
    // then the next request waits for the line.
    bool replyMayStillCome();
    // Replies that came only after their request had been reported as
    // unanswered, since the link was made: the drive answered, later than
    // the window. A reply that waits on the line now is taken in first.
    int lateReplies();
    // How much longer than the wire time the master now waits for a reply,
    // from the lateness of the drive's replies (0 for a drive in time).
    int lateAllowanceMs();
    // How late a reply may come and still be told from the next request's:
    // a request without reply holds the line this long (2 s at least; more
    // while the drive has lately been seen that late).
    int horizonMs() const { return m_horizonMs; }

public:
    // Polls of the receive queue, 1 ms apart, that a reply is awaited at the
    // least (DefaultReplyPolls in the program). The window still ends at
    // once when the reply is whole. Any thread; takes effect at the next
    // request.
    void setReplyPolls(int polls);
    int replyPolls() const { return m_replyPolls; }

public:
    // The polls a master made from now on starts with: a program whose
    // machine may hold the drive's reply back longer than the program's
    // window (a test run on a loaded machine) sets a wider one before it
    // makes its devices.
    static void setDefaultReplyPolls(int polls);
    static int defaultReplyPolls();

public:
    // The program's window: polls of 1 ms a reply is awaited at the least.
    static const int DefaultReplyPolls = 51;

    // The failure of an exchange that found the port closed: nothing was sent.
    static const char *const PortClosedMessage;
    // The failure of a request not sent because the link is being closed.
    static const char *const InterruptedMessage;
    // The failure of a request held back because the line never fell quiet
    // for an earlier one's reply (it babbled past the horizon): nothing was
    // sent, and the link is free again.
    static const char *const DriveSilentMessage;
    // The failure of a request whose bytes could not be written because the
    // port hung up (or had before): nothing went to the drive.
    static const char *const PortLostMessage;
    // The failure of a request a stop went ahead of (giveWay): not sent.
    static const char *const StopFirstMessage;
    // The start of the failure of a write the drive answered with another
    // value than the one sent: it did not apply the write as asked.
    static const char *const NotAppliedMessage;
    // The failure of a request the drive sent nothing back for.
    static const char *const NoReplyMessage;
    // Whether the line returns the master's own requests (seen at the probe).
    bool echoLine() const { return m_echoLine; }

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
    // Why a reply does not answer the request (frame without CRC); empty
    // when it does.
    QString judge(Modbus_RWType type, const QByteArray &reply, const QByteArray &request) const;
    // Whether a whole frame is this request's answer (a refusal included).
    bool answers(const QByteArray &frame, const QByteArray &request) const;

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

    // Waits until no earlier request's reply can still come (mutex held):
    // the one in flight has been answered (its reply is dropped) or the line
    // has been quiet past its horizon. False when the line babbled all that
    // time (the one in flight is given up, the link is free) or the link is
    // interrupted: the request must not go out.
    bool settleLine();
    // The unanswered request is given up on: its reply may still come (it
    // is looked for among the latest few), but nothing waits for it now.
    void giveUpPending();
    // Whether a wait should end now (the link is being closed).
    bool cut() const { return m_interrupted; }
    // How long a request without any reply holds the line now.
    int lineHoldMs() const;
    // The lateness of the recent replies, with a margin.
    int seenLateMs() const;
    // Reads and drops what arrives until the line is quiet (mutex held);
    // `gap`: wait for a quiet gap even when nothing is there yet.
    void dropUntilQuiet(const QString &what, bool gap = false);
    // A reply to the oldest request given up on came (before this one's in
    // a window): it is counted as late, and teaches nothing.
    void creditGivenUp();
    // A reply replyMs after its request (only a frame that answers it): the
    // window and horizon follow.
    void learn(qint64 replyMs, int baseMs);
    void markPortLost();
    // Starts the lateness afresh (a new line).
    void resetLateness();

    std::atomic<quint16> m_slaveId{1};
    CSerialPort *m_serialPort = nullptr;
    QString m_portName;
    int m_baudrate = 9600;
    std::atomic<bool> m_connectState{true};
    std::atomic<bool> m_interrupted{false};
    std::atomic<Qt::HANDLE> m_giveWay{nullptr};
    std::atomic<int> m_openError{0};
    std::atomic<bool> m_portLost{false};
    std::atomic<int> m_replyPolls{DefaultReplyPolls};
    QRecursiveMutex m_mutex;

    // Lateness of the drive (mutex held for all but the atomics).
    struct Pending
    {
        qint64 sentAt;      // m_clock time
        int baseMs;         // its window without the learnt allowance
        QByteArray request; // the frame without CRC, to know its reply by
    };
    QElapsedTimer m_clock;
    std::atomic<int> m_lateMs{0};
    std::atomic<int> m_horizonMs{2000};
    int m_lateReplies = 0;
    std::optional<Pending> m_pending;   // the one request without its reply
    // Requests given up on at the horizon, oldest first (a few at most): the
    // window after one listens to all of itself, since a reply later than
    // the horizon comes before its own answer.
    QList<Pending> m_givenUp;
    std::atomic<bool> m_echoLine{false}; // the line returns our requests
    int m_silentStreak = 0;             // requests in a row that got nothing back
    QList<int> m_recent;                // lateness of the latest replies, ms
};

#endif // MODBUSSIMPLIFY_H

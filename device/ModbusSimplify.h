#ifndef MODBUSSIMPLIFY_H
#define MODBUSSIMPLIFY_H

#include <QByteArray>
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
// the wire at the port's baud rate (replyWindowMs). After an exchange that
// got no complete, valid reply the master drains the line until it has been
// quiet for quietTimeMs, so that a late reply is dropped instead of being
// read as the answer to the next request.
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

    // Whatever the port holds, up to 1024 bytes, no framing. Waits only for
    // an exchange or a connect in progress.
    QByteArray ReadBytes();

    // Acceptance of the last decoded reply (true before any exchange).
    bool connectState();

public:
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
    // How long the line must stay silent after a failed exchange.
    static int quietTimeMs(int baud, int requestBytes, int replyBytes);

    ModbusResult transact(Modbus_RWType type, const QByteArray &request, int expectedLength);
    // Execute's work; *failure names a request that never went out ("write
    // failed", "no slave address"), and is left alone otherwise.
    QByteArray exchange(QByteArray request, int expectedLength, QString *failure);
    // Reads and drops what arrives until the line has been quiet for
    // quietMs, or at most boundMs in all (mutex held).
    void drainUntilQuiet(int quietMs, int boundMs);

    std::atomic<quint16> m_slaveId{1};
    CSerialPort *m_serialPort = nullptr;
    QString m_portName;
    int m_baudrate = 9600;
    std::atomic<bool> m_connectState{true};
    QRecursiveMutex m_mutex;
};

#endif // MODBUSSIMPLIFY_H

#ifndef MODBUSSIMPLIFY_H
#define MODBUSSIMPLIFY_H

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>

#include "ModbusResult.h"

class CSerialPort;

// Lower-case hexadecimal, one blank between bytes ("01 03 00 10").
QString toSpacedHex(const QByteArray &bytes);

// Modbus RTU master over CSerialPort: functions 0x03, 0x06 and 0x10. Each
// request-and-reply exchange holds the mutex, so callers on any thread never
// interleave on the line.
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

private slots:
    // Request without CRC.
    QByteArray Generate(Modbus_RWType type, quint16 address, int value, int count);
    // Sends the request (CRC appended) and returns the reply bytes received,
    // at most expectedLength of them.
    QByteArray Execute(QByteArray request, int expectedLength);
    // Decodes a reply; request is the frame without CRC that it answers.
    ModbusResult Parsing(Modbus_RWType type, QByteArray reply, QByteArray request);

private:
    ModbusResult transact(Modbus_RWType type, const QByteArray &request, int expectedLength);

    std::atomic<quint16> m_slaveId{1};
    CSerialPort *m_serialPort = nullptr;
    QString m_portName;
    int m_baudrate = 9600;
    std::atomic<bool> m_connectState{true};
    QMutex m_mutex;
};

#endif // MODBUSSIMPLIFY_H

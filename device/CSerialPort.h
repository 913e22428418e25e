#ifndef CSERIALPORT_H
#define CSERIALPORT_H

#include <QByteArray>
#include <QObject>
#include <QString>

#include "SerialDevice.h"

// Thin synchronous serial port used by the Modbus master. The interface
// follows Qt's serial port class, but only the operations the master needs do
// anything; the rest are there so the master can call them.
class CSerialPort : public QObject
{
    Q_OBJECT
public:
    CSerialPort();
    // Parity and stop bits are taken as codes (parity 0 none, 1 odd, 2 even,
    // 3 mark, 4 space; stop bits 0 one, 1 one and a half, 2 two).
    CSerialPort(const QString &name, int baudRate, int dataBits, int parity, int stopBits);
    ~CSerialPort() override;

    void setPortName(const QString &name);
    QString portName() const { return m_portName; }
    void setBaudRate(int baud, int directions = 3);
    void setDataBits(int bits);
    void setParity(int parity);
    // 1 one stop bit, 2 two, 3 one and a half; other values change nothing.
    void setStopBits(int stopBits);
    void setFlowControl(int flow);

    int baudRate() const { return m_baudRate; }
    int dataBits() const { return m_dataBits; }
    int parity() const { return m_parity; }
    int stopBits() const { return m_stopBits; }

    bool open(int mode = 3);
    bool isOpen() const;
    // The system's error number of the last open that failed (0 after one
    // that worked); EINVAL when the line settings were refused.
    int openError() const { return m_openError; }
    void close();

    // Returns at once with what has arrived (at most maxLen bytes).
    int read(char *data, int maxLen);
    // Up to 1024 bytes of what has arrived; the rest stays queued.
    QByteArray readAll();
    // Bytes received and not read yet (0 when closed).
    int bytesAvailable() const;
    // Returns when the bytes have been written.
    bool write(const char *data, int len);
    void write(const QByteArray &bytes);

    // The device is gone: the last read or write failed as on a hung-up
    // line (EIO and the like).
    bool hungUp() const { return SerialDevice::isHangUp(m_handle.ioError()); }
    // Gives up the lock file of a device that hung up; the port stays open
    // until it is closed.
    void releaseLock() { m_handle.releaseLock(); }

    void clear(int directions = 3);
    void clearError();
    int error() const;
    QString errorString() const;
    bool waitForReadyRead(int msecs);

private:
    SerialDevice m_handle;
    qint32 m_baudRate = 9600;
    quint8 m_dataBits = 8;
    quint8 m_parity = SerialDevice::NoParity;
    quint8 m_stopBits = SerialDevice::OneStop;
    bool m_isOpen = false;
    int m_openError = 0;
    QString m_portName;
};

#endif // CSERIALPORT_H

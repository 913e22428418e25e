/*
 * Wraps a SerialDevice handle behind a Qt-style serial port interface. The setters only store the
 * line settings, and open() applies them to the handle, so a change made while the port is open
 * takes effect at the next open. Reads and writes first check the handle's line errors; when any
 * are pending, they purge the affected direction before going on.
 */
#include "CSerialPort.h"

#include <sys/ioctl.h>

#include <QVector>

#include <cerrno>
#include <cstring>

CSerialPort::CSerialPort()
    : QObject(nullptr)
{
}

CSerialPort::CSerialPort(const QString &name, int baudRate, int dataBits, int parity, int stopBits)
    : QObject(nullptr),
      m_baudRate(baudRate),
      m_dataBits(quint8(dataBits)),
      m_parity(quint8(parity)),
      m_stopBits(quint8(stopBits)),
      m_portName(name)
{
}

CSerialPort::~CSerialPort()
{
    // An open descriptor left behind would keep the device locked for good.
    close();
}

void CSerialPort::setPortName(const QString &name)
{
    m_portName = name;
}

void CSerialPort::setBaudRate(int baud, int directions)
{
    Q_UNUSED(directions)
    m_baudRate = baud;
}

void CSerialPort::setDataBits(int bits)
{
    m_dataBits = quint8(bits);
}

void CSerialPort::setParity(int parity)
{
    m_parity = quint8(parity);
}

// Unlike the constructor, which stores a code as given, this maps a count: setStopBits(2) stores
// TwoStop.
void CSerialPort::setStopBits(int stopBits)
{
    switch (stopBits) {
    case 1: m_stopBits = SerialDevice::OneStop; break;
    case 2: m_stopBits = SerialDevice::TwoStop; break;
    case 3: m_stopBits = SerialDevice::OneAndHalfStop; break;
    default: break;
    }
}

void CSerialPort::setFlowControl(int flow)
{
    Q_UNUSED(flow)
}

bool CSerialPort::open(int mode)
{
    Q_UNUSED(mode)
    if (m_isOpen)
        close();
    m_openError = 0;
    if (!m_handle.open(m_portName)) {
        m_openError = m_handle.openError();
        return false;
    }
    // Refused settings close the handle again, so no half-configured descriptor stays open, and
    // the failure is reported as EINVAL.
    if (!m_handle.setLineSettings(m_baudRate, m_dataBits, m_parity, m_stopBits)) {
        m_handle.close();
        m_openError = EINVAL;
        return false;
    }
    // Both directions are emptied so that bytes queued before this open are not taken for a reply.
    m_handle.purge(SerialDevice::TxAbort | SerialDevice::TxClear | SerialDevice::RxClear);
    int mask = 0;
    m_handle.clearErrors(&mask); // start counting line errors from here
    m_isOpen = true;
    return true;
}

bool CSerialPort::isOpen() const
{
    return m_isOpen;
}

void CSerialPort::close()
{
    m_isOpen = false;
    if (m_handle.isOpen())
        m_handle.close();
}

int CSerialPort::read(char *data, int maxLen)
{
    if (!m_handle.isOpen() || !data || maxLen <= 0)
        return 0;
    int mask = 0;
    // Bytes that came in around a line error are thrown away rather than handed on.
    if (m_handle.clearErrors(&mask) && mask != 0)
        m_handle.purge(SerialDevice::RxAbort | SerialDevice::RxClear);
    QVector<char> scratch(maxLen);
    const int n = m_handle.read(scratch.data(), maxLen);
    // A failed read and an empty line both return 0; a hang-up shows only through hungUp().
    if (n <= 0)
        return 0;
    memcpy(data, scratch.constData(), size_t(n));
    return n;
}

int CSerialPort::bytesAvailable() const
{
    int n = 0;
    // FIONREAD asks the kernel how many bytes have been received; a failing ioctl also gives 0.
    if (!m_handle.isOpen() || ::ioctl(m_handle.handle(), FIONREAD, &n) != 0)
        return 0;
    return n;
}

QByteArray CSerialPort::readAll()
{
    // read returns 0 on failure, so in that case this yields an empty array.
    char buffer[1024] = {};
    const int n = read(buffer, int(sizeof buffer));
    return QByteArray(buffer, n);
}

bool CSerialPort::write(const char *data, int len)
{
    if (!m_handle.isOpen())
        return false;
    int mask = 0;
    if (m_handle.clearErrors(&mask) && mask != 0)
        m_handle.purge(SerialDevice::TxAbort | SerialDevice::TxClear);
    return m_handle.write(data, len);
}

void CSerialPort::write(const QByteArray &bytes)
{
    write(bytes.constData(), bytes.size());
}

void CSerialPort::clear(int directions)
{
    Q_UNUSED(directions)
}

void CSerialPort::clearError()
{
}

int CSerialPort::error() const
{
    return 0;
}

QString CSerialPort::errorString() const
{
    return QString();
}

bool CSerialPort::waitForReadyRead(int msecs)
{
    Q_UNUSED(msecs)
    return true;
}

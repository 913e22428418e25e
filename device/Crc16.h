#ifndef CRC16_H
#define CRC16_H

#include <QByteArray>

// CRC-16/MODBUS (init 0xFFFF, reflected polynomial 0xA001, no final XOR).
class Crc16
{
public:
    // The two CRC bytes as they go on the wire: low byte first.
    static QByteArray crcBytes(const QByteArray &bytes);
    // The CRC as a number; -1 for an empty array.
    static int crc(const QByteArray &bytes);
};

#endif // CRC16_H

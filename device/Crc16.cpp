/*
 * Computes the Modbus CRC with a 256-entry table built once on first use, and returns it as the
 * two trailing frame bytes or as a number.
 */
#include "Crc16.h"

#include <array>

namespace {

std::array<quint16, 256> makeTable()
{
    std::array<quint16, 256> table{};
    for (int i = 0; i < 256; ++i) {
        quint16 c = quint16(i);
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? quint16((c >> 1) ^ 0xA001) : quint16(c >> 1);
        table[size_t(i)] = c;
    }
    return table;
}

quint16 compute(const QByteArray &bytes)
{
    static const std::array<quint16, 256> table = makeTable();
    quint16 crc = 0xFFFF;
    for (char ch : bytes)
        crc = quint16((crc >> 8) ^ table[(crc ^ quint8(ch)) & 0xFF]);
    return crc;
}

} // namespace

QByteArray Crc16::crcBytes(const QByteArray &bytes)
{
    const quint16 crc = compute(bytes);
    QByteArray out(2, '\0');
    out[0] = char(crc & 0xFF);
    out[1] = char(crc >> 8);
    return out;
}

int Crc16::crc(const QByteArray &bytes)
{
    // Without this check, compute would return its starting value 0xFFFF, which could pass for a
    // real CRC.
    if (bytes.isEmpty())
        return -1;
    return compute(bytes);
}

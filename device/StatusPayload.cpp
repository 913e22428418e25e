/*
 * Reads big-endian register fields from the status bytes and gives the range of each decoding.
 * S16Div8 and U16Div100 are the S16 and U16 limits after the same truncating division.
 */
#include "StatusPayload.h"

#include <limits>

const StatusPayload::Range StatusPayload::U16 = {0, 65535};
const StatusPayload::Range StatusPayload::S16 = {-32768, 32767};
const StatusPayload::Range StatusPayload::S32 = {std::numeric_limits<qint32>::min(),
                                                 std::numeric_limits<qint32>::max()};
const StatusPayload::Range StatusPayload::S16Div8 = {-32768 / 8, 32767 / 8};
const StatusPayload::Range StatusPayload::U16Div100 = {0, 65535 / 100};

quint32 StatusPayload::field(const QByteArray &bytes, int offset, int length)
{
    quint32 v = 0;
    // Each byte shifts in below the ones before it: 0x12 0x34 gives 0x1234.
    for (int i = offset; i < offset + length && i < bytes.size(); ++i)
        v = (v << 8) | quint8(bytes.at(i));
    return v;
}

int StatusPayload::u16(const QByteArray &bytes, int offset)
{
    return int(field(bytes, offset, 2));
}

int StatusPayload::s16(const QByteArray &bytes, int offset)
{
    return int(qint16(quint16(field(bytes, offset, 2))));
}

qint32 StatusPayload::s32(const QByteArray &bytes, int offset)
{
    return qint32(field(bytes, offset, 4));
}

qint32 StatusPayload::difference(qint32 a, qint32 b)
{
    // The subtraction is done unsigned, so it wraps instead of overflowing: difference of
    // INT32_MIN and 1 gives INT32_MAX.
    return qint32(quint32(a) - quint32(b));
}

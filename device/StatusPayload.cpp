#include "StatusPayload.h"

quint32 StatusPayload::field(const QByteArray &bytes, int offset, int length)
{
    quint32 v = 0;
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
    return qint32(quint32(a) - quint32(b));
}

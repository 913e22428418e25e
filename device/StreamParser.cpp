/*
 * Cuts a byte stream into 12-byte samples: parse scans for head and tail bytes a frame apart and
 * decodes both channels with toInt32, and dropEcho removes an echoed 8-byte write from the front.
 * Both edit the buffer in place, keeping unconsumed bytes for the next call.
 */
#include "StreamParser.h"

#include "Crc16.h"

int StreamParser::parse(QByteArray &buffer, QList<ChannelData> &frames, quint8 head, quint8 tail)
{
    const char *data = buffer.constData();
    const int size = buffer.size();
    int pos = 0;
    int found = 0;
    // Walk an index and cut the consumed bytes once at the end: dropping
    // garbage one byte at a time off the front would copy the buffer each time.
    while (size - pos >= FrameSize) {
        const char *frame = data + pos;
        if (quint8(frame[0]) == head && quint8(frame[FrameSize - 1]) == tail) {
            frames.append(ChannelData(toInt32(frame + 1), toInt32(frame + 5)));
            ++found;
            pos += FrameSize;
        } else {
            ++pos;
        }
    }
    if (pos > 0)
        buffer.remove(0, pos);
    return found;
}

StreamParser::Echo StreamParser::dropEcho(QByteArray &buffer, const QByteArray &echo, quint8 head,
                                          quint8 tail)
{
    const int echoSize = 8;
    // Byte 0 (the slave) is not compared; with 3 bytes buffered, bytes 1 and 2 are checked against
    // echo bytes 0 and 1.
    const int known = qMin(buffer.size(), 1 + echo.size());
    for (int i = 1; i < known; ++i) {
        if (buffer.at(i) != echo.at(i - 1))
            return Echo::Absent;
    }
    if (buffer.size() < echoSize)
        return Echo::Waiting;
    // On a CRC mismatch, only a well-formed frame at byte 8 makes these bytes an echo.
    if (Crc16::crcBytes(buffer.left(echoSize - 2)) != buffer.mid(echoSize - 2, 2)) {
        if (buffer.size() < echoSize + FrameSize)
            return Echo::Waiting;
        if (quint8(buffer.at(echoSize)) != head || quint8(buffer.at(echoSize + FrameSize - 1)) != tail)
            return Echo::Absent;
    }
    buffer.remove(0, echoSize);
    return Echo::Dropped;
}

qint32 StreamParser::toInt32(const char *bytes)
{
    const quint32 value = (quint32(quint8(bytes[0])) << 24) | (quint32(quint8(bytes[1])) << 16)
        | (quint32(quint8(bytes[2])) << 8) | quint32(quint8(bytes[3]));
    return qint32(value);
}

#include "StreamParser.h"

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

qint32 StreamParser::toInt32(const char *bytes)
{
    const quint32 value = (quint32(quint8(bytes[0])) << 24) | (quint32(quint8(bytes[1])) << 16)
        | (quint32(quint8(bytes[2])) << 8) | quint32(quint8(bytes[3]));
    return qint32(value);
}

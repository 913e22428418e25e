#ifndef STREAMPARSER_H
#define STREAMPARSER_H

#include <QByteArray>
#include <QList>

#include "ChannelData.h"

// Cuts the drive's continuous oscilloscope stream into samples. A frame is
// 12 bytes: head, channel 1 and channel 2 as signed 32-bit big-endian
// integers, two bytes we do not use, tail.
class StreamParser
{
public:
    enum { FrameSize = 12 };

    // Takes every complete frame off the front of buffer and appends its
    // sample to frames; returns how many were taken. Where the bytes at the
    // front are no frame (wrong head or tail) one byte is dropped and the
    // search goes on from the next. Fewer than 12 bytes are left for later.
    static int parse(QByteArray &buffer, QList<ChannelData> &frames,
                     quint8 head = 0x01, quint8 tail = 0x0A);

    // The write that started the stream (slave, 0x06, address, value, CRC)
    // may be echoed at the front of the stream when the master did not take
    // it as the reply: late, or with a wrong CRC. `echo` is its bytes 1 to
    // 5 (function, address, value). Eight bytes at the front whose bytes 1
    // to 5 are those are removed when their CRC is right, and with a wrong
    // CRC when a frame follows them: a reply cut short and the stream's
    // first bytes can look the same, and are left to the frame search.
    enum class Echo {
        Dropped,  // it was there and is gone
        Absent,   // the front is no echo: the stream begins there
        Waiting   // too few bytes yet to tell
    };
    static Echo dropEcho(QByteArray &buffer, const QByteArray &echo, quint8 head = 0x01,
                         quint8 tail = 0x0A);

    // Four bytes, most significant first, as a two's-complement integer.
    static qint32 toInt32(const char *bytes);
};

#endif // STREAMPARSER_H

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

    // Four bytes, most significant first, as a two's-complement integer.
    static qint32 toInt32(const char *bytes);
};

#endif // STREAMPARSER_H

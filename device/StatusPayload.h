#ifndef STATUSPAYLOAD_H
#define STATUSPAYLOAD_H

#include <QByteArray>

// Decoding of the status block's data bytes (two per register, high byte
// first). A field is read from the bytes that exist: one that starts at or
// past the end reads 0, one cut short is the number of its remaining bytes.
class StatusPayload
{
public:
    // The values one decoding can give, lowest and highest: what the status
    // item showing it must have room for.
    struct Range
    {
        int lowest;
        int highest;
    };
    static const Range U16;        // u16
    static const Range S16;        // s16
    static const Range S32;        // s32, and a difference of two
    static const Range S16Div8;    // div8(s16)
    static const Range U16Div100;  // div100(u16)

    static int u16(const QByteArray &bytes, int offset);    // 0..65535
    static int s16(const QByteArray &bytes, int offset);    // -32768..32767
    static qint32 s32(const QByteArray &bytes, int offset); // high register first

    // Speeds are in 1/8 units; integer division truncates toward zero.
    static int div8(int value) { return value / 8; }
    // Bus voltage in 1/100 units: the integer part.
    static int div100(int value) { return value / 100; }
    // Position error: wraps around in 32 bits like the drive's counters.
    static qint32 difference(qint32 a, qint32 b);

private:
    static quint32 field(const QByteArray &bytes, int offset, int length);
};

#endif // STATUSPAYLOAD_H

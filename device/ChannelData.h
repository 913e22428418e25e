#ifndef CHANNELDATA_H
#define CHANNELDATA_H

#include <QList>
#include <QMetaType>

// One oscilloscope sample of both channels. The plot's curve k takes
// values[k], so the two channels are kept as an array in that order.
struct ChannelData
{
    double values[2] = {0.0, 0.0};

    ChannelData() = default;
    ChannelData(double channel1, double channel2)
    {
        values[0] = channel1;
        values[1] = channel2;
    }
};

Q_DECLARE_METATYPE(ChannelData)
// QList<ChannelData> is known to QMetaType through Qt's own QList template
// declaration; declaring it again here would clash with one elsewhere.

// Samples cross from the acquisition thread to the GUI thread through a
// queued signal, which needs the list type known by this exact name.
// Safe to call any number of times, from any thread.
inline int registerChannelDataTypes()
{
    qRegisterMetaType<ChannelData>("ChannelData");
    return qRegisterMetaType<QList<ChannelData>>("QList<ChannelData>");
}

#endif // CHANNELDATA_H

#ifndef DEVICE_VQ1_H
#define DEVICE_VQ1_H

#include "DeviceBase.h"

// The built family: catalogue compiled into the program, three pages, status
// items G15.01 to G15.06 with the speeds shown undivided.
class Device_VQ1 : public DeviceBase
{
    Q_OBJECT
public:
    Device_VQ1();

    void initDeviceNode() override;
    void initStatusBar(QStatusBar *statusBar) override;
    QStringList getGroupTitles() override;
    void readStatus() override;
    void updateStatus() override;
};

#endif // DEVICE_VQ1_H

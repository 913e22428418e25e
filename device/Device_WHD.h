#ifndef DEVICE_WHD_H
#define DEVICE_WHD_H

#include "DeviceBase.h"

// The brushless family: first CSV catalogue beside the program, three pages,
// status items of group G15 without the positions.
class Device_WHD : public DeviceBase
{
    Q_OBJECT
public:
    Device_WHD();

public slots:
    QStringList getGroupTitles() override;
    void initStatusBar(QStatusBar *statusBar) override;
    void readStatus() override;
    void updateStatus() override;
    void initDeviceNode() override;
};

#endif // DEVICE_WHD_H

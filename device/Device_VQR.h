#ifndef DEVICE_VQR_H
#define DEVICE_VQR_H

#include "DeviceBase.h"

// The R variant of the closed-loop family: first CSV catalogue beside the
// program, all seven pages, a status word from the motion-state register and
// the terminal flags cached for the inputs-and-outputs page.
class Device_VQR : public DeviceBase
{
    Q_OBJECT
public:
    Device_VQR();

    QStringList commandParams() const override;

public slots:
    QStringList getGroupTitles() override;
    void initStatusBar(QStatusBar *statusBar) override;
    void updateStatus() override;
    void readStatus() override;
};

#endif // DEVICE_VQR_H

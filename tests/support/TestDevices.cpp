#include "TestDevices.h"

#include "DeviceBase.h"
#include "Device_VQ1.h"
#include "Device_VQR.h"
#include "Device_WHD.h"
#include "PublicInfo.h"
#include "StatusThread.h"

namespace TestDevices {

DeviceBase *create(const QString &family)
{
    if (family == QLatin1String("VQ1"))
        return new Device_VQ1();
    if (family == QLatin1String("WHD"))
        return new Device_WHD();
    if (family == QLatin1String("VQR"))
        return new Device_VQR();
    return new DeviceBase();
}

DeviceBase *createQuiet(const QString &family)
{
    DeviceBase *d = create(family);
    PublicInfo::m_device = d;
    d->m_statusThread->setInterval(3600 * 1000);
    return d;
}

bool connectWithoutPolls(DeviceBase *device, const QString &port)
{
    device->m_statusThread->pause();
    return device->connectDevice(port, 115200, 1);
}

void release(DeviceBase *&device)
{
    if (!device)
        return;
    device->disconnectDevice();
    PublicInfo::m_device = nullptr;
    delete device;
    device = nullptr;
}

} // namespace TestDevices

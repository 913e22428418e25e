/*
 * Helpers that build, connect and tear down the program's device objects against a DriveSimulator
 * and stage held or late replies. createQuiet and release set and clear PublicInfo::m_device
 * around the object create makes. holdReply and untilAnswered follow the master's send_modbus log
 * lines and its lateReplies() count to decide when a held reply goes out or an exchange is tried
 * again.
 */
#include "TestDevices.h"

#include "DeviceBase.h"
#include "Device_VQ1.h"
#include "Device_VQR.h"
#include "Device_WHD.h"
#include "DriveSimulator.h"
#include "ModbusSimplify.h"
#include "PublicInfo.h"
#include "StatusThread.h"

#include <QTest>

#include <memory>

namespace TestDevices {

DeviceBase *create(const QString &family)
{
    if (family == QLatin1String("VQ1"))
        return new Device_VQ1();
    if (family == QLatin1String("WHD"))
        return new Device_WHD();
    if (family == QLatin1String("VQR"))
        return new Device_VQR();
    // Any other family name, an empty one included, gives the base class.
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

void holdReply(DriveSimulator &sim, DeviceBase *device, int after)
{
    // With after = 2, two pass-through entries are queued first, so the third request is the one
    // held.
    if (after > 0)
        sim.queueFault(DriveSimulator::Fault::None, -1, after);
    sim.queueFault(DriveSimulator::Fault::Held);
    // The master logs each exchange's reply ("recvbytes:") when its window
    // has closed, before it waits for quiet after a failed one.
    auto seen = std::make_shared<int>(0);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        device->m_modbus, &ModbusSimplify::send_modbus, device->m_modbus,
        [&sim, seen, connection, after](const QString &line) {
            // seen counts "recvbytes:" lines: with after = 2 the first two return (seen 0 to 1, 1
            // to 2) and the third releases the held reply.
            if (!line.startsWith(QLatin1String("recvbytes:")) || (*seen)++ < after)
                return;
            // Disconnecting first makes the release happen only once; the lambda's shared pointers
            // keep the counter and connection alive while it stays connected.
            QObject::disconnect(*connection);
            sim.releaseHeldReply(20);
        },
        Qt::DirectConnection);
}

bool lateRepliesCover(ModbusSimplify &master, int extra, int expectedLate)
{
    if (extra <= 0)
        return true;
    return QTest::qWaitFor([&] { return master.lateReplies() - expectedLate >= extra; }, 5000);
}

bool lateRepliesCover(DeviceBase *device, int extra, int expectedLate)
{
    return lateRepliesCover(*device->m_modbus, extra, expectedLate);
}

int untilAnswered(ModbusSimplify &master, const std::function<bool()> &exchange)
{
    for (int tries = 1; tries <= 5; ++tries) {
        const int late = master.lateReplies();
        // A failed exchange is tried again only when a late reply lands within 5 s; otherwise the
        // result is 0 at once.
        if (exchange())
            return tries;
        if (!QTest::qWaitFor([&] { return master.lateReplies() > late; }, 5000))
            return 0;
    }
    return 0;
}

int untilAnswered(DeviceBase *device, const std::function<bool()> &exchange)
{
    return untilAnswered(*device->m_modbus, exchange);
}

} // namespace TestDevices

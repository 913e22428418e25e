/*
 * Repeats a device's acquisition step on the worker thread until stop() sets the atomic flag.
 */
#include "ScopeThread.h"

#include "DeviceBase.h"
#include "PublicInfo.h"

ScopeThread::ScopeThread(DeviceBase *device)
    : QThread(nullptr)
    , m_device(device)
{
}

void ScopeThread::stop()
{
    m_stopped = true;
}

bool ScopeThread::isStopped() const
{
    return m_stopped;
}

void ScopeThread::run()
{
    // With neither a device of its own nor a global one, the thread ends without running any step.
    DeviceBase *device = m_device ? m_device : PublicInfo::m_device;
    if (!device)
        return;
    while (!m_stopped) {
        device->WorkThread();
        QThread::msleep(1);
    }
}

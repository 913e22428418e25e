/*
 * Assignment stores the device atomically, and conversion and member access each load it
 * atomically.
 */
#include "DevicePointer.h"

DevicePointer &DevicePointer::operator=(DeviceBase *device)
{
    m_device.store(device);
    return *this;
}

DevicePointer::operator DeviceBase *() const
{
    return m_device.load();
}

DeviceBase *DevicePointer::operator->() const
{
    return m_device.load();
}

#ifndef DEVICEPOINTER_H
#define DEVICEPOINTER_H

#include <atomic>

class DeviceBase;

// The program-wide device pointer, safe to read on one thread while another
// sets it: start-up stores the device after its constructor has started the
// status poller, which reads it. Used like a plain DeviceBase pointer.
class DevicePointer
{
public:
    DevicePointer() = default;
    DevicePointer(const DevicePointer &) = delete;
    DevicePointer &operator=(const DevicePointer &) = delete;

    DevicePointer &operator=(DeviceBase *device);
    operator DeviceBase *() const;
    DeviceBase *operator->() const;

private:
    std::atomic<DeviceBase *> m_device{nullptr};
};

#endif // DEVICEPOINTER_H

#ifndef SCOPETHREAD_H
#define SCOPETHREAD_H

#include <QThread>
#include <atomic>

class DeviceBase;

// Runs one oscilloscope acquisition: calls the device's acquisition step over
// and over, 1 ms apart, until a step stops the thread. One object per
// capture; it is not restarted.
class ScopeThread : public QThread
{
    Q_OBJECT
public:
    // The steps run on the given device; without one, on PublicInfo::m_device.
    explicit ScopeThread(DeviceBase *device = nullptr);

    // Ends the loop before the next step. The step that ends a capture calls
    // it from within the loop, so that step is the last one.
    void stop();
    bool isStopped() const;

protected:
    void run() override;

private:
    DeviceBase *m_device;
    std::atomic<bool> m_stopped{false};
};

#endif // SCOPETHREAD_H

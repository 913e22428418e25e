#ifndef HELDREPLYRELEASE_H
#define HELDREPLYRELEASE_H

#include <QMetaObject>

class DriveSimulator;
class ModbusSimplify;

// While it lives, a reply the simulator holds back goes out as soon as the
// master has given up waiting for it: a drive that answers too late. The
// late reply then arrives before the master's next request, which drops it.
class HeldReplyRelease
{
public:
    HeldReplyRelease(DriveSimulator &sim, ModbusSimplify *master);
    ~HeldReplyRelease();

    HeldReplyRelease(const HeldReplyRelease &) = delete;
    HeldReplyRelease &operator=(const HeldReplyRelease &) = delete;

private:
    QMetaObject::Connection m_connection;
};

#endif // HELDREPLYRELEASE_H

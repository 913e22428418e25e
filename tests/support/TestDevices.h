#ifndef TESTDEVICES_H
#define TESTDEVICES_H

#include <QString>

class DeviceBase;

namespace TestDevices {

// A new device object of a family ("VQ1", "WHD", "VQR"; anything else is the
// base class). It reads its catalogue in its constructor.
DeviceBase *create(const QString &family);

// A device of the family made the program's device, its status poller slowed
// to once an hour so that the test alone talks to the drive.
DeviceBase *createQuiet(const QString &family);

// Disconnects the program's device, clears it and deletes it.
void release(DeviceBase *&device);

} // namespace TestDevices

#endif // TESTDEVICES_H

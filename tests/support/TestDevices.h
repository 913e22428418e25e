#ifndef TESTDEVICES_H
#define TESTDEVICES_H

#include <QString>

#include <functional>

class DeviceBase;
class DriveSimulator;
class ModbusSimplify;

namespace TestDevices {

// A new device object of a family ("VQ1", "WHD", "VQR"; anything else is the
// base class). It reads its catalogue in its constructor.
DeviceBase *create(const QString &family);

// A device of the family made the program's device, its status poller slowed
// to once an hour so that the test alone talks to the drive.
DeviceBase *createQuiet(const QString &family);

// Connects the device to `port` (115200 baud, slave 1) with its status polls
// paused first, so that every frame the drive sees is the test's; the
// device's m_statusThread->resume() lets them go again.
bool connectWithoutPolls(DeviceBase *device, const QString &port);

// Disconnects the program's device, clears it and deletes it.
void release(DeviceBase *&device);

// Holds back the drive's reply to the device's request after the next
// `after` ones and lets it go once the device has given up on it, while it
// waits for the line to fall quiet: the drive did it, the device saw no
// reply, and the late reply is dropped, never taken for a later answer.
void holdReply(DriveSimulator &sim, DeviceBase *device, int after = 0);

// Whether `extra` exchanges that failed beyond those the test caused were
// the machine's: each one a reply the drive did send that reached the
// master after its window (a loaded machine can hold the simulator back
// that long). `expectedLate` are replies the test itself made late. Waits a
// while for such replies to land; false when they do not.
bool lateRepliesCover(ModbusSimplify &master, int extra, int expectedLate = 0);
bool lateRepliesCover(DeviceBase *device, int extra, int expectedLate = 0);

// Runs `exchange` (true when the drive's answer was taken) and, while it
// fails only because the master saw its reply come after the window, runs
// it again: what a user does after a read the drive did answer. Returns
// the tries it took, 0 when the last one failed (at most five: a machine
// loaded three times over held a reply back three times in a row).
int untilAnswered(ModbusSimplify &master, const std::function<bool()> &exchange);
int untilAnswered(DeviceBase *device, const std::function<bool()> &exchange);

} // namespace TestDevices

#endif // TESTDEVICES_H

#ifndef DRIVECOMMANDS_H
#define DRIVECOMMANDS_H

#include <QString>

#include "DeviceBase.h"

// Sends the drive commands of the tool bar and the panels, and keeps each off
// a register or parameter that this family's catalogue gives another meaning:
// such a command sends nothing and comes back WriteUnavailable.
class DriveCommands
{
public:
    // A command on a register the tool drives directly (power-down commands,
    // alarm clear). Sent only when no catalogue parameter lies on the
    // register, or only one of the family's command parameters does.
    static DeviceBase::WriteOutcome writeRegister(DeviceBase *device, quint16 address, int value);

    // A command through one of the family's command parameters.
    static DeviceBase::WriteOutcome writeParam(DeviceBase *device, const QString &id, int value);

    // Whether a catalogue parameter that is not a command parameter covers
    // the register (a two-register parameter covers its address and the next).
    static bool registerTaken(const DeviceBase *device, quint16 address);
};

#endif // DRIVECOMMANDS_H

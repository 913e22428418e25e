/*
 * Keeps commands off registers that catalogue parameters use. registerTaken scans every
 * parameter's register span. Both write paths return WriteUnavailable on a null device or a
 * conflict, before any exchange.
 */
#include "DriveCommands.h"

#include <QStringList>

bool DriveCommands::registerTaken(const DeviceBase *device, quint16 address)
{
    const QStringList commands = device->commandParams();
    for (auto it = device->m_paramMetas.constBegin(); it != device->m_paramMetas.constEnd(); ++it) {
        const ParamMeta &meta = it.value();
        const int first = meta.getAddress();
        // A ByteNum cell of exactly "4" spans two registers: a parameter at 0x0020 covers 0x0020
        // and 0x0021. Any other text covers one register.
        const int last = meta.cell(QStringLiteral("ByteNum")) == QLatin1String("4") ? first + 1 : first;
        // A command parameter on the register does not block it, so that command can still be
        // written directly.
        if (address >= first && address <= last && !commands.contains(meta.getId()))
            return true;
    }
    return false;
}

DeviceBase::WriteOutcome DriveCommands::writeRegister(DeviceBase *device, quint16 address, int value)
{
    if (!device || registerTaken(device, address))
        return DeviceBase::WriteUnavailable;
    return device->writeRegisterOutcome(address, value);
}

DeviceBase::WriteOutcome DriveCommands::writeParam(DeviceBase *device, const QString &id, int value)
{
    // Only membership in the command list is checked here; the registers under the parameter are
    // not.
    if (!device || !device->commandParams().contains(id))
        return DeviceBase::WriteUnavailable;
    return DeviceBase::outcomeOf(device->writeParam(id, value));
}

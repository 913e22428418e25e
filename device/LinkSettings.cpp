#include "LinkSettings.h"

QList<int> LinkSettings::baudRates()
{
    return {115200, 57600, 38400, 19200, 9600, 4800, 2400, 1200};
}

int LinkSettings::baudRate(const QString &stored, bool *replaced)
{
    bool ok = false;
    const int rate = stored.toInt(&ok, 10);
    // The page matches the stored text exactly against its items.
    const bool offered = ok && baudRates().contains(rate) && QString::number(rate) == stored;
    if (replaced)
        *replaced = !stored.isEmpty() && !offered;
    return offered ? rate : baudRates().first();
}

quint16 LinkSettings::slaveId(const QString &stored, bool *replaced)
{
    bool ok = false;
    // The page reads the text as a 16-bit unsigned number (0 when it is not
    // one) and its spin box keeps the value within 1..128.
    const uint id = stored.toUShort(&ok, 10);
    const int shown = ok ? qBound(MinSlaveId, int(id), MaxSlaveId) : MinSlaveId;
    if (replaced)
        *replaced = !stored.isEmpty() && !(ok && int(id) == shown);
    return quint16(shown);
}

#ifndef PUBLICINFO_H
#define PUBLICINFO_H

#include <QStringList>

#include "DevicePointer.h"

// Program-wide holders: the one device object and the catalogue column names.
class PublicInfo
{
public:
    // The device object of the built family; set once at start-up, never
    // deleted. Atomic: the status poller reads it while start-up sets it.
    static DevicePointer m_device;

    // Catalogue column names by position (ParamMeta maps row cells through it).
    // Start-up fills it; it starts out holding columnNames() already, so code
    // that builds records before start-up (tests, tools) sees the same names.
    static QStringList m_headerList;

    // The 18 catalogue column names in file order.
    static QStringList columnNames();
};

#endif // PUBLICINFO_H

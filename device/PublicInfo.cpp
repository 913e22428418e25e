/*
 * Defines the program-wide statics: the device holder starts empty, and the header list starts
 * with the fixed column names.
 */
#include "PublicInfo.h"

DevicePointer PublicInfo::m_device;
// Filled here already, so records built before start-up fills the list see the same names.
QStringList PublicInfo::m_headerList = PublicInfo::columnNames();

QStringList PublicInfo::columnNames()
{
    return QStringList{
        QStringLiteral("Selected"), QStringLiteral("GroupNo"), QStringLiteral("GroupName"),
        QStringLiteral("Id"), QStringLiteral("Address"), QStringLiteral("Name"),
        QStringLiteral("EnName"), QStringLiteral("SetValue"), QStringLiteral("CurValue"),
        QStringLiteral("DefValue"), QStringLiteral("Min"), QStringLiteral("Max"),
        QStringLiteral("RWType"), QStringLiteral("Length"), QStringLiteral("ByteNum"),
        QStringLiteral("Options"), QStringLiteral("EnOptions"), QStringLiteral("GroupEnName")};
}

#ifndef FAMILYSUPPORT_H
#define FAMILYSUPPORT_H

#include <QMap>
#include <QString>
#include <QStringList>

#include "ParamMeta.h"

class DeviceBase;
class QStatusBar;
class StatusItem;

// Steps the drive families share: their group lists, their catalogue file
// beside the program, and the trailing widgets of their status bars.
class FamilySupport
{
public:
    // "GroupNo GroupName" for each group of the list that the catalogue holds,
    // named after the group's lowest Id; absent groups take no title.
    static QStringList groupTitles(const QMap<QString, ParamMeta> &metas, const QStringList &groups);

    // "G00".."G<last>".
    static QStringList groupRange(int last);

    // The title of one record: group number, a blank, group name.
    static QString titleOf(const ParamMeta &meta);

    // Loads the first CSV file beside the program into the device; with none,
    // tells the user once and leaves the catalogue empty.
    static void loadFirstCsv(DeviceBase *device);

    // Adds every item's label in key order, then the spacer and the link label.
    static void addItemsAndTrailer(QStatusBar *bar, const QMap<QString, StatusItem *> &items);
};

#endif // FAMILYSUPPORT_H

#ifndef FAMILYSUPPORT_H
#define FAMILYSUPPORT_H

#include <QList>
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

    // Loads the catalogue fileName into the device (its m_fileName too).
    // A catalogue that yields no parameter, and rows that repeat an Id or
    // have fewer cells than the header, are told to the user once, in one
    // box naming the file; the rows are filed all the same.
    static void loadCatalogue(DeviceBase *device, const QString &fileName);

    // The faults of catalogue rows (header first) that loadCatalogue names,
    // one text each, in line order; empty for a sound catalogue.
    static QStringList catalogueFaults(const QList<QStringList> &rows);

    // Adds every item's label in key order, then the spacer and the link label.
    static void addItemsAndTrailer(QStatusBar *bar, const QMap<QString, StatusItem *> &items);
};

#endif // FAMILYSUPPORT_H

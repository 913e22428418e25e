/*
 * Holds the steps the family classes share. Loading goes through loadFirstCsv, which picks the
 * first CSV file in the program's folder, into loadCatalogue. loadCatalogue files the rows into
 * the device, checks them with catalogueFaults and reports at most one message box. groupRange and
 * groupTitles turn a last group number into titles for the groups the catalogue holds.
 * addItemsAndTrailer lays out a status bar.
 */
#include "FamilySupport.h"

#include "CsvFile.h"
#include "DeviceBase.h"
#include "PublicInfo.h"
#include "StatusItem.h"
#include "WebLink.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QWidget>

#include <algorithm>

QString FamilySupport::titleOf(const ParamMeta &meta)
{
    return QString("%1 %2").arg(meta.getGroupNo(), meta.shownGroupName());
}

QStringList FamilySupport::groupRange(int last)
{
    QStringList groups;
    for (int g = 0; g <= last; ++g)
        groups << QString("G%1").arg(g, 2, 10, QChar('0'));
    return groups;
}

QStringList FamilySupport::groupTitles(const QMap<QString, ParamMeta> &metas, const QStringList &groups)
{
    QStringList titles;
    for (const QString &group : groups) {
        // The map iterates in key order, so the first match is the group's lowest Id, and that
        // record names the group.
        for (auto it = metas.constBegin(); it != metas.constEnd(); ++it) {
            if (it.value().getGroupNo() != group)
                continue;
            const QString title = titleOf(it.value());
            // A group listed twice in groups still yields one title.
            if (!titles.contains(title))
                titles.append(title);
            break;
        }
    }
    return titles;
}

void FamilySupport::loadFirstCsv(DeviceBase *device)
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QStringList files = device->findCsvFiles(dir);
    if (files.isEmpty()) {
        QMessageBox::information(nullptr, QObject::tr("查询参数文件"), QObject::tr("没有找到参数文件"),
                                 QMessageBox::Ok);
        return;
    }
    // The folder and the name are joined with a forward slash, which Qt file access accepts on
    // every platform.
    loadCatalogue(device, QString("%1/%2").arg(dir, files.first()));
}

void FamilySupport::loadCatalogue(DeviceBase *device, const QString &fileName)
{
    device->m_fileName = fileName;
    qDebug() << "this->m_fileName" << device->m_fileName;
    CsvFile csv;
    const QList<QStringList> rows = csv.read(device->m_fileName);
    // The rows are filed before any check, so a faulty catalogue is still used after the warning.
    device->initParamMatas(rows);

    // Only the text shown to the user takes native separators.
    const QString shownName = QDir::toNativeSeparators(fileName);
    // Without parameters the pages have nothing to show or transfer: as
    // much for the user to know as a missing file.
    if (device->m_paramMetas.isEmpty()) {
        QMessageBox::information(nullptr, QObject::tr("查询参数文件"),
                                 QObject::tr("参数文件中没有参数：%1").arg(shownName), QMessageBox::Ok);
        return;
    }
    // A repeated Id keeps only its last row, a cut-off row fails every
    // exchange: neither may pass unnoticed.
    const QStringList faults = catalogueFaults(rows);
    if (faults.isEmpty())
        return;
    // At most ten faults are listed; with 13 faults the box shows ten and a line counting 3 more.
    const int shown = 10;
    QStringList lines{QObject::tr("参数文件 %1 中有以下问题：").arg(shownName)};
    lines += faults.mid(0, shown);
    if (faults.size() > shown)
        lines << QObject::tr("另有 %1 处问题未列出").arg(faults.size() - shown);
    QMessageBox::warning(nullptr, QObject::tr("查询参数文件"), lines.join(QLatin1Char('\n')),
                         QMessageBox::Ok);
}

QStringList FamilySupport::catalogueFaults(const QList<QStringList> &rows)
{
    if (rows.isEmpty())
        return QStringList();
    const int headerCells = rows.first().size();
    // If the header list has no Id column, indexOf gives -1 and the duplicate check finds nothing.
    const int idColumn = PublicInfo::m_headerList.indexOf(QStringLiteral("Id"));
    // Lines are counted from 1, the header being line 1.
    QMap<QString, QList<int>> linesOfId;
    QList<QPair<int, QString>> faults;
    for (int i = 1; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        // Only rows shorter than the header count as faults; longer rows pass.
        if (row.size() < headerCells)
            faults << qMakePair(i + 1, QObject::tr("第 %1 行只有 %2 个单元格（表头有 %3 个）")
                                           .arg(i + 1).arg(row.size()).arg(headerCells));
        // Rows with an empty Id cell take no part in the duplicate check.
        if (idColumn >= 0 && idColumn < row.size() && !row.at(idColumn).isEmpty())
            linesOfId[row.at(idColumn)].append(i + 1);
    }
    for (auto it = linesOfId.constBegin(); it != linesOfId.constEnd(); ++it) {
        const QList<int> &lines = it.value();
        if (lines.size() < 2)
            continue;
        QStringList numbers;
        for (int line : lines)
            numbers << QString::number(line);
        // Named where it first appears.
        faults << qMakePair(lines.first(), QObject::tr("编号 %1 重复（第 %2 行），采用第 %3 行")
                                               .arg(it.key(), numbers.join(QStringLiteral(", ")))
                                               .arg(lines.last()));
    }
    // The stable sort keeps a short-row fault ahead of a duplicate fault on the same line, since
    // short-row faults were appended first.
    std::stable_sort(faults.begin(), faults.end(),
                     [](const QPair<int, QString> &a, const QPair<int, QString> &b) { return a.first < b.first; });
    QStringList texts;
    for (const auto &f : faults)
        texts << f.second;
    return texts;
}

void FamilySupport::addItemsAndTrailer(QStatusBar *bar, const QMap<QString, StatusItem *> &items)
{
    // The labels follow the QMap key order, which sorts the Ids.
    for (StatusItem *item : items)
        bar->addWidget(item->label(), 0);

    // The expanding spacer takes the leftover width of the normal area, so the items stay packed
    // at the left.
    QWidget *spacer = new QWidget();
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer, 0);

    bar->addPermanentWidget(WebLink::createLabel(), 0);
}

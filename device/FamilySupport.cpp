#include "FamilySupport.h"

#include "CsvFile.h"
#include "DeviceBase.h"
#include "StatusItem.h"
#include "WebLink.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QWidget>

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
        for (auto it = metas.constBegin(); it != metas.constEnd(); ++it) {
            if (it.value().getGroupNo() != group)
                continue;
            const QString title = titleOf(it.value());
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
    device->m_fileName = QString("%1/%2").arg(dir, files.first());
    qDebug() << "this->m_fileName" << device->m_fileName;
    CsvFile csv;
    device->initParamMatas(csv.read(device->m_fileName));
}

void FamilySupport::addItemsAndTrailer(QStatusBar *bar, const QMap<QString, StatusItem *> &items)
{
    for (StatusItem *item : items)
        bar->addWidget(item->label(), 0);

    QWidget *spacer = new QWidget();
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer, 0);

    bar->addPermanentWidget(WebLink::createLabel(), 0);
}

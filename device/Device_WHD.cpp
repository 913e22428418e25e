#include "Device_WHD.h"

#include "FamilySupport.h"
#include "ModbusSimplify.h"
#include "StatusItem.h"
#include "StatusPayload.h"

#include <QDebug>
#include <QMutexLocker>
#include <QStatusBar>

Device_WHD::Device_WHD()
{
    FamilySupport::loadFirstCsv(this);
}

void Device_WHD::initDeviceNode()
{
    qDebug() << "Device::initDeviceNode()";
    m_rootNode.m_children.clear();
    m_rootNode.append(Node(tr("通讯配置"), 0, Node::SerialPage));
    m_rootNode.append(Node(tr("驱动器信息"), 0, Node::DriverInfoPage));
    m_rootNode.append(createParamsNode());
}

QStringList Device_WHD::getGroupTitles()
{
    return FamilySupport::groupTitles(m_paramMetas, FamilySupport::groupRange(8));
}

void Device_WHD::initStatusBar(QStatusBar *statusBar)
{
    // Rebuilt on the first show and each language switch: the old items go (their
    // labels belong to the status bar, which the window empties itself).
    qDeleteAll(m_statusItems);
    m_statusItems.clear();
    const QList<ParamMeta> metas = getParamMetas("G15");
    for (const ParamMeta &meta : metas) {
        const QString id = meta.getId();
        if (id == "G15.01" || id == "G15.02" || id == "G15.03")
            continue;
        qDebug() << id;
        StatusItem *item = new StatusItem(meta.getName(), meta.getOptions());
        item->setParent(this);
        m_statusItems.insert(id, item);
    }
    FamilySupport::addItemsAndTrailer(statusBar, m_statusItems);
}

void Device_WHD::readStatus()
{
    const ModbusResult result = m_modbus->read(0x0010, 10);
    QMutexLocker lock(&m_statusMutex);
    m_modbusResult1 = result;
}

void Device_WHD::updateStatus()
{
    QByteArray bytes;
    {
        QMutexLocker lock(&m_statusMutex);
        bytes = m_modbusResult1.bytes;
    }
    if (bytes.isEmpty())
        return;

    m_driverstatus = StatusPayload::u16(bytes, 0);
    FamilySupport::setItem(m_statusItems, "G15.04", StatusPayload::div8(StatusPayload::s16(bytes, 12)));
    FamilySupport::setItem(m_statusItems, "G15.05", StatusPayload::div8(StatusPayload::s16(bytes, 14)));
    FamilySupport::setItem(m_statusItems, "G15.06", StatusPayload::div100(StatusPayload::u16(bytes, 16)));
}

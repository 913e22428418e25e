/*
 * Runs the family whose catalogue is the first CSV file beside the program, with three pages and
 * status items from group G15 minus the three position entries. readStatus stores one ten-register
 * reply from 0x0010. updateStatus decodes the status word, the two speeds and the value at bytes
 * 16-17 from that reply, and leaves the position bytes unread.
 */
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
    releaseStatusItems();
    const QList<ParamMeta> metas = getParamMetas("G15");
    for (const ParamMeta &meta : metas) {
        const QString id = meta.getId();
        // These three are left out because updateStatus never fills them: the position bytes are
        // not decoded for this family.
        if (id == "G15.01" || id == "G15.02" || id == "G15.03")
            continue;
        qDebug() << id;
        addStatusItem(id, statusItemName(meta), meta.getOptions());
    }
    FamilySupport::addItemsAndTrailer(statusBar, m_statusItems);
}

void Device_WHD::readStatus()
{
    storeStatusReply(m_modbus->read(0x0010, 10));
}

void Device_WHD::updateStatus()
{
    const QByteArray bytes = statusBytes();
    // An empty reply leaves the item texts and m_driverstatus unchanged.
    if (bytes.isEmpty())
        return;

    m_driverstatus = StatusPayload::u16(bytes, 0);
    // Unlike Device_VQ1, the raw speed words pass through div8 before they are shown.
    showStatusItem("G15.04", StatusPayload::div8(StatusPayload::s16(bytes, 12)));
    showStatusItem("G15.05", StatusPayload::div8(StatusPayload::s16(bytes, 14)));
    showStatusItem("G15.06", StatusPayload::div100(StatusPayload::u16(bytes, 16)));
}

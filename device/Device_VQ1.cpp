/*
 * Sets up the family whose catalogue is compiled into the program as a resource. Construction
 * loads that catalogue, and initDeviceNode builds three pages. initStatusBar makes items from
 * group G15 except G15.00. readStatus stores one ten-register reply from 0x0010, and updateStatus
 * decodes it later in its own call.
 */
#include "Device_VQ1.h"

#include "FamilySupport.h"
#include "ModbusSimplify.h"
#include "StatusItem.h"
#include "StatusPayload.h"

#include <QDebug>
#include <QMutexLocker>
#include <QStatusBar>
#include <QThread>

Device_VQ1::Device_VQ1()
{
    FamilySupport::loadCatalogue(this, QStringLiteral(":/csv/YM系列_V1.0.csv"));
}

void Device_VQ1::initDeviceNode()
{
    qDebug() << "Device::initDeviceNode()";
    // Clearing first lets a repeated call rebuild the pages instead of appending to them.
    m_rootNode.m_children.clear();
    m_rootNode.append(Node(tr("通讯配置"), 0, Node::SerialPage));
    m_rootNode.append(Node(tr("驱动器信息"), 0, Node::DriverInfoPage));
    m_rootNode.append(createParamsNode());
}

QStringList Device_VQ1::getGroupTitles()
{
    return FamilySupport::groupTitles(m_paramMetas, FamilySupport::groupRange(9));
}

void Device_VQ1::initStatusBar(QStatusBar *statusBar)
{
    releaseStatusItems();
    const QList<ParamMeta> metas = getParamMetas("G15");
    for (const ParamMeta &meta : metas) {
        if (meta.getId() == "G15.00")
            continue;
        qDebug() << meta.getId() << meta.getName();
        addStatusItem(meta.getId(), statusItemName(meta), meta.getOptions());
    }
    FamilySupport::addItemsAndTrailer(statusBar, m_statusItems);
}

void Device_VQ1::readStatus()
{
    qDebug() << "Device_VQ1 QThread::currentThreadId = " << QThread::currentThreadId();
    storeStatusReply(m_modbus->read(0x0010, 10));
}

void Device_VQ1::updateStatus()
{
    const QByteArray bytes = statusBytes();
    qDebug() << "Device_VQ1::updateStatus this->m_modbusResult1.bytes.length() = " << bytes.length();
    // An empty reply leaves every item and m_driverstatus as they were.
    if (bytes.isEmpty())
        return;

    // Byte offsets into the reply: 0-1 the status word, 2-5 the command position, 6-9 the feedback
    // position; bytes 10-11 are not read here.
    m_driverstatus = StatusPayload::u16(bytes, 0);
    const qint32 command = StatusPayload::s32(bytes, 2);
    const qint32 feedback = StatusPayload::s32(bytes, 6);
    showStatusItem("G15.01", command);
    showStatusItem("G15.02", feedback);
    // G15.03 is not read from the drive but derived from the two positions.
    showStatusItem("G15.03", StatusPayload::difference(command, feedback));
    // This family's drives report speeds in whole units: no division by 8.
    showStatusItem("G15.04", StatusPayload::s16(bytes, 12));
    showStatusItem("G15.05", StatusPayload::s16(bytes, 14));
    showStatusItem("G15.06", StatusPayload::div100(StatusPayload::u16(bytes, 16)));
}

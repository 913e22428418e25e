/*
 * Runs the family whose catalogue is the first CSV file beside the program. On the polling side,
 * readStatus reads the flag parameters G15.12 and G15.13 and two register blocks, then stores all
 * four results together under m_statusMutex. updateStatus copies the two byte blocks out under the
 * same mutex and decodes them into the status items and m_driverstatus. commandParams names the
 * parameters that DriveCommands lets commands write although the catalogue holds them.
 */
#include "Device_VQR.h"

#include "FamilySupport.h"
#include "ModbusSimplify.h"
#include "StatusItem.h"
#include "StatusPayload.h"

#include <QDebug>
#include <QMutexLocker>
#include <QStatusBar>

Device_VQR::Device_VQR()
{
    FamilySupport::loadFirstCsv(this);
}

QStringList Device_VQR::commandParams() const
{
    // Homing start/stop (homing page); start, stop, enable/release (motion
    // page); alarm and position clear (tool bar).
    return {QStringLiteral("G09.00"), QStringLiteral("G16.02"), QStringLiteral("G16.03"),
            QStringLiteral("G16.04"), QStringLiteral("G16.05"), QStringLiteral("G16.06")};
}

QStringList Device_VQR::getGroupTitles()
{
    return FamilySupport::groupTitles(m_paramMetas, FamilySupport::groupRange(7));
}

void Device_VQR::initStatusBar(QStatusBar *statusBar)
{
    releaseStatusItems();
    const QList<ParamMeta> metas = getParamMetas("G15");
    // Items are skipped by position in the group, not by Id, so the skipped ones depend on the
    // catalogue's order of G15 entries.
    for (int i = 0; i < metas.size(); ++i) {
        // The 12th to 14th status parameters are flag words that the lamps
        // and the inputs-and-outputs page show instead.
        if (i >= 11 && i <= 13)
            continue;
        const ParamMeta &meta = metas.at(i);
        qDebug() << meta.getId();
        addStatusItem(meta.getId(), statusItemName(meta), meta.getOptions());
    }
    FamilySupport::addItemsAndTrailer(statusBar, m_statusItems);
}

void Device_VQR::readStatus()
{
    const ParamMeta di = readParam("G15.12");
    const ParamMeta dout = readParam("G15.13");
    // Every exchange finishes before the lock is taken, so updateStatus never waits on the serial
    // link.
    const ModbusResult block1 = m_modbus->read(0x0010, 10);
    const ModbusResult block2 = m_modbus->read(0x001A, 4);
    // One completed poll is handed over as a whole.
    QMutexLocker lock(&m_statusMutex);
    m_diStateMeta = di;
    m_doStateMeta = dout;
    m_modbusResult1 = block1;
    m_modbusResult2 = block2;
}

void Device_VQR::updateStatus()
{
    QByteArray b1;
    QByteArray b2;
    {
        QMutexLocker lock(&m_statusMutex);
        b1 = m_modbusResult1.bytes;
        b2 = m_modbusResult2.bytes;
    }
    qDebug() << "updateStatus" << b1.length();
    // Only the first block decides whether to update; a missing second block still lets the first
    // block's fields show.
    if (b1.isEmpty())
        return;

    const qint32 command = StatusPayload::s32(b1, 2);
    const qint32 feedback = StatusPayload::s32(b1, 6);
    showStatusItem("G15.00", StatusPayload::u16(b1, 0));
    showStatusItem("G15.01", command);
    showStatusItem("G15.02", feedback);
    showStatusItem("G15.03", StatusPayload::difference(command, feedback));
    // G15.14 sits in bytes 10-11 of the first block, between the feedback position and the two
    // speeds.
    showStatusItem("G15.14", StatusPayload::u16(b1, 10));
    showStatusItem("G15.04", StatusPayload::div8(StatusPayload::s16(b1, 12)));
    showStatusItem("G15.05", StatusPayload::div8(StatusPayload::s16(b1, 14)));
    showStatusItem("G15.06", StatusPayload::div100(StatusPayload::u16(b1, 16)));
    showStatusItem("G15.07", StatusPayload::u16(b1, 18));
    // An empty second block reads 0 for all of its fields.
    showStatusItem("G15.08", StatusPayload::u16(b2, 0));
    // Here the status word comes from bytes 2-3 of the second block, not from the start of the
    // first as in the other families.
    m_driverstatus = StatusPayload::u16(b2, 2);
    qDebug() << "this->m_driverstatus" << m_driverstatus;
    showStatusItem("G15.09", StatusPayload::u16(b2, 4));
    showStatusItem("G15.10", StatusPayload::u16(b2, 6));
}

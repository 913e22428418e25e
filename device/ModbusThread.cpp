#include "ModbusThread.h"

#include "DeviceBase.h"
#include "ParamMeta.h"
#include "PublicInfo.h"

#include <QMetaType>

#include <optional>

ModbusThread::ModbusThread()
    : QThread(nullptr)
{
    qRegisterMetaType<ParamValueMap>("QMap<QString, int>");
    qRegisterMetaType<ParamValueMap>("ParamValueMap");
}

void ModbusThread::setParams(ParamValueMap map, bool mode)
{
    m_map = map;
    m_mode = mode;
}

void ModbusThread::setWriteCheck(std::function<bool(const QString &id)> check)
{
    m_check = std::move(check);
}

void ModbusThread::run()
{
    DeviceBase *device = PublicInfo::m_device;
    ParamValueMap done;
    QStringList failed;
    QStringList busy;
    QStringList notConnected;
    QStringList unanswered;
    QStringList cut;
    QStringList silent;

    // A connect or disconnect ends the job: the Ids not yet done are not
    // sent, and count as such (the port they were for is closed or replaced).
    const quint64 mark = device ? device->beginBatchJob() : 0;
    const QStringList ids = m_map.keys();
    bool asked = false;
    for (const QString &id : ids) {
        if (!device) {
            failed.append(id);
            continue;
        }
        if (device->batchJobEnded(mark)) {
            failed.append(id);
            notConnected.append(id);
            continue;
        }
        // A drive that stopped answering is not written into row after row;
        // the job's first write goes all the same, to find one that is back.
        if (m_mode && asked && device->driveGone()) {
            failed.append(id);
            silent.append(id);
            continue;
        }
        ParamMeta record;
        {
            // Checked and written in one hold: another page's write in
            // flight is recorded before the check, never after it.
            std::optional<DeviceBase::LinkHold> hold;
            if (m_mode && m_check) {
                hold.emplace(device);
                if (!m_check(id))
                    continue;
            }
            record = m_mode ? device->writeParam(id, m_map.value(id)) : device->readParam(id);
        }
        asked = true;
        // A message means busy or rejected; a width other than one or two
        // registers means nothing was exchanged (Id not in the catalogue).
        const QString width = record.cell("ByteNum");
        if (record.m_message.isEmpty() && (width == "2" || width == "4"))
            done.insert(id, record.getValue());
        else
            failed.append(id);
        const DeviceBase::WriteOutcome outcome = DeviceBase::outcomeOf(record);
        if (outcome == DeviceBase::WriteCutByStop)
            cut.append(id);
        else if (m_mode && outcome == DeviceBase::WriteUnanswered && (width == "2" || width == "4"))
            unanswered.append(id);
        if (record.m_message == QLatin1String(DeviceBase::BusyMessage))
            busy.append(id);
        else if (record.m_message == QLatin1String(DeviceBase::NotSentMessage)
                 || (record.m_message == QLatin1String(DeviceBase::HeldBackMessage)
                     && device->batchJobEnded(mark)))
            notConnected.append(id);
    }

    emit unconfirmedIds(unanswered, cut, silent);
    emit unsentIds(busy, notConnected);
    emit failedIds(failed);
    emit finished(done);
    // After the results: a connect waiting for this job posts its own
    // answer behind them.
    if (device)
        device->endBatchJob();
}

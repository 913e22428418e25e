#include "ModbusThread.h"

#include "DeviceBase.h"
#include "ParamMeta.h"
#include "PublicInfo.h"

#include <QMetaType>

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

    // A connect or disconnect ends the job: the Ids not yet done are not
    // sent, and count as such (the port they were for is closed or replaced).
    const quint64 mark = device ? device->beginBatchJob() : 0;
    const QStringList ids = m_map.keys();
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
        if (m_mode && m_check && !m_check(id))
            continue;
        ParamMeta record = m_mode ? device->writeParam(id, m_map.value(id))
                                  : device->readParam(id);
        // A message means busy or rejected; a width other than one or two
        // registers means nothing was exchanged (Id not in the catalogue).
        const QString width = record.cell("ByteNum");
        if (record.m_message.isEmpty() && (width == "2" || width == "4"))
            done.insert(id, record.getValue());
        else
            failed.append(id);
        if (record.m_message == QLatin1String(DeviceBase::BusyMessage))
            busy.append(id);
        else if (record.m_message == QLatin1String(DeviceBase::NotSentMessage)
                 || (record.m_message == QLatin1String(DeviceBase::HeldBackMessage)
                     && device->batchJobEnded(mark)))
            notConnected.append(id);
    }

    emit unsentIds(busy, notConnected);
    emit failedIds(failed);
    emit finished(done);
    // After the results: a connect waiting for this job posts its own
    // answer behind them.
    if (device)
        device->endBatchJob();
}

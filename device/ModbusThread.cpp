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

    const QStringList ids = m_map.keys();
    for (const QString &id : ids) {
        if (!device) {
            failed.append(id);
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
        else if (record.m_message == QLatin1String(DeviceBase::NotSentMessage))
            notConnected.append(id);
    }

    emit unsentIds(busy, notConnected);
    emit failedIds(failed);
    emit finished(done);
}

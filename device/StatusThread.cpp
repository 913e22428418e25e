#include "StatusThread.h"

#include "DeviceBase.h"
#include "ModbusSimplify.h"
#include "PublicInfo.h"

#include <QDebug>
#include <QMutexLocker>

StatusThread::StatusThread(QObject *parent)
    : QThread(parent)
{
}

void StatusThread::setInterval(int msec)
{
    m_interval = msec;
}

int StatusThread::interval() const
{
    return m_interval;
}

void StatusThread::pause()
{
    m_paused = true;
    QMutexLocker pass(&m_pass);   // waits out a pass that began before the flag was set
}

void StatusThread::resume()
{
    m_paused = false;
}

void StatusThread::stop()
{
    m_stop = true;
}

void StatusThread::run()
{
    while (!m_stop) {
        // The pause is sliced so that stop() is honoured without waiting out
        // a whole second.
        for (int slept = 0; slept < m_interval && !m_stop; slept += 20)
            msleep(20);
        if (m_stop)
            return;

        QMutexLocker pass(&m_pass);
        if (m_paused)
            continue;
        // The holder is unset while start-up is still building the device
        // (a family may wait on a message box); that counts as not connected.
        DeviceBase *device = PublicInfo::m_device;
        if (!device || !device->m_connected)
            continue;
        // During a capture the oscilloscope owns the line: a poll's frames
        // would mix with the stream bytes. The flag is tested and the poll
        // made in one hold of the link, so a capture cannot claim the link
        // in between.
        DeviceBase::LinkHold hold(device);
        if (device->m_modbusBusy)
            continue;
        qDebug() << "StatusThread QThread::currentThreadId = " << QThread::currentThreadId();
        device->readStatus();
    }
}

/*
 * Installs a process-wide Qt message handler that drops connectSlotsByName's "No matching signal"
 * warnings ending in one of the given slot signatures, and passes every other message to the
 * handler it replaced. The signature list and the previous handler sit in globals under one mutex,
 * because the static handler has no object and may be called from any thread.
 */
#include "SlotsByNameFilter.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace {

QMutex g_mutex;
QStringList g_slots;
QtMessageHandler g_previous = nullptr;

} // namespace

SlotsByNameFilter::SlotsByNameFilter(const QStringList &slotSignatures)
{
    {
        QMutexLocker lock(&g_mutex);
        g_slots = slotSignatures;
    }
    // The handler is live before g_previous is set, so a message arriving in between finds no
    // previous handler and is printed to stderr instead.
    m_previous = qInstallMessageHandler(&SlotsByNameFilter::handler);
    QMutexLocker lock(&g_mutex);
    g_previous = m_previous;
}

SlotsByNameFilter::~SlotsByNameFilter()
{
    qInstallMessageHandler(m_previous);
    QMutexLocker lock(&g_mutex);
    g_slots.clear();
    g_previous = nullptr;
}

void SlotsByNameFilter::handler(QtMsgType type, const QMessageLogContext &context,
                                const QString &message)
{
    QtMessageHandler previous = nullptr;
    {
        QMutexLocker lock(&g_mutex);
        // The prefix check runs first, so other warnings that happen to end with a slot signature
        // still go through.
        if (type == QtWarningMsg
            && message.startsWith(QLatin1String("QMetaObject::connectSlotsByName: No matching signal for "))) {
            for (const QString &slot : qAsConst(g_slots))
                if (message.endsWith(slot))
                    return;
        }
        previous = g_previous;
    }
    if (previous) {
        previous(type, context, message);
    } else {
        // Qt's own handler was in place: print as it would.
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        fflush(stderr);
    }
}

/*
 * Installs a Qt message handler that records the first warning or critical message about a failed
 * signal, slot or meta-call, then passes every message on to the handler it replaced; tests check
 * tripped() and firstWarning(). Also restores the master's default reply polls and closes the
 * active modal dialog after a delay.
 */
#include "TestGuard.h"

#include <QAtomicInt>
#include <QMutex>
#include <QTimer>

namespace {

QtMessageHandler g_previous = nullptr;
QAtomicInt g_tripped(0);
QMutex g_mutex;
QString g_first;

bool isGuarded(const QString &msg)
{
    static const char *const patterns[] = {
        "No such signal", "No such slot", "Cannot queue arguments",
        "QObject::connect", "QMetaObject::connectSlotsByName",
        "QMetaObject::invokeMethod: No such method", "Incompatible sender/receiver",
        "QObject::disconnect: No such",
    };
    for (const char *p : patterns)
        if (msg.contains(QLatin1String(p)))
            return true;
    return false;
}

void handler(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg) && isGuarded(msg)) {
        QMutexLocker lock(&g_mutex);
        // Only the first guarded message is kept: fetchAndStoreOrdered sets the flag and reports
        // whether it was already set.
        if (g_tripped.fetchAndStoreOrdered(1) == 0)
            g_first = msg;
    }
    if (g_previous)
        g_previous(type, ctx, msg);
}

} // namespace

namespace TestGuard {

void install()
{
    QtMessageHandler prev = qInstallMessageHandler(handler);
    // Installing twice would otherwise make the handler its own predecessor and recurse without
    // end.
    if (prev != handler)
        g_previous = prev;
}

bool tripped() { return g_tripped.loadAcquire() != 0; }

QString firstWarning()
{
    QMutexLocker lock(&g_mutex);
    return g_first;
}

void useProgramWindow()
{
    ModbusSimplify::setDefaultReplyPolls(ModbusSimplify::DefaultReplyPolls);
}

void acceptModalLater(int msec)
{
    QTimer::singleShot(msec, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
}

} // namespace TestGuard

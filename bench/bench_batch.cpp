// Reads every parameter of the compiled-in catalogue with one batch job,
// against the drive simulator at an emulated 115200 baud, and sets the time
// beside the wire-time floor of the same exchanges.

#include "DeviceBase.h"
#include "Device_VQ1.h"
#include "DriveSimulator.h"
#include "ModbusThread.h"
#include "PublicInfo.h"
#include "StatusThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

const int kBaud = 115200;
const int kRuns = 5;

void quiet(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        fprintf(stderr, "%s\n", qPrintable(msg));
}

// Request on the wire, 3.5 characters of silence, reply on the wire; 10 bits
// a character.
double wireSeconds(int registers)
{
    // One register gives 8 + 3.5 + 7 = 18.5 characters, or 185 bits, which is about 1.61 ms at
    // 115200 baud.
    const double chars = 8 + 3.5 + (2 * registers + 5);
    return chars * 10.0 / kBaud;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Only warnings and worse reach stderr, so the debug and info lines from the device and thread
    // code do not slow the timed runs.
    qInstallMessageHandler(quiet);

    DriveSimulator sim;
    sim.setLineSpeed(kBaud);
    if (!sim.start()) {
        fprintf(stderr, "simulator did not start\n");
        return 1;
    }

    DeviceBase *device = new Device_VQ1();
    PublicInfo::m_device = device;
    // Measure the job alone, without the status poll between parameters.
    device->m_statusThread->stop();
    // Waiting blocks until the status thread has really ended, so none of its exchanges can
    // overlap the first timed job.
    device->m_statusThread->wait();
    if (!device->connectDevice(sim.portPath(), kBaud, 1)) {
        fprintf(stderr, "connect failed\n");
        return 1;
    }

    ParamValueMap job;
    double floor = 0;
    const QMap<QString, ParamMeta> metas = device->paramMetas();
    for (auto it = metas.constBegin(); it != metas.constEnd(); ++it) {
        job.insert(it.key(), 0);
        // A ByteNum of "4" counts as a two-register read, and every other value counts as one
        // register.
        floor += wireSeconds(it.value().cell("ByteNum") == "4" ? 2 : 1);
    }

    QList<double> times;
    int failures = 0;
    for (int run = 0; run < kRuns; ++run) {
        ModbusThread thread;
        QEventLoop loop;
        QStringList failed;
        // Each emission replaces the list, so the run counts only the Ids from the last report.
        QObject::connect(&thread, &ModbusThread::failedIds, &loop,
                         [&failed](const QStringList &ids) { failed = ids; });
        // The timer is read as soon as finished quits the loop, before thread.wait(), so the
        // thread's shutdown is not counted in the time.
        QObject::connect(&thread, QOverload<QMap<QString, int>>::of(&ModbusThread::finished), &loop,
                         &QEventLoop::quit);
        thread.setParams(job, false);
        QElapsedTimer timer;
        timer.start();
        thread.start();
        loop.exec();
        times << timer.nsecsElapsed() / 1e9;
        thread.wait();
        failures += failed.size();
    }

    std::sort(times.begin(), times.end());
    const double best = times.first();
    // With kRuns at 5, the sorted list puts the median at index 2.
    const double median = times.at(times.size() / 2);
    printf("batch read of %d parameters at %d baud, %d runs\n", job.size(), kBaud, kRuns);
    printf("  wire-time floor : %8.1f ms\n", floor * 1000);
    printf("  best            : %8.1f ms  (%.2f x floor)\n", best * 1000, best / floor);
    printf("  median          : %8.1f ms  (%.2f x floor)\n", median * 1000, median / floor);
    printf("  per parameter   : %8.2f ms median\n", median * 1000 / job.size());
    printf("  failed Ids      : %d\n", failures);

    device->disconnectDevice();
    sim.stop();
    // The exit status is 1 when any run reports a failed Id, even if the times are good.
    return failures ? 1 : 0;
}

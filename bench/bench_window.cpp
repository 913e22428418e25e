// How the window fares while the link is busy: the longest gap of a 20 ms
// timer on the GUI thread while reads are posted as the pages post them
// against a drive that loses 1 % of its replies, and the time from "断开" to
// the port closed while an upload waits on a drive that stopped answering.
// Goals: under 250 ms and under 500 ms.

#include "BoxCatcher.h"
#include "DeviceBase.h"
#include "Device_VQ1.h"
#include "DriveSimulator.h"
#include "IniSettings.h"
#include "MainWindow_VQ1.h"
#include "ParamsView.h"
#include "PublicInfo.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

const int kBaud = 115200;
const int kReadSeconds = 20;
const int kDisconnects = 5;

void quiet(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        fprintf(stderr, "%s\n", qPrintable(msg));
}

// Runs an event loop, as the program's own, until `done` holds or `ms`
// have passed.
bool spin(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&]() {
        if (done() || clock.hasExpired(ms))
            loop.quit();
    });
    check.start(5);
    if (!done())
        loop.exec();
    return done();
}

// The longest time between two ticks of a 20 ms timer on this thread.
class GapMeter : public QObject
{
public:
    GapMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            if (m_clock.isValid())
                m_longest = std::max<qint64>(m_longest, m_clock.restart());
            else
                m_clock.start();
        });
        m_timer.start(20);
    }
    qint64 longest() const { return m_longest; }
    void reset()
    {
        m_longest = 0;
        m_clock.invalidate();
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler(quiet);

    DriveSimulator sim;
    sim.setLineSpeed(kBaud);
    if (!sim.start()) {
        fprintf(stderr, "simulator did not start\n");
        return 1;
    }
    IniSettings settings(QStringLiteral("%1//%2").arg(QCoreApplication::applicationDirPath(),
                                                      QStringLiteral("setup.ini")));
    settings.write(QStringLiteral("SerialPort/PortName"), sim.portPath());
    settings.write(QStringLiteral("SerialPort/Baudrate"), QString::number(kBaud));
    settings.write(QStringLiteral("SerialPort/SlaveId"), QStringLiteral("1"));

    DeviceBase *device = new Device_VQ1();
    PublicInfo::m_device = device;
    auto window = std::make_unique<MainWindow_VQ1>(nullptr);
    window->show();
    BoxCatcher boxes;   // closes every result box, as a user would

    auto connectWindow = [&]() {
        QEventLoop wait;
        QObject::connect(window.get(), &MainWindow_Ex::commandDone, &wait, &QEventLoop::quit);
        window->m_actionConnect->trigger();
        wait.exec();
        // The connect's upload.
        return spin([&]() { return !window->m_paramsView->isTransferRunning(); }, 60000)
               && device->m_connected;
    };
    if (!connectWindow()) {
        fprintf(stderr, "connect failed\n");
        return 1;
    }

    // Reads posted as the pages post theirs, one after the other, against
    // a drive that drops one reply in a hundred; the status poll runs too.
    DriveSimulator::Timing lossy;
    lossy.silentPercent = 1;
    lossy.seed = 7;
    sim.setTiming(lossy);
    const QStringList ids = device->m_paramMetas.keys();
    std::atomic<int> reads{0};
    int failed = 0;
    bool reading = true;
    std::function<void(int)> next = [&](int i) {
        if (!reading)
            return;
        const QString id = ids.at(i % ids.size());
        device->post(window.get(), [device, id]() { return device->readParam(id); },
                     [&, i](ParamMeta meta) {
                         ++reads;
                         if (!meta.m_message.isEmpty())
                             ++failed;
                         next(i + 1);
                     });
    };
    GapMeter gaps;
    QElapsedTimer clock;
    clock.start();
    next(0);
    spin([&]() { return clock.hasExpired(kReadSeconds * 1000); }, kReadSeconds * 1000 + 1000);
    reading = false;
    spin([&]() { return device->pendingJobs() == 0; }, 30000);
    printf("pages read %d parameters in %d s, %d failed (1 %% of replies lost)\n", reads.load(),
           kReadSeconds, failed);
    printf("longest gap of a 20 ms GUI-thread timer: %lld ms (goal under 250)\n",
           static_cast<long long>(gaps.longest()));
    sim.setTiming(DriveSimulator::Timing());

    // "断开" while the connect's upload waits on a drive that stopped
    // answering: from the click to the port closed.
    QList<qint64> closes;
    qint64 longestGap = 0;
    std::atomic<qint64> closedAt{-1};
    QElapsedTimer click;
    QObject::connect(device, &DeviceBase::send_status, device, [&](bool connected) {
        if (!connected && click.isValid())
            closedAt = click.elapsed();
    }, Qt::DirectConnection);
    for (int run = 0; run < kDisconnects; ++run) {
        sim.clearFaults();
        if (!connectWindow()) {
            fprintf(stderr, "reconnect failed\n");
            return 1;
        }
        sim.setPersistentFault(DriveSimulator::Fault::Silent);
        sim.clearRequests();
        window->m_paramsView->UploadAll();
        sim.waitForRequests(4);
        gaps.reset();
        closedAt = -1;
        click.start();
        window->m_actionDisconnect->trigger();
        spin([&]() { return closedAt >= 0 && !window->m_paramsView->isTransferRunning(); }, 30000);
        closes << closedAt;
        longestGap = std::max(longestGap, gaps.longest());
        click.invalidate();
    }
    std::sort(closes.begin(), closes.end());
    printf("\"断开\" to port closed during an upload from a silent drive, %d runs: median %lld ms, "
           "longest %lld ms (goal under 500)\n",
           kDisconnects, static_cast<long long>(closes.at(closes.size() / 2)),
           static_cast<long long>(closes.last()));
    printf("longest gap of the GUI-thread timer meanwhile: %lld ms (goal under 250)\n",
           static_cast<long long>(longestGap));
    sim.clearFaults();
    window.reset();
    return 0;
}

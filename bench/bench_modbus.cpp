// Exchange rate and exchange time of the Modbus master against the drive
// simulator, beside libmodbus's own master and the line's wire-time floor.

#include "DriveSimulator.h"
#include "ModbusSimplify.h"

#include <QCoreApplication>

#include <modbus.h>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

void quietDebug(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return; // the master logs every frame
    fprintf(stderr, "%s\n", qPrintable(msg));
}

struct Run
{
    int exchanges = 0;
    int failures = 0;
    double seconds = 0;
    double perSecond() const { return seconds > 0 ? exchanges / seconds : 0; }
    double meanMs() const { return exchanges ? seconds * 1000.0 / exchanges : 0; }
};

// Repeats one exchange for about `budget` seconds (at least `minimum` times).
Run measure(double budget, int minimum, const std::function<bool()> &exchange)
{
    Run run;
    const Clock::time_point start = Clock::now();
    for (;;) {
        if (!exchange())
            ++run.failures;
        ++run.exchanges;
        run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (run.seconds >= budget && run.exchanges >= minimum)
            break;
    }
    return run;
}

Run ownMaster(DriveSimulator &sim, double budget, int minimum)
{
    ModbusSimplify master;
    master.setPortName(sim.portPath());
    master.setBaudrate(sim.lineSpeed() > 0 ? sim.lineSpeed() : 115200);
    master.setSlaveId(1);
    if (!master.Connect()) {
        fprintf(stderr, "cannot open %s\n", qPrintable(sim.portPath()));
        return Run();
    }
    master.read(0x0000, 1); // warm-up
    Run run = measure(budget, minimum, [&] { return master.read(0x0000, 1).ok; });
    master.Disconnect();
    return run;
}

Run libmodbusMaster(DriveSimulator &sim, double budget, int minimum)
{
    const int baud = sim.lineSpeed() > 0 ? sim.lineSpeed() : 115200;
    modbus_t *ctx = modbus_new_rtu(sim.portPath().toLocal8Bit().constData(), baud, 'N', 8, 1);
    if (!ctx)
        return Run();
    modbus_set_slave(ctx, 1);
    if (modbus_connect(ctx) != 0) {
        fprintf(stderr, "libmodbus cannot open %s: %s\n", qPrintable(sim.portPath()), modbus_strerror(errno));
        modbus_free(ctx);
        return Run();
    }
    uint16_t value = 0;
    modbus_read_registers(ctx, 0x0000, 1, &value); // warm-up
    Run run = measure(budget, minimum, [&] { return modbus_read_registers(ctx, 0x0000, 1, &value) == 1; });
    modbus_close(ctx);
    modbus_free(ctx);
    return run;
}

// Request 8 bytes, reply 7 bytes (one register), 10 bits a byte, and the
// 3.5 characters of silence before the reply.
double floorMs(int baud)
{
    return (8 + 7 + 3.5) * 10.0 * 1000.0 / baud;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(quietDebug);

    DriveSimulator sim;
    if (!sim.start()) {
        fprintf(stderr, "simulator did not start\n");
        return 1;
    }
    sim.setRegister(0x0000, 0x1234);

    printf("Modbus master benchmark: one-register read (0x03) against the drive simulator on %s\n",
           qPrintable(sim.portPath()));

    printf("\nNo line-speed emulation\n");
    const Run own = ownMaster(sim, 3.0, 50);
    const Run lib = libmodbusMaster(sim, 3.0, 50);
    printf("  %-22s %8.1f exchanges/s  (%d exchanges, %d failed, mean %.3f ms)\n", "ModbusSimplify::read",
           own.perSecond(), own.exchanges, own.failures, own.meanMs());
    printf("  %-22s %8.1f exchanges/s  (%d exchanges, %d failed, mean %.3f ms)\n", "modbus_read_registers",
           lib.perSecond(), lib.exchanges, lib.failures, lib.meanMs());
    printf("  ratio ModbusSimplify / libmodbus: %.3f\n", lib.perSecond() > 0 ? own.perSecond() / lib.perSecond() : 0.0);

    printf("\nLine-speed emulation (floor: 8 + 7 bytes at 10 bits, plus 3.5 characters)\n");
    for (int baud : {9600, 115200}) {
        sim.setLineSpeed(baud);
        const Run r = ownMaster(sim, 3.0, 30);
        const Run l = libmodbusMaster(sim, 3.0, 30);
        const double fl = floorMs(baud);
        printf("  %6d baud: floor %.3f ms\n", baud, fl);
        printf("    %-22s mean %.3f ms  ratio to floor %.2f  above floor %.3f ms  (%d exchanges, %d failed)\n",
               "ModbusSimplify::read", r.meanMs(), r.meanMs() / fl, r.meanMs() - fl, r.exchanges, r.failures);
        printf("    %-22s mean %.3f ms  ratio to floor %.2f  above floor %.3f ms  (%d exchanges, %d failed)\n",
               "modbus_read_registers", l.meanMs(), l.meanMs() / fl, l.meanMs() - fl, l.exchanges, l.failures);
    }
    sim.setLineSpeed(0);
    sim.stop();
    return 0;
}

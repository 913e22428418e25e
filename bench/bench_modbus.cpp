// Exchange rate and exchange time of the Modbus master against the drive
// simulator, beside libmodbus's own master and the line's wire-time floor.

#include "DriveSimulator.h"
#include "ModbusSimplify.h"

#include <QCoreApplication>
#include <QVector>

#include <modbus.h>

#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <thread>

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
    int misreads = 0; // accepted, but another request's values
    double seconds = 0;
    double perSecond() const { return seconds > 0 ? exchanges / seconds : 0; }
    double meanMs() const { return exchanges ? seconds * 1000.0 / exchanges : 0; }
};

// What one exchange gave.
enum Outcome { Good, Failed, Misread };

// Repeats one exchange for about `budget` seconds (at least `minimum` times).
Run measure(double budget, int minimum, const std::function<Outcome()> &exchange)
{
    Run run;
    const Clock::time_point start = Clock::now();
    for (;;) {
        const Outcome outcome = exchange();
        if (outcome != Good)
            ++run.failures;
        if (outcome == Misread)
            ++run.misreads;
        ++run.exchanges;
        run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (run.seconds >= budget && run.exchanges >= minimum)
            break;
    }
    return run;
}

// The per-rate table reads `count` registers alternately from these two
// blocks, which hold different values, and checks every reply against the
// simulator's registers: a reply taken for the other request counts as failed.
const int kBlockA = 0x0000;
const int kBlockB = 0x0200;

// Reads of `count` registers, alternately from kBlockA and kBlockB when
// `alternate` is set, else always from 0x0000.
Run ownMaster(DriveSimulator &sim, double budget, int minimum, int count = 1, bool alternate = false)
{
    ModbusSimplify master;
    master.setPortName(sim.portPath());
    master.setBaudrate(sim.lineSpeed() > 0 ? sim.lineSpeed() : 115200);
    master.setSlaveId(1);
    if (!master.Connect()) {
        fprintf(stderr, "cannot open %s\n", qPrintable(sim.portPath()));
        return Run();
    }
    QByteArray expected[2];
    const int blocks[2] = {kBlockA, alternate ? kBlockB : kBlockA};
    for (int b = 0; b < 2; ++b)
        for (quint16 v : sim.regs(blocks[b], count))
            expected[b].append(char(v >> 8)).append(char(v & 0xFF));
    master.read(0x0000, quint16(count)); // warm-up
    int n = 0;
    Run run = measure(budget, minimum, [&] {
        const int b = n++ % 2;
        const ModbusResult r = master.read(quint16(blocks[b]), quint16(count));
        if (!r.ok)
            return Failed;
        return r.bytes == expected[b] ? Good : Misread;
    });
    master.Disconnect();
    return run;
}

Run libmodbusMaster(DriveSimulator &sim, double budget, int minimum, int count = 1, bool alternate = false)
{
    const int baud = sim.lineSpeed() > 0 ? sim.lineSpeed() : 115200;
    modbus_t *ctx = modbus_new_rtu(sim.portPath().toLocal8Bit().constData(), baud, 'N', 8, 1);
    if (!ctx)
        return Run();
    modbus_set_slave(ctx, 1);
    // libmodbus waits 0.5 s for a reply by default; a 100-register reply at
    // the slow rates needs longer than that on the wire.
    const double replyWire = (2.0 * count + 5 + 8 + 7) * 10.0 / baud;
    const double timeout = 0.5 + replyWire;
    modbus_set_response_timeout(ctx, uint32_t(timeout), uint32_t((timeout - int(timeout)) * 1e6));
    if (modbus_connect(ctx) != 0) {
        fprintf(stderr, "libmodbus cannot open %s: %s\n", qPrintable(sim.portPath()), modbus_strerror(errno));
        modbus_free(ctx);
        return Run();
    }
    const int blocks[2] = {kBlockA, alternate ? kBlockB : kBlockA};
    const QVector<quint16> expected[2] = {sim.regs(blocks[0], count), sim.regs(blocks[1], count)};
    QVector<uint16_t> values(count);
    modbus_read_registers(ctx, 0x0000, count, values.data()); // warm-up
    int n = 0;
    Run run = measure(budget, minimum, [&] {
        const int b = n++ % 2;
        if (modbus_read_registers(ctx, blocks[b], count, values.data()) != count)
            return Failed;
        for (int i = 0; i < count; ++i)
            if (values[i] != expected[b][i])
                return Misread;
        return Good;
    });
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

// The same for a read of `count` registers (reply 2 x count + 5 bytes).
double floorMs(int baud, int count)
{
    return (8 + 2.0 * count + 5 + 3.5) * 10.0 * 1000.0 / baud;
}

// Eight registers, each holding its own address: a value read for another
// address shows that a reply was taken for another request's.
const int kNamed = 0x0300;

struct TimingRun
{
    int reads = 0;
    int failed = 0;
    int misread = 0;
    int unanswered = 0;   // left without reply by the drive on purpose
    double meanMs = 0;
};

// This master or libmodbus's (2 s response time-out, a flush after each
// error) on the simulator's port, reading one register at a time.
class OneRegisterReader
{
public:
    OneRegisterReader(DriveSimulator &sim, bool own, int baud)
        : m_own(own)
    {
        if (own) {
            m_master.setPortName(sim.portPath());
            m_master.setBaudrate(baud);
            m_open = m_master.Connect();
            return;
        }
        m_ctx = modbus_new_rtu(sim.portPath().toLocal8Bit().constData(), baud, 'N', 8, 1);
        modbus_set_slave(m_ctx, 1);
        modbus_set_response_timeout(m_ctx, 2, 0);
        m_open = modbus_connect(m_ctx) == 0;
    }
    ~OneRegisterReader()
    {
        if (m_own) {
            m_master.Disconnect();
            return;
        }
        if (m_open)
            modbus_close(m_ctx);
        modbus_free(m_ctx);
    }
    bool isOpen() const { return m_open; }
    // The value read, or -1 for a failed read.
    int read(int address)
    {
        if (m_own) {
            const ModbusResult r = m_master.read(quint16(address), 1);
            return r.ok ? r.value : -1;
        }
        uint16_t v = 0;
        if (modbus_read_registers(m_ctx, address, 1, &v) == 1)
            return int(v);
        modbus_flush(m_ctx);
        return -1;
    }

private:
    bool m_own;
    bool m_open = false;
    ModbusSimplify m_master;
    modbus_t *m_ctx = nullptr;
};

// A fresh pty at `baud` with the drive in time.
void freshDrive(DriveSimulator &sim, int baud)
{
    sim.stop();
    sim.start();
    sim.setLineSpeed(baud);
    sim.clearFaults();
    sim.setTiming(DriveSimulator::Timing());
}

// One register at a time from the eight named addresses, `reads` times,
// the drive's timing set up by `setup` on a fresh pty.
TimingRun timingRun(DriveSimulator &sim, bool own, int reads, int baud,
                    const std::function<void(DriveSimulator &)> &setup)
{
    freshDrive(sim, baud);
    TimingRun run;
    OneRegisterReader reader(sim, own, baud);
    if (!reader.isOpen())
        return run;
    sim.clearRequests();
    setup(sim);
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < reads; ++i) {
        const int address = kNamed + i % 8;
        const int value = reader.read(address);
        if (value < 0)
            ++run.failed;
        else if (value != address)
            ++run.misread;
    }
    run.reads = reads;
    run.meanMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / reads;
    run.unanswered = sim.unansweredOnPurpose();
    freshDrive(sim, baud);
    return run;
}

// A drive that stops answering for `goneMs` and comes back: the mean time
// of a request meanwhile, and how long after it is back the first good
// read comes.
void goneDrive(DriveSimulator &sim, bool own, int goneMs, double *meanMs, double *firstGoodMs, int *misread)
{
    freshDrive(sim, 115200);
    OneRegisterReader reader(sim, own, 115200);
    *misread = 0;
    for (int i = 0; i < 8; ++i)
        reader.read(kNamed + i);
    sim.setPersistentFault(DriveSimulator::Fault::Silent);
    const Clock::time_point backAt = Clock::now() + std::chrono::milliseconds(goneMs);
    int during = 0;
    bool back = false;
    *firstGoodMs = -1;
    for (int i = 0;; ++i) {
        if (!back && Clock::now() >= backAt) {
            sim.clearFaults();
            back = true;
        }
        const int address = kNamed + i % 8;
        const int value = reader.read(address);
        if (!back)
            ++during;
        if (value >= 0 && value != address)
            ++*misread;
        if (back && value == address) {
            *firstGoodMs = std::chrono::duration<double, std::milli>(Clock::now() - backAt).count();
            break;
        }
        if (Clock::now() - backAt > std::chrono::seconds(20))
            break;
    }
    *meanMs = during ? double(goneMs) / during : 0;
    sim.clearFaults();
}


// One operation of the mixed runs: a read of a named register, or a write of
// a value no other write uses (FC06, or FC10 when `wide`).
struct MixedRun
{
    int ops = 0;
    int failed = 0;
    int misread = 0;     // a read that gave another register's value
    int falseAcks = 0;   // a write acknowledged that the drive did not take as sent
    double longestMs = 0;
    double meanMs = 0;
};

using FaultPick = std::function<DriveSimulator::Fault(int op, bool write, int *arg)>;

// This master or libmodbus's on a fresh pty; before each operation `pick`
// may queue a fault for it. Runs `ops` operations, or for `budget` seconds
// when that is positive.
MixedRun mixedRun(DriveSimulator &sim, bool own, int ops, double budget, bool wide, int baud,
                  const std::function<void(DriveSimulator &)> &setup, const FaultPick &pick)
{
    freshDrive(sim, baud);
    sim.setLineEcho(false);
    setup(sim);
    MixedRun run;
    ModbusSimplify master;
    modbus_t *ctx = nullptr;
    if (own) {
        master.setPortName(sim.portPath());
        master.setBaudrate(baud);
        if (!master.Connect() || !master.probe(kNamed, 1).ok)
            fprintf(stderr, "probe failed\n");
    } else {
        ctx = modbus_new_rtu(sim.portPath().toLocal8Bit().constData(), baud, 'N', 8, 1);
        modbus_set_slave(ctx, 1);
        modbus_set_response_timeout(ctx, 2, 0);
        if (modbus_connect(ctx) != 0)
            return run;
    }
    const Clock::time_point start = Clock::now();
    int value = 0x4000;
    for (int i = 0;; ++i) {
        if (budget > 0 ? std::chrono::duration<double>(Clock::now() - start).count() >= budget : i >= ops)
            break;
        const bool write = i % 3 == 2;
        int arg = -1;
        const DriveSimulator::Fault fault = pick ? pick(i, write, &arg) : DriveSimulator::Fault::None;
        if (fault != DriveSimulator::Fault::None)
            sim.queueFault(fault, arg);
        const int address = kNamed + i % 8;
        const Clock::time_point t0 = Clock::now();
        bool ok = false;
        int got = -1;
        ++value;
        if (write && own) {
            ok = (wide ? master.write32(0x0400, value) : master.write16(0x0400, value)).ok;
        } else if (write) {
            const uint16_t words[2] = {0, uint16_t(value)};
            ok = (wide ? modbus_write_registers(ctx, 0x0400, 2, words) == 2
                       : modbus_write_register(ctx, 0x0401, uint16_t(value)) == 1);
        } else if (own) {
            const ModbusResult r = master.read(quint16(address), 1);
            ok = r.ok;
            got = r.value;
        } else {
            uint16_t v = 0;
            ok = modbus_read_registers(ctx, address, 1, &v) == 1;
            got = v;
        }
        if (!ok && !own)
            modbus_flush(ctx);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        run.longestMs = std::max(run.longestMs, ms);
        ++run.ops;
        if (!ok) {
            ++run.failed;
        } else if (!write && got != address) {
            ++run.misread;
        } else if (write) {
            // Taken as sent only when the drive holds the value and answered.
            const int held = wide && own ? sim.reg32(0x0400) : int(sim.reg(wide ? 0x0401 : own ? 0x0400 : 0x0401));
            const int sent = wide && own ? value : value & 0xFFFF;
            const bool answered = fault != DriveSimulator::Fault::Silent && fault != DriveSimulator::Fault::WrongEcho;
            if (held != sent || !answered)
                ++run.falseAcks;
        }
    }
    run.meanMs = run.ops ? std::chrono::duration<double, std::milli>(Clock::now() - start).count() / run.ops : 0;
    if (own)
        master.Disconnect();
    else {
        modbus_close(ctx);
        modbus_free(ctx);
    }
    freshDrive(sim, baud);
    sim.setLineEcho(false);
    return run;
}

// How long after the drive's end hangs up a read that waits for its reply
// ends, and whether the master then reports the port lost.
double hangUpNoticedMs(DriveSimulator &sim, bool own)
{
    freshDrive(sim, 115200);
    sim.setPersistentFault(DriveSimulator::Fault::Held);
    ModbusSimplify master;
    modbus_t *ctx = nullptr;
    if (own) {
        master.setPortName(sim.portPath());
        master.setBaudrate(115200);
        master.Connect();
        master.setReplyPolls(30000);
    } else {
        ctx = modbus_new_rtu(sim.portPath().toLocal8Bit().constData(), 115200, 'N', 8, 1);
        modbus_set_slave(ctx, 1);
        modbus_set_response_timeout(ctx, 2, 0);
        modbus_connect(ctx);
    }
    std::atomic<bool> done{false};
    Clock::time_point endedAt;
    std::thread reader([&] {
        uint16_t v = 0;
        if (own)
            master.read(kNamed, 1);
        else
            modbus_read_registers(ctx, kNamed, 1, &v);
        endedAt = Clock::now();
        done = true;
    });
    sim.waitForRequests(1, 5000);
    QThread::msleep(100);
    const Clock::time_point stopAt = Clock::now();
    sim.stop();
    reader.join();
    if (ctx) {
        modbus_close(ctx);
        modbus_free(ctx);
    }
    sim.start();
    return std::chrono::duration<double, std::milli>(endedAt - stopAt).count();
}

void printMixed(const char *name, bool own, const MixedRun &r)
{
    printf("  %-50s %-10s %6d %7d %8d %10d %11.0f %9.1f\n", own ? name : "", own ? "this" : "libmodbus", r.ops,
           r.failed, r.misread, r.falseAcks, r.longestMs, r.meanMs);
    fflush(stdout);
}

// A frame is taken only for the request it answers, and no operation
// outlasts the horizon plus one reply.
void frameRules(DriveSimulator &sim)
{
    for (int a = 0; a < 8; ++a)
        sim.setRegister(kNamed + a, quint16(kNamed + a));
    // Two reads to one write; misread,
    // and writes acknowledged that the drive did not take as sent, must be 0.
    printf("\nFrames judged by the request they answer: reads and writes, faults drawn per operation\n");
    printf("  %-50s %-10s %6s %7s %8s %10s %11s %9s\n", "drive", "master", "ops", "failed", "misread", "false acks",
           "longest ms", "mean ms");
    struct MixedCase
    {
        const char *name;
        int ops;
        double budget;
        bool wide;
        std::function<void(DriveSimulator &)> setup;
        FaultPick pick;
    };
    using F = DriveSimulator::Fault;
    auto every = [](int percent, F fault, int arg, bool writesOnly) {
        auto draws = std::make_shared<std::mt19937>(7);
        return FaultPick([=](int, bool write, int *a) {
            const bool hit = std::uniform_int_distribution<int>(0, 99)(*draws) < percent;
            if (!hit || (writesOnly && !write))
                return F::None;
            *a = arg;
            return fault;
        });
    };
    auto none = [](DriveSimulator &) {};
    const QList<MixedCase> mixed = {
        {"another slave's frame, then the late reply (10%)", 150, 0, false,
         [](DriveSimulator &) {}, every(10, F::ForeignThenLate, 600, false)},
        {"an exception to another function, then late (10%)", 150, 0, false,
         [](DriveSimulator &d) { d.setForeignFrame(DriveSimulator::withCrc(QByteArray("\x01\x86\x02", 3))); },
         every(10, F::ForeignThenLate, 600, false)},
        {"a reply 2090 ms late (5%)", 100, 0, false, none, every(5, F::Late, 2090, false)},
        {"20 s of noise after a lost reply, 25 s", 0, 25.0, false,
         [](DriveSimulator &d) {
             d.queueFault(F::None, -1, 4);
             d.queueFault(F::Babble, 20000);
         },
         nullptr},
        {"one lost reply, then the drive 300 ms late", 40, 0, false,
         [](DriveSimulator &d) {
             d.queueFault(F::None, -1, 4);
             d.queueFault(F::Silent);
             d.setPersistentFault(F::Late, 300);
         },
         nullptr},
        {"FC10 echo with a wrong start or count (20% of writes)", 150, 0, true, none,
         every(20, F::WrongEcho, -1, true)},
        {"FC06 echo with the value the drive kept (20% of writes)", 200, 0, false, none,
         every(20, F::KeptValue, -1, true)},
        {"line echoing requests, 10% unanswered", 300, 0, false,
         [](DriveSimulator &d) { d.setLineEcho(true); }, every(10, F::Silent, -1, false)},
    };
    for (const MixedCase &c : mixed) {
        for (bool own : {true, false}) {
            const MixedRun r = mixedRun(sim, own, c.ops, c.budget, c.wide, 115200, c.setup, c.pick);
            printMixed(c.name, own, r);
        }
    }
    // 30 % of replies corrupted: bit flips (CRC), cuts, junk around the
    // reply, split frames. The same time for both: operations done count.
    {
        const double budget = 60.0;
        auto corrupt = [] {
            auto draws = std::make_shared<std::mt19937>(11);
            return FaultPick([=](int, bool, int *a) {
                std::uniform_int_distribution<int> percent(0, 99);
                if (percent(*draws) >= 30)
                    return F::None;
                const F kinds[] = {F::BadCrc, F::ShortReply, F::TrailingGarbage, F::Split, F::NoiseThenReply};
                const F k = kinds[std::uniform_int_distribution<int>(0, 4)(*draws)];
                *a = k == F::ShortReply ? std::uniform_int_distribution<int>(1, 6)(*draws) : -1;
                return k;
            });
        };
        for (bool own : {true, false}) {
            const MixedRun r = mixedRun(sim, own, 0, budget, false, 115200, none, corrupt());
            printMixed("30% of replies corrupted, 60 s", own, r);
        }
    }
    printf("\nThe drive's end hangs up while a reply is awaited: ms until the read ends\n");
    for (bool own : {true, false})
        printf("  %-10s %10.0f\n", own ? "this" : "libmodbus", hangUpNoticedMs(sim, own));
    fflush(stdout);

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
    // --frames: only the frame rules' cases.
    if (app.arguments().contains(QStringLiteral("--frames"))) {
        frameRules(sim);
        sim.stop();
        return 0;
    }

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

    // 115200 and the settings page's rates from 38400 down to 1200, one- and
    // 100-register reads. Each master gets a fresh pty, so
    // replies still under way from a failed run cannot reach the next one.
    printf("\nPer baud rate: wire floor and mean time of a read; failed must be 0\n");
    printf("  %6s %5s %10s %14s %8s %14s %8s\n", "baud", "regs", "floor ms", "ModbusSimplify", "failed",
           "libmodbus", "failed");
    QVector<quint16> blockA(100), blockB(100);
    for (int i = 0; i < 100; ++i) {
        blockA[i] = quint16(0x1234 + 0x0101 * i);
        blockB[i] = quint16(0x8765 - 0x0102 * i);
    }
    sim.setRegisters(kBlockA, blockA);
    sim.setRegisters(kBlockB, blockB);
    for (int baud : {115200, 38400, 19200, 9600, 4800, 2400, 1200}) {
        for (int count : {1, 100}) {
            // Slow rates: fewer exchanges, so the table stays within minutes.
            const double budget = baud >= 9600 ? 2.0 : 1.0;
            const int minimum = count == 1 ? 10 : 3;
            sim.stop();
            sim.start();
            sim.setLineSpeed(baud);
            const Run r = ownMaster(sim, budget, minimum, count, true);
            sim.stop();
            sim.start();
            sim.setLineSpeed(baud);
            const Run l = libmodbusMaster(sim, budget, minimum, count, true);
            printf("  %6d %5d %10.3f %11.3f ms %8d %11.3f ms %8d\n", baud, count, floorMs(baud, count),
                   r.meanMs(), r.failures, l.meanMs(), l.failures);
            fflush(stdout);
        }
    }
    sim.setLineSpeed(0);

    // A drive that answers every request 200 ms late, at 115200 baud: the
    // master learns the lateness; a reply taken for another request's
    // counts as misread, and must never happen.
    printf("\nDrive answering every request 200 ms late, 115200 baud, one register from alternating blocks\n");
    printf("  %-22s %12s %8s %8s %8s\n", "", "mean", "reads", "failed", "misread");
    {
        sim.stop();
        sim.start();
        sim.setLineSpeed(115200);
        sim.setPersistentFault(DriveSimulator::Fault::Late, 200);
        const Run r = ownMaster(sim, 6.0, 20, 1, true);
        sim.stop();
        sim.start();
        sim.setLineSpeed(115200);
        sim.setPersistentFault(DriveSimulator::Fault::Late, 200);
        const Run l = libmodbusMaster(sim, 6.0, 20, 1, true);
        printf("  %-22s %9.3f ms %8d %8d %8d\n", "ModbusSimplify::read", r.meanMs(), r.exchanges, r.failures,
               r.misreads);
        printf("  %-22s %9.3f ms %8d %8d %8d\n", "modbus_read_registers", l.meanMs(), l.exchanges, l.failures,
               l.misreads);
        sim.clearFaults();
    }
    sim.setLineSpeed(0);

    // Drives late in other ways, both masters on the same drive (libmodbus:
    // 2 s response time-out, a flush after each error). Each register holds
    // its own address; misread must be 0. "unanswered" are the requests the
    // drive left without reply on purpose.
    printf("\nLate drives: one register from eight addresses that hold their own address\n");
    printf("  %-44s %-10s %6s %7s %8s %11s %10s\n", "drive", "master", "reads", "failed", "misread", "unanswered",
           "mean ms");
    for (int a = 0; a < 8; ++a)
        sim.setRegister(kNamed + a, quint16(kNamed + a));
    struct Case
    {
        const char *name;
        int reads;
        int baud;
        std::function<void(DriveSimulator &)> setup;
    };
    const QList<Case> cases = {
        {"every reply 1200 ms late", 20, 115200,
         [](DriveSimulator &d) { d.setTiming(DriveSimulator::Timing{1200, 1200, 0, 0, 0, 1}); }},
        {"every reply 1500 ms late", 12, 115200,
         [](DriveSimulator &d) { d.setTiming(DriveSimulator::Timing{1500, 1500, 0, 0, 0, 1}); }},
        {"0-50 ms, 10% 900 ms later, 10% none, seed 1", 100, 115200,
         [](DriveSimulator &d) { d.setTiming(DriveSimulator::Timing{0, 50, 10, 900, 10, 1}); }},
        {"0-50 ms, 10% 900 ms later, 10% none, seed 2", 100, 115200,
         [](DriveSimulator &d) { d.setTiming(DriveSimulator::Timing{0, 50, 10, 900, 10, 2}); }},
        {"0-50 ms, 10% 900 ms later, 10% none, seed 3", 100, 115200,
         [](DriveSimulator &d) { d.setTiming(DriveSimulator::Timing{0, 50, 10, 900, 10, 3}); }},
        {"one reply 900 ms late (the 5th)", 40, 115200,
         [](DriveSimulator &d) {
             d.queueFault(DriveSimulator::Fault::None, -1, 4);
             d.queueFault(DriveSimulator::Fault::Late, 900);
         }},
        {"one reply 800 ms late (the 5th), 9600 baud", 40, 9600,
         [](DriveSimulator &d) {
             d.queueFault(DriveSimulator::Fault::None, -1, 4);
             d.queueFault(DriveSimulator::Fault::Late, 800);
         }},
        {"lateness 0-400 ms", 100, 115200, [](DriveSimulator &d) { d.setTiming(DriveSimulator::Timing{0, 400, 0, 0, 0, 1}); }},
        {"lateness 100-900 ms", 50, 115200, [](DriveSimulator &d) { d.setTiming(DriveSimulator::Timing{100, 900, 0, 0, 0, 1}); }},
        {"lateness 100-900 ms, 10% none", 50, 115200,
         [](DriveSimulator &d) { d.setTiming(DriveSimulator::Timing{100, 900, 0, 0, 10, 1}); }},
        // 1-4 stray bytes, 100 ms of silence, then the real reply.
        {"noise then reply, 5%, seed 1", 300, 115200,
         [](DriveSimulator &d) { d.setTiming(DriveSimulator::Timing{0, 0, 0, 0, 0, 1, 5}); }},
        {"noise then reply, 5%, seed 2", 300, 115200,
         [](DriveSimulator &d) { d.setTiming(DriveSimulator::Timing{0, 0, 0, 0, 0, 2, 5}); }},
        {"noise then reply, 5%, 19200 baud", 300, 19200,
         [](DriveSimulator &d) { d.setTiming(DriveSimulator::Timing{0, 0, 0, 0, 0, 1, 5}); }},
        // A lost reply, then a stray byte every 10 ms for 20 s.
        {"babbling line after a lost reply", 40, 115200,
         [](DriveSimulator &d) {
             d.queueFault(DriveSimulator::Fault::None, -1, 4);
             d.queueFault(DriveSimulator::Fault::Babble, 20000);
         }},
        {"one reply 2100 ms late (the 5th)", 40, 115200,
         [](DriveSimulator &d) {
             d.queueFault(DriveSimulator::Fault::None, -1, 4);
             d.queueFault(DriveSimulator::Fault::Late, 2100);
         }},
    };
    for (const Case &c : cases) {
        for (bool own : {true, false}) {
            const TimingRun r = timingRun(sim, own, c.reads, c.baud, c.setup);
            printf("  %-44s %-10s %6d %7d %8d %11d %10.1f\n", own ? c.name : "", own ? "this" : "libmodbus",
                   r.reads, r.failed, r.misread, r.unanswered, r.meanMs);
            fflush(stdout);
        }
    }

    // k replies lost in a row, then the drive answers: the reads that fail
    // until the first good one (at most k + 2 wanted), and how long it took.
    printf("\nReplies lost in a row, then answered: reads until the first good one\n");
    printf("  %-6s %-10s %7s %8s %12s\n", "lost", "master", "failed", "misread", "ms to good");
    for (int k = 1; k <= 5; ++k) {
        for (bool own : {true, false}) {
            freshDrive(sim, 115200);
            OneRegisterReader reader(sim, own, 115200);
            for (int i = 0; i < 8; ++i)
                reader.read(kNamed + i);
            sim.queueFault(DriveSimulator::Fault::Silent, -1, k);
            int failed = 0, misread = 0;
            const Clock::time_point start = Clock::now();
            for (int i = 0; i < 200; ++i) {
                const int address = kNamed + i % 8;
                const int value = reader.read(address);
                if (value == address)
                    break;
                if (value < 0)
                    ++failed;
                else
                    ++misread;
            }
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            printf("  %-6d %-10s %7d %8d %12.0f\n", k, own ? "this" : "libmodbus", failed, misread, ms);
            fflush(stdout);
        }
    }

    frameRules(sim);

    printf("\nA drive gone for 5 s, then back (reads in a loop)\n");
    printf("  %-10s %24s %26s %8s\n", "master", "mean ms a read meanwhile", "first good read after, ms",
           "misread");
    for (bool own : {true, false}) {
        double mean = 0, firstGood = 0;
        int misread = 0;
        goneDrive(sim, own, 5000, &mean, &firstGood, &misread);
        printf("  %-10s %24.1f %26.1f %8d\n", own ? "this" : "libmodbus", mean, firstGood, misread);
        fflush(stdout);
    }
    sim.stop();
    return 0;
}

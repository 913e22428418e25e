// drivesim: a simulated drive on a pseudo-terminal, so the tool can be tried
// without hardware. Its parameters start at the built catalogue's defaults.
// Prints the port path and serves until interrupted.
//
//   drivesim [--baud N] [--slave N]
//
// --baud N   emulate the wire time of an N-baud line (a pty has none)
// --slave N  answer as Modbus slave N (default 1)

#include "CsvFile.h"
#include "DriveSimulator.h"

#include <QByteArray>
#include <QStringList>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <csignal>

namespace {

void usage()
{
    std::fprintf(stderr, "usage: drivesim [--baud N] [--slave N]\n");
}

bool intArg(int argc, char **argv, int &i, int &value)
{
    if (i + 1 >= argc)
        return false;
    char *end = nullptr;
    long v = std::strtol(argv[++i], &end, 10);
    if (!end || *end || v < 0 || v > 10000000)
        return false;
    value = int(v);
    return true;
}

// The catalogue of the family the program is built for.
const char kCatalogue[] = ":/csv/YM系列_V1.0.csv";

// Every parameter of the catalogue at its default value, so that a first
// upload shows a plausible table. Rows without a default (the status block)
// are left to preload().
void loadDefaults(DriveSimulator &sim)
{
    CsvFile csv;
    const QList<QStringList> rows = csv.read(QString::fromUtf8(kCatalogue));
    if (rows.isEmpty()) {
        std::fprintf(stderr, "drivesim: no catalogue, registers start at 0\n");
        return;
    }
    const QStringList header = rows.first();
    const int address = header.indexOf(QStringLiteral("Address"));
    const int def = header.indexOf(QStringLiteral("DefValue"));
    const int bytes = header.indexOf(QStringLiteral("ByteNum"));
    for (int i = 1; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        bool addrOk = false;
        bool defOk = false;
        const int addr = row.value(address).toInt(&addrOk, 16);
        const qlonglong value = row.value(def).trimmed().toLongLong(&defOk);
        if (!addrOk || !defOk)
            continue;
        if (row.value(bytes) == QLatin1String("4"))
            sim.setRegister32(addr, qint32(value));
        else
            sim.setRegister(addr, quint16(value));
    }
}

// A plausible stepper drive at standstill, slowly turning so the status
// page shows life.
void preload(DriveSimulator &sim)
{
    sim.setRegisters(0x0000, {
        18,     // version number
        1,      // drive type: stepper
        0x0102, // model T638
        0x0012, // hardware V1.2
        0x0123, // software V18.3
        0x0010  // custom V1.0
    });
    sim.setRegister(0x0010, 0);       // no fault
    sim.setRegister32(0x0011, 0);     // command position
    sim.setRegister32(0x0013, 0);     // feedback position
    sim.setRegister(0x0015, 0);       // position error
    sim.setRegister(0x0016, 800);     // command speed
    sim.setRegister(0x0017, 800);     // feedback speed
    sim.setRegister(0x0018, 2400);    // bus voltage, 24.00 V
    sim.setRegister(0x0019, 150);     // running current
    sim.setRegister(0x001A, 0);       // current angle
    sim.setRegister(0x001C, 1);       // run state
}

} // namespace

int main(int argc, char **argv)
{
    int baud = 0;
    int slave = 1;
    for (int i = 1; i < argc; ++i) {
        bool ok = false;
        if (!std::strcmp(argv[i], "--baud"))
            ok = intArg(argc, argv, i, baud);
        else if (!std::strcmp(argv[i], "--slave"))
            ok = intArg(argc, argv, i, slave) && slave >= 1 && slave <= 247;
        if (!ok) {
            usage();
            return 2;
        }
    }

    // Wait for the ending signal synchronously, so no handler races the
    // server thread.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &set, nullptr); // inherited by the server thread

    DriveSimulator sim;
    sim.setSlaveId(slave);
    sim.setLineSpeed(baud);
    // Identity and status registers over the catalogue's defaults.
    loadDefaults(sim);
    preload(sim);

    // The feedback position advances on every status read; an alarm clear
    // (0x0022 := 1) clears the fault register.
    std::atomic<qint32> position{0};
    sim.setReadHook([&sim, &position](int addr, int count) {
        if (addr <= 0x0011 && addr + count > 0x0011) {
            const qint32 p = position += 100;
            sim.setRegister32(0x0011, p);
            sim.setRegister32(0x0013, p - 3);
            sim.setRegister(0x0015, 3);
            sim.setRegister(0x001A, quint16(p % 360));
        }
    });
    sim.setWriteHook([&sim](int addr, quint16 value) {
        if (addr == 0x0022 && value == 1)
            sim.setRegister(0x0010, 0);
    });

    if (!sim.start())
        return 1;
    std::printf("%s\n", sim.portPath().toLocal8Bit().constData());
    std::fflush(stdout);
    std::fprintf(stderr, "drivesim: slave %d%s, serving until interrupted\n", slave,
                 baud ? QByteArray(", line speed " + QByteArray::number(baud) + " baud").constData() : "");

    int sig = 0;
    sigwait(&set, &sig);
    sim.stop();
    return 0;
}

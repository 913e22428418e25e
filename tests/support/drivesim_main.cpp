// drivesim: a simulated drive on a pseudo-terminal, so the tool can be tried
// without hardware. It serves the catalogue of the family it is built with,
// every parameter at its default: the built family's own; for the R and
// brushless families the one the program reads, the first CSV file in the
// program's folder (drivesim is built beside the program). Its status values
// stay inside their catalogue rows' limits and option lists.
// Prints the port path and serves until interrupted.
//
//   drivesim [--baud N] [--slave N] [--catalogue FILE]
//
// --baud N          emulate the wire time of an N-baud line (a pty has none)
// --slave N         answer as Modbus slave N (default 1)
// --catalogue FILE  serve the parameters of this catalogue instead

#include "CsvFile.h"
#include "DeviceBase.h"
#include "DriveSimulator.h"

#include <QByteArray>
#include <QCoreApplication>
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
    std::fprintf(stderr, "usage: drivesim [--baud N] [--slave N] [--catalogue FILE]\n");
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

// The catalogue the program of this build reads.
QString builtCatalogue()
{
#if defined(DRIVE_FAMILY_VQR) || defined(DRIVE_FAMILY_WHD)
    const QString dir = QCoreApplication::applicationDirPath();
    const QStringList files = DeviceBase::findCsvFiles(dir);
    return files.isEmpty() ? QString() : dir + QLatin1Char('/') + files.first();
#else
    return QStringLiteral(":/csv/YM系列_V1.0.csv");
#endif
}

// One catalogue row, as far as the simulated registers need it.
struct Row
{
    int address;
    bool wide;          // two registers, high word first
    bool hasDefault;
    qlonglong def;
    qlonglong min;
    qlonglong max;
    int options;        // entries of its option list; 0 without one
};

QList<Row> readCatalogue(const QString &file)
{
    QList<Row> out;
    const QList<QStringList> rows = CsvFile().read(file);
    if (rows.isEmpty())
        return out;
    const QStringList header = rows.first();
    auto column = [&header](const char *name) { return header.indexOf(QLatin1String(name)); };
    const int address = column("Address");
    const int def = column("DefValue");
    const int bytes = column("ByteNum");
    const int min = column("Min");
    const int max = column("Max");
    const int options = column("Options");
    for (int i = 1; i < rows.size(); ++i) {
        const QStringList &row = rows.at(i);
        bool ok = false;
        Row r;
        r.address = row.value(address).toInt(&ok, 16);
        if (!ok)
            continue;
        r.wide = row.value(bytes) == QLatin1String("4");
        r.def = row.value(def).trimmed().toLongLong(&r.hasDefault);
        bool minOk = false;
        bool maxOk = false;
        r.min = row.value(min).trimmed().toLongLong(&minOk);
        r.max = row.value(max).trimmed().toLongLong(&maxOk);
        if (!minOk || !maxOk) {
            r.min = r.wide ? -2147483648LL : -32768;
            r.max = r.wide ? 4294967295LL : 65535;
        }
        const QString list = row.value(options);
        r.options = list.contains(QLatin1Char('|')) ? list.count(QLatin1Char('|')) + 1 : 0;
        out << r;
    }
    return out;
}

// The registers the status rows of the catalogue describe, and whether a
// value suits every row at an address: within its limits and, for a row with
// option texts, one of its entries. An address no row describes takes any.
class StatusFit
{
public:
    explicit StatusFit(const QList<Row> &rows)
        : m_rows(rows)
    {
    }

    bool fits(int address, qlonglong value) const
    {
        for (const Row &r : m_rows) {
            if (r.address != address)
                continue;
            if (value < r.min || value > r.max || (r.options && value >= r.options))
                return false;
        }
        return true;
    }

    void set(DriveSimulator &sim, int address, qlonglong value) const
    {
        if (fits(address, value))
            sim.setRegister(address, quint16(value));
    }

    void set32(DriveSimulator &sim, int address, qint32 value) const
    {
        if (fits(address, value))
            sim.setRegister32(address, value);
    }

private:
    QList<Row> m_rows;
};

// Every parameter of the catalogue at its default value, so that a first
// upload shows a plausible table. Rows without a default (the status block)
// are left to preload().
void loadDefaults(DriveSimulator &sim, const QList<Row> &rows)
{
    for (const Row &r : rows) {
        if (!r.hasDefault)
            continue;
        if (r.wide)
            sim.setRegister32(r.address, qint32(r.def));
        else
            sim.setRegister(r.address, quint16(r.def));
    }
}

// A plausible stepper drive at standstill, slowly turning so the status
// page shows life; a status value the catalogue does not allow is left out.
void preload(DriveSimulator &sim, const StatusFit &status)
{
    sim.setRegisters(0x0000, {
        18,     // version number
        1,      // drive type: stepper
        0x0102, // model T638
        0x0012, // hardware V1.2
        0x0123, // software V18.3
        0x0010  // custom V1.0
    });
    status.set(sim, 0x0010, 0);       // no fault
    status.set32(sim, 0x0011, 0);     // command position
    status.set32(sim, 0x0013, 0);     // feedback position
    status.set(sim, 0x0015, 0);       // position error
    status.set(sim, 0x0016, 800);     // command speed
    status.set(sim, 0x0017, 800);     // feedback speed
    status.set(sim, 0x0018, 2400);    // bus voltage, 24.00 V
    status.set(sim, 0x0019, 150);     // running current
    status.set(sim, 0x001A, 0);       // current angle
    status.set(sim, 0x001C, 1);       // run state
}

} // namespace

int main(int argc, char **argv)
{
    int baud = 0;
    int slave = 1;
    QString catalogue;
    for (int i = 1; i < argc; ++i) {
        bool ok = false;
        if (!std::strcmp(argv[i], "--baud"))
            ok = intArg(argc, argv, i, baud);
        else if (!std::strcmp(argv[i], "--slave"))
            ok = intArg(argc, argv, i, slave) && slave >= 1 && slave <= 247;
        else if (!std::strcmp(argv[i], "--catalogue") && i + 1 < argc)
            ok = !(catalogue = QString::fromLocal8Bit(argv[++i])).isEmpty();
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
    QCoreApplication app(argc, argv);          // for the program's folder

    DriveSimulator sim;
    sim.setSlaveId(slave);
    sim.setLineSpeed(baud);
    if (catalogue.isEmpty())
        catalogue = builtCatalogue();
    const QList<Row> rows = readCatalogue(catalogue);
    if (rows.isEmpty())
        std::fprintf(stderr, "drivesim: no catalogue%s%s, registers start at 0\n",
                     catalogue.isEmpty() ? " beside the program" : " in ",
                     catalogue.toLocal8Bit().constData());
    const StatusFit status(rows);
    // Identity and status registers over the catalogue's defaults.
    loadDefaults(sim, rows);
    preload(sim, status);

    // The feedback position advances on every status read; an alarm clear
    // (0x0022 := 1) clears the fault register.
    std::atomic<qint32> position{0};
    sim.setReadHook([&sim, &position, &status](int addr, int count) {
        if (addr <= 0x0011 && addr + count > 0x0011) {
            const qint32 p = position += 100;
            status.set32(sim, 0x0011, p);      // command position
            status.set32(sim, 0x0013, p - 3);  // feedback position
            status.set(sim, 0x0015, 3);        // position error
            status.set(sim, 0x001A, p % 360);  // current angle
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

// The drive simulator, driven by libmodbus's own master on the pty: plain
// register service, the recorded frames, the misbehaviours byte for byte,
// and the oscilloscope capture behaviour.

#include "CsvFile.h"
#include "DriveSimulator.h"
#include "TestFrames.h"
#include "TestGuard.h"

#include <QProcess>
#include <QtTest/QtTest>

#include <modbus/modbus.h>

#include <memory>

#include <poll.h>
#include <unistd.h>

Q_DECLARE_METATYPE(DriveSimulator::Fault)

namespace {

using TestFrames::hex;

// Bytes arriving on fd: waits up to firstMs for the first one, then reads
// until the line has been quiet for quietMs.
QByteArray collect(int fd, int firstMs = 3000, int quietMs = 300)
{
    QByteArray got;
    int wait = firstMs;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, wait) <= 0)
            return got;
        char buf[512];
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0)
            return got;
        got.append(buf, int(n));
        wait = quietMs;
    }
}

// Splits what arrived during a stream into frames (as "F<ch1>,<ch2>"),
// known replies (as "R") and garbage bytes (as "G"), the way a reader that
// resynchronises byte by byte would see them.
QStringList tokens(const QByteArray &bytes, const QByteArray &reply = QByteArray())
{
    QStringList out;
    int i = 0;
    auto be32 = [&](int at) {
        quint32 v = 0;
        for (int k = 0; k < 4; ++k)
            v = (v << 8) | quint8(bytes[at + k]);
        return qint32(v);
    };
    while (i < bytes.size()) {
        if (!reply.isEmpty() && bytes.mid(i, reply.size()) == reply) {
            out << QStringLiteral("R");
            i += reply.size();
        } else if (i + 12 <= bytes.size() && bytes[i] == 0x01 && bytes[i + 11] == 0x0A) {
            out << QStringLiteral("F%1,%2").arg(be32(i + 1)).arg(be32(i + 5));
            i += 12;
        } else {
            out << QStringLiteral("G");
            ++i;
        }
    }
    return out;
}

QStringList expectedFrames(int from, int to)
{
    QStringList l;
    for (int k = from; k < to; ++k)
        l << QStringLiteral("F%1,%2").arg(k).arg(-k);
    return l;
}

} // namespace

class tst_DriveSimulator : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DriveSimulator> sim;
    modbus_t *ctx = nullptr;

    bool connectMaster(int slave = 1)
    {
        if (ctx) {
            modbus_close(ctx);
            modbus_free(ctx);
        }
        ctx = modbus_new_rtu(sim->portPath().toLocal8Bit().constData(), 115200, 'N', 8, 1);
        if (!ctx)
            return false;
        modbus_set_slave(ctx, slave);
        modbus_set_response_timeout(ctx, 0, 300000);
        return modbus_connect(ctx) == 0;
    }
    int fd() const { return modbus_get_socket(ctx); }
    void sendRaw(const QByteArray &frameWithCrc)
    {
        QCOMPARE(int(::write(fd(), frameWithCrc.constData(), size_t(frameWithCrc.size()))),
                 frameWithCrc.size());
    }

private slots:
    void initTestCase()
    {
        TestGuard::install();
        qRegisterMetaType<DriveSimulator::Fault>();
    }

    void init()
    {
        sim.reset(new DriveSimulator);
        QVERIFY(sim->start());
        QVERIFY(sim->portPath().startsWith("/dev/pts/"));
        QVERIFY(connectMaster());
    }

    void cleanup()
    {
        if (ctx) {
            modbus_close(ctx);
            modbus_free(ctx);
            ctx = nullptr;
        }
        sim.reset();
    }

    // The stand-alone simulated drive serves the catalogue of the family it
    // is built with, every parameter at its default, so a first upload looks
    // like a real drive's table: the built family's own, or for the R and
    // brushless families the first CSV beside the program, or one named on
    // its command line. Its status values stay inside their rows' limits and
    // option lists while it turns.
    void standAloneDriveServesItsCatalogue_data()
    {
        QTest::addColumn<bool>("beside");    // the catalogue is put beside a copy of the program
        QTest::addColumn<QString>("given");  // catalogue put there or named; empty: none
        QTest::addColumn<QString>("served");
        const QString built = QStringLiteral(":/csv/YM系列_V1.0.csv");
        const QString r = QStringLiteral(":/csv/VQ4418N_v1.0.csv");
        const QString brushless = QStringLiteral(":/csv/WHD7214QE_v1.0.csv");
#if defined(DRIVE_FAMILY_VQR) || defined(DRIVE_FAMILY_WHD)
        const bool readsBeside = true;
#else
        const bool readsBeside = false;
        QTest::newRow("the built family's") << false << QString() << built;
#endif
        QTest::newRow("R beside the program") << true << r << (readsBeside ? r : built);
        QTest::newRow("brushless beside the program") << true << brushless << (readsBeside ? brushless : built);
        QTest::newRow("R named") << false << r << r;
        QTest::newRow("other R named") << false << QStringLiteral(":/csv/JX_485V1.0.csv")
                                       << QStringLiteral(":/csv/JX_485V1.0.csv");
        QTest::newRow("brushless named") << false << brushless << brushless;
        QTest::newRow("built family's named") << false << built << built;
    }

    void standAloneDriveServesItsCatalogue()
    {
#ifndef DRIVESIM_PATH
        QSKIP("drivesim is not built");
#else
        QFETCH(bool, beside);
        QFETCH(QString, given);
        QFETCH(QString, served);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString program = QStringLiteral(DRIVESIM_PATH);
        QStringList args;
        if (!given.isEmpty()) {
            const QString file = dir.filePath(QFileInfo(given).fileName());
            QVERIFY(QFile::copy(given, file));
            if (beside) {
                program = dir.filePath(QStringLiteral("drivesim"));
                QVERIFY(QFile::copy(QStringLiteral(DRIVESIM_PATH), program));
                QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            } else {
                args << QStringLiteral("--catalogue") << file;
            }
        }

        QProcess drive;
        drive.start(program, args);
        QVERIFY(drive.waitForStarted(30000));
        QTRY_VERIFY_WITH_TIMEOUT(drive.canReadLine(), 30000);
        const QByteArray path = drive.readLine().trimmed();
        QVERIFY2(path.startsWith("/dev/pts/"), path.constData());

        modbus_t *master = modbus_new_rtu(path.constData(), 115200, 'N', 8, 1);
        QVERIFY(master);
        modbus_set_slave(master, 1);
        modbus_set_response_timeout(master, 1, 0);
        QCOMPARE(modbus_connect(master), 0);
        auto read = [master](int address, int count) {
            uint16_t regs[2] = {0, 0};
            const bool ok = modbus_read_registers(master, address, count, regs) == count;
            return ok ? (count == 2 ? qint64(qint32((quint32(regs[0]) << 16) | regs[1])) : qint64(regs[0]))
                      : qint64(-1) << 40;
        };

        const QList<QStringList> rows = CsvFile().read(served);
        QVERIFY(rows.size() > 40);
        const QStringList header = rows.first();
        const int idColumn = header.indexOf("Id");
        const int addressColumn = header.indexOf("Address");
        const int defColumn = header.indexOf("DefValue");
        const int bytesColumn = header.indexOf("ByteNum");
        const int minColumn = header.indexOf("Min");
        const int maxColumn = header.indexOf("Max");
        const int optionsColumn = header.indexOf("Options");
        int compared = 0;
        for (int i = 1; i < rows.size(); ++i) {
            const QStringList &row = rows.at(i);
            bool ok = false;
            const int def = row.value(defColumn).toInt(&ok);
            const int address = row.value(addressColumn).toInt(nullptr, 16);
            // The identity registers are the drive's own; the status rows
            // have no default.
            if (!ok || address < 0x0010)
                continue;
            const qint64 value = read(address, row.value(bytesColumn) == "4" ? 2 : 1);
            QVERIFY2(value == def || value == quint16(def), qPrintable(row.value(idColumn)));
            ++compared;
        }
        QVERIFY(compared > 30);

        // Three reads of the status block, as a poll makes them: the drive
        // turns between them.
        for (int pass = 0; pass < 3; ++pass) {
            uint16_t block[16];
            QCOMPARE(modbus_read_registers(master, 0x0010, 16, block), 16);
            for (int i = 1; i < rows.size(); ++i) {
                const QStringList &row = rows.at(i);
                const int at = row.value(addressColumn).toInt(nullptr, 16) - 0x0010;
                const bool wide = row.value(bytesColumn) == "4";
                if (at < 0 || at + (wide ? 1 : 0) >= 16)
                    continue;
                const qint64 min = row.value(minColumn).toLongLong();
                const qint64 max = row.value(maxColumn).toLongLong();
                qint64 value = wide ? qint64(qint32((quint32(block[at]) << 16) | block[at + 1]))
                                    : qint64(min < 0 ? qint16(block[at]) : block[at]);
                const QString options = row.value(optionsColumn);
                const QString shown = QStringLiteral("%1 = %2").arg(row.value(idColumn)).arg(value);
                QVERIFY2(value >= min && value <= max, qPrintable(shown));
                if (options.contains('|'))
                    QVERIFY2(value < options.count('|') + 1, qPrintable(shown));
            }
        }
        // The identity stays the drive's: a stepper drive.
        QCOMPARE(read(0x0001, 1), qint64(1));
        modbus_close(master);
        modbus_free(master);

        drive.terminate();
        QVERIFY(drive.waitForFinished(30000));
#endif
    }

    void crc()
    {
        QCOMPARE(DriveSimulator::crc16("123456789"), quint16(0x4B37));
        QCOMPARE(DriveSimulator::withCrc(hex("01 03 00 00 00 06")), hex("01 03 00 00 00 06 C5 C8"));
        QCOMPARE(DriveSimulator::streamFrame(384, -1), hex("01 00 00 01 80 FF FF FF FF 00 00 0A"));
        QCOMPARE(DriveSimulator::streamFrame(INT_MIN, 128), hex("01 80 00 00 00 00 00 00 80 00 00 0A"));
    }

    // Reads, single and multiple writes through a real master; the frames on
    // the wire and the write log.
    void readWriteAndRecord()
    {
        sim->setRegisters(0x0000, {18, 1, 0x0102, 0x0012, 0x0123, 0xFFFF});
        sim->setRegister32(0x0011, -2);
        QCOMPARE(sim->regs(0x0011, 2), QVector<quint16>({0xFFFF, 0xFFFE}));

        uint16_t v[6] = {};
        QCOMPARE(modbus_read_registers(ctx, 0x0000, 6, v), 6);
        QCOMPARE(v[2], uint16_t(0x0102));
        QCOMPARE(v[5], uint16_t(0xFFFF));

        QList<QPair<int, int>> hooked;
        int readHooks = 0;
        sim->setWriteHook([&](int a, quint16 x) { hooked.append(qMakePair(a, int(x))); });
        sim->setReadHook([&](int a, int n) {
            if (a == 0x0010 && n == 10) {
                ++readHooks;
                sim->setRegister(0x0010, 0x0042); // a hook may feed the read
            }
        });

        QCOMPARE(modbus_write_register(ctx, 0x0022, 1), 1);
        const uint16_t two[2] = {0x1234, 0x5678};
        QCOMPARE(modbus_write_registers(ctx, 0x0050, 2, two), 2);
        QCOMPARE(modbus_write_register(ctx, 0x0022, 7), 1);
        uint16_t st[10] = {};
        QCOMPARE(modbus_read_registers(ctx, 0x0010, 10, st), 10);
        QCOMPARE(st[0], uint16_t(0x0042));
        QCOMPARE(readHooks, 1);

        QCOMPARE(sim->reg(0x0022), quint16(7));
        QCOMPARE(sim->reg32(0x0050), qint32(0x12345678));
        QCOMPARE(sim->writesTo(0x0022), QList<quint16>({1, 7}));
        QCOMPARE(hooked, (QList<QPair<int, int>>{{0x22, 1}, {0x50, 0x1234}, {0x51, 0x5678}, {0x22, 7}}));
        QCOMPARE(sim->writes().size(), 4);

        const QList<QByteArray> req = sim->requests();
        QCOMPARE(req.size(), 5);
        QCOMPARE(req[0], hex("01 03 00 00 00 06 C5 C8"));
        QCOMPARE(req[1], hex("01 06 00 22 00 01 E8 00"));
        QCOMPARE(req[2], hex("01 10 00 50 00 02 04 12 34 56 78 8D A7"));
        QCOMPARE(req[4], hex("01 03 00 10 00 0A C4 08"));

        // Out of the register range: an exception, nothing written.
        uint16_t x[4];
        QCOMPARE(modbus_read_registers(ctx, 0x1FFE, 4, x), -1);
        QCOMPARE(errno, int(EMBXILADD));

        sim->clearRequests();
        QVERIFY(sim->requests().isEmpty());
        QVERIFY(sim->writesTo(0x0022).isEmpty());
    }

    // A request for another slave is recorded and not answered, and does not
    // swallow the next request (libmodbus alone would take it for the other
    // slave's reply).
    void otherSlaveAndSlaveId()
    {
        sendRaw(hex("02 03 00 10 00 01 85 FC"));
        QVERIFY(sim->waitForRequests(1));
        QVERIFY(collect(fd(), 300).isEmpty());

        uint16_t v;
        QCOMPARE(modbus_read_registers(ctx, 0x0010, 1, &v), 1);
        QCOMPARE(sim->requestCount(), 2);
        QCOMPARE(sim->requests().first(), hex("02 03 00 10 00 01 85 FC"));

        sim->setSlaveId(5);
        QCOMPARE(modbus_read_registers(ctx, 0x0010, 1, &v), -1); // slave 1 no longer answers
        modbus_set_slave(ctx, 5);
        QCOMPARE(modbus_read_registers(ctx, 0x0010, 1, &v), 1);
    }

    // The program under test may close and reopen the port.
    void reopenPort()
    {
        uint16_t v;
        QCOMPARE(modbus_read_registers(ctx, 0, 1, &v), 1);
        QVERIFY(connectMaster());
        QVERIFY(connectMaster());
        sim->setRegister(3, 33);
        QCOMPARE(modbus_read_registers(ctx, 3, 1, &v), 1);
        QCOMPARE(v, uint16_t(33));
    }

    void faultReplies_data()
    {
        QTest::addColumn<DriveSimulator::Fault>("fault");
        QTest::addColumn<int>("arg");
        QTest::addColumn<QByteArray>("reply"); // empty: none
        using F = DriveSimulator::Fault;
        // The request reads 0x0010, which holds 0x1234: normal reply 01 03 02 12 34 B5 33.
        QTest::newRow("none") << F::None << -1 << hex("01 03 02 12 34 B5 33");
        QTest::newRow("silent") << F::Silent << -1 << QByteArray();
        QTest::newRow("late") << F::Late << -1 << hex("01 03 02 12 34 B5 33");
        QTest::newRow("bad crc") << F::BadCrc << -1 << hex("01 03 02 12 34 4A CC");
        QTest::newRow("wrong slave") << F::WrongSlave << -1 << DriveSimulator::withCrc(hex("02 03 02 12 34"));
        QTest::newRow("wrong slave 9") << F::WrongSlave << 9 << DriveSimulator::withCrc(hex("09 03 02 12 34"));
        QTest::newRow("exception") << F::Exception << -1 << DriveSimulator::withCrc(hex("01 83 02"));
        QTest::newRow("exception 4") << F::Exception << 4 << DriveSimulator::withCrc(hex("01 83 04"));
        QTest::newRow("split") << F::Split << -1 << hex("01 03 02 12 34 B5 33");
        QTest::newRow("split after 1") << F::Split << 1 << hex("01 03 02 12 34 B5 33");
        QTest::newRow("trailing garbage") << F::TrailingGarbage << -1 << hex("01 03 02 12 34 B5 33 AA 55 AA");
        QTest::newRow("short reply") << F::ShortReply << -1 << hex("01 03 02");
        QTest::newRow("short reply 6") << F::ShortReply << 6 << hex("01 03 02 12 34 B5");
        QTest::newRow("held") << F::Held << -1 << hex("01 03 02 12 34 B5 33");
    }

    // The bytes of each misbehaving reply, as they arrive.
    void faultReplies()
    {
        QFETCH(DriveSimulator::Fault, fault);
        QFETCH(int, arg);
        QFETCH(QByteArray, reply);

        sim->setRegister(0x0010, 0x1234);
        sim->queueFault(fault, arg);
        sendRaw(hex("01 03 00 10 00 01 85 CF"));
        if (fault == DriveSimulator::Fault::Late) {
            // Nothing inside the master's window, the whole reply later.
            QVERIFY(collect(fd(), 60).isEmpty());
        }
        if (fault == DriveSimulator::Fault::Held) {
            // Nothing at all until it is let go.
            QVERIFY(sim->waitForRequests(1));
            QVERIFY(collect(fd(), 300).isEmpty());
            sim->releaseHeldReply();
        }
        QCOMPARE(collect(fd(), reply.isEmpty() ? 400 : 3000), reply);

        // The fault was used up: the next request is answered normally.
        sendRaw(hex("01 03 00 10 00 01 85 CF"));
        QCOMPARE(collect(fd()), hex("01 03 02 12 34 B5 33"));
        QCOMPARE(sim->requestCount(), 2);
    }

    // Writes are carried out under every fault but Exception.
    void faultsAndWrites()
    {
        sim->queueFault(DriveSimulator::Fault::Silent);
        sim->queueFault(DriveSimulator::Fault::Exception, 4);
        QCOMPARE(modbus_write_register(ctx, 0x0006, 1), -1);
        QCOMPARE(sim->reg(0x0006), quint16(1));
        QCOMPARE(modbus_write_register(ctx, 0x0006, 2), -1);
        QCOMPARE(errno, int(EMBXSFAIL));
        QCOMPARE(sim->reg(0x0006), quint16(1));
        QCOMPARE(sim->writesTo(0x0006), QList<quint16>({1}));
    }

    // Queued faults are used up in order; a persistent one holds until cleared.
    void faultQueueAndPersistent()
    {
        uint16_t v;
        sim->queueFault(DriveSimulator::Fault::Silent, -1, 2);
        sim->setPersistentFault(DriveSimulator::Fault::BadCrc);
        QCOMPARE(modbus_read_registers(ctx, 0, 1, &v), -1);
        QCOMPARE(errno, ETIMEDOUT);
        QCOMPARE(modbus_read_registers(ctx, 0, 1, &v), -1);
        QCOMPARE(errno, ETIMEDOUT);
        modbus_flush(ctx);
        QCOMPARE(modbus_read_registers(ctx, 0, 1, &v), -1);
        QCOMPARE(errno, int(EMBBADCRC));
        modbus_flush(ctx);
        QCOMPARE(modbus_read_registers(ctx, 0, 1, &v), -1);
        sim->clearFaults();
        QTest::qWait(50);
        modbus_flush(ctx);
        QCOMPARE(modbus_read_registers(ctx, 0, 1, &v), 1);
    }

    // stop() ends the server promptly even while it holds a late reply back.
    void stopDuringLateReply()
    {
        sim->setPersistentFault(DriveSimulator::Fault::Late, 60000);
        sendRaw(hex("01 03 00 10 00 01 85 CF"));
        QVERIFY(sim->waitForRequests(1));
        sim->stop();
        QVERIFY(!sim->isRunning());
        QVERIFY(sim->portPath().isEmpty());
    }

    // Exchanges still work on an emulated slow line (bench_modbus measures
    // how long they take against the wire time).
    void lineSpeed()
    {
        sim->setLineSpeed(9600);
        sim->setRegister(0x0003, 0xBEEF);
        uint16_t v = 0;
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(modbus_read_registers(ctx, 3, 1, &v), 1);
            QCOMPARE(v, uint16_t(0xBEEF));
        }
    }

    void singleCapture()
    {
        sim->setCaptureTime(150);
        uint16_t state = 0;
        QCOMPARE(modbus_write_register(ctx, 0x0053, 1), 1);
        QCOMPARE(modbus_read_registers(ctx, 0x0053, 1, &state), 1);
        QCOMPARE(state, uint16_t(1)); // the capture time has not passed yet
        QTRY_VERIFY_WITH_TIMEOUT(modbus_read_registers(ctx, 0x0053, 1, &state) == 1 && state == 2, 5000);
        QCOMPARE(sim->capturesStarted(), 1);

        QVector<quint16> ch1, ch2;
        for (int off = 0; off < 2000; off += 100) {
            uint16_t a[100], b[100];
            QCOMPARE(modbus_read_registers(ctx, 0x00C8 + off, 100, a), 100);
            QCOMPARE(modbus_read_registers(ctx, 0x0898 + off, 100, b), 100);
            for (int i = 0; i < 100; ++i) {
                ch1.append(a[i]);
                ch2.append(b[i]);
            }
        }
        QCOMPARE(ch1, sim->captureWaveform(1));
        QCOMPARE(ch2, sim->captureWaveform(2));
        QCOMPARE(ch1[1999], quint16(1999));
        QCOMPARE(ch2[0], quint16(0xFFFF));

        // Own waveforms, and a capture that never ends.
        QVector<quint16> w(2000, 7);
        sim->setCaptureWaveforms(w, {1, 2, 3});
        QCOMPARE(sim->captureWaveform(2).size(), 2000);
        QCOMPARE(sim->captureWaveform(2)[3], quint16(0));
        sim->setCaptureTime(0);
        QCOMPARE(modbus_write_register(ctx, 0x0053, 1), 1);
        QTRY_COMPARE_WITH_TIMEOUT(sim->reg(0x0053), quint16(2), 5000);
        QCOMPARE(sim->reg(0x00C8 + 1999), quint16(7));
        QCOMPARE(sim->reg(0x0898 + 2), quint16(3));

        sim->setCaptureNeverCompletes(true);
        QCOMPARE(modbus_write_register(ctx, 0x0053, 1), 1);
        QTest::qWait(300);
        QCOMPARE(modbus_read_registers(ctx, 0x0053, 1, &state), 1);
        QCOMPARE(state, uint16_t(1));
    }

    // The write reply comes first, then exactly the frames asked for, in
    // order, with the garbage between them.
    void continuousCapture()
    {
        sim->setStreamGarbage(hex("01 0A 55"), 7);
        QCOMPARE(modbus_write_register(ctx, 0x0054, 50), 1);
        QCOMPARE(modbus_write_register(ctx, 0x0055, 1), 1); // libmodbus took exactly its 8 bytes
        QVERIFY(sim->waitForStreamEnd());
        const QStringList t = tokens(collect(fd()));
        QStringList frames = t.filter(QRegularExpression("^F"));
        QCOMPARE(frames, expectedFrames(0, 50));
        QCOMPARE(t.count("G"), 7 * 3); // after frames 7, 14, ..., 49: never after the last
        QCOMPARE(t.first(), QString("F0,0"));
        QCOMPARE(sim->framesSent(), 50);
        QCOMPARE(sim->streamsStarted(), 1);

        // A generator, and a stream cut short.
        sim->setStreamGarbage(QByteArray());
        sim->setStreamGenerator([](int k) { return qMakePair(qint32(k * 1000), qint32(INT_MIN + k)); });
        sim->setStreamStopAfter(20);
        QCOMPARE(modbus_write_register(ctx, 0x0054, 100), 1);
        QCOMPARE(modbus_write_register(ctx, 0x0055, 1), 1);
        QVERIFY(sim->waitForStreamEnd());
        const QStringList t2 = tokens(collect(fd()));
        QCOMPARE(t2.size(), 20);
        QCOMPARE(t2.last(), QStringLiteral("F19000,%1").arg(INT_MIN + 19));
        QCOMPARE(sim->framesSent(), 20);
    }

    // At an emulated line speed the stream is paced, and a request in the
    // middle is answered between two whole frames.
    void pacedStreamWithRequest()
    {
        sim->setLineSpeed(9600); // 80 frames a second
        sim->setRegister(0x0010, 0x1234);
        QCOMPARE(modbus_write_register(ctx, 0x0054, 60), 1);
        QCOMPARE(modbus_write_register(ctx, 0x0055, 1), 1);
        QTRY_VERIFY_WITH_TIMEOUT(sim->framesSent() >= 10, 5000);
        QVERIFY(sim->isStreaming());
        sendRaw(hex("01 03 00 10 00 01 85 CF"));
        QVERIFY(sim->waitForStreamEnd());
        const QStringList tk = tokens(collect(fd()), hex("01 03 02 12 34 B5 33"));
        QCOMPARE(tk.count("R"), 1);
        QStringList frames = tk;
        frames.removeAll("R");
        QCOMPARE(frames, expectedFrames(0, 60));
    }

    // Writing 0 to the mode register ends a running stream.
    void streamEndedByModeWrite()
    {
        sim->setLineSpeed(9600);
        QCOMPARE(modbus_write_register(ctx, 0x0054, 20000), 1);
        QCOMPARE(modbus_write_register(ctx, 0x0055, 1), 1);
        QTRY_VERIFY_WITH_TIMEOUT(sim->framesSent() >= 3, 5000);
        sendRaw(DriveSimulator::withCrc(hex("01 06 00 55 00 00")));
        QVERIFY(sim->waitForStreamEnd());
        const int sent = sim->framesSent();
        QVERIFY(sent < 20000);
        const QStringList tk = tokens(collect(fd()), DriveSimulator::withCrc(hex("01 06 00 55 00 00")));
        QCOMPARE(tk.count("R"), 1);
        QCOMPARE(tk.count("G"), 0);
        QCOMPARE(tk.size(), sent + 1);
    }
};

DRIVE_TEST_MAIN(tst_DriveSimulator)
#include "tst_DriveSimulator.moc"

/*
 * Tests CSerialPort and the SerialDevice helpers on Linux. It first checks the stop-bit, parity
 * and termios mappings directly, then opens real ports on pseudo-terminals from PtyPair, whose
 * master end the test reads and writes as the far device. The pty tests cover reading limits,
 * byte-exact writes, exclusive opening, cleanup after a failed open, and the lock-file convention,
 * with a forked child standing in for another program.
 */
#include "TestGuard.h"

#include "CSerialPort.h"
#include "SerialDevice.h"

#include <QtTest/QtTest>
#include <QTemporaryDir>

#include <QFile>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

// A bare pseudo-terminal: the test writes and reads the far end itself.
class PtyPair
{
public:
    PtyPair()
    {
        char name[128] = {};
        // openpty fills name with the slave's path. On failure, path stays empty, which the tests
        // that check pty.path catch before going on.
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return;
        termios t;
        tcgetattr(master, &t);
        // Both ends are made raw so that the line discipline neither echoes nor translates bytes;
        // otherwise the far-end reads would not match what the port wrote.
        cfmakeraw(&t);
        tcsetattr(master, TCSANOW, &t);
        tcgetattr(slave, &t);
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
        path = QString::fromLocal8Bit(name);
    }
    ~PtyPair()
    {
        if (master >= 0)
            ::close(master);
        if (slave >= 0)
            ::close(slave);
    }
    // Bytes waiting on the port's side.
    int pendingAtPort() const
    {
        int n = 0;
        // FIONREAD on the slave counts the bytes queued there that the port under test has not
        // read yet.
        ioctl(slave, FIONREAD, &n);
        return n;
    }
    QByteArray readFarEnd(int want)
    {
        QByteArray out;
        QElapsedTimer timer;
        timer.start();
        // Polls until want bytes are collected or 5 seconds pass. A missing byte then shows as a
        // short result and a failed comparison rather than a hung test.
        while (out.size() < want && timer.elapsed() < 5000) {
            char buf[256];
            // Non-blocking, so that an empty master returns at once and the loop sleeps 2 ms
            // instead of blocking inside read.
            fcntl(master, F_SETFL, O_NONBLOCK);
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0)
                out.append(buf, int(n));
            else
                QThread::msleep(2);
        }
        return out;
    }

    int master = -1;
    int slave = -1;
    QString path;
};

class tst_CSerialPort : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void stopBitsCodes_data();
    void stopBitsCodes();
    void parityIsStoredAsCode();
    void lineSettings_data();
    void lineSettings();
    void devicePath();

    void readAllReturnsAtOnceAndCapsAt1024();
    void readHonoursMaxLen();
    void writeHasLeftWhenItReturns();
    void openIsExclusive();
    void bareNameOpensUnderDev();
    void rejectedRateReleasesDevice();
    void missingDeviceFailsToOpen();
    void lockFileOfAnotherProgram_data();
    void lockFileOfAnotherProgram();
};

void tst_CSerialPort::initTestCase()
{
    TestGuard::install();
}

void tst_CSerialPort::stopBitsCodes_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("code");
    // Each row sets two codes in turn. Codes 1, 2 and 3 map to one, two and one and a half stop
    // bits. The 0 and 4 rows show that an out-of-range second code leaves the first code's setting
    // in place.
    QTest::newRow("one") << 2 << 1 << int(SerialDevice::OneStop);
    QTest::newRow("two") << 1 << 2 << int(SerialDevice::TwoStop);
    QTest::newRow("one and a half") << 1 << 3 << int(SerialDevice::OneAndHalfStop);
    QTest::newRow("0 keeps two") << 2 << 0 << int(SerialDevice::TwoStop);
    QTest::newRow("4 keeps one and a half") << 3 << 4 << int(SerialDevice::OneAndHalfStop);
}

void tst_CSerialPort::stopBitsCodes()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, code);
    CSerialPort port;
    port.setStopBits(first);
    port.setStopBits(second);
    QCOMPARE(port.stopBits(), code);
}

void tst_CSerialPort::parityIsStoredAsCode()
{
    CSerialPort port;
    QVERIFY(!port.isOpen());
    QVERIFY(port.portName().isEmpty());
    // Parity code 3 is stored as MarkParity and 1 as OddParity. 0x107 given as data bits reads
    // back as 7.
    port.setParity(3);
    QCOMPARE(port.parity(), int(SerialDevice::MarkParity));
    port.setParity(1);
    QCOMPARE(port.parity(), int(SerialDevice::OddParity));
    port.setDataBits(0x107);
    QCOMPARE(port.dataBits(), 7);

    // A constructor given all settings stores them without opening. The two trailing 2s come back
    // as EvenParity and TwoStop.
    CSerialPort full(QStringLiteral("ttyUSB0"), 19200, 7, 2, 2);
    QCOMPARE(full.portName(), QStringLiteral("ttyUSB0"));
    QCOMPARE(full.baudRate(), 19200);
    QCOMPARE(full.parity(), int(SerialDevice::EvenParity));
    QCOMPARE(full.stopBits(), int(SerialDevice::TwoStop));
    QVERIFY(!full.isOpen());
}

// A pty ignores parity and character size, so the mapping is checked on the
// settings record itself.
void tst_CSerialPort::lineSettings_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("stop");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<uint>("cflags"); // PARENB PARODD CMSPAR CSTOPB CSIZE
    QTest::addColumn<uint>("speed");

    // In this table, parity codes run 0 none, 1 odd, 2 even, 3 mark and 4 space, and stop code 0
    // is one stop bit and 2 is two.
    QTest::newRow("8N1 115200") << 115200 << 8 << 0 << 0 << true << uint(CS8) << uint(B115200);
    QTest::newRow("odd") << 9600 << 8 << 1 << 0 << true << uint(CS8 | PARENB | PARODD) << uint(B9600);
    QTest::newRow("even, two stop") << 9600 << 7 << 2 << 2 << true << uint(CS7 | PARENB | CSTOPB) << uint(B9600);
    // Mark and space both set CMSPAR; PARODD then chooses mark, and its absence chooses space.
    QTest::newRow("mark") << 1200 << 8 << 3 << 0 << true << uint(CS8 | PARENB | CMSPAR | PARODD) << uint(B1200);
    QTest::newRow("space") << 4800 << 8 << 4 << 0 << true << uint(CS8 | PARENB | CMSPAR) << uint(B4800);
    // Stop code 1 is one and a half, which termios can only express as CSTOPB with 5 data bits, so
    // the same code with 8 bits is rejected.
    QTest::newRow("1.5 stop with 5 bits") << 2400 << 5 << 0 << 1 << true << uint(CS5 | CSTOPB) << uint(B2400);
    QTest::newRow("1.5 stop with 8 bits") << 2400 << 8 << 0 << 1 << false << 0u << 0u;
    // Rates with no termios speed constant, such as 12345 and 0, are rejected, as are 9 data bits
    // and parity code 5.
    QTest::newRow("odd rate") << 12345 << 8 << 0 << 0 << false << 0u << 0u;
    QTest::newRow("zero rate") << 0 << 8 << 0 << 0 << false << 0u << 0u;
    QTest::newRow("9 bits") << 9600 << 9 << 0 << 0 << false << 0u << 0u;
    QTest::newRow("parity 5") << 9600 << 8 << 5 << 0 << false << 0u << 0u;
}

void tst_CSerialPort::lineSettings()
{
    QFETCH(int, baud);
    QFETCH(int, bits);
    QFETCH(int, parity);
    QFETCH(int, stop);
    QFETCH(bool, valid);
    QFETCH(uint, cflags);
    QFETCH(uint, speed);

    termios t;
    memset(&t, 0, sizeof t);
    // Cooked-mode flags the port must not keep: they would alter binary data.
    t.c_lflag = ICANON | ECHO | ISIG;
    t.c_iflag = ICRNL | IXON;
    t.c_oflag = OPOST | ONLCR;
    t.c_cflag = CRTSCTS;
    // makeLineSettings edits the record in place and returns whether the combination is valid. On
    // false, the record's contents are not checked.
    QCOMPARE(SerialDevice::makeLineSettings(t, baud, bits, parity, stop), valid);
    if (!valid)
        return;
    // Only the parity, stop and size bits are compared, since c_cflag also carries CREAD and
    // CRTSCTS.
    const uint mask = PARENB | PARODD | CMSPAR | CSTOPB | CSIZE;
    QCOMPARE(uint(t.c_cflag & mask), cflags);
    QCOMPARE(uint(cfgetospeed(&t)), speed);
    QCOMPARE(uint(cfgetispeed(&t)), speed);
    QCOMPARE(uint(t.c_lflag & (ICANON | ECHO | ISIG)), 0u);
    QCOMPARE(uint(t.c_iflag & (ICRNL | IXON)), 0u);
    QCOMPARE(uint(t.c_oflag & OPOST), 0u);
    QVERIFY(t.c_cflag & CREAD);
    QVERIFY(t.c_cflag & CRTSCTS); // flow control as the driver had it
    // With VMIN and VTIME both 0, read returns at once with whatever is queued, even nothing, as
    // the empty readAll and read checks below expect.
    QCOMPARE(int(t.c_cc[VMIN]), 0);
    QCOMPARE(int(t.c_cc[VTIME]), 0);
}

void tst_CSerialPort::devicePath()
{
    // A bare name is placed under /dev/, and a name already starting with /dev/ is kept as it is.
    QCOMPARE(SerialDevice::devicePath(QStringLiteral("ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(SerialDevice::devicePath(QStringLiteral("/dev/pts/3")), QStringLiteral("/dev/pts/3"));
}

void tst_CSerialPort::readAllReturnsAtOnceAndCapsAt1024()
{
    PtyPair pty;
    QVERIFY(!pty.path.isEmpty());
    CSerialPort port;
    port.setPortName(pty.path);
    port.setBaudRate(115200, 3);
    QVERIFY(port.open(3));
    QVERIFY(port.isOpen());

    // Nothing has been written to the far end yet, so readAll must return an empty array without
    // waiting.
    QCOMPARE(port.readAll(), QByteArray());

    QByteArray sent;
    // Because 7 and 256 share no factor, char(i * 7) runs through every byte value before
    // repeating.
    for (int i = 0; i < 1500; ++i)
        sent.append(char(i * 7));
    QCOMPARE(int(::write(pty.master, sent.constData(), size_t(sent.size()))), sent.size());
    // Waits until all 1500 bytes are queued at the port side, so the first readAll has more than
    // 1024 available and its cap shows.
    QTRY_COMPARE_WITH_TIMEOUT(pty.pendingAtPort(), 1500, 5000);

    const QByteArray first = port.readAll();
    // One call returns at most 1024 bytes. The other 476 come with the next call, and joining both
    // must give the sent bytes in order.
    QCOMPARE(first.size(), 1024);
    const QByteArray rest = port.readAll();
    QCOMPARE(first + rest, sent);
    QCOMPARE(port.readAll(), QByteArray());
    port.close();
    QVERIFY(!port.isOpen());
    // A closed port still answers readAll, with an empty array.
    QCOMPARE(port.readAll(), QByteArray());
}

void tst_CSerialPort::readHonoursMaxLen()
{
    PtyPair pty;
    CSerialPort port;
    port.setPortName(pty.path);
    QVERIFY(port.open());
    QCOMPARE(int(::write(pty.master, "abcdef", 6)), 6);
    QTRY_COMPARE_WITH_TIMEOUT(pty.pendingAtPort(), 6, 5000);
    char buf[8] = {};
    // read returns the number of bytes it took, never more than maxLen: 4 of the 6, then the
    // remaining 2 though 8 were asked, then 0 once nothing is queued.
    QCOMPARE(port.read(buf, 4), 4);
    QCOMPARE(QByteArray(buf, 4), QByteArray("abcd"));
    QCOMPARE(port.read(buf, 8), 2);
    QCOMPARE(QByteArray(buf, 2), QByteArray("ef"));
    QCOMPARE(port.read(buf, 8), 0);
}

void tst_CSerialPort::writeHasLeftWhenItReturns()
{
    PtyPair pty;
    CSerialPort port;
    port.setPortName(pty.path);
    port.setBaudRate(9600, 3);
    QVERIFY(port.open(3));
    // Binary bytes pass untouched: no CR/LF translation, no flow-control bytes eaten.
    const QByteArray frame = QByteArray::fromHex("01100050000204123456788da70a0d1113ff00");
    QVERIFY(port.write(frame.constData(), frame.size()));
    // The result of this write is not checked; readFarEnd then expects the frame followed by these
    // two bytes, in the order written.
    port.write(QByteArray("\x0a\x0d", 2));
    QCOMPARE(pty.readFarEnd(frame.size() + 2), frame + QByteArray("\x0a\x0d", 2));

    port.close();
    // Writing on a closed port returns false.
    QVERIFY(!port.write(frame.constData(), frame.size()));
}

void tst_CSerialPort::openIsExclusive()
{
    PtyPair pty;
    CSerialPort first;
    first.setPortName(pty.path);
    QVERIFY(first.open(3));

    CSerialPort second;
    second.setPortName(pty.path);
    // A second open of a device that another port holds fails and leaves the second port closed.
    QVERIFY(!second.open(3));
    QVERIFY(!second.isOpen());

    first.close();
    QVERIFY(second.open(3));
    // Exclusion holds both ways: once second holds the device, first cannot reopen it.
    QVERIFY(!first.open(3));
    second.close();

    // A port destroyed while open gives the device back.
    {
        CSerialPort scoped;
        scoped.setPortName(pty.path);
        QVERIFY(scoped.open(3));
    }
    QVERIFY(first.open(3));
}

void tst_CSerialPort::bareNameOpensUnderDev()
{
    PtyPair pty;
    QVERIFY(pty.path.startsWith(QStringLiteral("/dev/")));
    CSerialPort port;
    // mid(5) drops "/dev/", so the port must add the prefix back to reach the pty.
    port.setPortName(pty.path.mid(5)); // "pts/N"
    QVERIFY(port.open(3));
    QVERIFY(port.write("x", 1));
    QCOMPARE(pty.readFarEnd(1), QByteArray("x"));
}

void tst_CSerialPort::rejectedRateReleasesDevice()
{
    PtyPair pty;
    CSerialPort port;
    port.setPortName(pty.path);
    // 12345 is also a rejected rate in the lineSettings table, and open fails with it.
    port.setBaudRate(12345, 3);
    QVERIFY(!port.open(3));
    QVERIFY(!port.isOpen());
    QCOMPARE(port.readAll(), QByteArray());

    // Another port can take the device: the failed open kept no handle.
    CSerialPort other;
    other.setPortName(pty.path);
    other.setBaudRate(57600, 3);
    QVERIFY(other.open(3));
    other.close();

    // The same object opens once a valid rate is set, and the slave's termios shows that rate
    // applied.
    port.setBaudRate(9600, 3);
    QVERIFY(port.open(3));
    termios t;
    QCOMPARE(tcgetattr(pty.slave, &t), 0);
    QCOMPARE(cfgetospeed(&t), speed_t(B9600));
}

void tst_CSerialPort::missingDeviceFailsToOpen()
{
    CSerialPort port;
    // open fails with no port name set, as it does for a path that does not exist.
    QVERIFY(!port.open(3));
    port.setPortName(QStringLiteral("/dev/no-such-serial-device"));
    QVERIFY(!port.open(3));
    port.setPortName(QStringLiteral("/dev/null")); // not a terminal
    QVERIFY(!port.open(3));
    QVERIFY(!port.isOpen());
}

// Another program holds the port by the lock-file convention (as a program
// run as root that TIOCEXCL does not keep out would): the port is in use
// while that program lives; its lock is taken over once it is gone. Ours
// is held while open and removed on close.
void tst_CSerialPort::lockFileOfAnotherProgram_data()
{
    QTest::addColumn<bool>("binary");   // the old four-byte pid form
    QTest::addColumn<bool>("viaLink");  // the port named through a symlink, as /dev/serial/by-id names it
    QTest::newRow("ASCII pid") << false << false;
    QTest::newRow("binary pid") << true << false;
    QTest::newRow("ASCII pid, port named by a symlink") << false << true;
}

void tst_CSerialPort::lockFileOfAnotherProgram()
{
    QFETCH(bool, binary);
    QFETCH(bool, viaLink);

    PtyPair pty;
    QVERIFY(!pty.path.isEmpty());
    // The lock path is built from the device name after /dev/, with each / turned into _, so
    // /dev/pts/3 gives a file ending in LCK..pts_3.
    const QString lock = SerialDevice::lockFilePath(pty.path);
    QVERIFY(!lock.isEmpty());
    QVERIFY2(lock.endsWith(QStringLiteral("/LCK..") + pty.path.mid(5).replace('/', '_')), qPrintable(lock));
    // Locked under the device the name leads to, whatever name the user gave.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = viaLink ? dir.filePath(QStringLiteral("usb-Adapter_0001-if00-port0")) : pty.path;
    if (viaLink) {
        QVERIFY(QFile::link(pty.path, name));
        QCOMPARE(SerialDevice::lockFilePath(name), lock);
    }

    // The forked child waits in pause() until it is killed. This gives a live pid, other than this
    // process, to write into the lock file.
    const pid_t other = fork();
    QVERIFY(other >= 0);
    if (other == 0) {
        pause();
        _exit(0);
    }
    {
        QFile file(lock);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The binary form is the pid's raw int bytes in host order. The ASCII form is the pid
        // right-justified to 10 characters plus a newline.
        if (binary) {
            const int pid = int(other);
            file.write(reinterpret_cast<const char *>(&pid), sizeof pid);
        } else {
            file.write(QByteArray::number(int(other)).rightJustified(10, ' ') + '\n');
        }
    }

    CSerialPort port;
    port.setPortName(name);
    // The outcome and openError are captured while the child is alive. The checks come only after
    // the kill, so a failing check cannot return early and leave the child paused.
    const bool opened = port.open(3);
    const int error = port.openError();
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    QVERIFY(!opened);
    // EBUSY is the error reported for a port held through a live lock.
    QCOMPARE(error, EBUSY);
    QVERIFY(!port.isOpen());

    // The program is gone: its lock is stale.
    QVERIFY(port.open(3));
    QFile held(lock);
    QVERIFY(held.open(QIODevice::ReadOnly));
    // After taking over the stale lock, the file holds this process's pid in ASCII, which
    // trimmed().toInt() reads back.
    QCOMPARE(held.readAll().trimmed().toInt(), int(getpid()));
    held.close();
    port.close();
    // Closing removes the lock file that the port wrote.
    QVERIFY(!QFile::exists(lock));
}

DRIVE_TEST_MAIN(tst_CSerialPort)
#include "tst_CSerialPort.moc"

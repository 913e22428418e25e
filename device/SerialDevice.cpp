#include "SerialDevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

struct RateEntry {
    int baud;
    speed_t code;
};

const RateEntry kRates[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},
    {150, B150},       {200, B200},       {300, B300},       {600, B600},
    {1200, B1200},     {1800, B1800},     {2400, B2400},     {4800, B4800},
    {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

bool rateCode(int baud, speed_t *code)
{
    for (const RateEntry &e : kRates) {
        if (e.baud == baud) {
            *code = e.code;
            return true;
        }
    }
    return false;
}

qint64 nowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The pid a lock file names: ten ASCII digits and a newline by the
// convention, four binary bytes in old files; 0 when it names none.
pid_t lockHolder(const QByteArray &file)
{
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return 0;
    char text[32] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    // A pid's top byte is 0 (pids stay below 2^22), and no ASCII lock holds a
    // NUL; its low byte may well look like a digit.
    if (n == 4 && text[3] == '\0') {
        int binary = 0;
        std::memcpy(&binary, text, sizeof binary);
        return pid_t(binary);
    }
    if (n <= 0)
        return 0;
    return pid_t(std::strtol(text, nullptr, 10));
}

bool processAlive(pid_t pid)
{
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

// The lock files this process holds. The device object lives until the
// program ends and is not destroyed, so its port is never closed: the
// locks go at exit, not left for the next program to find stale.
std::mutex g_locksMutex;
std::vector<QByteArray> g_locks;

void removeLocksAtExit()
{
    std::lock_guard<std::mutex> lock(g_locksMutex);
    for (const QByteArray &file : g_locks)
        if (lockHolder(file) == ::getpid())
            ::unlink(file.constData());
    g_locks.clear();
}

void rememberLock(const QByteArray &file, bool held)
{
    static const bool registered = std::atexit(removeLocksAtExit) == 0;
    Q_UNUSED(registered)
    std::lock_guard<std::mutex> lock(g_locksMutex);
    g_locks.erase(std::remove(g_locks.begin(), g_locks.end(), file), g_locks.end());
    if (held)
        g_locks.push_back(file);
}

} // namespace

SerialDevice::~SerialDevice()
{
    close();
}

QString SerialDevice::devicePath(const QString &name)
{
    if (name.startsWith(QLatin1Char('/')))
        return name;
    return QStringLiteral("/dev/") + name;
}

bool SerialDevice::open(const QString &name)
{
    close();
    m_openError = 0;
    if (name.isEmpty()) {
        m_openError = ENOENT;
        return false;
    }
    const QByteArray path = QFile::encodeName(devicePath(name));
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_openError = errno;
        return false;
    }
    // The advisory lock also holds against root and against a second open in
    // this process; TIOCEXCL keeps out other users' programs that don't lock.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (!locked || !::isatty(fd)) {
        m_openError = locked ? ENOTTY : EBUSY;
        ::close(fd);
        return false;
    }
    // Neither flock nor TIOCEXCL keeps out a program run as root that only
    // honours the lock file: look at it, and hold it ourselves.
    if (!takeLockFile(name)) {
        m_openError = EBUSY;
        ::flock(fd, LOCK_UN);
        ::close(fd);
        return false;
    }
    ::ioctl(fd, TIOCEXCL);
    m_fd = fd;
    m_ioError = 0;
    readErrorCounts(m_errorCounts);
    return true;
}

void SerialDevice::close()
{
    if (m_fd < 0)
        return;
    ::ioctl(m_fd, TIOCNXCL);
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
    releaseLockFile();
}

QString SerialDevice::lockFilePath(const QString &name)
{
    QString dir;
    for (const char *candidate : {"/var/lock", "/run/lock"}) {
        if (QFileInfo(QString::fromLatin1(candidate)).isDir()) {
            dir = QString::fromLatin1(candidate);
            break;
        }
    }
    if (dir.isEmpty() || name.isEmpty())
        return QString();
    // A port named through a symlink (/dev/serial/by-id/...) is locked
    // under the device it leads to, as every other program locks it.
    QString device = devicePath(name);
    const QString resolved = QFileInfo(device).canonicalFilePath();
    if (!resolved.isEmpty())
        device = resolved;
    device = device.startsWith(QLatin1String("/dev/")) ? device.mid(5) : device.mid(1);
    device.replace(QLatin1Char('/'), QLatin1Char('_'));
    return dir + QStringLiteral("/LCK..") + device;
}

bool SerialDevice::takeLockFile(const QString &name)
{
    const QString path = lockFilePath(name);
    if (path.isEmpty())
        return true;
    const QByteArray file = QFile::encodeName(path);
    const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
    for (int attempt = 0; attempt < 3; ++attempt) {
        const pid_t holder = lockHolder(file);
        if (holder > 0 && holder != ::getpid() && processAlive(holder))
            return false;
        // Written whole under a name of its own, then linked into place:
        // the link fails when another program made the lock meanwhile, and
        // no reader ever sees a lock without its pid.
        QByteArray temp = dir + "/LTMP.XXXXXX";
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0)
            return true;   // a directory we may not write: no lock, as before
        char text[16];
        const int len = std::snprintf(text, sizeof text, "%10d\n", int(::getpid()));
        const bool written = ::write(fd, text, size_t(len)) == len;
        ::fchmod(fd, 0644);
        ::close(fd);
        const bool linked = written && ::link(temp.constData(), file.constData()) == 0;
        const int linkError = errno;
        struct stat st;
        const bool known = linked && ::stat(file.constData(), &st) == 0;
        ::unlink(temp.constData());
        if (linked) {
            rememberLock(file, true);
            m_lockPath = path;
            m_lockInode = known ? quint64(st.st_ino) : 0;
            return true;
        }
        if (!written || linkError != EEXIST)
            return true;
        // A lock is there. A live holder keeps the port; a dead one's lock,
        // one naming no process, or a leftover of this process (the device
        // is ours by flock) is stale and taken over.
        const pid_t now = lockHolder(file);
        if (now > 0 && now != ::getpid() && processAlive(now))
            return false;
        ::unlink(file.constData());
    }
    return false;
}

void SerialDevice::releaseLockFile()
{
    if (m_lockPath.isEmpty())
        return;
    const QByteArray file = QFile::encodeName(m_lockPath);
    // Only the lock this object made: a later open may have taken over.
    struct stat st;
    if (::stat(file.constData(), &st) == 0 && (m_lockInode == 0 || quint64(st.st_ino) == m_lockInode)
        && lockHolder(file) == ::getpid())
        ::unlink(file.constData());
    rememberLock(file, false);
    m_lockPath.clear();
    m_lockInode = 0;
}

bool SerialDevice::isHangUp(int error)
{
    return error == EIO || error == ENXIO || error == ENODEV || error == EPIPE || error == EBADF;
}

bool SerialDevice::makeLineSettings(termios &t, int baud, int dataBits, int parity, int stopBits)
{
    speed_t speed;
    if (!rateCode(baud, &speed))
        return false;

    tcflag_t size;
    switch (dataBits) {
    case 5: size = CS5; break;
    case 6: size = CS6; break;
    case 7: size = CS7; break;
    case 8: size = CS8; break;
    default: return false;
    }

    tcflag_t par;
    switch (parity) {
    case NoParity: par = 0; break;
    case OddParity: par = PARENB | PARODD; break;
    case EvenParity: par = PARENB; break;
    case MarkParity: par = PARENB | CMSPAR | PARODD; break;
    case SpaceParity: par = PARENB | CMSPAR; break;
    default: return false;
    }

    tcflag_t stop;
    switch (stopBits) {
    case OneStop: stop = 0; break;
    case TwoStop: stop = CSTOPB; break;
    // A UART sends one and a half stop bits for 5-bit characters when asked
    // for two; there is no such setting for other sizes.
    case OneAndHalfStop:
        if (dataBits != 5)
            return false;
        stop = CSTOPB;
        break;
    default: return false;
    }

    // Binary data: no line editing, echo, translation or software flow
    // control. Hardware flow control stays as the driver had it.
    const tcflag_t rtscts = t.c_cflag & CRTSCTS;
    cfmakeraw(&t);
    t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | PARMRK | ISTRIP);
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= size | par | stop | rtscts | CREAD | CLOCAL;
    if (par)
        t.c_iflag |= INPCK;
    // Reads return at once with whatever has arrived.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    return true;
}

bool SerialDevice::setLineSettings(int baud, int dataBits, int parity, int stopBits)
{
    if (m_fd < 0)
        return false;
    termios t;
    if (tcgetattr(m_fd, &t) != 0)
        return false;
    if (!makeLineSettings(t, baud, dataBits, parity, stopBits))
        return false;
    if (tcsetattr(m_fd, TCSANOW, &t) != 0)
        return false;
    // tcsetattr succeeds when any change was taken; a rate the driver did
    // not take shows only on reading the settings back.
    termios back;
    if (tcgetattr(m_fd, &back) != 0 || cfgetospeed(&back) != cfgetospeed(&t))
        return false;
    m_baud = baud;
    return true;
}

bool SerialDevice::purge(int flags)
{
    if (m_fd < 0)
        return false;
    const bool rx = flags & (RxAbort | RxClear);
    const bool tx = flags & (TxAbort | TxClear);
    if (rx && tx)
        return tcflush(m_fd, TCIOFLUSH) == 0;
    if (rx)
        return tcflush(m_fd, TCIFLUSH) == 0;
    if (tx)
        return tcflush(m_fd, TCOFLUSH) == 0;
    return true;
}

bool SerialDevice::readErrorCounts(int counts[5]) const
{
    serial_icounter_struct ic;
    std::memset(&ic, 0, sizeof ic);
    if (m_fd < 0 || ::ioctl(m_fd, TIOCGICOUNT, &ic) != 0)
        return false;
    counts[0] = ic.buf_overrun;
    counts[1] = ic.overrun;
    counts[2] = ic.parity;
    counts[3] = ic.frame;
    counts[4] = ic.brk;
    return true;
}

bool SerialDevice::clearErrors(int *mask)
{
    int m = 0;
    int counts[5];
    const bool ok = readErrorCounts(counts);
    if (ok) {
        static const int bits[5] = {RxOverflow, Overrun, ParityError, FramingError, Break};
        for (int i = 0; i < 5; ++i) {
            if (counts[i] != m_errorCounts[i])
                m |= bits[i];
            m_errorCounts[i] = counts[i];
        }
    }
    if (mask)
        *mask = m;
    return ok;
}

int SerialDevice::read(char *data, int maxLen)
{
    if (m_fd < 0 || !data || maxLen <= 0)
        return -1;
    for (;;) {
        const ssize_t n = ::read(m_fd, data, size_t(maxLen));
        if (n > 0)
            return int(n);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            m_ioError = errno;
            return -1;
        }
        // A tty whose far end hung up (an adapter pulled) reads as "no
        // data"; only poll() tells it apart, and at once.
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            m_ioError = EIO;
            return -1;
        }
        return 0;
    }
}

bool SerialDevice::write(const char *data, int len)
{
    if (m_fd < 0 || len < 0 || (len > 0 && !data))
        return false;
    // The descriptor is non-blocking for reads; a full output queue is waited
    // out here, bounded by the bytes' wire time plus a second.
    const qint64 deadline = nowMs() + 1000 + qint64(len) * 10 * 1000 / qMax(m_baud, 1);
    int done = 0;
    while (done < len) {
        const ssize_t n = ::write(m_fd, data + done, size_t(len - done));
        if (n > 0) {
            done += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            m_ioError = errno;
            return false;
        }
        const qint64 left = deadline - nowMs();
        if (left <= 0) {
            m_ioError = ETIMEDOUT;
            return false;
        }
        pollfd p{m_fd, POLLOUT, 0};
        if (::poll(&p, 1, int(left)) < 0 && errno != EINTR) {
            m_ioError = errno;
            return false;
        }
        if (p.revents & (POLLHUP | POLLERR)) {
            m_ioError = EIO;
            return false;
        }
    }
    if (tcdrain(m_fd) != 0) {
        m_ioError = errno;
        return false;
    }
    return true;
}

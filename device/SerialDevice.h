#ifndef SERIALDEVICE_H
#define SERIALDEVICE_H

#include <QString>

struct termios;

// The operating system's serial device, reduced to what CSerialPort needs:
// exclusive open, line settings, purge, line-error check, non-blocking read
// and a write that has left the port when it returns.
class SerialDevice
{
public:
    // Purge flags (combinable).
    enum Purge {
        TxAbort = 0x1,
        RxAbort = 0x2,
        TxClear = 0x4,
        RxClear = 0x8
    };
    // Line-error bits reported by clearErrors().
    enum LineError {
        RxOverflow = 0x01,
        Overrun = 0x02,
        ParityError = 0x04,
        FramingError = 0x08,
        Break = 0x10
    };
    // Parity codes.
    enum Parity { NoParity = 0, OddParity = 1, EvenParity = 2, MarkParity = 3, SpaceParity = 4 };
    // Stop-bit codes.
    enum StopBits { OneStop = 0, OneAndHalfStop = 1, TwoStop = 2 };

    SerialDevice() = default;
    ~SerialDevice();
    SerialDevice(const SerialDevice &) = delete;
    SerialDevice &operator=(const SerialDevice &) = delete;

    // A bare name (ttyUSB0) lives under /dev; an absolute path is used as is.
    static QString devicePath(const QString &name);

    // Opens the device for reading and writing, exclusively: fails while
    // another descriptor (in this or another process) holds it, or while a
    // live process holds its lock file (EBUSY then). The lock file is made
    // and held while the device is open.
    bool open(const QString &name);
    bool isOpen() const { return m_fd >= 0; }
    // Why the last open failed: the system's error number (ENOENT, EACCES,
    // EBUSY for a port another program holds, ENOTTY for no serial device).
    int openError() const { return m_openError; }
    void close();

    // Applies the line settings in raw mode; false when the driver rejects
    // any of them (nothing is changed then).
    bool setLineSettings(int baud, int dataBits, int parity, int stopBits);

    // Fills t (raw mode, reads return at once) from the settings; false for
    // a rate, character size, parity or stop-bit code that has no equivalent.
    static bool makeLineSettings(termios &t, int baud, int dataBits, int parity, int stopBits);

    // Returns true on success.
    bool purge(int flags);

    // Line errors seen since the last call (LineError bits); returns false
    // when the driver cannot report them (a pseudo-terminal), mask 0 then.
    bool clearErrors(int *mask);

    // Returns at once with what has arrived, at most maxLen bytes; -1 on error
    // and when the device has hung up (ioError() EIO then).
    int read(char *data, int maxLen);

    // Writes all bytes and waits until they have left the port.
    bool write(const char *data, int len);

    // The system's error number of the last read or write that failed.
    int ioError() const { return m_ioError; }
    // Whether that error means the device is gone (hung up, unplugged).
    static bool isHangUp(int error);

    // The serial lock-file convention: LCK..<name> in /var/lock or
    // /run/lock, whichever exists ("" when neither does); <name> is the
    // path below /dev of the device the name resolves to (symlinks
    // followed), with '/' made '_' (ttyUSB0, pts_3).
    static QString lockFilePath(const QString &name);

    int handle() const { return m_fd; }

    // The device hung up: it is gone, and its lock file goes at once, so
    // another program (or a device that takes its name next) may have it.
    void releaseLock() { releaseLockFile(); }

private:
    bool readErrorCounts(int counts[5]) const;
    // Takes the lock file for the device (false and EBUSY while a live
    // process holds it; a stale one is taken over). A directory this user
    // may not write leaves the device unlocked, as it does for others.
    bool takeLockFile(const QString &name);
    void releaseLockFile();

    int m_fd = -1;
    int m_ioError = 0;
    QString m_lockPath;            // the lock file this object made
    quint64 m_lockInode = 0;       // ... and its inode, so a close removes only that one
    int m_openError = 0;
    int m_baud = 9600;
    int m_errorCounts[5] = {0, 0, 0, 0, 0};
};

#endif // SERIALDEVICE_H

#ifndef DRIVESIMULATOR_H
#define DRIVESIMULATOR_H

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include <functional>
#include <memory>

// A drive on a pseudo-terminal: a Modbus RTU slave (libmodbus receives the
// requests) serving holding registers 0x0000..0x1FFF on a thread of its own.
// The program under test opens portPath() like any serial port; the slave end
// of the pty stays open for the simulator's lifetime, so the program may close
// and reopen the port. Both pty ends are raw; a Linux pty carries 8 data bits,
// no parity, and has no line speed of its own (see setLineSpeed).
//
// Every public member is thread-safe. Hooks run on the server thread and may
// call back into the simulator (no lock is held while they run).
//
// Requests served: 0x03 read holding registers (1..125), 0x06 write one
// register, 0x10 write registers (1..123). Other functions get exception 1,
// addresses beyond 0x1FFF exception 2. A broadcast (address 0) write is
// applied and not answered. Requests for another slave address are recorded
// and ignored, as on a shared bus.
//
// Drive behaviour on top of the plain registers:
//  * Single oscilloscope capture: writing 1 to 0x0053 starts a capture; once
//    captureTime() has passed, the two capture waveforms are copied into the
//    sample buffers (channel 1: 2000 registers from 0x00C8, channel 2: 2000
//    registers from 0x0898) and then 0x0053 reads 2. Default waveforms:
//    ch1[i] = i, ch2[i] = 0xFFFF - i (so ch2[0] is 0xFFFF, which a reader
//    must take unsigned). setCaptureNeverCompletes(true): 0x0053 stays 1.
//  * Continuous capture: writing 1 to 0x0055 (after that write's normal
//    reply) starts a stream of reg(0x0054) frames, sent unasked, 12 bytes
//    each: 0x01, ch1 int32 big-endian, ch2 int32 big-endian, 0x00 0x00, 0x0A.
//    Values come from the stream generator (default ch1 = k, ch2 = -k for
//    frame k = 0, 1, ...). Optional garbage bytes go between frames. The
//    stream is paced at the emulated line speed when one is set, else sent
//    in modest chunks as fast as the pty takes them. Requests are answered
//    while streaming (replies go out between frames, never inside one).
//    Writing 0 to 0x0055, or a new 1, ends a running stream (a new 1 starts
//    a fresh one). setStreamStopAfter(n): the stream ends after n frames,
//    whatever the count asked.
//  * Everything else is a plain register.
class DriveSimulator
{
public:
    // Oscilloscope and command registers the built-in behaviour watches.
    enum : int {
        RegScopeChannel1 = 0x0050,
        RegScopeChannel2 = 0x0051,
        RegScopeInterval = 0x0052,
        RegScopeState = 0x0053,   // write 1: start a single capture; reads 2 when done
        RegScopeCount = 0x0054,   // frames of a continuous capture
        RegScopeMode = 0x0055,    // write 1: start the stream
        RegBufferCh1 = 0x00C8,
        RegBufferCh2 = 0x0898,
        BufferLength = 2000,
        // Channel 2's buffer runs to 0x1067, past 0x0FFF: serve 0x0000..0x1FFF.
        RegisterCount = 0x2000
    };

    // Misbehaviour for one request. The request itself is carried out as
    // usual (writes are applied) except for Exception, which changes nothing.
    enum class Fault {
        None,
        Silent,          // no reply at all
        Late,            // correct reply after arg ms (default 150: past the master's ~51 ms window)
        BadCrc,          // correct reply with its CRC bytes inverted
        WrongSlave,      // correct reply (CRC right) from slave address arg (default: own address + 1)
        Exception,       // exception reply, code arg (default 2), CRC right; nothing is written
        Split,           // correct reply in two writes: the first arg bytes (default: half), then the rest after 5 ms
        TrailingGarbage, // correct reply followed by arg extra bytes (default 3: 0xAA 0x55 0xAA ...)
        ShortReply,      // correct reply cut after arg bytes (default 3)
        Held,            // correct reply held back until releaseHeldReply(), then sent as usual
        NoiseThenReply,  // arg stray bytes (default 2, 1..4) when the reply is due, 100 ms of silence, then the reply
        Babble,          // no reply; then one stray byte every 10 ms for arg ms (default 20000), replies to
                         // later requests going out between them
        KeptValue,       // 0x06 only: the register keeps its value (arg < 0, a refusal) or takes arg (clamped);
                         // the echo carries the value kept, CRC right
        WrongEcho,       // 0x06 / 0x10 write applied; its echo names address + 1 (arg < 0) or, for 0x10 with
                         // arg 1, count + 1; CRC right
        ForeignThenLate  // the foreign frame (setForeignFrame) after arg / 2 ms, the correct reply after arg ms
                         // (default 600)
    };

    DriveSimulator();
    ~DriveSimulator(); // stops

    DriveSimulator(const DriveSimulator &) = delete;
    DriveSimulator &operator=(const DriveSimulator &) = delete;

    // Opens a new pty (a restart gets a new path) and starts serving. False (with a qWarning) when the pty
    // cannot be opened. start() on a running simulator does nothing.
    bool start();
    // Ends the server thread promptly (within a few tens of ms, also during a
    // Late fault or a stream) and closes the pty. Registers are kept.
    void stop();
    bool isRunning() const;

    // Path of the slave end, e.g. "/dev/pts/7"; empty before start().
    QString portPath() const;

    // Slave address answered (default 1).
    void setSlaveId(int id);
    int slaveId() const;

    // Registers. Addresses outside 0x0000..0x1FFF are ignored (reg gives 0).
    void setRegister(int addr, quint16 value);
    void setRegisters(int addr, const QVector<quint16> &values);
    // High word at addr, low word at addr + 1 (as function 0x10 writes it).
    void setRegister32(int addr, qint32 value);
    quint16 reg(int addr) const;
    QVector<quint16> regs(int addr, int count) const;
    qint32 reg32(int addr) const;

    // Every request frame received, oldest first: full ADU including the CRC,
    // also those for other slave addresses and those with a bad CRC.
    QList<QByteArray> requests() const;
    int requestCount() const;
    void clearRequests(); // also clears the write log
    // Waits (processing Qt events) until at least n requests are recorded.
    bool waitForRequests(int n, int timeoutMs = 5000) const;

    // Register writes applied, in order, as (address, value), one entry per
    // register (a 0x10 write of two registers gives two entries).
    QList<QPair<int, quint16>> writes() const;
    // Values written to one register, in order.
    QList<quint16> writesTo(int addr) const;

    // Misbehaviour. queueFault: the next `times` requests addressed to this
    // slave get the fault (queued faults are used up in order). A persistent
    // fault applies to every request while no queued fault is pending.
    // arg < 0 selects the default described at Fault.
    void queueFault(Fault fault, int arg = -1, int times = 1);
    void setPersistentFault(Fault fault, int arg = -1);
    void clearFaults();
    // Drawn timing for every request that has no queued fault while the
    // persistent fault is None: a reply goes out late by a lateness drawn
    // evenly from minMs..maxMs; of the replies, latePercent in a hundred
    // come extraMs later still, and silentPercent get none at all (the
    // request is carried out). Draws come from `seed`, so a run repeats.
    // Requests behind a late reply wait for it, as behind a busy drive.
    // noisePercent in a hundred get NoiseThenReply with 1 to 4 stray bytes
    // (drawn, as are the bytes). Fields in this order, so
    // Timing{min, max, late%, extra, silent%, seed, noise%}.
    struct Timing
    {
        int minMs = 0;
        int maxMs = 0;
        int latePercent = 0;
        int extraMs = 0;
        int silentPercent = 0;
        quint32 seed = 1;
        int noisePercent = 0;
    };
    void setTiming(const Timing &timing); // a default Timing: replies in time
    // Replies that went out, and requests left unanswered on purpose (by a
    // fault or the drawn timing), since the last clearRequests().
    int repliesSent() const;
    int unansweredOnPurpose() const;

    // Lets a Held reply go, afterMs from now (at once when the line-speed
    // emulation would send it later). Requests that come meanwhile wait
    // behind it, as behind a drive that is busy. A release before the held
    // request has arrived lets that request's reply go when it comes.
    void releaseHeldReply(int afterMs = 0);

    // Line-speed emulation (0 = off, the default). A reply is written when it
    // would have been complete on a real line at this rate: the request's
    // wire time, 3.5 characters of silence and the reply's wire time (10 bits
    // a byte) after the request arrived. Stream output is paced at baud / 10
    // bytes a second.
    void setLineSpeed(int baud);
    int lineSpeed() const;

    // Hooks, run on the server thread. The write hook runs after a write is
    // applied, once per register written; the read hook runs before a read's
    // reply is built (it may set registers to be read). Pass {} to remove.
    void setWriteHook(std::function<void(int addr, quint16 value)> hook);
    void setReadHook(std::function<void(int addr, int count)> hook);

    // Single capture.
    void setCaptureTime(int ms); // default 100
    int captureTime() const;
    void setCaptureNeverCompletes(bool never);
    // Waveforms copied into the sample buffers when a capture completes;
    // each is cut or padded with zeros to 2000 values.
    void setCaptureWaveforms(const QVector<quint16> &ch1, const QVector<quint16> &ch2);
    QVector<quint16> captureWaveform(int channel) const; // channel 1 or 2
    int capturesStarted() const;

    // Continuous capture.
    using StreamGenerator = std::function<QPair<qint32, qint32>(int frame)>;
    void setStreamGenerator(StreamGenerator gen); // {} restores the default
    // `garbage` is sent after every `everyFrames` frames (empty: none).
    void setStreamGarbage(const QByteArray &garbage, int everyFrames = 1);
    void setStreamStopAfter(int frames); // < 0: no limit (default)
    bool isStreaming() const;
    int framesSent() const;    // frames of the current or last stream
    int streamsStarted() const;
    // Waits (processing Qt events) until no stream is running.
    bool waitForStreamEnd(int timeoutMs = 10000) const;

    // The 12-byte stream frame for two values.
    static QByteArray streamFrame(qint32 ch1, qint32 ch2);
    // CRC-16/MODBUS of data, appended low byte first to a frame.
    static quint16 crc16(const QByteArray &data);
    static QByteArray withCrc(const QByteArray &frame);

    // The whole frame (CRC included) a ForeignThenLate fault sends before the
    // reply: by default the reply itself from another slave address.
    void setForeignFrame(const QByteArray &frame);
    // A line that hears its own transmitter (some RS-485 adapters): every
    // request comes back to the master as it was sent, before any reply.
    void setLineEcho(bool echo);

    // Drops what the simulator sent that the program under test has not yet
    // read (pending input of the slave end).
    void discardPendingOutput();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

#endif // DRIVESIMULATOR_H

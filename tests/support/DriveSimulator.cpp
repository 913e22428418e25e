/*
 * Emulates a Modbus RTU drive on a pseudo-terminal. start() opens a pty pair and runs a server
 * thread that reads requests from the master side with libmodbus, answers function codes 0x03,
 * 0x06 and 0x10 from a register map, and can distort replies with queued, persistent or randomly
 * drawn faults. Writes to the scope registers start either a single capture, which fills the
 * sample buffers after a delay, or a stream of 12-byte frames paced at an emulated baud rate. The
 * test thread's setters and getters share all state with the server thread under one mutex. stop()
 * sets stopping and notifies the condition variable so every wait returns.
 */
#include "DriveSimulator.h"
#include "PiMutex.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QThread>

#include <modbus/modbus.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <random>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// One fault for one request. The meaning of arg depends on the fault, and -1 selects the default
// that each fault case in handleRequest falls back to.
struct FaultEntry
{
    DriveSimulator::Fault fault = DriveSimulator::Fault::None;
    int arg = -1;
};

quint16 be16(const uint8_t *p)
{
    // Reads a big-endian 16-bit field, the way Modbus sends addresses, counts and values; e.g.
    // bytes 0x01 0x2C give 300.
    return quint16((p[0] << 8) | p[1]);
}

// Length of a request frame for the functions a master sends us, taken
// from its header (libmodbus has read exactly this many bytes).
int requestLength(const uint8_t *req)
{
    // req[1] is the function code. A 0x03 or 0x06 frame is address, function, two 16-bit fields
    // and CRC, 8 bytes. A 0x10 frame adds a byte count at req[6] and that many data bytes, so a
    // two-register write is 9 + 4 = 13. Any other code gives 0, and callers then record or echo
    // nothing.
    switch (req[1]) {
    case 0x03:
    case 0x06:
        return 8;
    case 0x10:
        return 9 + req[6];
    default:
        return 0;
    }
}

void makeRaw(int fd)
{
    // Raw mode lets the pty pass bytes unchanged, with no echo, line editing or translation, and a
    // read returns after one byte. If the attributes cannot be read, the fd is left as it is.
    termios tio;
    if (tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        tio.c_cc[VMIN] = 1;
        tio.c_cc[VTIME] = 0;
        tcsetattr(fd, TCSANOW, &tio);
    }
}

} // namespace

static_assert(DriveSimulator::RegBufferCh2 + DriveSimulator::BufferLength <= DriveSimulator::RegisterCount,
              "both sample buffers lie inside the register map");

struct DriveSimulator::Private
{
    // Mutable so that const getters can lock it. It guards every field that both the test thread
    // and the server thread touch.
    mutable PiMutex mutex;
    std::condition_variable_any wake; // stop() interrupts waits with it

    // The simulator's end of the pty, which only the server thread reads and writes while running.
    // A master under test opens the other end through path.
    int masterFd = -1;
    int slaveFd = -1;
    QString path;
    modbus_t *ctx = nullptr;       // server thread only while running
    modbus_mapping_t *map = nullptr;
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::atomic<bool> running{false};
    // Atomic, so setSlaveId needs no lock. handleRequest compares it with ctxSlave and rebuilds
    // the context when it has changed.
    std::atomic<int> slave{1};
    int ctxSlave = -1; // server thread only

    // Every frame received, including those for other slaves and those with a bad CRC. writes
    // holds each (address, value) a write request stored, in order.
    QList<QByteArray> requests;
    QList<QPair<int, quint16>> writes;

    QList<FaultEntry> faultQueue;
    FaultEntry persistent;
    DriveSimulator::Timing timing;
    // Seeded with 1 until setTiming reseeds it, so drawn faults and stray bytes repeat from run to
    // run.
    std::mt19937 draws{1};
    int repliesSent = 0;
    // Counts requests left unanswered by a Silent or Babble fault.
    int unansweredOnPurpose = 0;
    // 0 means no pacing: replies go out as soon as they are built, and stream frames go out as
    // fast as the pty takes them.
    int baud = 0;
    QByteArray foreign;              // the ForeignThenLate frame (empty: another slave's reply)
    bool lineEcho = false;
    Clock::time_point babbleUntil;   // a Babble fault's stray bytes go out until then
    Clock::time_point nextBabbleAt;
    bool heldReleased = false;       // releaseHeldReply() was called
    Clock::time_point heldReleaseAt; // when the held reply may go

    std::function<void(int, quint16)> writeHook;
    std::function<void(int, int)> readHook;

    // Single capture.
    int captureTime = 100;
    // Keeps a started capture pending forever, so the state register never reaches 2.
    bool captureNever = false;
    QVector<quint16> wave1, wave2;
    bool capturePending = false;
    Clock::time_point captureDue;
    int capturesStarted = 0;

    // Continuous capture.
    StreamGenerator generator;
    QByteArray garbage;
    // Garbage follows every garbageEvery-th frame. It is kept at 1 or more.
    int garbageEvery = 1;
    // -1 means no cap: a stream sends as many frames as the count register asks for.
    int stopAfter = -1;
    bool streaming = false;
    int streamTotal = 0;     // frames this stream sends
    int framesComposed = 0;  // frames handed to the output so far
    int streamsStarted = 0;
    Clock::time_point streamStart;
    qint64 lineBytes = 0;    // bytes put on the emulated line since streamStart
    QByteArray out;          // stream bytes not yet written (server thread)

    // The mapping holds only holding registers, RegisterCount of them. The default waveforms are a
    // ramp on channel 1 and its complement on channel 2; e.g. sample 3 is 3 and 0xFFFC.
    Private()
    {
        map = modbus_mapping_new(0, 0, RegisterCount, 0);
        wave1.resize(BufferLength);
        wave2.resize(BufferLength);
        for (int i = 0; i < BufferLength; ++i) {
            wave1[i] = quint16(i);
            wave2[i] = quint16(0xFFFF - i);
        }
    }
    ~Private() { modbus_mapping_free(map); }

    // Does no bounds check; every caller validates addr first.
    quint16 &r(int addr) { return map->tab_registers[addr]; }

    // The fault the drawn timing gives the next request (mutex held).
    FaultEntry drawTimingLocked()
    {
        const DriveSimulator::Timing &t = timing;
        // When all four are zero, nothing is drawn and the request is answered normally.
        if (t.maxMs <= 0 && t.latePercent <= 0 && t.silentPercent <= 0 && t.noisePercent <= 0)
            return FaultEntry();
        std::uniform_int_distribution<int> percent(0, 99);
        // Noise is drawn first and returns at once, so it uses none of the later draws. Its arg, 1
        // to 4, is the number of stray bytes.
        if (t.noisePercent > 0 && percent(draws) < t.noisePercent)
            return FaultEntry{Fault::NoiseThenReply, std::uniform_int_distribution<int>(1, 4)(draws)};
        // The lateness and late draws happen before the silent draw, so a silent outcome still
        // uses them up.
        std::uniform_int_distribution<int> lateness(t.minMs, qMax(t.minMs, t.maxMs));
        const int ms = lateness(draws);
        const bool later = percent(draws) < t.latePercent;
        if (percent(draws) < t.silentPercent)
            return FaultEntry{Fault::Silent, -1};
        // Example: minMs 10, maxMs 30, extraMs 200. A drawn 20 ms becomes 220 ms when the late
        // draw hits. A total of 0 gives no fault.
        const int total = ms + (later ? t.extraMs : 0);
        return total > 0 ? FaultEntry{Fault::Late, total} : FaultEntry();
    }

    // --- time-driven state (mutex held) ---
    void tickLocked()
    {
        // A capture completes lazily. Whoever next looks at the registers after captureDue (the
        // server loop, a read request, reg or regs) copies both waveforms into the buffers and
        // sets the state register to 2.
        if (capturePending && !captureNever && Clock::now() >= captureDue) {
            capturePending = false;
            for (int i = 0; i < BufferLength; ++i) {
                r(RegBufferCh1 + i) = wave1[i];
                r(RegBufferCh2 + i) = wave2[i];
            }
            r(RegScopeState) = 2;
        }
    }

    // Built-in behaviour of a register just written (mutex held). Returns
    // true when the write starts a stream (sent after the reply).
    bool behaviourLocked(int addr, quint16 value)
    {
        // Writing 1 to the state register arms a capture due captureTime ms later. Any other value
        // cancels a pending capture.
        if (addr == RegScopeState) {
            capturePending = (value == 1);
            if (capturePending) {
                ++capturesStarted;
                captureDue = Clock::now() + std::chrono::milliseconds(captureTime);
            }
        } else if (addr == RegScopeMode) {
            // A mode write ends a running stream; bytes already composed
            // still go out, so no frame is cut.
            streaming = false;
            // A write of 1 asks for a new stream. The caller starts it only after the reply is
            // sent, so the reply reaches the master before the first frame.
            return value == 1;
        }
        return false;
    }

    void startStreamLocked()
    {
        // The frame count comes from the count register, capped by setStreamStopAfter; e.g. count
        // 100 with stopAfter 5 gives 5 frames. A count of 0 sends nothing but still counts as a
        // started stream. Resetting streamStart and lineBytes restarts pacing from now.
        int total = r(RegScopeCount);
        if (stopAfter >= 0 && stopAfter < total)
            total = stopAfter;
        streaming = total > 0;
        streamTotal = total;
        framesComposed = 0;
        ++streamsStarted;
        streamStart = Clock::now();
        lineBytes = 0;
    }

    // Waits until t or stop(); false when stopping.
    bool waitUntil(Clock::time_point t)
    {
        // Returns early only when stopping is set. A notify for a held reply wakes it too, but the
        // predicate puts it back to sleep.
        std::unique_lock<PiMutex> lock(mutex);
        wake.wait_until(lock, t, [this] { return stopping.load(); });
        return !stopping;
    }
    bool waitMs(int ms) { return waitUntil(Clock::now() + std::chrono::milliseconds(ms)); }

    // Writes all of data (the fd is non-blocking: waits while the pty is full).
    bool writeAll(const QByteArray &data)
    {
        int done = 0;
        while (done < data.size()) {
            // A partial write advances done. On EAGAIN or EINTR it waits up to 10 ms for room and
            // checks stopping each time, so a full pty cannot block stop(). Any other error
            // returns false.
            ssize_t n = ::write(masterFd, data.constData() + done, size_t(data.size() - done));
            if (n > 0) {
                done += int(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            if (stopping)
                return false;
            pollfd p{masterFd, POLLOUT, 0};
            ::poll(&p, 1, 10);
        }
        return true;
    }

    // Stray bytes as a disturbed line gives them (mutex held).
    QByteArray strayLocked(int n)
    {
        QByteArray b;
        // Uses draws, so stray bytes follow the seed as well.
        std::uniform_int_distribution<int> byte(0, 255);
        for (int i = 0; i < n; ++i)
            b.append(char(byte(draws)));
        return b;
    }
    // One stray byte of a Babble fault when it is due (server thread).
    void pumpBabble()
    {
        QByteArray b;
        {
            std::lock_guard<PiMutex> lock(mutex);
            const Clock::time_point now = Clock::now();
            // Babble sends one byte every 10 ms until babbleUntil. If the loop fell more than one
            // period behind, the schedule restarts from now instead of sending a burst to catch
            // up.
            if (now >= babbleUntil || now < nextBabbleAt)
                return;
            nextBabbleAt += std::chrono::milliseconds(10);
            if (nextBabbleAt < now)
                nextBabbleAt = now + std::chrono::milliseconds(10);
            b = strayLocked(1);
        }
        writeAll(b);
    }

    void serve();
    void handleRequest();
    void pumpStream();
    void composeFramesLocked(int maxFrames, qint64 maxBytes);
    void resetContext();
};

// Frees only the libmodbus context, not the pty descriptor.
void DriveSimulator::Private::resetContext()
{
    if (ctx)
        modbus_free(ctx); // does not close the descriptor
    // The device name exists only to create an RTU context. modbus_set_socket then points the
    // context at the pty master, and no connect is made. ctxSlave records which slave id this
    // context was built for.
    ctx = modbus_new_rtu("/dev/null", 115200, 'N', 8, 1);
    ctxSlave = slave.load();
    modbus_set_slave(ctx, ctxSlave);
    modbus_set_socket(ctx, masterFd);
    // A pty delivers a frame at once; a stalled frame should not hold stop() up.
    modbus_set_byte_timeout(ctx, 0, 100000);
}

void DriveSimulator::Private::serve()
{
    // A drive answers within its turnaround whatever the PC is doing; a
    // thread of a test process on a machine loaded by parallel builds may
    // wait for the CPU longer than the master's reply window. The lowest
    // real-time priority keeps the simulated drive as prompt as a real one
    // (it sleeps in poll() between requests). Without the right to it the
    // simulator runs as before.
    sched_param param{};
    param.sched_priority = 1;
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) != 0)
        qDebug() << "DriveSimulator: no real-time priority; replies may be late on a busy machine";
    resetContext();
    // Each turn advances the time-driven state, works out how long to sleep, polls the master for
    // a request or for room to write, then handles any request, pushes stream bytes and sends
    // babble.
    while (!stopping) {
        bool paced;
        bool streamOut;
        Clock::time_point nextDue;
        {
            std::lock_guard<PiMutex> lock(mutex);
            tickLocked();
            paced = baud > 0;
            streamOut = streaming || !out.isEmpty();
            if (streamOut && paced) {
                // When the next frame's last byte leaves the emulated line.
                qint64 bytes = lineBytes + 12;
                nextDue = streamStart + std::chrono::microseconds(bytes * 10 * 1000000 / baud);
            }
        }
        // Sleeps to the microsecond: this thread runs at real-time priority,
        // and waiting in whole milliseconds would spin through the last one
        // of each paced frame, starving the rest of the machine.
        qint64 timeoutUs = 20000;
        {
            std::lock_guard<PiMutex> lock(mutex);
            const Clock::time_point now = Clock::now();
            // While babbling, the loop wakes no later than the next stray byte is due.
            if (now < babbleUntil) {
                const auto wait = std::chrono::duration_cast<std::chrono::microseconds>(nextBabbleAt - now).count();
                timeoutUs = qBound<qint64>(0, wait, timeoutUs);
            }
        }
        short events = POLLIN;
        if (streamOut) {
            std::lock_guard<PiMutex> lock(mutex);
            // Queued bytes mean an earlier write was partial, so the loop waits for the pty to
            // drain.
            if (!out.isEmpty()) {
                events |= POLLOUT; // the pty was full
            } else if (paced) {
                auto wait = std::chrono::duration_cast<std::chrono::microseconds>(nextDue - Clock::now()).count();
                timeoutUs = qBound<qint64>(0, wait, 20000);
            } else {
                // An unpaced stream writes as soon as the pty has room.
                events |= POLLOUT;
            }
        }
        pollfd p{masterFd, events, 0};
        const timespec timeout{time_t(timeoutUs / 1000000), long(timeoutUs % 1000000) * 1000};
        int rc = ::ppoll(&p, 1, &timeout, nullptr);
        // Any ppoll error other than EINTR ends the thread. The context is then freed, but running
        // stays true until stop().
        if (rc < 0 && errno != EINTR)
            break;
        if (stopping)
            break;
        // A late or held reply blocks this loop inside handleRequest, and stream output pauses
        // meanwhile.
        if (rc > 0 && (p.revents & POLLIN))
            handleRequest();
        // streamOut was read before the request was handled, so a stream that this turn's write
        // starts is first pumped on the next turn.
        if (streamOut)
            pumpStream();
        pumpBabble();
    }
    modbus_free(ctx);
    ctx = nullptr;
}

void DriveSimulator::Private::composeFramesLocked(int maxFrames, qint64 maxBytes)
{
    // Appends up to maxFrames frames to out. It stops before a frame that would push lineBytes
    // past maxBytes, but the first frame is always taken, so pacing never stalls. maxBytes -1
    // means no byte limit.
    int composed = 0;
    while (streaming && composed < maxFrames) {
        QByteArray unit;
        const int k = framesComposed;
        // Without a generator, frame k carries k and -k.
        QPair<qint32, qint32> v = generator ? generator(k) : qMakePair(qint32(k), qint32(-k));
        unit = DriveSimulator::streamFrame(v.first, v.second);
        // The last frame never gets garbage after it, so a stream ends on a whole frame.
        const bool last = (k + 1 >= streamTotal);
        // E.g. garbageEvery 3 puts garbage after frames k = 2, 5, 8 and so on: every third frame.
        if (!last && !garbage.isEmpty() && garbageEvery > 0 && (k + 1) % garbageEvery == 0)
            unit += garbage;
        if (maxBytes >= 0 && composed > 0 && lineBytes + unit.size() > maxBytes)
            break;
        out += unit;
        lineBytes += unit.size();
        ++framesComposed;
        ++composed;
        if (last)
            streaming = false;
        if (maxBytes >= 0 && lineBytes >= maxBytes)
            break;
    }
}

// New frames are composed only when out is empty, so a partial write is finished before anything
// more is queued.
void DriveSimulator::Private::pumpStream()
{
    QByteArray chunk;
    {
        std::lock_guard<PiMutex> lock(mutex);
        if (out.isEmpty()) {
            if (baud > 0) {
                // Everything whose last byte is due by now.
                qint64 us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - streamStart).count();
                // The number of bytes the line could have carried since streamStart, at 10 bits
                // each. E.g. 10 ms at 9600 baud gives 9, less than lineBytes + 12 at the start, so
                // no frame is composed yet.
                qint64 due = us * baud / 10 / 1000000;
                if (due >= lineBytes + 12)
                    composeFramesLocked(64, due);
            } else {
                composeFramesLocked(16, -1);
            }
        }
        // The bytes are copied under the lock and written without it. Only the written count is
        // removed afterwards; the rest waits for POLLOUT.
        chunk = out;
    }
    if (chunk.isEmpty())
        return;
    ssize_t n = ::write(masterFd, chunk.constData(), size_t(chunk.size()));
    if (n > 0) {
        std::lock_guard<PiMutex> lock(mutex);
        out.remove(0, int(n)); // only this thread changes out while running
    }
}

void DriveSimulator::Private::handleRequest()
{
    // The slave id was changed since this context was built.
    if (slave.load() != ctxSlave)
        resetContext();

    uint8_t req[MODBUS_RTU_MAX_ADU_LENGTH];
    std::memset(req, 0, sizeof req);
    // modbus_receive returns the frame length, 0 for a frame addressed to another slave, or -1
    // with errno set. errno is saved at once because the calls that follow may change it.
    int rc = modbus_receive(ctx, req);
    const Clock::time_point arrived = Clock::now();
    const int err = errno;

    bool echo;
    {
        std::lock_guard<PiMutex> lock(mutex);
        echo = lineEcho;
    }
    if (echo) {
        // The line returns what the master sent, whoever it was for.
        const int len = rc > 0 ? rc : requestLength(req);
        if (len > 0)
            writeAll(QByteArray(reinterpret_cast<const char *>(req), len));
    }

    if (rc <= 0) {
        // Another slave's request (rc 0) or one with a bad CRC: record it,
        // answer nothing. After rc 0 libmodbus would take our next request
        // for the other slave's reply and drop it; a fresh context forgets.
        if (rc == 0 || err == EMBBADCRC) {
            int len = requestLength(req);
            if (len > 0) {
                std::lock_guard<PiMutex> lock(mutex);
                requests.append(QByteArray(reinterpret_cast<const char *>(req), len));
            }
        }
        if (rc == 0)
            resetContext();
        return;
    }

    const QByteArray request(reinterpret_cast<const char *>(req), rc);
    const int addressee = req[0];
    const int fc = req[1];

    FaultEntry fault;
    int baudNow;
    {
        std::lock_guard<PiMutex> lock(mutex);
        requests.append(request);
        // A broadcast (address 0) takes no fault and never gets a reply, so it leaves the fault
        // queue untouched.
        if (addressee != 0) {
            // Precedence: the next queued fault, then the persistent fault, then one drawn from
            // the timing settings.
            if (!faultQueue.isEmpty())
                fault = faultQueue.takeFirst();
            else
                fault = persistent;
            if (fault.fault == Fault::None)
                fault = drawTimingLocked();
            // Babble is armed and then handled as Silent: there is no reply, but stray bytes start
            // 10 ms after arrival and last arg ms, or 20 s by default.
            if (fault.fault == Fault::Babble) {
                ++unansweredOnPurpose;
                babbleUntil = arrived + std::chrono::milliseconds(fault.arg < 0 ? 20000 : fault.arg);
                nextBabbleAt = arrived + std::chrono::milliseconds(10);
                fault.fault = Fault::Silent;
            } else if (fault.fault == Fault::Silent) {
                ++unansweredOnPurpose;
            }
        }
        baudNow = baud;
    }

    // Carry out the request and build the normal reply (without CRC).
    QByteArray reply;
    reply.append(char(addressee));
    int exception = 0;
    bool startStream = false;
    QList<QPair<int, quint16>> written;
    std::function<void(int, quint16)> writeHook;

    // An Exception fault skips the request entirely, so a faulted write changes no register. The
    // default code is 2.
    if (fault.fault == Fault::Exception) {
        exception = fault.arg < 0 ? 2 : fault.arg;
    } else if (fc == 0x03) {
        const int addr = be16(req + 2), n = be16(req + 4);
        // A count outside 1..125 gets exception 3. A range past the map gets exception 2.
        if (n < 1 || n > 125) {
            exception = 3;
        } else if (addr + n > RegisterCount) {
            exception = 2;
        } else {
            // The read hook is copied and called without the mutex, so it can call back into the
            // simulator, e.g. setRegister, before the values are read.
            std::function<void(int, int)> hook;
            {
                std::lock_guard<PiMutex> lock(mutex);
                hook = readHook;
            }
            if (hook)
                hook(addr, n);
            std::lock_guard<PiMutex> lock(mutex);
            // Ticking here lets a capture that is due now appear in this very reply.
            tickLocked();
            reply.append(char(0x03));
            reply.append(char(2 * n));
            for (int i = 0; i < n; ++i) {
                reply.append(char(r(addr + i) >> 8));
                reply.append(char(r(addr + i) & 0xFF));
            }
        }
    } else if (fc == 0x06) {
        const int addr = be16(req + 2);
        if (addr >= RegisterCount) {
            exception = 2;
        } else if (fault.fault == Fault::KeptValue) {
            quint16 kept;
            {
                std::lock_guard<PiMutex> lock(mutex);
                kept = fault.arg < 0 ? r(addr) : quint16(fault.arg);
            }
            if (fault.arg >= 0)
                written.append(qMakePair(addr, kept));
            // The reply starts with the request's address, function code and register address.
            reply = request.left(4);
            reply.append(char(kept >> 8));
            reply.append(char(kept & 0xFF));
        } else {
            written.append(qMakePair(addr, be16(req + 4)));
            reply = request.left(6);
        }
    } else if (fc == 0x10) {
        const int addr = be16(req + 2), n = be16(req + 4), bytes = req[6];
        // The byte count must equal twice the register count; e.g. 3 registers need a byte count
        // of 6.
        if (n < 1 || n > 123 || bytes != 2 * n) {
            exception = 3;
        } else if (addr + n > RegisterCount) {
            exception = 2;
        } else {
            for (int i = 0; i < n; ++i)
                written.append(qMakePair(addr + i, be16(req + 7 + 2 * i)));
            reply = request.left(6);
        }
    } else {
        exception = 1;
    }

    // Values are stored and logged under the mutex in request order. behaviourLocked may arm a
    // capture or ask for a stream.
    if (!written.isEmpty()) {
        std::lock_guard<PiMutex> lock(mutex);
        for (const auto &w : written) {
            r(w.first) = w.second;
            writes.append(w);
            if (behaviourLocked(w.first, w.second))
                startStream = true;
        }
        // The hook is copied here and called unlocked, once the registers already hold the new
        // values.
        writeHook = this->writeHook;
    }
    if (writeHook)
        for (const auto &w : written)
            writeHook(w.first, w.second);

    // WrongEcho adds 1 to the echoed address, or, for 0x10 with arg 1, to the echoed count. E.g. a
    // write to 0x0100 is answered with 0x0101.
    if (fault.fault == Fault::WrongEcho && !exception && (fc == 0x06 || fc == 0x10)) {
        const int at = fc == 0x10 && fault.arg == 1 ? 4 : 2;
        const quint16 v = quint16(be16(reinterpret_cast<const uint8_t *>(reply.constData()) + at) + 1);
        reply[at] = char(v >> 8);
        reply[at + 1] = char(v & 0xFF);
    }

    // An exception reply replaces whatever reply was built above.
    if (exception) {
        reply = QByteArray();
        reply.append(char(addressee));
        reply.append(char(fc | 0x80));
        reply.append(char(exception));
    }

    // Silent faults and broadcasts send nothing from here on. A stream that the write asked for
    // still starts below.
    if (addressee != 0 && fault.fault != Fault::Silent) {
        switch (fault.fault) {
        case Fault::WrongSlave:
            // By default the reply is readdressed to the next address; e.g. slave 1 answers as 2.
            reply[0] = char(fault.arg < 0 ? (addressee + 1) & 0xFF : fault.arg);
            reply = DriveSimulator::withCrc(reply);
            break;
        case Fault::BadCrc:
            reply = DriveSimulator::withCrc(reply);
            // Inverting both CRC bytes guarantees the CRC no longer matches.
            reply[reply.size() - 2] = char(reply[reply.size() - 2] ^ 0xFF);
            reply[reply.size() - 1] = char(reply[reply.size() - 1] ^ 0xFF);
            break;
        case Fault::TrailingGarbage: {
            reply = DriveSimulator::withCrc(reply);
            const int n = fault.arg < 0 ? 3 : fault.arg;
            for (int i = 0; i < n; ++i)
                reply.append(char(i % 2 ? 0x55 : 0xAA));
            break;
        }
        case Fault::ShortReply:
            // Keeps only the first arg bytes of the full frame, 3 by default.
            reply = DriveSimulator::withCrc(reply).left(fault.arg < 0 ? 3 : fault.arg);
            break;
        default:
            reply = DriveSimulator::withCrc(reply);
            break;
        }

        Clock::time_point sendAt = arrived;
        if (baudNow > 0) {
            // Request on the wire, 3.5 characters of silence, reply on the wire.
            const qint64 tenthChars = (request.size() + reply.size()) * 10 + 35;
            sendAt += std::chrono::microseconds(tenthChars * 1000000 / baudNow);
        }
        // Late adds arg ms, or 150 ms by default.
        if (fault.fault == Fault::Late)
            sendAt += std::chrono::milliseconds(fault.arg < 0 ? 150 : fault.arg);
        if (fault.fault == Fault::ForeignThenLate) {
            // ForeignThenLate sends another frame at half the lateness, then the real reply at the
            // full lateness. E.g. with the default 600, the foreign frame goes at +300 ms and the
            // reply at +600 ms.
            const int late = fault.arg < 0 ? 600 : fault.arg;
            QByteArray frame;
            {
                std::lock_guard<PiMutex> lock(mutex);
                frame = foreign;
            }
            if (frame.isEmpty()) {
                frame = reply;
                frame[0] = char((addressee + 1) & 0xFF);
                // Drops the old CRC and computes a new one for the changed address.
                frame = DriveSimulator::withCrc(frame.left(frame.size() - 2));
            }
            if (!waitUntil(sendAt + std::chrono::milliseconds(late / 2)) || !writeAll(frame))
                return;
            sendAt += std::chrono::milliseconds(late);
        }
        // Held waits for releaseHeldReply, then sends no earlier than the release time. The flag
        // is reset so that the next Held fault waits again.
        if (fault.fault == Fault::Held) {
            std::unique_lock<PiMutex> lock(mutex);
            wake.wait(lock, [this] { return heldReleased || stopping.load(); });
            if (stopping)
                return;
            heldReleased = false;
            if (heldReleaseAt > sendAt)
                sendAt = heldReleaseAt;
        }
        // If stop() is called, the reply is never sent.
        if (!waitUntil(sendAt))
            return;

        // Replies go out between stream frames, never inside one.
        QByteArray pending;
        {
            std::lock_guard<PiMutex> lock(mutex);
            // Stream bytes still queued go out first, then the reply. The reply's bytes count
            // toward lineBytes, so paced frames are pushed back by its time on the line.
            pending = out;
            out.clear();
            if (streaming || !pending.isEmpty())
                lineBytes += reply.size();
        }
        if (!pending.isEmpty() && !writeAll(pending))
            return;

        // NoiseThenReply sends 1 to 4 stray bytes (2 by default), then waits 100 ms before the
        // reply.
        if (fault.fault == Fault::NoiseThenReply) {
            QByteArray stray;
            {
                std::lock_guard<PiMutex> lock(mutex);
                stray = strayLocked(qBound(1, fault.arg < 0 ? 2 : fault.arg, 4));
            }
            if (!writeAll(stray) || !waitMs(100))
                return;
        }
        if (fault.fault == Fault::Split) {
            // Split sends the first part, pauses 5 ms, then sends the rest. The default cut is
            // half the reply.
            int first = fault.arg < 0 ? reply.size() / 2 : qBound(0, fault.arg, reply.size());
            if (!writeAll(reply.left(first)) || !waitMs(5))
                return;
            writeAll(reply.mid(first));
        } else {
            writeAll(reply);
        }
        std::lock_guard<PiMutex> lock(mutex);
        ++repliesSent;
    }

    // The stream starts only after the reply, so the reply comes before the first frame.
    if (startStream) {
        std::lock_guard<PiMutex> lock(mutex);
        startStreamLocked();
    }
}

// ---------------------------------------------------------------------------

DriveSimulator::DriveSimulator()
    : d(new Private)
{
}

DriveSimulator::~DriveSimulator()
{
    stop();
}

bool DriveSimulator::start()
{
    // Calling start on a running simulator does nothing and reports success.
    if (d->running)
        return true;
    termios tio;
    std::memset(&tio, 0, sizeof tio);
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 1;
    cfsetispeed(&tio, B115200);
    cfsetospeed(&tio, B115200);
    int master = -1, slave = -1;
    // The speed set here is nominal: a pty does not pace bytes, so pacing comes only from
    // setLineSpeed.
    if (openpty(&master, &slave, nullptr, &tio, nullptr) != 0) {
        qWarning("DriveSimulator: openpty failed: %s", strerror(errno));
        return false;
    }
    makeRaw(master);
    makeRaw(slave);
    // The master is non-blocking so that writes from the server thread never block. The slave
    // keeps its blocking mode for the master under test.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    // Close-on-exec keeps child processes from inheriting either end.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);

    d->masterFd = master;
    d->slaveFd = slave;
    const char *name = ttyname(slave);
    // If ttyname fails, portPath is empty.
    d->path = name ? QString::fromLocal8Bit(name) : QString();
    {
        // Clears stream output left over from an earlier run.
        std::lock_guard<PiMutex> lock(d->mutex);
        d->out.clear();
        d->streaming = false;
    }
    d->stopping = false;
    d->running = true;
    d->thread = std::thread([this] { d->serve(); });
    return true;
}

void DriveSimulator::stop()
{
    if (!d->running)
        return;
    {
        // stopping is set under the mutex, so a waiter cannot test the predicate and go to sleep
        // between the store and notify_all.
        std::lock_guard<PiMutex> lock(d->mutex);
        d->stopping = true;
    }
    d->wake.notify_all();
    // The thread is joined before the descriptors are closed, so it never touches a closed fd.
    if (d->thread.joinable())
        d->thread.join();
    ::close(d->masterFd);
    ::close(d->slaveFd);
    d->masterFd = d->slaveFd = -1;
    d->path.clear();
    std::lock_guard<PiMutex> lock(d->mutex);
    d->streaming = false;
    d->out.clear();
    d->running = false;
}

bool DriveSimulator::isRunning() const
{
    return d->running;
}

QString DriveSimulator::portPath() const
{
    return d->path;
}

void DriveSimulator::setSlaveId(int id)
{
    d->slave = id;
}

int DriveSimulator::slaveId() const
{
    return d->slave;
}

void DriveSimulator::setRegister(int addr, quint16 value)
{
    // Out-of-range addresses are ignored. setRegisters likewise skips each element that falls
    // outside the map.
    if (addr < 0 || addr >= RegisterCount)
        return;
    std::lock_guard<PiMutex> lock(d->mutex);
    d->r(addr) = value;
}

void DriveSimulator::setRegisters(int addr, const QVector<quint16> &values)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    for (int i = 0; i < values.size(); ++i)
        if (addr + i >= 0 && addr + i < RegisterCount)
            d->r(addr + i) = values[i];
}

void DriveSimulator::setRegister32(int addr, qint32 value)
{
    const quint32 u = quint32(value);
    // The high word goes first; e.g. -2 is stored as 0xFFFF, 0xFFFE.
    setRegisters(addr, {quint16(u >> 16), quint16(u & 0xFFFF)});
}

quint16 DriveSimulator::reg(int addr) const
{
    if (addr < 0 || addr >= RegisterCount)
        return 0;
    std::lock_guard<PiMutex> lock(d->mutex);
    // Ticks first, so a capture that is due shows as completed.
    d->tickLocked();
    return d->r(addr);
}

QVector<quint16> DriveSimulator::regs(int addr, int count) const
{
    QVector<quint16> v;
    std::lock_guard<PiMutex> lock(d->mutex);
    d->tickLocked();
    for (int i = 0; i < count; ++i)
        v.append(addr + i >= 0 && addr + i < RegisterCount ? d->r(addr + i) : 0);
    return v;
}

qint32 DriveSimulator::reg32(int addr) const
{
    const QVector<quint16> v = regs(addr, 2);
    return qint32((quint32(v[0]) << 16) | v[1]);
}

QList<QByteArray> DriveSimulator::requests() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->requests;
}

int DriveSimulator::requestCount() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->requests.size();
}

void DriveSimulator::clearRequests()
{
    // Also clears the write log and both reply counters. The capture and stream counters are kept.
    std::lock_guard<PiMutex> lock(d->mutex);
    d->requests.clear();
    d->writes.clear();
    d->repliesSent = 0;
    d->unansweredOnPurpose = 0;
}

void DriveSimulator::setTiming(const Timing &timing)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->timing = timing;
    // Reseeding makes each seed reproduce the same sequence of drawn faults.
    d->draws.seed(timing.seed);
}

int DriveSimulator::repliesSent() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->repliesSent;
}

int DriveSimulator::unansweredOnPurpose() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->unansweredOnPurpose;
}

namespace {
// Polls cond until true or timeout, keeping the caller's event loop alive.
template <typename F>
bool waitFor(F cond, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > timeoutMs)
            return false;
        // Events are processed only on the application's main thread, so waiting there keeps its
        // queued calls and timers running.
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}
} // namespace

bool DriveSimulator::waitForRequests(int n, int timeoutMs) const
{
    // Counts every recorded frame, including frames for other slaves and bad-CRC frames.
    return waitFor([&] { return requestCount() >= n; }, timeoutMs);
}

QList<QPair<int, quint16>> DriveSimulator::writes() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->writes;
}

QList<quint16> DriveSimulator::writesTo(int addr) const
{
    QList<quint16> v;
    std::lock_guard<PiMutex> lock(d->mutex);
    for (const auto &w : d->writes)
        if (w.first == addr)
            v.append(w.second);
    return v;
}

void DriveSimulator::queueFault(Fault fault, int arg, int times)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    // Adds times copies. Each copy is used up by one addressed request, in order.
    for (int i = 0; i < times; ++i)
        d->faultQueue.append(FaultEntry{fault, arg});
}

void DriveSimulator::setPersistentFault(Fault fault, int arg)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->persistent = FaultEntry{fault, arg};
}

void DriveSimulator::clearFaults()
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->faultQueue.clear();
    d->persistent = FaultEntry();
    // Ends babbling at once. A reply already waiting in Held is not woken by this.
    d->heldReleased = false;
    d->babbleUntil = Clock::time_point();
}

void DriveSimulator::releaseHeldReply(int afterMs)
{
    {
        std::lock_guard<PiMutex> lock(d->mutex);
        d->heldReleased = true;
        // A negative delay counts as 0.
        d->heldReleaseAt = Clock::now() + std::chrono::milliseconds(qMax(0, afterMs));
    }
    d->wake.notify_all();
}

void DriveSimulator::setLineSpeed(int baud)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    // A negative rate is stored as 0, which turns pacing off.
    d->baud = qMax(0, baud);
    // Pace a running stream from now on at the new rate.
    d->streamStart = Clock::now();
    d->lineBytes = 0;
}

int DriveSimulator::lineSpeed() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->baud;
}

void DriveSimulator::setWriteHook(std::function<void(int, quint16)> hook)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->writeHook = std::move(hook);
}

void DriveSimulator::setReadHook(std::function<void(int, int)> hook)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->readHook = std::move(hook);
}

void DriveSimulator::setCaptureTime(int ms)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->captureTime = qMax(0, ms);
}

int DriveSimulator::captureTime() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->captureTime;
}

void DriveSimulator::setCaptureNeverCompletes(bool never)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->captureNever = never;
}

void DriveSimulator::setCaptureWaveforms(const QVector<quint16> &ch1, const QVector<quint16> &ch2)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->wave1 = ch1;
    d->wave2 = ch2;
    // Each channel is padded with zeros or cut to BufferLength.
    d->wave1.resize(BufferLength);
    d->wave2.resize(BufferLength);
}

QVector<quint16> DriveSimulator::captureWaveform(int channel) const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    // Any channel other than 2 gives channel 1.
    return channel == 2 ? d->wave2 : d->wave1;
}

int DriveSimulator::capturesStarted() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->capturesStarted;
}

void DriveSimulator::setStreamGenerator(StreamGenerator gen)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->generator = std::move(gen);
}

void DriveSimulator::setStreamGarbage(const QByteArray &garbage, int everyFrames)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->garbage = garbage;
    d->garbageEvery = qMax(1, everyFrames);
}

void DriveSimulator::setStreamStopAfter(int frames)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->stopAfter = frames;
}

bool DriveSimulator::isStreaming() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    // A stream counts as running until its last composed byte has been written.
    return d->streaming || !d->out.isEmpty();
}

int DriveSimulator::framesSent() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    // Counts frames composed, some of which may still wait in out.
    return d->framesComposed;
}

int DriveSimulator::streamsStarted() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->streamsStarted;
}

bool DriveSimulator::waitForStreamEnd(int timeoutMs) const
{
    return waitFor([&] { return !isStreaming(); }, timeoutMs);
}

QByteArray DriveSimulator::streamFrame(qint32 ch1, qint32 ch2)
{
    // 12 bytes: 0x01, ch1 big-endian, ch2 big-endian, two zero bytes, 0x0A. E.g. ch1 = 1 puts 00
    // 00 00 01 in bytes 1 to 4.
    QByteArray f(12, '\0');
    const quint32 a = quint32(ch1), b = quint32(ch2);
    f[0] = char(0x01);
    for (int i = 0; i < 4; ++i) {
        f[1 + i] = char(a >> (24 - 8 * i));
        f[5 + i] = char(b >> (24 - 8 * i));
    }
    f[11] = char(0x0A);
    return f;
}

quint16 DriveSimulator::crc16(const QByteArray &data)
{
    // The Modbus CRC-16: start at 0xFFFF, use the reflected polynomial 0xA001, and process each
    // byte low bit first.
    quint16 crc = 0xFFFF;
    for (char c : data) {
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

QByteArray DriveSimulator::withCrc(const QByteArray &frame)
{
    const quint16 crc = crc16(frame);
    QByteArray f = frame;
    // Modbus RTU sends the CRC low byte first.
    f.append(char(crc & 0xFF));
    f.append(char(crc >> 8));
    return f;
}

void DriveSimulator::setForeignFrame(const QByteArray &frame)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->foreign = frame;
}

void DriveSimulator::setLineEcho(bool echo)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->lineEcho = echo;
}

void DriveSimulator::discardPendingOutput()
{
    // Discards bytes the simulator wrote that the master under test has not yet read.
    if (d->slaveFd >= 0)
        tcflush(d->slaveFd, TCIFLUSH);
}

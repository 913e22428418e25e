#ifndef DEVICEBASE_H
#define DEVICEBASE_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QWaitCondition>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "ChannelData.h"
#include "ModbusResult.h"
#include "Node.h"
#include "ParamMeta.h"
#include "StatusPayload.h"

class KnownValues;
class LinkWorker;
class ModbusSimplify;
class QStatusBar;
class QTranslator;
class ScopeThread;
class StatusItem;
class StatusThread;

// The one gateway between the user interface and the drive: owns the Modbus
// master, connects it, reads the identity, reads and writes parameters by
// catalogue Id and registers by address, relays the frame log, and holds the
// state the rest of the program reads directly. Drive families derive from it.
class DeviceBase : public QObject
{
    Q_OBJECT
public:
    enum DevicType {
        VQ = 0,
        VQ4418N = 1,
        WHD7214QE = 2,
        VQC = 3,
        RZ = 4,
        RZR = 5,
        RZC = 6,
        RZE = 7
    };
    Q_ENUM(DevicType)

    // Messages a returned ParamMeta may carry; empty means the exchange succeeded.
    static const char *const BusyMessage;     // the oscilloscope owns the link; nothing was sent
    static const char *const FailedMessage;   // the exchange was rejected (no or bad reply, port closed)
    static const char *const RefusedMessage;  // the drive answered with an exception: it did not do it
    static const char *const NotSentMessage;  // the port is closed: nothing went to the drive
    static const char *const HeldBackMessage; // the link held it back (drive gone quiet, link closing): not sent
    static const char *const CutByStopMessage; // a stop went ahead of it: not sent

    // How the drive took a write or a command. Unanswered covers every reply
    // that could not be taken (none, late, corrupt): the drive may have done it.
    // Busy (the oscilloscope holds the link), Unavailable (no such
    // parameter in this family's catalogue) and NotConnected (the port is
    // closed) sent nothing.
    // NotSent: the link held the request back (the drive left the requests
    // before it unanswered, or the link is being closed): nothing went out.
    // CutByStop: a stop clicked meanwhile went ahead of it: nothing went out.
    enum WriteOutcome { WriteAcknowledged, WriteRefused, WriteUnanswered, WriteBusy, WriteUnavailable,
                        WriteNotConnected, WriteNotSent, WriteCutByStop };
    Q_ENUM(WriteOutcome)

    // Why the last connect failed. PortNotOpened carries the system's reason
    // (connectError); DriveSilent: the port opened, the identity read got no
    // answer at that address and rate; DriveRefused: the drive answered the
    // identity read with an exception (connectRefusal gives its code).
    enum ConnectFailure { ConnectOk, NoPortName, PortNotFound, PortDenied, PortInUse, PortNotOpened, DriveSilent,
                          DriveRefused };
    Q_ENUM(ConnectFailure)

    // Why a capture ended (captureEnded). NotSent: a request of the
    // capture could not go out (port closed or gone, link held back); the
    // two Ended… values: a disconnect or a connect ended it.
    enum CaptureEnd { CaptureComplete, CaptureFailed, CaptureNotSent, CaptureEndedByDisconnect,
                      CaptureEndedByConnect };
    Q_ENUM(CaptureEnd)

    // What a connect or disconnect did: its outcome, and the batch transfer
    // or capture it ended before it changed the port.
    struct LinkChange
    {
        bool ok = false;
        ConnectFailure failure = ConnectOk;
        QString error;
        int refusal = 0;   // DriveRefused: the drive's exception code
        bool endedTransfer = false;
        bool endedCapture = false;
    };

    DeviceBase();
    ~DeviceBase() override;

    // Connection and identity. A connect that fails leaves the port closed
    // and the device not connected. Both end a running batch transfer or
    // capture first and wait for it, and forget what is known only once
    // the new port has replaced the old: they block, for the link's thread
    // and for tests. The window uses the posted forms below.
    bool connectDevice(QString portName, int baudrate, quint16 slaveId);
    ConnectFailure connectFailure() const { return m_connectFailure; }
    QString connectError() const { return m_connectError; }
    int connectRefusal() const { return m_connectRefusal; }
    void disconnectDevice();
    // The window's connect: runs on the link's thread after the jobs posted
    // before it; `done` gets the outcome on context's thread.
    void postConnect(QObject *context, QString portName, int baudrate, quint16 slaveId,
                     std::function<void(LinkChange)> done);
    // The window's disconnect. At once, without a lock: the exchange under
    // way ends, every later one fails unsent, the device is not connected,
    // and a running batch transfer or capture is told to end. Then the port
    // is closed on the link's thread and `done` gets what was ended.
    void postDisconnect(QObject *context, std::function<void(LinkChange)> done);
    bool connectState();
    bool readDeviceInfo();

    // Parameters by catalogue Id. The returned copy carries the value and a
    // message: empty on success, BusyMessage or FailedMessage otherwise (then
    // the value is the record's stored value). The store is never changed.
    ParamMeta readParam(QString id);
    ParamMeta writeParam(QString id, int value);

    // 16-bit registers. readRegister gives -1 while busy, 0 for a rejected
    // read; *ok (when given) tells a good read from both, and for a write
    // whether the drive acknowledged it.
    int readRegister(quint16 address, bool *ok = nullptr);
    void writeRegister(quint16 address, int value, bool *ok = nullptr);
    // A register write that tells a refusal from a missing reply.
    WriteOutcome writeRegisterOutcome(quint16 address, int value);
    // A register read that tells why it gave no word (refused, unanswered,
    // held back, ...): WriteAcknowledged with the word in *value, else *value
    // is left alone.
    WriteOutcome readRegisterOutcome(quint16 address, int *value);
    // The outcome a writeParam result carries.
    static WriteOutcome outcomeOf(const ParamMeta &written);

    // What the drive connected now is known to hold: the value of a
    // parameter (decoded as readParam decodes it) or of a 16-bit register
    // as last read from or acknowledged by the drive. Empty when not known:
    // never read since the connect, a read or write without an answer, or
    // forgotten (connect, disconnect, a reload or factory reset). Any
    // thread; the one record of the drive's values every page compares with.
    std::optional<int> knownParam(const QString &id) const;
    std::optional<int> knownRegister(quint16 address) const;
    // Forgets every known value (emits valuesForgotten). The power-down
    // commands that replace the drive's values call it.
    void forgetValues();
    // The record behind knownParam and knownRegister.
    KnownValues *knownValues() const { return m_known; }

    // The window's way to the drive. `work` runs on the link's own thread,
    // after every job posted before it, and may make blocking exchanges
    // (readParam, writeParam, ...); it must not touch widgets. Then `done`
    // gets its result on `context`'s thread, unless context is gone by then.
    // The caller never waits on the link.
    template <typename Work, typename Done>
    void post(QObject *context, Work work, Done done);
    // A stop the user gave: `work` runs on a thread of its own, ahead of
    // every job posted and not yet done and of the batch transfers; from
    // the call on, a wait for the line or a pause under way (pauseFor) is
    // cut, and the exchange they were for fails CutByStop. A request on the
    // wire ends first. No write of a job posted (or a batch transfer begun)
    // before the stop goes out after it: it fails CutByStop, so a move
    // clicked before the stop never runs after it. `done` as in post. The
    // caller never waits.
    template <typename Work, typename Done>
    void postStop(QObject *context, Work work, Done done);
    // Jobs and stops posted and not yet done.
    int pendingJobs() const;
    // A fixed wait of a posted job (the drive finishing a command), and
    // what ended it.
    enum PauseEnd { PauseDone, PauseEndedByDisconnect, PauseCutByStop };
    PauseEnd pauseFor(int ms);
    // pauseFor: true when the time ran out.
    bool pauseLink(int ms);

    // The drive answered none of the last requests (two in a row got
    // nothing back at all): a batch write sends no more rows.
    bool driveGone() const { return m_silentRun >= kGoneAfter; }

    // Holds the link for exchanges made in one go. A thread not holding it
    // yet first lets every stop under way go ahead (postStop).
    class LinkHold
    {
    public:
        explicit LinkHold(DeviceBase *device);
        ~LinkHold();
        LinkHold(const LinkHold &) = delete;
        LinkHold &operator=(const LinkHold &) = delete;

    private:
        DeviceBase *m_device;
    };

    // Batch transfers (ModbusThread) register while they run, so that a
    // connect or disconnect can end them. begin returns the mark to test
    // with batchJobEnded before each exchange.
    quint64 beginBatchJob();
    void endBatchJob();
    bool batchJobEnded(quint64 mark) const { return m_jobEpoch != mark; }
    // Whether a result of an exchange says it could not go out at all
    // (port closed or gone, held back, the link closing).
    static bool notSent(const ModbusResult &r);

    // The parameters this family's windows write as commands from their
    // buttons (start, stop, homing, ...). A transfer of values never writes
    // them: a read-back command would run again. None in the base.
    virtual QStringList commandParams() const;

    static QStringList findCsvFiles(QString directory);
    QList<QStringList> paramRows();

    // Catalogue store.
    QList<ParamMeta> getParamMetas(QString idPart);
    QMap<QString, ParamMeta> paramMetas();

    // Language, stored as "Language/Text" in setup.ini beside the program.
    void loadLanguage();
    void saveLanguage();
    // Qt's own texts (standard buttons, file dialogs) follow the language:
    // Qt's Chinese catalogue is installed beside m_translator for Chinese and
    // removed for English, Qt's own language. Start-up calls it once it has
    // installed m_translator; saveLanguage calls it on every switch.
    void loadQtCatalogue();

    // Navigation: the parameter-list node with one child per group title.
    Node createParamsNode();

    // ---- state read directly by the rest of the program ----
    Node m_rootNode;
    int m_deviceInfo[6] = {0, 0, 0, 0, 0, 0};
    // True when the identity above is what the drive answered at the last
    // connect; false before any and after a connect that did not reach it.
    bool m_deviceInfoKnown = false;
    int m_driverstatus = 0;
    std::atomic<bool> m_connected{false};
    ParamMeta m_diStateMeta;   // guarded by m_statusMutex
    ParamMeta m_doStateMeta;   // guarded by m_statusMutex
    QString languageText;
    QString translateFile;
    QTranslator *m_translator = nullptr;
    QMap<QString, ParamMeta> m_paramMetas;
    QList<QStringList> m_paramRows;
    QMap<QString, StatusItem *> m_statusItems;
    ModbusSimplify *m_modbus = nullptr;
    QString m_fileName;
    bool m_singleMode = true;
    quint16 m_regChannel1 = 0x0050;
    quint16 m_regChannel2 = 0x0051;
    quint16 m_regInterval = 0x0052;
    quint16 m_regState = 0x0053;
    quint16 m_regCount = 0x0054;
    quint16 m_regMode = 0x0055;
    quint16 m_regBuffer = 0x00C8;
    ModbusResult m_modbusResult1;   // guarded by m_statusMutex
    ModbusResult m_modbusResult2;   // guarded by m_statusMutex
    std::atomic<bool> m_modbusBusy{false};
    QByteArray m_streamBuffer;
    // Bytes 1 to 5 of the echo of the write that started the stream, while
    // the master did not take that echo and it may still come in front of
    // the frames; empty otherwise.
    QByteArray m_startEcho;
    // A set-up write of the capture was not acknowledged (the start then
    // did not go out), or the drive refused the write that starts the
    // stream: nothing will come, and the first step ends the capture.
    bool m_startRefused = false;
    // Counts connects and disconnects: a stream read across one would join
    // frames from before and after the gap.
    std::atomic<quint64> m_linkEpoch{0};
    quint64 m_captureEpoch = 0;
    // Counts the ends a connect or disconnect asked of the running batch
    // transfers and capture, and why the last one did (a CaptureEnd).
    std::atomic<quint64> m_jobEpoch{0};
    std::atomic<int> m_endReason{CaptureFailed};
    quint64 m_captureJobEpoch = 0;   // m_jobEpoch when the capture started
    // A capture's thread runs (from its start to its endCapture).
    std::atomic<bool> m_captureRunning{false};
    // Set by a capture request that could not go out.
    CaptureEnd m_captureNotSent = CaptureFailed;
    int m_frameCount = 0;
    int m_frameTarget = 0;
    ScopeThread *m_scopeThread = nullptr;
    StatusThread *m_statusThread = nullptr;
    quint8 m_frameHead = 0x01;
    quint8 m_frameTail = 0x0A;
    // A single capture whose state register never reads 2 gives up after
    // m_singleTimeoutMs; a stream gives up when no frame has come for
    // m_streamTimeoutMs. Set them before a start.
    int m_singleTimeoutMs = 10000;
    int m_streamTimeoutMs = 3000;
    QElapsedTimer m_scopeClock;   // acquisition thread only, once started

    // The status poller writes m_modbusResult1/2 and the cached records
    // m_diStateMeta/m_doStateMeta on its own thread; the GUI thread reads
    // them. Both sides hold this mutex while they touch them.
    QMutex m_statusMutex;

protected:
    // Status-bar rebuilds replace every item: the old ones go (their labels
    // belong to the status bar, which the window empties itself).
    void releaseStatusItems();
    // A new status item owned by the device, filed under key. It shows the
    // last value shown under that key (a rebuild for a language switch
    // while the drive is silent keeps what the bar showed), or none yet.
    void addStatusItem(const QString &key, const QString &name, const QString &options);
    // The name a status parameter shows in the current language. A row
    // without a name in that language (the built family's status rows have
    // no EnName) shows its Chinese name, in this program's translation where
    // it has one, rather than nothing.
    static QString statusItemName(const ParamMeta &meta);
    // Shows a value on the item of that key; a key without item is skipped.
    void showStatusItem(const QString &key, int value);
    // The value last shown under each key, for the items of a rebuilt bar.
    QMap<QString, int> m_statusShown;
    // The status poller's side of the handover, and the GUI thread's copy.
    void storeStatusReply(const ModbusResult &result);
    QByteArray statusBytes();

signals:
    void send_modbus(QString text);
    void send_status(bool connected);
    void sendData(QList<ChannelData> data);
    // A capture has ended (emitted on the acquisition thread after its last
    // sendData, once the busy flag is clear, so a receiver may start the
    // next capture): completed is false when it gave up (the drive never
    // finished the buffer, a buffer block could not be read, the drive
    // refused to start the stream, or the stream stopped short of its count;
    // a stream that never started has sent nothing). A single capture that
    // gave up has sent an empty list.
    void sampleEnded(bool completed);
    // Why it ended (a CaptureEnd), emitted just before sampleEnded.
    void captureEnded(int reason);
    // Every known value was forgotten (connect, disconnect, reload, factory
    // reset): what a page shows of the drive no longer stands. Emitted on
    // the thread that forgot them.
    void valuesForgotten();
    // What is known of the registers from address changed: read,
    // acknowledged (the same value again included) or made unknown. Emitted
    // on the thread of the exchange; a page follows it queued.
    void valuesChanged(quint16 address, int count);
    // Of those, registers the drive acknowledged a write of (right after
    // their valuesChanged): a value given on a page that the drive took,
    // which supersedes an older edit of them on any page. A read never
    // says so: it takes back no edit but the reading page's own.
    void valuesWritten(quint16 address, int count);

public slots:
    virtual void initDeviceNode();
    virtual void initStatusBar(QStatusBar *statusBar);
    virtual QStringList getGroupTitles();
    virtual void readStatus();
    virtual void updateStatus();
    // Start an oscilloscope capture; false (and nothing sent or started)
    // while a capture still runs.
    virtual bool singleSample(int channel1, int channel2, int interval);
    virtual bool multiSample(int channel1, int channel2, int count);
    virtual void WorkThread();

    void recv_modbus(QString text);
    void setModbusBusy(bool busy);
    void initParamMatas(QList<QStringList> rows);

private slots:
    Node initParamsNode();

private:
    // The six identity fields from a read of 0x0000..0x0005; the read's ok.
    bool storeIdentity(const ModbusResult &r);
    // The known register words (see knownRegister). Its generation counts
    // the forgets: a transfer that began before one must not record what it
    // read from the earlier drive.
    KnownValues *m_known = nullptr;
    quint64 knownGeneration() const;
    // Runs the window's jobs (post).
    LinkWorker *m_linkWorker = nullptr;
    void enqueueJob(std::function<void()> job);
    // The job that runs work on a link thread, then `after` there, and hands
    // the result to done on the caller's thread while context lives.
    template <typename Work, typename Done>
    static std::function<void()> handedBack(QObject *context, Work work, Done done,
                                            std::function<void()> after);
    // Runs the stops (postStop); the count of stops not yet done, and of
    // all given (a pause begun before one is cut).
    LinkWorker *m_stopWorker = nullptr;
    std::atomic<int> m_stopsWaiting{0};
    std::atomic<quint64> m_stopsGiven{0};
    QMutex m_stopMutex;
    bool beginStop();
    void endStop();
    void enqueueStop(std::function<void()> job);
    bool onStopThread() const;
    // The job this thread runs was posted before a stop given since: its
    // writes are not sent.
    bool writeCutByStop() const;
    // Requests in a row that got nothing back (see driveGone).
    static const int kGoneAfter = 2;
    std::atomic<int> m_silentRun{0};
    void noteAnswer(const ModbusResult &r);
    // Records words read or acknowledged at address (empty: unknown now);
    // byWrite: acknowledged by a write.
    void recordWords(quint64 generation, quint16 address, int count, std::optional<quint32> value,
                     bool byWrite = false);
    // Records what an exchange tells of those words: `taken` when the drive
    // acknowledged it, unknown when it may have changed them. write: the
    // exchange was a write.
    void recordExchange(quint64 generation, quint16 address, int count, const ModbusResult &r,
                        quint32 taken, bool write);
    std::optional<quint32> knownWords(quint16 address, int count) const;
    ConnectFailure m_connectFailure = ConnectOk;
    QString m_connectError;
    int m_connectRefusal = 0;
    LinkChange connectLink(QString portName, int baudrate, quint16 slaveId);
    LinkChange disconnectLink();
    // Asks the running batch transfers and capture to end (why: a
    // CaptureEnd) and tells which ran; waitJobsEnded then waits for them.
    LinkChange endJobs(CaptureEnd why);
    void waitJobsEnded();
    std::atomic<int> m_batchJobs{0};
    QMutex m_jobsMutex;
    QWaitCondition m_jobsWake;
    void wakeJobWaiters();
    // A capture's set-up write, recorded like any other write.
    ModbusResult setupWrite(quint16 address, int value);
    // Why a capture whose request could not go out ends.
    CaptureEnd notSentEnd() const;
    // A connect or disconnect asked the running capture to end.
    bool captureAborted() const { return m_jobEpoch != m_captureJobEpoch; }
    // Reads a parameter's register(s) and decodes them by the record's width.
    ParamMeta transferParam(const QString &id, bool write, int value);
    QString settingsPath() const;
    void chooseTranslateFile();
    // Qt's catalogue for loadQtCatalogue; a child of this object.
    QTranslator *m_qtTranslator = nullptr;
    // Oscilloscope: take the busy flag for a new capture (false while one
    // runs); start the acquisition thread; end the running capture.
    bool claimLink();
    void startScopeThread();
    void endCapture(bool completed);
    void endCapture(CaptureEnd why);
    // One block of a sample buffer, tried again when it fails; false when
    // it could not be read whole.
    bool readSampleBlock(quint16 address, QByteArray *data);
    static const int kSampleBlock = 100;
    // Stops the current acquisition thread and waits for it (program exit).
    void stopScopeThread();
};

template <typename Work, typename Done>
std::function<void()> DeviceBase::handedBack(QObject *context, Work work, Done done,
                                             std::function<void()> after)
{
    // The relay lives on the caller's thread and is deleted there, by the
    // call that hands the result over: the job never touches an object the
    // window may have deleted. The guard is only read on that thread too.
    QObject *relay = new QObject();
    QPointer<QObject> guard(context);
    return [relay, guard, work, done, after]() mutable {
        auto result = std::make_shared<std::decay_t<decltype(work())>>(work());
        if (after)
            after();
        QMetaObject::invokeMethod(
            relay,
            [relay, guard, done, result]() mutable {
                delete relay;
                if (guard)
                    done(std::move(*result));
            },
            Qt::QueuedConnection);
    };
}

template <typename Work, typename Done>
void DeviceBase::post(QObject *context, Work work, Done done)
{
    enqueueJob(handedBack(context, work, done, nullptr));
}

template <typename Work, typename Done>
void DeviceBase::postStop(QObject *context, Work work, Done done)
{
    if (!beginStop())
        return;
    enqueueStop(handedBack(context, work, done, [this]() { endStop(); }));
}

#endif // DEVICEBASE_H

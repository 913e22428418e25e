#include "DeviceBase.h"

#include <limits>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QLibraryInfo>
#include <QMutexLocker>
#include <QPair>
#include <QStatusBar>
#include <QThread>
#include <QTranslator>

#include <cerrno>
#include <cstring>

#include "IniSettings.h"
#include "KnownValues.h"
#include "LinkWorker.h"
#include "ModbusSimplify.h"
#include "PublicInfo.h"
#include "ScopeThread.h"
#include "StreamParser.h"
#include "StatusItem.h"
#include "StatusPayload.h"
#include "StatusThread.h"

const char *const DeviceBase::BusyMessage = "modbus is busy";
const char *const DeviceBase::FailedMessage = "modbus request failed";
const char *const DeviceBase::RefusedMessage = "modbus request refused";
const char *const DeviceBase::NotSentMessage = "modbus request not sent";
const char *const DeviceBase::HeldBackMessage = "modbus request held back";
const char *const DeviceBase::CutByStopMessage = "modbus request cut by a stop";

namespace {
// An exception reply is the drive's own refusal; anything else that failed
// leaves open whether the request was carried out.
bool isRefusal(const ModbusResult &r)
{
    return !r.ok && r.msg.startsWith(QLatin1String("exception"));
}

// The code of the drive's exception reply; -1 for any other failure.
int exceptionCode(const ModbusResult &r)
{
    if (!isRefusal(r))
        return -1;
    bool ok = false;
    const int code = r.msg.mid(int(qstrlen("exception"))).trimmed().toInt(&ok);
    return ok ? code : -1;
}

// The link held the request back: nothing went out.
bool wasHeldBack(const ModbusResult &r)
{
    return !r.ok && (r.msg == QLatin1String(ModbusSimplify::DriveSilentMessage)
                     || r.msg == QLatin1String(ModbusSimplify::InterruptedMessage));
}

// A stop clicked meanwhile went ahead of the request: nothing went out.
bool wasCutByStop(const ModbusResult &r)
{
    return !r.ok && r.msg == QLatin1String(ModbusSimplify::StopFirstMessage);
}

// A closed port sent nothing, nor did a request held back or cut by a
// stop; that is no lost reply.
bool wasNotSent(const ModbusResult &r)
{
    return !r.ok && (r.msg == QLatin1String(ModbusSimplify::PortClosedMessage)
                     || r.msg == QLatin1String(ModbusSimplify::PortLostMessage) || wasHeldBack(r)
                     || wasCutByStop(r));
}

// How a failed register exchange ended, as the window reports it.
DeviceBase::WriteOutcome failureOutcome(const ModbusResult &r)
{
    if (wasCutByStop(r))
        return DeviceBase::WriteCutByStop;
    if (wasHeldBack(r))
        return DeviceBase::WriteNotSent;
    if (wasNotSent(r))
        return DeviceBase::WriteNotConnected;
    return isRefusal(r) ? DeviceBase::WriteRefused : DeviceBase::WriteUnanswered;
}

const char *failureMessage(const ModbusResult &r)
{
    if (wasCutByStop(r))
        return DeviceBase::CutByStopMessage;
    if (wasHeldBack(r))
        return DeviceBase::HeldBackMessage;
    if (wasNotSent(r))
        return DeviceBase::NotSentMessage;
    return isRefusal(r) ? DeviceBase::RefusedMessage : DeviceBase::FailedMessage;
}
} // namespace

DeviceBase::DeviceBase()
    : QObject(nullptr)
{
    translateFile = QStringLiteral(":/tr_zh.qm");
    loadLanguage();

    m_known = new KnownValues(this);
    connect(m_known, &KnownValues::changed, this, &DeviceBase::valuesChanged);
    connect(m_known, &KnownValues::written, this, &DeviceBase::valuesWritten);
    connect(m_known, &KnownValues::forgotten, this, &DeviceBase::valuesForgotten);

    m_modbus = new ModbusSimplify();
    // Automatic connection: lines logged on the worker threads arrive queued
    // on the GUI thread, where the monitor listens.
    connect(m_modbus, SIGNAL(send_modbus(QString)), this, SLOT(recv_modbus(QString)));
    // A port that hung up is no connection any more: the windows say so.
    connect(m_modbus, &ModbusSimplify::portHungUp, this, [this]() {
        // Queued: a reconnect meanwhile has a port of its own.
        if (m_modbus->portLost() && m_connected.exchange(false))
            emit send_status(false);
    });

    m_linkWorker = new LinkWorker();
    m_linkWorker->start();
    m_stopWorker = new LinkWorker();
    m_stopWorker->start();

    // status: create and start the StatusThread
    m_statusThread = new StatusThread();
    m_statusThread->start();
    // The device object is never deleted: stop the poller when the event loop
    // ends, so no poll is half-way through an exchange while the program exits.
    if (QCoreApplication::instance()) {
        StatusThread *poller = m_statusThread;
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, poller, [poller]() {
            poller->stop();
            poller->wait();
        });
        for (LinkWorker *worker : {m_linkWorker, m_stopWorker})
            connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, worker, [worker]() {
                worker->stop();
                worker->wait();
            });
        // Likewise a capture still running: its thread uses the master.
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                [this]() { stopScopeThread(); });
    }
}

DeviceBase::~DeviceBase()
{
    // The window's jobs first, while they still find this device as the
    // program's: the one under way ends at once, the others are dropped.
    if (m_linkWorker) {
        m_modbus->interrupt();
        m_linkWorker->stop();
        m_linkWorker->wait();
        delete m_linkWorker;
        m_linkWorker = nullptr;
    }
    if (m_stopWorker) {
        m_stopWorker->stop();
        m_stopWorker->wait();
        delete m_stopWorker;
        m_stopWorker = nullptr;
        m_modbus->giveWay(nullptr);
    }
    // status: stop the StatusThread before the master goes away
    if (PublicInfo::m_device == this)
        PublicInfo::m_device = nullptr;
    if (m_statusThread) {
        m_statusThread->stop();
        m_statusThread->wait();
        delete m_statusThread;
        m_statusThread = nullptr;
    }
    // scope: stop the ScopeThread before the master goes away
    stopScopeThread();
    delete m_scopeThread;
    m_scopeThread = nullptr;

    if (PublicInfo::m_device == this)
        PublicInfo::m_device = nullptr;
    delete m_modbus;
    m_modbus = nullptr;
}

// ---------------------------------------------------------------------------
// Connection and identity

bool DeviceBase::connectDevice(QString portName, int baudrate, quint16 slaveId)
{
    return connectLink(portName, baudrate, slaveId).ok;
}

DeviceBase::LinkChange DeviceBase::connectLink(QString portName, int baudrate, quint16 slaveId)
{
    // A transfer or capture under way reads the drive connected now: it
    // ends before another port takes its place, or it would mix both.
    LinkChange change = endJobs(CaptureEndedByConnect);
    // Nothing may talk to the drive until it has answered: the poller stays
    // off, and it holds the link for its polls, so none can come between the
    // identity read and the close after a failure.
    m_connected = false;
    waitJobsEnded();

    bool ok = false;
    {
        LinkHold hold(this);
        m_modbus->setPortName(portName);
        m_modbus->setBaudrate(baudrate);
        m_modbus->setSlaveId(slaveId);
        m_connectError.clear();
        m_connectRefusal = 0;
        bool opened = false;
        if (portName.trimmed().isEmpty()) {
            m_connectFailure = NoPortName;
            m_modbus->Disconnect();
        } else if (!m_modbus->Connect()) {
            const int error = m_modbus->openError();
            switch (error) {
            case ENOENT:
            case ENODEV:
            case ENXIO:
                m_connectFailure = PortNotFound;
                break;
            case EACCES:
            case EPERM:
                m_connectFailure = PortDenied;
                break;
            case EBUSY:
                m_connectFailure = PortInUse;
                break;
            default:
                m_connectFailure = PortNotOpened;
                m_connectError = QString::fromLocal8Bit(strerror(error));
                break;
            }
        } else {
            opened = true;
        }
        // The old port is gone now: what was known of it, and its identity,
        // do not stand for whatever answers here. Under the link, so no
        // exchange can record a value between the forget and the new port.
        m_deviceInfoKnown = false;
        m_silentRun = 0;
        ++m_linkEpoch;
        forgetValues();
        if (opened) {
            // The first read of a link waits the longest: a drive that
            // answers late is learnt here, not taken as silent.
            const ModbusResult identity = m_modbus->probe(0x0000, 6);
            ok = storeIdentity(identity);
            if (!ok) {
                // A drive that refused answered: its address and rate are right.
                const int refusal = exceptionCode(identity);
                m_connectFailure = refusal >= 0 ? DriveRefused : DriveSilent;
                m_connectRefusal = qMax(refusal, 0);
                m_modbus->Disconnect();
            }
        }
        if (ok) {
            m_connectFailure = ConnectOk;
            m_connected = true;
        }
    }
    qDebug() << "connect" << portName << baudrate << slaveId << m_connectFailure << m_connectError;
    emit send_status(ok);
    change.ok = ok;
    change.failure = m_connectFailure;
    change.error = m_connectError;
    change.refusal = m_connectRefusal;
    return change;
}

void DeviceBase::disconnectDevice()
{
    disconnectLink();
}

DeviceBase::LinkChange DeviceBase::disconnectLink()
{
    // What is under way would only wait for a port about to close.
    m_modbus->interrupt();
    LinkChange change = endJobs(CaptureEndedByDisconnect);
    m_connected = false;
    waitJobsEnded();
    {
        LinkHold hold(this);
        m_modbus->Disconnect();
        m_connected = false;
        ++m_linkEpoch;
        forgetValues();
    }
    emit send_status(false);
    return change;
}

void DeviceBase::postConnect(QObject *context, QString portName, int baudrate, quint16 slaveId,
                             std::function<void(LinkChange)> done)
{
    post(context, [this, portName, baudrate, slaveId]() {
        return connectLink(portName, baudrate, slaveId);
    }, std::move(done));
}

void DeviceBase::postDisconnect(QObject *context, std::function<void(LinkChange)> done)
{
    // Lock-free, so the window shows the link closing at once; the jobs
    // queued before the close fail unsent.
    m_modbus->interrupt();
    const LinkChange ended = endJobs(CaptureEndedByDisconnect);
    m_connected = false;
    post(context, [this, ended]() {
        LinkChange change = disconnectLink();
        change.endedTransfer = change.endedTransfer || ended.endedTransfer;
        change.endedCapture = change.endedCapture || ended.endedCapture;
        return change;
    }, std::move(done));
}

DeviceBase::LinkChange DeviceBase::endJobs(CaptureEnd why)
{
    m_endReason = why;
    ++m_jobEpoch;
    LinkChange change;
    change.endedTransfer = m_batchJobs > 0;
    change.endedCapture = m_captureRunning;
    return change;
}

namespace {
// Set on a batch job's thread while it runs: a connect or disconnect made
// from within the job (a receiver of its log lines) must not wait for it.
thread_local bool tl_inBatchJob = false;
// The stops given when the job this thread runs was posted (a window job
// or a batch transfer); none for the other threads.
const quint64 kNoJob = ~quint64(0);
thread_local quint64 tl_stopsAtPost = kNoJob;
} // namespace

void DeviceBase::waitJobsEnded()
{
    const int own = tl_inBatchJob ? 1 : 0;
    const bool onCapture = m_scopeThread && QThread::currentThread() == m_scopeThread;
    QMutexLocker lock(&m_jobsMutex);
    // Each one ends at its next exchange; the bound only covers a wake-up
    // that came before the wait.
    while (m_batchJobs > own || (m_captureRunning && !onCapture))
        m_jobsWake.wait(&m_jobsMutex, 50);
}

void DeviceBase::wakeJobWaiters()
{
    QMutexLocker lock(&m_jobsMutex);
    m_jobsWake.wakeAll();
}

quint64 DeviceBase::beginBatchJob()
{
    tl_inBatchJob = true;
    tl_stopsAtPost = m_stopsGiven;
    ++m_batchJobs;
    // Read after the count went up: a connect that found no job running
    // has already raised the epoch this job starts from.
    return m_jobEpoch;
}

void DeviceBase::endBatchJob()
{
    tl_inBatchJob = false;
    tl_stopsAtPost = kNoJob;
    --m_batchJobs;
    wakeJobWaiters();
}

bool DeviceBase::pauseLink(int ms)
{
    return pauseFor(ms) == PauseDone;
}

DeviceBase::PauseEnd DeviceBase::pauseFor(int ms)
{
    const quint64 stops = m_stopsGiven;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (m_modbus->interrupted())
            return PauseEndedByDisconnect;
        // A stop given since the pause began goes out now: the job that
        // waited does not go on as if it had waited its time.
        if (m_stopsGiven != stops)
            return PauseCutByStop;
        const qint64 left = ms - clock.elapsed();
        if (left <= 0)
            return PauseDone;
        QThread::msleep(quint32(qMin<qint64>(left, 5)));
    }
}

namespace {
// Link holds of this thread, nested.
thread_local int tl_linkHolds = 0;
} // namespace

bool DeviceBase::writeCutByStop() const
{
    return tl_stopsAtPost != kNoJob && tl_stopsAtPost != m_stopsGiven;
}

DeviceBase::LinkHold::LinkHold(DeviceBase *device)
    : m_device(device)
{
    // A thread that holds the link already must not wait: the stop waits
    // for that very hold to end.
    if (tl_linkHolds == 0 && !device->onStopThread()) {
        while (device->m_stopsWaiting > 0)
            QThread::msleep(1);
    }
    device->m_modbus->link()->lock();
    ++tl_linkHolds;
}

DeviceBase::LinkHold::~LinkHold()
{
    --tl_linkHolds;
    m_device->m_modbus->link()->unlock();
}

bool DeviceBase::onStopThread() const
{
    return m_stopWorker && m_stopWorker->threadId() == QThread::currentThreadId();
}

bool DeviceBase::beginStop()
{
    if (!m_stopWorker)
        return false;
    // The worker started with the device; its id is there by the first click.
    while (!m_stopWorker->threadId())
        QThread::yieldCurrentThread();
    // The count and the master's way given change together: a stop ending
    // on its thread must not take the way from one just given.
    QMutexLocker lock(&m_stopMutex);
    ++m_stopsGiven;
    ++m_stopsWaiting;
    m_modbus->giveWay(m_stopWorker->threadId());
    return true;
}

void DeviceBase::endStop()
{
    QMutexLocker lock(&m_stopMutex);
    if (--m_stopsWaiting == 0)
        m_modbus->giveWay(nullptr);
}

void DeviceBase::enqueueStop(std::function<void()> job)
{
    m_stopWorker->enqueue(std::move(job));
}

bool DeviceBase::notSent(const ModbusResult &r)
{
    // A write the port did not take sent nothing either (a port that hung up).
    return wasNotSent(r) || (!r.ok && r.msg == QLatin1String("write failed"));
}

bool DeviceBase::connectState()
{
    return m_modbus->connectState();
}

bool DeviceBase::readDeviceInfo()
{
    return storeIdentity(m_modbus->read(0x0000, 6));
}

bool DeviceBase::storeIdentity(const ModbusResult &r)
{
    const QByteArray &data = r.bytes;
    for (int i = 0; i < 6; ++i) {
        int word = 0;
        if (r.ok && data.size() >= 2 * i + 2)
            word = (quint8(data.at(2 * i)) << 8) | quint8(data.at(2 * i + 1));
        m_deviceInfo[i] = word;
    }
    m_deviceInfoKnown = r.ok;
    qDebug() << m_deviceInfo[0] << m_deviceInfo[1] << m_deviceInfo[2]
             << m_deviceInfo[3] << m_deviceInfo[4] << m_deviceInfo[5];
    return r.ok;
}

// ---------------------------------------------------------------------------
// Parameters and registers

ParamMeta DeviceBase::transferParam(const QString &id, bool write, int value)
{
    // A copy: the store is shared with other threads and only read here.
    const auto it = m_paramMetas.constFind(id);
    if (it == m_paramMetas.constEnd())
        return ParamMeta();
    ParamMeta meta = it.value();

    // The flag is tested and the exchange made in one hold of the link: a
    // capture raises the flag while holding it, so no request of ours can
    // go out between its set-up and its stream.
    LinkHold hold(this);
    if (m_modbusBusy) {
        meta.m_message = QString::fromLatin1(BusyMessage);
        return meta;
    }

    // A write that was to go before the stop does not go after it.
    if (write && writeCutByStop()) {
        meta.m_message = QString::fromLatin1(CutByStopMessage);
        return meta;
    }
    meta.m_message.clear();
    const QString byteNum = meta.cell(QStringLiteral("ByteNum"));
    const quint16 address = quint16(meta.getAddress());
    const quint64 generation = knownGeneration();
    ModbusResult r;
    int decoded = 0;
    if (byteNum == QLatin1String("2")) {
        r = write ? m_modbus->write16(address, value) : m_modbus->read(address, 1);
        decoded = r.value;
        if (meta.getMin() < 0)
            decoded = qint16(quint16(decoded & 0xFFFF));
    } else if (byteNum == QLatin1String("4")) {
        r = write ? m_modbus->write32(address, value) : m_modbus->read(address, 2);
        decoded = qint32(quint32(r.value));
    } else {
        // No width we can put on the wire: nothing is exchanged.
        meta.m_message = QString::fromLatin1(FailedMessage);
        return meta;
    }

    const int words = byteNum == QLatin1String("2") ? 1 : 2;
    // A write's reply carries what the drive took (the echo, or the value
    // written for two registers).
    recordExchange(generation, address, words, r, quint32(r.value), write);
    if (!r.ok) {
        // A rejected exchange must not pass for a drive value of 0: callers
        // would show it and might write it back.
        qDebug() << "transfer failed" << id << r.msg;
        meta.m_message = QString::fromLatin1(failureMessage(r));
        return meta;
    }
    meta.setValue(decoded);
    meta.m_message = r.msg;
    return meta;
}

ParamMeta DeviceBase::readParam(QString id)
{
    return transferParam(id, false, 0);
}

ParamMeta DeviceBase::writeParam(QString id, int value)
{
    return transferParam(id, true, value);
}

int DeviceBase::readRegister(quint16 address, bool *ok)
{
    if (ok)
        *ok = false;
    LinkHold hold(this);   // as in transferParam
    if (m_modbusBusy)
        return -1;
    const quint64 generation = knownGeneration();
    const ModbusResult r = m_modbus->read(address, 1);
    recordExchange(generation, address, 1, r, quint32(r.value), false);
    if (!r.ok)
        return 0;
    if (ok)
        *ok = true;
    return r.value & 0xFFFF;
}

DeviceBase::WriteOutcome DeviceBase::readRegisterOutcome(quint16 address, int *value)
{
    LinkHold hold(this);   // as in transferParam
    if (m_modbusBusy)
        return WriteBusy;
    const quint64 generation = knownGeneration();
    const ModbusResult r = m_modbus->read(address, 1);
    recordExchange(generation, address, 1, r, quint32(r.value), false);
    if (r.ok) {
        if (value)
            *value = r.value & 0xFFFF;
        return WriteAcknowledged;
    }
    return failureOutcome(r);
}

DeviceBase::WriteOutcome DeviceBase::writeRegisterOutcome(quint16 address, int value)
{
    LinkHold hold(this);   // as in transferParam
    if (m_modbusBusy)
        return WriteBusy;
    if (writeCutByStop())
        return WriteCutByStop;
    const quint64 generation = knownGeneration();
    const ModbusResult r = m_modbus->write16(address, value);
    recordExchange(generation, address, 1, r, quint32(value), true);
    if (r.ok)
        return WriteAcknowledged;
    return failureOutcome(r);
}

// ---------------------------------------------------------------------------
// What the drive is known to hold

quint64 DeviceBase::knownGeneration() const
{
    return m_known->generation();
}

void DeviceBase::recordWords(quint64 generation, quint16 address, int count, std::optional<quint32> value,
                             bool byWrite)
{
    m_known->record(generation, address, count, value, byWrite);
}

void DeviceBase::noteAnswer(const ModbusResult &r)
{
    // A request that never went out tells nothing of the drive.
    if (wasNotSent(r))
        return;
    if (!r.ok && r.msg == QLatin1String(ModbusSimplify::NoReplyMessage))
        ++m_silentRun;
    else
        m_silentRun = 0;
}

void DeviceBase::recordExchange(quint64 generation, quint16 address, int count, const ModbusResult &r,
                                quint32 taken, bool write)
{
    noteAnswer(r);
    if (r.ok)
        recordWords(generation, address, count, count == 1 ? taken & 0xFFFFu : taken, write);
    // A refusal changed nothing and a closed port sent nothing; any other
    // failure leaves open what the drive holds now.
    else if (!isRefusal(r) && !wasNotSent(r))
        recordWords(generation, address, count, std::nullopt);
}

std::optional<quint32> DeviceBase::knownWords(quint16 address, int count) const
{
    return m_known->words(address, count);
}

std::optional<int> DeviceBase::knownParam(const QString &id) const
{
    const auto it = m_paramMetas.constFind(id);
    if (it == m_paramMetas.constEnd())
        return std::nullopt;
    const QString byteNum = it.value().cell(QStringLiteral("ByteNum"));
    const quint16 address = quint16(it.value().getAddress());
    if (byteNum == QLatin1String("2")) {
        const std::optional<quint32> word = knownWords(address, 1);
        if (!word)
            return std::nullopt;
        return it.value().getMin() < 0 ? int(qint16(quint16(*word))) : int(*word);
    }
    if (byteNum == QLatin1String("4")) {
        const std::optional<quint32> words = knownWords(address, 2);
        if (!words)
            return std::nullopt;
        return int(qint32(*words));
    }
    return std::nullopt;
}

std::optional<int> DeviceBase::knownRegister(quint16 address) const
{
    const std::optional<quint32> word = knownWords(address, 1);
    if (!word)
        return std::nullopt;
    return int(*word);
}

void DeviceBase::forgetValues()
{
    m_known->forget();   // valuesForgotten follows
}

void DeviceBase::enqueueJob(std::function<void()> job)
{
    // None while the device is being destroyed: nothing goes out then.
    if (!m_linkWorker)
        return;
    // A stop given after the post goes ahead of the job's writes.
    const quint64 stops = m_stopsGiven;
    m_linkWorker->enqueue([job = std::move(job), stops]() {
        tl_stopsAtPost = stops;
        job();
        tl_stopsAtPost = kNoJob;
    });
}

int DeviceBase::pendingJobs() const
{
    return (m_linkWorker ? m_linkWorker->pending() : 0) + (m_stopWorker ? m_stopWorker->pending() : 0);
}

DeviceBase::WriteOutcome DeviceBase::outcomeOf(const ParamMeta &written)
{
    const QString &m = written.m_message;
    if (written.getId().isEmpty())
        return WriteUnavailable;
    if (m.isEmpty())
        return WriteAcknowledged;
    if (m == QLatin1String(BusyMessage))
        return WriteBusy;
    if (m == QLatin1String(NotSentMessage))
        return WriteNotConnected;
    if (m == QLatin1String(HeldBackMessage))
        return WriteNotSent;
    if (m == QLatin1String(CutByStopMessage))
        return WriteCutByStop;
    if (m == QLatin1String(RefusedMessage))
        return WriteRefused;
    return WriteUnanswered;
}

QStringList DeviceBase::commandParams() const
{
    return QStringList();
}

void DeviceBase::writeRegister(quint16 address, int value, bool *ok)
{
    const WriteOutcome outcome = writeRegisterOutcome(address, value);
    if (ok)
        *ok = outcome == WriteAcknowledged;
}

QStringList DeviceBase::findCsvFiles(QString directory)
{
    if (directory.isEmpty())
        return QStringList();
    QDir dir(directory);
    if (!dir.exists())
        return QStringList();
    // Name filters ignore case, so A.CSV counts too.
    const QStringList names = dir.entryList(QStringList{QStringLiteral("*.csv")}, QDir::Files,
                                            QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names)
        qDebug() << name;
    return names;
}

QList<QStringList> DeviceBase::paramRows()
{
    return m_paramRows;
}

// ---------------------------------------------------------------------------
// Catalogue store

void DeviceBase::initParamMatas(QList<QStringList> rows)
{
    m_paramRows = rows;
    for (int i = 1; i < rows.size(); ++i) {
        qDebug() << "initParamMatas" << rows.at(i);
        ParamMeta meta(rows.at(i));
        m_paramMetas.insert(meta.getId(), meta);
    }
    qDebug() << "this->m_paramMetas.count()" << m_paramMetas.count();
}

QList<ParamMeta> DeviceBase::getParamMetas(QString idPart)
{
    QList<ParamMeta> list;
    for (auto it = m_paramMetas.constBegin(); it != m_paramMetas.constEnd(); ++it) {
        if (it.key().contains(idPart, Qt::CaseSensitive))
            list.append(it.value());
    }
    return list;
}

QMap<QString, ParamMeta> DeviceBase::paramMetas()
{
    return m_paramMetas;
}

// ---------------------------------------------------------------------------
// Language

QString DeviceBase::settingsPath() const
{
    return QString("%1//%2").arg(QCoreApplication::applicationDirPath(), QStringLiteral("setup.ini"));
}

void DeviceBase::chooseTranslateFile()
{
    translateFile = languageText == QLatin1String("cn") ? QStringLiteral(":/tr_zh.qm")
                                                        : QStringLiteral(":/tr_en.qm");
}

void DeviceBase::loadLanguage()
{
    IniSettings settings(settingsPath());
    languageText = settings.read(QStringLiteral("Language/Text"));
    qDebug() << "languageText" << languageText;
    if (languageText.isEmpty()) {
        languageText = QStringLiteral("cn");
        saveLanguage();
    }
    chooseTranslateFile();
    qDebug() << "translateFile" << translateFile;
}

void DeviceBase::saveLanguage()
{
    IniSettings settings(settingsPath());
    settings.write(QStringLiteral("Language/Text"), languageText);
    chooseTranslateFile();
    if (m_translator) {
        m_translator->load(translateFile);
        loadQtCatalogue();
    }
}

void DeviceBase::loadQtCatalogue()
{
    if (!m_qtTranslator)
        m_qtTranslator = new QTranslator(this);
    QCoreApplication::removeTranslator(m_qtTranslator);
    if (languageText != QLatin1String("cn"))
        return;
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    // Without Qt's catalogue (a package not installed) its texts stay English.
    if (m_qtTranslator->load(QStringLiteral("qtbase_zh_CN"), folder))
        QCoreApplication::installTranslator(m_qtTranslator);
    else
        qDebug() << "Qt catalogue not found" << folder;
}

// ---------------------------------------------------------------------------
// Log relay and busy flag

void DeviceBase::recv_modbus(QString text)
{
    emit send_modbus(text);
}

void DeviceBase::setModbusBusy(bool busy)
{
    // Raised only while holding the link, as a capture raises it: an
    // exchange that found it clear is over before it goes up.
    LinkHold hold(this);
    m_modbusBusy = busy;
}

// ---------------------------------------------------------------------------
// Navigation (bodies belong to the navigation model)

// navigation: initDeviceNode
void DeviceBase::initDeviceNode()
{
    qDebug() << "Device::initDeviceNode()";
    m_rootNode.m_children.clear();
    m_rootNode.append(Node(tr("通讯配置"), 0, Node::SerialPage));
    m_rootNode.append(Node(tr("驱动器信息"), 0, Node::DriverInfoPage));
    m_rootNode.append(createParamsNode());
    m_rootNode.append(Node(tr("运动演示"), 0, Node::MotionPage));
    m_rootNode.append(Node(tr("回原点"), 0, Node::HomingPage));
    m_rootNode.append(Node(tr("DIDO配置"), 0, Node::IoPage));
    m_rootNode.append(Node(tr("多段参数"), 0, Node::SegmentsPage));
}

// navigation: createParamsNode
Node DeviceBase::createParamsNode()
{
    Node params(tr("参数列表"), 0, Node::ParamsPage);
    // The family decides the groups; a group's number is its position among
    // the titles actually present, so a missing group leaves no gap.
    const QStringList titles = getGroupTitles();
    for (int i = 0; i < titles.size(); ++i)
        params.append(Node(titles.at(i), i + 1, Node::ParamsPage));
    return params;
}

// navigation: getGroupTitles
QStringList DeviceBase::getGroupTitles()
{
    QStringList titles;
    for (auto it = m_paramMetas.constBegin(); it != m_paramMetas.constEnd(); ++it) {
        const QString title = QString("%1 %2").arg(it.value().getGroupNo(), it.value().shownGroupName());
        if (!titles.contains(title))
            titles.append(title);
    }
    return titles;
}

// navigation: initParamsNode
Node DeviceBase::initParamsNode()
{
    return Node();
}

// ---------------------------------------------------------------------------
// Status (bodies belong to status polling)

// status: initStatusBar
void DeviceBase::initStatusBar(QStatusBar *statusBar)
{
    struct Entry
    {
        const char *key;
        QString name;
    };
    const QList<Entry> items = {
        {"0x0011", tr("给定位置")}, {"0x0013", tr("反馈位置")}, {"0x0015", tr("位置误差")},
        {"0x0016", tr("给定速度")}, {"0x0017", tr("反馈速度")}, {"0x0018", tr("母线电压")},
        {"0x0019", tr("运行电流")}, {"0x001A", tr("当前角度")},
    };
    releaseStatusItems();
    for (const Entry &entry : items)
        addStatusItem(entry.key, entry.name, QString());
    for (const Entry &entry : items)
        statusBar->addWidget(m_statusItems.value(entry.key)->label(), 0);
}

// status: readStatus
void DeviceBase::readStatus()
{
    storeStatusReply(m_modbus->read(0x0010, 12));
}

void DeviceBase::releaseStatusItems()
{
    qDeleteAll(m_statusItems);
    m_statusItems.clear();
}

void DeviceBase::addStatusItem(const QString &key, const QString &name, const QString &options)
{
    StatusItem *item = new StatusItem(name, options);
    item->setParent(this);
    // The catalogue's limits, where its row stands behind the item; else
    // any 32-bit value.
    if (m_paramMetas.contains(key))
        item->setRange(m_paramMetas.value(key).getMin(), m_paramMetas.value(key).getMax());
    else
        item->setRange(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    const auto shown = m_statusShown.constFind(key);
    if (shown != m_statusShown.constEnd())
        item->setValue(*shown);
    m_statusItems.insert(key, item);
}

namespace {
// The Chinese names of the built family's status rows, which its catalogue
// gives in Chinese only: their English comes from this program's catalogue.
[[maybe_unused]] const char *const kStatusNames[] = {
    QT_TRANSLATE_NOOP("DeviceBase", "故障状态"),
    QT_TRANSLATE_NOOP("DeviceBase", "给定位置"),
    QT_TRANSLATE_NOOP("DeviceBase", "反馈位置"),
    QT_TRANSLATE_NOOP("DeviceBase", "位置偏差"),
    QT_TRANSLATE_NOOP("DeviceBase", "给定速度"),
    QT_TRANSLATE_NOOP("DeviceBase", "反馈速度"),
    QT_TRANSLATE_NOOP("DeviceBase", "母线电压"),
};
} // namespace

QString DeviceBase::statusItemName(const ParamMeta &meta)
{
    const QString name = meta.getName();
    if (!name.isEmpty())
        return name;
    const QString chinese = meta.cell(QStringLiteral("Name"));
    // Without a translation this is the Chinese name itself.
    return QCoreApplication::translate(staticMetaObject.className(), chinese.toUtf8().constData());
}

void DeviceBase::showStatusItem(const QString &key, int value)
{
    if (StatusItem *item = m_statusItems.value(key, nullptr)) {
        item->setValue(value);
        m_statusShown.insert(key, value);
    }
}

void DeviceBase::storeStatusReply(const ModbusResult &result)
{
    QMutexLocker lock(&m_statusMutex);
    m_modbusResult1 = result;
}

QByteArray DeviceBase::statusBytes()
{
    QMutexLocker lock(&m_statusMutex);
    return m_modbusResult1.bytes;
}

// status: updateStatus
void DeviceBase::updateStatus()
{
    const QByteArray bytes = statusBytes();
    // No test for an empty payload here: a failed poll shows 0 everywhere.
    m_driverstatus = StatusPayload::u16(bytes, 0);
    const qint32 command = StatusPayload::s32(bytes, 2);
    const qint32 feedback = StatusPayload::s32(bytes, 6);
    showStatusItem("0x0011", command);
    showStatusItem("0x0013", feedback);
    showStatusItem("0x0015", StatusPayload::difference(command, feedback));
    showStatusItem("0x0016", StatusPayload::div8(StatusPayload::s16(bytes, 12)));
    showStatusItem("0x0017", StatusPayload::div8(StatusPayload::s16(bytes, 14)));
    showStatusItem("0x0018", StatusPayload::div100(StatusPayload::u16(bytes, 16)));
    showStatusItem("0x0019", StatusPayload::u16(bytes, 18));
    showStatusItem("0x001A", StatusPayload::u16(bytes, 20));
}

// ---------------------------------------------------------------------------
// Oscilloscope acquisition (bodies belong to the acquisition)

// scope: singleSample
bool DeviceBase::singleSample(int channel1, int channel2, int interval)
{
    // One capture at a time: the device has one thread pointer and one
    // stream buffer.
    if (!claimLink())
        return false;
    m_captureNotSent = CaptureFailed;
    // The start command last, and only once the drive has taken the set-up:
    // a capture of other channels would pass for the ones asked.
    m_startRefused = !(setupWrite(m_regChannel1, channel1).ok
                       && setupWrite(m_regChannel2, channel2).ok
                       && setupWrite(m_regInterval, interval).ok
                       && setupWrite(m_regMode, 0).ok);
    if (!m_startRefused && isRefusal(setupWrite(m_regState, 1)))
        m_startRefused = true;
    m_singleMode = true;
    startScopeThread();
    return true;
}

// scope: multiSample
bool DeviceBase::multiSample(int channel1, int channel2, int count)
{
    if (!claimLink())
        return false;
    m_captureNotSent = CaptureFailed;
    m_frameTarget = count;
    m_frameCount = 0;
    m_singleMode = false;
    m_streamBuffer.clear();
    m_startEcho.clear();
    m_captureEpoch = m_linkEpoch;
    // The start only once the drive has taken the set-up: a stream of other
    // channels would pass for the ones asked.
    m_startRefused = !(setupWrite(m_regChannel1, channel1).ok
                       && setupWrite(m_regChannel2, channel2).ok
                       && setupWrite(m_regCount, count).ok);
    if (m_startRefused) {
        startScopeThread();
        return true;
    }
    // The drive starts sending right after its reply to this one: from here
    // on nothing but the capture reads the line.
    const quint16 on = 1;
    const quint64 generation = knownGeneration();
    const ModbusResult started = m_modbus->startStream(m_regMode, on);
    recordExchange(generation, m_regMode, 1, started, on, true);
    if (!started.ok) {
        if (isRefusal(started) || notSent(started)) {
            m_startRefused = true;
            if (notSent(started))
                m_captureNotSent = notSentEnd();
        } else {
            // Late, corrupt or missing: what the exchange read is the front
            // of the stream, and the reply may still come before the frames.
            m_streamBuffer = started.bytes;
            m_startEcho.append(char(WriteSingleRegister));
            m_startEcho.append(char(m_regMode >> 8));
            m_startEcho.append(char(m_regMode & 0xFF));
            m_startEcho.append(char(on >> 8));
            m_startEcho.append(char(on & 0xFF));
        }
    }
    startScopeThread();
    return true;
}

ModbusResult DeviceBase::setupWrite(quint16 address, int value)
{
    // The flag is up, so not through writeRegister; but the drive's values
    // change all the same, and the record must follow (a built family
    // keeps parameters on these registers).
    const quint64 generation = knownGeneration();
    const ModbusResult r = m_modbus->write16(address, value);
    recordExchange(generation, address, 1, r, quint32(value), true);
    if (notSent(r) && m_captureNotSent == CaptureFailed)
        m_captureNotSent = notSentEnd();
    return r;
}

DeviceBase::CaptureEnd DeviceBase::notSentEnd() const
{
    if (captureAborted())
        return CaptureEnd(m_endReason.load());
    return m_modbus->interrupted() ? CaptureEndedByDisconnect : CaptureNotSent;
}

bool DeviceBase::claimLink()
{
    // The flag goes up before the set-up writes (which therefore bypass
    // writeRegister): a status poll that found it clear after the mode write
    // would drain and swallow the first stream bytes. The poller tests the
    // flag while it holds the link, so the claim waits for a poll under way.
    LinkHold hold(this);
    bool idle = false;
    if (!m_modbusBusy.compare_exchange_strong(idle, true))
        return false;
    // A connect or disconnect from here on ends this capture.
    m_captureJobEpoch = m_jobEpoch;
    m_captureRunning = true;
    return true;
}

void DeviceBase::startScopeThread()
{
    registerChannelDataTypes();
    m_scopeClock.start();
    ScopeThread *thread = new ScopeThread(this);
    // A capture started by a receiver on the ending acquisition thread would
    // make the new thread object belong to that thread, whose event loop
    // never runs: its deleteLater below would never be carried out.
    thread->moveToThread(this->thread());
    m_scopeThread = thread;
    // Release each finished thread on this (the GUI) thread; a newer capture
    // may already hold m_scopeThread by then.
    connect(thread, &QThread::finished, this, [this, thread]() {
        if (m_scopeThread == thread)
            m_scopeThread = nullptr;
        thread->deleteLater();
    });
    thread->start(QThread::InheritPriority);
}

void DeviceBase::stopScopeThread()
{
    if (!m_scopeThread)
        return;
    m_scopeThread->stop();
    m_scopeThread->wait();
    // Stopped from outside, the last step did not clear the flag.
    m_modbusBusy = false;
    m_captureRunning = false;
    wakeJobWaiters();
}

void DeviceBase::endCapture(bool completed)
{
    endCapture(completed ? CaptureComplete : CaptureFailed);
}

void DeviceBase::endCapture(CaptureEnd why)
{
    if (m_scopeThread)
        m_scopeThread->stop();
    // A connect or disconnect that asked it to end says why, whatever the
    // step ran into meanwhile.
    if (why != CaptureComplete && captureAborted())
        why = CaptureEnd(m_endReason.load());
    // Once the flag is clear a new capture may start and take over the
    // thread pointer and the stream fields: nothing below touches them.
    m_captureRunning = false;
    m_modbusBusy = false;
    wakeJobWaiters();
    // After the flag: a receiver may start the next capture at once.
    emit captureEnded(why);
    emit sampleEnded(why == CaptureComplete);
}

bool DeviceBase::readSampleBlock(quint16 address, QByteArray *data)
{
    // A block that fails is asked for again, at most twice: one lost reply
    // should not cost the whole capture. A request that could not go out
    // (port closed or gone, held back, link closing) ends it.
    for (int attempt = 0; attempt < 3;) {
        if (captureAborted())
            break;
        const ModbusResult r = m_modbus->read(address, kSampleBlock);
        if (r.ok && r.bytes.size() == 2 * kSampleBlock) {
            *data = r.bytes;
            return true;
        }
        qDebug() << "scope: block read failed" << address << r.msg;
        // Nothing went out: asking again would only repeat that.
        if (notSent(r)) {
            m_captureNotSent = notSentEnd();
            break;
        }
        if (m_scopeThread && m_scopeThread->isStopped())
            break;
        ++attempt;
    }
    return false;
}

// scope: WorkThread
void DeviceBase::WorkThread()
{
    if (captureAborted()) {
        qDebug() << "scope: ended by a connect or disconnect";
        if (m_singleMode)
            emit sendData(QList<ChannelData>());
        endCapture(CaptureEnd(m_endReason.load()));
        return;
    }
    if (m_singleMode && m_startRefused) {
        qDebug() << "scope: the drive did not take the capture's set-up";
        emit sendData(QList<ChannelData>());
        endCapture(m_captureNotSent);
        return;
    }
    if (m_singleMode) {
        // The whole single capture happens in this one step. The drive sets
        // the state register to 2 once its buffer is full.
        bool full = false;
        for (;;) {
            if (captureAborted())
                break;
            const ModbusResult r = m_modbus->read(m_regState, 1);
            if (r.ok && r.value == 2) {
                full = true;
                break;
            }
            // A request that cannot go out now will not later either: the
            // capture ends at the first, not at its time-out.
            if (notSent(r)) {
                qDebug() << "scope: the state poll could not be sent" << r.msg;
                m_captureNotSent = notSentEnd();
                break;
            }
            if (m_scopeClock.hasExpired(m_singleTimeoutMs)
                || (m_scopeThread && m_scopeThread->isStopped()))
                break;
        }
        QList<ChannelData> data;
        bool complete = full;
        if (full) {
            data.reserve(2000);
            const quint16 buffer2 = quint16(m_regBuffer + 2000);
            for (int offset = 0; offset < 2000 && complete; offset += kSampleBlock) {
                QByteArray b1, b2;
                complete = readSampleBlock(quint16(m_regBuffer + offset), &b1)
                           && readSampleBlock(quint16(buffer2 + offset), &b2);
                for (int i = 0; complete && i < kSampleBlock; ++i) {
                    // Samples are unsigned: 0xFFFF is 65535, not -1.
                    const double ch1 = (quint8(b1[2 * i]) << 8) | quint8(b1[2 * i + 1]);
                    const double ch2 = (quint8(b2[2 * i]) << 8) | quint8(b2[2 * i + 1]);
                    data.append(ChannelData(ch1, ch2));
                }
            }
            if (!complete) {
                // A record with a hole or a shift would pass for the drive's.
                qDebug() << "scope: single capture lost a block";
                data.clear();
            }
        } else {
            qDebug() << "scope: single capture timed out or could not poll";
        }
        // A capture a connect or disconnect ended reports none of what it
        // read: the drive it came from is no longer the one connected.
        if (captureAborted())
            data.clear();
        emit sendData(data);
        endCapture(complete && !captureAborted() ? CaptureComplete : m_captureNotSent);
        return;
    }

    if (m_startRefused) {
        qDebug() << "scope: the drive did not take the stream's set-up or start";
        endCapture(m_captureNotSent);
        return;
    }
    const QByteArray bytes = m_modbus->ReadBytes();
    if (m_linkEpoch != m_captureEpoch) {
        // The port was reopened: what comes now does not follow on from
        // what came before.
        qDebug() << "scope: the link was reconnected during the stream";
        endCapture(m_modbus->interrupted() ? CaptureEndedByDisconnect : CaptureEndedByConnect);
        return;
    }
    if (!bytes.isEmpty())
        m_streamBuffer.append(bytes);
    bool waiting = false;
    if (!m_startEcho.isEmpty()) {
        // The echo holds frame heads (the value 1, and slave address 1):
        // left in front of the frames, it could pass for part of one.
        switch (StreamParser::dropEcho(m_streamBuffer, m_startEcho, m_frameHead, m_frameTail)) {
        case StreamParser::Echo::Waiting:
            waiting = true;
            break;
        case StreamParser::Echo::Dropped:
            qDebug() << "scope: the stream start's reply came late or corrupt";
            m_startEcho.clear();
            break;
        case StreamParser::Echo::Absent:
            m_startEcho.clear();
            break;
        }
    }
    QList<ChannelData> frames;
    const int found = waiting ? 0 : StreamParser::parse(m_streamBuffer, frames, m_frameHead, m_frameTail);
    if (found > 0) {
        m_frameCount += found;
        m_scopeClock.restart();   // the stream is alive
        emit sendData(frames);
    }
    if (m_frameCount >= m_frameTarget) {
        endCapture(true);
    } else if (m_scopeClock.hasExpired(m_streamTimeoutMs)) {
        qDebug() << "scope: stream stopped at" << m_frameCount << "of" << m_frameTarget;
        endCapture(false);
    }
}

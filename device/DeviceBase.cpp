#include "DeviceBase.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QStatusBar>
#include <QTranslator>

#include "IniSettings.h"
#include "ModbusSimplify.h"
#include "PublicInfo.h"
#include "StatusItem.h"
#include "StatusThread.h"

const char *const DeviceBase::BusyMessage = "modbus is busy";
const char *const DeviceBase::FailedMessage = "modbus request failed";

DeviceBase::DeviceBase()
    : QObject(nullptr)
{
    translateFile = QStringLiteral(":/tr_zh.qm");
    loadLanguage();

    m_modbus = new ModbusSimplify();
    // Automatic connection: lines logged on the worker threads arrive queued
    // on the GUI thread, where the monitor listens.
    connect(m_modbus, SIGNAL(send_modbus(QString)), this, SLOT(recv_modbus(QString)));

    // status: create and start the StatusThread
}

DeviceBase::~DeviceBase()
{
    // status: stop the StatusThread before the master goes away
    // scope: stop the ScopeThread before the master goes away

    if (PublicInfo::m_device == this)
        PublicInfo::m_device = nullptr;
    delete m_modbus;
    m_modbus = nullptr;
}

// ---------------------------------------------------------------------------
// Connection and identity

bool DeviceBase::connectDevice(QString portName, int baudrate, quint16 slaveId)
{
    m_modbus->setPortName(portName);
    m_modbus->setBaudrate(baudrate);
    m_modbus->setSlaveId(slaveId);

    bool ok = m_modbus->Connect();
    if (ok) {
        // The port is open: the poller may work even if the drive stays silent.
        m_connected = true;
        ok = readDeviceInfo();
    }
    emit send_status(ok);
    return ok;
}

void DeviceBase::disconnectDevice()
{
    m_modbus->Disconnect();
    m_connected = false;
    emit send_status(false);
}

bool DeviceBase::connectState()
{
    return m_modbus->connectState();
}

bool DeviceBase::readDeviceInfo()
{
    const ModbusResult r = m_modbus->read(0x0000, 6);
    const QByteArray &data = r.bytes;
    for (int i = 0; i < 6; ++i) {
        int word = 0;
        if (r.ok && data.size() >= 2 * i + 2)
            word = (quint8(data.at(2 * i)) << 8) | quint8(data.at(2 * i + 1));
        m_deviceInfo[i] = word;
    }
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

    if (m_modbusBusy) {
        meta.m_message = QString::fromLatin1(BusyMessage);
        return meta;
    }

    meta.m_message.clear();
    const QString byteNum = meta.cell(QStringLiteral("ByteNum"));
    const quint16 address = quint16(meta.getAddress());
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

    if (!r.ok) {
        // A rejected exchange must not pass for a drive value of 0: callers
        // would show it and might write it back.
        qDebug() << "transfer failed" << id << r.msg;
        meta.m_message = QString::fromLatin1(FailedMessage);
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
    if (m_modbusBusy)
        return -1;
    const ModbusResult r = m_modbus->read(address, 1);
    if (!r.ok)
        return 0;
    if (ok)
        *ok = true;
    return r.value & 0xFFFF;
}

void DeviceBase::writeRegister(quint16 address, int value)
{
    if (m_modbusBusy)
        return;
    m_modbus->write16(address, value);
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
    if (m_translator)
        m_translator->load(translateFile);
}

// ---------------------------------------------------------------------------
// Log relay and busy flag

void DeviceBase::recv_modbus(QString text)
{
    emit send_modbus(text);
}

void DeviceBase::setModbusBusy(bool busy)
{
    m_modbusBusy = busy;
}

// ---------------------------------------------------------------------------
// Navigation (bodies belong to the navigation model)

// navigation: initDeviceNode
void DeviceBase::initDeviceNode()
{
}

// navigation: createParamsNode
Node DeviceBase::createParamsNode()
{
    return Node();
}

// navigation: getGroupTitles
QStringList DeviceBase::getGroupTitles()
{
    return QStringList();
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
    Q_UNUSED(statusBar);
}

// status: readStatus
void DeviceBase::readStatus()
{
}

// status: updateStatus
void DeviceBase::updateStatus()
{
}

// ---------------------------------------------------------------------------
// Oscilloscope acquisition (bodies belong to the acquisition)

// scope: singleSample
void DeviceBase::singleSample(int channel1, int channel2, int interval)
{
    Q_UNUSED(channel1);
    Q_UNUSED(channel2);
    Q_UNUSED(interval);
}

// scope: multiSample
void DeviceBase::multiSample(int channel1, int channel2, int count)
{
    Q_UNUSED(channel1);
    Q_UNUSED(channel2);
    Q_UNUSED(count);
}

// scope: WorkThread
void DeviceBase::WorkThread()
{
}

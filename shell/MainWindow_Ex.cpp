#include "MainWindow_Ex.h"

#include "AboutForm.h"
#include "DeviceBase.h"
#include "DriverForm.h"
#include "IniSettings.h"
#include "ModbusForm.h"
#include "ModbusThread.h"
#include "ParamsView.h"
#include "PublicInfo.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QThread>

namespace {

const char kGreen[] = "background-color: rgb(170, 255, 127);";
const char kYellow[] = "background-color: rgb(255, 255, 0);";

// The drive needs this long to finish a reload, save or factory reset.
const unsigned long kFlashWaitMs = 3000;

} // namespace

MainWindow_Ex::MainWindow_Ex(QWidget *parent)
    : QMainWindow(parent)
{
    readSerialSettings();
    qDebug() << "read ini config file" << m_portName << m_baudrate << m_slaveId;
}

void MainWindow_Ex::readSerialSettings()
{
    IniSettings settings(QStringLiteral("%1//%2").arg(QCoreApplication::applicationDirPath(),
                                                      QStringLiteral("setup.ini")));
    m_portName = settings.read(QStringLiteral("SerialPort/PortName"));
    m_baudrate = settings.read(QStringLiteral("SerialPort/Baudrate")).toInt();
    m_slaveId = settings.read(QStringLiteral("SerialPort/SlaveId")).toUShort();
}

void MainWindow_Ex::showResult(const QString &text)
{
    QMessageBox box(QMessageBox::Information, tr("操作结果"), text, QMessageBox::Ok, this);
    box.exec();
}

QMdiSubWindow *MainWindow_Ex::addPage(QMdiArea *area, QWidget *page)
{
    QMdiSubWindow *subWindow = area->addSubWindow(page);
    subWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    subWindow->show();
    m_subWindows.append(subWindow);
    return subWindow;
}

void MainWindow_Ex::activatePage(QMdiArea *area, int kind)
{
    if (kind < 0 || kind >= m_subWindows.count())
        return;
    QMdiSubWindow *subWindow = m_subWindows.at(kind);
    if (subWindow->isHidden())
        subWindow->show();
    area->setActiveSubWindow(subWindow);
}

QToolBar *MainWindow_Ex::initToolBar()
{
    return nullptr;
}

void MainWindow_Ex::initSubWindow() {}

void MainWindow_Ex::initLeftWidget() {}

void MainWindow_Ex::accepted(Node node)
{
    Q_UNUSED(node)
}

void MainWindow_Ex::updateStatus() {}

void MainWindow_Ex::recv_status(bool connected)
{
    if (connected && m_driverForm)
        m_driverForm->showDeviceInfo();
}

void MainWindow_Ex::threadfinished()
{
    qDebug() << "threadfinished" << QThread::currentThreadId();
}

void MainWindow_Ex::triggered_Connect(bool checked)
{
    Q_UNUSED(checked)
    QString message;
    if (PublicInfo::m_device->connectDevice(m_portName, m_baudrate, m_slaveId)) {
        message = tr("%1 连接成功").arg(m_portName);
        m_connectLabel->setText(message);
        m_connectLabel->setStyleSheet(QLatin1String(kGreen));
        if (m_paramsView) {
            m_paramsView->on_btnSelectAll_clicked();
            m_paramsView->on_btnUpload_clicked();
        }
    } else {
        message = tr("%1 连接失败").arg(m_portName);
        m_connectLabel->setText(message);
        m_connectLabel->setStyleSheet(QLatin1String(kYellow));
    }
    // The upload runs on its own thread while the box is open.
    showResult(message);
    qDebug() << "portName" << message;
}

void MainWindow_Ex::triggered_Disconnect(bool checked)
{
    Q_UNUSED(checked)
    PublicInfo::m_device->disconnectDevice();
    const QString message = tr("%1 已断开").arg(m_portName);
    m_connectLabel->setText(message);
    m_connectLabel->setStyleSheet(QLatin1String(kYellow));
    showResult(message);
}

void MainWindow_Ex::triggered_readflash(bool checked)
{
    Q_UNUSED(checked)
    PublicInfo::m_device->writeRegister(CommandRegister, 0);
    QThread::msleep(kFlashWaitMs);
    if (m_paramsView)
        m_paramsView->UploadAll();
    showResult(tr("读取掉电参数成功"));
}

void MainWindow_Ex::triggered_saveflash(bool checked)
{
    Q_UNUSED(checked)
    // The save command must reach the drive after the last downloaded
    // parameter, so wait for the download job rather than a fixed pause.
    // The job releases itself only once the event loop runs again.
    if (m_paramsView) {
        if (QThread *job = m_paramsView->DownloadAll())
            job->wait();
    }
    PublicInfo::m_device->writeRegister(CommandRegister, 1);
    QThread::msleep(kFlashWaitMs);
    showResult(tr("保存掉电参数成功"));
}

void MainWindow_Ex::triggered_resetflash(bool checked)
{
    Q_UNUSED(checked)
    PublicInfo::m_device->writeRegister(CommandRegister, 2);
    QThread::msleep(kFlashWaitMs);
    if (m_paramsView)
        m_paramsView->UploadAll();
    showResult(tr("恢复出厂设置成功"));
}

void MainWindow_Ex::triggered_clearpos(bool checked)
{
    Q_UNUSED(checked)
    PublicInfo::m_device->writeParam(QStringLiteral("G16.06"), 1);
}

void MainWindow_Ex::triggered_clearalm(bool checked)
{
    Q_UNUSED(checked)
    PublicInfo::m_device->writeParam(QStringLiteral("G16.05"), 1);
}

void MainWindow_Ex::recv_finished(QString portName)
{
    Q_UNUSED(portName)
    readSerialSettings();
    qDebug() << m_portName << m_baudrate << m_slaveId;
    // Takes effect at the next connect; an open connection stays as it is.
    if (m_connectLabel)
        m_connectLabel->setText(QStringLiteral("%1 未连接").arg(m_portName));
}

void MainWindow_Ex::on_actionModbus_triggered()
{
    auto *monitor = new ModbusForm(nullptr);
    monitor->setWindowTitle(tr("Modbus监控"));
    monitor->show();
}

void MainWindow_Ex::on_actionAbout_triggered()
{
    auto *about = new AboutForm(nullptr);
    about->setWindowTitle(tr("About"));
    about->show();
}

#include "MainWindow_Ex.h"

#include "AboutForm.h"
#include "CloseQuestion.h"
#include "CommStateLabel.h"
#include "CommandReport.h"
#include "DeviceBase.h"
#include "DriveCommands.h"
#include "DriverForm.h"
#include "FormControl.h"
#include "IniSettings.h"
#include "InputIOCustomWidget.h"
#include "LeftMenuWidget.h"
#include "LinkSettings.h"
#include "ModbusForm.h"
#include "ModbusSimplify.h"
#include "ModbusThread.h"
#include "ParamsView.h"
#include "PublicInfo.h"
#include "SerialSetting.h"
#include "StatusItem.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSizeGrip>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>

namespace {

const char kGreen[] = "background-color: rgb(170, 255, 127);";
const char kYellow[] = "background-color: rgb(255, 255, 0);";
const char kGrey[] = "background-color: rgb(210, 210, 210);";

// The drive needs this long to finish a reload, save or factory reset.
const unsigned long kFlashWaitMs = 3000;

// Room for a window manager's title bar and borders around a main window:
// the real frame is known only once the window is on the screen.
const QMargins kFrameAllowance(8, 40, 8, 8);

} // namespace

MainWindow_Ex::MainWindow_Ex(QWidget *parent)
    : QMainWindow(parent)
{
    readSerialSettings();
    qDebug() << "read ini config file" << m_portName << m_baudrate << m_slaveId;
}

QRect MainWindow_Ex::openingGeometry(const QSize &form, const QRect &available, bool *maximised)
{
    const QRect inner = available.marginsRemoved(kFrameAllowance);
    const bool fits = form.width() <= inner.width() && form.height() <= inner.height();
    if (maximised)
        *maximised = !fits;
    if (!fits)
        return inner;
    QRect placed(QPoint(0, 0), form);
    placed.moveCenter(inner.center());
    return placed;
}

void MainWindow_Ex::openInto(const QRect &available)
{
    m_opened = true;
    bool maximised = false;
    setGeometry(openingGeometry(size(), available, &maximised));
    // The fitted geometry stays the one the window returns to from maximised.
    if (maximised)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow_Ex::setVisible(bool visible)
{
    if (visible && !m_opened) {
        if (QScreen *where = screen())
            openInto(where->availableGeometry());
    }
    QMainWindow::setVisible(visible);
}

void MainWindow_Ex::closeEvent(QCloseEvent *event)
{
    // Work still on the link would end unseen, half written: the user
    // chooses, and the window goes on meanwhile.
    if (!m_closeQuestion) {
        m_closeQuestion = new CloseQuestion(this, [this] { return runningJobs(); });
        connect(this, &MainWindow_Ex::commandDone, m_closeQuestion, &CloseQuestion::recheck);
    }
    watchJobs();
    if (!m_closeQuestion->mayClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    m_closeQuestion->closed();
    for (const QPointer<QWidget> &window : qAsConst(m_menuWindows))
        if (window)
            window->close();
}

void MainWindow_Ex::watchJobs()
{
    // The pages there are now: every end of their work is heard once.
    for (FormControl *page : findChildren<FormControl *>())
        connect(page, &FormControl::linkJobsDone, m_closeQuestion, &CloseQuestion::recheck,
                Qt::UniqueConnection);
    for (InputIOCustomWidget *row : findChildren<InputIOCustomWidget *>())
        connect(row, &InputIOCustomWidget::linkJobDone, m_closeQuestion, &CloseQuestion::recheck,
                Qt::UniqueConnection);
    if (m_paramsView)
        connect(m_paramsView, &ParamsView::transfersDone, m_closeQuestion, &CloseQuestion::recheck,
                Qt::UniqueConnection);
}

QStringList MainWindow_Ex::runningJobs() const
{
    QStringList running;
    if (m_commandRunning)
        running << (m_commandName.isEmpty() ? tr("工具栏命令") : m_commandName);
    if (m_disconnectsRunning > 0)
        running << familyTr("断开");
    if (m_paramsView && m_paramsView->isTransferRunning())
        running << CommandReport::title(m_paramsView->pageName(), tr("参数传输"));
    // A page busy itself or through one of its rows, named once.
    QList<const FormControl *> busy;
    for (const FormControl *page : findChildren<FormControl *>())
        if (page->linkJobsRunning())
            busy << page;
    for (const InputIOCustomWidget *row : findChildren<InputIOCustomWidget *>()) {
        if (!row->linkJobsRunning())
            continue;
        QObject *up = row->parent();
        while (up && !qobject_cast<FormControl *>(up))
            up = up->parent();
        if (auto *page = qobject_cast<const FormControl *>(up))
            if (!busy.contains(page))
                busy << page;
    }
    for (const FormControl *page : qAsConst(busy))
        running << CommandReport::title(page->pageName(), tr("与驱动器通信"));
    return running;
}

void MainWindow_Ex::readSerialSettings()
{
    IniSettings settings(QStringLiteral("%1//%2").arg(QCoreApplication::applicationDirPath(),
                                                      QStringLiteral("setup.ini")));
    m_portName = settings.read(QStringLiteral("SerialPort/PortName"));
    // Connect with what the settings page shows: a stored value the page
    // does not offer (rate "abc", address 0 or 999) is replaced in the file
    // by the page's value, and the user hears of it at the next connect.
    bool baudReplaced = false;
    bool slaveReplaced = false;
    m_baudrate = LinkSettings::baudRate(settings.read(QStringLiteral("SerialPort/Baudrate")), &baudReplaced);
    m_slaveId = LinkSettings::slaveId(settings.read(QStringLiteral("SerialPort/SlaveId")), &slaveReplaced);
    if (baudReplaced)
        settings.write(QStringLiteral("SerialPort/Baudrate"), QString::number(m_baudrate));
    if (slaveReplaced)
        settings.write(QStringLiteral("SerialPort/SlaveId"), QString::number(m_slaveId));
    if (baudReplaced || slaveReplaced) {
        qDebug() << "serial settings replaced" << m_baudrate << m_slaveId;
        m_settingsReplaced = true;
    }
}

void MainWindow_Ex::showResult(const QString &command, const Text &text, const Text &details)
{
    const char *context = metaObject()->className();
    CommandReport::show(this, [context, command] { return commandName(context, command); }, text, details,
                        command);
}

QString MainWindow_Ex::commandName(const char *context, const QString &command)
{
    // The family's own words: its tool bar names the commands in its
    // translation context.
    static const struct
    {
        const char *key;
        const char *name;
    } names[] = {
        {"connect", "连接"},
        {"disconnect", "断开"},
        {"readflash", "读取掉电参数"},
        {"saveflash", "保存掉电参数"},
        {"factory", "恢复出厂设置"},
        {"clearpos", "清除位置"},
        {"alarmclear", "清除报警"},
    };
    for (const auto &entry : names)
        if (command == QLatin1String(entry.key))
            return QCoreApplication::translate(context, entry.name).trimmed();
    return command;
}

QList<MainWindow_Ex::KeptOnPage> MainWindow_Ex::keptOnPages() const
{
    QList<KeptOnPage> kept;
    for (QMdiSubWindow *subWindow : m_subWindows) {
        auto *page = qobject_cast<FormControl *>(subWindow->widget());
        if (!page || page == m_paramsView)
            continue;
        const QStringList names = page->givenNotWritten();
        if (!names.isEmpty())
            kept.append({page->pageNameText(), names, page->writeCommand()});
    }
    return kept;
}

QStringList MainWindow_Ex::keptLines(const QList<KeptOnPage> &kept)
{
    QStringList lines;
    for (const KeptOnPage &page : kept)
        lines << tr("%1：%2").arg(page.page(), CommandReport::keptText(page.names, page.write));
    return lines;
}

QString MainWindow_Ex::keptDetails(const QList<KeptOnPage> &kept)
{
    QStringList lists;
    for (const KeptOnPage &page : kept)
        lists << CommandReport::fullList(page.page(), page.names);
    return lists.join(QStringLiteral("\n\n"));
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

QToolBar *MainWindow_Ex::buildFrame(QMdiArea *area, QStatusBar *statusBar,
                                    const char *toolBarTag, const char *toolBarDoneTag,
                                    const char *statusTag)
{
    qDebug() << "1920x1200" << "real size" << size();
    setWindowTitle(familyTr("驱动器调试软件"));

    qDebug() << toolBarTag;
    QToolBar *toolBar = initToolBar();
    addToolBar(Qt::TopToolBarArea, toolBar);
    qDebug() << toolBarDoneTag;

    connect(PublicInfo::m_device, SIGNAL(send_status(bool)), this, SLOT(recv_status(bool)));
    area->setViewMode(QMdiArea::TabbedView);

    initLeftWidget();
    initSubWindow();

    addStatusItems(statusBar, statusTag);

    auto *timer = new QTimer(this);
    connect(timer, SIGNAL(timeout()), this, SLOT(updateStatus()));
    timer->start(1000);
    return toolBar;
}

QString MainWindow_Ex::familyTr(const char *text) const
{
    return QCoreApplication::translate(metaObject()->className(), text);
}

void MainWindow_Ex::createConnectActions()
{
    m_actionConnect = new QAction(familyTr("连接"), this);
    m_actionDisconnect = new QAction(familyTr("断开"), this);
}

void MainWindow_Ex::createFlashActions()
{
    m_actionReadflash = new QAction(familyTr("读取掉电参数"), this);
    m_actionSaveflash = new QAction(familyTr("保存掉电参数"), this);
    m_actionResetflash = new QAction(familyTr("恢复出厂设置"), this);
}

QList<QAction *> MainWindow_Ex::commandActions() const
{
    return {m_actionConnect, m_actionDisconnect, m_actionReadflash, m_actionSaveflash,
            m_actionResetflash};
}

void MainWindow_Ex::createConnectLabel()
{
    readSerialSettings();
    qDebug() << "read ini config file1" << m_portName << m_baudrate << m_slaveId;
    m_connectLabel = new QLabel(this);
    showLinkState();
}

MainWindow_Ex::LinkState MainWindow_Ex::linkNow() const
{
    DeviceBase *device = PublicInfo::m_device;
    if (device && device->m_connected)
        return device->connectState() ? LinkConnected : LinkSilent;
    // Connected by the last command and no longer: the port hung up, or the
    // link was closed by another than this window's "断开".
    if (m_linkState == LinkConnected)
        return device && device->m_modbus->portLost() ? LinkLost : LinkDisconnected;
    return m_linkState;
}

MainWindow_Ex::LinkInfo MainWindow_Ex::linkInfo() const
{
    LinkInfo link;
    link.state = linkNow();
    // The port a connection is about: the one the last connect opened, or
    // (its answer still to come) the one the settings name.
    link.open = m_linkState == LinkConnected ? m_linkPort : m_portName;
    link.port = m_linkPort;
    link.settings = m_portName;
    link.baud = m_linkBaud;
    link.slave = m_linkSlave;
    link.failure = m_linkFailure;
    link.error = m_linkError;
    link.refusal = m_linkRefusal;
    link.context = metaObject()->className();
    return link;
}

QString MainWindow_Ex::linkText() const
{
    return linkText(linkInfo());
}

QString MainWindow_Ex::linkText(const LinkInfo &link)
{
    switch (link.state) {
    case LinkConnected:
        return tr("%1 连接成功").arg(link.open);
    case LinkSilent:
        return tr("%1 驱动器无应答").arg(link.open);
    case LinkLost:
        return tr("%1 串口已丢失").arg(link.port);
    case LinkDisconnected:
        return tr("%1 已断开").arg(link.port);
    case LinkFailed:
        switch (link.failure) {
        case DeviceBase::NoPortName:
            return tr("连接失败：未设置串口");
        case DeviceBase::PortNotFound:
            return tr("%1 连接失败：串口不存在").arg(link.port);
        case DeviceBase::PortDenied:
            return tr("%1 连接失败：没有打开串口的权限").arg(link.port);
        case DeviceBase::PortInUse:
            return tr("%1 连接失败：串口已被占用").arg(link.port);
        case DeviceBase::PortNotOpened:
            return tr("%1 连接失败：串口无法打开（%2）").arg(link.port, link.error);
        case DeviceBase::DriveRefused:
            // It answered: not a matter of address, rate or wiring.
            return tr("%1 连接失败：驱动器拒绝了读取请求（异常码 %2，地址 %3，波特率 %4）")
                .arg(link.port)
                .arg(QString::number(link.refusal, 16).toUpper().rightJustified(2, QLatin1Char('0')))
                .arg(link.slave)
                .arg(link.baud);
        default:
            return tr("%1 连接失败：驱动器无应答（地址 %2，波特率 %3）")
                .arg(link.port).arg(link.slave).arg(link.baud);
        }
    case LinkNotConnected:
        break;
    }
    return QCoreApplication::translate(link.context, "%1 未连接").arg(link.settings);
}

void MainWindow_Ex::showLinkState()
{
    if (!m_connectLabel)
        return;
    m_connectLabel->setText(linkText());
    switch (linkNow()) {
    case LinkConnected:
        m_connectLabel->setStyleSheet(QLatin1String(kGreen));
        break;
    case LinkFailed:
    case LinkDisconnected:
    case LinkSilent:
    case LinkLost:
        m_connectLabel->setStyleSheet(QLatin1String(kYellow));
        break;
    case LinkNotConnected:
        m_connectLabel->setStyleSheet(QString());
        break;
    }
}

void MainWindow_Ex::fillToolBar(QToolBar *toolBar, const QList<QAction *> &extra)
{
    toolBar->addAction(m_actionConnect);
    toolBar->addAction(m_actionDisconnect);
    toolBar->addWidget(m_connectLabel);
    for (QAction *action : extra)
        toolBar->addAction(action);
    toolBar->addAction(m_actionReadflash);
    toolBar->addAction(m_actionSaveflash);
    toolBar->addAction(m_actionResetflash);
}

void MainWindow_Ex::connectCommandActions()
{
    connect(m_actionConnect, SIGNAL(triggered(bool)), this, SLOT(triggered_Connect(bool)));
    connect(m_actionDisconnect, SIGNAL(triggered(bool)), this, SLOT(triggered_Disconnect(bool)));
    connect(m_actionReadflash, SIGNAL(triggered(bool)), this, SLOT(triggered_readflash(bool)));
    connect(m_actionSaveflash, SIGNAL(triggered(bool)), this, SLOT(triggered_saveflash(bool)));
    connect(m_actionResetflash, SIGNAL(triggered(bool)), this, SLOT(triggered_resetflash(bool)));
    // New actions after a rebuild follow a command still running.
    showCommandState();
}

void MainWindow_Ex::addLeftMenu(QBoxLayout *layout, void (LeftMenuWidget::*setUp)())
{
    m_leftMenu = new LeftMenuWidget();
    (m_leftMenu->*setUp)();
    connect(m_leftMenu, SIGNAL(send(Node)), this, SLOT(accepted(Node)));
    layout->addWidget(m_leftMenu, 0);
}

void MainWindow_Ex::addCommonPages(QMdiArea *area)
{
    m_serialSetting = new SerialSetting(this);
    connect(m_serialSetting, SIGNAL(send_finished(QString)), this, SLOT(recv_finished(QString)));
    addPage(area, m_serialSetting);
    m_driverForm = new DriverForm(this);
    addPage(area, m_driverForm);
    m_paramsView = new ParamsView(this);
    addPage(area, m_paramsView);
}

bool MainWindow_Ex::showCommonPage(QMdiArea *area, const Node &node)
{
    switch (node.m_type) {
    case Node::SerialPage:
        if (node.m_id == 0)
            activatePage(area, Node::SerialPage);
        return true;
    case Node::DriverInfoPage:
        if (node.m_id == 0) {
            m_driverForm->showDeviceInfo();
            activatePage(area, Node::DriverInfoPage);
        }
        return true;
    case Node::ParamsPage:
        activatePage(area, Node::ParamsPage);
        m_paramsView->setGroupNode(node);
        return true;
    default:
        return false;
    }
}

void MainWindow_Ex::storeLanguage(const QString &language)
{
    DeviceBase *device = PublicInfo::m_device;
    device->languageText = language;
    device->saveLanguage();
}

void MainWindow_Ex::showLanguageChecks(QAction *chinese, QAction *english)
{
    const bool isChinese = PublicInfo::m_device->languageText == QLatin1String("cn");
    chinese->setChecked(isChinese);
    english->setChecked(!isChinese);
}

void MainWindow_Ex::retranslatePages(const char *tag)
{
    m_driverForm->retranslateUi();
    m_paramsView->retranslateUi();
    m_serialSetting->retranslateUi();
    qDebug() << tag;
    PublicInfo::m_device->initDeviceNode();
}

void MainWindow_Ex::releaseLater(QObject *object)
{
    object->deleteLater();
}

QToolBar *MainWindow_Ex::replaceToolBar(QToolBar *oldBar, QList<QAction *> oldActions,
                                        const Release &release)
{
    if (oldBar) {
        removeToolBar(oldBar);
        release(oldBar);
    }
    for (QAction *action : qAsConst(oldActions))
        release(action);
    QToolBar *toolBar = initToolBar();
    addToolBar(Qt::TopToolBarArea, toolBar);
    toolBar->show();
    return toolBar;
}

void MainWindow_Ex::clearStatusBar(QStatusBar *statusBar, const Release &release)
{
    const QList<QWidget *> widgets =
        statusBar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *widget : widgets) {
        if (qobject_cast<QSizeGrip *>(widget))
            continue;
        statusBar->removeWidget(widget);
        widget->hide();
        release(widget);
    }
}

void MainWindow_Ex::addStatusItems(QStatusBar *statusBar, const char *tag)
{
    auto *label = new CommStateLabel(this);
    label->setStates({familyTr("通信状态：正常"), familyTr("通信状态：异常"),
                      familyTr("通信状态：未连接")});
    m_statusLabel = label;
    statusBar->addWidget(m_statusLabel, 0);
    if (tag)
        qDebug() << tag << 1;
    PublicInfo::m_device->initStatusBar(statusBar);
    if (tag)
        qDebug() << tag << 2;
    // The new items too.
    showCommState();
}

void MainWindow_Ex::showCommState()
{
    showLinkState();
    DeviceBase *device = PublicInfo::m_device;
    const bool replied = device->connectState();
    auto *label = static_cast<CommStateLabel *>(m_statusLabel);
    if (device->m_connected && replied) {
        label->setState(familyTr("通信状态：正常"));
        label->setStyleSheet(QLatin1String(kGreen));
    } else if (device->m_connected) {
        label->setState(familyTr("通信状态：异常"));
        label->setStyleSheet(QLatin1String(kYellow));
    } else {
        label->setState(familyTr("通信状态：未连接"));
        label->setStyleSheet(QLatin1String(kGrey));
    }
    // Values that no reply has just confirmed stay in the bar, greyed.
    const bool fresh = device->m_connected && replied;
    for (StatusItem *item : qAsConst(device->m_statusItems))
        item->label()->setEnabled(fresh);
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
    Q_UNUSED(connected)
    // After a failed connect too: the page then empties rather than keep
    // an identity that no longer stands.
    if (m_driverForm)
        m_driverForm->showDeviceInfo();
    // A connect, a disconnect, or a port that hung up: both labels at once.
    if (m_statusLabel)
        showCommState();
    else
        showLinkState();
}

void MainWindow_Ex::threadfinished()
{
    qDebug() << "threadfinished" << QThread::currentThreadId();
}

void MainWindow_Ex::triggered_Connect(bool checked)
{
    Q_UNUSED(checked)
    const QString key = QStringLiteral("connect");
    if (!beginCommand(key))
        return;
    const QString port = m_portName;
    const int baud = m_baudrate;
    const quint16 slave = m_slaveId;
    const int disconnects = m_disconnects;
    // A stored rate or address the settings page does not offer was
    // replaced: this connect's box says so, once.
    const bool replaced = m_settingsReplaced;
    m_settingsReplaced = false;
    const auto settingsNote = [replaced, baud, slave]() {
        return replaced ? QStringList{tr("配置文件中的串口设置无效，已改用：波特率 %1，Modbus地址 %2")
                                          .arg(baud).arg(slave)}
                        : QStringList();
    };
    PublicInfo::m_device->postConnect(this, port, baud, slave,
                                      [this, key, port, baud, slave, disconnects,
                                       settingsNote](DeviceBase::LinkChange change) {
        if (m_disconnects != disconnects) {
            // "断开" came first: its label and box stand.
            showResult(key, [settingsNote, port] {
                return (settingsNote() << tr("%1 连接已被断开命令中止").arg(port)).join(QLatin1Char('\n'));
            });
            endCommand();
            return;
        }
        m_linkPort = port;
        m_linkBaud = baud;
        m_linkSlave = slave;
        m_linkFailure = change.failure;
        m_linkError = change.error;
        m_linkRefusal = change.refusal;
        m_linkState = change.ok ? LinkConnected : LinkFailed;
        showLinkState();
        // With no parameter an upload would read nothing and still report
        // that it completed.
        const bool uploading = change.ok && m_paramsView && !PublicInfo::m_device->paramMetas().isEmpty();
        const bool noParams = change.ok && m_paramsView && !uploading;
        if (uploading) {
            m_paramsView->on_btnSelectAll_clicked();
            // Every row, whatever page is shown: the connect forgot what the
            // rows held, and a group page's upload would leave the others empty.
            // Values the user gave and has not written yet stay, from
            // offline or as a reconnect alike: no read but the page's own
            // takes them back.
            m_paramsView->uploadKeepingGiven();
        }
        // The other pages kept what the user gave too: named here.
        const QList<KeptOnPage> kept = change.ok ? keptOnPages() : QList<KeptOnPage>();
        const LinkInfo link = linkInfo();
        const bool transfer = change.endedTransfer;
        const bool capture = change.endedCapture;
        // The upload runs on its own thread while the box is open, and
        // opens its own box apart from this one.
        const Text text = [settingsNote, link, transfer, capture, noParams, kept] {
            QStringList lines = settingsNote();
            lines << endedText(linkText(link), transfer, capture);
            if (noParams)
                lines << tr("参数文件中没有参数，未读取参数");
            lines << keptLines(kept);
            return lines.join(QLatin1Char('\n'));
        };
        showResult(key, text, kept.isEmpty() ? Text() : Text([kept] { return keptDetails(kept); }));
        qDebug() << "portName" << text();
        endCommand();
    });
}

void MainWindow_Ex::triggered_Disconnect(bool checked)
{
    Q_UNUSED(checked)
    DeviceBase *device = PublicInfo::m_device;
    // The port that was open, which settings applied since may have
    // replaced; with none open, the one the settings name.
    if (!device->m_connected || m_linkState != LinkConnected)
        m_linkPort = m_portName;
    ++m_disconnects;
    ++m_disconnectsRunning;
    // At once: what is under way ends unsent and the window shows the link
    // closed; the port closes on the link's thread, and the box opens then.
    const QString port = m_linkPort;
    device->postDisconnect(this, [this, port](DeviceBase::LinkChange change) {
        const bool transfer = change.endedTransfer;
        const bool capture = change.endedCapture;
        showResult(QStringLiteral("disconnect"), [port, transfer, capture] {
            return endedText(tr("%1 已断开").arg(port), transfer, capture);
        });
        --m_disconnectsRunning;
        emit commandDone();
    });
    m_linkState = LinkDisconnected;
    if (m_statusLabel)
        showCommState();
    else
        showLinkState();
}

QString MainWindow_Ex::stopCutText(const QString &command)
{
    return tr("%1：命令已发送，等待驱动器完成时停止命令优先发送，未确认驱动器已完成").arg(command);
}

QString MainWindow_Ex::endedText(const QString &text, bool transfer, bool capture)
{
    QStringList lines{text};
    if (transfer)
        lines << tr("已中止正在进行的参数传输");
    if (capture)
        lines << tr("已中止正在进行的采样");
    return lines.join(QLatin1Char('\n'));
}

bool MainWindow_Ex::beginCommand(const QString &key)
{
    if (m_commandRunning) {
        showResult(key, [] { return tr("正在执行上一个命令，请等待其结束后再试"); });
        return false;
    }
    m_commandRunning = true;
    m_commandName = commandName(metaObject()->className(), key);
    showCommandState();
    return true;
}

void MainWindow_Ex::endCommand()
{
    m_commandRunning = false;
    showCommandState();
    emit commandDone();
}

void MainWindow_Ex::showCommandState()
{
    for (QAction *action : {m_actionConnect, m_actionReadflash, m_actionSaveflash, m_actionResetflash})
        if (action)
            action->setEnabled(!m_commandRunning);
}

void MainWindow_Ex::triggered_readflash(bool checked)
{
    Q_UNUSED(checked)
    commandThenUpload(0, QStringLiteral("readflash"), [] { return tr("读取掉电参数成功"); });
}

namespace {
// A power-down command's answer: how the drive took the write, and what
// ended its time to finish (a disconnect or a stop may cut it short).
struct FlashAnswer
{
    DeviceBase::WriteOutcome outcome = DeviceBase::WriteUnanswered;
    DeviceBase::PauseEnd waited = DeviceBase::PauseEndedByDisconnect;
};
} // namespace

void MainWindow_Ex::triggered_saveflash(bool checked)
{
    Q_UNUSED(checked)
    if (transferRunning())
        return;
    DeviceBase *device = PublicInfo::m_device;
    const QString key = QStringLiteral("saveflash");
    const char *context = metaObject()->className();
    // A drive that keeps a parameter on the command register has no such
    // command: its values are not written for it either.
    if (DriveCommands::registerTaken(device, CommandRegister)) {
        showResult(key, [context, key] {
            return CommandReport::failureText(commandName(context, key), DeviceBase::WriteUnavailable);
        });
        return;
    }
    // Nothing can go out: say so, not that the rows failed.
    if (!CommandReport::linkFree()) {
        const DeviceBase::WriteOutcome outcome =
            device->m_connected ? DeviceBase::WriteBusy : DeviceBase::WriteNotConnected;
        showResult(key, [context, key, outcome] {
            return CommandReport::failureText(commandName(context, key), outcome);
        });
        return;
    }
    if (!beginCommand(key))
        return;
    auto store = [this, device, context, key]() {
        device->post(this, [device]() {
            FlashAnswer answer;
            answer.outcome = DriveCommands::writeRegister(device, CommandRegister, 1);
            if (answer.outcome == DeviceBase::WriteAcknowledged)
                answer.waited = device->pauseFor(int(kFlashWaitMs));
            return answer;
        }, [this, context, key](FlashAnswer answer) {
            showResult(key, [context, key, answer] {
                const QString command = commandName(context, key);
                if (answer.outcome != DeviceBase::WriteAcknowledged)
                    return CommandReport::failureText(command, answer.outcome);
                if (answer.waited == DeviceBase::PauseCutByStop)
                    return stopCutText(command);
                if (answer.waited != DeviceBase::PauseDone)
                    return tr("%1：等待驱动器完成时已断开连接").arg(command);
                return tr("保存掉电参数成功");
            });
            endCommand();
        });
    };
    // The store command must reach the drive after the last downloaded
    // parameter, and only when every one of them was taken: it would make a
    // half-written set the drive's power-on values.
    if (!m_paramsView) {
        store();
        return;
    }
    // Every Id the texts cut short.
    const auto details = [](const ParamsView::WriteSummary &download) {
        return ParamsView::summaryDetails(download).isEmpty()
                   ? Text()
                   : Text([download] { return ParamsView::summaryDetails(download); });
    };
    // The download runs on the batch thread; the store follows its answers.
    m_paramsView->downloadSavable([this, key, store, details](const ParamsView::WriteSummary &download) {
        if (!download.failed.isEmpty()) {
            // Only what the drive refused failed; a write a stop went ahead
            // of, or that never went out, is named as not sent.
            showResult(key, [download] {
                const QStringList refused = ParamsView::refusedIds(download);
                QStringList lines;
                if (refused.isEmpty())
                    lines << tr("保存掉电参数失败：参数没有全部写入，未发送保存命令");
                else
                    lines << tr("保存掉电参数失败：%1 个参数写入失败（%2），未发送保存命令")
                                 .arg(refused.size())
                                 .arg(CommandReport::shortList(refused));
                lines << ParamsView::notTakenLines(download);
                return lines.join(QLatin1Char('\n'));
            }, details(download));
            endCommand();
            return;
        }
        // An edit that is no value was not written: storing now would pass
        // the drive's older value for the user's.
        if (!download.invalid.isEmpty()) {
            showResult(key, [download] {
                return tr("保存掉电参数失败：%1 个无效值未写入（%2），未发送保存命令")
                    .arg(download.invalid.size())
                    .arg(ParamsView::invalidList(download));
            }, details(download));
            endCommand();
            return;
        }
        store();
    });
}

void MainWindow_Ex::triggered_resetflash(bool checked)
{
    Q_UNUSED(checked)
    commandThenUpload(2, QStringLiteral("factory"), [] { return tr("恢复出厂设置成功"); });
}

bool MainWindow_Ex::transferRunning()
{
    // A second job would interleave its exchanges with the running one's,
    // and a download now would write editors the upload has not filled yet.
    if (!m_paramsView || !m_paramsView->isTransferRunning())
        return false;
    m_paramsView->showTransferRunning();
    return true;
}

void MainWindow_Ex::commandThenUpload(int command, const QString &key, const Text &success)
{
    if (transferRunning())
        return;
    if (!beginCommand(key))
        return;
    DeviceBase *device = PublicInfo::m_device;
    const char *context = metaObject()->className();
    device->post(this, [device, command]() {
        FlashAnswer answer;
        answer.outcome = DriveCommands::writeRegister(device, CommandRegister, command);
        // A refused or unsent command changed nothing: nothing to wait for
        // or read. Without a reply the drive may have done it.
        if (answer.outcome == DeviceBase::WriteAcknowledged
            || answer.outcome == DeviceBase::WriteUnanswered) {
            // The drive's values are now the stored or the factory ones (or
            // may be): nothing read before stands.
            device->forgetValues();
            answer.waited = device->pauseFor(int(kFlashWaitMs));
        }
        return answer;
    }, [this, context, key, success](FlashAnswer answer) {
        const bool sent = answer.outcome == DeviceBase::WriteAcknowledged
                          || answer.outcome == DeviceBase::WriteUnanswered;
        // Read what the drive holds now.
        if (sent && answer.waited == DeviceBase::PauseDone && m_paramsView)
            m_paramsView->uploadKeepingGiven();
        // The drive's values went under the pages' edits: they stay.
        const QList<KeptOnPage> kept = sent ? keptOnPages() : QList<KeptOnPage>();
        showResult(key, [context, key, success, answer, kept] {
            const QString name = commandName(context, key);
            QStringList lines;
            if (answer.outcome != DeviceBase::WriteAcknowledged
                && answer.outcome != DeviceBase::WriteUnanswered) {
                lines << CommandReport::failureText(name, answer.outcome);
            } else if (answer.waited == DeviceBase::PauseCutByStop) {
                // The drive may not have finished: what a read gave now
                // would pass for its new values.
                lines << stopCutText(name) << tr("参数未读取，请稍后上传");
            } else if (answer.waited != DeviceBase::PauseDone) {
                lines << tr("%1：等待驱动器完成时已断开连接").arg(name);
            } else {
                lines << (answer.outcome == DeviceBase::WriteAcknowledged
                              ? success()
                              : CommandReport::failureText(name, answer.outcome));
            }
            lines << keptLines(kept);
            return lines.join(QLatin1Char('\n'));
        }, kept.isEmpty() ? Text() : Text([kept] { return keptDetails(kept); }));
        endCommand();
    });
}

void MainWindow_Ex::triggered_clearpos(bool checked)
{
    Q_UNUSED(checked)
    sendCommandParam(QStringLiteral("G16.06"), QStringLiteral("clearpos"));
}

void MainWindow_Ex::triggered_clearalm(bool checked)
{
    Q_UNUSED(checked)
    sendCommandParam(QStringLiteral("G16.05"), QStringLiteral("alarmclear"));
}

void MainWindow_Ex::sendCommandParam(const QString &id, const QString &key)
{
    if (!beginCommand(key))
        return;
    DeviceBase *device = PublicInfo::m_device;
    const char *context = metaObject()->className();
    device->post(this, [device, id]() { return DriveCommands::writeParam(device, id, 1); },
                 [this, context, key](DeviceBase::WriteOutcome outcome) {
                     if (outcome != DeviceBase::WriteAcknowledged)
                         showResult(key, [context, key, outcome] {
                             return CommandReport::failureText(commandName(context, key), outcome);
                         });
                     endCommand();
                 });
}

void MainWindow_Ex::recv_finished(QString portName)
{
    Q_UNUSED(portName)
    readSerialSettings();
    qDebug() << m_portName << m_baudrate << m_slaveId;
    // Takes effect at the next connect; an open connection stays as it is,
    // and so does the label's word on it. Otherwise the label names the port
    // the next connect will open.
    if (m_linkState != LinkConnected)
        m_linkState = LinkNotConnected;
    showLinkState();
}

void MainWindow_Ex::on_actionModbus_triggered()
{
    // The monitor titles itself ("Modbus监控"), so that an open one follows
    // a language switch.
    auto *monitor = new ModbusForm(nullptr);
    m_menuWindows.append(monitor);
    monitor->show();
}

void MainWindow_Ex::on_actionAbout_triggered()
{
    auto *about = new AboutForm(nullptr);
    about->setWindowTitle(tr("About"));
    m_menuWindows.append(about);
    about->show();
}

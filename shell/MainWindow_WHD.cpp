#include "MainWindow_WHD.h"
#include "ui_MainWindow_WHD.h"

#include "DeviceBase.h"
#include "DriverForm.h"
#include "LeftMenuWidget.h"
#include "ParamsView.h"
#include "PublicInfo.h"
#include "SerialSetting.h"
#include "SlotsByNameFilter.h"

#include <QAction>
#include <QDebug>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QShowEvent>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

MainWindow_WHD::MainWindow_WHD(QWidget *parent)
    : MainWindow_Ex(parent)
    , ui(new Ui::MainWindow_WHD)
{
    {
        // "中文" runs on_action_triggered, connected below: no object of the
        // form carries that slot's name.
        const SlotsByNameFilter filter({QStringLiteral("on_action_triggered()")});
        ui->setupUi(this);
    }
    connect(ui->actionChinese, SIGNAL(triggered()), this, SLOT(on_action_triggered()));
    qDebug() << "1920x1200" << "real size" << size();
    setWindowTitle(tr("驱动器调试软件"));

    qDebug() << "initLeftWidget";
    m_toolBar = initToolBar();
    addToolBar(m_toolBar);
    qDebug() << "initLeftWidget";

    connect(PublicInfo::m_device, SIGNAL(send_status(bool)), this, SLOT(recv_status(bool)));
    ui->mdiArea->setViewMode(QMdiArea::TabbedView);

    initLeftWidget();
    initSubWindow();

    // Nothing changes this label afterwards in this window.
    m_statusLabel = new QLabel(QStringLiteral("通信状态："), this);
    ui->statusbar->addWidget(m_statusLabel, 0);
    qDebug() << "MainWindow_WHD" << 1;
    PublicInfo::m_device->initStatusBar(ui->statusbar);
    qDebug() << "MainWindow_WHD" << 2;

    auto *timer = new QTimer(this);
    connect(timer, SIGNAL(timeout()), this, SLOT(updateStatus()));
    timer->start(1000);
}

MainWindow_WHD::~MainWindow_WHD()
{
    delete ui;
}

QToolBar *MainWindow_WHD::initToolBar()
{
    qDebug() << "initToolBar";
    auto *toolBar = new QToolBar();
    m_actionConnect = new QAction(tr("连接"), this);
    m_actionDisconnect = new QAction(tr("断开"), this);
    m_actionReadflash = new QAction(tr("读取掉电参数"), this);
    m_actionSaveflash = new QAction(tr("保存掉电参数"), this);
    m_actionResetflash = new QAction(tr("恢复出厂设置"), this);
    m_toolActions = {m_actionConnect, m_actionDisconnect, m_actionReadflash, m_actionSaveflash,
                     m_actionResetflash};
    qDebug() << "initToolBar";

    readSerialSettings();
    qDebug() << "read ini config file1" << m_portName << m_baudrate << m_slaveId;
    m_connectLabel = new QLabel(tr("%1 未连接").arg(m_portName), this);

    toolBar->addAction(m_actionConnect);
    toolBar->addAction(m_actionDisconnect);
    toolBar->addWidget(m_connectLabel);
    toolBar->addAction(m_actionReadflash);
    toolBar->addAction(m_actionSaveflash);
    toolBar->addAction(m_actionResetflash);
    qDebug() << "initToolBar";

    connect(m_actionConnect, SIGNAL(triggered(bool)), this, SLOT(triggered_Connect(bool)));
    connect(m_actionDisconnect, SIGNAL(triggered(bool)), this, SLOT(triggered_Disconnect(bool)));
    connect(m_actionReadflash, SIGNAL(triggered(bool)), this, SLOT(triggered_readflash(bool)));
    connect(m_actionSaveflash, SIGNAL(triggered(bool)), this, SLOT(triggered_saveflash(bool)));
    connect(m_actionResetflash, SIGNAL(triggered(bool)), this, SLOT(triggered_resetflash(bool)));
    qDebug() << "initToolBar";
    return toolBar;
}

void MainWindow_WHD::initLeftWidget()
{
    m_leftMenu = new LeftMenuWidget();
    m_leftMenu->initMenuWHD();
    connect(m_leftMenu, SIGNAL(send(Node)), this, SLOT(accepted(Node)));
    ui->verticalLayout->addWidget(m_leftMenu);
    qDebug() << "initLeftWidget";
}

void MainWindow_WHD::initSubWindow()
{
    m_serialSetting = new SerialSetting(this);
    connect(m_serialSetting, SIGNAL(send_finished(QString)), this, SLOT(recv_finished(QString)));
    addPage(ui->mdiArea, m_serialSetting);
    m_driverForm = new DriverForm(this);
    addPage(ui->mdiArea, m_driverForm);
    m_paramsView = new ParamsView(this);
    addPage(ui->mdiArea, m_paramsView);
}

void MainWindow_WHD::accepted(Node node)
{
    qDebug() << "accepted" << "node.m_name" << node.m_name;
    switch (node.m_type) {
    case Node::SerialPage:
        if (node.m_id == 0)
            activatePage(ui->mdiArea, Node::SerialPage);
        break;
    case Node::DriverInfoPage:
        if (node.m_id == 0) {
            m_driverForm->showDeviceInfo();
            activatePage(ui->mdiArea, Node::DriverInfoPage);
        }
        break;
    case Node::ParamsPage:
        activatePage(ui->mdiArea, Node::ParamsPage);
        m_paramsView->setGroupNode(node);
        break;
    case Node::SegmentsPage:
        if (node.m_id == 0) {
            QMessageBox box(QMessageBox::Information, QStringLiteral("提示"),
                            QStringLiteral("多段参数功能未实现"), QMessageBox::Ok, this);
            box.exec();
        }
        break;
    case Node::MotionPage:
    case Node::HomingPage:
    case Node::IoPage:
        // This family has no such pages: ignored.
        if (node.m_id == 0)
            activatePage(ui->mdiArea, node.m_type);
        break;
    default:
        break;
    }
}

void MainWindow_WHD::updateStatus()
{
    DeviceBase *device = PublicInfo::m_device;
    // The lamps show the status word of the previous decoding.
    m_leftMenu->updateStatus(device->m_driverstatus);
    device->updateStatus();
}

void MainWindow_WHD::showEvent(QShowEvent *event)
{
    MainWindow_Ex::showEvent(event);
    if (!m_shownOnce) {
        // The window is built before start-up installs the catalogue of the
        // stored language; the first show puts that language on screen.
        m_shownOnce = true;
        applyLanguage("showEvent retranslate", "showEvent retranslate 1");
    }
    activatePage(ui->mdiArea, Node::SerialPage);
    qDebug() << "showEvent";
}

void MainWindow_WHD::on_action_triggered()
{
    switchLanguage(QStringLiteral("cn"));
}

void MainWindow_WHD::on_actionEnglish_triggered()
{
    switchLanguage(QStringLiteral("en"));
}

void MainWindow_WHD::switchLanguage(const QString &language)
{
    DeviceBase *device = PublicInfo::m_device;
    device->languageText = language;
    device->saveLanguage();   // stores the choice and reloads the installed catalogue
    if (language == QLatin1String("cn"))
        applyLanguage("on_action_triggered", "on_action_triggered 1");
    else
        applyLanguage("on_actionEnglish_triggered", "on_action_triggered 2");
}

void MainWindow_WHD::applyLanguage(const char *tag, const char *doneTag)
{
    DeviceBase *device = PublicInfo::m_device;
    const bool chinese = device->languageText == QLatin1String("cn");
    ui->actionChinese->setChecked(chinese);
    ui->actionEnglish->setChecked(!chinese);

    ui->retranslateUi(this);
    m_driverForm->retranslateUi();
    m_paramsView->retranslateUi();
    m_serialSetting->retranslateUi();
    qDebug() << tag;
    device->initDeviceNode();
    qDebug() << doneTag;
    retranslateUi();
}

void MainWindow_WHD::retranslateUi()
{
    // Tool bar: new actions and a connection label without colour, the
    // serial settings read again.
    const QList<QAction *> oldActions = m_toolActions;
    if (m_toolBar) {
        removeToolBar(m_toolBar);
        m_toolBar->deleteLater();   // takes the old connection label with it
    }
    for (QAction *action : oldActions)
        action->deleteLater();
    m_toolBar = initToolBar();
    addToolBar(m_toolBar);
    m_toolBar->show();

    // Status bar: the device's items again, with names in the new language.
    const QList<QWidget *> widgets =
        ui->statusbar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *widget : widgets) {
        if (qobject_cast<QSizeGrip *>(widget))
            continue;
        ui->statusbar->removeWidget(widget);
        widget->hide();
        widget->deleteLater();
    }
    m_statusLabel = new QLabel(QStringLiteral("通信状态："), this);
    ui->statusbar->addWidget(m_statusLabel, 0);
    PublicInfo::m_device->initStatusBar(ui->statusbar);

    m_leftMenu->retranslateMenu();
}

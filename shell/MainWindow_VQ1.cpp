#include "MainWindow_VQ1.h"
#include "ui_MainWindow_VQ1.h"

#include "DeviceBase.h"
#include "DriverForm.h"
#include "LeftMenuWidget.h"
#include "ParamsView.h"
#include "PublicInfo.h"
#include "ScopeForm.h"
#include "SerialSetting.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QLabel>
#include <QMdiSubWindow>
#include <QShowEvent>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

const char kGreen[] = "background-color: rgb(170, 255, 127);";
const char kYellow[] = "background-color: rgb(255, 255, 0);";
const char kGrey[] = "background-color: rgb(210, 210, 210);";

} // namespace

MainWindow_VQ1::MainWindow_VQ1(QWidget *parent)
    : MainWindow_Ex(parent)
    , ui(new Ui::MainWindow_VQ1)
{
    ui->setupUi(this);
    qDebug() << "1920x1200" << "real size" << size();
    setWindowTitle(tr("驱动器调试软件"));

    qDebug() << "initLeftWidget";
    m_toolBar = initToolBar();
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    qDebug() << "initLeftWidget";

    connect(PublicInfo::m_device, SIGNAL(send_status(bool)), this, SLOT(recv_status(bool)));
    ui->mdiArea->setViewMode(QMdiArea::TabbedView);

    initLeftWidget();
    initSubWindow();

    m_statusLabel = new QLabel(tr("通信状态："), this);
    ui->statusbar->addWidget(m_statusLabel, 0);
    qDebug() << "MainWindow_VQ1" << 1;
    PublicInfo::m_device->initStatusBar(ui->statusbar);
    qDebug() << "MainWindow_VQ1" << 2;

    auto *timer = new QTimer(this);
    connect(timer, SIGNAL(timeout()), this, SLOT(updateStatus()));
    timer->start(1000);
}

MainWindow_VQ1::~MainWindow_VQ1()
{
    releaseRetired();
    delete ui;
}

QToolBar *MainWindow_VQ1::initToolBar()
{
    auto *toolBar = new QToolBar();
    m_actionConnect = new QAction(tr("连接"), this);
    m_actionDisconnect = new QAction(tr("断开"), this);
    m_actionReadflash = new QAction(tr("读取掉电参数"), this);
    m_actionSaveflash = new QAction(tr("保存掉电参数"), this);
    m_actionResetflash = new QAction(tr("恢复出厂设置"), this);

    readSerialSettings();
    qDebug() << "read ini config file1" << m_portName << m_baudrate << m_slaveId;
    m_connectLabel = new QLabel(tr("%1 未连接").arg(m_portName), this);

    toolBar->addAction(m_actionConnect);
    toolBar->addAction(m_actionDisconnect);
    toolBar->addWidget(m_connectLabel);
    toolBar->addAction(m_actionReadflash);
    toolBar->addAction(m_actionSaveflash);
    toolBar->addAction(m_actionResetflash);

    connect(m_actionConnect, SIGNAL(triggered(bool)), this, SLOT(triggered_Connect(bool)));
    connect(m_actionDisconnect, SIGNAL(triggered(bool)), this, SLOT(triggered_Disconnect(bool)));
    connect(m_actionReadflash, SIGNAL(triggered(bool)), this, SLOT(triggered_readflash(bool)));
    connect(m_actionSaveflash, SIGNAL(triggered(bool)), this, SLOT(triggered_saveflash(bool)));
    connect(m_actionResetflash, SIGNAL(triggered(bool)), this, SLOT(triggered_resetflash(bool)));
    return toolBar;
}

void MainWindow_VQ1::initLeftWidget()
{
    m_leftMenu = new LeftMenuWidget();
    m_leftMenu->initMenuVQ1();
    connect(m_leftMenu, SIGNAL(send(Node)), this, SLOT(accepted(Node)));
    ui->verticalLayout->addWidget(m_leftMenu, 0);
}

void MainWindow_VQ1::initSubWindow()
{
    m_serialSetting = new SerialSetting(this);
    m_driverForm = new DriverForm(this);
    m_paramsView = new ParamsView(this);
    connect(m_serialSetting, SIGNAL(send_finished(QString)), this, SLOT(recv_finished(QString)));

    addPage(ui->mdiArea, m_serialSetting);
    addPage(ui->mdiArea, m_driverForm);
    addPage(ui->mdiArea, m_paramsView);
}

void MainWindow_VQ1::accepted(Node node)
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
    case Node::MotionPage:
        if (node.m_id == 0)
            activatePage(ui->mdiArea, Node::MotionPage); // this window has no such page
        break;
    default:
        break;
    }
}

void MainWindow_VQ1::updateStatus()
{
    DeviceBase *device = PublicInfo::m_device;
    device->updateStatus();
    m_leftMenu->updateStatus(device->m_driverstatus);
    const bool replied = device->connectState();

    if (device->m_connected && replied) {
        m_statusLabel->setText(tr("通信状态：正常"));
        m_statusLabel->setStyleSheet(QLatin1String(kGreen));
    } else if (device->m_connected) {
        m_statusLabel->setText(tr("通信状态：异常"));
        m_statusLabel->setStyleSheet(QLatin1String(kYellow));
    } else {
        m_statusLabel->setText(tr("通信状态：未连接"));
        m_statusLabel->setStyleSheet(QLatin1String(kGrey));
    }
}

void MainWindow_VQ1::showEvent(QShowEvent *event)
{
    MainWindow_Ex::showEvent(event);
    retranslateUi();
}

void MainWindow_VQ1::on_action_triggered()
{
    // The oscilloscope window has no parent and lives until the program
    // ends; closing it only hides it. The entry is hidden and disabled.
    ScopeForm *scope = new ScopeForm(nullptr);
    scope->show();
}

void MainWindow_VQ1::on_actionChinese_triggered()
{
    PublicInfo::m_device->languageText = QStringLiteral("cn");
    PublicInfo::m_device->saveLanguage();
    ui->actionChinese->setChecked(true);
    ui->actionEnglish->setChecked(false);
    retranslateUi();
}

void MainWindow_VQ1::on_actionEnglish_triggered()
{
    PublicInfo::m_device->languageText = QStringLiteral("en");
    PublicInfo::m_device->saveLanguage();
    ui->actionChinese->setChecked(false);
    ui->actionEnglish->setChecked(true);
    retranslateUi();
}

void MainWindow_VQ1::retire(QObject *object)
{
    if (object)
        m_retired.append(object);
}

void MainWindow_VQ1::releaseRetired()
{
    const QList<QPointer<QObject>> retired = m_retired;
    m_retired.clear();
    for (const QPointer<QObject> &object : retired)
        delete object.data();
}

void MainWindow_VQ1::retranslateUi()
{
    DeviceBase *device = PublicInfo::m_device;
    const bool chinese = device->languageText == QLatin1String("cn");
    ui->actionChinese->setChecked(chinese);
    ui->actionEnglish->setChecked(!chinese);

    ui->retranslateUi(this);
    m_driverForm->retranslateUi();
    m_paramsView->retranslateUi();
    m_serialSetting->retranslateUi();
    qDebug() << "on_action_triggered";
    device->initDeviceNode();

    // New tool bar: new actions and a connection label without colour.
    QObject *const oldActions[] = {m_actionConnect, m_actionDisconnect, m_actionReadflash,
                                   m_actionSaveflash, m_actionResetflash};
    if (m_toolBar) {
        removeToolBar(m_toolBar);
        retire(m_toolBar); // takes the old connection label with it
    }
    for (QObject *action : oldActions)
        retire(action);
    m_toolBar = initToolBar();
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_toolBar->show();

    // New status bar: every widget in it goes, the size grip excepted.
    const QList<QWidget *> widgets =
        ui->statusbar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *widget : widgets) {
        if (qobject_cast<QSizeGrip *>(widget))
            continue;
        ui->statusbar->removeWidget(widget);
        widget->hide();
        retire(widget);
    }
    m_statusLabel = new QLabel(tr("通信状态："), this);
    ui->statusbar->addWidget(m_statusLabel, 0);
    qDebug() << "MainWindow_VQ1" << 1;
    device->initStatusBar(ui->statusbar);
    qDebug() << "MainWindow_VQ1" << 2;

    m_leftMenu->retranslateMenu();

    // A tool-bar command may still be running under its result box (a show
    // event can arrive while the box is open); its action must outlive it.
    if (!QApplication::activeModalWidget())
        releaseRetired();
}

#include "MainWindow_VQR.h"
#include "ui_MainWindow_VQR.h"

#include "DeviceBase.h"
#include "DriverForm.h"
#include "FormHomingControl.h"
#include "FormIOControl.h"
#include "FormMotionControl.h"
#include "LeftMenuWidget.h"
#include "ParamsView.h"
#include "PublicInfo.h"
#include "SegmentsForm.h"
#include "SerialSetting.h"
#include "SlotsByNameFilter.h"

#include <QAction>
#include <QDebug>
#include <QLabel>
#include <QMdiSubWindow>
#include <QShowEvent>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

MainWindow_VQR::MainWindow_VQR(QWidget *parent)
    : MainWindow_Ex(parent)
    , ui(new Ui::MainWindow_VQR)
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

    qDebug() << "initLeftWidget 1";
    m_toolBar = initToolBar();
    addToolBar(m_toolBar);
    qDebug() << "initLeftWidget 2";

    connect(PublicInfo::m_device, SIGNAL(send_status(bool)), this, SLOT(recv_status(bool)));
    ui->mdiArea->setViewMode(QMdiArea::TabbedView);

    initLeftWidget();
    initSubWindow();

    // Nothing changes this label afterwards in this window.
    m_statusLabel = new QLabel(QStringLiteral("通信状态："), this);
    ui->statusbar->addWidget(m_statusLabel, 0);
    qDebug() << "MainWindow_VQR" << 1;
    PublicInfo::m_device->initStatusBar(ui->statusbar);
    qDebug() << "MainWindow_VQR" << 2;

    auto *timer = new QTimer(this);
    connect(timer, SIGNAL(timeout()), this, SLOT(updateStatus()));
    timer->start(1000);
}

MainWindow_VQR::~MainWindow_VQR()
{
    delete ui;
}

QToolBar *MainWindow_VQR::initToolBar()
{
    auto *toolBar = new QToolBar();
    m_actionConnect = new QAction(tr("连接"), this);
    m_actionDisconnect = new QAction(tr("断开"), this);
    auto *clearPos = new QAction(tr("清除位置"), this);
    auto *clearAlm = new QAction(tr("清除报警"), this);
    m_actionReadflash = new QAction(tr("读取掉电参数"), this);
    m_actionSaveflash = new QAction(tr("保存掉电参数"), this);
    m_actionResetflash = new QAction(tr("恢复出厂设置"), this);
    m_toolActions = {m_actionConnect, m_actionDisconnect, clearPos, clearAlm,
                     m_actionReadflash, m_actionSaveflash, m_actionResetflash};

    qDebug() << "initToolBar 1";
    readSerialSettings();
    qDebug() << "read ini config file1" << m_portName << m_baudrate << m_slaveId;
    m_connectLabel = new QLabel(tr("%1 未连接").arg(m_portName), this);
    qDebug() << "initToolBar 2";

    toolBar->addAction(m_actionConnect);
    toolBar->addAction(m_actionDisconnect);
    toolBar->addWidget(m_connectLabel);
    toolBar->addAction(clearPos);
    toolBar->addAction(clearAlm);
    toolBar->addAction(m_actionReadflash);
    toolBar->addAction(m_actionSaveflash);
    toolBar->addAction(m_actionResetflash);
    qDebug() << "initToolBar 3";

    connect(m_actionConnect, SIGNAL(triggered(bool)), this, SLOT(triggered_Connect(bool)));
    connect(m_actionDisconnect, SIGNAL(triggered(bool)), this, SLOT(triggered_Disconnect(bool)));
    connect(clearPos, SIGNAL(triggered(bool)), this, SLOT(triggered_clearpos(bool)));
    connect(clearAlm, SIGNAL(triggered(bool)), this, SLOT(triggered_clearalm(bool)));
    connect(m_actionReadflash, SIGNAL(triggered(bool)), this, SLOT(triggered_readflash(bool)));
    connect(m_actionSaveflash, SIGNAL(triggered(bool)), this, SLOT(triggered_saveflash(bool)));
    connect(m_actionResetflash, SIGNAL(triggered(bool)), this, SLOT(triggered_resetflash(bool)));
    qDebug() << "initToolBar 4";
    return toolBar;
}

void MainWindow_VQR::initLeftWidget()
{
    m_leftMenu = new LeftMenuWidget();
    m_leftMenu->initMenuVQR();
    connect(m_leftMenu, SIGNAL(send(Node)), this, SLOT(accepted(Node)));
    ui->verticalLayout->addWidget(m_leftMenu);
    qDebug() << "initLeftWidget";
}

QMdiSubWindow *MainWindow_VQR::addControlPage(FormControl *page)
{
    QMdiSubWindow *subWindow = addPage(ui->mdiArea, page);
    // The page refreshes itself from the drive when it comes to the front.
    connect(subWindow, SIGNAL(aboutToActivate()), page, SLOT(updateActivated()));
    return subWindow;
}

void MainWindow_VQR::initSubWindow()
{
    m_serialSetting = new SerialSetting(this);
    connect(m_serialSetting, SIGNAL(send_finished(QString)), this, SLOT(recv_finished(QString)));
    addPage(ui->mdiArea, m_serialSetting);
    m_driverForm = new DriverForm(this);
    addPage(ui->mdiArea, m_driverForm);
    m_paramsView = new ParamsView(this);
    addPage(ui->mdiArea, m_paramsView);

    addControlPage(new FormMotionControl(this));
    addControlPage(new FormHomingControl(this));
    addControlPage(new FormIOControl(this));

    m_segmentsForm = new SegmentsForm(this);
    addControlPage(m_segmentsForm);
}

void MainWindow_VQR::accepted(Node node)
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
    case Node::HomingPage:
    case Node::IoPage:
    case Node::SegmentsPage:
        if (node.m_id == 0)
            activatePage(ui->mdiArea, node.m_type);
        break;
    default:
        break;
    }
}

void MainWindow_VQR::updateStatus()
{
    DeviceBase *device = PublicInfo::m_device;
    // The lamps show the status word of the previous decoding.
    m_leftMenu->updateStatus(device->m_driverstatus);
    device->updateStatus();
}

void MainWindow_VQR::showEvent(QShowEvent *event)
{
    MainWindow_Ex::showEvent(event);
    if (!m_shownOnce) {
        // The window is built before start-up installs the catalogue of the
        // stored language; the first show puts that language on screen.
        m_shownOnce = true;
        applyLanguage("showEvent retranslate");
    }
    activatePage(ui->mdiArea, Node::SerialPage);
    qDebug() << "showEvent";
}

void MainWindow_VQR::on_action_triggered()
{
    switchLanguage(QStringLiteral("cn"));
}

void MainWindow_VQR::on_actionEnglish_triggered()
{
    switchLanguage(QStringLiteral("en"));
}

void MainWindow_VQR::switchLanguage(const QString &language)
{
    DeviceBase *device = PublicInfo::m_device;
    device->languageText = language;
    device->saveLanguage();   // stores the choice and reloads the installed catalogue
    applyLanguage(language == QLatin1String("cn") ? "on_action_triggered"
                                                  : "on_actionEnglish_triggered");
}

void MainWindow_VQR::applyLanguage(const char *tag)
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
    retranslateUi();
}

void MainWindow_VQR::retranslateUi()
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

    for (QMdiSubWindow *subWindow : qAsConst(m_subWindows)) {
        QWidget *page = subWindow->widget();
        if (auto *motion = qobject_cast<FormMotionControl *>(page))
            motion->retranslateUi();
        else if (auto *homing = qobject_cast<FormHomingControl *>(page))
            homing->retranslateUi();
        else if (auto *io = qobject_cast<FormIOControl *>(page))
            io->retranslateUi();
        else if (auto *segments = qobject_cast<SegmentsForm *>(page))
            segments->retranslateUi();
    }
}

void MainWindow_VQR::on_mdiArea_subWindowActivated(QMdiSubWindow *arg1)
{
    Q_UNUSED(arg1)
}

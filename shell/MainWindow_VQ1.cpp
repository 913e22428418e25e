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
#include <QShowEvent>
#include <QToolBar>

namespace {
// The frame builds these in this window's translation context (familyTr);
// listed here so that the translation tools find them in this context too.
[[maybe_unused]] const char *const kFrameTexts[] = {
    QT_TRANSLATE_NOOP("MainWindow_VQ1", "驱动器调试软件"),
    QT_TRANSLATE_NOOP("MainWindow_VQ1", "连接"),
    QT_TRANSLATE_NOOP("MainWindow_VQ1", "断开"),
    QT_TRANSLATE_NOOP("MainWindow_VQ1", "读取掉电参数"),
    QT_TRANSLATE_NOOP("MainWindow_VQ1", "保存掉电参数"),
    QT_TRANSLATE_NOOP("MainWindow_VQ1", "恢复出厂设置"),
    QT_TRANSLATE_NOOP("MainWindow_VQ1", "%1 未连接"),
    QT_TRANSLATE_NOOP("MainWindow_VQ1", "通信状态：正常"),
    QT_TRANSLATE_NOOP("MainWindow_VQ1", "通信状态：异常"),
    QT_TRANSLATE_NOOP("MainWindow_VQ1", "通信状态：未连接"),
};
} // namespace


MainWindow_VQ1::MainWindow_VQ1(QWidget *parent)
    : MainWindow_Ex(parent)
    , ui(new Ui::MainWindow_VQ1)
{
    ui->setupUi(this);
    m_toolBar = buildFrame(ui->mdiArea, ui->statusbar, "initLeftWidget", "initLeftWidget",
                           "MainWindow_VQ1");
}

MainWindow_VQ1::~MainWindow_VQ1()
{
    releaseRetired();
    delete ui;
}

QToolBar *MainWindow_VQ1::initToolBar()
{
    auto *toolBar = new QToolBar();
    createConnectActions();
    createFlashActions();
    createConnectLabel();
    fillToolBar(toolBar);
    connectCommandActions();
    return toolBar;
}

void MainWindow_VQ1::initLeftWidget()
{
    addLeftMenu(ui->verticalLayout, &LeftMenuWidget::initMenuVQ1);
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
    if (showCommonPage(ui->mdiArea, node))
        return;
    switch (node.m_type) {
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
    showCommState();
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
    storeLanguage(QStringLiteral("cn"));
    ui->actionChinese->setChecked(true);
    ui->actionEnglish->setChecked(false);
    retranslateUi();
}

void MainWindow_VQ1::on_actionEnglish_triggered()
{
    storeLanguage(QStringLiteral("en"));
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
    showLanguageChecks(ui->actionChinese, ui->actionEnglish);
    ui->retranslateUi(this);
    retranslatePages("on_action_triggered");

    // New tool bar (new actions, a connection label without colour) and new
    // status bar: every widget in it goes, the size grip excepted. What they
    // replace is kept until no command runs.
    const Release keep = [this](QObject *object) { retire(object); };
    m_toolBar = replaceToolBar(m_toolBar, commandActions(), keep);
    clearStatusBar(ui->statusbar, keep);
    addStatusItems(ui->statusbar, "MainWindow_VQ1");

    m_leftMenu->retranslateMenu();

    // A slot of what is replaced may still be on the stack under a modal
    // dialog's loop (a show event can arrive while one is open): it goes at
    // the next rebuild then. Result boxes hold nothing back: they block no
    // slot.
    if (!QApplication::activeModalWidget())
        releaseRetired();
}

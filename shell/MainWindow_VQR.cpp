#include "MainWindow_VQR.h"
#include "ui_MainWindow_VQR.h"

#include "DeviceBase.h"
#include "FormHomingControl.h"
#include "FormIOControl.h"
#include "FormMotionControl.h"
#include "LeftMenuWidget.h"
#include "PublicInfo.h"
#include "SegmentsForm.h"
#include "SlotsByNameFilter.h"

#include <QAction>
#include <QDebug>
#include <QMdiSubWindow>
#include <QShowEvent>
#include <QTabBar>
#include <QToolBar>

namespace {
// The frame builds these in this window's translation context (familyTr);
// listed here so that the translation tools find them in this context too.
[[maybe_unused]] const char *const kFrameTexts[] = {
    QT_TRANSLATE_NOOP("MainWindow_VQR", "驱动器调试软件"),
    QT_TRANSLATE_NOOP("MainWindow_VQR", "连接"),
    QT_TRANSLATE_NOOP("MainWindow_VQR", "断开"),
    QT_TRANSLATE_NOOP("MainWindow_VQR", "读取掉电参数"),
    QT_TRANSLATE_NOOP("MainWindow_VQR", "保存掉电参数"),
    QT_TRANSLATE_NOOP("MainWindow_VQR", "恢复出厂设置"),
    QT_TRANSLATE_NOOP("MainWindow_VQR", "%1 未连接"),
    QT_TRANSLATE_NOOP("MainWindow_VQR", "通信状态：正常"),
    QT_TRANSLATE_NOOP("MainWindow_VQR", "通信状态：异常"),
    QT_TRANSLATE_NOOP("MainWindow_VQR", "通信状态：未连接"),
};
} // namespace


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
    m_toolBar = buildFrame(ui->mdiArea, ui->statusbar, "initLeftWidget 1", "initLeftWidget 2",
                           "MainWindow_VQR");
    fitTabs();
}

void MainWindow_VQR::fitTabs()
{
    // Seven pages: where the area is too narrow for their whole titles (in
    // English) the tabs share it, eliding their titles, rather than hide
    // some behind scroll arrows; the whole title is the tooltip.
    auto *tabs = ui->mdiArea->findChild<QTabBar *>();
    if (!tabs)
        return;
    tabs->setElideMode(Qt::ElideRight);
    tabs->setUsesScrollButtons(false);
    for (int i = 0; i < tabs->count(); ++i)
        tabs->setTabToolTip(i, tabs->tabText(i));
}

MainWindow_VQR::~MainWindow_VQR()
{
    delete ui;
}

QToolBar *MainWindow_VQR::initToolBar()
{
    auto *toolBar = new QToolBar();
    createConnectActions();
    auto *clearPos = new QAction(tr("清除位置"), this);
    auto *clearAlm = new QAction(tr("清除报警"), this);
    createFlashActions();
    m_toolActions = {m_actionConnect, m_actionDisconnect, clearPos, clearAlm,
                     m_actionReadflash, m_actionSaveflash, m_actionResetflash};

    qDebug() << "initToolBar 1";
    createConnectLabel();
    qDebug() << "initToolBar 2";

    fillToolBar(toolBar, {clearPos, clearAlm});
    qDebug() << "initToolBar 3";

    connectCommandActions();
    connect(clearPos, SIGNAL(triggered(bool)), this, SLOT(triggered_clearpos(bool)));
    connect(clearAlm, SIGNAL(triggered(bool)), this, SLOT(triggered_clearalm(bool)));
    qDebug() << "initToolBar 4";
    return toolBar;
}

void MainWindow_VQR::initLeftWidget()
{
    addLeftMenu(ui->verticalLayout, &LeftMenuWidget::initMenuVQR);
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
    addCommonPages(ui->mdiArea);

    addControlPage(new FormMotionControl(this));
    addControlPage(new FormHomingControl(this));
    addControlPage(new FormIOControl(this));

    m_segmentsForm = new SegmentsForm(this);
    addControlPage(m_segmentsForm);
}

void MainWindow_VQR::accepted(Node node)
{
    qDebug() << "accepted" << "node.m_name" << node.m_name;
    if (showCommonPage(ui->mdiArea, node))
        return;
    switch (node.m_type) {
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
    showCommState();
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
    storeLanguage(QStringLiteral("cn"));
    applyLanguage("on_action_triggered");
}

void MainWindow_VQR::on_actionEnglish_triggered()
{
    storeLanguage(QStringLiteral("en"));
    applyLanguage("on_actionEnglish_triggered");
}

void MainWindow_VQR::applyLanguage(const char *tag)
{
    showLanguageChecks(ui->actionChinese, ui->actionEnglish);
    ui->retranslateUi(this);
    retranslatePages(tag);
    retranslateUi();
    fitTabs();
}

void MainWindow_VQR::retranslateUi()
{
    // Tool bar: new actions and a connection label without colour, the
    // serial settings read again. Status bar: the device's items again,
    // with names in the new language.
    m_toolBar = replaceToolBar(m_toolBar, m_toolActions, releaseLater);
    clearStatusBar(ui->statusbar, releaseLater);
    addStatusItems(ui->statusbar);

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

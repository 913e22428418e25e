#include "MainWindow_WHD.h"
#include "ui_MainWindow_WHD.h"

#include "CommandReport.h"
#include "DeviceBase.h"
#include "LeftMenuWidget.h"
#include "PublicInfo.h"
#include "SlotsByNameFilter.h"

#include <QAction>
#include <QDebug>
#include <QShowEvent>
#include <QToolBar>

namespace {
// The frame builds these in this window's translation context (familyTr);
// listed here so that the translation tools find them in this context too.
[[maybe_unused]] const char *const kFrameTexts[] = {
    QT_TRANSLATE_NOOP("MainWindow_WHD", "驱动器调试软件"),
    QT_TRANSLATE_NOOP("MainWindow_WHD", "连接"),
    QT_TRANSLATE_NOOP("MainWindow_WHD", "断开"),
    QT_TRANSLATE_NOOP("MainWindow_WHD", "读取掉电参数"),
    QT_TRANSLATE_NOOP("MainWindow_WHD", "保存掉电参数"),
    QT_TRANSLATE_NOOP("MainWindow_WHD", "恢复出厂设置"),
    QT_TRANSLATE_NOOP("MainWindow_WHD", "%1 未连接"),
    QT_TRANSLATE_NOOP("MainWindow_WHD", "通信状态：正常"),
    QT_TRANSLATE_NOOP("MainWindow_WHD", "通信状态：异常"),
    QT_TRANSLATE_NOOP("MainWindow_WHD", "通信状态：未连接"),
};
} // namespace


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
    m_toolBar = buildFrame(ui->mdiArea, ui->statusbar, "initLeftWidget", "initLeftWidget",
                           "MainWindow_WHD");
}

MainWindow_WHD::~MainWindow_WHD()
{
    delete ui;
}

QToolBar *MainWindow_WHD::initToolBar()
{
    qDebug() << "initToolBar";
    auto *toolBar = new QToolBar();
    createConnectActions();
    createFlashActions();
    m_toolActions = commandActions();
    qDebug() << "initToolBar";

    createConnectLabel();

    fillToolBar(toolBar);
    qDebug() << "initToolBar";

    connectCommandActions();
    qDebug() << "initToolBar";
    return toolBar;
}

void MainWindow_WHD::initLeftWidget()
{
    addLeftMenu(ui->verticalLayout, &LeftMenuWidget::initMenuWHD);
    qDebug() << "initLeftWidget";
}

void MainWindow_WHD::initSubWindow()
{
    addCommonPages(ui->mdiArea);
}

void MainWindow_WHD::accepted(Node node)
{
    qDebug() << "accepted" << "node.m_name" << node.m_name;
    if (showCommonPage(ui->mdiArea, node))
        return;
    switch (node.m_type) {
    case Node::SegmentsPage:
        if (node.m_id == 0) {
            // The family's own wording, in every language.
            CommandReport::show(
                this, [] { return QStringLiteral("提示"); }, [] { return QStringLiteral("多段参数功能未实现"); },
                CommandReport::Text(), QStringLiteral("segments"));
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
    showCommState();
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
    storeLanguage(QStringLiteral("cn"));
    applyLanguage("on_action_triggered", "on_action_triggered 1");
}

void MainWindow_WHD::on_actionEnglish_triggered()
{
    storeLanguage(QStringLiteral("en"));
    applyLanguage("on_actionEnglish_triggered", "on_action_triggered 2");
}

void MainWindow_WHD::applyLanguage(const char *tag, const char *doneTag)
{
    showLanguageChecks(ui->actionChinese, ui->actionEnglish);
    ui->retranslateUi(this);
    retranslatePages(tag);
    qDebug() << doneTag;
    retranslateUi();
}

void MainWindow_WHD::retranslateUi()
{
    // Tool bar: new actions and a connection label without colour, the
    // serial settings read again. Status bar: the device's items again,
    // with names in the new language.
    m_toolBar = replaceToolBar(m_toolBar, m_toolActions, releaseLater);
    clearStatusBar(ui->statusbar, releaseLater);
    addStatusItems(ui->statusbar);

    m_leftMenu->retranslateMenu();
}

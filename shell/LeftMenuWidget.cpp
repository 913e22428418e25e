/*
 * Builds the navigation column once per drive family: each initMenu call first builds the tree
 * from PublicInfo::m_device's root node, then adds that family's panels below it. The panel
 * pointers it keeps let retranslateMenu and updateStatus reach only what was built, and tree
 * selections are passed on through send.
 */
#include "LeftMenuWidget.h"
#include "ui_LeftMenuWidget.h"

#include "DeviceBase.h"
#include "FaultWidget.h"
#include "MotionWidget.h"
#include "PublicInfo.h"
#include "StatusWidget.h"
#include "TreeView.h"

#include <QSpacerItem>

LeftMenuWidget::LeftMenuWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::LeftMenuWidget)
{
    ui->setupUi(this);
}

LeftMenuWidget::~LeftMenuWidget()
{
    delete ui;
}

void LeftMenuWidget::initTree()
{
    DeviceBase *device = PublicInfo::m_device;
    if (device)
        device->initDeviceNode();
    m_treeView = new TreeView();
    // With no device the tree is built from an empty Node.
    m_treeView->initTreeNode(device ? device->m_rootNode : Node());
    connect(m_treeView, SIGNAL(send(Node)), this, SLOT(accepted(Node)));
    ui->verticalLayout->addWidget(m_treeView);
}

void LeftMenuWidget::addSpacer()
{
    ui->verticalLayout->addItem(
        new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void LeftMenuWidget::initMenuVQ1()
{
    initTree();
    // The jog panel hides itself and stays hidden in the column.
    m_motionWidget = new MotionWidget();
    ui->verticalLayout->addWidget(m_motionWidget);
    m_faultWidget = new FaultWidget();
    ui->verticalLayout->addWidget(m_faultWidget);
}

void LeftMenuWidget::initMenuVQR()
{
    initTree();
    // The expanding spacer takes the column's spare height, so the panel added after it sits at
    // the bottom.
    addSpacer();
    m_statusWidget = new StatusWidget();
    ui->verticalLayout->addWidget(m_statusWidget);
}

void LeftMenuWidget::initMenuWHD()
{
    initTree();
    addSpacer();
    m_faultWidget = new FaultWidget();
    m_faultWidget->setDeviceType(QStringLiteral("WHD"));
    ui->verticalLayout->addWidget(m_faultWidget);
}

void LeftMenuWidget::retranslateMenu()
{
    DeviceBase *device = PublicInfo::m_device;
    // The device's nodes are rebuilt first, so the tree is refilled with names in the new
    // language.
    if (device)
        device->initDeviceNode();
    if (m_treeView)
        m_treeView->initTreeNode(device ? device->m_rootNode : Node());
    if (m_motionWidget)
        m_motionWidget->retranslateUi();
    if (m_faultWidget)
        m_faultWidget->retranslateUi();
    if (m_statusWidget)
        m_statusWidget->retranslateUi();
}

void LeftMenuWidget::updateStatus(int status)
{
    // VQ1 and WHD build a fault panel and VQR a status panel; the null checks skip whichever panel
    // the family lacks.
    if (m_faultWidget)
        m_faultWidget->updateStatus(status);
    if (m_statusWidget)
        m_statusWidget->updateStatus(status);
}

void LeftMenuWidget::accepted(Node node)
{
    emit send(node);
}

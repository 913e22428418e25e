#include "TreeNode.h"
#include "ui_TreeNode.h"

#include "ChildNode.h"

#include <QDebug>
#include <QShowEvent>

namespace {

// Group titles of the closed-loop catalogues (which have no group G05), used
// to re-label the child buttons in order.
const char *const kGroupTitles[] = {
    QT_TRANSLATE_NOOP("TreeNode", "G00 基础参数"),
    QT_TRANSLATE_NOOP("TreeNode", "G01 功能参数"),
    QT_TRANSLATE_NOOP("TreeNode", "G02 输入输出配置"),
    QT_TRANSLATE_NOOP("TreeNode", "G03 滤波参数"),
    QT_TRANSLATE_NOOP("TreeNode", "G04 电流参数"),
    QT_TRANSLATE_NOOP("TreeNode", "G06 位置环"),
    QT_TRANSLATE_NOOP("TreeNode", "G07 速度环"),
    QT_TRANSLATE_NOOP("TreeNode", "G08 电流环"),
    QT_TRANSLATE_NOOP("TreeNode", "G09 JOG模式"),
};

} // namespace

TreeNode::TreeNode(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::TreeNode)
{
    ui->setupUi(this);
}

TreeNode::~TreeNode()
{
    delete ui;
}

void TreeNode::initTreeNode(Node node)
{
    m_node = node;
    // A name is shown as it is: an "&" in it is no mnemonic.
    ui->pushButton->setText(QString(m_node.m_name).replace(QLatin1Char('&'), QLatin1String("&&")));
    m_childCount = m_node.m_children.count();

    int sum = 0;
    for (const Node &child : qAsConst(m_node.m_children)) {
        auto *childNode = new ChildNode();
        childNode->initChildNode(child);
        sum += childNode->height();
        ui->verticalLayout->addWidget(childNode);
        m_childNodes.append(childNode);
        connect(childNode, SIGNAL(send(Node)), this, SLOT(accepted(Node)));
    }

    // The button row is 36 pixels (30 plus the 3-pixel margins); the child
    // area adds its spacing and margins.
    if (m_childCount == 0)
        m_expandedHeight = m_collapsedHeight;
    else if (m_childCount == 1)
        m_expandedHeight = sum + m_collapsedHeight + 8;
    else
        m_expandedHeight = sum + 2 * m_childCount + m_collapsedHeight + 8;
}

void TreeNode::accepted(Node node)
{
    emit send(node);
}

void TreeNode::retranslateUi(QString str)
{
    Q_UNUSED(str)
    qDebug() << "void TreeNode::retranslateUi(QString str)";
    const int n = int(sizeof(kGroupTitles) / sizeof(kGroupTitles[0]));
    for (int i = 0; i < m_childNodes.count() && i < n; ++i)
        m_childNodes.at(i)->retranslateUi(tr(kGroupTitles[i]));
}

void TreeNode::on_pushButton_clicked()
{
    emit send(m_node);
}

void TreeNode::alterExpandState()
{
    if (m_isExpanded) {
        m_isExpanded = false;
        setFixedHeight(m_collapsedHeight);
        ui->verticalWidget->hide();
    } else if (m_childCount != 0) {
        m_isExpanded = true;
        setFixedHeight(m_expandedHeight);
        ui->verticalWidget->show();
    }
}

void TreeNode::showEvent(QShowEvent *event)
{
    // Toggling twice settles every show on the same picture: entries with
    // children open, entries without children closed.
    Q_UNUSED(event)
    alterExpandState();
    alterExpandState();
}

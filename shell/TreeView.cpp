/*
 * Builds the navigation column from a root node: one TreeNode per child, stacked in a fresh
 * vertical layout, with an expanding spacer below that keeps them at the top. Clicks travel up as
 * send(Node) from each TreeNode to accepted, which emits them again. retranslateUi hands the
 * language change to every TreeNode.
 */
#include "TreeView.h"
#include "ui_TreeView.h"

#include "TreeNode.h"

#include <QDebug>
#include <QSpacerItem>
#include <QVBoxLayout>

TreeView::TreeView(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::TreeView)
{
    ui->setupUi(this);
}

TreeView::~TreeView()
{
    delete ui;
}

void TreeView::initTreeNode(Node root)
{
    qDebug() << "TreeView::initTreeNode 0";
    // A rebuild (language change) replaces the whole tree, so only one is shown.
    qDeleteAll(m_treeNodes);
    m_treeNodes.clear();

    qDebug() << "TreeView::initTreeNode 1";
    // The layout is taken out of the grid before it is deleted, and a new one goes into cell 0,0.
    // Swapping the whole layout discards the previous spacer, so a rebuild ends with exactly one
    // spacer, below the entries.
    ui->gridLayout->removeItem(ui->verticalLayout);
    delete ui->verticalLayout; // takes the old spacer with it
    ui->verticalLayout = new QVBoxLayout();
    ui->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui->gridLayout->addLayout(ui->verticalLayout, 0, 0);

    qDebug() << "TreeView::initTreeNode 2";
    for (int i = 0; i < root.m_children.count(); ++i) {
        const Node &child = root.m_children.at(i);
        qDebug() << "TreeView::initTreeNode" << i;
        qDebug() << "node.m_name" << child.m_name;
        // Created without a parent; adding it to the layout reparents it to this view, which is
        // why qDeleteAll above must run before a rebuild.
        auto *treeNode = new TreeNode();
        treeNode->initTreeNode(child);
        ui->verticalLayout->addWidget(treeNode);
        connect(treeNode, SIGNAL(send(Node)), this, SLOT(accepted(Node)));
        m_treeNodes.append(treeNode);
        qDebug() << "node.m_name" << child.m_name;
    }
    ui->verticalLayout->addItem(
        new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

void TreeView::accepted(Node node)
{
    qDebug() << node.m_name;
    emit send(node);
}

void TreeView::retranslateUi()
{
    qDebug() << "retranslateUi m_treeNodes.count() = " << m_treeNodes;
    for (TreeNode *treeNode : qAsConst(m_treeNodes))
        treeNode->retranslateUi(QString());
}

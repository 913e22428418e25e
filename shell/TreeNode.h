#ifndef TREENODE_H
#define TREENODE_H

#include <QList>
#include <QWidget>

#include "Node.h"

class ChildNode;
class QShowEvent;

namespace Ui {
class TreeNode;
}

// One top-level entry of the navigation menu: its own button and, below it,
// an indented area with one ChildNode per child of its node.
class TreeNode : public QWidget
{
    Q_OBJECT

public:
    explicit TreeNode(QWidget *parent = nullptr);
    ~TreeNode() override;

    bool m_isExpanded = true;
    int m_collapsedHeight = 36;
    int m_expandedHeight = 0;
    int m_childCount = 0;
    Node m_node;
    QList<ChildNode *> m_childNodes;

signals:
    void send(Node node);

public slots:
    void initTreeNode(Node node);
    void accepted(Node node);
    void retranslateUi(QString str);

private slots:
    void on_pushButton_clicked();
    void alterExpandState();
    void showEvent(QShowEvent *event) override;

private:
    Ui::TreeNode *ui;
};

#endif // TREENODE_H

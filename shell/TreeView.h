#ifndef TREEVIEW_H
#define TREEVIEW_H

#include <QList>
#include <QWidget>

#include "Node.h"

class TreeNode;

namespace Ui {
class TreeView;
}

// The navigation menu proper: one TreeNode per child of the root node.
class TreeView : public QWidget
{
    Q_OBJECT

public:
    explicit TreeView(QWidget *parent = nullptr);
    ~TreeView() override;

    QList<TreeNode *> m_treeNodes;

signals:
    void send(Node node);

public slots:
    void initTreeNode(Node root);
    void accepted(Node node);
    void retranslateUi();

private:
    Ui::TreeView *ui;
};

#endif // TREEVIEW_H

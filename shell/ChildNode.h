#ifndef CHILDNODE_H
#define CHILDNODE_H

#include <QWidget>

#include "Node.h"

namespace Ui {
class ChildNode;
}

// One second-level entry of the navigation menu: a single button that sends
// the node it stands for.
class ChildNode : public QWidget
{
    Q_OBJECT

public:
    explicit ChildNode(QWidget *parent = nullptr);
    ~ChildNode() override;

    Node m_node;

signals:
    void send(Node node);

public slots:
    void initChildNode(Node node);
    void retranslateUi(QString str);

private slots:
    void on_pushButton_clicked();

private:
    Ui::ChildNode *ui;
};

#endif // CHILDNODE_H

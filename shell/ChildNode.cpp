#include "ChildNode.h"
#include "ui_ChildNode.h"

#include <QDebug>

ChildNode::ChildNode(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ChildNode)
{
    ui->setupUi(this);
}

ChildNode::~ChildNode()
{
    delete ui;
}

void ChildNode::initChildNode(Node node)
{
    m_node = node;
    ui->pushButton->setText(m_node.m_name);
}

void ChildNode::retranslateUi(QString str)
{
    ui->retranslateUi(this);
    ui->pushButton->setText(str);
    qDebug() << "retranslateUi" << str << "ui->pushButton->text()" << ui->pushButton->text();
    update();
}

void ChildNode::on_pushButton_clicked()
{
    emit send(m_node);
}

/*
 * Wraps one navigation node in a button: initChildNode stores the node and labels the button with
 * its name, a click emits send with that stored node, and retranslateUi relabels it.
 */
#include "ChildNode.h"
#include "ui_ChildNode.h"

#include <QDebug>

namespace {

// A name is shown as it is: an "&" in it is no mnemonic.
QString shownAsIs(QString text)
{
    // Each "&" is doubled, so a name like "R&D" becomes "R&&D" and the button shows "R&D" with no
    // underlined shortcut.
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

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
    ui->pushButton->setText(shownAsIs(m_node.m_name));
}

void ChildNode::retranslateUi(QString str)
{
    ui->retranslateUi(this);
    // This comes after the form's own retranslation, so the name passed in is what the button ends
    // up showing.
    ui->pushButton->setText(shownAsIs(str));
    qDebug() << "retranslateUi" << str << "ui->pushButton->text()" << ui->pushButton->text();
    update();
}

void ChildNode::on_pushButton_clicked()
{
    emit send(m_node);
}

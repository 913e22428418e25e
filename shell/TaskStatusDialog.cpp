/*
 * A progress dialog. setMaxValue resets the count and the bar; recvProgress moves the bar and
 * closes the dialog once the count reaches the maximum; the button closes it at any time.
 */
#include "TaskStatusDialog.h"
#include "ui_TaskStatusDialog.h"

TaskStatusDialog::TaskStatusDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TaskStatusDialog)
{
    ui->setupUi(this);
}

TaskStatusDialog::~TaskStatusDialog()
{
    delete ui;
}

void TaskStatusDialog::setMaxValue(int maximum)
{
    m_count = 0;
    m_maxValue = maximum;
    ui->progressBar->setValue(0);
    ui->progressBar->setMaximum(maximum);
}

void TaskStatusDialog::recvProgress(int val)
{
    m_count = val;
    ui->progressBar->setValue(val);
    if (m_count >= m_maxValue)
        close();
}

void TaskStatusDialog::recvParam(ParamMeta meta)
{
    Q_UNUSED(meta);
}

void TaskStatusDialog::on_pushButton_clicked()
{
    close();
}

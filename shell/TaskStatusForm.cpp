/*
 * recvProgress only stores the count, and closes the window once it reaches the maximum given by
 * setMaxValue, which also resets the count to 0.
 */
#include "TaskStatusForm.h"
#include "ui_TaskStatusForm.h"

TaskStatusForm::TaskStatusForm(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::TaskStatusForm)
{
    ui->setupUi(this);
}

TaskStatusForm::~TaskStatusForm()
{
    delete ui;
}

void TaskStatusForm::setMaxValue(int maximum)
{
    m_count = 0;
    m_maxValue = maximum;
}

void TaskStatusForm::recvProgress(int val)
{
    m_count = val;
    if (m_count >= m_maxValue)
        close();
}

void TaskStatusForm::recvParam(ParamMeta meta)
{
    Q_UNUSED(meta);
}

#include "ModbusForm.h"
#include "ui_ModbusForm.h"

#include "DeviceBase.h"
#include "PublicInfo.h"

ModbusForm::ModbusForm(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ModbusForm)
{
    ui->setupUi(this);
    ui->textBrowser->document()->setMaximumBlockCount(MaxLines);
    if (PublicInfo::m_device)
        connect(PublicInfo::m_device, SIGNAL(send_modbus(QString)), this,
                SLOT(recv_modbus(QString)));
}

ModbusForm::~ModbusForm()
{
    delete ui;
}

QString ModbusForm::formatLine(const QDateTime &time, const QString &text)
{
    return QStringLiteral("%1 %2").arg(time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), text);
}

void ModbusForm::recv_modbus(QString text)
{
    ui->textBrowser->append(formatLine(QDateTime::currentDateTime(), text));
}

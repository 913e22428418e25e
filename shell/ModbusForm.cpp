/*
 * Appends each Modbus log line from the shared device to a text browser, prefixed with the local
 * time. The connection to send_modbus is made once, in the constructor. A language change only
 * re-sets the window title.
 */
#include "ModbusForm.h"
#include "ui_ModbusForm.h"

#include "DeviceBase.h"
#include "PublicInfo.h"

#include <QEvent>

ModbusForm::ModbusForm(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ModbusForm)
{
    ui->setupUi(this);
    retranslateUi();
    ui->textBrowser->document()->setMaximumBlockCount(MaxLines);
    // The connection is made only here, so a device set in PublicInfo::m_device after this form is
    // built feeds it no lines.
    if (PublicInfo::m_device)
        connect(PublicInfo::m_device, SIGNAL(send_modbus(QString)), this,
                SLOT(recv_modbus(QString)));
}

ModbusForm::~ModbusForm()
{
    delete ui;
}

void ModbusForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void ModbusForm::retranslateUi()
{
    // The form's only text is its title, which the monitor keeps itself so
    // that it follows the language.
    setWindowTitle(tr("Modbus监控"));
}

QString ModbusForm::formatLine(const QDateTime &time, const QString &text)
{
    return QStringLiteral("%1 %2").arg(time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), text);
}

void ModbusForm::recv_modbus(QString text)
{
    ui->textBrowser->append(formatLine(QDateTime::currentDateTime(), text));
}

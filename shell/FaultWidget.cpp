#include "FaultWidget.h"
#include "ui_FaultWidget.h"

#include "CommandReport.h"
#include "DeviceBase.h"
#include "DriveCommands.h"
#include "PublicInfo.h"

#include <QDebug>

namespace {
const quint16 kAlarmClearRegister = 0x0022;
}

FaultWidget::FaultWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FaultWidget)
{
    ui->setupUi(this);
    m_styleSheets << QStringLiteral("background-color: rgb(115, 115, 115);")
                  << QStringLiteral("background-color: rgb(255, 255, 0);");
}

FaultWidget::~FaultWidget()
{
    delete ui;
}

void FaultWidget::retranslateUi()
{
    ui->retranslateUi(this);
    // The form's texts are the general ones; a brushless panel keeps its own.
    applyDeviceLabels();
}

void FaultWidget::updateStatus(int value)
{
    qDebug() << "FaultWidget::updateStatus" << value;
    QPushButton *const lamps[] = {ui->btnbit_0, ui->btnbit_1, ui->btnbit_2, ui->btnbit_3,
                                  ui->btnbit_4, ui->btnbit_5, ui->btnbit_6, ui->btnbit_7};
    for (int k = 0; k < 8; ++k)
        lamps[k]->setStyleSheet(m_styleSheets.at((value >> k) & 1));
}

void FaultWidget::setDeviceType(QString type)
{
    if (type != QLatin1String("WHD"))
        return;
    m_brushless = true;
    applyDeviceLabels();
    ui->pushButton->hide();
}

void FaultWidget::applyDeviceLabels()
{
    if (!m_brushless)
        return;
    // The brushless drives report Hall and overspeed faults on these bits and
    // have no alarm-clear command.
    ui->btnbit_3->setText(tr("霍尔故障"));
    ui->btnbit_4->setText(tr("超速"));
}

void FaultWidget::on_pushButton_clicked()
{
    // Some drives keep another parameter on this register (the built
    // family's encoder lines): there the command is not sent. The button
    // waits for the answer, so a second click cannot send it twice.
    DeviceBase *device = PublicInfo::m_device;
    ui->pushButton->setEnabled(false);
    device->post(this, [device]() { return DriveCommands::writeRegister(device, kAlarmClearRegister, 1); },
                 [this](DeviceBase::WriteOutcome outcome) {
                     ui->pushButton->setEnabled(true);
                     // The button's name, without the blank its text may carry.
                     CommandReport::check(this, [] { return tr("报警清除").trimmed(); },
                                          [] { return tr("报警清除"); }, outcome);
                 });
}

#include "MotionWidget.h"
#include "ui_MotionWidget.h"

#include "CommandReport.h"
#include "DeviceBase.h"
#include "PublicInfo.h"

namespace {
const quint16 kJogRegister = 0x00B8;
const int kJogStop = 5;
}

MotionWidget::MotionWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MotionWidget)
{
    ui->setupUi(this);
    CommandReport::keepClear(ui->btnStop);
    // Hidden explicitly, so that being added to a layout does not show it.
    setVisible(false);
}

MotionWidget::~MotionWidget()
{
    delete ui;
}

void MotionWidget::retranslateUi()
{
    ui->retranslateUi(this);
}

void MotionWidget::writeJog(int code, const QPushButton *button)
{
    DeviceBase *device = PublicInfo::m_device;
    if (!device)
        return;
    // On the link's thread, in click order; the panel stays open to clicks
    // (a stop must never wait for a button to come back).
    const QString name = button->text();
    auto work = [device, code] { return device->writeRegisterOutcome(kJogRegister, quint16(code)); };
    auto done = [this, name](DeviceBase::WriteOutcome outcome) {
        CommandReport::check(this, tr("操作结果"), name, outcome);
    };
    // The stop goes ahead of whatever waits on the link.
    if (code == kJogStop)
        device->postStop(this, work, done);
    else
        device->post(this, work, done);
}

void MotionWidget::on_btn_Forward_clicked() { writeJog(0, ui->btn_Forward); }
void MotionWidget::on_btn_Backward_clicked() { writeJog(1, ui->btn_Backward); }
void MotionWidget::on_btnRepeat_clicked() { writeJog(2, ui->btnRepeat); }
void MotionWidget::on_btn_Forward_vel_clicked() { writeJog(3, ui->btn_Forward_vel); }
void MotionWidget::on_btn_Backward_vel_clicked() { writeJog(4, ui->btn_Backward_vel); }
void MotionWidget::on_btnStop_clicked() { writeJog(kJogStop, ui->btnStop); }

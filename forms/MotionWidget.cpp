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

void MotionWidget::writeJog(int code, const CommandReport::Text &command)
{
    DeviceBase *device = PublicInfo::m_device;
    if (!device)
        return;
    // On the link's thread, in click order; the panel stays open to clicks
    // (a stop must never wait for a button to come back).
    auto work = [device, code] { return device->writeRegisterOutcome(kJogRegister, quint16(code)); };
    auto done = [this, command](DeviceBase::WriteOutcome outcome) {
        // Named by the panel's title, as the form gives it.
        const CommandReport::Text title = [command] { return CommandReport::title(tr("JOG模式"), command()); };
        CommandReport::check(this, title, command, outcome);
    };
    // The stop goes ahead of whatever waits on the link.
    if (code == kJogStop)
        device->postStop(this, work, done);
    else
        device->post(this, work, done);
}

// The commands by their buttons' texts, as the form gives them.
void MotionWidget::on_btn_Forward_clicked() { writeJog(0, [] { return tr("正方向位置运行"); }); }
void MotionWidget::on_btn_Backward_clicked() { writeJog(1, [] { return tr("反方向位置运行"); }); }
void MotionWidget::on_btnRepeat_clicked() { writeJog(2, [] { return tr("往复运行"); }); }
void MotionWidget::on_btn_Forward_vel_clicked() { writeJog(3, [] { return tr("正方向速度运行"); }); }
void MotionWidget::on_btn_Backward_vel_clicked() { writeJog(4, [] { return tr("反方向速度运"); }); }
void MotionWidget::on_btnStop_clicked() { writeJog(kJogStop, [] { return tr("停止"); }); }

#include "MotionWidget.h"
#include "ui_MotionWidget.h"

#include "DeviceBase.h"
#include "PublicInfo.h"

namespace {
const quint16 kJogRegister = 0x00B8;
}

MotionWidget::MotionWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MotionWidget)
{
    ui->setupUi(this);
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

void MotionWidget::writeJog(int code)
{
    if (PublicInfo::m_device)
        PublicInfo::m_device->writeRegister(kJogRegister, code);
}

void MotionWidget::on_btn_Forward_clicked() { writeJog(0); }
void MotionWidget::on_btn_Backward_clicked() { writeJog(1); }
void MotionWidget::on_btnRepeat_clicked() { writeJog(2); }
void MotionWidget::on_btn_Forward_vel_clicked() { writeJog(3); }
void MotionWidget::on_btn_Backward_vel_clicked() { writeJog(4); }
void MotionWidget::on_btnStop_clicked() { writeJog(5); }

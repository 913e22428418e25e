#ifndef MOTIONWIDGET_H
#define MOTIONWIDGET_H

#include <QWidget>

#include "CommandReport.h"

namespace Ui {
class MotionWidget;
}

// Jog panel: each button writes one command code into the drive's jog
// command register; a code the drive did not acknowledge is reported.
class MotionWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MotionWidget(QWidget *parent = nullptr);
    ~MotionWidget() override;

    void retranslateUi();

protected slots:
    void on_btn_Forward_clicked();
    void on_btn_Backward_clicked();
    void on_btnRepeat_clicked();
    void on_btn_Forward_vel_clicked();
    void on_btn_Backward_vel_clicked();
    void on_btnStop_clicked();

private:
    void writeJog(int code, const CommandReport::Text &command);

    Ui::MotionWidget *ui;
};

#endif // MOTIONWIDGET_H

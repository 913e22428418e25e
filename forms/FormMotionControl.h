#ifndef FORMMOTIONCONTROL_H
#define FORMMOTIONCONTROL_H

#include "FormControl.h"

namespace Ui {
class FormMotionControl;
}

// Motion test page: one editor row per motion parameter (group G08), read
// from and saved to the drive, and six command buttons, each one write of a
// command parameter (enable/release G16.04, start G16.02, stop G16.03). A
// command the drive did not acknowledge is reported. A move starts only while
// every row shows the value the drive holds (no row without a value, no edit
// left unsaved).
class FormMotionControl : public FormControl
{
    Q_OBJECT
public:
    explicit FormMotionControl(QWidget *parent = nullptr);
    ~FormMotionControl() override;

    // Texts of the form and the rows' labels in the current language.
    void retranslateUi();
    Text pageNameText() const override;

public slots:
    void updateStatus() override;
    // Re-reads every row when the page is brought to the front.
    void updateActivated() override;

private slots:
    void on_pushButton_4_clicked();   // 读取
    void on_pushButton_7_clicked();   // 保存
    void on_btnEnable_clicked();
    void on_btnRelease_clicked();
    void on_btnRelPos_clicked();
    void on_btnAbsPos_clicked();
    void on_btnSpeed_clicked();
    void on_pushButton_3_clicked();   // 停止

private:
    void startMove(int code, const Text &command);

    Ui::FormMotionControl *ui;
};

#endif // FORMMOTIONCONTROL_H

#ifndef FORMHOMINGCONTROL_H
#define FORMHOMINGCONTROL_H

#include "FormControl.h"

namespace Ui {
class FormHomingControl;
}

// Homing page: one editor row per homing parameter (group G09 without its
// first entry, the homing command G09.00), read from and saved to the drive;
// Start saves the rows the user changed and then writes 1 to G09.00, only
// when every row holds a value, every write was acknowledged and the drive
// still holds what every row shows; Stop writes 0.
class FormHomingControl : public FormControl
{
    Q_OBJECT
public:
    explicit FormHomingControl(QWidget *parent = nullptr);
    ~FormHomingControl() override;

    // Texts of the form and the rows' labels in the current language.
    void retranslateUi();
    Text pageNameText() const override;

public slots:
    void updateStatus() override;
    // Re-reads every row when the page is brought to the front.
    void updateActivated() override;

private slots:
    void on_pushButton_4_clicked();   // 读取
    void on_pushButton_clicked();     // 保存
    void on_pushButton_2_clicked();   // 启动
    void on_pushButton_3_clicked();   // 停止

private:

    Ui::FormHomingControl *ui;
};

#endif // FORMHOMINGCONTROL_H

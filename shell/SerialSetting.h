#ifndef SERIALSETTING_H
#define SERIALSETTING_H

#include "FormControl.h"

namespace Ui {
class SerialSetting;
}

// Serial settings page: port, baud rate and slave address, stored in
// setup.ini by "应用"; they take effect at the next connect.
class SerialSetting : public FormControl
{
    Q_OBJECT

public:
    explicit SerialSetting(QWidget *parent = nullptr);
    ~SerialSetting() override;

    void retranslateUi();

signals:
    // The port name just stored.
    void send_finished(QString portName);

private slots:
    void on_btnUpdate_clicked();
    void on_btnApply_clicked();
    void initPortNames();

private:
    QString settingsPath() const;
    // Shows the port, rate and address the settings file holds.
    void showStored();

    Ui::SerialSetting *ui;
};

#endif // SERIALSETTING_H

#ifndef MODBUSFORM_H
#define MODBUSFORM_H

#include <QDateTime>
#include <QWidget>

namespace Ui {
class ModbusForm;
}

// The Modbus monitor: one time-stamped line per frame log line of the master.
class ModbusForm : public QWidget
{
    Q_OBJECT

public:
    // The monitor keeps this many lines and drops the oldest beyond it: the
    // status poll alone adds two lines a second, also while it is hidden.
    static const int MaxLines = 5000;

    explicit ModbusForm(QWidget *parent = nullptr);
    ~ModbusForm() override;

    // "yyyy-MM-dd hh:mm:ss <text>"
    static QString formatLine(const QDateTime &time, const QString &text);

public slots:
    void recv_modbus(QString text);

protected:
    // An open monitor follows a language switch.
    void changeEvent(QEvent *event) override;

private:
    Ui::ModbusForm *ui;
    void retranslateUi();
};

#endif // MODBUSFORM_H

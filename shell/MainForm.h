#ifndef MAINFORM_H
#define MAINFORM_H

#include <QString>
#include <QWidget>

class QSerialPort;

namespace Ui {
class MainForm;
}

// Bench window that tries a serial port with QSerialPort directly, outside
// the drive link: opens the port at 115200 8N1 and reports the outcome to the
// debug output. Holds the port until it is destroyed.
class MainForm : public QWidget
{
    Q_OBJECT

public:
    // The bench port, "COM2".
    static const char *const PortName;

    explicit MainForm(QWidget *parent = nullptr);
    // The same on another port (a pseudo-terminal, for instance).
    explicit MainForm(const QString &portName, QWidget *parent = nullptr);
    ~MainForm() override;

    // What the open gave: whether the form holds its port, and the port's
    // error (QSerialPort::NoError once opened).
    bool portOpen() const;
    int portError() const;

private:
    Ui::MainForm *ui;
    QSerialPort *m_serialPort;
};

#endif // MAINFORM_H

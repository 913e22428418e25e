#include "SerialSetting.h"
#include "ui_SerialSetting.h"

#include "IniSettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSerialPortInfo>

SerialSetting::SerialSetting(QWidget *parent)
    : FormControl(parent)
    , ui(new Ui::SerialSetting)
{
    ui->setupUi(this);
    setWindowTitle(tr("通讯配置"));
    initPortNames();

    IniSettings settings(settingsPath());
    const QString portName = settings.read(QStringLiteral("SerialPort/PortName"));
    qDebug() << "portName" << portName << 1;
    // Editable: shows the stored name even when the system does not list it.
    ui->cboPortName->setCurrentText(portName);

    const QString baudrate = settings.read(QStringLiteral("SerialPort/Baudrate"));
    bool ok = false;
    const quint16 slaveId = settings.read(QStringLiteral("SerialPort/SlaveId")).toUShort(&ok, 10);

    const int index = ui->cboBaudrate->findText(baudrate, Qt::MatchExactly);
    if (index >= 0)
        ui->cboBaudrate->setCurrentIndex(index);
    ui->spinBoxSlaveId->setValue(ok ? slaveId : 0);
}

SerialSetting::~SerialSetting()
{
    delete ui;
}

QString SerialSetting::settingsPath() const
{
    return QStringLiteral("%1//%2").arg(QCoreApplication::applicationDirPath(),
                                        QStringLiteral("setup.ini"));
}

void SerialSetting::initPortNames()
{
    ui->cboPortName->clear();
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        ui->cboPortName->addItem(info.portName());
}

void SerialSetting::on_btnUpdate_clicked()
{
    initPortNames();
}

void SerialSetting::on_btnApply_clicked()
{
    const QString portName = ui->cboPortName->currentText();
    qDebug() << "ui->comboBox->currentText()" << portName;

    IniSettings settings(settingsPath());
    settings.write(QStringLiteral("SerialPort/PortName"), portName);
    settings.write(QStringLiteral("SerialPort/Baudrate"), ui->cboBaudrate->currentText());
    settings.write(QStringLiteral("SerialPort/SlaveId"), QString::number(ui->spinBoxSlaveId->value()));
    qDebug() << "helper->read(SerialPort/PortName)"
             << settings.read(QStringLiteral("SerialPort/PortName"));

    emit send_finished(portName);
}

void SerialSetting::retranslateUi()
{
    // Keep what the page shows across the retranslation: the page must go on
    // showing the stored baud rate, or "应用" would store the list's first item.
    QComboBox *const lists[] = {ui->cboBaudrate, ui->comboBox_3, ui->comboBox_4, ui->comboBox_5};
    int shown[4];
    for (int i = 0; i < 4; ++i)
        shown[i] = lists[i]->currentIndex();
    const QString portName = ui->cboPortName->currentText();

    ui->retranslateUi(this);

    for (int i = 0; i < 4; ++i)
        if (shown[i] >= 0 && shown[i] < lists[i]->count())
            lists[i]->setCurrentIndex(shown[i]);
    ui->cboPortName->setCurrentText(portName);
    setWindowTitle(tr("通讯配置"));
}

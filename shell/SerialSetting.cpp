#include "SerialSetting.h"
#include "ui_SerialSetting.h"

#include "CommandReport.h"
#include "IniSettings.h"
#include "LinkSettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QSerialPortInfo>

SerialSetting::SerialSetting(QWidget *parent)
    : FormControl(parent)
    , ui(new Ui::SerialSetting)
{
    ui->setupUi(this);
    setWindowTitle(tr("通讯配置"));
    initPortNames();

    showStored();
}

SerialSetting::~SerialSetting()
{
    delete ui;
}

void SerialSetting::showStored()
{
    IniSettings settings(settingsPath());
    const QString portName = settings.read(QStringLiteral("SerialPort/PortName"));
    qDebug() << "portName" << portName << 1;
    // Editable: shows the stored name even when the system does not list it.
    ui->cboPortName->setCurrentText(portName);

    // What the next connect uses (a rate not on the list as the first one,
    // an address as the spin box holds it).
    const QString baudrate = settings.read(QStringLiteral("SerialPort/Baudrate"));
    const int index = ui->cboBaudrate->findText(QString::number(LinkSettings::baudRate(baudrate)),
                                                Qt::MatchExactly);
    if (index >= 0)
        ui->cboBaudrate->setCurrentIndex(index);
    ui->spinBoxSlaveId->setValue(LinkSettings::slaveId(settings.read(QStringLiteral("SerialPort/SlaveId"))));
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
    const bool existed = QFileInfo(settingsPath()).isFile();
    // In one write: the file must not hold a port of the new setting with
    // the rate of the old one.
    QString why;
    const bool stored = settings.write({{QStringLiteral("SerialPort/PortName"), portName},
                                        {QStringLiteral("SerialPort/Baudrate"), ui->cboBaudrate->currentText()},
                                        {QStringLiteral("SerialPort/SlaveId"),
                                         QString::number(ui->spinBoxSlaveId->value())}},
                                       &why);
    qDebug() << "helper->read(SerialPort/PortName)"
             << settings.read(QStringLiteral("SerialPort/PortName"));
    if (!stored) {
        // The next connect uses what the file holds: so must the page show.
        showStored();
        const QString path = settingsPath();
        CommandReport::show(this, [] { return CommandReport::title(tr("通讯配置"), tr("应用")); },
                            [path, why, existed] {
                                return tr("串口设置未能保存，页面显示的是已保存的设置") + QLatin1Char('\n')
                                       + CommandReport::fileNotSaved(path, why, existed);
                            });
        return;
    }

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

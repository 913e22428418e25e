#include "DriverForm.h"
#include "ui_DriverForm.h"

#include <QDebug>
#include <QLabel>

#include "DeviceBase.h"
#include "ParamMeta.h"
#include "PublicInfo.h"

DriverForm::DriverForm(QWidget *parent)
    : FormControl(parent)
    , ui(new Ui::DriverForm)
{
    ui->setupUi(this);
    setWindowTitle(tr("驱动器信息"));
    initStepperDriver();
    showDeviceInfo();
}

DriverForm::~DriverForm()
{
    delete ui;
}

void DriverForm::showDeviceInfo()
{
    if (!PublicInfo::m_device || !PublicInfo::m_device->m_deviceInfoKnown) {
        // No drive has answered: its registers read 0, which is no drive's
        // identity, so nothing is shown.
        for (QLabel *label : {ui->lbl_version, ui->lbl_drivertype, ui->lbl_driverno,
                              ui->lbl_hardver, ui->lbl_softver, ui->lbl_nstdver})
            label->clear();
        return;
    }
    const int *info = PublicInfo::m_device->m_deviceInfo;
    ui->lbl_version->setText(QString::number(info[0]));
    // The type first: it may rebuild the table the model is looked up in.
    showDriverType(ushort(info[1]));
    showDriverNo(ushort(info[2]));
    ui->lbl_hardver->setText(showVersion(ushort(info[3])));
    ui->lbl_softver->setText(showVersion(ushort(info[4])));
    ui->lbl_nstdver->setText(showVersion(ushort(info[5])));
}

void DriverForm::retranslateUi()
{
    ui->retranslateUi(this);
    setWindowTitle(tr("驱动器信息"));
    // The form's texts leave the value labels empty: what is known comes
    // back, in the new language.
    showDeviceInfo();
}

void DriverForm::showDriverType(ushort type)
{
    switch (type) {
    case 1:
        ui->lbl_drivertype->setText(tr("步进驱动器"));
        initStepperDriver();
        break;
    case 2:
        ui->lbl_drivertype->setText(tr("无刷驱动器"));
        initStepperDriver();
        break;
    case 3:
        ui->lbl_drivertype->setText(tr("伺服驱动器"));
        break;
    default:
        ui->lbl_drivertype->setText(tr("未定义驱动器"));
        break;
    }
}

void DriverForm::showDriverNo(ushort number)
{
    Q_UNUSED(number);
    // Always the model register the device object holds.
    const ushort model = PublicInfo::m_device ? ushort(PublicInfo::m_device->m_deviceInfo[2]) : 0;
    const QString text = m_models[model];
    qDebug() << "no1" << text;
    ui->lbl_driverno->setText(text.isEmpty() ? tr("未定义型号") : text);
}

QString DriverForm::showVersion(ushort value)
{
    return QStringLiteral("V%1.%2").arg(value >> 4).arg(value & 0xF);
}

void DriverForm::initStepperDriver()
{
    if (!PublicInfo::m_device)
        return;
    const ParamMeta entry = PublicInfo::m_device->paramMetas().value(QStringLiteral("G20.01"));
    const QStringList items = entry.shownOptions().split(QLatin1Char('|'));
    for (const QString &item : items) {
        // "0x0101-T614": six characters of hexadecimal number, a separator,
        // then the model.
        bool ok = false;
        ushort number = item.left(6).toUShort(&ok, 16);
        if (!ok)
            number = 0;
        const QString text = item.mid(7);
        m_models[number] = text;
        qDebug() << "initStepperDriver" << number << text;
    }
}

void DriverForm::initWHDMotorDriver()
{
    initStepperDriver();
}

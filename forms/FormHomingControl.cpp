#include "FormHomingControl.h"
#include "ui_FormHomingControl.h"

#include "DeviceBase.h"
#include "InputWidgetEx.h"
#include "ParamMeta.h"
#include "PublicInfo.h"

#include <QDebug>

namespace {
const char kHomingCommand[] = "G09.00";
}

FormHomingControl::FormHomingControl(QWidget *parent)
    : FormControl(parent)
    , ui(new Ui::FormHomingControl)
{
    ui->setupUi(this);
    setWindowTitle(tr("回零点"));

    const QList<ParamMeta> params = PublicInfo::m_device->getParamMetas(QStringLiteral("G09"));
    qDebug() << "FormHomingControl" << 1;
    // The first of the group is the homing command itself, driven by Start/Stop.
    for (int i = 1; i < params.size(); ++i)
        addParamRow(ui->verticalLayout, params.at(i));
    qDebug() << "FormHomingControl" << 2;
}

FormHomingControl::~FormHomingControl()
{
    delete ui;
}

void FormHomingControl::retranslateUi()
{
    ui->retranslateUi(this);
    setWindowTitle(tr("回零点"));
    const QMap<QString, ParamMeta> metas = PublicInfo::m_device->paramMetas();
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it)
        it.value()->setLabelText(metas.value(it.key()).getName());
}

void FormHomingControl::updateStatus()
{
}

void FormHomingControl::updateActivated()
{
    readRows();
}

void FormHomingControl::on_pushButton_4_clicked()
{
    readRows();
}

void FormHomingControl::on_pushButton_clicked()
{
    saveRows();
}

void FormHomingControl::on_pushButton_2_clicked()
{
    // Homing runs with the values on the page.
    saveRows();
    PublicInfo::m_device->writeParam(QLatin1String(kHomingCommand), 1);
}

void FormHomingControl::on_pushButton_3_clicked()
{
    PublicInfo::m_device->writeParam(QLatin1String(kHomingCommand), 0);
}

#include "FormHomingControl.h"
#include "ui_FormHomingControl.h"

#include "CommandReport.h"
#include "DeviceBase.h"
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
    retranslateRows();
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
    readRows(true);
}

void FormHomingControl::on_pushButton_clicked()
{
    saveRowsAndReport();
}

void FormHomingControl::on_pushButton_2_clicked()
{
    // Homing runs with the values on the page: every one must be a value
    // the drive gave or the user set, and must have reached the drive.
    if (!linkReady())
        return;
    const QStringList missing = rowsWithoutValue();
    if (!missing.isEmpty()) {
        CommandReport::show(this, resultTitle(),
                            tr("回零未启动：这些参数没有值（未读取、读取失败或驱动器的值无法显示）：%1")
                                .arg(joinNames(missing)));
        return;
    }
    const SaveResult saved = saveRows();
    if (!saved.allAcknowledged()) {
        CommandReport::show(this, resultTitle(),
                            saveText(saved) + QLatin1Char('\n') + tr("回零未启动：参数没有全部写入驱动器"));
        return;
    }
    sendCommand(QLatin1String(kHomingCommand), 1, ui->pushButton_2->text());
}

void FormHomingControl::on_pushButton_3_clicked()
{
    sendCommand(QLatin1String(kHomingCommand), 0, ui->pushButton_3->text());
}

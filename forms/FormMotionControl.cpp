#include "FormMotionControl.h"
#include "ui_FormMotionControl.h"

#include "DeviceBase.h"
#include "InputWidgetEx.h"
#include "ParamMeta.h"
#include "PublicInfo.h"

#include <QDebug>

namespace {

const char kStartCommand[] = "G16.02";
const char kStopCommand[] = "G16.03";
const char kEnableCommand[] = "G16.04";

// Codes the drive takes in the start command.
enum StartCode { RelativeMove = 1, SpeedMove = 2, AbsoluteMove = 5 };

void command(const char *id, int value)
{
    PublicInfo::m_device->writeParam(QLatin1String(id), value);
}

} // namespace

FormMotionControl::FormMotionControl(QWidget *parent)
    : FormControl(parent)
    , ui(new Ui::FormMotionControl)
{
    ui->setupUi(this);
    setWindowTitle(tr("运动演示"));

    const QList<ParamMeta> params = PublicInfo::m_device->getParamMetas(QStringLiteral("G08"));
    qDebug() << "FormMotionControl" << 1;
    for (const ParamMeta &meta : params)
        addParamRow(ui->verticalLayout_2, meta);
    qDebug() << "FormMotionControl" << 2;
}

FormMotionControl::~FormMotionControl()
{
    delete ui;
}

void FormMotionControl::retranslateUi()
{
    ui->retranslateUi(this);
    setWindowTitle(tr("运动演示"));
    const QMap<QString, ParamMeta> metas = PublicInfo::m_device->paramMetas();
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it)
        it.value()->setLabelText(metas.value(it.key()).getName());
}

void FormMotionControl::updateStatus()
{
}

void FormMotionControl::updateActivated()
{
    readRows();
}

void FormMotionControl::on_pushButton_4_clicked()
{
    readRows();
}

void FormMotionControl::on_pushButton_7_clicked()
{
    saveRows();
}

// Fixed codes: enable writes 0 and release 1, the reverse of the order of the
// catalogue's option texts for G16.04 (0 release, 1 enable).
void FormMotionControl::on_btnEnable_clicked()
{
    command(kEnableCommand, 0);
}

void FormMotionControl::on_btnRelease_clicked()
{
    command(kEnableCommand, 1);
}

// The move commands run with the motion parameters the drive holds: rows
// edited since the last save are not sent.
void FormMotionControl::on_btnRelPos_clicked()
{
    command(kStartCommand, RelativeMove);
}

void FormMotionControl::on_btnAbsPos_clicked()
{
    command(kStartCommand, AbsoluteMove);
}

void FormMotionControl::on_btnSpeed_clicked()
{
    command(kStartCommand, SpeedMove);
}

void FormMotionControl::on_pushButton_3_clicked()
{
    command(kStopCommand, 1);
}

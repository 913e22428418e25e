#include "FormMotionControl.h"
#include "ui_FormMotionControl.h"

#include "CommandReport.h"
#include "DeviceBase.h"
#include "ParamMeta.h"
#include "PublicInfo.h"

#include <QDebug>

namespace {

const char kStartCommand[] = "G16.02";
const char kStopCommand[] = "G16.03";
const char kEnableCommand[] = "G16.04";

// Codes the drive takes in the start command.
enum StartCode { RelativeMove = 1, SpeedMove = 2, AbsoluteMove = 5 };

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
    retranslateRows();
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
    readRows(true);
}

void FormMotionControl::on_pushButton_7_clicked()
{
    saveRowsAndReport();
}

// Fixed codes: enable writes 0 and release 1, the reverse of the order of the
// catalogue's option texts for G16.04 (0 release, 1 enable).
void FormMotionControl::on_btnEnable_clicked()
{
    sendCommand(QLatin1String(kEnableCommand), 0, ui->btnEnable->text());
}

void FormMotionControl::on_btnRelease_clicked()
{
    sendCommand(QLatin1String(kEnableCommand), 1, ui->btnRelease->text());
}

void FormMotionControl::on_btnRelPos_clicked()
{
    startMove(RelativeMove, ui->btnRelPos->text());
}

void FormMotionControl::on_btnAbsPos_clicked()
{
    startMove(AbsoluteMove, ui->btnAbsPos->text());
}

void FormMotionControl::on_btnSpeed_clicked()
{
    startMove(SpeedMove, ui->btnSpeed->text());
}

void FormMotionControl::on_pushButton_3_clicked()
{
    sendCommand(QLatin1String(kStopCommand), 1, ui->pushButton_3->text());
}

// A move runs with the motion parameters the drive holds (rows edited since
// the last save are not sent). After a write of them that did not reach the
// drive, what it holds is not what the user saved: no move until a save or a
// read settles it.
void FormMotionControl::startMove(int code, const QString &name)
{
    if (!linkReady())
        return;
    const QStringList unsettled = unsettledRows();
    if (!unsettled.isEmpty()) {
        CommandReport::show(this, resultTitle(),
                            tr("“%1”未发送：这些运动参数没有写入驱动器：%2").arg(name, joinNames(unsettled)));
        return;
    }
    sendCommand(QLatin1String(kStartCommand), code, name);
}

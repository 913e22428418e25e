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
    // Stop and release take the motor out of a move: they go whatever the
    // page or the link is doing.
    keepOpenForStop(ui->pushButton_3);
    keepOpenForStop(ui->btnRelease);
    CommandReport::keepClear(ui->btnEnable);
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
    sendStop(QLatin1String(kEnableCommand), 1, ui->btnRelease->text());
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
    sendStop(QLatin1String(kStopCommand), 1, ui->pushButton_3->text());
}

// A move runs with the motion parameters the drive holds, so only while every
// row shows them: a row without a value or with an edit not saved yet stops
// it, and so does a row whose register another page changed meanwhile.
void FormMotionControl::startMove(int code, const QString &name)
{
    if (!linkReady())
        return;
    const QString command = name.trimmed();
    QStringList refusals;
    // Each row by what it holds: a typed text that is no value, no value at
    // all (an edit emptied included), or a value not saved yet.
    const QStringList invalid = rowsWithInvalidText();
    const QStringList missing = rowsWithoutValue();
    QStringList unsaved = editedRows();
    for (const QString &row : invalid + missing)
        unsaved.removeAll(row);
    if (!invalid.isEmpty())
        refusals << tr("“%1”未发送：这些运动参数的输入不是有效值：%2").arg(command, joinNames(invalid));
    if (!missing.isEmpty())
        refusals << tr("“%1”未发送：这些运动参数没有值（未读取、读取失败、输入为空或驱动器的值无法显示）：%2")
                        .arg(command, joinNames(missing));
    if (!unsaved.isEmpty())
        refusals << tr("“%1”未发送：这些运动参数的修改还没有保存：%2").arg(command, joinNames(unsaved));
    if (!refusals.isEmpty()) {
        CommandReport::show(this, resultTitle(), refusals.join(QLatin1Char('\n')));
        return;
    }
    const QList<RowWrite> shown = shownRows();
    DeviceBase *device = PublicInfo::m_device;
    struct Move {
        QStringList changed;
        DeviceBase::WriteOutcome outcome = DeviceBase::WriteAcknowledged;
    };
    runOnLink(
        [device, shown, code] {
            Move move;
            move.changed = rowsNotHeld(shown);
            if (move.changed.isEmpty())
                move.outcome = DeviceBase::outcomeOf(device->writeParam(QLatin1String(kStartCommand), code));
            return move;
        },
        [this, name, command](const Move &move) {
            if (!move.changed.isEmpty()) {
                CommandReport::show(this, resultTitle(),
                                    tr("“%1”未发送：驱动器中这些运动参数的值已经改变：%2")
                                        .arg(command, joinNames(move.changed)));
                return;
            }
            CommandReport::check(this, resultTitle(), name, move.outcome);
        });
}

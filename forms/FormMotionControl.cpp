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

FormControl::Text FormMotionControl::pageNameText() const
{
    return [] { return tr("运动演示"); };
}

// The commands by their buttons' texts, as the form gives them.
void FormMotionControl::on_pushButton_4_clicked()
{
    readRows([] { return tr("读取"); });
}

void FormMotionControl::on_pushButton_7_clicked()
{
    saveRowsAndReport([] { return tr("保存"); });
}

// Fixed codes: enable writes 0 and release 1, the reverse of the order of the
// catalogue's option texts for G16.04 (0 release, 1 enable).
void FormMotionControl::on_btnEnable_clicked()
{
    sendCommand(QLatin1String(kEnableCommand), 0, [] { return tr("使能"); });
}

void FormMotionControl::on_btnRelease_clicked()
{
    sendStop(QLatin1String(kEnableCommand), 1, [] { return tr("释放"); });
}

void FormMotionControl::on_btnRelPos_clicked()
{
    startMove(RelativeMove, [] { return tr("相对位置"); });
}

void FormMotionControl::on_btnAbsPos_clicked()
{
    startMove(AbsoluteMove, [] { return tr("绝对位置"); });
}

void FormMotionControl::on_btnSpeed_clicked()
{
    startMove(SpeedMove, [] { return tr("速度触发"); });
}

void FormMotionControl::on_pushButton_3_clicked()
{
    sendStop(QLatin1String(kStopCommand), 1, [] { return tr("停止"); });
}

// A move runs with the motion parameters the drive holds, so only while every
// row shows them: a row without a value or with an edit not saved yet stops
// it, and so does a row whose register another page changed meanwhile.
void FormMotionControl::startMove(int code, const Text &command)
{
    if (!linkReady(command))
        return;
    const Text title = boxTitle(command);
    // Each row by what it holds: a typed text that is no value, no value at
    // all (an edit emptied included), or a value not saved yet.
    const QStringList invalid = rowsWithInvalidText();
    const QStringList missing = rowsWithoutValue();
    QStringList unsaved = editedRowIds();
    for (const QString &row : invalid + missing)
        unsaved.removeAll(row);
    if (!invalid.isEmpty() || !missing.isEmpty() || !unsaved.isEmpty()) {
        CommandReport::show(this, title, [command, invalid, missing, unsaved] {
            const QString name = command().trimmed();
            QStringList refusals;
            if (!invalid.isEmpty())
                refusals << tr("“%1”未发送：这些运动参数的输入不是有效值：%2").arg(name, joinNames(invalid));
            if (!missing.isEmpty())
                refusals << tr("“%1”未发送：这些运动参数没有值（未读取、读取失败、输入为空或驱动器的值无法显示）：%2")
                                .arg(name, joinNames(missing));
            if (!unsaved.isEmpty())
                refusals << tr("“%1”未发送：这些运动参数的修改还没有保存：%2").arg(name, joinNames(unsaved));
            return refusals.join(QLatin1Char('\n'));
        });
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
        [this, title, command](const Move &move) {
            if (!move.changed.isEmpty()) {
                CommandReport::show(this, title, [command, changed = move.changed] {
                    return tr("“%1”未发送：驱动器中这些运动参数的值已经改变：%2")
                        .arg(command().trimmed(), joinNames(changed));
                });
                return;
            }
            CommandReport::check(this, title, command, move.outcome);
        });
}

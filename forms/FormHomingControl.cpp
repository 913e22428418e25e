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
    // Stop goes whatever the page or the link is doing.
    keepOpenForStop(ui->pushButton_3);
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

FormControl::Text FormHomingControl::pageNameText() const
{
    return [] { return tr("回零点"); };
}

// The commands by their buttons' texts, as the form gives them.
void FormHomingControl::on_pushButton_4_clicked()
{
    readRows([] { return tr("读取"); });
}

void FormHomingControl::on_pushButton_clicked()
{
    saveRowsAndReport([] { return tr("保存"); });
}

void FormHomingControl::on_pushButton_2_clicked()
{
    // Homing runs with the values on the page: every row must show a value
    // (the drive's, or the user's, saved first), and each must be what the
    // drive holds when the command goes out.
    const Text command = [] { return tr("启动"); };
    if (!linkReady(command))
        return;
    const Text title = boxTitle(command);
    const QStringList missing = rowsWithoutValue();
    const QStringList invalid = rowsWithInvalidText();
    if (!missing.isEmpty() || !invalid.isEmpty()) {
        CommandReport::show(this, title, [missing, invalid] {
            QStringList refusals;
            if (!missing.isEmpty())
                refusals << tr("回零未启动：这些参数没有值（未读取、读取失败或驱动器的值无法显示）：%1")
                                .arg(joinNames(missing));
            if (!invalid.isEmpty())
                refusals << tr("回零未启动：这些参数的输入不是有效值：%1").arg(joinNames(invalid));
            return refusals.join(QLatin1Char('\n'));
        });
        return;
    }
    SaveResult saved;
    const QList<RowWrite> writes = rowsToWrite(&saved);
    const QList<RowWrite> shown = shownRows();
    DeviceBase *device = PublicInfo::m_device;
    struct Start {
        SaveResult saved;
        QStringList changed;   // rows whose value the drive no longer holds
        bool commanded = false;
        DeviceBase::WriteOutcome outcome = DeviceBase::WriteAcknowledged;
    };
    runOnLink(
        [device, writes, shown, saved]() mutable {
            Start start;
            start.saved = saved;
            writeRows(writes, &start.saved);
            if (!start.saved.allAcknowledged())
                return start;
            // Another page's exchange may have changed a row's register
            // between the click and now.
            start.changed = rowsNotHeld(shown);
            if (!start.changed.isEmpty())
                return start;
            start.commanded = true;
            start.outcome = DeviceBase::outcomeOf(device->writeParam(QLatin1String(kHomingCommand), 1));
            return start;
        },
        [this, title, command](const Start &start) {
            if (!start.saved.allAcknowledged()) {
                CommandReport::show(this, title, [saved = start.saved] {
                    return saveText(saved) + QLatin1Char('\n') + tr("回零未启动：参数没有全部写入驱动器");
                });
                return;
            }
            if (!start.changed.isEmpty()) {
                CommandReport::show(this, title, [changed = start.changed] {
                    return tr("回零未启动：驱动器中这些参数的值已经改变：%1").arg(joinNames(changed));
                });
                return;
            }
            CommandReport::check(this, title, command, start.outcome);
        });
}

void FormHomingControl::on_pushButton_3_clicked()
{
    sendStop(QLatin1String(kHomingCommand), 0, [] { return tr("停止"); });
}

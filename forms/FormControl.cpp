#include "FormControl.h"

#include <QBoxLayout>
#include <QTimer>

#include "CommandReport.h"
#include "DeviceBase.h"
#include "InputComboBoxWidget.h"
#include "InputSpinBoxWidget.h"
#include "ParamMeta.h"
#include "PublicInfo.h"
#include "ValueMark.h"

namespace {

const QString kOptions = QStringLiteral("Options");

// The entry texts in the current language; the Chinese ones where it has none.
QStringList optionTexts(const ParamMeta &meta)
{
    return meta.shownOptions().split(QLatin1Char('|'));
}

} // namespace

FormControl::FormControl(QWidget *parent)
    : QWidget(parent)
{
    QTimer *timer = new QTimer(this);
    connect(timer, SIGNAL(timeout()), this, SLOT(updateStatus()));
    timer->start(1000);
}

void FormControl::updateStatus()
{
}

void FormControl::linkJobStarted()
{
    if (m_linkJobs++ == 0)
        setEnabled(false);
}

void FormControl::linkJobEnded()
{
    if (--m_linkJobs > 0)
        return;
    setEnabled(true);
    emit linkJobsDone();
}

void FormControl::updateActivated()
{
}

InputWidgetEx *FormControl::createParamRow(const ParamMeta &meta)
{
    // The Chinese option texts carry the values whatever the language.
    const QString options = meta.cell(kOptions);
    InputWidgetEx *row = nullptr;
    if (!options.isEmpty()) {
        row = new InputComboBoxWidget();
        row->setLabelText(meta.shownName());
        row->setOptions(options.split(QLatin1Char('|')));
        row->setOptionTexts(optionTexts(meta));
        row->setAddress(quint16(meta.getAddress()));
    } else {
        row = new InputSpinBoxWidget();
        row->setLabelText(meta.shownName());
        row->setAddress(quint16(meta.getAddress()));
        row->setRange(meta.getMin(), meta.getMax());
    }
    return row;
}

InputWidgetEx *FormControl::addParamRow(QBoxLayout *layout, const ParamMeta &meta)
{
    InputWidgetEx *row = createParamRow(meta);
    layout->addWidget(row);
    m_widgets.insert(meta.getId(), row);
    connect(PublicInfo::m_device, &DeviceBase::valuesForgotten, this, &FormControl::forgetRowValues,
            Qt::UniqueConnection);
    return row;
}

void FormControl::forgetRowValues()
{
    // Also the user's unsaved edits: they were made against values that
    // no longer stand.
    for (InputWidgetEx *row : qAsConst(m_widgets))
        row->setUnknown();
}

void FormControl::readRows(bool report)
{
    // Nothing could be asked: what the rows show is as true as it was.
    if (report ? !linkReady() : !CommandReport::linkFree())
        return;
    DeviceBase *device = PublicInfo::m_device;
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it) {
        const ParamMeta meta = device->readParam(it.key());
        const DeviceBase::WriteOutcome outcome = DeviceBase::outcomeOf(meta);
        // Nothing was sent for this row.
        if (outcome == DeviceBase::WriteBusy || outcome == DeviceBase::WriteNotConnected)
            continue;
        if (outcome != DeviceBase::WriteAcknowledged) {
            // No drive value: 0 shown here would be saved later.
            it.value()->setUnknown(ValueMark::readFailed(), outcome == DeviceBase::WriteRefused
                                                       ? tr("读取失败：驱动器拒绝了读取请求")
                                                       : tr("读取失败：没有收到驱动器的应答"));
            continue;
        }
        m_unsettled.remove(it.key());
        it.value()->setValue(meta.getValue());
    }
}

FormControl::SaveResult FormControl::saveRows()
{
    SaveResult result;
    DeviceBase *device = PublicInfo::m_device;
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it) {
        const QString &id = it.key();
        InputWidgetEx *row = it.value();
        if (!row->isKnown()) {
            result.skipped << rowName(id);
            continue;
        }
        const int value = row->value();
        // Compared with the drive connected now, as the device knows it:
        // a value read from another drive, or before a reload or factory
        // reset, is no longer known there.
        const std::optional<int> held = device->knownParam(id);
        if (held && *held == value) {
            m_unsettled.remove(id);
            ++result.unchanged;
            continue;
        }
        const DeviceBase::WriteOutcome outcome = DeviceBase::outcomeOf(device->writeParam(id, value));
        if (outcome == DeviceBase::WriteAcknowledged) {
            m_unsettled.remove(id);
            ++result.written;
            continue;
        }
        m_unsettled.insert(id);
        result.failures << CommandReport::failureText(rowName(id), outcome);
    }
    return result;
}

void FormControl::saveRowsAndReport()
{
    if (!linkReady())
        return;
    CommandReport::show(this, resultTitle(), saveText(saveRows()));
}

QString FormControl::saveText(const SaveResult &result) const
{
    QStringList lines;
    lines << tr("已写入 %1 项，未改变 %2 项").arg(result.written).arg(result.unchanged);
    if (!result.skipped.isEmpty())
        lines << tr("跳过 %1 项（没有值）：%2").arg(result.skipped.size()).arg(joinNames(result.skipped));
    if (!result.failures.isEmpty()) {
        lines << tr("失败 %1 项：").arg(result.failures.size());
        lines << result.failures;
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList FormControl::rowsWithoutValue() const
{
    QStringList names;
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it)
        if (!it.value()->isKnown())
            names << rowName(it.key());
    return names;
}

QStringList FormControl::unsettledRows() const
{
    QStringList names;
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it)
        if (m_unsettled.contains(it.key()))
            names << rowName(it.key());
    return names;
}

bool FormControl::sendCommand(const QString &id, int value, const QString &name)
{
    if (!linkReady())
        return false;
    const ParamMeta written = PublicInfo::m_device->writeParam(id, value);
    return CommandReport::check(this, resultTitle(), name, DeviceBase::outcomeOf(written));
}

bool FormControl::linkReady()
{
    const QString why = CommandReport::linkProblem();
    if (why.isEmpty())
        return true;
    CommandReport::show(this, resultTitle(), why);
    return false;
}

void FormControl::retranslateRows()
{
    const QMap<QString, ParamMeta> metas = PublicInfo::m_device->paramMetas();
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it) {
        const ParamMeta meta = metas.value(it.key());
        it.value()->setLabelText(meta.shownName());
        if (!meta.cell(kOptions).isEmpty())
            it.value()->setOptionTexts(optionTexts(meta));
    }
}

QString FormControl::resultTitle()
{
    return tr("操作结果");
}

QString FormControl::joinNames(const QStringList &names)
{
    return names.join(tr("、"));
}

QString FormControl::rowName(const QString &id) const
{
    const QString name = PublicInfo::m_device->paramMetas().value(id).shownName();
    return name.isEmpty() ? id : name;
}

#include "InputIOCustomWidget.h"
#include "ui_InputIOCustomWidget.h"

#include "CommandReport.h"
#include "ParamMeta.h"
#include "PublicInfo.h"
#include "ValueMark.h"

#include <QSignalBlocker>

const char *const InputIOCustomWidget::LampOn =
    "border:1px solid rgb(0, 0, 0);background-color: rgb(0, 255, 0);";
const char *const InputIOCustomWidget::LampOff =
    "border:1px solid rgb(0, 0, 0);background-color: rgb(128, 128, 128);";

namespace {
// Polarity and state words are 16-bit registers: rows past bit 15 have no bit.
const int kWordBits = 16;

// A check box that shows a state from the drive; half set for none.
void showCheck(QCheckBox *box, Qt::CheckState state)
{
    box->setCheckState(state);
    // Half set only while the value is not known: a click goes to a real state.
    box->setTristate(state == Qt::PartiallyChecked);
}
} // namespace

InputIOCustomWidget::InputIOCustomWidget(QWidget *parent)
    : InputWidgetEx(parent)
    , ui(new Ui::InputIOCustomWidget)
{
    ui->setupUi(this);
    showCheck(ui->checkBox, Qt::PartiallyChecked);
    // Only a choice the user settles on is written, never each entry an
    // arrow key or the wheel passes.
    connect(ui->comboBox, &ChoiceComboBox::choiceSettled, this, &InputIOCustomWidget::chooseFunction);
}

InputIOCustomWidget::~InputIOCustomWidget()
{
    delete ui;
}

void InputIOCustomWidget::retranslateUi()
{
    const QString name = ui->label->text();
    ui->retranslateUi(this);
    ui->label->setText(name);
}

void InputIOCustomWidget::setLabelText(QString text)
{
    ui->label->setText(text);
}

void InputIOCustomWidget::setOptions(QStringList options)
{
    const QSignalBlocker blocker(ui->comboBox);
    ui->comboBox->addItems(options);
    m_options = OptionList(m_options.texts() + options);
    showKnownFunction();
}

void InputIOCustomWidget::setOptionTexts(const QStringList &texts)
{
    if (texts.size() != ui->comboBox->count())
        return;
    for (int i = 0; i < texts.size(); ++i)
        ui->comboBox->setItemText(i, texts.at(i));
}

void InputIOCustomWidget::setValue(int value)
{
    const int index = m_options.indexOf(value);
    ui->comboBox->setCurrentIndex(index);
    if (index < 0)
        ValueMark::set(ui->comboBox, ValueMark::notInList(value));
    else
        ValueMark::clear(ui->comboBox);
}

void InputIOCustomWidget::showFunction(const ParamMeta &read)
{
    if (read.m_message.isEmpty())
        setValue(read.getValue());
    else
        showFunctionUnknown(ValueMark::readFailed());
}

void InputIOCustomWidget::showFunctionUnknown(const QString &reason)
{
    ui->comboBox->setCurrentIndex(-1);
    ValueMark::set(ui->comboBox, reason);
}

void InputIOCustomWidget::setFunctionId(QString id)
{
    m_functionId = id;
}

QString InputIOCustomWidget::functionId()
{
    return m_functionId;
}

void InputIOCustomWidget::setPolarityId(QString id)
{
    m_polarityId = id;
}

QString InputIOCustomWidget::polarityId()
{
    return m_polarityId;
}

void InputIOCustomWidget::setStateId(QString id)
{
    m_stateId = id;
}

QString InputIOCustomWidget::stateId()
{
    return m_stateId;
}

void InputIOCustomWidget::setBit(int bit)
{
    m_bit = bit;
}

bool InputIOCustomWidget::bitSet(uint word) const
{
    if (m_bit < 0 || m_bit >= kWordBits)
        return false;
    return (word >> m_bit) & 1u;
}

void InputIOCustomWidget::setPolarity(int word)
{
    showCheck(ui->checkBox, bitSet(uint(word)) ? Qt::Checked : Qt::Unchecked);
    ValueMark::clear(ui->checkBox);
}

void InputIOCustomWidget::showPolarity(const ParamMeta &read)
{
    if (read.m_message.isEmpty())
        setPolarity(read.getValue());
    else
        showPolarityUnknown(ValueMark::readFailed());
}

void InputIOCustomWidget::showPolarityUnknown(const QString &reason)
{
    showCheck(ui->checkBox, Qt::PartiallyChecked);
    ValueMark::set(ui->checkBox, reason);
}

void InputIOCustomWidget::showKnownFunction()
{
    const DeviceBase *device = PublicInfo::m_device;
    const std::optional<int> known =
        device && !m_functionId.isEmpty() ? device->knownParam(m_functionId) : std::nullopt;
    ui->comboBox->setCurrentIndex(known ? m_options.indexOf(*known) : -1);
}

void InputIOCustomWidget::showKnownPolarity()
{
    const DeviceBase *device = PublicInfo::m_device;
    const std::optional<int> known =
        device && !m_polarityId.isEmpty() ? device->knownParam(m_polarityId) : std::nullopt;
    if (known)
        showCheck(ui->checkBox, bitSet(uint(*known)) ? Qt::Checked : Qt::Unchecked);
    else
        showCheck(ui->checkBox, Qt::PartiallyChecked);
}

void InputIOCustomWidget::showValuesForgotten()
{
    ui->comboBox->setCurrentIndex(-1);
    ValueMark::clear(ui->comboBox);
    showCheck(ui->checkBox, Qt::PartiallyChecked);
    ValueMark::clear(ui->checkBox);
}

void InputIOCustomWidget::setStateColor(uint word)
{
    ui->label_2->setStyleSheet(QLatin1String(bitSet(word) ? LampOn : LampOff));
}

QString InputIOCustomWidget::commandName(const QString &id) const
{
    return tr("写入%1").arg(PublicInfo::m_device->paramMetas().value(id).shownName());
}

void InputIOCustomWidget::reportWrite(const QString &id, DeviceBase::WriteOutcome outcome, bool shown)
{
    const QString now = shown ? tr("页面显示驱动器现在的值") : tr("无法读取驱动器现在的值");
    CommandReport::show(this, tr("操作结果"),
                        CommandReport::failureText(commandName(id), outcome) + QLatin1Char('\n') + now);
}

void InputIOCustomWidget::on_checkBox_clicked()
{
    DeviceBase *device = PublicInfo::m_device;
    if (!device)
        return;
    const bool wanted = ui->checkBox->checkState() == Qt::Checked;
    if (!CommandReport::linkReady(this, tr("操作结果"), commandName(m_polarityId))) {
        // Nothing can be written: the box shows what the drive is known to hold.
        showKnownPolarity();
        return;
    }
    // The word as the drive holds it now, so the other rows' bits keep the
    // drive's values whatever their boxes show.
    const ParamMeta current = device->readParam(m_polarityId);
    if (!current.m_message.isEmpty()) {
        // No drive value to change a bit of: nothing is written.
        showPolarity(current);
        CommandReport::show(this, tr("操作结果"),
                            tr("“%1”未发送：无法读取驱动器现在的值").arg(commandName(m_polarityId)));
        return;
    }
    const int mask = (m_bit >= 0 && m_bit < kWordBits) ? (1 << m_bit) : 0;
    int word = current.getValue() & ~mask;
    if (wanted)
        word |= mask;
    if (word == current.getValue()) {
        // The drive holds it already.
        setPolarity(word);
        return;
    }
    const DeviceBase::WriteOutcome outcome = DeviceBase::outcomeOf(device->writeParam(m_polarityId, word));
    if (outcome == DeviceBase::WriteAcknowledged) {
        setPolarity(word);
        return;
    }
    const ParamMeta now = device->readParam(m_polarityId);
    showPolarity(now);
    reportWrite(m_polarityId, outcome, now.m_message.isEmpty());
}

void InputIOCustomWidget::chooseFunction(int index)
{
    DeviceBase *device = PublicInfo::m_device;
    // No entry (a value outside the list is shown) is no function code.
    if (!device || index < 0)
        return;
    const int value = m_options.valueAt(index);
    // The drive holds it already.
    if (device->knownParam(m_functionId) == value)
        return;
    if (!CommandReport::linkReady(this, tr("操作结果"), commandName(m_functionId))) {
        // Nothing can be written: the box shows what the drive is known to hold.
        showKnownFunction();
        return;
    }
    const DeviceBase::WriteOutcome outcome = DeviceBase::outcomeOf(device->writeParam(m_functionId, value));
    if (outcome == DeviceBase::WriteAcknowledged) {
        ValueMark::clear(ui->comboBox);
        return;
    }
    const ParamMeta now = device->readParam(m_functionId);
    showFunction(now);
    reportWrite(m_functionId, outcome, now.m_message.isEmpty());
}

#include "InputIOCustomWidget.h"
#include "ui_InputIOCustomWidget.h"

#include "CommandReport.h"
#include "FormControl.h"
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
    if (PublicInfo::m_device) {
        connect(PublicInfo::m_device, &DeviceBase::valuesChanged, this, &InputIOCustomWidget::followKnown);
        connect(PublicInfo::m_device, &DeviceBase::valuesWritten, this, &InputIOCustomWidget::followWrites);
    }
}

template <typename Work, typename Done>
void InputIOCustomWidget::runOnLink(Work work, Done done)
{
    if (m_linkJobs++ == 0)
        setEnabled(false);
    PublicInfo::m_device->post(this, std::move(work), [this, done](auto result) mutable {
        done(std::move(result));
        if (--m_linkJobs > 0)
            return;
        setEnabled(true);
        emit linkJobDone();
    });
}

bool InputIOCustomWidget::touches(const QString &id, quint16 address, int count)
{
    const DeviceBase *device = PublicInfo::m_device;
    const auto it = device->m_paramMetas.constFind(id);
    if (id.isEmpty() || it == device->m_paramMetas.constEnd())
        return false;
    const int first = it.value().getAddress();
    const int words = it.value().cell(QStringLiteral("ByteNum")) == QLatin1String("4") ? 2 : 1;
    return first < int(address) + count && int(address) < first + words;
}

void InputIOCustomWidget::followKnown(quint16 address, int count)
{
    // What the user gave stands through other pages' reads and the status
    // poll, and through an exchange that lost track of the register.
    if (touches(m_functionId, address, count) && !m_functionWriting && !ui->comboBox->hasUnsettledStep())
        showKnownFunction();
    // Every row of the word: a click on one row reads and writes the others' bits too.
    if (touches(m_polarityId, address, count) && !m_polarityWriting)
        showKnownPolarity();
}

void InputIOCustomWidget::followWrites(quint16 address, int count)
{
    // The value the drive took supersedes an entry stepped to, whichever
    // page wrote it; a write of the row's own still to come shows its answer.
    if (!touches(m_functionId, address, count) || m_functionWriting
        || !PublicInfo::m_device->knownParam(m_functionId))
        return;
    ui->comboBox->dropStep();
    showKnownFunction();
}

ValueMark::Text InputIOCustomWidget::readMark(const ParamMeta &read)
{
    const DeviceBase::WriteOutcome outcome = DeviceBase::outcomeOf(read);
    // Nothing went out: no read failed.
    if (outcome == DeviceBase::WriteNotSent || outcome == DeviceBase::WriteBusy
        || outcome == DeviceBase::WriteCutByStop)
        return [] { return tr("未发送"); };
    if (outcome == DeviceBase::WriteNotConnected)
        return ValueMark::notConnected;
    return ValueMark::readFailed;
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
        ValueMark::set(ui->comboBox, [value] { return ValueMark::notInList(value); });
    else
        ValueMark::clear(ui->comboBox);
}

void InputIOCustomWidget::showFunction(const ParamMeta &read)
{
    ui->comboBox->dropStep();
    if (!read.m_message.isEmpty()) {
        showFunctionUnknown(readMark(read));
        return;
    }
    // What the device knows when the answer lands, not the value read:
    // another page or thread may have written the parameter since.
    ValueMark::clear(ui->comboBox);
    showKnownFunction();
}

void InputIOCustomWidget::showFunctionUnknown(const ValueMark::Text &reason)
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
    if (!read.m_message.isEmpty()) {
        showPolarityUnknown(readMark(read));
        return;
    }
    // As for the function: the word as the device knows it now.
    ValueMark::clear(ui->checkBox);
    showKnownPolarity();
}

void InputIOCustomWidget::showPolarityUnknown(const ValueMark::Text &reason)
{
    showCheck(ui->checkBox, Qt::PartiallyChecked);
    ValueMark::set(ui->checkBox, reason);
}

void InputIOCustomWidget::showKnownFunction()
{
    const DeviceBase *device = PublicInfo::m_device;
    const std::optional<int> known =
        device && !m_functionId.isEmpty() ? device->knownParam(m_functionId) : std::nullopt;
    // Unknown: empty, and a mark saying why the last read gave nothing stays.
    if (!known) {
        ui->comboBox->setCurrentIndex(-1);
        return;
    }
    setValue(*known);
}

void InputIOCustomWidget::showKnownPolarity()
{
    const DeviceBase *device = PublicInfo::m_device;
    const std::optional<int> known =
        device && !m_polarityId.isEmpty() ? device->knownParam(m_polarityId) : std::nullopt;
    if (known)
        setPolarity(*known);
    else
        showCheck(ui->checkBox, Qt::PartiallyChecked);
}

void InputIOCustomWidget::showValuesForgotten()
{
    // An entry the user stepped to is no value of a drive: it stays, and
    // settling it writes it to the drive connected then.
    if (!ui->comboBox->hasUnsettledStep())
        ui->comboBox->setCurrentIndex(-1);
    ValueMark::clear(ui->comboBox);
    showCheck(ui->checkBox, Qt::PartiallyChecked);
    ValueMark::clear(ui->checkBox);
}

void InputIOCustomWidget::setStateColor(uint word)
{
    ui->label_2->setStyleSheet(QLatin1String(bitSet(word) ? LampOn : LampOff));
}

bool InputIOCustomWidget::hasStepNotWritten() const
{
    return ui->comboBox->hasUnsettledStep();
}

void InputIOCustomWidget::setPageName(const CommandReport::Text &name)
{
    m_pageName = name;
}

CommandReport::Text InputIOCustomWidget::commandName(const QString &id)
{
    return [id] {
        DeviceBase *device = PublicInfo::m_device;
        const QString name = device ? device->paramMetas().value(id).shownName() : QString();
        return tr("写入%1").arg(name.isEmpty() ? id : name);
    };
}

CommandReport::Text InputIOCustomWidget::boxTitle(const CommandReport::Text &command) const
{
    return [page = m_pageName, command] { return page ? CommandReport::title(page(), command()) : command(); };
}

QWidget *InputIOCustomWidget::boxSource()
{
    // One box per page: a row's report replaces the page's open one.
    for (QWidget *w = this; w; w = w->parentWidget())
        if (qobject_cast<FormControl *>(w))
            return w;
    return this;
}

void InputIOCustomWidget::report(const QString &id, const CommandReport::Text &text)
{
    CommandReport::show(boxSource(), boxTitle(commandName(id)), text);
}

bool InputIOCustomWidget::linkReady(const QString &id)
{
    const CommandReport::Text command = commandName(id);
    return CommandReport::linkReady(boxSource(), boxTitle(command), command);
}

void InputIOCustomWidget::reportWrite(const QString &id, DeviceBase::WriteOutcome outcome, bool shown)
{
    report(id, [command = commandName(id), outcome, shown] {
        const QString now = shown ? tr("页面显示驱动器现在的值") : tr("无法读取驱动器现在的值");
        return CommandReport::failureText(command(), outcome) + QLatin1Char('\n') + now;
    });
}

void InputIOCustomWidget::on_checkBox_clicked()
{
    DeviceBase *device = PublicInfo::m_device;
    if (!device)
        return;
    const bool wanted = ui->checkBox->checkState() == Qt::Checked;
    if (!linkReady(m_polarityId)) {
        // Nothing can be written: the box shows what the drive is known to hold.
        showKnownPolarity();
        return;
    }
    struct Click
    {
        ParamMeta current;    // the word read before the write
        int word = 0;         // the word to write
        bool sent = false;
        DeviceBase::WriteOutcome outcome = DeviceBase::WriteAcknowledged;
        ParamMeta now;        // read again after a write not acknowledged
    };
    const QString id = m_polarityId;
    const int mask = (m_bit >= 0 && m_bit < kWordBits) ? (1 << m_bit) : 0;
    m_polarityWriting = true;
    runOnLink(
        [device, id, mask, wanted] {
            Click c;
            // The word as the drive holds it now, so the other rows' bits keep
            // the drive's values whatever their boxes show.
            c.current = device->readParam(id);
            if (!c.current.m_message.isEmpty())
                return c;   // no drive value to change a bit of: nothing is written
            c.word = c.current.getValue() & ~mask;
            if (wanted)
                c.word |= mask;
            if (c.word == c.current.getValue())
                return c;   // the drive holds it already
            c.sent = true;
            c.outcome = DeviceBase::outcomeOf(device->writeParam(id, c.word));
            if (c.outcome != DeviceBase::WriteAcknowledged)
                c.now = device->readParam(id);
            return c;
        },
        [this](const Click &c) {
            m_polarityWriting = false;
            // The other rows of the word follow the device's record of it.
            if (!c.current.m_message.isEmpty()) {
                showPolarity(c.current);
                report(m_polarityId, [command = commandName(m_polarityId)] {
                    return tr("“%1”未发送：无法读取驱动器现在的值").arg(command());
                });
                return;
            }
            if (!c.sent || c.outcome == DeviceBase::WriteAcknowledged) {
                // The word as the device knows it when the answer lands.
                ValueMark::clear(ui->checkBox);
                showKnownPolarity();
                return;
            }
            showPolarity(c.now);
            reportWrite(m_polarityId, c.outcome, c.now.m_message.isEmpty());
        });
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
    if (!linkReady(m_functionId)) {
        // Nothing can be written: the box shows what the drive is known to hold.
        showKnownFunction();
        return;
    }
    struct Choice
    {
        DeviceBase::WriteOutcome outcome = DeviceBase::WriteAcknowledged;
        ParamMeta now;   // read again after a write not acknowledged
    };
    const QString id = m_functionId;
    m_functionWriting = true;
    runOnLink(
        [device, id, value] {
            Choice c;
            c.outcome = DeviceBase::outcomeOf(device->writeParam(id, value));
            if (c.outcome != DeviceBase::WriteAcknowledged)
                c.now = device->readParam(id);
            return c;
        },
        [this](const Choice &c) {
            m_functionWriting = false;
            if (c.outcome == DeviceBase::WriteAcknowledged) {
                ValueMark::clear(ui->comboBox);
                showKnownFunction();
                return;
            }
            showFunction(c.now);
            reportWrite(m_functionId, c.outcome, c.now.m_message.isEmpty());
        });
}

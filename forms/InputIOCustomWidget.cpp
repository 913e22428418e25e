#include "InputIOCustomWidget.h"
#include "ui_InputIOCustomWidget.h"

#include "DeviceBase.h"
#include "ParamMeta.h"
#include "PublicInfo.h"

#include <QSignalBlocker>

const char *const InputIOCustomWidget::LampOn =
    "border:1px solid rgb(0, 0, 0);background-color: rgb(0, 255, 0);";
const char *const InputIOCustomWidget::LampOff =
    "border:1px solid rgb(0, 0, 0);background-color: rgb(128, 128, 128);";

namespace {
// Polarity and state words are 16-bit registers: rows past bit 15 have no bit.
const int kWordBits = 16;
}

InputIOCustomWidget::InputIOCustomWidget(QWidget *parent)
    : InputWidgetEx(parent)
    , ui(new Ui::InputIOCustomWidget)
{
    ui->setupUi(this);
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
    // Filling the list selects its first entry; that is no choice of the
    // user and must not overwrite the drive's function code.
    const QSignalBlocker blocker(ui->comboBox);
    ui->comboBox->addItems(options);
}

void InputIOCustomWidget::setValue(int value)
{
    ui->comboBox->setCurrentIndex(value);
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
    ui->checkBox->setChecked(bitSet(uint(word)));
}

void InputIOCustomWidget::setStateColor(uint word)
{
    ui->label_2->setStyleSheet(QLatin1String(bitSet(word) ? LampOn : LampOff));
}

void InputIOCustomWidget::on_checkBox_clicked()
{
    DeviceBase *device = PublicInfo::m_device;
    if (!device)
        return;
    // The word as the drive holds it now, so the other rows' bits keep the
    // drive's values whatever their boxes show.
    const ParamMeta current = device->readParam(m_polarityId);
    if (!current.m_message.isEmpty()) {
        // No drive value to change a bit of: nothing is written, so the box
        // goes back to what it showed before the click.
        ui->checkBox->setChecked(!ui->checkBox->isChecked());
        return;
    }
    const int mask = (m_bit >= 0 && m_bit < kWordBits) ? (1 << m_bit) : 0;
    int word = current.getValue() & ~mask;
    if (ui->checkBox->isChecked())
        word |= mask;
    const ParamMeta written = device->writeParam(m_polarityId, word);
    // Not written: the box shows the bit as the drive holds it.
    if (!written.m_message.isEmpty())
        setPolarity(current.getValue());
}

void InputIOCustomWidget::on_comboBox_currentIndexChanged(QString text)
{
    Q_UNUSED(text)
    DeviceBase *device = PublicInfo::m_device;
    const int index = ui->comboBox->currentIndex();
    // No entry (a value outside the list was shown) is no function code.
    if (!device || index < 0)
        return;
    device->writeParam(m_functionId, index);
}

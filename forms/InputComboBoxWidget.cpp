/*
 * Editor row that shows a parameter as a combo box entry, with a mark label beside it. setOptions
 * appends entries and records their texts in an OptionList, which converts between a parameter
 * value and an entry position in both directions. setValue selects the matching entry or, when no
 * entry carries the value, empties the box and marks it. Only a user's choice clears the mark and
 * emits edited.
 */
#include "InputComboBoxWidget.h"
#include "ui_InputComboBoxWidget.h"
#include "ValueMark.h"

InputComboBoxWidget::InputComboBoxWidget(QWidget *parent)
    : InputWidgetEx(parent)
    , ui(new Ui::InputComboBoxWidget)
{
    ui->setupUi(this);
    // Only a choice of the user's clears the mark: setCurrentIndex does not
    // emit activated.
    connect(ui->comboBox, QOverload<int>::of(&QComboBox::activated), this, [this] {
        showMark(ui->label_2, ui->comboBox, Text(), Text());
        emit edited();
    });
}

InputComboBoxWidget::~InputComboBoxWidget()
{
    delete ui;
}

void InputComboBoxWidget::setAddress(quint16 address)
{
    m_address = address;
}

void InputComboBoxWidget::setLabelText(QString text)
{
    ui->label->setText(text);
}

void InputComboBoxWidget::setOptions(QStringList options)
{
    // Adding to an empty box would make its first entry current: a value
    // the drive never gave.
    const int current = ui->comboBox->currentIndex();
    ui->comboBox->addItems(options);
    ui->comboBox->setCurrentIndex(current);
    // Texts given earlier are kept in front of the new ones, so positions from earlier calls keep
    // their values.
    m_options = OptionList(m_options.texts() + options);
}

void InputComboBoxWidget::setValue(int value)
{
    const int index = m_options.indexOf(value);
    // For example, a value no entry carries selects nothing, and the mark names that value.
    if (index < 0) {
        setUnknown([] { return tr("不在选项中"); }, [value] { return ValueMark::notInList(value); });
        return;
    }
    ui->comboBox->setCurrentIndex(index);
    showMark(ui->label_2, ui->comboBox, Text(), Text());
}

quint16 InputComboBoxWidget::address()
{
    return m_address;
}

int InputComboBoxWidget::value()
{
    return m_options.valueAt(ui->comboBox->currentIndex());
}

void InputComboBoxWidget::setUnknown(const Text &mark, const Text &detail)
{
    // With no entry current, isKnown() turns false.
    ui->comboBox->setCurrentIndex(-1);
    showMark(ui->label_2, ui->comboBox, mark, detail);
}

bool InputComboBoxWidget::isKnown()
{
    return ui->comboBox->currentIndex() >= 0;
}

void InputComboBoxWidget::setOptionTexts(QStringList texts)
{
    // A list of a different length is ignored, leaving the labels as they were.
    if (texts.size() != ui->comboBox->count())
        return;
    for (int i = 0; i < texts.size(); ++i)
        ui->comboBox->setItemText(i, texts.at(i));
}

void InputComboBoxWidget::setMark(const Text &mark, const Text &detail)
{
    showMark(ui->label_2, ui->comboBox, mark, detail);
}

#include "InputComboBoxWidget.h"
#include "ui_InputComboBoxWidget.h"

InputComboBoxWidget::InputComboBoxWidget(QWidget *parent)
    : InputWidgetEx(parent)
    , ui(new Ui::InputComboBoxWidget)
{
    ui->setupUi(this);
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
    ui->comboBox->addItems(options);
}

void InputComboBoxWidget::setValue(int value)
{
    // An index past the entries leaves the box without a current entry.
    ui->comboBox->setCurrentIndex(value);
}

quint16 InputComboBoxWidget::address()
{
    return m_address;
}

int InputComboBoxWidget::value()
{
    return ui->comboBox->currentIndex();
}

#include "InputSpinBoxWidget.h"
#include "ui_InputSpinBoxWidget.h"

InputSpinBoxWidget::InputSpinBoxWidget(QWidget *parent)
    : InputWidgetEx(parent)
    , ui(new Ui::InputSpinBoxWidget)
{
    ui->setupUi(this);
}

InputSpinBoxWidget::~InputSpinBoxWidget()
{
    delete ui;
}

void InputSpinBoxWidget::setAddress(quint16 address)
{
    m_address = address;
}

void InputSpinBoxWidget::setLabelText(QString text)
{
    ui->label->setText(text);
}

void InputSpinBoxWidget::setRange(int min, int max)
{
    // Maximum first: a catalogue row with Min above Max ends fixed at Min.
    ui->spinBox->setMaximum(max);
    ui->spinBox->setMinimum(min);
}

void InputSpinBoxWidget::setValue(int value)
{
    ui->spinBox->setValue(value);
}

quint16 InputSpinBoxWidget::address()
{
    return m_address;
}

int InputSpinBoxWidget::value()
{
    return ui->spinBox->value();
}

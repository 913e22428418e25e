#include "InputSpinBoxWidget.h"
#include "ui_InputSpinBoxWidget.h"
#include "ValueMark.h"


InputSpinBoxWidget::InputSpinBoxWidget(QWidget *parent)
    : InputWidgetEx(parent)
    , ui(new Ui::InputSpinBoxWidget)
{
    ui->setupUi(this);
    ui->spinBox->setUnknown();
    ui->spinBox->setKeepsTypedText(true);
    // What the user types or steps replaces what the mark was about.
    connect(ui->spinBox, &SpinBoxEx::edited, this, [this] {
        showTypedMark();
        emit edited();
    });
}

void InputSpinBoxWidget::showTypedMark()
{
    showMark(ui->label_2, ui->spinBox, ui->spinBox->typedProblemMark(), ui->spinBox->typedProblem());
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
    const int min = ui->spinBox->minimum();
    const int max = ui->spinBox->maximum();
    if (value < min || value > max) {
        setUnknown(tr("超出范围"), ValueMark::outOfRange(value, min, max));
        return;
    }
    ui->spinBox->setValue(value);
    showMark(ui->label_2, ui->spinBox, QString(), QString());
}

quint16 InputSpinBoxWidget::address()
{
    return m_address;
}

int InputSpinBoxWidget::value()
{
    return ui->spinBox->value();
}

void InputSpinBoxWidget::setUnknown(const QString &mark, const QString &detail)
{
    ui->spinBox->setUnknown();
    showMark(ui->label_2, ui->spinBox, mark, detail);
}

bool InputSpinBoxWidget::isKnown()
{
    return ui->spinBox->isKnown();
}

void InputSpinBoxWidget::setMark(const QString &mark, const QString &detail)
{
    showMark(ui->label_2, ui->spinBox, mark, detail);
}

QString InputSpinBoxWidget::typedProblem()
{
    return ui->spinBox->typedProblem();
}

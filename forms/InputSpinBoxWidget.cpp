/*
 * Ties the row's spin box and its mark label to the base's mark handling. Program setters and the
 * user's edits all end in showMark on label_2, so whichever came last decides the mark. A value
 * outside the box's limits leaves the box empty and marked instead of clamped.
 */
#include "InputSpinBoxWidget.h"
#include "ui_InputSpinBoxWidget.h"
#include "ValueMark.h"


InputSpinBoxWidget::InputSpinBoxWidget(QWidget *parent)
    : InputWidgetEx(parent)
    , ui(new Ui::InputSpinBoxWidget)
{
    ui->setupUi(this);
    // Empty until the first read gives the drive's value.
    ui->spinBox->setUnknown();
    ui->spinBox->setKeepsTypedText(true);
    // What the user types or steps replaces what the mark was about.
    connect(ui->spinBox, &SpinBoxEx::edited, this, [this] {
        // An edit replaces any earlier mark with the typed text's own problem, or with no mark
        // when the text is a value.
        showTypedMark();
        emit edited();
    });
}

void InputSpinBoxWidget::showTypedMark()
{
    // Passed as callables, so a language switch renders the typed problem anew.
    showMark(ui->label_2, ui->spinBox, [this] { return ui->spinBox->typedProblemMark(); },
             [this] { return ui->spinBox->typedProblem(); });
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
    // Example: with limits 0..100, a value of 150 leaves the box unknown and marked "超出范围" instead
    // of showing 100, which the drive does not hold.
    if (value < min || value > max) {
        setUnknown([] { return tr("超出范围"); }, [value, min, max] { return ValueMark::outOfRange(value, min, max); });
        return;
    }
    ui->spinBox->setValue(value);
    // Empty texts clear whatever mark an earlier read or typed text left.
    showMark(ui->label_2, ui->spinBox, Text(), Text());
}

quint16 InputSpinBoxWidget::address()
{
    return m_address;
}

int InputSpinBoxWidget::value()
{
    return ui->spinBox->value();
}

void InputSpinBoxWidget::setUnknown(const Text &mark, const Text &detail)
{
    ui->spinBox->setUnknown();
    showMark(ui->label_2, ui->spinBox, mark, detail);
}

bool InputSpinBoxWidget::isKnown()
{
    return ui->spinBox->isKnown();
}

void InputSpinBoxWidget::setMark(const Text &mark, const Text &detail)
{
    showMark(ui->label_2, ui->spinBox, mark, detail);
}

QString InputSpinBoxWidget::typedProblem()
{
    return ui->spinBox->typedProblem();
}

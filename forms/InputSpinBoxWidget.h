#ifndef INPUTSPINBOXWIDGET_H
#define INPUTSPINBOXWIDGET_H

#include "InputWidgetEx.h"

namespace Ui {
class InputSpinBoxWidget;
}

// Editor row for a numeric parameter, limited to the parameter's Min..Max.
// It starts without a value; a value beyond the limits is not shown (and so
// never clamped to one the drive does not hold) but marked with what it is.
// What the user types is shown as typed; a text that is no value the row can
// take (beyond the limits, not a whole number) is marked with why.
class InputSpinBoxWidget : public InputWidgetEx
{
    Q_OBJECT
public:
    explicit InputSpinBoxWidget(QWidget *parent = nullptr);
    ~InputSpinBoxWidget() override;

    void setAddress(quint16 address) override;
    void setLabelText(QString text) override;
    void setRange(int min, int max) override;
    void setValue(int value) override;
    quint16 address() override;
    int value() override;
    void setUnknown(const Text &mark = Text(), const Text &detail = Text()) override;
    bool isKnown() override;
    void setMark(const Text &mark, const Text &detail = Text()) override;
    QString typedProblem() override;

private:
    void showTypedMark();
    quint16 m_address = 0;
    Ui::InputSpinBoxWidget *ui;
};

#endif // INPUTSPINBOXWIDGET_H

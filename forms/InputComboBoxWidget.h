#ifndef INPUTCOMBOBOXWIDGET_H
#define INPUTCOMBOBOXWIDGET_H

#include "InputWidgetEx.h"

namespace Ui {
class InputComboBoxWidget;
}

// Editor row for a parameter that takes one of several listed values; its
// value is the position of the chosen entry, counted from 0.
class InputComboBoxWidget : public InputWidgetEx
{
    Q_OBJECT
public:
    explicit InputComboBoxWidget(QWidget *parent = nullptr);
    ~InputComboBoxWidget() override;

    void setAddress(quint16 address) override;
    void setLabelText(QString text) override;
    void setOptions(QStringList options) override;
    void setValue(int value) override;
    quint16 address() override;
    int value() override;

private:
    quint16 m_address = 0;
    Ui::InputComboBoxWidget *ui;
};

#endif // INPUTCOMBOBOXWIDGET_H

#ifndef INPUTCOMBOBOXWIDGET_H
#define INPUTCOMBOBOXWIDGET_H

#include "InputWidgetEx.h"
#include "OptionList.h"

namespace Ui {
class InputComboBoxWidget;
}

// Editor row for a parameter that takes one of several listed values. Its
// value is the value of the chosen entry (by the entries' own numbers where
// every entry begins with one, else by position); it starts with no entry,
// and a value no entry carries shows none, marked with what it is.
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
    // -1 while no entry is chosen: check isKnown().
    int value() override;
    void setUnknown(const Text &mark = Text(), const Text &detail = Text()) override;
    bool isKnown() override;
    void setOptionTexts(QStringList texts) override;
    void setMark(const Text &mark, const Text &detail = Text()) override;

private:
    quint16 m_address = 0;
    // The entries as first given: they fix each entry's value.
    OptionList m_options;
    Ui::InputComboBoxWidget *ui;
};

#endif // INPUTCOMBOBOXWIDGET_H

#ifndef INPUTIOCUSTOMWIDGET_H
#define INPUTIOCUSTOMWIDGET_H

#include "InputWidgetEx.h"

namespace Ui {
class InputIOCustomWidget;
}

// One digital input or output: its name, a combo box with its function, a
// check box with its polarity bit and a lamp with its live state bit. A new
// entry in the combo box writes the function parameter; a click on the check
// box writes the polarity word with only this row's bit changed.
class InputIOCustomWidget : public InputWidgetEx
{
    Q_OBJECT
public:
    explicit InputIOCustomWidget(QWidget *parent = nullptr);
    ~InputIOCustomWidget() override;

    void setLabelText(QString text) override;
    // Fills the function list; filling it selects the first entry without
    // writing anything to the drive.
    void setOptions(QStringList options) override;
    void setValue(int value) override;

    void setFunctionId(QString id) override;
    QString functionId() override;
    void setPolarityId(QString id) override;
    QString polarityId() override;
    void setStateId(QString id) override;
    QString stateId() override;
    void setBit(int bit) override;
    // Check box from this row's bit of the word; writes nothing.
    void setPolarity(int word) override;
    // Lamp green when this row's bit of the word is 1, else grey.
    void setStateColor(uint word) override;
    // The form's texts in the current language; the name stays as set.
    void retranslateUi();

    static const char *const LampOn;
    static const char *const LampOff;

private slots:
    void on_checkBox_clicked();
    void on_comboBox_currentIndexChanged(QString text);

private:
    bool bitSet(uint word) const;

    Ui::InputIOCustomWidget *ui;
    int m_bit = 0;
    QString m_functionId;
    QString m_polarityId;
    QString m_stateId;
};

#endif // INPUTIOCUSTOMWIDGET_H

#ifndef COMBOBOXEX_H
#define COMBOBOXEX_H

#include <QComboBox>

class QWheelEvent;

// A combo box that takes the mouse wheel only with keyboard focus: without
// it the wheel passes on to the table or page under the box, which scrolls,
// so scrolling never changes a choice by accident.
class ComboBoxEx : public QComboBox
{
public:
    explicit ComboBoxEx(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};

#endif // COMBOBOXEX_H

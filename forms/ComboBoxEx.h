#ifndef COMBOBOXEX_H
#define COMBOBOXEX_H

#include <QComboBox>

class QWheelEvent;

// A combo box that ignores the mouse wheel unless it has keyboard focus, so
// scrolling a page or a table never changes a choice by accident.
class ComboBoxEx : public QComboBox
{
public:
    explicit ComboBoxEx(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};

#endif // COMBOBOXEX_H

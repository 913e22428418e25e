#ifndef SPINBOXEX_H
#define SPINBOXEX_H

#include <QSpinBox>

class QWheelEvent;

// A spin box that ignores the mouse wheel, so scrolling a page or a table
// never changes a value by accident.
class SpinBoxEx : public QSpinBox
{
public:
    explicit SpinBoxEx(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};

#endif // SPINBOXEX_H

#ifndef SPINBOXEX_H
#define SPINBOXEX_H

#include <QSpinBox>

class QWheelEvent;

// A spin box that takes the mouse wheel only with keyboard focus: without
// it the wheel passes on to the table or page under the box, which scrolls,
// so scrolling never changes a value by accident.
//
// It can also show no value at all ("unknown"): a value the drive did not
// give, or one the box cannot hold, must not pass for a set value. The box
// stays unknown until a value is set, typed or stepped.
class SpinBoxEx : public QSpinBox
{
public:
    explicit SpinBoxEx(QWidget *parent = nullptr);

    // Shows the value and makes it known.
    void setValue(int value);
    // Clears the shown text; value() keeps its last number but isKnown() is false.
    void setUnknown();
    // False also while the text typed is no value the box can hold ("50"
    // below a minimum of 200): value() then still gives the earlier number,
    // which the user did not ask for. Return or leaving the box with such a
    // text makes it unknown.
    bool isKnown() const;

protected:
    void wheelEvent(QWheelEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void stepBy(int steps) override;
    QString textFromValue(int value) const override;

private:
    bool textHoldsValue() const;
    // A text that holds no value empties the box instead of falling back
    // to the number behind it.
    void dropInvalidText();
    bool m_known = true;
};

#endif // SPINBOXEX_H

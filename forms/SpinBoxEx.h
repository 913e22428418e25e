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
    Q_OBJECT
public:
    explicit SpinBoxEx(QWidget *parent = nullptr);

    // Shows the value and makes it known.
    void setValue(int value);
    // Clears the shown text; value() keeps its last number but isKnown() is false.
    void setUnknown();
    // False also while the text typed is no value the box can hold ("50"
    // below a minimum of 200): value() then still gives the earlier number,
    // which the user did not ask for. Return or leaving the box with such a
    // text makes it unknown, or, once setKeepsTypedText is on, keeps the
    // text as typed.
    bool isKnown() const;

    // On: the box shows every text the user types, also one that is no
    // value it can hold ("60000" above a maximum of 51200, "1.5", "1,5"),
    // instead of dropping the keystrokes it cannot take or turning the text
    // into another number; such a text stays until the user changes it or
    // a value is set, and typedProblem() says why it is no value. Typed
    // numbers are read by TypedValue (a plain whole number; U+2212 and the
    // full-width minus count as minus).
    void setKeepsTypedText(bool keep);
    // The typed text is no value (TypedValue's words for the tool tip);
    // empty while the box shows a value, or no text at all.
    QString typedProblem() const;
    // The few words of a mark for the same ("超出范围", "不是整数").
    QString typedProblemMark() const;

signals:
    // The user typed or stepped: the value shown (or the text typed) is
    // the user's now. Not emitted for setValue or setUnknown.
    void edited();

protected:
    void wheelEvent(QWheelEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void stepBy(int steps) override;
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    bool textHoldsValue() const;
    // A text that holds no value empties the box instead of falling back
    // to the number behind it.
    void dropInvalidText();
    bool m_known = true;
    bool m_keepTyped = false;
    // The text shown is one the user typed that is no value: the box
    // renders it again as it stands rather than the number behind it.
    bool m_showsTyped = false;
};

#endif // SPINBOXEX_H

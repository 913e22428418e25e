#ifndef SEGMENTSPINBOX_H
#define SEGMENTSPINBOX_H

#include "SpinBoxEx.h"

class QFocusEvent;
class QKeyEvent;
class QShowEvent;

// An editor of the segment table. It shows what the user typed, also text
// that is no value the cell can take ("60000" beyond the limit, "1.5",
// "1,5"): a spin box would drop the keystrokes it cannot take, or read the
// comma as a group separator, and so turn the text into another number.
// Such text stays as typed, is no value (isKnown() is false) and is told
// apart from an empty box by reading(). The minus sign may also come as
// U+2212 or the full-width one, as an input method or a paste gives it.
// What a text is, is TypedValue's rule, as in every other number editor.
class SegmentSpinBox : public SpinBoxEx
{
public:
    explicit SegmentSpinBox(QWidget *parent = nullptr);

    enum class Text { Empty, Value, NotWhole, OutOfRange };
    struct Reading
    {
        Text kind = Text::Empty;
        qint64 value = 0;   // for Value, and the number for OutOfRange
    };
    // What a text is to a cell whose values lie in min..max.
    static Reading read(const QString &text, qint64 min, qint64 max);
    // What the text shown is.
    Reading reading() const;

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    int valueFromText(const QString &text) const override;
    void fixup(QString &input) const override;
    // Plain digits: the spin box's own text puts group separators in the
    // lowest value (-2,147,483,648), which would not read back.
    QString textFromValue(int value) const override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The spin box puts the last value's text back on Return, on leaving
    // and when shown; text that is no value stays as the user typed it.
    template <typename Step>
    void keepTyped(Step step);
};

#endif // SEGMENTSPINBOX_H

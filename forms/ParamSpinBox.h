#ifndef PARAMSPINBOX_H
#define PARAMSPINBOX_H

#include <QString>

#include "SpinBoxEx.h"

// The parameter grid's number editor. It keeps the text the user typed as
// typed: a keystroke is never dropped, nor a separator taken out, so a text
// that is no value the row can take ("60000" over a maximum of 51200, "1.5",
// "1,5", "1 000") stays on screen and is no value at all, never a nearby
// number. "−" (U+2212) and the full-width "－" are taken as minus. What a
// text is, is TypedValue's rule, as in every other number editor.
class ParamSpinBox : public SpinBoxEx
{
public:
    explicit ParamSpinBox(QWidget *parent = nullptr);

    // What is wrong with text as a value in min..max; empty when it is one
    // (then *value holds it, when given).
    static QString problem(const QString &text, int min, int max, int *value = nullptr);

    // Shows the value (or none), dropping any text typed.
    void setValue(int value);
    void setUnknown();

    // Why the text the user typed is no value; empty when it is one, or
    // when the box shows no typed text (no value yet, or one set by the
    // program).
    QString typedProblem() const;

    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

protected:
    int valueFromText(const QString &text) const override;
    QString textFromValue(int value) const override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The typed problem's tooltip in the new language.
    void changeEvent(QEvent *event) override;
    void stepBy(int steps) override;

private:
    void takeTypedText(const QString &text);
    // Shows why on the box itself.
    void showProblem();
    // The text typed while it is no value, and the number the box held
    // then (which its own redraws render as that text).
    QString m_typed;
    int m_typedBase = 0;
    bool m_typedSet = false;
};

#endif // PARAMSPINBOX_H

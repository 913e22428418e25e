#ifndef INPUTWIDGETEX_H
#define INPUTWIDGETEX_H

#include <QString>
#include <QStringList>
#include <QWidget>

#include "ValueMark.h"

class QLabel;

// One labelled editor row for one catalogue parameter. The base does nothing:
// setters ignore their argument, getters give 0 or an empty text; each kind
// overrides what it shows.
//
// A row may hold no value ("unknown"): before its first read, after a read
// that failed, once the drive's values are forgotten (another drive, a
// reload, a factory reset), or when the drive holds a value the row cannot
// show (beyond the limits, on no entry of the list). Its editor is then empty, and a mark
// beside it says why; nothing unknown may be written back to the drive.
//
// What the user does to a row (types, chooses, steps) is told by edited();
// setValue and setUnknown are the program's and do not emit it. A typed text
// that is no value the row can take stays as typed, holds no value, and
// typedProblem() says why.
class InputWidgetEx : public QWidget
{
    Q_OBJECT
public:
    explicit InputWidgetEx(QWidget *parent = nullptr);

    virtual void setAddress(quint16 address);
    virtual void setLabelText(QString text);
    // Appends the entries to the row's choice list.
    virtual void setOptions(QStringList options);
    virtual void setRange(int min, int max);
    // A drive value: the number itself, or for a choice the value its entry
    // stands for. A value the row cannot show leaves it unknown and marked.
    virtual void setValue(int value);
    virtual quint16 address();
    virtual int value();

    // A mark's text, rendered in the current language when shown, and
    // again after a language switch.
    using Text = ValueMark::Text;

    // Shows no value; mark (short, beside the editor) and detail (its
    // tooltip) say why, and may be empty.
    virtual void setUnknown(const Text &mark = Text(), const Text &detail = Text());
    // Whether value() is one the row shows: read, typed, stepped or chosen.
    virtual bool isKnown();
    // New texts for the choice entries (same count, same order); other
    // counts change nothing.
    virtual void setOptionTexts(QStringList texts);
    // Mark and detail beside the editor, its value left as it is.
    virtual void setMark(const Text &mark, const Text &detail = Text());
    // The mark's texts shown again, in the current language.
    void retranslateMark();
    // Why the text the user typed is no value ("“1.5”不是整数..."); empty
    // when the row shows a value, or none because nothing was typed.
    virtual QString typedProblem();

    // Digital input/output rows.
    virtual void setFunctionId(QString id);
    virtual QString functionId();
    virtual void setPolarityId(QString id);
    virtual QString polarityId();
    virtual void setStateId(QString id);
    virtual QString stateId();
    virtual void setBit(int bit);
    virtual void setPolarity(int word);
    virtual void setStateColor(uint word);

signals:
    // The user typed, chose or stepped on the row.
    void edited();

protected:
    // The kinds' mark: text of marker, tooltip of marker and editor; kept
    // so that a language switch renders it anew.
    void showMark(QLabel *marker, QWidget *editor, const Text &mark, const Text &detail);
    void changeEvent(QEvent *event) override;

private:
    QLabel *m_marker = nullptr;
    QWidget *m_markedEditor = nullptr;
    Text m_mark;
    Text m_detail;
};

#endif // INPUTWIDGETEX_H

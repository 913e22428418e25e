#ifndef CHOICECOMBOBOX_H
#define CHOICECOMBOBOX_H

#include "ComboBoxEx.h"

class QFocusEvent;
class QKeyEvent;
class QWheelEvent;

// A ComboBoxEx for a choice that acts at once: it tells when the user has
// settled on an entry (choiceSettled), not each entry passed on the way.
// QComboBox::activated fires for every step of the arrow keys, of typed
// letters and of the wheel on the closed box; here those steps only move the
// entry shown. Settled are: a click on an entry of the list (or Return in the
// open list), and Return or the user moving the focus to another widget of
// the same window after such steps. Focus taken by another window, a box or
// a popup settles nothing: the user did not choose then.
class ChoiceComboBox : public ComboBoxEx
{
    Q_OBJECT
public:
    explicit ChoiceComboBox(QWidget *parent = nullptr);

    // The entry shown was stepped to and not settled yet.
    bool hasUnsettledStep() const { return m_stepped; }
    // The entry shown is no longer the user's (a read or a write replaced
    // it, the same entry again included): leaving the box settles nothing.
    void dropStep() { m_stepped = false; }

signals:
    void choiceSettled(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void settle();
    // Inside a step of the keys or the wheel.
    bool m_stepping = false;
    // Stepped since the entry was last settled or set by the program.
    bool m_stepped = false;
};

#endif // CHOICECOMBOBOX_H

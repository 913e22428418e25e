#ifndef USERINPUT_H
#define USERINPUT_H

#include <QString>

class QComboBox;
class QSpinBox;

// What a user does with an editor, through the events the user's own input
// gives (so the editor's user-only signals fire as they would).
namespace UserInput {

// Opens the list, moves to the entry and takes it with Return.
void choose(QComboBox *box, int index);

// Selects the box's text, types text over it and presses Return.
void type(QSpinBox *box, const QString &text);

// As type, but a character beyond ASCII comes as an input method (or a
// paste) gives it; Return only when `enter` is set.
void typeText(QSpinBox *box, const QString &text, bool enter = true);

} // namespace UserInput

#endif // USERINPUT_H

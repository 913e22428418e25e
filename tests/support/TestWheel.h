#ifndef TESTWHEEL_H
#define TESTWHEEL_H

class QPoint;
class QWidget;

namespace TestWheel {

// Notches of the mouse wheel (down for a negative count) at `at` in
// `widget`, delivered as the window system delivers them: to the innermost
// widget under the pointer, and on to its parents until one takes the event.
// True when some widget took it.
bool turnAt(QWidget *widget, const QPoint &at, int notches = -1);

// The same at the centre of `widget`.
bool turn(QWidget *widget, int notches = -1);

} // namespace TestWheel

#endif // TESTWHEEL_H

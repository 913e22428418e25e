#ifndef TESTSCREENS_H
#define TESTSCREENS_H

#include <QRect>

class QSize;
class QWidget;

// The screens a main window must fit, and the checks that it does.
namespace TestScreens {

// Available areas of a 1366 x 768 and a 1920 x 1080 screen, each less a panel
// along one edge.
extern const QRect Small;
extern const QRect FullHd;

// Checks where a window of form size `form` went when opened into `area`: at
// the form's size, inside the area, where `fits`; otherwise maximised, with
// the geometry it returns to inside the area. QtTest failures as usual.
void checkOpened(QWidget *window, const QSize &form, const QRect &area, bool fits);

// The font a desktop gives the program: the platform theme's family at
// 9 points (the test platform's own fallback is 12 points, a size no 1366 px
// desktop gives its windows). For the checks that a window reads whole at a
// screen's size; call it before the window is made.
void useDesktopFont();

// Shows the window on the test platform's screen and checks that the whole
// window, frame included, lies inside that screen's available area.
void checkShownInside(QWidget *window);

} // namespace TestScreens

#endif // TESTSCREENS_H

/*
 * Defines the two screen areas the main-window tests use and three QtTest checks on them: where an
 * opened window landed, the desktop font size set before a window is made, and whether a shown
 * window's whole frame lies inside its screen.
 */
#include "TestScreens.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest/QtTest>

namespace TestScreens {

// 768 less a 28 px panel at the bottom; FullHd has its panel at the top, so it starts at y 28 and
// is 1080 - 28 = 1052 tall.
const QRect Small(0, 0, 1366, 740);
const QRect FullHd(0, 28, 1920, 1052);

void checkOpened(QWidget *window, const QSize &form, const QRect &area, bool fits)
{
    QCOMPARE(window->isMaximized(), !fits);
    // For a maximised window this is the geometry it returns to, which must still lie inside the
    // area.
    const QRect normal = window->normalGeometry();
    QVERIFY2(area.contains(normal), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(normal.x())
             .arg(normal.y()).arg(normal.width()).arg(normal.height())));
    if (fits)
        QCOMPARE(normal.size(), form);
}

void useDesktopFont()
{
    QFont font = QApplication::font();
    font.setPointSize(9);
    QApplication::setFont(font);
}

void checkShownInside(QWidget *window)
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x())
             .arg(frame.y()).arg(frame.width()).arg(frame.height())));
}

} // namespace TestScreens

// Where a result box goes, as rectangles: near the reporting page where the
// window shows no command there, clear of the commands around it and of the
// boxes already open, beside the window where the window has no room, over
// the fewest commands (and a stop only where every place covers one) where
// the screen has none, and on the screen however large the box; a box left
// where it is while it covers nothing.

#include "BoxPlacement.h"
#include "TestGuard.h"

#include <QtTest/QtTest>

namespace {

// The 1366x740 screen is used as window and screen alike by most rows, so the window has no room
// beyond the screen.
const QRect kSmall(0, 0, 1366, 740);
const QRect kFullHd(0, 0, 1920, 1080);

// Used only for the failure message when a placed box leaves the screen, giving for example
// "450,290 300x120".
QString text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A row of buttons of that size from `at`, `gap` apart.
QList<QRect> buttons(const QPoint &at, const QSize &size, int gap, int count)
{
    // The i-th button starts at at.x + i * (width + gap), so buttons({250, 320}, {120, 180}, 30,
    // 7) start at x 250, 400, …, 1150, and the last one ends at 1270.
    QList<QRect> row;
    for (int i = 0; i < count; ++i)
        row << QRect(at + QPoint(i * (size.width() + gap), 0), size);
    return row;
}

} // namespace

class tst_BoxPlacement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestGuard::install(); }

    void place_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QList<QRect>>("commands");
        QTest::addColumn<QList<QRect>>("stops");
        QTest::addColumn<QList<QRect>>("boxes");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QPoint>("near");
        QTest::addColumn<QPoint>("expected");

        const QSize box(300, 120);
        const QRect window(100, 50, 1000, 600);
        // A maximised window: a tool bar, a navigation column, a page.
        const QList<QRect> frame = buttons({0, 20}, {60, 40}, 2, 12) + buttons({0, 60}, {200, 30}, 0, 1)
                                   + QList<QRect>{QRect(0, 90, 200, 30), QRect(0, 120, 200, 30)};

        // With nothing around, the box is centred on `near`: 600 - 300/2 = 450 and 350 - 120/2 =
        // 290.
        QTest::newRow("free room at the page")
            << window << kSmall << QList<QRect>() << QList<QRect>() << QList<QRect>() << box << QPoint(600, 350)
            << QPoint(450, 290);
        // The command spans y 320..420, and `near` lies 30 below its top and 70 above its bottom,
        // so the box goes above it at y 320 - 120 = 200.
        QTest::newRow("a command at the page: just above it, the nearer side")
            << window << kSmall << QList<QRect>{QRect(400, 320, 400, 100)} << QList<QRect>() << QList<QRect>()
            << box << QPoint(600, 350) << QPoint(450, 200);
        // The gaps between the buttons are 30 wide, against a 300-wide box, so only the room above
        // the row at y 200 is left; x stays at 783 - 150 = 633.
        QTest::newRow("a row of buttons across the page, gaps too narrow: above it")
            << kSmall << kSmall << frame + buttons({250, 320}, {120, 180}, 30, 7) << QList<QRect>()
            << QList<QRect>() << box << QPoint(783, 400) << QPoint(633, 200);
        // The stops end at x 780 and start again at x 1080, which leaves a 300-wide gap that fits
        // the box exactly, right under the command row at y 340.
        QTest::newRow("stops and commands around the page: in the one gap left")
            << kSmall << kSmall << frame + buttons({200, 300}, {200, 40}, 0, 6)
            << buttons({200, 340}, {580, 200}, 0, 1) + buttons({1080, 340}, {286, 200}, 0, 1) << QList<QRect>()
            << box << QPoint(783, 400) << QPoint(780, 340);
        QTest::newRow("no room in the window: below it, the nearest side")
            << QRect(300, 100, 700, 500) << kSmall << QList<QRect>{QRect(300, 100, 700, 500)} << QList<QRect>()
            << QList<QRect>() << box << QPoint(650, 350) << QPoint(500, 600);
        // The command ends at y 730 and the window at 850, leaving exactly 120 rows, the box's
        // height, inside the window.
        QTest::newRow("room in the window far from the page before room beside it")
            << QRect(500, 200, 900, 650) << kFullHd << QList<QRect>{QRect(500, 200, 900, 530)} << QList<QRect>()
            << QList<QRect>() << box << QPoint(950, 300) << QPoint(800, 730);
        // At (340, 310) the box spans x 340..640, so it covers only the left command and just
        // touches the stop at x 640.
        QTest::newRow("no room on the screen: one command covered, no stop")
            << kSmall << kSmall << QList<QRect>{QRect(0, 0, 683, 740), QRect(683, 0, 683, 740)}
            << QList<QRect>{QRect(640, 300, 100, 150)} << QList<QRect>() << box << QPoint(683, 370)
            << QPoint(340, 310);
        QTest::newRow("stops everywhere: one covered, not two")
            << kSmall << kSmall << QList<QRect>() << QList<QRect>{QRect(0, 0, 683, 740), QRect(683, 0, 683, 740)}
            << QList<QRect>() << box << QPoint(700, 370) << QPoint(683, 310);
        // The open box spans y 300..420, with its bottom 50 from `near` and its top 70 away, so
        // the new box goes just below it.
        QTest::newRow("a box open at the page: just below it, the nearer side")
            << kSmall << kSmall << QList<QRect>() << QList<QRect>() << QList<QRect>{QRect(533, 300, 300, 120)}
            << box << QPoint(683, 370) << QPoint(533, 420);
        QTest::newRow("no room but over a box or a command: over the box")
            << kSmall << kSmall << QList<QRect>{QRect(0, 0, 1366, 370)} << QList<QRect>()
            << QList<QRect>{QRect(0, 370, 1366, 370)} << box << QPoint(683, 300) << QPoint(533, 370);
        // Centring would put the box at (1150, 640). It is held on the screen at 1366 - 300 = 1066
        // and 740 - 120 = 620.
        QTest::newRow("the page at the screen's corner: on the screen")
            << kSmall << kSmall << QList<QRect>() << QList<QRect>() << QList<QRect>() << box << QPoint(1300, 700)
            << QPoint(1066, 620);
        // The screen starts at y 28, so the 900-high box keeps its top there while x is still
        // centred, at 683 - 200 = 483.
        QTest::newRow("taller than the screen: its top on the screen")
            << kSmall << QRect(0, 28, 1366, 712) << QList<QRect>() << QList<QRect>() << QList<QRect>()
            << QSize(400, 900) << QPoint(683, 370) << QPoint(483, 28);
        QTest::newRow("larger than the screen: its top left corner on the screen")
            << kSmall << kSmall << frame << QList<QRect>() << QList<QRect>() << QSize(1500, 900) << QPoint(683, 370)
            << QPoint(0, 0);
    }

    void place()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, screen);
        QFETCH(QList<QRect>, commands);
        QFETCH(QList<QRect>, stops);
        QFETCH(QList<QRect>, boxes);
        QFETCH(QSize, box);
        QFETCH(QPoint, near);
        QFETCH(QPoint, expected);
        BoxPlacement placement(window, screen);
        // Commands, stops and open boxes are all added before place(); stops go through addCommand
        // with true.
        for (const QRect &r : qAsConst(commands))
            placement.addCommand(r);
        for (const QRect &r : qAsConst(stops))
            placement.addCommand(r, true);
        for (const QRect &r : qAsConst(boxes))
            placement.addOpenBox(r);
        const QRect placed(placement.place(box, near), box);
        QCOMPARE(placed.topLeft(), expected);
        // The containment check is skipped for the two rows whose box is larger than the screen.
        if (box.width() <= screen.width() && box.height() <= screen.height())
            QVERIFY2(screen.contains(placed), qPrintable(text(placed)));
    }

    // A box left where it is while it covers nothing: edges that touch are clear.
    void clear_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<bool>("clear");
        QTest::newRow("in the free room") << QRect(400, 400, 300, 120) << true;
        // Here y 140..259 touches the command's last row (139) and the box's first row (260)
        // without overlapping either.
        QTest::newRow("against a command and a box") << QRect(400, 140, 300, 120) << true;
        QTest::newRow("a pixel over a command") << QRect(400, 139, 300, 120) << false;
        QTest::newRow("a pixel over a box") << QRect(400, 141, 300, 120) << false;
        // This frame spans x 50..349 and y 600..719, which overlaps the stop at x 0..99, y
        // 700..739.
        QTest::newRow("over a stop") << QRect(50, 600, 300, 120) << false;
    }

    void clear()
    {
        QFETCH(QRect, frame);
        QFETCH(bool, clear);
        BoxPlacement placement(kSmall, kSmall);
        placement.addCommand(QRect(0, 0, 1366, 140));
        placement.addOpenBox(QRect(0, 260, 1366, 100));
        placement.addCommand(QRect(0, 700, 100, 40), true);
        QCOMPARE(placement.isClear(frame), clear);
    }
};

DRIVE_TEST_MAIN(tst_BoxPlacement)
#include "tst_BoxPlacement.moc"

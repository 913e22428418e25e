// The plot's axis arithmetic: the tick step, tick layout and value mapping of
// the x and y axes (also over the whole 32-bit range), and the margins and
// plot rectangle around them.

#include "TestGuard.h"
#include "WaveLayout.h"
#include "WaveScale.h"

#include <QFont>
#include <QFontMetrics>
#include <QtTest/QtTest>

#include <limits>

namespace {

const int kMin = std::numeric_limits<int>::min();
const int kMax = std::numeric_limits<int>::max();

QList<qint64> values(const WaveScale &s)
{
    QList<qint64> out;
    for (const WaveScale::Tick &t : s.ticks)
        out << t.value;
    return out;
}

QList<qint64> offsets(const WaveScale &s)
{
    QList<qint64> out;
    for (const WaveScale::Tick &t : s.ticks)
        out << t.offset;
    return out;
}

// first, first + step, ... count values.
QList<qint64> series(qint64 first, qint64 step, int count)
{
    QList<qint64> out;
    for (int i = 0; i < count; ++i)
        out << first + i * step;
    return out;
}

} // namespace

class tst_WaveAxis : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestGuard::install(); }

    // Every row expects a step strictly above x. For example, 100 gives 200 rather than 100, and
    // 99 gives 100. Zero and negative inputs both give 1.
    void niceStep_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("step");
        QTest::newRow("125") << 125 << 200;
        QTest::newRow("100: strictly greater") << 100 << 200;
        QTest::newRow("99") << 99 << 100;
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("negative") << -40 << 1;
        QTest::newRow("9") << 9 << 10;
        QTest::newRow("1999") << 1999 << 2000;
        QTest::newRow("6") << 6 << 7;
        // The inputs at and above 2000000000 expect 1410065408 exactly as written, which is below
        // the input, so the last two rows pin that behaviour for inputs at the top of the int
        // range.
        QTest::newRow("below the last candidate") << 1999999999 << 2000000000;
        QTest::newRow("2000000000") << 2000000000 << 1410065408;
        QTest::newRow("largest int") << kMax << 1410065408;
    }

    void niceStep()
    {
        QFETCH(int, x);
        QFETCH(int, step);
        QCOMPARE(WaveScale::niceStep(x), step);
    }

    // Kind 0 is the x axis. In the first row, 800 px holds 16 parts of 50 px, and 2000 / 16 = 125
    // gives niceStep 200. The tick spacing is then 200 * 800 / 2000 = 80 px.
    void xAxis_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("length");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<qint64>("px");
        QTest::addColumn<QList<qint64>>("ticks");
        QTest::addColumn<QList<qint64>>("tickOffsets");

        // 16 steps of 50 pixels; a min of 0 puts the first tick one step in.
        QTest::newRow("0..2000 on 800") << 0 << 2000 << 800 << qint64(200) << qint64(80)
                                        << series(200, 200, 10) << series(80, 80, 10);
        // The first tick, -1400, lies 100 units past min, and 100 * 800 / 2000 = 40 px.
        QTest::newRow("-1500..500 on 800") << -1500 << 500 << 800 << qint64(200) << qint64(80)
                                           << series(-1400, 200, 10) << series(40, 80, 10);
        // Min 3000 is a multiple of 200, yet the ticks start at 3200. In the last row, a negative
        // multiple such as -400 is itself the first tick.
        QTest::newRow("3000..5000 on 800") << 3000 << 5000 << 800 << qint64(200) << qint64(80)
                                           << series(3200, 200, 10) << series(80, 80, 10);
        // Five or fewer 50-pixel parts: the range is split in 6.
        QTest::newRow("0..2000 on 250") << 0 << 2000 << 250 << qint64(400) << qint64(50)
                                        << series(400, 400, 5) << series(50, 50, 5);
        // 3 / 16 truncates to 0, so niceStep gives 1. The spacing is 800 / 3 = 266 px, truncated.
        QTest::newRow("whole record of 3") << 0 << 3 << 800 << qint64(1) << qint64(266)
                                           << series(1, 1, 3) << series(266, 266, 3);
        QTest::newRow("negative multiple of the step") << -400 << 1600 << 800 << qint64(200)
                                                       << qint64(80) << series(-400, 200, 11)
                                                       << series(0, 80, 11);
    }

    void xAxis()
    {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, length);
        QFETCH(qint64, step);
        QFETCH(qint64, px);
        QFETCH(QList<qint64>, ticks);
        QFETCH(QList<qint64>, tickOffsets);

        // The length is passed twice, once as the axis length and once as the limit past which
        // ticks are dropped, so no tick is cut here.
        const WaveScale s = WaveScale::build(0, min, max, length, length);
        QVERIFY(s.isValid());
        QCOMPARE(s.step, step);
        QCOMPARE(s.pxPerStep, px);
        QCOMPARE(values(s), ticks);
        QCOMPARE(offsets(s), tickOffsets);
        QCOMPARE(s.first, ticks.first());
        QCOMPARE(s.firstOffset, tickOffsets.first());
    }

    // Kind 2 is the y axis. Across these rows, eight ticks on 300 px are spaced 42 px, which is
    // 300 / 7 truncated. On 400 px, ten ticks are spaced 44 px, which is 400 / 9 truncated.
    void yAxis_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("length");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<qint64>("px");
        QTest::addColumn<QList<qint64>>("ticks");

        // niceStep(40 / 6) = 7; the spare room is spread above and below.
        QTest::newRow("-15..25 on 300") << -15 << 25 << 300 << qint64(7) << qint64(42)
                                        << series(-21, 7, 8);
        // A flat range still scales with step 1, unlike an empty x range, which is rejected in
        // shortAxisHasNoScale.
        QTest::newRow("flat at 0") << 0 << 0 << 300 << qint64(1) << qint64(42) << series(-3, 1, 8);
        QTest::newRow("flat at 7") << 7 << 7 << 300 << qint64(1) << qint64(42) << series(4, 1, 8);
        QTest::newRow("no samples: -100..100") << -100 << 100 << 300 << qint64(40) << qint64(42)
                                               << series(-120, 40, 8);
        QTest::newRow("unsigned samples on 400") << 0 << 65535 << 400 << qint64(9000)
                                                 << qint64(44) << series(-9000, 9000, 10);
        // Over the whole 32-bit range the ticks need 64 bits.
        QTest::newRow("whole 32-bit range") << kMin << kMax << 300 << qint64(800000000)
                                            << qint64(42) << series(-3200000000LL, 800000000, 8);
        // kMin - 3 is computed after widening to qint64, so it does not wrap.
        QTest::newRow("flat at the lowest value") << kMin << kMin << 300 << qint64(1) << qint64(42)
                                                  << series(qint64(kMin) - 3, 1, 8);
    }

    void yAxis()
    {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, length);
        QFETCH(qint64, step);
        QFETCH(qint64, px);
        QFETCH(QList<qint64>, ticks);

        const WaveScale s = WaveScale::build(2, min, max, length, length);
        QVERIFY(s.isValid());
        QCOMPARE(s.step, step);
        QCOMPARE(s.pxPerStep, px);
        QCOMPARE(values(s), ticks);
        // Y ticks start at offset 0 and rise by pxPerStep each, unlike x ticks, which start one
        // spacing or part of one in.
        QCOMPARE(offsets(s), series(0, px, ticks.size()));
        QCOMPARE(s.firstOffset, qint64(0));
        // The ticks span the range.
        QVERIFY(ticks.first() <= min);
        QVERIFY(ticks.last() >= max);
        // Values map onto the ticks' pixels, and back.
        for (const WaveScale::Tick &t : s.ticks) {
            // At the ticks, offsetOf and valueAt must invert each other. QCOMPARE on doubles is
            // fuzzy, so rounding noise passes.
            QCOMPARE(s.offsetOf(double(t.value)), double(t.offset));
            QCOMPARE(s.valueAt(double(t.offset)), double(t.value));
        }
        // Half a step above the first tick must land at half the spacing, so the mapping is linear
        // between ticks, not just exact at them.
        QCOMPARE(s.offsetOf(double(s.first) + double(step) / 2), double(px) / 2);
    }

    // Ticks further than the plot side are left out, whatever the count.
    void ticksStopAtTheLimit()
    {
        // With a limit of 200, the offsets 0..168 are kept, and the next tick at 210 is dropped.
        const WaveScale y = WaveScale::build(2, -15, 25, 300, 200);
        QCOMPARE(offsets(y), series(0, 42, 5));
        // The x ticks at offsets 80..480 are kept, and the next at 560 exceeds the 500 limit.
        const WaveScale x = WaveScale::build(0, 0, 2000, 800, 500);
        QCOMPARE(values(x), series(200, 200, 6));
    }

    void shortAxisHasNoScale_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("length");
        // Both axes reject a length of 100 or less.
        QTest::newRow("x on 100") << 0 << 0 << 2000 << 100;
        QTest::newRow("y on 100") << 2 << -15 << 25 << 100;
        QTest::newRow("y on a negative side") << 2 << 0 << 10 << -40;
        // For the x axis, min equal to max is rejected, while the y axis accepts a flat range.
        QTest::newRow("empty x range") << 0 << 500 << 500 << 800;
        // What a window of NaN samples would give: +inf and -inf truncated.
        QTest::newRow("inverted y range") << 2 << kMax << kMin << 300;
        QTest::newRow("inverted x range") << 0 << 500 << -500 << 800;
    }

    void shortAxisHasNoScale()
    {
        QFETCH(int, kind);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, length);
        const WaveScale s = WaveScale::build(kind, min, max, length, length);
        // An invalid scale must also carry no ticks, so callers that loop over ticks draw nothing.
        QVERIFY(!s.isValid());
        QVERIFY(s.ticks.isEmpty());
    }

    // The expected margins fit 1.5 % of the side, truncated, with a floor of 5. For example, 1366
    // gives 20 and 768 gives 11.
    void layout_data()
    {
        QTest::addColumn<int>("W");
        QTest::addColumn<int>("H");
        QTest::addColumn<int>("mx");
        QTest::addColumn<int>("my");
        QTest::newRow("1366 x 768") << 1366 << 768 << 20 << 11;
        QTest::newRow("1000 x 600") << 1000 << 600 << 15 << 9;
        QTest::newRow("small: at least 5") << 200 << 150 << 5 << 5;
    }

    void layout()
    {
        QFETCH(int, W);
        QFETCH(int, H);
        QFETCH(int, mx);
        QFETCH(int, my);

        const QFontMetrics fm{QFont()};
        // Label widths are measured with the same font metrics passed to compute, so the
        // comparisons stay exact on any platform font.
        auto width = [&](qint64 v) { return fm.horizontalAdvance(QString::number(v)); };

        // Curve 1 reaches 25, curve 2 has magnitude 0 (taken as 1), a third
        // spans the 32-bit range (100 times its magnitude needs 64 bits).
        const QVector<qint64> maxAbs{25, 0, 2147483648LL};
        const WaveLayout l = WaveLayout::compute(W, H, fm, 2000, maxAbs);
        QCOMPARE(l.mx, mx);
        QCOMPARE(l.my, my);
        QCOMPARE(l.fontHeight, fm.height());
        // Each y axis reserves the width of its widest label, 100 times its magnitude, plus 5 px.
        // For example, 25 gives "2500", and 0 gives "100".
        const int w1 = width(2500) + 5;
        const int w2 = width(100) + 5;
        const int w3 = width(214748364800LL) + 5;
        // The axis offsets are cumulative from 0, so each later axis stands further left.
        QCOMPARE(l.axisOffsets, (QVector<int>{0, w1, w1 + w2}));
        QCOMPARE(l.left, w1 + w2 + w3 + mx);
        QCOMPARE(l.top(), 2 * my);
        // The bottom leaves room for one line of x labels and the vertical margin.
        QCOMPARE(l.bottom, H - 1 - fm.height() - my);
        const int half = width(2000) / 2;
        // The right inset is half the width of the x label "2000" less mx. When mx already covers
        // that half, it falls back to 2.
        const int rx = mx <= half ? half - mx : 2;
        QCOMPARE(l.rx, rx);
        QCOMPARE(l.left + l.width, W - 1 - mx - rx);

        // Without curves there are no x labels to leave room for.
        const WaveLayout bare = WaveLayout::compute(W, H, fm, 2000, {});
        // With no curves there are no labels, so the font height drops to 0 and neither the left
        // nor the bottom reserves label room.
        QCOMPARE(bare.fontHeight, 0);
        QCOMPARE(bare.left, mx);
        QCOMPARE(bare.bottom, H - 1 - my);
    }

    void containsIsStrict_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("inside");
        // Plot: left 50, width 1000, bottom 400, height 300 (top 100).
        QTest::newRow("inside") << 500 << 250 << true;
        QTest::newRow("left border") << 50 << 250 << false;
        QTest::newRow("right border") << 1050 << 250 << false;
        QTest::newRow("top border") << 500 << 100 << false;
        QTest::newRow("bottom border") << 500 << 400 << false;
        // Points one pixel inside both the left and bottom borders must count as inside.
        QTest::newRow("just inside the corner") << 51 << 399 << true;
        QTest::newRow("outside") << -100 << -100 << false;
    }

    void containsIsStrict()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, inside);
        WaveLayout l;
        l.left = 50;
        l.width = 1000;
        l.bottom = 400;
        l.height = 300;
        QCOMPARE(l.contains(x, y), inside);
    }
};

DRIVE_TEST_MAIN(tst_WaveAxis)
#include "tst_WaveAxis.moc"

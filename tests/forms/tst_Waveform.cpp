// The plot widget: the follow view and the zoom stack (as arithmetic and
// through mouse drags), the segments a curve draws, the extremes its y axis
// takes, the cross-hair's border rule, the selection band, curve sets, and
// redraws with values over the whole 32-bit range.

#include "ChannelData.h"
#include "CurveInfo.h"
#include "TestGuard.h"
#include "WaveAxis.h"
#include "WaveCrosshair.h"
#include "WaveCurve.h"
#include "WaveLine.h"
#include "WaveScale.h"
#include "WaveSummary.h"
#include "WaveTick.h"
#include "WaveView.h"
#include "Waveform.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QtTest/QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using Pair = QPair<double, double>;
using PairList = QList<Pair>;
Q_DECLARE_METATYPE(PairList)

namespace {

void mouse(QWidget *w, QEvent::Type type, int x, int y)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(x, y), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

QList<CurveInfo> twoCurves()
{
    return {CurveInfo("通道1", QColor(255, 0, 0)), CurveInfo("通道2", QColor(0, 255, 255))};
}

// Records for the picture comparison.
enum Record { SineWithRipple, Ramp, Spikes, Flat };

QList<double> record(int kind, int count)
{
    QList<double> v;
    v.reserve(count);
    for (int i = 0; i < count; ++i) {
        switch (kind) {
        case SineWithRipple:
            v << 3000 * std::sin(i / 1500.0) + 200 * std::sin(i / 7.0);
            break;
        case Ramp:
            v << double((i * 37) % 65536);
            break;
        case Spikes:   // single samples up and down off a flat line
            v << (i % 9973 == 5000 ? 4000.0 : i % 7919 == 100 ? -3000.0 : 10.0);
            break;
        default:
            v << 7.0;
        }
    }
    return v;
}

bool isSpike(const QList<double> &v, int k)
{
    return k > 0 && k + 1 < v.size() && std::fabs(v[k] - v[k - 1]) > 1000
           && std::fabs(v[k] - v[k + 1]) > 1000;
}

// Every segment of the window, as the curve drew it before columns were
// reduced: sample k to sample k + 1 for each k of the window.
QVector<QPointF> everySegment(const QList<double> &s, int from, int to, int left, int bottom,
                              int width, const WaveScale &y)
{
    QVector<QPointF> points;
    auto at = [&](int j) {
        return QPointF(left + double(qint64(j - from) * width) / (to - from), bottom - y.offsetOf(s[j]));
    };
    for (int k = std::max(from, 0); k <= std::min(to - 1, s.size() - 2); ++k)
        points << at(k) << at(k + 1);
    return points;
}

const QRgb Background = qRgb(30, 30, 30);

// The points (and bands) drawn by a curve's line in red, antialiased as in
// the plot.
QImage picture(const QVector<QPointF> &points, const QVector<QRectF> &bands = {})
{
    QImage image(1100, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    WaveLine line;
    line.setColor(QColor(255, 0, 0));
    line.setPoints(points);
    line.setBands(bands);
    line.draw(&painter);
    return image;
}

} // namespace

class tst_Waveform : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Waveform> m_plot;

    // A plot shown at 1000 x 600 with two curves and `count` samples
    // (curve 1: 0, 1, 2, ...; curve 2: their negatives), redrawn once.
    Waveform *plotWith(int count)
    {
        m_plot.reset(new Waveform);
        m_plot->resize(1000, 600);
        m_plot->show();
        if (!QTest::qWaitForWindowExposed(m_plot.get()))
            return nullptr;
        m_plot->InitCurveInfo(twoCurves());
        add(count);
        redraw();
        return m_plot.get();
    }

    void add(int count)
    {
        const int first = m_plot->curves().first()->count();
        for (int k = first; k < first + count; ++k) {
            double v[2] = {double(k), double(-k)};
            m_plot->AddPoint(v);
        }
    }

    void redraw() { m_plot->resizeEvent(nullptr); }

    // A drag across fractions a..b of the plot width, in the middle row.
    void drag(double a, double b)
    {
        Waveform *w = m_plot.get();
        const int y = w->plotBottom() - w->plotHeight() / 2;
        const int s = w->plotLeft() + int(std::lround(a * w->plotWidth()));
        const int e = w->plotLeft() + int(std::lround(b * w->plotWidth()));
        mouse(w, QEvent::MouseButtonPress, s, y);
        mouse(w, QEvent::MouseMove, e, y);
        mouse(w, QEvent::MouseButtonRelease, e, y);
    }

private slots:
    void initTestCase() { TestGuard::install(); }
    void cleanup() { m_plot.reset(); }

    // ---- arithmetic -------------------------------------------------------

    void followWindow_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("no samples") << 0 << 0 << 2000;
        QTest::newRow("500: at the right end") << 500 << -1500 << 500;
        QTest::newRow("2000") << 2000 << 0 << 2000;
        QTest::newRow("5000: the latest 2000") << 5000 << 3000 << 5000;
    }

    void followWindow()
    {
        QFETCH(int, count);
        QFETCH(int, from);
        QFETCH(int, to);
        int f = 123, t = 456;
        WaveView::followWindow(count, f, t);
        QCOMPARE(f, from);
        QCOMPARE(t, to);
    }

    // A drag over a plot from x = 50, 1000 pixels wide.
    void zoomDrag_data()
    {
        QTest::addColumn<PairList>("stack");
        QTest::addColumn<int>("zoomCount");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("dragStart");
        QTest::addColumn<int>("dragEnd");
        QTest::addColumn<bool>("zooms");
        QTest::addColumn<int>("newFrom");
        QTest::addColumn<int>("newTo");
        QTest::addColumn<Pair>("pushed");

        const PairList none;
        QTest::newRow("first zoom of 2000") << none << 0 << 2000 << 0 << 2000 << 300 << 550
                                            << true << 500 << 1000 << Pair(0.25, 0.5);
        QTest::newRow("right to left") << none << 0 << 2000 << 0 << 2000 << 550 << 300 << true
                                       << 500 << 1000 << Pair(0.25, 0.5);
        QTest::newRow("nested in {0.5, 1}") << PairList{{0.5, 1.0}} << 2000 << 2000 << 1000 << 2000
                                            << 300 << 550 << true << 1250 << 1500
                                            << Pair(0.625, 0.75);
        // Out of the follow view the drag selects among the samples shown.
        QTest::newRow("500 shown at the right") << none << 0 << 500 << -1500 << 500 << 850 << 1050
                                                << true << 100 << 500 << Pair(0.2, 1.0);
        QTest::newRow("latest 2000 of 5000") << none << 0 << 5000 << 3000 << 5000 << 550 << 1050
                                             << true << 4000 << 5000 << Pair(0.8, 1.0);
        QTest::newRow("only the empty part of the view") << none << 0 << 500 << -1500 << 500 << 150
                                                         << 250 << false << -1500 << 500 << Pair();
        // The record grew after the newest zoom: still what is shown.
        QTest::newRow("record grew since") << PairList{{0.0, 1.0}} << 1000 << 2000 << 0 << 1000 << 550
                                           << 1050 << true << 500 << 1000 << Pair(0.25, 0.5);
        QTest::newRow("under 1 %") << none << 0 << 2000 << 0 << 2000 << 300 << 309 << false << 0
                                   << 2000 << Pair();
        QTest::newRow("no move") << none << 0 << 2000 << 0 << 2000 << 300 << 300 << false << 0
                                 << 2000 << Pair();
        QTest::newRow("2 samples") << PairList{{0.0, 1.0}} << 100 << 100 << 0 << 100 << 550 << 570
                                   << false << 0 << 100 << Pair();
        QTest::newRow("3 samples") << PairList{{0.0, 1.0}} << 100 << 100 << 0 << 100 << 550 << 581
                                   << true << 50 << 53 << Pair(0.5, 0.531);
        QTest::newRow("no samples") << none << 0 << 0 << 0 << 2000 << 300 << 550 << false << 0
                                    << 2000 << Pair();
    }

    void zoomDrag()
    {
        QFETCH(PairList, stack);
        QFETCH(int, zoomCount);
        QFETCH(int, count);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, dragStart);
        QFETCH(int, dragEnd);
        QFETCH(bool, zooms);
        QFETCH(int, newFrom);
        QFETCH(int, newTo);
        QFETCH(Pair, pushed);

        PairList s = stack;
        int zc = zoomCount;
        QCOMPARE(WaveView::zoomDrag(dragStart, dragEnd, 50, 1000, count, from, to, s, zc), zooms);
        QCOMPARE(from, newFrom);
        QCOMPARE(to, newTo);
        if (!zooms) {
            QCOMPARE(s, stack);
            return;
        }
        QCOMPARE(s.size(), stack.size() + 1);
        QCOMPARE(s.last().first, pushed.first);
        QCOMPARE(s.last().second, pushed.second);
        QCOMPARE(zc, count);
    }

    // Samples 0, 10, 20 in the window (0, 2000) on a 1000-pixel plot.
    void segments()
    {
        const WaveScale y = WaveScale::build(2, 0, 20, 300, 300);
        QVERIFY(y.isValid());
        const int left = 40, bottom = 350;
        const QVector<QPointF> p =
            WaveCurve::segments({0, 10, 20}, 0, 2000, left, bottom, 1000, y);
        auto yOf = [&](double v) {
            return bottom - ((v - y.first) * double(y.pxPerStep) / double(y.step) + y.firstOffset);
        };
        const QVector<QPointF> expected{{40, yOf(0)}, {40.5, yOf(10)}, {40.5, yOf(10)}, {41, yOf(20)}};
        QCOMPARE(p, expected);

        // A window partly before position 0 draws the samples at the right.
        const QVector<QPointF> right = WaveCurve::segments({0, 10, 20}, -1997, 3, left, bottom, 1000, y);
        QCOMPARE(right.size(), 4);
        QCOMPARE(right.first().x(), 40 + 1997 * 1000 / 2000.0);
        QCOMPARE(right.last().x(), 40 + 1999 * 1000 / 2000.0);

        // A zoom window (f, t) ends with the segment t - 1 to t, at the right edge.
        QList<double> many;
        for (int i = 0; i < 100; ++i)
            many << i % 7;
        const QVector<QPointF> zoomed = WaveCurve::segments(many, 10, 30, left, bottom, 1000, y);
        QCOMPARE(zoomed.size(), 2 * 20);
        QCOMPARE(zoomed.first(), QPointF(40, yOf(10 % 7)));
        QCOMPARE(zoomed.last(), QPointF(1040, yOf(30 % 7)));

        // Fewer than two samples, or none in the window: nothing.
        QVERIFY(WaveCurve::segments({5}, 0, 2000, left, bottom, 1000, y).isEmpty());
        QVERIFY(WaveCurve::segments(many, 200, 300, left, bottom, 1000, y).isEmpty());
        // An axis never built has no scale: nothing either.
        QVERIFY(WaveCurve::segments(many, 0, 100, left, bottom, 1000, WaveScale()).isEmpty());
    }

    void extremes()
    {
        QCOMPARE(WaveCurve::maxOf({}), -2147483648.0);
        QCOMPARE(WaveCurve::minOf({}), 2147483647.0);
        QCOMPARE(WaveCurve::maxOf({-3.5, 7.25, 2}), 7.25);
        QCOMPARE(WaveCurve::minOf({-3.5, 7.25, 2}), -3.5);
    }

    // ---- long records -------------------------------------------------------

    // A pixel column of many samples is painted as the band of pixel rows
    // from its lowest to its highest sample, joined to its neighbours by the
    // segments to its first and from its last sample: the picture must stay
    // that of every segment. Both pictures are drawn by a curve's line (same
    // pen, antialiased) on the same scale, one from the curve's segments and
    // bands, one from every segment of the window. Where a column holds four
    // samples or fewer nothing is reduced and the pictures are equal pixel
    // for pixel. Elsewhere the overlapping antialiased segments leave edge
    // pixels solid or partly covered by chance, and reach half the pen's
    // width into the neighbouring pixel column, where a band stops at its
    // own column; so the measure is: a curve pixel is one at least 8 of 255
    // above the background in red; a curve pixel of either picture differs
    // when the other picture has no curve pixel within one pixel of it;
    // differing pixels must stay under 1 % of all curve pixels (none differ
    // in these rows).
    void decimatedPictureMatchesEverySegment_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("exact");
        QTest::newRow("sine with ripple, whole") << int(SineWithRipple) << 200000 << 0 << 200000 << false;
        QTest::newRow("sine with ripple, zoomed") << int(SineWithRipple) << 200000 << 50000 << 61000 << false;
        QTest::newRow("ramp, whole") << int(Ramp) << 200000 << 0 << 200000 << false;
        QTest::newRow("ramp, six a column") << int(Ramp) << 6000 << 0 << 6000 << false;
        QTest::newRow("single-sample spikes") << int(Spikes) << 200000 << 0 << 200000 << false;
        QTest::newRow("flat line") << int(Flat) << 200000 << 0 << 200000 << false;
        QTest::newRow("four a column") << int(SineWithRipple) << 4000 << 0 << 4000 << true;
        QTest::newRow("fewer samples than columns") << int(SineWithRipple) << 300 << 0 << 300 << true;
        QTest::newRow("follow view of a short record") << int(Ramp) << 500 << -1500 << 500 << true;
    }

    void decimatedPictureMatchesEverySegment()
    {
        QFETCH(int, kind);
        QFETCH(int, count);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, exact);
        const QList<double> samples = record(kind, count);
        const int begin = std::max(from, 0), end = std::min(to, count);
        const QList<double> shown = samples.mid(begin, end - begin);
        const WaveScale y = WaveScale::build(2, int(WaveCurve::minOf(shown)), int(WaveCurve::maxOf(shown)),
                                             300, 300);
        QVERIFY(y.isValid());
        const int left = 40, bottom = 350, width = 1000;

        QVector<QRectF> bands;
        const QVector<QPointF> reduced = WaveCurve::segments(samples, from, to, left, bottom, width, y, &bands);
        // A few points a column, whatever the record's length.
        QVERIFY2(reduced.size() <= 2 * 4 * (width + 1), qPrintable(QString::number(reduced.size())));
        QVERIFY2(bands.size() <= 3 * (width + 1), qPrintable(QString::number(bands.size())));
        QCOMPARE(bands.isEmpty(), exact);
        const QImage a = picture(reduced, bands);
        const QImage b = picture(everySegment(samples, from, to, left, bottom, width, y));
        if (exact) {
            QCOMPARE(a, b);
            return;
        }

        auto onCurve = [](const QImage &im, int c, int r) {
            return c >= 0 && r >= 0 && c < im.width() && r < im.height() && qRed(im.pixel(c, r)) >= 30 + 8;
        };
        int curve = 0, differing = 0;
        for (int r = 0; r < a.height(); ++r) {
            for (int c = 0; c < a.width(); ++c) {
                const bool inA = onCurve(a, c, r), inB = onCurve(b, c, r);
                if (!inA && !inB)
                    continue;
                ++curve;
                if (inA && inB)
                    continue;
                const QImage &other = inA ? b : a;
                bool near = false;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        near = near || onCurve(other, c + dc, r + dr);
                if (!near)
                    ++differing;
            }
        }
        QVERIFY(curve > 1000);
        QVERIFY2(differing * 100 < curve, qPrintable(QString("%1 of %2").arg(differing).arg(curve)));

        // Every single-sample spike shows up to its tip.
        int spikes = 0;
        for (int k = begin; k < end; ++k) {
            if (!isSpike(samples, k))
                continue;
            ++spikes;
            const int x = int(std::lround(left + double(qint64(k - from) * width) / (to - from)));
            const int tip = int(std::lround(bottom - y.offsetOf(samples[k])));
            bool shows = false;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    shows = shows || qRed(a.pixel(x + dc, tip + dr)) > 128;
            QVERIFY2(shows, qPrintable(QString::number(k)));
        }
        QCOMPARE(spikes > 0, kind == Spikes);
    }

    // The extremes of a window come from a summary by blocks; over ranges
    // that start and end on and off its block edges they must be those of a
    // scan, the first of equal values winning.
    void windowExtremes()
    {
        QList<double> v;
        WaveSummary summary;
        for (int i = 0; i < 70000; ++i) {
            v << double((i * 7919) % 10007) - 5000.0;
            summary.append(v.last());
        }
        const QList<QPair<int, int>> ranges{{0, 1}, {0, 16}, {15, 17}, {0, 70000}, {255, 4097},
                                            {4096, 65536}, {12345, 67891}, {69999, 70000}, {300, 301}};
        for (const auto &r : ranges) {
            const WaveSummary::Extremes e = summary.extremes(v, r.first, r.second);
            const QList<double> part = v.mid(r.first, r.second - r.first);
            QCOMPARE(e.min, WaveCurve::minOf(part));
            QCOMPARE(e.max, WaveCurve::maxOf(part));
            QCOMPARE(e.minAt, r.first + part.indexOf(e.min));
            QCOMPARE(e.maxAt, r.first + part.indexOf(e.max));
        }
        summary.clear();
        QCOMPARE(summary.count(), 0);
    }

    // Shown whole, a long record's y axes take its extremes, a single-sample
    // spike among them; a zoom takes those of its window only.
    void longRecordAxes()
    {
        Waveform *w = plotWith(0);
        QVERIFY(w);
        for (int i = 0; i < 300000; ++i) {
            double v[2] = {i == 123457 ? 9000.0 : std::sin(i / 100.0) * 100, double(i % 1000)};
            w->AddPoint(v);
        }
        w->rezoom();
        redraw();
        QCOMPARE(w->curves()[0]->axis()->max(), 9000);
        QCOMPARE(w->curves()[0]->axis()->min(), -99);
        QCOMPARE(w->curves()[1]->axis()->max(), 999);
        // The spike's column is filled up to its tip.
        const QVector<QRectF> &bands = w->curves()[0]->line()->bands();
        const double tip = w->curves()[0]->axis()->yOf(9000);
        QVERIFY(std::any_of(bands.begin(), bands.end(),
                            [&](const QRectF &b) { return b.top() <= tip && b.top() > tip - 2; }));

        drag(0.5, 1.0);
        redraw();
        QCOMPARE(w->from(), 150000);
        QCOMPARE(w->curves()[0]->axis()->max(), 99);
    }

    // A closed oscilloscope window is only hidden: the plot inside must stop
    // redrawing, and take up again when the window is shown.
    void noRedrawWhileHidden()
    {
        QWidget window;
        QGridLayout *layout = new QGridLayout(&window);
        Waveform *w = new Waveform;
        layout->addWidget(w, 0, 0);
        w->InitCurveInfo(twoCurves());
        window.resize(800, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        qint64 key = w->pixmap().cacheKey();
        QTRY_VERIFY_WITH_TIMEOUT(w->pixmap().cacheKey() != key, 10000);

        window.close();
        QVERIFY(!w->isVisible());
        key = w->pixmap().cacheKey();
        QTest::qWait(300);
        QCOMPARE(w->pixmap().cacheKey(), key);

        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(w->pixmap().cacheKey() != key, 10000);
    }

    // ---- the widget -------------------------------------------------------

    void followViewInTheWidget()
    {
        Waveform *w = plotWith(500);
        QVERIFY(w);
        QCOMPARE(w->from(), -1500);
        QCOMPARE(w->to(), 500);
        // Negative positions label the left part of the x axis.
        QCOMPARE(w->xAxis()->ticks().first()->text(), QStringLiteral("-1400"));
        // The samples fill the right quarter (position 500, at the edge, is
        // the next one to come).
        const QVector<QPointF> &p = w->curves().first()->line()->points();
        QCOMPARE(p.size(), 2 * 499);
        QCOMPARE(p.first().x(), w->plotLeft() + 0.75 * w->plotWidth());
        QCOMPARE(p.last().x(), w->plotLeft() + (1999.0 / 2000) * w->plotWidth());

        add(4500);
        redraw();
        QCOMPARE(w->from(), 3000);
        QCOMPARE(w->to(), 5000);
        // The y axes take the extremes of the window only: 3000..4999.
        QCOMPARE(w->curves()[0]->axis()->min(), 3000);
        QCOMPARE(w->curves()[0]->axis()->max(), 4999);
        QCOMPARE(w->curves()[1]->axis()->min(), -4999);
        QCOMPARE(w->curves()[1]->axis()->max(), -3000);
        // Later curves' axes stand further left.
        QCOMPARE(w->curves()[0]->axis()->originX(), w->plotLeft());
        QVERIFY(w->curves()[1]->axis()->originX() < w->plotLeft());
    }

    void dragZoomsAndNests()
    {
        Waveform *w = plotWith(2000);
        QVERIFY(w);
        drag(0.5, 1.0);
        QCOMPARE(w->zoomStack(), (PairList{{0.5, 1.0}}));
        QCOMPARE(w->from(), 1000);
        QCOMPARE(w->to(), 2000);
        QCOMPARE(w->dragStart(), -1);
        QCOMPARE(w->dragEnd(), -1);

        // The zoomed window stays while samples arrive.
        add(300);
        redraw();
        QCOMPARE(w->from(), 1000);
        QCOMPARE(w->to(), 2000);
        // The extremes stop at t - 1; the segment to sample t is drawn.
        QCOMPARE(w->curves()[0]->axis()->max(), 1999);
        QCOMPARE(w->curves()[0]->line()->points().last().x(), double(w->plotLeft() + w->plotWidth()));

        m_plot->InitCurveInfo(twoCurves());
        add(2000);
        redraw();
        drag(0.5, 1.0);
        redraw();
        drag(0.25, 0.5);
        QCOMPARE(w->zoomStack(), (PairList{{0.5, 1.0}, {0.625, 0.75}}));
        QCOMPARE(w->from(), 1250);
        QCOMPARE(w->to(), 1500);
    }

    void dragsThatDoNotZoom()
    {
        Waveform *w = plotWith(2000);
        QVERIFY(w);
        const int y = w->plotBottom() - w->plotHeight() / 2;
        const int x = w->plotLeft() + w->plotWidth() / 2;

        // Click and release on one spot.
        mouse(w, QEvent::MouseButtonPress, x, y);
        mouse(w, QEvent::MouseButtonRelease, x, y);
        // Under 1 % of the width.
        drag(0.5, 0.505);
        // A press outside the plot (on its border) starts no drag.
        mouse(w, QEvent::MouseButtonPress, w->plotLeft(), y);
        mouse(w, QEvent::MouseMove, x, y);
        QCOMPARE(w->dragStart(), -1);
        mouse(w, QEvent::MouseButtonRelease, x, y);
        mouse(w, QEvent::MouseButtonPress, x, w->plotBottom() + 3);
        mouse(w, QEvent::MouseMove, x + 200, y);
        mouse(w, QEvent::MouseButtonRelease, x + 200, y);

        redraw();
        QVERIFY(w->zoomStack().isEmpty());
        QCOMPARE(w->from(), 0);
        QCOMPARE(w->to(), 2000);
    }

    // The cursor is not confined to the plot: the drag end stops at its edge.
    void dragEndClampedToThePlot()
    {
        Waveform *w = plotWith(2000);
        QVERIFY(w);
        const int y = w->plotBottom() - w->plotHeight() / 2;
        const int x = w->plotLeft() + w->plotWidth() / 2;
        mouse(w, QEvent::MouseButtonPress, x, y);
        mouse(w, QEvent::MouseMove, w->plotLeft() + w->plotWidth() + 300, y + 500);
        QCOMPARE(w->dragEnd(), w->plotLeft() + w->plotWidth());
        mouse(w, QEvent::MouseButtonRelease, 5000, 5000);
        QCOMPARE(w->to(), 2000);
        QCOMPARE(w->zoomStack().last().second, 1.0);
        QCOMPARE(w->from(), int(2000 * w->zoomStack().last().first));
    }

    void rezoomShowsTheWholeRecord()
    {
        Waveform empty;
        empty.rezoom();   // no curves: nothing
        QVERIFY(empty.zoomStack().isEmpty());
        empty.InitCurveInfo(twoCurves());
        empty.rezoom();   // no samples: an empty window would not scale
        QVERIFY(empty.zoomStack().isEmpty());

        Waveform *w = plotWith(700);
        QVERIFY(w);
        drag(0.9, 1.0);
        w->rezoom();
        QCOMPARE(w->zoomStack(), (PairList{{0.0, 1.0}}));
        QCOMPARE(w->from(), 0);
        QCOMPARE(w->to(), 700);
        add(100);
        redraw();
        QCOMPARE(w->to(), 700);   // no longer following

        // A new curve set follows again, with no samples and no history.
        w->InitCurveInfo({CurveInfo("", QColor("#00ff00"))});
        redraw();
        QVERIFY(w->zoomStack().isEmpty());
        QCOMPARE(w->curves().size(), 1);
        QCOMPARE(w->curves()[0]->count(), 0);
        QCOMPARE(w->axes().size(), 2);
        QCOMPARE(w->from(), 0);
        QCOMPARE(w->to(), 2000);
        QCOMPARE(w->curves()[0]->axis()->color(), QColor("#00ff00"));
        // Without samples the y axis spans -100..100.
        QCOMPARE(w->curves()[0]->axis()->min(), -100);
        QCOMPARE(w->curves()[0]->axis()->max(), 100);
    }

    void addLineReplacesSamples()
    {
        Waveform *w = plotWith(50);
        QVERIFY(w);
        w->AddLine({ChannelData(1, 2), ChannelData(3, 4), ChannelData(5, 6)});
        QCOMPARE(w->curves()[0]->samples(), (QList<double>{1, 3, 5}));
        QCOMPARE(w->curves()[1]->samples(), (QList<double>{2, 4, 6}));
        w->AddPoint(QList<double>{7, 8});
        QCOMPARE(w->curves()[1]->samples().last(), 8.0);
    }

    // A zoomed window keeps its place when AddLine brings a shorter record,
    // so no sample lies in it: the y axes scale as for a curve without
    // samples (an inverted range from the empty extremes would stall the
    // redraw in its tick search), and no segment is drawn.
    void addLineShorterThanTheZoomWindow()
    {
        Waveform *w = plotWith(2000);
        QVERIFY(w);
        drag(0.5, 0.75);
        QCOMPARE(w->from(), 1000);
        w->AddLine({ChannelData(1, 2), ChannelData(3, 4), ChannelData(5, 6)});
        redraw();
        QCOMPARE(w->from(), 1000);
        for (WaveCurve *curve : w->curves()) {
            QCOMPARE(curve->axis()->min(), -100);
            QCOMPARE(curve->axis()->max(), 100);
            QVERIFY(curve->axis()->hasScale());
            QVERIFY(curve->axis()->ticks().size() >= 2);
            QVERIFY(curve->line()->points().isEmpty());
        }
    }

    // Samples that are all NaN give no extremes: the y axes scale as for a
    // curve without samples; a NaN among numbers is passed over.
    void nanSamplesScaleLikeNone()
    {
        Waveform *w = plotWith(0);
        QVERIFY(w);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (int i = 0; i < 3000; ++i) {
            double v[2] = {nan, i == 2500 ? 42.0 : nan};
            w->AddPoint(v);
        }
        redraw();
        QCOMPARE(w->curves()[0]->axis()->min(), -100);
        QCOMPARE(w->curves()[0]->axis()->max(), 100);
        QVERIFY(w->curves()[0]->axis()->hasScale());
        QCOMPARE(w->curves()[1]->axis()->min(), 42);
        QCOMPARE(w->curves()[1]->axis()->max(), 42);
        QVERIFY(w->curves()[1]->axis()->hasScale());
    }

    void crosshairBorder_data()
    {
        QTest::addColumn<int>("dx");   // from the plot's left edge
        QTest::addColumn<int>("dy");   // up from the plot's bottom edge
        QTest::addColumn<bool>("kept");
        QTest::newRow("inside") << 100 << 50 << true;
        QTest::newRow("on the left border") << 0 << 50 << false;
        QTest::newRow("on the bottom border") << 100 << 0 << false;
        QTest::newRow("below") << 100 << -8 << false;
    }

    void crosshairBorder()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(bool, kept);
        Waveform *w = plotWith(2000);
        QVERIFY(w);
        w->setCursor(true);
        QVERIFY(w->getCursor());
        const int x = w->plotLeft() + dx;
        const int y = w->plotBottom() - dy;
        mouse(w, QEvent::MouseMove, x, y);
        redraw();
        if (kept) {
            QCOMPARE(w->mouseX(), x);
            QCOMPARE(w->crosshair()->pos(), QPointF(x, y));
            // The x label's value: the sample position under the line.
            const double expected = w->from() + double(dx) * (w->to() - w->from()) / w->plotWidth();
            QVERIFY2(std::fabs(w->cursorSample() - expected) < 2.0 * 200 / w->xAxis()->pxPerStep(),
                     qPrintable(QString::number(w->cursorSample())));
        } else {
            QCOMPARE(w->mouseX(), -100);
            QCOMPARE(w->mouseY(), -100);
            QCOMPARE(w->crosshair()->pos(), QPointF(-100, -100));
        }
    }

    void selectionBandBothWays_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }

    void selectionBandBothWays()
    {
        QFETCH(bool, rightToLeft);
        Waveform *w = plotWith(0);
        QVERIFY(w);
        const QImage before = w->pixmap().toImage();
        const int y = w->plotBottom() - w->plotHeight() / 3;
        int s = w->plotLeft() + 100, e = w->plotLeft() + 300;
        if (rightToLeft)
            std::swap(s, e);
        mouse(w, QEvent::MouseButtonPress, s, y);
        mouse(w, QEvent::MouseMove, e, y);
        redraw();
        const QImage during = w->pixmap().toImage();
        // Inside the band the picture is greyed, outside it is not.
        QVERIFY(during.pixel(w->plotLeft() + 203, y) != before.pixel(w->plotLeft() + 203, y));
        QCOMPARE(during.pixel(w->plotLeft() + 403, y), before.pixel(w->plotLeft() + 403, y));
        mouse(w, QEvent::MouseButtonRelease, e, y);
        redraw();
        QCOMPARE(w->pixmap().toImage().pixel(w->plotLeft() + 203, y),
                 before.pixel(w->plotLeft() + 203, y));
    }

    // A side of 100 pixels or less keeps the ticks of the last build.
    void smallPlotKeepsTheScale()
    {
        Waveform *w = plotWith(2000);
        QVERIFY(w);
        WaveAxis *y = w->curves()[0]->axis();
        QStringList before;
        for (const WaveTick *t : y->ticks())
            before << t->text();
        const qint64 step = y->step();
        m_plot->resize(1000, 110);
        QTRY_VERIFY(w->plotHeight() <= 100);
        add(3000);
        redraw();
        QStringList after;
        for (const WaveTick *t : y->ticks())
            after << t->text();
        QCOMPARE(after, before);
        QCOMPARE(y->step(), step);
        QCOMPARE(w->xAxis()->ticks().last()->text(), QStringLiteral("5000"));
    }

    // Stream values span the 32-bit range; the axes must still scale them.
    void extremeValues()
    {
        Waveform *w = plotWith(0);
        QVERIFY(w);
        const double lo = std::numeric_limits<int>::min();
        const double hi = std::numeric_limits<int>::max();
        for (int i = 0; i < 100; ++i) {
            double v[2] = {i % 2 ? hi : lo, i % 3 ? -1.0 : lo};
            w->AddPoint(v);
        }
        redraw();
        QCOMPARE(w->curves()[0]->axis()->min(), std::numeric_limits<int>::min());
        QCOMPARE(w->curves()[0]->axis()->max(), std::numeric_limits<int>::max());
        QCOMPARE(w->curves()[1]->axis()->max(), -1);
        for (WaveCurve *curve : w->curves()) {
            WaveAxis *axis = curve->axis();
            QVERIFY(axis->hasScale());
            const QList<WaveTick *> &ticks = axis->ticks();
            QVERIFY(ticks.size() >= 2);
            QVERIFY(ticks.first()->text().toLongLong() <= axis->min());
            QVERIFY(ticks.last()->text().toLongLong() >= axis->max());
            for (int i = 1; i < ticks.size(); ++i)
                QCOMPARE(ticks[i]->text().toLongLong() - ticks[i - 1]->text().toLongLong(), axis->step());
            // Every point lies within the plot's height.
            for (const QPointF &p : curve->line()->points()) {
                QVERIFY2(p.y() <= w->plotBottom() + 0.5 && p.y() >= w->plotBottom() - w->plotHeight() - 0.5,
                         qPrintable(QString::number(p.y())));
            }
        }
        // 100 times the largest magnitude still fits the left margin's arithmetic.
        QVERIFY(w->plotLeft() > 0 && w->plotWidth() > 100);
    }

    // The timer redraws by itself; events the plot does not use are swallowed.
    void redrawsByItself()
    {
        Waveform *w = plotWith(10);
        QVERIFY(w);
        w->AddPoint(QList<double>{1, 2});
        const qint64 key = w->pixmap().cacheKey();
        QTRY_VERIFY_WITH_TIMEOUT(w->pixmap().cacheKey() != key, 10000);
        QCOMPARE(w->windowTitle(), QStringLiteral("示波器"));
        QVERIFY(w->hasMouseTracking());
    }
};

DRIVE_TEST_MAIN(tst_Waveform)
#include "tst_Waveform.moc"

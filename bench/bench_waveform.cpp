// Redraw time of the oscilloscope plot (two curves, 1366 x 768, offscreen)
// beside its 10 ms redraw period, for records of 2000 to 1,000,000 samples
// (five minutes of continuous capture is about 290,000), each in the follow
// view (the latest 2000 shown) and shown whole (after "还原").
// Pass --png <file> to save the picture of the first case.

#include "CurveInfo.h"
#include "Waveform.h"

#include <QApplication>
#include <QImage>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
const double kPeriodMs = 10.0;

void fill(Waveform &plot, int count)
{
    plot.InitCurveInfo({CurveInfo("通道1", QColor(255, 0, 0)), CurveInfo("通道2", QColor(0, 255, 255))});
    for (int i = 0; i < count; ++i) {
        // A capture-like pair: a slow wave with ripple, and an unsigned ramp.
        double v[2] = {3000 * std::sin(i / 150.0) + 200 * std::sin(i / 7.0), double((i * 37) % 65536)};
        plot.AddPoint(v);
    }
}

// Mean redraw time over about `budget` seconds (at least 10 redraws).
double meanRedrawMs(Waveform &plot, double budget)
{
    plot.resizeEvent(nullptr);   // warm-up
    int redraws = 0;
    const Clock::time_point start = Clock::now();
    double seconds = 0;
    while (redraws < 10 || seconds < budget) {
        plot.resizeEvent(nullptr);
        ++redraws;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return seconds * 1000.0 / redraws;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString png;
    const QStringList args = app.arguments();
    const int at = args.indexOf("--png");
    if (at >= 0 && at + 1 < args.size())
        png = args[at + 1];

    Waveform plot;
    plot.resize(1366, 768);
    plot.show();
    QCoreApplication::processEvents();   // lay out the label's frame

    struct Case
    {
        const char *name;
        int recorded;
        bool whole;
    };
    const Case cases[] = {{"2000 recorded, 2000 shown", 2000, false},
                          {"20000 recorded, latest 2000 shown", 20000, false},
                          {"20000 recorded, all shown", 20000, true},
                          {"200000 recorded, latest 2000 shown", 200000, false},
                          {"200000 recorded, all shown", 200000, true},
                          {"1000000 recorded, latest 2000 shown", 1000000, false},
                          {"1000000 recorded, all shown", 1000000, true}};

    printf("plot redraw, 2 curves, %d x %d, offscreen, period %.0f ms\n", plot.width(),
           plot.height(), kPeriodMs);
    printf("%-38s %12s %16s\n", "case", "ms/redraw", "share of period");
    bool first = true;
    for (const Case &c : cases) {
        fill(plot, c.recorded);
        if (c.whole)
            plot.rezoom();
        const double ms = meanRedrawMs(plot, 2.0);
        printf("%-38s %12.3f %16.2f\n", c.name, ms, ms / kPeriodMs);
        if (first && !png.isEmpty())
            plot.pixmap().toImage().save(png);
        first = false;
    }
    return 0;
}

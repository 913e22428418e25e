/*
 * Owns the plot's parts and runs its redraw: curve infos make the curves and axes, and samples go
 * into the curves. Each redraw picks the shown window, lays out the plot from the window's y
 * ranges, builds every axis's ticks and paints all parts into a pixmap that the label shows. The
 * painters read the plot rectangle and the drag state back through the accessors, so these are set
 * before anything is drawn. A press inside the plot starts a drag, and its release hands the drag
 * to WaveView to zoom.
 */
#include "Waveform.h"
#include "ui_Waveform.h"

#include "WaveAxis.h"
#include "WaveCrosshair.h"
#include "WaveCurve.h"
#include "WaveGrid.h"
#include "WaveLayout.h"
#include "WaveSelection.h"
#include "WaveView.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Event positions to whole pixels, a half going up.
QPoint pixelOf(QMouseEvent *event)
{
    const QPointF p = event->localPos();
    return QPoint(int(std::floor(p.x() + 0.5)), int(std::floor(p.y() + 0.5)));
}

} // namespace

Waveform::Waveform(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::Waveform)
{
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("示波器"));
    setMouseTracking(true);
    ui->widget->setMouseTracking(true);
    ui->label->setMouseTracking(true);

    // Each timeout calls the private update() slot, the full redraw, so the plot is redrawn up to
    // 100 times a second.
    m_timer = new QTimer(this);
    m_timer->setInterval(10);
    connect(m_timer, SIGNAL(timeout()), this, SLOT(update()));
    // Started by the first show.
}

Waveform::~Waveform()
{
    releaseCurveSet();
    delete ui;
}

void Waveform::releaseCurveSet()
{
    qDeleteAll(m_curves);   // each takes its y axis with it
    m_curves.clear();
    // m_axes only lists the x axis and the curves' axes, which are freed elsewhere here, so the
    // list is cleared, not deleted from.
    m_axes.clear();
    delete m_xAxis;
    delete m_selection;
    delete m_crosshair;
    delete m_grid;
    m_xAxis = nullptr;
    m_selection = nullptr;
    m_crosshair = nullptr;
    m_grid = nullptr;
    // An empty stack puts the next redraw back in the follow view.
    m_zoomStack.clear();
    m_zoomCount = 0;
}

int Waveform::firstCount() const
{
    return m_curves.isEmpty() ? 0 : m_curves.first()->count();
}

void Waveform::InitCurveInfo(QList<CurveInfo> infos)
{
    releaseCurveSet();
    m_xAxis = new WaveAxis(this);
    m_selection = new WaveSelection(this);
    m_crosshair = new WaveCrosshair(this);
    m_grid = new WaveGrid(this);
    // The x axis comes first, then each curve's y axis in curve order, matching the kinds 0, 2, 3
    // ... that the redraw gives them.
    m_axes.append(m_xAxis);
    for (const CurveInfo &info : infos) {
        WaveCurve *curve = new WaveCurve(this);
        curve->setInfo(info);
        m_axes.append(curve->axis());
        m_curves.append(curve);
    }
}

void Waveform::AddPoint(double values[])
{
    for (int k = 0; k < m_curves.size(); ++k)
        m_curves[k]->append(values[k]);
}

void Waveform::AddPoint(QList<double> values)
{
    // QList::value gives 0.0 past the end, so a short list pads the remaining curves with zeros.
    for (int k = 0; k < m_curves.size(); ++k)
        m_curves[k]->append(values.value(k));
}

void Waveform::AddLine(QList<ChannelData> samples)
{
    // Emptied first, so curves past the second end up with no samples.
    for (WaveCurve *curve : m_curves)
        curve->clear();
    // ChannelData carries two channels; further curves get nothing.
    for (const ChannelData &sample : samples) {
        for (int k = 0; k < m_curves.size() && k < 2; ++k)
            m_curves[k]->append(sample.values[k]);
    }
}

void Waveform::rezoom()
{
    if (m_curves.isEmpty())
        return;
    // Replaces the stack with {0, 1} and shows positions 0 to count.
    WaveView::showAll(firstCount(), m_from, m_to, m_zoomStack, m_zoomCount);
}

void Waveform::setCursor(bool on)
{
    m_cursorEnabled = on;
}

bool Waveform::getCursor()
{
    return m_cursorEnabled;
}

void Waveform::CalZoomValue(double &lo, double &hi)
{
    WaveView::calZoomValue(m_zoomStack, m_zoomCount, lo, hi, firstCount(), m_from, m_to);
}

void Waveform::update()
{
    // Nothing is painted while the plot is hidden.
    if (isVisible())
        resizeEvent(nullptr);
}

void Waveform::resizeEvent(QResizeEvent *)
{
    const int W = ui->widget->width();
    const int H = ui->widget->height();
    ui->label->setGeometry(0, 0, W, H);
    m_pixmap = QPixmap(ui->label->size());
    if (m_pixmap.isNull())
        return;   // nothing to paint on yet
    m_pixmap.fill(QColor(30, 30, 30));
    if (!m_xAxis) {
        // No curve set yet: an empty plot.
        setPixmapResize(ui->widget, ui->label);
        return;
    }

    QPainter painter(&m_pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Without a zoom the window follows the latest samples anew at each redraw; once zoomed,
    // m_from and m_to stay where the zoom put them.
    if (m_zoomStack.isEmpty())
        WaveView::followWindow(firstCount(), m_from, m_to);
    m_xAxis->setAxisParams(0, 0, m_from, m_to);

    // The y ranges come from the samples of the window just set.
    QVector<qint64> maxAbs;
    for (const WaveCurve *curve : m_curves)
        maxAbs.append(curve->maxAbsVisible());
    // The layout needs each curve's largest magnitude in the window, so the window is set first; a
    // magnitude of 37 reserves the width of "3700" plus 5 pixels.
    const WaveLayout layout = WaveLayout::compute(W, H, painter.fontMetrics(), m_to, maxAbs);
    for (int k = 0; k < m_curves.size(); ++k) {
        WaveCurve *curve = m_curves[k];
        curve->axis()->setAxisParams(layout.axisOffsets[k], k + 2, curve->minVisible(),
                                     curve->maxVisible());
    }
    m_plotLeft = layout.left;
    m_plotBottom = layout.bottom;
    m_plotWidth = layout.width;
    m_plotHeight = layout.height;

    // Ticks are built after the layout, since their lengths are the plot's width for the x axis
    // and its height for the y axes.
    for (WaveAxis *axis : m_axes) {
        if (axis->kind() == 0)
            axis->buildTicks(m_plotWidth, axis->max(), axis->min());
        else
            axis->buildTicks(m_plotHeight, axis->max(), axis->min());
    }

    // Outside the plot the mouse and the cross-hair are put at -100, -100, off the pixmap.
    if (layout.contains(m_mouseX, m_mouseY)) {
        m_crosshair->setPos(QPointF(m_mouseX, m_mouseY));
    } else {
        m_mouseX = -100;
        m_mouseY = -100;
        m_crosshair->setPos(QPointF(-100, -100));
    }

    // Back to front: grid, x axis and curves, then the cross-hair and the drag band on top.
    m_grid->draw(&painter);
    m_xAxis->draw(&painter);
    for (WaveCurve *curve : m_curves)
        curve->draw(&painter);
    m_crosshair->draw(&painter);
    m_selection->draw(&painter);
    painter.end();

    setPixmapResize(ui->widget, ui->label);
}

void Waveform::setPixmapResize(QWidget *, QLabel *label)
{
    label->setPixmap(m_pixmap.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void Waveform::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = pixelOf(event);
    // The same strict test as WaveLayout::contains, on the rectangle of the last redraw.
    const bool inside = m_plotLeft < p.x() && p.x() < m_plotLeft + m_plotWidth
                        && m_plotBottom - m_plotHeight < p.y() && p.y() < m_plotBottom;
    if (inside)
        m_dragStart = p.x();
}

void Waveform::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = pixelOf(event);
    m_mouseX = p.x();
    m_mouseY = p.y();
    // The cursor is not confined to the plot here, so a drag ends at the
    // plot's edge however far the mouse goes.
    m_dragEnd = m_dragStart == -1 ? p.x()
                                  : qBound(m_plotLeft, p.x(), m_plotLeft + m_plotWidth);
}

void Waveform::mouseReleaseEvent(QMouseEvent *)
{
    // zoomDrag may decline the drag; the drag is dropped either way by the reset below.
    if (m_dragStart != -1 && m_dragEnd != -1)
        WaveView::zoomDrag(m_dragStart, m_dragEnd, m_plotLeft, m_plotWidth, firstCount(), m_from,
                           m_to, m_zoomStack, m_zoomCount);
    m_dragStart = -1;
    m_dragEnd = -1;
}

void Waveform::mouseDoubleClickEvent(QMouseEvent *) {}
void Waveform::wheelEvent(QWheelEvent *) {}
void Waveform::keyPressEvent(QKeyEvent *) {}
void Waveform::keyReleaseEvent(QKeyEvent *) {}
void Waveform::paintEvent(QPaintEvent *) {}

void Waveform::showEvent(QShowEvent *)
{
    m_timer->start();
}

// Also sent when the window holding the plot is hidden or closed.
void Waveform::hideEvent(QHideEvent *)
{
    m_timer->stop();
}

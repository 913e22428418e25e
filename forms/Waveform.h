#ifndef WAVEFORM_H
#define WAVEFORM_H

#include <QList>
#include <QPair>
#include <QPixmap>
#include <QWidget>

#include "ChannelData.h"
#include "CurveInfo.h"

namespace Ui {
class Waveform;
}

class QLabel;
class QTimer;
class WaveAxis;
class WaveCrosshair;
class WaveCurve;
class WaveGrid;
class WaveSelection;

// The oscilloscope's plot: curves of samples against the sample position,
// each curve with a y axis of its own, over one x axis and a dashed grid.
// Dragging across the plot zooms; the view follows the latest 2000 samples
// until the first zoom. The whole picture is painted every 10 ms into a
// pixmap that the label shows.
class Waveform : public QWidget
{
    Q_OBJECT

public:
    explicit Waveform(QWidget *parent = nullptr);
    ~Waveform() override;

    // State of the last redraw, read by the painters.
    int plotLeft() const { return m_plotLeft; }
    int plotBottom() const { return m_plotBottom; }
    int plotWidth() const { return m_plotWidth; }
    int plotHeight() const { return m_plotHeight; }
    int from() const { return m_from; }
    int to() const { return m_to; }
    int dragStart() const { return m_dragStart; }
    int dragEnd() const { return m_dragEnd; }
    int mouseX() const { return m_mouseX; }
    int mouseY() const { return m_mouseY; }
    double cursorSample() const { return m_cursorSample; }
    const QList<WaveCurve *> &curves() const { return m_curves; }
    const QList<WaveAxis *> &axes() const { return m_axes; }
    const QList<QPair<double, double>> &zoomStack() const { return m_zoomStack; }
    WaveAxis *xAxis() const { return m_xAxis; }
    WaveCrosshair *crosshair() const { return m_crosshair; }
    const QPixmap &pixmap() const { return m_pixmap; }

public slots:
    // The redraw (also run by the timer, with no event).
    void resizeEvent(QResizeEvent *size) override;
    // Curve k appends values[k]; there must be a value for every curve.
    void AddPoint(double values[]);
    void AddPoint(QList<double> values);
    // Replaces every curve's samples with the list's.
    void AddLine(QList<ChannelData> samples);
    // New curves (empty), new axes, and back to the follow view.
    void InitCurveInfo(QList<CurveInfo> infos);
    // Shows the whole record; nothing without samples.
    void rezoom();
    void setCursor(bool on);
    bool getCursor();

private slots:
    void setPixmapResize(QWidget *widget, QLabel *label);
    // The plot's own redraw, not QWidget::update's repaint request.
    void update();
    void CalZoomValue(double &lo, double &hi);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Swallowed: the plot reacts to drags only, and the label shows the picture.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // The redraw timer runs only while the plot can be seen: a closed
    // oscilloscope window is only hidden and would go on redrawing.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend class WaveCrosshair;   // stores the sample under the cross-hair

    void releaseCurveSet();
    int firstCount() const;

    Ui::Waveform *ui;
    int m_plotLeft = 0;
    int m_plotBottom = 0;
    int m_plotWidth = 0;
    int m_plotHeight = 0;
    int m_dragStart = -1;
    int m_dragEnd = -1;
    int m_from = 0;
    int m_to = 1000;
    int m_mouseX = 0;
    int m_mouseY = 0;
    double m_cursorSample = 0;
    bool m_cursorEnabled = false;
    QList<WaveCurve *> m_curves;
    QList<WaveAxis *> m_axes;
    QList<QPair<double, double>> m_zoomStack;
    int m_zoomCount = 0;   // samples of the first curve when the newest pair was pushed
    WaveAxis *m_xAxis = nullptr;
    WaveSelection *m_selection = nullptr;
    WaveCrosshair *m_crosshair = nullptr;
    WaveGrid *m_grid = nullptr;
    QPixmap m_pixmap;
    QTimer *m_timer = nullptr;
};

#endif // WAVEFORM_H

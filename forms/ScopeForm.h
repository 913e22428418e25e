#ifndef SCOPEFORM_H
#define SCOPEFORM_H

#include <QList>
#include <QWidget>

#include <functional>

#include "ChannelData.h"

namespace Ui {
class ScopeForm;
}

class DeviceBase;
class QComboBox;
class Waveform;

// The oscilloscope window: the plot of the drive's two sampled channels and a
// panel to pick each curve's colour and start a single or a continuous
// capture. Samples arrive from the device object's acquisition thread.
class ScopeForm : public QWidget
{
    Q_OBJECT

public:
    explicit ScopeForm(QWidget *parent = nullptr);
    ~ScopeForm() override;

    Waveform *waveform() const { return m_waveform; }

public slots:
    void recvData(QList<ChannelData> data);
    // The end of a capture (a DeviceBase::CaptureEnd); one that did not
    // complete is reported to the user, with why.
    void recvEnded(int reason);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_btnSingle_clicked();
    void on_btnMulti_clicked();
    void initWaveForm();

private:
    // False without a connected drive, and (after telling the user) while a
    // capture still runs: starting then would clear the running capture's
    // plot and start nothing.
    bool readyToStart();
    void showCaptureRunning();
    // A box titled with the window and its start command; text is a source
    // text of this class (QT_TR_NOOP), rendered in the language shown.
    void report(const char *text);
    // Posts a capture start to the link; `start` runs there.
    void startCapture(std::function<bool(DeviceBase *)> start);
    // A start posted and not answered yet.
    bool m_starting = false;
    static void fillColors(QComboBox *box);

    Ui::ScopeForm *ui;
    Waveform *m_waveform;
};

#endif // SCOPEFORM_H

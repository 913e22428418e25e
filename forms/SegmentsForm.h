#ifndef SEGMENTSFORM_H
#define SEGMENTSFORM_H

#include "FormControl.h"

class SpinBoxEx;

namespace Ui {
class SegmentsForm;
}

// The drive's table of 16 position segments: per segment a 32-bit pulse
// count, a speed and an acceleration/deceleration time, plus one mode for
// the table. Download and Upload move it to and from the drive's registers
// (only while connected); Export and Import move it to and from a CSV file
// of one "pulses,speed,time" line per segment.
class SegmentsForm : public FormControl
{
    Q_OBJECT
public:
    explicit SegmentsForm(QWidget *parent = nullptr);
    ~SegmentsForm() override;

    // Texts of the form in the current language.
    void retranslateUi();

    enum : int {
        SegmentCount = 16,
        ModeRegister = 0x0071,
        PulsesHighBase = 0x0090,
        PulsesLowBase = 0x00A0,
        SpeedBase = 0x00B0,
        TimeBase = 0x00C0
    };
    enum Column { NameColumn = 0, PulsesColumn = 1, SpeedColumn = 2, TimeColumn = 3 };

    // The editor of a segment (row 0..15) and column 1..3.
    SpinBoxEx *editor(int row, int column) const;

public slots:
    void updateStatus() override;
    void updateActivated() override;

private slots:
    void initSegmentsForm();
    void on_btnDownload_clicked();
    void on_btnUpload_clicked();
    void on_btnImport_clicked();
    void on_btnExport_clicked();

private:
    Ui::SegmentsForm *ui;
};

#endif // SEGMENTSFORM_H

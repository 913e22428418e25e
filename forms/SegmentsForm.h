#ifndef SEGMENTSFORM_H
#define SEGMENTSFORM_H

#include "DeviceBase.h"
#include "FormControl.h"
#include "OptionList.h"

#include <array>
#include <optional>

class SpinBoxEx;

namespace Ui {
class SegmentsForm;
}

// The drive's table of 16 position segments: per segment a 32-bit pulse
// count, a speed and an acceleration/deceleration time, plus one mode for
// the table. Download and Upload move it to and from the drive's registers
// (only while connected); Export and Import move it to and from a CSV file
// of one "pulses,speed,time" line per segment.
//
// Every cell starts empty. A download writes only cells that hold a value
// (read, typed, stepped or imported) differing from what the device knows
// the drive connected now to hold (DeviceBase::knownRegister), and says what
// it wrote, left alone and could not write. When the device forgets the
// drive's values (connect, disconnect, reload, factory reset), cells that
// showed them go empty; values the user gave and the drive has not taken
// stay, to be downloaded.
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
    void showValuesForgotten();

private:
    struct Tally;

    QString cellName(int row, int column) const;
    void showModeRead(bool ok, int value);
    void showCellRead(int row, int column, bool ok, qint64 value);
    void downloadMode(Tally &tally);
    void downloadCell(int row, int column, Tally &tally);
    // What the device knows the drive holds for a cell.
    std::optional<int> knownCell(int row, int column) const;
    DeviceBase::WriteOutcome writeCell(int row, int column, int value);
    void showDownloadResult(const Tally &tally);

    Ui::SegmentsForm *ui;
    OptionList m_modes;
    // Which values the user gave (typed, stepped, chosen, imported) that are
    // not what the drive was last seen to hold: those outlive a forget.
    bool m_modeGiven = false;
    std::array<std::array<bool, 3>, SegmentCount> m_cellGiven{};
};

#endif // SEGMENTSFORM_H

#ifndef SEGMENTSFORM_H
#define SEGMENTSFORM_H

#include "DeviceBase.h"
#include "ValueMark.h"
#include "FormControl.h"
#include "OptionList.h"

#include <array>
#include <optional>

class SegmentSpinBox;

namespace Ui {
class SegmentsForm;
}

// The drive's table of 16 position segments: per segment a 32-bit pulse
// count, a speed and an acceleration/deceleration time, plus one mode for
// the table. Download and Upload move it to and from the drive's registers
// (only while connected); Export and Import move it to and from a CSV file
// of one "pulses,speed,time" line per segment.
//
// Every cell starts empty. A cell that shows the drive's value follows what
// the device knows of it (DeviceBase::valuesChanged), whichever page read or
// wrote it: the known value, or none. A value the user gave (typed, stepped,
// chosen, imported) stays until it is written, the page's own upload replaces
// it or a write of its registers the drive acknowledged (from any page)
// supersedes it; no other read takes it back. A download writes only
// the values the user gave that the device does not know the drive
// connected now to hold, and says what it wrote, left alone, could not write
// or could not take (typed text that is no value). A pulse count only half
// of which the drive took, or may have taken, is said to be partly written
// and keeps the user's value, for the next download to write whole. An
// upload's answer shows what the device knows when it lands. An export
// with no value in the table writes no file. When the device forgets the
// drive's values (connect, disconnect, reload, factory reset), cells that
// showed them go empty; values the user gave stay, to be downloaded.
//
// The exchanges run on the link's thread (FormControl::runOnLink).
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
    SegmentSpinBox *editor(int row, int column) const;

    Text pageNameText() const override;
    // The cells and the mode the user gave and has not downloaded, by name
    // ("PT3 总脉冲数", "PT运动模式"): a connect, reload or factory reset keeps them.
    QStringList givenNotWritten() const override;
    // "下载".
    QString writeCommand() const override;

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
    // What the device knows of the registers from address changed.
    void followKnown(quint16 address, int count);
    // The drive acknowledged a write of them (by any page).
    void followWrites(quint16 address, int count);

private:
    struct Tally;
    struct Planned;
    struct Read;
    struct Cell;
    enum class Result { Written, Unchanged, Failed, PartlyWritten };
    struct Outcome
    {
        Result result = Result::Unchanged;
        DeviceBase::WriteOutcome outcome = DeviceBase::WriteAcknowledged;
        // PartlyWritten: the high half went unanswered (the drive may have
        // taken it) and the low half was not sent; else the high half was
        // acknowledged and the low one not.
        bool highUnconfirmed = false;
    };

    // A cell's name in the language shown (row -1: the mode).
    static QString cellName(int row, int column);
    // The cells' names, each with its text where it has one (fileFields:
    // fields of an imported file).
    static QStringList cellNames(const QList<Cell> &cells, bool fileFields = false);
    // An upload's answer: what the device knows now, or empty and marked
    // for a read that gave no value.
    void showModeRead(DeviceBase::WriteOutcome outcome);
    void showCellRead(int row, int column, DeviceBase::WriteOutcome outcome);
    // The mark of a read that gave no value.
    static ValueMark::Text readMark(DeviceBase::WriteOutcome outcome);
    // A value the user gave, typed, stepped or imported.
    void cellGiven(int row, int column);
    // The mark of typed text that is no value; empty when it is one.
    QString typedProblem(int row, int column) const;
    // The cells and the mode whose registers lie in [address, address +
    // count) show what the device knows; replaceGiven: a value the user gave
    // there too (the drive acknowledged a write of it).
    void followRegisters(quint16 address, int count, bool replaceGiven);
    // A cell or the mode as the device knows the drive's value, unless the
    // user gave one and replaceGiven is false, or the drive's value is not
    // known.
    void refreshCell(int row, int column, bool replaceGiven = false);
    void refreshMode(bool replaceGiven = false);
    void showKnownCell(int row, int column, std::optional<int> known);
    // What the device knows the drive holds for a cell (row -1: the mode).
    static std::optional<int> knownCell(const DeviceBase *device, int row, int column);
    // One value of a download, on the link's thread.
    static Outcome download(DeviceBase *device, const Planned &planned);
    void showDownloadResult(const Tally &tally);
    static QString downloadText(const Tally &tally);

    Ui::SegmentsForm *ui;
    OptionList m_modes;
    // Which values the user gave (typed, stepped, chosen, imported) that are
    // not what the drive was last seen to hold: those outlive a forget.
    bool m_modeGiven = false;
    std::array<std::array<bool, 3>, SegmentCount> m_cellGiven{};
    // Set while the page itself shows a value: no value the user gave.
    bool m_showing = false;
    // Pulse counts a download of this page is writing: what the device
    // learns of one half meanwhile is no value of the drive's for the cell
    // (the count is whole again, or not, when the download's answer lands).
    std::array<bool, SegmentCount> m_pulsesWriting{};
};

#endif // SEGMENTSFORM_H

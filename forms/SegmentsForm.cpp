#include "SegmentsForm.h"
#include "ui_SegmentsForm.h"

#include "CsvFile.h"
#include "DeviceBase.h"
#include "PublicInfo.h"
#include "SpinBoxEx.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTableWidgetItem>

#include <limits>

namespace {

const int kMaxSpeed = 3000;
const int kMaxTime = 2000;

} // namespace

SegmentsForm::SegmentsForm(QWidget *parent)
    : FormControl(parent)
    , ui(new Ui::SegmentsForm)
{
    ui->setupUi(this);
    setWindowTitle(tr("多段参数设置"));
    initSegmentsForm();
}

SegmentsForm::~SegmentsForm()
{
    delete ui;
}

void SegmentsForm::retranslateUi()
{
    // The generated retranslation refills the first four row headers and the
    // column headers only; the editors stay as they are.
    ui->retranslateUi(this);
    setWindowTitle(tr("多段参数设置"));
}

void SegmentsForm::updateStatus()
{
}

void SegmentsForm::updateActivated()
{
}

SpinBoxEx *SegmentsForm::editor(int row, int column) const
{
    return static_cast<SpinBoxEx *>(ui->tableWidget->cellWidget(row, column));
}

void SegmentsForm::initSegmentsForm()
{
    QTableWidget *table = ui->tableWidget;
    table->setRowCount(SegmentCount);
    for (int r = 0; r < SegmentCount; ++r) {
        table->setItem(r, NameColumn, new QTableWidgetItem(QStringLiteral("PT%1").arg(r + 1)));

        auto *pulses = new SpinBoxEx();
        pulses->setRange(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
        pulses->setValue(0);
        table->setCellWidget(r, PulsesColumn, pulses);

        auto *speed = new SpinBoxEx();
        speed->setRange(0, kMaxSpeed);
        speed->setValue(0);
        table->setCellWidget(r, SpeedColumn, speed);

        auto *time = new SpinBoxEx();
        time->setRange(0, kMaxTime);
        time->setValue(0);
        table->setCellWidget(r, TimeColumn, time);
    }
    for (int c = NameColumn; c <= TimeColumn; ++c)
        table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
}

void SegmentsForm::on_btnDownload_clicked()
{
    DeviceBase *device = PublicInfo::m_device;
    if (!device->m_connected)
        return;
    // A mode read back off the list shows no entry: that is no mode to
    // write (it would go out as 0xFFFF).
    if (ui->comboBox->currentIndex() >= 0)
        device->writeRegister(ModeRegister, ui->comboBox->currentIndex());
    for (int r = 0; r < SegmentCount; ++r) {
        const quint32 pulses = quint32(editor(r, PulsesColumn)->value());
        device->writeRegister(quint16(PulsesHighBase + r), int(pulses >> 16));
        device->writeRegister(quint16(PulsesLowBase + r), int(pulses & 0xFFFF));
        device->writeRegister(quint16(SpeedBase + r), editor(r, SpeedColumn)->value());
        device->writeRegister(quint16(TimeBase + r), editor(r, TimeColumn)->value());
    }
}

void SegmentsForm::on_btnUpload_clicked()
{
    DeviceBase *device = PublicInfo::m_device;
    if (!device->m_connected)
        return;
    // A register that cannot be read (no reply, or the oscilloscope holds
    // the link) leaves its editor as it was.
    bool ok = false;
    const int mode = device->readRegister(ModeRegister, &ok);
    if (ok)
        ui->comboBox->setCurrentIndex(mode); // neither 0 nor 1: no selection
    for (int r = 0; r < SegmentCount; ++r) {
        bool hiOk = false;
        bool loOk = false;
        const int hi = device->readRegister(quint16(PulsesHighBase + r), &hiOk);
        const int lo = device->readRegister(quint16(PulsesLowBase + r), &loOk);
        if (hiOk && loOk)
            editor(r, PulsesColumn)->setValue(qint32((quint32(hi) << 16) | quint32(lo)));
        const int speed = device->readRegister(quint16(SpeedBase + r), &ok);
        if (ok)
            editor(r, SpeedColumn)->setValue(speed);
        const int time = device->readRegister(quint16(TimeBase + r), &ok);
        if (ok)
            editor(r, TimeColumn)->setValue(time);
    }
}

void SegmentsForm::on_btnExport_clicked()
{
    const QString fileName = QFileDialog::getSaveFileName(this, tr("Save File"),
                                                          QStringLiteral("test.csv"),
                                                          tr("CSV文件 (*.csv)"));
    QList<QStringList> rows;
    for (int r = 0; r < SegmentCount; ++r) {
        rows.append({QString::number(editor(r, PulsesColumn)->value()),
                     QString::number(editor(r, SpeedColumn)->value()),
                     QString::number(editor(r, TimeColumn)->value())});
    }
    CsvFile csv;
    csv.write(fileName, rows); // a cancelled dialog gives no name: nothing written
}

void SegmentsForm::on_btnImport_clicked()
{
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Open File"),
                                                          QStringLiteral("/home"),
                                                          tr("CSV文件 (*.csv)"));
    CsvFile csv;
    const QList<QStringList> lines = fileName.isEmpty() ? QList<QStringList>() : csv.read(fileName);
    // Segments and fields the file does not supply keep their values.
    const int count = qMin(int(lines.size()), int(SegmentCount));
    for (int r = 0; r < count; ++r) {
        const QStringList &fields = lines.at(r);
        for (int f = 0; f < 3 && f < fields.size(); ++f) {
            SpinBoxEx *box = editor(r, PulsesColumn + f);
            bool ok = false;
            const qlonglong value = fields.at(f).trimmed().toLongLong(&ok);
            // Not a number: 0. Outside the editor's range: its nearest limit.
            box->setValue(ok ? int(qBound<qlonglong>(box->minimum(), value, box->maximum())) : 0);
        }
    }
}

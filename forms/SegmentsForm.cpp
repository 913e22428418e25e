#include "SegmentsForm.h"
#include "ui_SegmentsForm.h"

#include "CommandReport.h"
#include "CsvFile.h"
#include "PublicInfo.h"
#include "SpinBoxEx.h"
#include "ValueMark.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidgetItem>

#include <limits>

namespace {

const int kMaxSpeed = 3000;
const int kMaxTime = 2000;
// A result box names this many cells; the rest only by their number.
const int kNamed = 5;

QString namedList(const QStringList &names)
{
    QString text = QStringList(names.mid(0, kNamed)).join(QStringLiteral(", "));
    if (names.size() > kNamed)
        text += QStringLiteral(", ...");
    return text;
}

} // namespace

// What a download did, value by value (a pulse count is one value in two registers).
struct SegmentsForm::Tally
{
    int written = 0;
    int unchanged = 0;
    int skipped = 0;
    QStringList failed;
    QList<DeviceBase::WriteOutcome> outcomes;
};

SegmentsForm::SegmentsForm(QWidget *parent)
    : FormControl(parent)
    , ui(new Ui::SegmentsForm)
{
    ui->setupUi(this);
    setWindowTitle(tr("多段参数设置"));
    QStringList modes;
    for (int i = 0; i < ui->comboBox->count(); ++i)
        modes << ui->comboBox->itemText(i);
    m_modes = OptionList(modes);
    // No mode until one is read or chosen.
    ui->comboBox->setCurrentIndex(-1);
    connect(ui->comboBox, QOverload<int>::of(&QComboBox::activated), this, [this] {
        m_modeGiven = true;
        ValueMark::clear(ui->comboBox);
    });
    initSegmentsForm();
    if (PublicInfo::m_device)
        connect(PublicInfo::m_device, &DeviceBase::valuesForgotten, this, &SegmentsForm::showValuesForgotten);
}

SegmentsForm::~SegmentsForm()
{
    delete ui;
}

void SegmentsForm::retranslateUi()
{
    // The generated retranslation refills the column headers only (every row
    // is headed by its number); the editors stay as they are.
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

QString SegmentsForm::cellName(int row, int column) const
{
    const QTableWidgetItem *header = ui->tableWidget->horizontalHeaderItem(column);
    return QStringLiteral("PT%1 %2").arg(row + 1).arg(header ? header->text() : QString());
}

void SegmentsForm::initSegmentsForm()
{
    QTableWidget *table = ui->tableWidget;
    table->setRowCount(SegmentCount);
    const int limits[3][2] = {{std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()},
                              {0, kMaxSpeed},
                              {0, kMaxTime}};
    for (int r = 0; r < SegmentCount; ++r) {
        table->setItem(r, NameColumn, new QTableWidgetItem(QStringLiteral("PT%1").arg(r + 1)));
        for (int c = PulsesColumn; c <= TimeColumn; ++c) {
            auto *box = new SpinBoxEx();
            box->setRange(limits[c - 1][0], limits[c - 1][1]);
            // Empty until the drive or the user gives it a value.
            box->setUnknown();
            // A value typed, stepped or imported is the user's, and replaces
            // what the mark was about (a read shown resets both after it).
            const auto given = [this, box, r, c] {
                m_cellGiven[r][c - 1] = true;
                ValueMark::clear(box);
            };
            connect(box, QOverload<int>::of(&QSpinBox::valueChanged), box, given);
            connect(box->findChild<QLineEdit *>(), &QLineEdit::textEdited, box, given);
            table->setCellWidget(r, c, box);
            m_cellGiven[r][c - 1] = false;
        }
    }
    for (int c = NameColumn; c <= TimeColumn; ++c)
        table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
}

void SegmentsForm::showValuesForgotten()
{
    // The marks were about exchanges with a drive no longer asked.
    if (!m_modeGiven)
        ui->comboBox->setCurrentIndex(-1);
    ValueMark::clear(ui->comboBox);
    for (int r = 0; r < SegmentCount; ++r)
        for (int c = PulsesColumn; c <= TimeColumn; ++c) {
            SpinBoxEx *box = editor(r, c);
            if (!m_cellGiven[r][c - 1])
                box->setUnknown();
            ValueMark::clear(box);
        }
}

void SegmentsForm::showModeRead(bool ok, int value)
{
    QComboBox *box = ui->comboBox;
    m_modeGiven = false;
    box->setCurrentIndex(ok ? m_modes.indexOf(value) : -1);
    if (!ok)
        ValueMark::set(box, ValueMark::readFailed());
    else if (box->currentIndex() < 0)
        ValueMark::set(box, ValueMark::notInList(value));
    else
        ValueMark::clear(box);
}

void SegmentsForm::showCellRead(int row, int column, bool ok, qint64 value)
{
    SpinBoxEx *box = editor(row, column);
    if (!ok) {
        box->setUnknown();
        ValueMark::set(box, ValueMark::readFailed());
    } else if (value < box->minimum() || value > box->maximum()) {
        // Never the nearest limit: that is not what the drive holds.
        box->setUnknown();
        ValueMark::set(box, ValueMark::outOfRange(value, box->minimum(), box->maximum()));
    } else {
        box->setValue(int(value));
        ValueMark::clear(box);
    }
    m_cellGiven[row][column - 1] = false;
}

void SegmentsForm::on_btnDownload_clicked()
{
    if (!CommandReport::linkReady(this, tr("操作结果"), tr("下载")))
        return;
    Tally tally;
    downloadMode(tally);
    for (int r = 0; r < SegmentCount; ++r)
        for (int c = PulsesColumn; c <= TimeColumn; ++c)
            downloadCell(r, c, tally);
    showDownloadResult(tally);
}

void SegmentsForm::downloadMode(Tally &tally)
{
    QComboBox *box = ui->comboBox;
    if (box->currentIndex() < 0) {
        ++tally.skipped;
        return;
    }
    DeviceBase *device = PublicInfo::m_device;
    const int mode = m_modes.valueAt(box->currentIndex());
    if (device->knownRegister(ModeRegister) == mode) {
        m_modeGiven = false;
        ++tally.unchanged;
        return;
    }
    const DeviceBase::WriteOutcome outcome = device->writeRegisterOutcome(ModeRegister, mode);
    if (outcome == DeviceBase::WriteAcknowledged) {
        m_modeGiven = false;
        ValueMark::clear(box);
        ++tally.written;
        return;
    }
    ValueMark::set(box, CommandReport::failureText(tr("下载"), outcome));
    tally.failed << ui->label->text();
    tally.outcomes << outcome;
}

void SegmentsForm::downloadCell(int row, int column, Tally &tally)
{
    SpinBoxEx *box = editor(row, column);
    if (!box->isKnown()) {
        ++tally.skipped;
        return;
    }
    const int value = box->value();
    if (knownCell(row, column) == value) {
        m_cellGiven[row][column - 1] = false;
        ++tally.unchanged;
        return;
    }
    // The device records what the drive took, and forgets what it may or may
    // not hold after a write without a reply.
    const DeviceBase::WriteOutcome outcome = writeCell(row, column, value);
    if (outcome == DeviceBase::WriteAcknowledged) {
        m_cellGiven[row][column - 1] = false;
        ValueMark::clear(box);
        ++tally.written;
        return;
    }
    ValueMark::set(box, CommandReport::failureText(tr("下载"), outcome));
    tally.failed << cellName(row, column);
    tally.outcomes << outcome;
}

std::optional<int> SegmentsForm::knownCell(int row, int column) const
{
    const DeviceBase *device = PublicInfo::m_device;
    switch (column) {
    case PulsesColumn: {
        const std::optional<int> high = device->knownRegister(quint16(PulsesHighBase + row));
        const std::optional<int> low = device->knownRegister(quint16(PulsesLowBase + row));
        if (!high || !low)
            return std::nullopt;
        return int(qint32((quint32(*high) << 16) | quint32(*low)));
    }
    case SpeedColumn:
        return device->knownRegister(quint16(SpeedBase + row));
    default:
        return device->knownRegister(quint16(TimeBase + row));
    }
}

DeviceBase::WriteOutcome SegmentsForm::writeCell(int row, int column, int value)
{
    DeviceBase *device = PublicInfo::m_device;
    switch (column) {
    case PulsesColumn: {
        // The count goes as a whole: both halves, the low one only after the
        // high one was taken.
        const quint32 pulses = quint32(value);
        const DeviceBase::WriteOutcome high =
            device->writeRegisterOutcome(quint16(PulsesHighBase + row), int(pulses >> 16));
        if (high != DeviceBase::WriteAcknowledged)
            return high;
        return device->writeRegisterOutcome(quint16(PulsesLowBase + row), int(pulses & 0xFFFF));
    }
    case SpeedColumn:
        return device->writeRegisterOutcome(quint16(SpeedBase + row), value);
    default:
        return device->writeRegisterOutcome(quint16(TimeBase + row), value);
    }
}

void SegmentsForm::showDownloadResult(const Tally &tally)
{
    QString text;
    if (tally.failed.isEmpty()) {
        text = tr("下载完成：写入 %1 个，未改变 %2 个，跳过 %3 个（无值）")
                   .arg(tally.written).arg(tally.unchanged).arg(tally.skipped);
    } else {
        // Every write failed the same way: say how, as for a command.
        const bool oneWay = tally.written == 0
                            && tally.outcomes.count(tally.outcomes.first()) == tally.outcomes.size();
        text = oneWay ? CommandReport::failureText(tr("下载"), tally.outcomes.first())
                      : tr("下载未完成");
        text += QLatin1Char('\n')
                + tr("写入 %1 个，失败 %2 个，未改变 %3 个，跳过 %4 个（无值）")
                      .arg(tally.written).arg(tally.failed.size()).arg(tally.unchanged).arg(tally.skipped)
                + QLatin1Char('\n') + tr("失败：%1").arg(namedList(tally.failed));
    }
    CommandReport::show(this, tr("操作结果"), text);
}

void SegmentsForm::on_btnUpload_clicked()
{
    if (!CommandReport::linkReady(this, tr("操作结果"), tr("上传")))
        return;
    DeviceBase *device = PublicInfo::m_device;
    bool ok = false;
    const int mode = device->readRegister(ModeRegister, &ok);
    showModeRead(ok, mode);
    for (int r = 0; r < SegmentCount; ++r) {
        bool hiOk = false;
        bool loOk = false;
        const int hi = device->readRegister(quint16(PulsesHighBase + r), &hiOk);
        const int lo = device->readRegister(quint16(PulsesLowBase + r), &loOk);
        showCellRead(r, PulsesColumn, hiOk && loOk, qint32((quint32(hi) << 16) | quint32(lo)));
        const int speed = device->readRegister(quint16(SpeedBase + r), &ok);
        showCellRead(r, SpeedColumn, ok, speed);
        const int time = device->readRegister(quint16(TimeBase + r), &ok);
        showCellRead(r, TimeColumn, ok, time);
    }
}

void SegmentsForm::on_btnExport_clicked()
{
    const QString fileName = QFileDialog::getSaveFileName(this, tr("Save File"),
                                                          QStringLiteral("test.csv"),
                                                          tr("CSV文件 (*.csv)"));
    QList<QStringList> rows;
    for (int r = 0; r < SegmentCount; ++r) {
        QStringList fields;
        // An empty cell is an empty field: no value, not 0.
        for (int c = PulsesColumn; c <= TimeColumn; ++c)
            fields << (editor(r, c)->isKnown() ? QString::number(editor(r, c)->value()) : QString());
        rows.append(fields);
    }
    if (fileName.isEmpty())
        return; // the dialog was cancelled
    const bool existed = QFileInfo(fileName).isFile();
    QString why;
    if (!CsvFile().write(fileName, rows, &why))
        CommandReport::show(this, tr("操作结果"), CommandReport::fileNotSaved(fileName, why, existed));
}

void SegmentsForm::on_btnImport_clicked()
{
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Open File"),
                                                          QStringLiteral("/home"),
                                                          tr("CSV文件 (*.csv)"));
    CsvFile csv;
    const QList<QStringList> lines = fileName.isEmpty() ? QList<QStringList>() : csv.readImport(fileName);
    // Segments and fields the file does not supply, or leaves empty, keep
    // what they show; a field that is no number in the cell's range is not
    // taken and is reported.
    QStringList refused;
    const int count = qMin(int(lines.size()), int(SegmentCount));
    for (int r = 0; r < count; ++r) {
        const QStringList &fields = lines.at(r);
        for (int f = 0; f < 3 && f < fields.size(); ++f) {
            const QString field = fields.at(f).trimmed();
            if (field.isEmpty())
                continue;
            SpinBoxEx *box = editor(r, PulsesColumn + f);
            bool ok = false;
            const qlonglong value = field.toLongLong(&ok, 10);
            if (ok && value >= box->minimum() && value <= box->maximum()) {
                box->setValue(int(value));
                m_cellGiven[r][f] = true;
            } else
                refused << QStringLiteral("%1 \"%2\"").arg(cellName(r, PulsesColumn + f), field);
        }
    }
    if (!refused.isEmpty())
        CommandReport::show(this, tr("操作结果"),
                            tr("导入完成：%1 个数值未采用（不是十进制整数或超出范围）：%2")
                                .arg(refused.size()).arg(namedList(refused)));
}

#include "SegmentsForm.h"
#include "ui_SegmentsForm.h"

#include "CommandReport.h"
#include "CsvFile.h"
#include "KnownValues.h"
#include "PublicInfo.h"
#include "SegmentSpinBox.h"
#include "TypedValue.h"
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

} // namespace

// A value of the table: a segment's cell, or (row -1) the mode; with the
// text the user typed or the file held where that is what a box names.
struct SegmentsForm::Cell
{
    int row = -1;
    int column = 0;
    QString text;
};

// What a download did, value by value (a pulse count is one value in two registers).
struct SegmentsForm::Tally
{
    int written = 0;
    int unchanged = 0;
    int skipped = 0;
    QList<Cell> failed;
    // Writes that never went out (a stop first, the link held back): not failed.
    QList<Cell> unsent;
    QList<DeviceBase::WriteOutcome> outcomes;
    QList<Cell> partlyWritten;
    // Of those, the ones whose high half the drive acknowledged.
    int halfAcknowledged = 0;
    // With the text typed.
    QList<Cell> invalid;
};

// A value the user gave, to be written unless the drive is known to hold it.
struct SegmentsForm::Planned
{
    int row = -1;      // -1: the mode
    int column = 0;
    int value = 0;
};

// One register read of an upload.
struct SegmentsForm::Read
{
    DeviceBase::WriteOutcome outcome = DeviceBase::WriteUnanswered;
    int value = 0;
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
    if (PublicInfo::m_device) {
        connect(PublicInfo::m_device, &DeviceBase::valuesForgotten, this, &SegmentsForm::showValuesForgotten);
        connect(PublicInfo::m_device, &DeviceBase::valuesChanged, this, &SegmentsForm::followKnown);
        connect(PublicInfo::m_device, &DeviceBase::valuesWritten, this, &SegmentsForm::followWrites);
    }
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

SegmentSpinBox *SegmentsForm::editor(int row, int column) const
{
    return static_cast<SegmentSpinBox *>(ui->tableWidget->cellWidget(row, column));
}

FormControl::Text SegmentsForm::pageNameText() const
{
    return [] { return tr("多段参数设置"); };
}

QString SegmentsForm::writeCommand() const
{
    return tr("下载");
}

QStringList SegmentsForm::givenNotWritten() const
{
    // What a download would write (typed text that is no value included:
    // the user gave it, and it stays until typed over or uploaded).
    QStringList names;
    if (m_modeGiven)
        names << cellName(-1, 0);
    for (int r = 0; r < SegmentCount; ++r)
        for (int c = PulsesColumn; c <= TimeColumn; ++c)
            if (m_cellGiven[r][c - 1])
                names << cellName(r, c);
    return names;
}

QString SegmentsForm::cellName(int row, int column)
{
    // The column headers' texts, as the form gives them.
    if (row < 0)
        return tr("PT运动模式");
    QString header;
    switch (column) {
    case PulsesColumn:
        header = tr("总脉冲数");
        break;
    case SpeedColumn:
        header = tr("运行速度");
        break;
    default:
        header = tr("加减速时间");
        break;
    }
    return QStringLiteral("PT%1 %2").arg(row + 1).arg(header);
}

QStringList SegmentsForm::cellNames(const QList<Cell> &cells, bool fileFields)
{
    // A file's field in plain quotes, as it stands in the file; typed text
    // as a sentence quotes it.
    const QString quoted = fileFields ? QStringLiteral("%1 \"%2\"") : QStringLiteral("%1 “%2”");
    QStringList names;
    for (const Cell &cell : cells)
        names << (cell.text.isNull() ? cellName(cell.row, cell.column)
                                     : quoted.arg(cellName(cell.row, cell.column), cell.text));
    return names;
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
            auto *box = new SegmentSpinBox();
            box->setRange(limits[c - 1][0], limits[c - 1][1]);
            // Empty until the drive or the user gives it a value.
            box->setUnknown();
            // A value typed, stepped or imported is the user's, and replaces
            // what the mark was about (a read shown resets both after it).
            const auto given = [this, r, c] {
                if (!m_showing)
                    cellGiven(r, c);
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

void SegmentsForm::cellGiven(int row, int column)
{
    m_cellGiven[row][column - 1] = true;
    // The row says at once why typed text is no value.
    if (typedProblem(row, column).isEmpty())
        ValueMark::clear(editor(row, column));
    else
        ValueMark::set(editor(row, column), [this, row, column] { return typedProblem(row, column); });
}

QString SegmentsForm::typedProblem(int row, int column) const
{
    const SegmentSpinBox *box = editor(row, column);
    const QString text = box->findChild<QLineEdit *>()->text().trimmed();
    switch (box->reading().kind) {
    case SegmentSpinBox::Text::NotWhole:
        return tr("“%1”不是整数，不写入").arg(text);
    case SegmentSpinBox::Text::OutOfRange:
        return tr("“%1”超出范围 %2..%3，不写入").arg(text).arg(box->minimum()).arg(box->maximum());
    default:
        return QString();
    }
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
            if (typedProblem(r, c).isEmpty())
                ValueMark::clear(box);
        }
}

void SegmentsForm::followKnown(quint16 address, int count)
{
    // Another page's read, or an exchange that lost track of the registers,
    // takes back no value the user gave.
    followRegisters(address, count, false);
}

void SegmentsForm::followWrites(quint16 address, int count)
{
    // The value the drive took supersedes an older one given here,
    // whichever page wrote it.
    followRegisters(address, count, true);
}

void SegmentsForm::followRegisters(quint16 address, int count, bool replaceGiven)
{
    const int first = address;
    const int end = first + count;
    const auto hit = [first, end](int reg) { return reg >= first && reg < end; };
    if (hit(ModeRegister))
        refreshMode(replaceGiven);
    for (int r = 0; r < SegmentCount; ++r) {
        if (hit(PulsesHighBase + r) || hit(PulsesLowBase + r))
            refreshCell(r, PulsesColumn, replaceGiven);
        if (hit(SpeedBase + r))
            refreshCell(r, SpeedColumn, replaceGiven);
        if (hit(TimeBase + r))
            refreshCell(r, TimeColumn, replaceGiven);
    }
}

void SegmentsForm::refreshMode(bool replaceGiven)
{
    const std::optional<int> known = knownCell(PublicInfo::m_device, -1, 0);
    if (m_modeGiven) {
        // Only a value the drive took replaces the choice; nor does one
        // made unknown.
        if (!replaceGiven || !known)
            return;
        m_modeGiven = false;
    }
    QComboBox *box = ui->comboBox;
    if (!known) {
        box->setCurrentIndex(-1);
        return;
    }
    box->setCurrentIndex(m_modes.indexOf(*known));
    if (box->currentIndex() < 0)
        ValueMark::set(box, [value = *known] { return ValueMark::notInList(value); });
    else
        ValueMark::clear(box);
}

void SegmentsForm::refreshCell(int row, int column, bool replaceGiven)
{
    if (column == PulsesColumn && m_pulsesWriting[row])
        return;
    const std::optional<int> known = knownCell(PublicInfo::m_device, row, column);
    if (m_cellGiven[row][column - 1]) {
        // Only a value the drive took replaces the user's; nor does one
        // made unknown.
        if (!replaceGiven || !known)
            return;
        m_cellGiven[row][column - 1] = false;
    }
    showKnownCell(row, column, known);
}

void SegmentsForm::showKnownCell(int row, int column, std::optional<int> known)
{
    SpinBoxEx *box = editor(row, column);
    m_showing = true;
    if (!known) {
        // A mark (why the last read or write gave no value) stays.
        box->setUnknown();
    } else if (*known < box->minimum() || *known > box->maximum()) {
        // Never the nearest limit: that is not what the drive holds.
        box->setUnknown();
        ValueMark::set(box, [value = *known, min = box->minimum(), max = box->maximum()] {
            return ValueMark::outOfRange(value, min, max);
        });
    } else {
        box->setValue(*known);
        ValueMark::clear(box);
    }
    m_showing = false;
}

ValueMark::Text SegmentsForm::readMark(DeviceBase::WriteOutcome outcome)
{
    switch (outcome) {
    case DeviceBase::WriteNotSent:
    case DeviceBase::WriteBusy:
    case DeviceBase::WriteCutByStop:
        // Nothing went out: no read failed.
        return [] { return tr("未发送"); };
    case DeviceBase::WriteNotConnected:
        return ValueMark::notConnected;
    default:
        return ValueMark::readFailed;
    }
}

void SegmentsForm::showModeRead(DeviceBase::WriteOutcome outcome)
{
    QComboBox *box = ui->comboBox;
    m_modeGiven = false;
    if (outcome != DeviceBase::WriteAcknowledged) {
        box->setCurrentIndex(-1);
        ValueMark::set(box, readMark(outcome));
        return;
    }
    // What the device knows when the answer lands: another page may have
    // written the register since it was read.
    ValueMark::clear(box);
    refreshMode();
}

void SegmentsForm::showCellRead(int row, int column, DeviceBase::WriteOutcome outcome)
{
    m_cellGiven[row][column - 1] = false;
    SpinBoxEx *box = editor(row, column);
    if (outcome == DeviceBase::WriteAcknowledged) {
        // What the device knows when the answer lands, not what was read:
        // another page may have written the registers since.
        ValueMark::clear(box);
        showKnownCell(row, column, knownCell(PublicInfo::m_device, row, column));
        return;
    }
    m_showing = true;
    box->setUnknown();
    m_showing = false;
    ValueMark::set(box, readMark(outcome));
}

void SegmentsForm::on_btnDownload_clicked()
{
    if (!linkReady([] { return tr("下载"); }))
        return;
    // What the page shows, taken before the link is asked.
    Tally tally;
    QVector<Planned> plan;
    QComboBox *modeBox = ui->comboBox;
    if (modeBox->currentIndex() < 0)
        ++tally.skipped;
    else if (!m_modeGiven)
        ++tally.unchanged;   // shows what the drive holds
    else
        plan.append(Planned{-1, 0, m_modes.valueAt(modeBox->currentIndex())});
    for (int r = 0; r < SegmentCount; ++r)
        for (int c = PulsesColumn; c <= TimeColumn; ++c) {
            SegmentSpinBox *box = editor(r, c);
            if (!typedProblem(r, c).isEmpty()) {
                ValueMark::set(box, [this, r, c] { return typedProblem(r, c); });
                tally.invalid << Cell{r, c, box->findChild<QLineEdit *>()->text().trimmed()};
            } else if (!box->isKnown()) {
                ++tally.skipped;
            } else if (!m_cellGiven[r][c - 1]) {
                ++tally.unchanged;   // shows what the drive holds
            } else {
                plan.append(Planned{r, c, box->value()});
            }
        }

    for (const Planned &p : plan)
        if (p.row >= 0 && p.column == PulsesColumn)
            m_pulsesWriting[p.row] = true;
    runOnLink(
        [plan] {
            DeviceBase *device = PublicInfo::m_device;
            QVector<Outcome> outcomes;
            outcomes.reserve(plan.size());
            for (const Planned &p : plan)
                outcomes.append(download(device, p));
            return outcomes;
        },
        [this, plan, tally](const QVector<Outcome> &outcomes) mutable {
            for (const Planned &p : plan)
                if (p.row >= 0 && p.column == PulsesColumn)
                    m_pulsesWriting[p.row] = false;
            for (int i = 0; i < plan.size() && i < outcomes.size(); ++i) {
                const Planned &p = plan.at(i);
                const Outcome &o = outcomes.at(i);
                QWidget *box = p.row < 0 ? static_cast<QWidget *>(ui->comboBox) : editor(p.row, p.column);
                const Cell name{p.row, p.column, QString()};
                switch (o.result) {
                case Result::Written:
                case Result::Unchanged:
                    if (o.result == Result::Written)
                        ++tally.written;
                    else
                        ++tally.unchanged;
                    if (p.row < 0) {
                        m_modeGiven = false;
                        ValueMark::clear(box);
                        refreshMode();
                    } else {
                        m_cellGiven[p.row][p.column - 1] = false;
                        ValueMark::clear(box);
                        refreshCell(p.row, p.column);
                    }
                    break;
                case Result::Failed:
                    // The user's value stays, to be written again.
                    ValueMark::set(box, [outcome = o.outcome] { return CommandReport::failureText(tr("下载"), outcome); });
                    if (CommandReport::notSent(o.outcome))
                        tally.unsent << name;
                    else
                        tally.failed << name;
                    tally.outcomes << o.outcome;
                    break;
                case Result::PartlyWritten: {
                    // The drive's count is neither the user's nor known. The
                    // user's value stays in the cell, so that the next
                    // download writes it whole.
                    ValueMark::set(box, [o] {
                        const QString why = CommandReport::failureText(tr("下载"), o.outcome);
                        if (o.highUnconfirmed)
                            return tr("部分写入：高16位未确认（%1），低16位未写入，驱动器中的值未知").arg(why);
                        if (o.outcome == DeviceBase::WriteUnanswered)
                            return tr("部分写入：高16位已写入，低16位未确认（%1），驱动器中的值未知").arg(why);
                        return tr("部分写入：高16位已写入，低16位未写入（%1），驱动器中的值未知").arg(why);
                    });
                    tally.partlyWritten << name;
                    tally.outcomes << o.outcome;
                    if (!o.highUnconfirmed)
                        ++tally.halfAcknowledged;
                    break;
                }
                }
            }
            showDownloadResult(tally);
        });
}

std::optional<int> SegmentsForm::knownCell(const DeviceBase *device, int row, int column)
{
    if (row < 0)
        return device->knownRegister(ModeRegister);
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

SegmentsForm::Outcome SegmentsForm::download(DeviceBase *device, const Planned &planned)
{
    Outcome o;
    // Compared with the drive connected now as the device knows it when the
    // write would go out.
    if (knownCell(device, planned.row, planned.column) == planned.value)
        return o;
    // The device records what the drive took, and forgets what it may or may
    // not hold after a write without a reply.
    const auto single = [device, &o](quint16 address, int value) {
        o.outcome = device->writeRegisterOutcome(address, value);
        o.result = o.outcome == DeviceBase::WriteAcknowledged ? Result::Written : Result::Failed;
        return o;
    };
    if (planned.row < 0)
        return single(ModeRegister, planned.value);
    const int row = planned.row;
    switch (planned.column) {
    case PulsesColumn: {
        // The count goes as a whole: both halves, the low one only after the
        // high one was taken.
        const quint32 pulses = quint32(planned.value);
        const quint64 generation = device->knownValues()->generation();
        single(quint16(PulsesHighBase + row), int(pulses >> 16));
        if (o.result != Result::Written) {
            // A high half without an answer may stand in the drive beside
            // the old low half: a count nobody gave. Refused or not sent,
            // nothing changed.
            if (o.outcome == DeviceBase::WriteUnanswered) {
                o.result = Result::PartlyWritten;
                o.highUnconfirmed = true;
            }
            return o;
        }
        single(quint16(PulsesLowBase + row), int(pulses & 0xFFFF));
        if (o.result == Result::Written)
            return o;
        // The drive holds the new high half beside a low half it may or may
        // not have kept: the count is not known until read or written whole.
        device->knownValues()->record(generation, quint16(PulsesLowBase + row), 1, std::nullopt);
        o.result = Result::PartlyWritten;
        return o;
    }
    case SpeedColumn:
        return single(quint16(SpeedBase + row), planned.value);
    default:
        return single(quint16(TimeBase + row), planned.value);
    }
}

void SegmentsForm::showDownloadResult(const Tally &tally)
{
    CommandReport::show(
        this, boxTitle([] { return tr("下载"); }), [tally] { return downloadText(tally); },
        [tally] {
            // Every cell of a list the text cuts short.
            QStringList details;
            const auto add = [&details](const QString &heading, const QList<Cell> &cells) {
                const QStringList names = cellNames(cells);
                if (CommandReport::shortList(names) != names.join(QStringLiteral(", ")))
                    details << CommandReport::fullList(heading, names);
            };
            add(tr("失败："), tally.failed);
            add(tr("未发送："), tally.unsent);
            add(tr("部分写入："), tally.partlyWritten);
            add(tr("无效值："), tally.invalid);
            return details.join(QStringLiteral("\n\n"));
        });
}

QString SegmentsForm::downloadText(const Tally &tally)
{
    QString text;
    if (tally.failed.isEmpty() && tally.unsent.isEmpty() && tally.partlyWritten.isEmpty()
        && tally.invalid.isEmpty()) {
        text = tr("下载完成：写入 %1 个，未改变 %2 个，跳过 %3 个（无值）")
                   .arg(tally.written).arg(tally.unchanged).arg(tally.skipped);
    } else {
        // Every write failed the same way, and nothing else is to tell: say
        // how, as for a command.
        const bool oneWay = tally.written == 0 && tally.halfAcknowledged == 0 && tally.invalid.isEmpty()
                            && !tally.outcomes.isEmpty()
                            && tally.outcomes.count(tally.outcomes.first()) == tally.outcomes.size();
        text = oneWay ? CommandReport::failureText(tr("下载"), tally.outcomes.first())
                      : tr("下载未完成");
        QString counts = tr("写入 %1 个，失败 %2 个，未改变 %3 个，跳过 %4 个（无值）")
                             .arg(tally.written)
                             .arg(tally.failed.size() + tally.partlyWritten.size())
                             .arg(tally.unchanged)
                             .arg(tally.skipped);
        if (!tally.unsent.isEmpty())
            counts += tr("，未发送 %1 个").arg(tally.unsent.size());
        if (!tally.invalid.isEmpty())
            counts += tr("，无效值 %1 个").arg(tally.invalid.size());
        text += QLatin1Char('\n') + counts;
        const auto names = [](const QList<Cell> &cells) { return CommandReport::shortList(cellNames(cells)); };
        if (!tally.failed.isEmpty())
            text += QLatin1Char('\n') + tr("失败：%1").arg(names(tally.failed));
        if (!tally.unsent.isEmpty())
            text += QLatin1Char('\n') + tr("未发送：%1").arg(names(tally.unsent));
        if (!tally.partlyWritten.isEmpty())
            text += QLatin1Char('\n')
                    + tr("部分写入（32位数值只有一半已写入或可能已写入，驱动器中的值未知；设置值保留，再次下载时整体写入）：%1")
                          .arg(names(tally.partlyWritten));
        if (!tally.invalid.isEmpty())
            text += QLatin1Char('\n') + tr("无效值（不是范围内的整数，未写入）：%1").arg(names(tally.invalid));
    }
    return text;
}

void SegmentsForm::on_btnUpload_clicked()
{
    if (!linkReady([] { return tr("上传"); }))
        return;
    runOnLink(
        [] {
            DeviceBase *device = PublicInfo::m_device;
            const auto read = [device](int address) {
                Read r;
                r.outcome = device->readRegisterOutcome(quint16(address), &r.value);
                return r;
            };
            // The mode, then per segment: the pulses' high half, the low
            // half, the speed and the time.
            QVector<Read> reads;
            reads.reserve(1 + 4 * SegmentCount);
            reads.append(read(ModeRegister));
            for (int r = 0; r < SegmentCount; ++r) {
                reads.append(read(PulsesHighBase + r));
                reads.append(read(PulsesLowBase + r));
                reads.append(read(SpeedBase + r));
                reads.append(read(TimeBase + r));
            }
            return reads;
        },
        [this](const QVector<Read> &reads) {
            showModeRead(reads.at(0).outcome);
            for (int r = 0; r < SegmentCount; ++r) {
                const Read &hi = reads.at(1 + 4 * r);
                const Read &lo = reads.at(2 + 4 * r);
                const DeviceBase::WriteOutcome pulses =
                    hi.outcome != DeviceBase::WriteAcknowledged ? hi.outcome : lo.outcome;
                showCellRead(r, PulsesColumn, pulses);
                showCellRead(r, SpeedColumn, reads.at(3 + 4 * r).outcome);
                showCellRead(r, TimeColumn, reads.at(4 + 4 * r).outcome);
            }
        });
}

void SegmentsForm::on_btnExport_clicked()
{
    QList<QStringList> rows;
    bool any = false;
    for (int r = 0; r < SegmentCount; ++r) {
        QStringList fields;
        // An empty cell is an empty field: no value, not 0.
        for (int c = PulsesColumn; c <= TimeColumn; ++c) {
            const bool known = editor(r, c)->isKnown();
            any = any || known;
            fields << (known ? TypedValue::text(editor(r, c)->value()) : QString());
        }
        rows.append(fields);
    }
    if (!any) {
        // A file of empty fields would pass for an export, and replace an
        // earlier one.
        CommandReport::show(this, boxTitle([] { return tr("导出参数"); }),
                            [] { return tr("未导出：表格中没有数值，没有写入文件"); });
        return;
    }
    const QString fileName = QFileDialog::getSaveFileName(this, tr("Save File"),
                                                          QStringLiteral("test.csv"),
                                                          tr("CSV文件 (*.csv)"));
    if (fileName.isEmpty())
        return; // the dialog was cancelled
    const bool existed = QFileInfo(fileName).isFile();
    QString why;
    if (!CsvFile().write(fileName, rows, &why))
        CommandReport::show(this, boxTitle([] { return tr("导出参数"); }), [fileName, why, existed] {
            return CommandReport::fileNotSaved(fileName, why, existed);
        });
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
    QList<Cell> refused;
    int taken = 0;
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
                cellGiven(r, PulsesColumn + f);
                ++taken;
            } else
                refused << Cell{r, PulsesColumn + f, field};
        }
    }
    const Text title = boxTitle([] { return tr("导入参数"); });
    if (!refused.isEmpty())
        CommandReport::show(
            this, title,
            [refused] {
                return tr("导入完成：%1 个数值未采用（不是十进制整数或超出范围）：%2")
                    .arg(refused.size())
                    .arg(CommandReport::shortList(cellNames(refused, true)));
            },
            [refused] {
                const QStringList names = cellNames(refused, true);
                if (CommandReport::shortList(names) == names.join(QStringLiteral(", ")))
                    return QString();
                return CommandReport::fullList(tr("未采用的数值："), names);
            });
    else if (taken == 0 && !fileName.isEmpty())
        // An empty file, or one of blank lines and empty fields: the table
        // is as it was, and the user is told so.
        CommandReport::show(this, title, [] { return tr("导入未采用任何数值：文件中没有数值，表格未改变"); });
}

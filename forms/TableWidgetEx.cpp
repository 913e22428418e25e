#include "TableWidgetEx.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QTimer>

#include "ComboBoxEx.h"
#include "DeviceBase.h"
#include "ParamSpinBox.h"
#include "PublicInfo.h"
#include "TypedValue.h"
#include "ValueMark.h"

namespace {
const char *const ModelListId = "G20.01";
const char *const CheckBoxName = "checkBox111";
// What a CurValue cell shows instead of a value, so that a language change
// can render the text again.
const int CurValueMarkRole = Qt::UserRole + 1;
enum CurValueMark { NoMark = 0, ReadFailedMark = 1, NotConnectedMark = 2 };
// On an editor: its value was given by the user or an import, and when (a
// count of the values given in the program so far).
const char *const GivenProperty = "valueGiven";
const char *const GivenAtProperty = "valueGivenAt";
// Only the GUI thread gives values.
quint64 g_valuesGiven = 0;

void markGiven(QWidget *editor, bool given)
{
    editor->setProperty(GivenProperty, given);
    if (given)
        editor->setProperty(GivenAtProperty, ++g_valuesGiven);
}
}

TableWidgetEx::TableWidgetEx(QWidget *parent)
    : QTableWidget(parent)
{
    setAlternatingRowColors(true);
    // Values change only through the editors, never by editing a cell.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);

    m_fitTimer = new QTimer(this);
    m_fitTimer->setSingleShot(true);
    m_fitTimer->setInterval(0);
    connect(m_fitTimer, &QTimer::timeout, this, &TableWidgetEx::fitColumns);
    // A value read, failed or forgotten changes a cell's text.
    connect(this, &QTableWidget::itemChanged, this, &TableWidgetEx::scheduleFit);
}

void TableWidgetEx::setParamMetas(QMap<QString, ParamMeta> metas, const QStringList &commandIds)
{
    m_headers = PublicInfo::m_headerList;
    m_commandIds = commandIds;
    const int columns = m_headers.size();
    int rows = metas.size();
    if (metas.contains(QLatin1String(ModelListId)))
        --rows;

    clear();
    m_rowRegisters.clear();
    setColumnCount(columns);
    setRowCount(rows);
    setHorizontalHeaderLabels(m_headers);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    initColumnIndexes();
    hideColumns();
    refreshHeaderTexts();
    setResizeModes();

    int r = 0;
    for (auto it = metas.constBegin(); it != metas.constEnd(); ++it) {
        const ParamMeta &param = it.value();
        qDebug() << "key" << it.key() << "param.getId()" << param.getId();
        if (it.key() == QLatin1String(ModelListId))
            continue;

        QWidget *cell = new QWidget(this);
        QHBoxLayout *layout = new QHBoxLayout(cell);
        layout->setMargin(0);
        QCheckBox *check = new QCheckBox(cell);
        check->setObjectName(QLatin1String(CheckBoxName));
        check->setChecked(true);
        layout->addWidget(check, 0, Qt::AlignCenter);
        setCellWidget(r, 0, cell);

        // The registers the row's value lies in: one or two words.
        m_rowRegisters.append(qMakePair(quint16(param.getAddress()),
                                        param.cell(QStringLiteral("ByteNum")) == QLatin1String("4") ? 2 : 1));
        const QString rwType = param.cell(QStringLiteral("RWType"));
        const bool readOnly = rwType == QLatin1String("ReadOnly");
        // A command row shows what the drive holds; its own button sends it.
        const bool command = m_commandIds.contains(param.getId());
        qDebug() << "readonly" << (readOnly ? "true" : "false") << rwType;

        for (int j = 1; j < columns; ++j) {
            if (j == m_setValueIndex) {
                // The Chinese option list: the language switch refills the
                // box entry by entry, and the values come from this list.
                const QString options = param.cell(QStringLiteral("Options"));
                QWidget *editor = nullptr;
                // Both start without a value: nothing has been read yet.
                if (!options.isEmpty()) {
                    ComboBoxEx *combo = new ComboBoxEx(this);
                    combo->addItems(options.split(QLatin1Char('|')));
                    combo->view()->setFixedWidth(500);
                    // The column's width is fitted to the entries shown
                    // (fitColumns); a box that adjusted its own size to
                    // its entries would leave its cell when refilled.
                    combo->setCurrentIndex(-1);
                    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                            &TableWidgetEx::scheduleFit);
                    // The table's own settings block the box's signals:
                    // what changes it now is the user.
                    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), combo,
                            [combo](int index) { markGiven(combo, index >= 0); });
                    editor = combo;
                } else {
                    ParamSpinBox *spin = new ParamSpinBox(this);
                    spin->setMaximum(param.getMax());
                    spin->setMinimum(param.getMin());
                    spin->setUnknown();
                    connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), spin,
                            [spin] { markGiven(spin, true); });
                    // Typing the number kept behind an empty box changes no
                    // value; nor does a text that is no value.
                    connect(spin->findChild<QLineEdit *>(), &QLineEdit::textEdited, spin,
                            [spin] { markGiven(spin, true); });
                    editor = spin;
                }
                editor->setEnabled(!readOnly && !command);
                setCellWidget(r, j, editor);
            } else {
                // A short catalogue row (17 columns) shows an empty cell.
                QString text = param.m_row.value(j);
                // A row without an English name shows its Chinese one.
                if (j == m_enNameIndex && text.isEmpty())
                    text = param.cell(QStringLiteral("Name"));
                QTableWidgetItem *item = new QTableWidgetItem(text);
                // The whole name where the column is too narrow for it.
                if (j == m_nameIndex || j == m_enNameIndex)
                    item->setToolTip(item->text());
                if (readOnly)
                    item->setFlags(Qt::NoItemFlags);
                setItem(r, j, item);
            }
        }
        ++r;
    }
}

void TableWidgetEx::setNode(Node node)
{
    m_node = node;
    qDebug() << "this->m_node.m_name" << m_node.m_name;
    for (int r = 0; r < rowCount(); ++r)
        setRowHidden(r, !rowOnPage(r));
    scheduleFit();
}

void TableWidgetEx::selectAll()
{
    for (int r = 0; r < rowCount(); ++r)
        if (QCheckBox *check = rowCheckBox(r))
            check->setChecked(true);
}

void TableWidgetEx::selectNone()
{
    for (int r = 0; r < rowCount(); ++r)
        if (QCheckBox *check = rowCheckBox(r))
            check->setChecked(false);
}

QList<QStringList> TableWidgetEx::exportRows()
{
    qDebug() << "DownloadParams";
    QList<QStringList> lines;
    for (int r = 0; r < rowCount(); ++r) {
        // A row without a value has nothing to pass on: an import of the
        // file would make it a value to write. A command would run again.
        if (!isRowMarked(r) || !rowKnown(r) || rowCommand(r))
            continue;
        const QString title = QStringLiteral("%1 %2").arg(cellText(r, m_groupNoIndex),
                                                         cellText(r, m_groupNameIndex));
        if (m_node.m_id != 0 && m_node.m_name != title)
            continue;
        const QString id = cellText(r, m_idIndex);
        qDebug() << "" << id << cellText(r, m_addressIndex);
        lines.append(QStringList{id, TypedValue::text(rowValue(r))});
    }
    return lines;
}

QStringList TableWidgetEx::importRows(const QList<QStringList> &lines, QStringList *commands,
                                      int *taken, QStringList *readOnly)
{
    QStringList skipped;
    // Row -> value taken from the file.
    QMap<int, int> values;
    for (int r = 0; r < rowCount(); ++r) {
        const QString id = cellText(r, m_idIndex);
        bool found = false;
        bool ok = false;
        int value = 0;
        for (const QStringList &line : lines) {
            if (line.contains(id)) {
                found = true;
                // Decimal only; a line without a second field is no number.
                value = line.value(1).trimmed().toInt(&ok, 10);
                ok = ok && rowHolds(r, value);
                break;
            }
        }
        if (found && rowCommand(r)) {
            // Never a value to write: an export of an older version may
            // carry the last command the drive was given.
            if (commands)
                commands->append(id);
            else
                skipped.append(id);
        } else if (found && rowReadOnly(r)) {
            // The drive takes no value there: one given would pass for a
            // value to write.
            if (readOnly)
                readOnly->append(id);
            else
                skipped.append(id);
        } else if (found && !ok) {
            skipped.append(id);
        } else if (found) {
            values.insert(r, value);
        }
        qDebug() << id << value;
    }
    if (taken)
        *taken = values.size();
    // A file that gives no row a value (empty, another family's) leaves the
    // marks as they were: unchecking every row would lose the user's choice.
    if (values.isEmpty())
        return skipped;
    // Rows the file does not name (or names with a value not taken) keep
    // their values; they are only left out of the next transfer.
    for (int r = 0; r < rowCount(); ++r) {
        if (QCheckBox *check = rowCheckBox(r))
            check->setChecked(values.contains(r));
        if (values.contains(r))
            setRowValue(r, values.value(r));
    }
    return skipped;
}

void TableWidgetEx::refreshLanguage()
{
    const bool english = PublicInfo::m_device
            && PublicInfo::m_device->languageText == QLatin1String("en");
    if (m_enNameIndex >= 0)
        setColumnHidden(m_enNameIndex, !english);
    if (m_nameIndex >= 0)
        setColumnHidden(m_nameIndex, english);
    refreshHeaderTexts();
    // Other names, headers and (refilled next) entries.
    scheduleFit();
    if (m_curValueIndex >= 0) {
        for (int r = 0; r < rowCount(); ++r) {
            QTableWidgetItem *cell = item(r, m_curValueIndex);
            const int mark = cell ? cell->data(CurValueMarkRole).toInt() : NoMark;
            if (mark == ReadFailedMark)
                cell->setText(tr("读取失败"));
            else if (mark == NotConnectedMark)
                cell->setText(ValueMark::notConnected());
        }
    }
}

void TableWidgetEx::refreshHeaderTexts()
{
    setHeaderText(m_selectedIndex, tr("可选项"));
    setHeaderText(m_idIndex, tr("编号"));
    setHeaderText(m_nameIndex, tr("参数名"));
    setHeaderText(m_enNameIndex, tr("参数名"));
    setHeaderText(m_curValueIndex, tr("当前值"));
    setHeaderText(m_setValueIndex, tr("设置值"));
    setHeaderText(m_defValueIndex, tr("默认值"));
    setHeaderText(m_minIndex, tr("最小值"));
    setHeaderText(m_maxIndex, tr("最大值"));
}

int TableWidgetEx::columnIndex(const QString &name)
{
    return m_headers.indexOf(name);
}

void TableWidgetEx::initColumnIndexes()
{
    m_selectedIndex = columnIndex(QStringLiteral("Selected"));
    m_groupNameIndex = columnIndex(QStringLiteral("GroupName"));
    m_groupNoIndex = columnIndex(QStringLiteral("GroupNo"));
    m_idIndex = columnIndex(QStringLiteral("Id"));
    m_addressIndex = columnIndex(QStringLiteral("Address"));
    m_nameIndex = columnIndex(QStringLiteral("Name"));
    m_enNameIndex = columnIndex(QStringLiteral("EnName"));
    m_rwTypeIndex = columnIndex(QStringLiteral("RWType"));
    m_lengthIndex = columnIndex(QStringLiteral("Length"));
    m_byteNumIndex = columnIndex(QStringLiteral("ByteNum"));
    m_defValueIndex = columnIndex(QStringLiteral("DefValue"));
    m_curValueIndex = columnIndex(QStringLiteral("CurValue"));
    m_setValueIndex = columnIndex(QStringLiteral("SetValue"));
    m_maxIndex = columnIndex(QStringLiteral("Max"));
    m_minIndex = columnIndex(QStringLiteral("Min"));
    m_optionsIndex = columnIndex(QStringLiteral("Options"));
    m_enOptionsIndex = columnIndex(QStringLiteral("EnOptions"));
    m_groupEnNameIndex = columnIndex(QStringLiteral("GroupEnName"));
}

void TableWidgetEx::hideColumns()
{
    const int hidden[] = {m_groupNoIndex, m_groupNameIndex, m_rwTypeIndex, m_lengthIndex,
                          m_enNameIndex, m_byteNumIndex, m_optionsIndex, m_addressIndex,
                          m_enOptionsIndex, m_groupEnNameIndex};
    for (int column : hidden)
        if (column >= 0)
            setColumnHidden(column, true);
}

void TableWidgetEx::setResizeModes()
{
    // The values take the room they need (fitColumns); the names take the
    // rest.
    const int fitted[] = {m_selectedIndex, m_minIndex, m_maxIndex, m_idIndex, m_defValueIndex,
                          m_setValueIndex, m_curValueIndex};
    for (int column : fitted)
        if (column >= 0)
            horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
    for (int column : {m_nameIndex, m_enNameIndex})
        if (column >= 0)
            horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
    scheduleFit();
}

QCheckBox *TableWidgetEx::rowCheckBox(int row) const
{
    QWidget *cell = cellWidget(row, 0);
    return cell ? cell->findChild<QCheckBox *>(QLatin1String(CheckBoxName)) : nullptr;
}

bool TableWidgetEx::isRowMarked(int row) const
{
    QCheckBox *check = rowCheckBox(row);
    return check && check->isChecked();
}

bool TableWidgetEx::rowOnPage(int row) const
{
    return m_node.m_id == 0 || m_node.m_name.contains(cellText(row, m_groupNoIndex));
}

QString TableWidgetEx::cellText(int row, int column) const
{
    if (column < 0)
        return QString();
    QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

QWidget *TableWidgetEx::rowEditor(int row) const
{
    return m_setValueIndex >= 0 ? cellWidget(row, m_setValueIndex) : nullptr;
}

int TableWidgetEx::rowValue(int row) const
{
    QWidget *editor = rowEditor(row);
    if (!cellText(row, m_optionsIndex).isEmpty()) {
        if (QComboBox *combo = qobject_cast<QComboBox *>(editor))
            return rowOptions(row).valueAt(combo->currentIndex());
    } else if (QSpinBox *spin = qobject_cast<QSpinBox *>(editor)) {
        return spin->value();
    }
    return 0;
}

bool TableWidgetEx::setRowValue(int row, int value)
{
    return showEditorValue(row, value, true);
}

bool TableWidgetEx::showEditorValue(int row, int value, bool given)
{
    QWidget *editor = rowEditor(row);
    if (!editor)
        return false;
    const bool holds = rowHolds(row, value);
    {
        const QSignalBlocker block(editor);
        if (!cellText(row, m_optionsIndex).isEmpty()) {
            if (QComboBox *combo = qobject_cast<QComboBox *>(editor))
                combo->setCurrentIndex(holds ? rowOptions(row).indexOf(value) : -1);
        } else if (ParamSpinBox *spin = dynamic_cast<ParamSpinBox *>(editor)) {
            // Never clamped: the nearest limit is not what the drive holds.
            if (holds)
                spin->setValue(value);
            else
                spin->setUnknown();
        }
    }
    markGiven(editor, holds && given);
    scheduleFit();
    return holds;
}

void TableWidgetEx::clearEditor(int row)
{
    QWidget *editor = rowEditor(row);
    if (!editor)
        return;
    {
        const QSignalBlocker block(editor);
        if (QComboBox *combo = qobject_cast<QComboBox *>(editor))
            combo->setCurrentIndex(-1);
        else if (ParamSpinBox *spin = dynamic_cast<ParamSpinBox *>(editor))
            spin->setUnknown();
    }
    markGiven(editor, false);
    scheduleFit();
}

bool TableWidgetEx::rowHolds(int row, int value) const
{
    QWidget *editor = rowEditor(row);
    if (!cellText(row, m_optionsIndex).isEmpty()) {
        QComboBox *combo = qobject_cast<QComboBox *>(editor);
        const int index = rowOptions(row).indexOf(value);
        return combo && index >= 0 && index < combo->count();
    }
    QSpinBox *spin = qobject_cast<QSpinBox *>(editor);
    return spin && value >= spin->minimum() && value <= spin->maximum();
}

bool TableWidgetEx::rowKnown(int row) const
{
    QWidget *editor = rowEditor(row);
    if (!cellText(row, m_optionsIndex).isEmpty()) {
        QComboBox *combo = qobject_cast<QComboBox *>(editor);
        return combo && combo->currentIndex() >= 0;
    }
    ParamSpinBox *spin = dynamic_cast<ParamSpinBox *>(editor);
    return spin && spin->isKnown();
}

QString TableWidgetEx::rowProblem(int row) const
{
    if (!rowGiven(row))
        return QString();
    ParamSpinBox *spin = dynamic_cast<ParamSpinBox *>(rowEditor(row));
    return spin ? spin->typedProblem() : QString();
}

std::function<QString()> TableWidgetEx::rowProblemText(int row) const
{
    if (rowProblem(row).isEmpty())
        return {};
    // What was typed and the limits it broke: the reason reads in the
    // language shown when the box renders it.
    const ParamSpinBox *spin = dynamic_cast<ParamSpinBox *>(rowEditor(row));
    const QString typed = spin->text();
    const int min = spin->minimum();
    const int max = spin->maximum();
    return [typed, min, max] { return ParamSpinBox::problem(typed, min, max); };
}

bool TableWidgetEx::rowGiven(int row) const
{
    QWidget *editor = rowEditor(row);
    return editor && editor->property(GivenProperty).toBool();
}

quint64 TableWidgetEx::givenCount()
{
    return g_valuesGiven;
}

bool TableWidgetEx::rowGivenAfter(int row, quint64 count) const
{
    return rowGiven(row) && rowEditor(row)->property(GivenAtProperty).toULongLong() > count;
}

QPair<quint16, int> TableWidgetEx::rowRegisters(int row) const
{
    return m_rowRegisters.value(row, qMakePair(quint16(0), 0));
}

bool TableWidgetEx::rowReadOnly(int row) const
{
    return cellText(row, m_rwTypeIndex) == QLatin1String("ReadOnly");
}

bool TableWidgetEx::rowCommand(int row) const
{
    return m_commandIds.contains(cellText(row, m_idIndex));
}

bool TableWidgetEx::rowChanged(int row) const
{
    if (!rowKnown(row) || !rowGiven(row))
        return false;
    DeviceBase *device = PublicInfo::m_device;
    const std::optional<int> held = device ? device->knownParam(cellText(row, m_idIndex))
                                           : std::nullopt;
    return !held || *held != rowValue(row);
}

OptionList TableWidgetEx::rowOptions(int row) const
{
    return OptionList::fromCell(cellText(row, m_optionsIndex));
}

void TableWidgetEx::showReadValue(int row, int value)
{
    showEditorValue(row, value, false);
    setCurValueText(row, QString::number(value), NoMark);
}

void TableWidgetEx::showWrittenValue(int row, int value)
{
    setCurValueText(row, QString::number(value), NoMark);
}

void TableWidgetEx::showReadFailed(int row)
{
    // A failed read tells nothing new of the drive: a value the user gave
    // stays.
    if (!rowGiven(row))
        clearEditor(row);
    setCurValueText(row, tr("读取失败"), ReadFailedMark);
}

void TableWidgetEx::showNotConnected(int row)
{
    setCurValueText(row, ValueMark::notConnected(), NotConnectedMark);
}

void TableWidgetEx::followDriveValues(quint16 address, int count)
{
    for (int r : rowsAt(address, count))
        showKnownValue(r, false);
}

void TableWidgetEx::followDriveWrites(quint16 address, int count)
{
    for (int r : rowsAt(address, count))
        showKnownValue(r, true);
}

QList<int> TableWidgetEx::rowsAt(quint16 address, int count) const
{
    QList<int> rows;
    for (int r = 0; r < rowCount() && r < m_rowRegisters.size(); ++r) {
        const QPair<quint16, int> words = m_rowRegisters.at(r);
        if (int(words.first) + words.second > int(address) && int(words.first) < int(address) + count)
            rows << r;
    }
    return rows;
}

void TableWidgetEx::showKnownValue(int row, bool replaceGiven)
{
    DeviceBase *device = PublicInfo::m_device;
    const std::optional<int> known = device ? device->knownParam(cellText(row, m_idIndex))
                                            : std::nullopt;
    setCurValueText(row, known ? QString::number(*known) : QString(), NoMark);
    // A value the user gave stays until written or replaced by this page's
    // own read; nor does a drive value made unknown take it back.
    if (rowGiven(row) && (!replaceGiven || !known))
        return;
    if (known)
        showEditorValue(row, *known, false);
    else
        clearEditor(row);
}

void TableWidgetEx::forgetDriveValues()
{
    for (int r = 0; r < rowCount(); ++r) {
        if (!rowGiven(r))
            clearEditor(r);
        setCurValueText(r, QString(), NoMark);
    }
}

void TableWidgetEx::setCurValueText(int row, const QString &text, int mark)
{
    if (m_curValueIndex < 0)
        return;
    QTableWidgetItem *cell = item(row, m_curValueIndex);
    if (!cell) {
        cell = new QTableWidgetItem();
        setItem(row, m_curValueIndex, cell);
    }
    cell->setText(text);
    cell->setData(CurValueMarkRole, mark);
}

void TableWidgetEx::setHeaderText(int column, const QString &text)
{
    if (column < 0 || column >= columnCount())
        return;
    if (QTableWidgetItem *header = horizontalHeaderItem(column))
        header->setText(text);
    else
        setHorizontalHeaderItem(column, new QTableWidgetItem(text));
}

// ---------------------------------------------------------------------------
// Column widths

void TableWidgetEx::scheduleFit()
{
    if (m_fitTimer && !m_fitTimer->isActive())
        m_fitTimer->start();
}

void TableWidgetEx::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    scheduleFit();
}

void TableWidgetEx::changeEvent(QEvent *event)
{
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        scheduleFit();
}

int TableWidgetEx::comboWidthFor(const QComboBox *combo, const QString &text) const
{
    // The box draws its entry in its edit field, one pixel in on either
    // side: the width it needs is the text's plus what the style puts
    // around that field (the same for every box of the table).
    if (m_comboChrome < 0) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.rect = QRect(0, 0, 400, combo->sizeHint().height());
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, combo);
        m_comboChrome = option.rect.width() - field.width() + 2;
    }
    return combo->fontMetrics().horizontalAdvance(text) + m_comboChrome;
}

int TableWidgetEx::spinWidthFor(const QSpinBox *spin) const
{
    // Room for every value of its range and for the text shown (typed):
    // not the box's own size hint, which it keeps from the time it showed
    // no value. Its text field leaves two pixels either side and one for
    // the cursor.
    if (m_spinChrome < 0) {
        QStyleOptionSpinBox option;
        option.initFrom(spin);
        option.frame = spin->hasFrame();
        option.buttonSymbols = spin->buttonSymbols();
        option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField
                           | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        option.rect = QRect(0, 0, 400, spin->sizeHint().height());
        const QRect field = spin->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                          QStyle::SC_SpinBoxEditField, spin);
        m_spinChrome = option.rect.width() - field.width() + 2 * 2 + 1;
    }
    const QFontMetrics metrics = spin->fontMetrics();
    int text = metrics.horizontalAdvance(spin->text());
    for (int limit : {spin->minimum(), spin->maximum()})
        text = qMax(text, metrics.horizontalAdvance(spin->prefix() + QString::number(limit) + spin->suffix()));
    return text + m_spinChrome;
}

int TableWidgetEx::cellWidthNeeded(int row, int column) const
{
    // The view draws a cell's text this far in from either edge.
    const int textMargin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    if (QWidget *widget = cellWidget(row, column)) {
        if (const QComboBox *combo = qobject_cast<const QComboBox *>(widget))
            return comboWidthFor(combo, combo->currentText());
        if (const QSpinBox *spin = qobject_cast<const QSpinBox *>(widget))
            return spinWidthFor(spin);
        return widget->sizeHint().width();
    }
    const QTableWidgetItem *cell = item(row, column);
    if (!cell || cell->text().isEmpty())
        return 0;
    // As the view lays the text out to draw it, which may take a pixel
    // more than the font's advances; never less than those.
    const int laidOut = itemDelegate()->sizeHint(viewOptions(), indexFromItem(cell)).width();
    return qMax(laidOut, fontMetrics().horizontalAdvance(cell->text()) + textMargin);
}

void TableWidgetEx::fitColumns()
{
    if (m_fitTimer)
        m_fitTimer->stop();
    // Measured anew: the font or the style may have changed.
    m_comboChrome = -1;
    m_spinChrome = -1;
    QHeaderView *header = horizontalHeader();
    const int nameColumn = m_nameIndex >= 0 && !isColumnHidden(m_nameIndex) ? m_nameIndex
                         : m_enNameIndex >= 0 && !isColumnHidden(m_enNameIndex) ? m_enNameIndex : -1;
    // A cell is its section less the grid line.
    const int grid = showGrid() ? 1 : 0;
    // Each value column as wide as the widest value the page shows in it,
    // its header included, and no wider: the names (stretched) have all
    // the rest. A choice's entries not shown need no room in the table:
    // its list opens wider.
    for (int c = 0; c < columnCount(); ++c) {
        if (isColumnHidden(c) || c == nameColumn)
            continue;
        int width = header->sectionSizeHint(c);
        for (int r = 0; r < rowCount(); ++r)
            if (!isRowHidden(r))
                width = qMax(width, cellWidthNeeded(r, c) + grid);
        if (header->sectionSize(c) != width)
            header->resizeSection(c, width);
    }
}

/*
 * Gives catalogue-parameter pages their shared row behaviour: building labelled editor rows,
 * keeping them in step with what the device knows, and reading, saving and sending commands over
 * the link. Rows built by addParamRow listen to the device's valuesChanged, valuesWritten and
 * valuesForgotten signals. m_given holds the rows the user edited, and those rows ignore these
 * updates until a read or an acknowledged write settles them. Every exchange goes through
 * runOnLink or sendStop: work runs on the link's thread, the result comes back on the GUI thread,
 * and linkJobStarted and linkJobEnded close the page to clicks and open it again around each job.
 */
#include "FormControl.h"

#include <QBoxLayout>
#include <QTimer>

#include "CommandReport.h"
#include "DeviceBase.h"
#include "InputComboBoxWidget.h"
#include "InputSpinBoxWidget.h"
#include "ParamMeta.h"
#include "PublicInfo.h"
#include "ValueMark.h"

namespace {

// The catalogue column whose Chinese entries give a choice row's values; createParamRow and
// retranslateRows both test it for emptiness.
const QString kOptions = QStringLiteral("Options");

// The entry texts in the current language; the Chinese ones where it has none.
QStringList optionTexts(const ParamMeta &meta)
{
    return meta.shownOptions().split(QLatin1Char('|'));
}

} // namespace

// The timer is a child of the page, so it is deleted with it; the string-based connect calls the
// virtual slot, so a subclass's override runs.
FormControl::FormControl(QWidget *parent)
    : QWidget(parent)
{
    QTimer *timer = new QTimer(this);
    connect(timer, SIGNAL(timeout()), this, SLOT(updateStatus()));
    timer->start(1000);
}

void FormControl::updateStatus()
{
}

void FormControl::linkJobStarted(bool closes)
{
    ++m_linkJobs;
    // Only the first closing job closes the page. With two runOnLink jobs, the first takes
    // m_closingJobs from 0 to 1 and closes it; the second takes it from 1 to 2 and returns.
    if (!closes || m_closingJobs++ > 0)
        return;
    // Without stop buttons the whole page is disabled; otherwise closeAround disables all but the
    // stop buttons and their ancestors.
    if (m_stopButtons.isEmpty())
        setEnabled(false);
    else
        closeAround(this);
}

void FormControl::linkJobEnded(bool closes)
{
    // The page opens again only when the last closing job ends. Only the widgets closeAround
    // recorded are re-enabled, and QPointer skips any that were deleted meanwhile.
    if (closes && --m_closingJobs == 0) {
        if (m_stopButtons.isEmpty()) {
            setEnabled(true);
        } else {
            for (const QPointer<QWidget> &w : qAsConst(m_closed))
                if (w)
                    w->setEnabled(true);
            m_closed.clear();
        }
    }
    // linkJobsDone waits for every job, sendStop's non-closing ones included.
    if (--m_linkJobs > 0)
        return;
    emit linkJobsDone();
}

void FormControl::keepOpenForStop(QWidget *button)
{
    m_stopButtons.append(button);
    CommandReport::keepClear(button);
}

// Recurses only into children that contain a stop button, so a stop button's ancestors stay
// enabled, and Qt would otherwise disable the button along with them.
void FormControl::closeAround(QWidget *parent)
{
    // Everything but the stop buttons, closed as whole as it can be; what
    // was closed already stays so afterwards.
    const QList<QWidget *> children = parent->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        bool holdsStop = false;
        bool isStop = false;
        for (const QPointer<QWidget> &stop : qAsConst(m_stopButtons)) {
            if (stop == child)
                isStop = true;
            else if (stop && child->isAncestorOf(stop))
                holdsStop = true;
        }
        if (isStop)
            continue;
        if (holdsStop) {
            closeAround(child);
        } else if (!child->testAttribute(Qt::WA_ForceDisabled)) {
            child->setEnabled(false);
            m_closed.append(child);
        }
    }
}

void FormControl::updateActivated()
{
}

InputWidgetEx *FormControl::createParamRow(const ParamMeta &meta)
{
    // The Chinese option texts carry the values whatever the language.
    const QString options = meta.cell(kOptions);
    InputWidgetEx *row = nullptr;
    if (!options.isEmpty()) {
        row = new InputComboBoxWidget();
        row->setLabelText(meta.shownName());
        row->setOptions(options.split(QLatin1Char('|')));
        row->setOptionTexts(optionTexts(meta));
        // The address is cast to quint16 and the row keeps it; rowsAt matches register changes
        // against it.
        row->setAddress(quint16(meta.getAddress()));
    } else {
        row = new InputSpinBoxWidget();
        row->setLabelText(meta.shownName());
        row->setAddress(quint16(meta.getAddress()));
        // A numeric row's range comes straight from the catalogue's min and max.
        row->setRange(meta.getMin(), meta.getMax());
    }
    return row;
}

InputWidgetEx *FormControl::addParamRow(QBoxLayout *layout, const ParamMeta &meta)
{
    InputWidgetEx *row = createParamRow(meta);
    layout->addWidget(row);
    const QString id = meta.getId();
    m_widgets.insert(id, row);
    // A 4-byte parameter spans two 16-bit register words, anything else one. A row at 0x2000 with
    // ByteNum 4 covers 0x2000 and 0x2001.
    m_rowWords.insert(id, meta.cell(QStringLiteral("ByteNum")) == QLatin1String("4") ? 2 : 1);
    DeviceBase *device = PublicInfo::m_device;
    // Queued: the device tells from the link's thread.
    connect(device, &DeviceBase::valuesForgotten, this, &FormControl::forgetRowValues, Qt::UniqueConnection);
    connect(device, &DeviceBase::valuesChanged, this, &FormControl::followValues, Qt::UniqueConnection);
    connect(device, &DeviceBase::valuesWritten, this, &FormControl::followWrites, Qt::UniqueConnection);
    // Any edit through the row's editor makes the row given, shielding it from followValues and
    // forgetRowValues.
    connect(row, &InputWidgetEx::edited, this, [this, id] { m_given.insert(id); });
    // A new row at once shows the known value or the unknown state, not the editor's default.
    showKnown(id);
    return row;
}

void FormControl::showKnown(const QString &id)
{
    InputWidgetEx *row = m_widgets.value(id);
    if (!row)
        return;
    const std::optional<int> known = PublicInfo::m_device->knownParam(id);
    if (known)
        row->setValue(*known);
    else
        row->setUnknown();
}

void FormControl::followValues(quint16 address, int count)
{
    // An edit of the user's stands through what other pages or the status
    // poll read, and through an exchange that lost track of the register.
    for (const QString &id : rowsAt(address, count))
        if (!m_given.contains(id))
            showKnown(id);
}

void FormControl::followWrites(quint16 address, int count)
{
    // The value the drive took supersedes an older edit, whichever page
    // wrote it.
    for (const QString &id : rowsAt(address, count)) {
        // An acknowledged write the device no longer knows a value for leaves the edit standing,
        // since there is nothing to show instead.
        if (!PublicInfo::m_device->knownParam(id))
            continue;
        m_given.remove(id);
        showKnown(id);
    }
}

QStringList FormControl::rowsAt(quint16 address, int count) const
{
    // The bounds are computed in int, so address + count cannot wrap at 0xFFFF. A change at 0x2001
    // with count 1 gives first = last = 0x2001; a 2-word row at 0x2000 (to = 0x2001) overlaps it,
    // while a 1-word row at 0x2002 does not.
    const int first = address;
    const int last = address + count - 1;
    QStringList ids;
    for (auto it = m_rowWords.constBegin(); it != m_rowWords.constEnd(); ++it) {
        // m_widgets is protected, so a subclass may drop a row; such ids are skipped.
        InputWidgetEx *row = m_widgets.value(it.key());
        if (!row)
            continue;
        const int from = row->address();
        const int to = from + it.value() - 1;
        if (to >= first && from <= last)
            ids << it.key();
    }
    return ids;
}

void FormControl::forgetRowValues()
{
    // The user's edits stay: they are what the user gave, whichever drive
    // answers now; the rows that showed a drive's value show none.
    for (auto it = m_rowWords.constBegin(); it != m_rowWords.constEnd(); ++it)
        if (!m_given.contains(it.key()))
            showKnown(it.key());
}

// With no command, only CommandReport::linkFree is asked; with one, linkReady is asked, which
// reports the reason for refusing.
void FormControl::readRows(const Text &command)
{
    // Nothing could be asked: what the rows show is as true as it was.
    if (command ? !linkReady(command) : !CommandReport::linkFree())
        return;
    DeviceBase *device = PublicInfo::m_device;
    // The ids and the device pointer are copied into the work lambda on the GUI thread, so the
    // link thread never reads m_widgets.
    const QStringList ids = m_widgets.keys();
    using Answers = QList<QPair<QString, ParamMeta>>;
    runOnLink(
        [device, ids] {
            Answers answers;
            for (const QString &id : ids)
                answers << qMakePair(id, device->readParam(id));
            return answers;
        },
        [this](const Answers &answers) {
            for (const auto &answer : answers) {
                // A row removed while the read ran is skipped.
                InputWidgetEx *row = m_widgets.value(answer.first);
                if (!row)
                    continue;
                // Busy and NotConnected leave the row untouched and unmarked, NotSent and
                // CutByStop mark it, and any other outcome drops the user's edit before showing
                // the result.
                const DeviceBase::WriteOutcome outcome = DeviceBase::outcomeOf(answer.second);
                // Nothing was sent for this row.
                if (outcome == DeviceBase::WriteBusy || outcome == DeviceBase::WriteNotConnected)
                    continue;
                if (outcome == DeviceBase::WriteNotSent || outcome == DeviceBase::WriteCutByStop) {
                    // Nothing went out: what the row shows is as true as it was.
                    row->setMark(ValueMark::notSent,
                                 [outcome] { return CommandReport::failureText(tr("读取"), outcome); });
                    continue;
                }
                // A read replaces what the row showed, an edit included.
                m_given.remove(answer.first);
                if (outcome == DeviceBase::WriteAcknowledged) {
                    // The value the device knows now: the read's, unless a
                    // later exchange changed it since.
                    showKnown(answer.first);
                    continue;
                }
                // No drive value: 0 shown here would be saved later.
                row->setUnknown(ValueMark::readFailed, [outcome] {
                    return outcome == DeviceBase::WriteRefused ? tr("读取失败：驱动器拒绝了读取请求")
                                                               : tr("读取失败：没有收到驱动器的应答");
                });
            }
        });
}

// The checks run in this order: invalid typed text, no value, not edited, edit equal to the held
// value, then a write. Iterating m_widgets gives id order, and m_given is changed only here on the
// GUI thread.
QList<FormControl::RowWrite> FormControl::rowsToWrite(SaveResult *result)
{
    QList<RowWrite> writes;
    DeviceBase *device = PublicInfo::m_device;
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it) {
        const QString &id = it.key();
        InputWidgetEx *row = it.value();
        if (!row->typedProblem().isEmpty()) {
            result->invalid << rowName(id);
            result->invalidIds << id;
            continue;
        }
        if (!row->isKnown()) {
            result->skipped << rowName(id);
            result->skippedIds << id;
            continue;
        }
        // A row the user left shows the drive's own value: writing it back
        // could undo what another page wrote since.
        if (!m_given.contains(id)) {
            ++result->unchanged;
            continue;
        }
        const int value = row->value();
        // Compared with the drive connected now, as the device knows it.
        const std::optional<int> held = device->knownParam(id);
        if (held && *held == value) {
            m_given.remove(id);
            ++result->unchanged;
            continue;
        }
        writes << RowWrite{id, value};
    }
    return writes;
}

// Static and run on the link's thread, so it changes no page state; an acknowledged write reaches
// m_given through followWrites instead.
void FormControl::writeRows(const QList<RowWrite> &writes, SaveResult *result)
{
    DeviceBase *device = PublicInfo::m_device;
    for (const RowWrite &w : writes) {
        // An acknowledged write supersedes the edit (valuesChanged); one the
        // drive did not take leaves it to be saved again.
        const DeviceBase::WriteOutcome outcome = DeviceBase::outcomeOf(device->writeParam(w.id, w.value));
        if (outcome == DeviceBase::WriteAcknowledged)
            ++result->written;
        else if (CommandReport::notSent(outcome))
            result->unsent << RowOutcome{w.id, outcome};
        else
            result->failures << RowOutcome{w.id, outcome};
    }
}

// rowsToWrite runs here before posting. result is copied into the mutable work lambda, which fills
// its own copy and returns it to the GUI thread. A job is posted even when there is nothing to
// write, so then always runs; this method does not check the link itself.
void FormControl::saveRows(std::function<void(const SaveResult &)> then)
{
    SaveResult result;
    const QList<RowWrite> writes = rowsToWrite(&result);
    runOnLink(
        [writes, result]() mutable {
            writeRows(writes, &result);
            return result;
        },
        [then](const SaveResult &saved) { then(saved); });
}

void FormControl::saveRowsAndReport(const Text &command)
{
    if (!linkReady(command))
        return;
    // saved is captured by value, so the box can render saveText again after a language switch.
    saveRows([this, title = boxTitle(command)](const SaveResult &saved) {
        CommandReport::show(this, title, [saved] { return saveText(saved); });
    });
}

// The counts line always comes first. Invalid and skipped rows follow by name, then failures
// before unsent, each as a count line and one sentence per row.
QString FormControl::saveText(const SaveResult &result)
{
    QStringList lines;
    lines << tr("已写入 %1 项，未改变 %2 项").arg(result.written).arg(result.unchanged);
    if (!result.invalidIds.isEmpty())
        lines << tr("无效值 %1 项（未写入）：%2").arg(result.invalidIds.size()).arg(joinNames(result.invalidIds));
    if (!result.skippedIds.isEmpty())
        lines << tr("跳过 %1 项（没有值）：%2").arg(result.skippedIds.size()).arg(joinNames(result.skippedIds));
    const auto sentences = [](const QList<RowOutcome> &writes) {
        QStringList texts;
        for (const RowOutcome &w : writes)
            texts << CommandReport::failureText(rowName(w.id), w.outcome);
        return texts;
    };
    if (!result.failures.isEmpty()) {
        lines << tr("失败 %1 项：").arg(result.failures.size());
        lines << sentences(result.failures);
    }
    if (!result.unsent.isEmpty()) {
        lines << tr("未发送 %1 项：").arg(result.unsent.size());
        lines << sentences(result.unsent);
    }
    return lines.join(QLatin1Char('\n'));
}

// Rows with invalid text are left out, so this list and rowsWithInvalidText never share an id.
QStringList FormControl::rowsWithoutValue() const
{
    QStringList names;
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it)
        if (!it.value()->isKnown() && it.value()->typedProblem().isEmpty())
            names << it.key();
    return names;
}

QStringList FormControl::rowsWithInvalidText() const
{
    QStringList names;
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it)
        if (!it.value()->typedProblem().isEmpty())
            names << it.key();
    return names;
}

QStringList FormControl::editedRows() const
{
    QStringList names;
    for (const QString &id : editedRowIds())
        names << rowName(id);
    return names;
}

QStringList FormControl::editedRowIds() const
{
    QStringList ids;
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it)
        if (m_given.contains(it.key()))
            ids << it.key();
    return ids;
}

// Captured on the GUI thread so that rowsNotHeld, which runs on the link, never touches the
// editors.
QList<FormControl::RowWrite> FormControl::shownRows() const
{
    QList<RowWrite> shown;
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it)
        if (it.value()->isKnown())
            shown << RowWrite{it.key(), it.value()->value()};
    return shown;
}

QStringList FormControl::rowsNotHeld(const QList<RowWrite> &shown)
{
    QStringList ids;
    DeviceBase *device = PublicInfo::m_device;
    for (const RowWrite &row : shown) {
        const std::optional<int> held = device->knownParam(row.id);
        // A register the device knows no value for counts as not held.
        if (!held || *held != row.value)
            ids << row.id;
    }
    return ids;
}

void FormControl::sendCommand(const QString &id, int value, const Text &command)
{
    if (!linkReady(command))
        return;
    DeviceBase *device = PublicInfo::m_device;
    runOnLink([device, id, value] { return DeviceBase::outcomeOf(device->writeParam(id, value)); },
              [this, command, title = boxTitle(command)](DeviceBase::WriteOutcome outcome) {
                  CommandReport::check(this, title, command, outcome);
              });
}

void FormControl::sendStop(const QString &id, int value, const Text &command)
{
    // Not held by a job of the page or of the link: the stop goes first.
    if (!linkReady(command))
        return;
    DeviceBase *device = PublicInfo::m_device;
    // The stop job is counted so linkJobsDone waits for it, but closes nothing; it bypasses
    // runOnLink because postStop puts it ahead of the queued jobs.
    linkJobStarted(false);
    device->postStop(this, [device, id, value] { return DeviceBase::outcomeOf(device->writeParam(id, value)); },
                     [this, command, title = boxTitle(command)](DeviceBase::WriteOutcome outcome) {
                         CommandReport::check(this, title, command, outcome);
                         linkJobEnded(false);
                     });
}

bool FormControl::linkReady(const Text &command)
{
    return CommandReport::linkReady(this, boxTitle(command), command);
}

FormControl::Text FormControl::boxTitle(const Text &command) const
{
    // The page name and command are rendered again on every call, so a title shown after a
    // language switch follows it.
    return [page = pageNameText(), command] { return CommandReport::title(page(), command()); };
}

void FormControl::retranslateRows()
{
    const QMap<QString, ParamMeta> metas = PublicInfo::m_device->paramMetas();
    for (auto it = m_widgets.constBegin(); it != m_widgets.constEnd(); ++it) {
        const ParamMeta meta = metas.value(it.key());
        // Only label and option texts change; the values set from the Chinese options stay.
        it.value()->setLabelText(meta.shownName());
        if (!meta.cell(kOptions).isEmpty())
            it.value()->setOptionTexts(optionTexts(meta));
    }
}

QString FormControl::pageName() const
{
    return pageNameText()();
}

FormControl::Text FormControl::pageNameText() const
{
    // The base captures the title at call time, so its text does not follow a later switch;
    // subclasses that re-render override this.
    return [title = windowTitle()] { return title; };
}

QStringList FormControl::givenNotWritten() const
{
    return editedRows();
}

QString FormControl::writeCommand() const
{
    return tr("保存");
}

QString FormControl::joinNames(const QStringList &ids)
{
    QStringList names;
    for (const QString &id : ids)
        names << rowName(id);
    return names.join(tr("、"));
}

QString FormControl::rowName(const QString &id)
{
    const QString name = PublicInfo::m_device->paramMetas().value(id).shownName();
    // Falls back to the id when the catalogue gives no name, so a message line never shows a
    // blank.
    return name.isEmpty() ? id : name;
}

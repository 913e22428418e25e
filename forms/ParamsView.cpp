#include "ParamsView.h"
#include "ui_ParamsView.h"

#include <QComboBox>
#include <QDebug>
#include <QFileDialog>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTableWidgetItem>

#include <memory>

#include "CommandReport.h"
#include "CsvFile.h"
#include "DeviceBase.h"
#include "KnownValues.h"
#include "ModbusThread.h"
#include "PublicInfo.h"

ParamsView::ParamsView(QWidget *parent)
    : FormControl(parent)
    , ui(new Ui::ParamsView)
{
    ui->setupUi(this);
    setWindowTitle(tr("参数列表"));

    qDebug() << "ParamsView" << 1;
    QMap<QString, ParamMeta> metas;
    if (PublicInfo::m_device)
        metas = PublicInfo::m_device->paramMetas();
    qDebug() << "ParamsView" << 1;
    QStringList commands;
    if (PublicInfo::m_device)
        commands = PublicInfo::m_device->commandParams();
    ui->tableWidget->setParamMetas(metas, commands);
    qDebug() << "ParamsView" << 2;

    // What the rows show of the drive is the device's: when it forgets, the
    // rows do too.
    // Queued: the device says so on the thread of the exchange, which may
    // be another page's or a batch job's.
    if (PublicInfo::m_device) {
        connect(PublicInfo::m_device, &DeviceBase::valuesForgotten, this, &ParamsView::forgetDriveValues);
        TableWidgetEx *table = ui->tableWidget;
        connect(PublicInfo::m_device, &DeviceBase::valuesChanged, table,
                [table](quint16 address, int count) { table->followDriveValues(address, count); });
        connect(PublicInfo::m_device, &DeviceBase::valuesWritten, table,
                [table](quint16 address, int count) { table->followDriveWrites(address, count); });
    }

    ui->btnImport->setEnabled(false);
    ui->btnExport->setEnabled(false);
    setGroupNode(Node(QString(), 0, Node::ParamsPage));
    qDebug() << "ParamsView" << 3;
}

ParamsView::~ParamsView()
{
    delete ui;
}

void ParamsView::setGroupNode(Node node)
{
    m_node = node;
    const bool allParams = node.m_type == Node::ParamsPage && node.m_id == 0;
    if (allParams) {
        ui->btnSelectAll->setText(tr("全选"));
        ui->btnSelectNone->setText(tr("全不选"));
    } else {
        ui->btnSelectAll->setText(tr("页全选"));
        ui->btnSelectNone->setText(tr("页全不选"));
    }
    // The export file holds whole catalogues only.
    ui->btnImport->setEnabled(allParams);
    ui->btnExport->setEnabled(allParams);
    ui->tableWidget->setNode(node);
}

void ParamsView::on_btnSelectAll_clicked()
{
    ui->tableWidget->selectAll();
}

void ParamsView::on_btnSelectNone_clicked()
{
    ui->tableWidget->selectNone();
}

void ParamsView::on_btnDownLoad_clicked()
{
    qDebug() << "DownloadParams";
    if (!linkReady(named(Download)))
        return;
    TableWidgetEx *table = ui->tableWidget;
    WriteSummary summary;
    const QMap<QString, int> job = writeJob([table](int r) {
        if (!table->isRowMarked(r) || !table->rowOnPage(r))
            return false;
        qDebug() << "ui->tableWidget->m_node.m_name" << table->m_node.m_name;
        return true;
    }, &summary);
    RunningJob running{job, summary, nullptr};
    running.command = named(Download);
    startJob(true, std::move(running));
}

void ParamsView::on_btnUpload_clicked()
{
    qDebug() << "UploadParams";
    if (!linkReady(named(Upload)))
        return;
    TableWidgetEx *table = ui->tableWidget;
    QMap<QString, int> job;
    for (int r = 0; r < table->rowCount(); ++r) {
        if (table->isRowMarked(r) && table->rowOnPage(r)) {
            job.insert(table->cellText(r, table->m_idIndex), 0);
            qDebug() << "ui->tableWidget->m_node.m_name" << table->m_node.m_name;
        }
        emit sendProgress(r + 1);
    }
    RunningJob running{job, WriteSummary(), nullptr, true};
    running.command = named(Upload);
    startJob(false, std::move(running));
}

ModbusThread *ParamsView::DownloadAll()
{
    qDebug() << "DownloadAllParams";
    if (!linkReady(named(Download)))
        return nullptr;
    TableWidgetEx *table = ui->tableWidget;
    WriteSummary summary;
    const QMap<QString, int> job = writeJob([table](int r) {
        return table->cellText(r, table->m_rwTypeIndex) == QLatin1String("Save");
    }, &summary);
    RunningJob running{job, summary, nullptr};
    running.command = named(Download);
    return startJob(true, std::move(running));
}

void ParamsView::downloadSavable(std::function<void(const WriteSummary &)> done)
{
    qDebug() << "DownloadAllParams";
    TableWidgetEx *table = ui->tableWidget;
    WriteSummary summary;
    const QMap<QString, int> job = writeJob([table](int r) {
        return table->cellText(r, table->m_rwTypeIndex) == QLatin1String("Save");
    }, &summary);
    startJob(true, RunningJob{job, summary, done ? std::move(done) : [](const WriteSummary &) {}});
}

ModbusThread *ParamsView::UploadAll()
{
    return uploadAll(true, named(Upload));
}

ModbusThread *ParamsView::uploadKeepingGiven(const CommandReport::Text &command)
{
    return uploadAll(false, command ? command : named(Upload));
}

ModbusThread *ParamsView::uploadAll(bool replaceGiven, const CommandReport::Text &command)
{
    qDebug() << "UploadAllParams";
    if (!linkReady(command))
        return nullptr;
    TableWidgetEx *table = ui->tableWidget;
    QMap<QString, int> job;
    for (int r = 0; r < table->rowCount(); ++r) {
        job.insert(table->cellText(r, table->m_idIndex), 0);
        emit sendProgress(r + 1);
    }
    RunningJob running{job, WriteSummary(), nullptr, replaceGiven};
    running.command = command;
    return startJob(false, std::move(running));
}

bool ParamsView::isTransferRunning() const
{
    return !m_runningJobs.isEmpty();
}

QString ParamsView::commandName(Command command)
{
    // The buttons' own texts.
    switch (command) {
    case Download:
        return tr("下载");
    case Upload:
        return tr("上传");
    case Import:
        return tr("导入");
    case Export:
        return tr("导出");
    }
    return QString();
}

CommandReport::Text ParamsView::named(Command command)
{
    return [command] { return commandName(command); };
}

CommandReport::Text ParamsView::titleOf(const CommandReport::Text &command)
{
    return [command] { return CommandReport::title(tr("参数列表"), command()); };
}

QString ParamsView::writeCommand() const
{
    return commandName(Download);
}

QStringList ParamsView::givenNotWritten() const
{
    return QStringList();
}

void ParamsView::showTransferRunning(const CommandReport::Text &command)
{
    const CommandReport::Text title = command ? titleOf(command) : CommandReport::Text([] { return tr("参数列表"); });
    CommandReport::show(this, title, [] { return tr("参数正在传输，请等待当前传输结束后再试"); });
}

bool ParamsView::linkReady(const CommandReport::Text &command)
{
    if (isTransferRunning()) {
        showTransferRunning(command);
        return false;
    }
    // Nothing could be sent: no row may change, and no failure be reported
    // for the drive.
    return CommandReport::linkReady(this, titleOf(command), command);
}

void ParamsView::forgetDriveValues()
{
    ui->tableWidget->forgetDriveValues();
}

QMap<QString, int> ParamsView::writeJob(const std::function<bool(int)> &take,
                                       WriteSummary *summary)
{
    TableWidgetEx *table = ui->tableWidget;
    QMap<QString, int> job;
    for (int r = 0; r < table->rowCount(); ++r) {
        if (take(r)) {
            // Only what the user chose or imported goes to the drive, and
            // only where the drive connected now is not known to hold it
            // already: a value read at connect must not undo what another
            // page wrote since.
            // A command parameter is sent by its own button only.
            const QString problem = table->rowProblem(r);
            if (table->rowReadOnly(r) || table->rowCommand(r)) {
                ++summary->skipped;
            } else if (!problem.isEmpty()) {
                // What the user typed is no value: nothing is written, and
                // the box says so apart from the rows with nothing to write.
                summary->invalid.append(table->cellText(r, table->m_idIndex));
                summary->invalidWhy.append(table->rowProblemText(r));
            } else if (!table->rowKnown(r))
                ++summary->skipped;
            else if (!table->rowChanged(r))
                ++summary->unchanged;
            else
                job.insert(table->cellText(r, table->m_idIndex), table->rowValue(r));
        }
        emit sendProgress(r + 1);
    }
    return job;
}

void ParamsView::applyWritten(const QMap<QString, int> &job, const QMap<QString, int> &done,
                              const QStringList &failed, WriteSummary *summary)
{
    TableWidgetEx *table = ui->tableWidget;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QString id = table->cellText(r, table->m_idIndex);
        // What the drive took is what the device recorded of the write; the
        // user's value is written and no longer one to write.
        if (done.contains(id) && job.contains(id))
            table->showKnownValue(r, true);
    }
    summary->written = done.size();
    summary->failed = failed;
    // Left out because the drive's value superseded the edit meanwhile.
    for (auto it = job.constBegin(); it != job.constEnd(); ++it) {
        if (!done.contains(it.key()) && !failed.contains(it.key())) {
            ++summary->unchanged;
            summary->superseded.append(it.key());
        }
    }
}

ModbusThread *ParamsView::startJob(bool write, RunningJob running)
{
    const QMap<QString, int> job = running.values;
    running.givenBefore = TableWidgetEx::givenCount();
    ModbusThread *thread = new ModbusThread();
    m_runningJobs.insert(thread, std::move(running));
    DeviceBase *device = PublicInfo::m_device;
    if (write && device) {
        // Another page may write a row's register after the job was taken
        // from the rows and before its turn comes: the value the drive took
        // supersedes the user's older edit, which is then not written. A
        // read (another page's, the status poll) takes no edit back.
        // Recorded on the exchange's own thread, as it happens.
        struct Registers
        {
            QMutex mutex;
            QSet<quint16> changed;
        };
        auto learnt = std::make_shared<Registers>();
        // The record's own signal: it comes on the exchange's thread itself.
        connect(device->knownValues(), &KnownValues::written, thread, [learnt](quint16 address, int count) {
            QMutexLocker lock(&learnt->mutex);
            for (int i = 0; i < count; ++i)
                learnt->changed.insert(quint16(address + i));
        }, Qt::DirectConnection);
        QMap<QString, QPair<quint16, int>> words;
        TableWidgetEx *table = ui->tableWidget;
        for (int r = 0; r < table->rowCount(); ++r) {
            const QString id = table->cellText(r, table->m_idIndex);
            if (job.contains(id))
                words.insert(id, table->rowRegisters(r));
        }
        thread->setWriteCheck([learnt, words](const QString &id) {
            const QPair<quint16, int> at = words.value(id);
            QMutexLocker lock(&learnt->mutex);
            for (int i = 0; i < at.second; ++i)
                if (learnt->changed.contains(quint16(at.first + i)))
                    return false;
            return true;
        });
    }
    // Queued to this (GUI) thread: failedIds arrives just before the map.
    connect(thread, SIGNAL(unsentIds(QStringList, QStringList)),
            this, SLOT(recordUnsentIds(QStringList, QStringList)));
    connect(thread, SIGNAL(unconfirmedIds(QStringList, QStringList, QStringList)),
            this, SLOT(recordUnconfirmedIds(QStringList, QStringList, QStringList)));
    connect(thread, SIGNAL(failedIds(QStringList)), this, SLOT(recordFailedIds(QStringList)));
    if (write)
        connect(thread, SIGNAL(finished(QMap<QString, int>)),
                this, SLOT(updateResult2(QMap<QString, int>)));
    else
        connect(thread, SIGNAL(finished(QMap<QString, int>)),
                this, SLOT(updateResult(QMap<QString, int>)));
    // The job's own result signal comes first; the thread object goes once
    // its run has returned.
    connect(thread, SIGNAL(finished()), thread, SLOT(deleteLater()));
    thread->setParams(job, write);
    thread->start();
    return thread;
}

void ParamsView::recordFailedIds(QStringList ids)
{
    if (QObject *job = sender())
        m_failedIds.insert(job, ids);
}

void ParamsView::recordUnsentIds(QStringList busy, QStringList notConnected)
{
    if (QObject *job = sender())
        m_unsentIds.insert(job, UnsentIds{busy, notConnected});
}

void ParamsView::recordUnconfirmedIds(QStringList unanswered, QStringList cut, QStringList silent)
{
    if (QObject *job = sender())
        m_unconfirmedIds.insert(job, UnconfirmedIds{unanswered, cut, silent});
}

void ParamsView::updateResult(QMap<QString, int> modbusmap)
{
    const QStringList failed = m_failedIds.take(sender());
    const UnsentIds unsent = m_unsentIds.take(sender());
    const UnconfirmedIds unconfirmed = m_unconfirmedIds.take(sender());
    const RunningJob job = m_runningJobs.take(sender());
    // The map holds only the Ids read successfully. What each read found
    // the rows have shown already: the device told of every record before
    // the job's result came (followDriveValues); only a value the user gave
    // waits for this. The page's own upload replaces the values given
    // before it started; the connect's keeps them, and a value given while
    // the upload ran is newer than its read. A failed row is marked and
    // shows no drive value, so a read value is never downloaded. A read not
    // sent asked nothing of the drive: the row stays as it was (only marked
    // when the port was closed). A row still holding a value the user gave
    // that the drive does not hold is named.
    // A value named as kept is one the next download writes: a read-only or
    // command row writes none, and a typed text that is no value is named
    // apart. A value replaced is named when it was one to write (or a typed
    // text): an edit equal to what the drive holds loses nothing.
    TableWidgetEx *table = ui->tableWidget;
    ReadSummary read;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QString id = table->cellText(r, table->m_idIndex);
        auto it = modbusmap.constFind(id);
        if (it != modbusmap.constEnd()) {
            const bool writable = !table->rowReadOnly(r) && !table->rowCommand(r);
            if (job.replaceGiven && table->rowGiven(r) && !table->rowGivenAfter(r, job.givenBefore)) {
                if (writable && (!table->rowKnown(r) || table->rowChanged(r)))
                    read.replaced.append(id);
                table->showKnownValue(r, true);
            }
            if (writable && table->rowGiven(r)) {
                if (table->rowKnown(r) && table->rowChanged(r))
                    read.kept.append(id);
                else if (!table->rowProblem(r).isEmpty())
                    read.keptInvalid.append(id);
            }
            qDebug() << "UploadParams" << "id" << id;
        } else if (unsent.notConnected.contains(id)) {
            table->showNotConnected(r);
        } else if (failed.contains(id) && !unsent.busy.contains(id) && !unconfirmed.cut.contains(id)) {
            // A read a stop went ahead of asked nothing: the row stays.
            table->showReadFailed(r);
        }
    }
    read.failed = failed.size() - unsent.busy.size() - unsent.notConnected.size() - unconfirmed.cut.size();
    read.busy = unsent.busy.size();
    read.notConnected = unsent.notConnected.size();
    read.cut = unconfirmed.cut.size();
    showReadResult(job.command, read);
    if (m_runningJobs.isEmpty())
        emit transfersDone();
}

void ParamsView::updateResult2(QMap<QString, int> modbusmap)
{
    RunningJob job = m_runningJobs.take(sender());
    const UnsentIds unsent = m_unsentIds.take(sender());
    const UnconfirmedIds unconfirmed = m_unconfirmedIds.take(sender());
    applyWritten(job.values, modbusmap, m_failedIds.take(sender()), &job.summary);
    job.summary.busy = unsent.busy;
    job.summary.notConnected = unsent.notConnected;
    job.summary.unanswered = unconfirmed.unanswered;
    job.summary.cut = unconfirmed.cut;
    job.summary.silent = unconfirmed.silent;
    if (job.done)
        job.done(job.summary);
    else
        showWriteResult(job.command, job.summary);
    if (m_runningJobs.isEmpty())
        emit transfersDone();
}

namespace {
// A list's details when the text names only its first few.
void addFullList(QStringList *details, const QString &heading, const QStringList &ids)
{
    if (CommandReport::shortList(ids) != ids.join(QStringLiteral(", ")))
        *details << CommandReport::fullList(heading, ids);
}

// A box's details only where it has some: else it shows no button for them.
CommandReport::Text ifAny(const CommandReport::Text &details)
{
    return details().isEmpty() ? CommandReport::Text() : details;
}
} // namespace

void ParamsView::showReadResult(const CommandReport::Text &command, const ReadSummary &read)
{
    const auto text = [read] {
        QStringList lines;
        if (read.failed > 0)
            lines << tr("操作未完成：%1 个参数通讯失败").arg(read.failed);
        if (read.cut > 0)
            lines << tr("操作未完成：%1 个参数未读取，停止命令优先发送").arg(read.cut);
        if (read.busy > 0)
            lines << tr("操作未完成：%1 个参数未读取，通讯正在被示波器使用").arg(read.busy);
        if (read.notConnected > 0)
            lines << tr("操作未完成：%1 个参数未读取，未连接驱动器").arg(read.notConnected);
        if (lines.isEmpty())
            lines << tr("操作完成");
        if (!read.replaced.isEmpty())
            lines << CommandReport::replacedText(read.replaced);
        if (!read.kept.isEmpty())
            lines << CommandReport::keptText(read.kept, commandName(Download));
        if (!read.keptInvalid.isEmpty())
            lines << tr("%1 个输入的无效值保留，未被读取值替换，不会写入（%2）")
                         .arg(read.keptInvalid.size()).arg(CommandReport::shortList(read.keptInvalid));
        return lines.join(QLatin1Char('\n'));
    };
    const auto details = [read] {
        QStringList parts;
        addFullList(&parts, tr("被读取值替换的设置值"), read.replaced);
        addFullList(&parts, tr("保留的设置值（%1时写入）").arg(commandName(Download)), read.kept);
        addFullList(&parts, tr("保留的无效值（不会写入）"), read.keptInvalid);
        return parts.join(QStringLiteral("\n\n"));
    };
    CommandReport::show(this, titleOf(command), text, ifAny(details));
}

QStringList ParamsView::refusedIds(const WriteSummary &summary)
{
    QStringList refused = summary.failed;
    for (const QString &id : summary.busy + summary.notConnected + summary.unanswered + summary.cut
                                 + summary.silent)
        refused.removeAll(id);
    return refused;
}

QStringList ParamsView::notTakenLines(const WriteSummary &summary)
{
    QStringList lines;
    // text: "%1" the count, "%2" the first Ids.
    const auto name = [&lines](const QStringList &ids, const QString &text) {
        if (!ids.isEmpty())
            lines << text.arg(ids.size()).arg(idList(ids));
    };
    name(summary.unanswered, tr("%1 个参数未确认（%2）：驱动器没有应答，可能已经写入"));
    name(summary.silent, tr("%1 个参数未写入（%2）：驱动器已停止应答，未发送"));
    name(summary.cut, tr("%1 个参数未写入（%2）：停止命令优先发送，未发送"));
    name(summary.busy, tr("%1 个参数未写入（%2）：通讯正在被示波器使用"));
    name(summary.notConnected, tr("%1 个参数未写入（%2）：未连接驱动器"));
    return lines;
}

QString ParamsView::summaryDetails(const WriteSummary &summary)
{
    QStringList parts;
    addFullList(&parts, tr("通讯失败的参数"), refusedIds(summary));
    addFullList(&parts, tr("未确认的参数（驱动器没有应答，可能已经写入）"), summary.unanswered);
    addFullList(&parts, tr("未写入的参数（驱动器已停止应答）"), summary.silent);
    addFullList(&parts, tr("未写入的参数（停止命令优先发送）"), summary.cut);
    addFullList(&parts, tr("未写入的参数（通讯正在被示波器使用）"), summary.busy);
    addFullList(&parts, tr("未写入的参数（未连接驱动器）"), summary.notConnected);
    addFullList(&parts, tr("跳过的参数（下载期间其他页面已写入）"), summary.superseded);
    QStringList invalid;
    for (int i = 0; i < summary.invalid.size(); ++i) {
        const CommandReport::Text why = summary.invalidWhy.value(i);
        invalid << tr("%1（%2）").arg(summary.invalid.at(i), why ? why() : QString());
    }
    addFullList(&parts, tr("未写入的无效值"), invalid);
    return parts.join(QStringLiteral("\n\n"));
}

void ParamsView::showWriteResult(const CommandReport::Text &command, const WriteSummary &summary)
{
    // Writes never sent are named apart: the drive did not fail them; nor
    // did it fail those it did not answer: it may have taken them.
    const auto text = [summary] {
        const QStringList failed = refusedIds(summary);
        QStringList lines;
        if (summary.failed.isEmpty() && summary.invalid.isEmpty())
            lines << tr("操作完成：写入 %1 个，未改变 %2 个，跳过 %3 个（未读取、只读或命令参数）")
                         .arg(summary.written).arg(summary.unchanged).arg(summary.skipped);
        else if (failed.isEmpty())
            lines << tr("操作未完成：写入 %1 个，未改变 %2 个，跳过 %3 个（未读取、只读或命令参数）")
                         .arg(summary.written).arg(summary.unchanged).arg(summary.skipped);
        else
            lines << tr("操作未完成：写入 %1 个，%2 个通讯失败（%3），未改变 %4 个，跳过 %5 个（未读取、只读或命令参数）")
                         .arg(summary.written).arg(failed.size()).arg(idList(failed))
                         .arg(summary.unchanged).arg(summary.skipped);
        lines << notTakenLines(summary);
        if (!summary.superseded.isEmpty())
            lines << tr("%1 个参数跳过（%2）：下载期间其他页面已写入驱动器的值，旧的修改未写入")
                         .arg(summary.superseded.size()).arg(idList(summary.superseded));
        if (!summary.invalid.isEmpty())
            lines << tr("%1 个无效值未写入：%2").arg(summary.invalid.size()).arg(invalidList(summary));
        return lines.join(QLatin1Char('\n'));
    };
    CommandReport::show(this, titleOf(command), text, ifAny([summary] { return summaryDetails(summary); }));
}

QString ParamsView::idList(const QStringList &ids)
{
    return CommandReport::shortList(ids);
}

QString ParamsView::invalidList(const WriteSummary &summary)
{
    QStringList named;
    for (int i = 0; i < summary.invalid.size(); ++i) {
        const CommandReport::Text why = summary.invalidWhy.value(i);
        named << tr("%1（%2）").arg(summary.invalid.at(i), why ? why() : QString());
    }
    return idList(named);
}

void ParamsView::on_btnExport_clicked()
{
    TableWidgetEx *table = ui->tableWidget;
    const QList<QStringList> lines = table->exportRows();
    if (lines.isEmpty()) {
        // An empty file would pass for an export, and replace an earlier one.
        bool marked = false;
        for (int r = 0; r < table->rowCount() && !marked; ++r)
            marked = table->isRowMarked(r);
        CommandReport::show(this, titleOf(named(Export)), [marked] {
            return marked ? tr("未导出：选中的参数都没有值（未读取、读取失败或输入的不是有效值），没有写入文件")
                          : tr("未导出：没有选中的参数，没有写入文件");
        });
        return;
    }
    const QString fileName = QFileDialog::getSaveFileName(this, tr("Save File"),
                                                          QStringLiteral("test.csv"),
                                                          tr("CSV文件 (*.csv)"));
    if (fileName.isEmpty())
        return;
    const bool existed = QFileInfo(fileName).isFile();
    QString why;
    // The reason is the system's, in its own words.
    if (!CsvFile().write(fileName, lines, &why))
        CommandReport::show(this, titleOf(named(Export)), [fileName, why, existed] {
            return CommandReport::fileNotSaved(fileName, why, existed);
        });
}

void ParamsView::on_btnImport_clicked()
{
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Open File"),
                                                          QStringLiteral("/home"),
                                                          tr("CSV文件 (*.csv)"));
    if (fileName.isEmpty())
        return;
    CsvFile csv;
    const QList<QStringList> list = csv.readImport(fileName);
    qDebug() << "list.count()" << list.count();
    QStringList commands;
    QStringList readOnly;
    int taken = 0;
    const QStringList skipped = ui->tableWidget->importRows(list, &commands, &taken, &readOnly);
    if (taken > 0 && skipped.isEmpty() && readOnly.isEmpty() && commands.isEmpty())
        return;
    const auto text = [taken, skipped, readOnly, commands] {
        QStringList texts;
        if (taken == 0)
            texts << tr("导入的文件中没有可导入的参数");
        // The first line after an import that took values says it did.
        if (!skipped.isEmpty())
            texts << (texts.isEmpty() ? tr("导入完成：%1 行的数值未采用（不是十进制数或超出范围）：%2")
                                      : tr("%1 行的数值未采用（不是十进制数或超出范围）：%2"))
                         .arg(skipped.size()).arg(CommandReport::shortList(skipped));
        if (!readOnly.isEmpty())
            texts << (texts.isEmpty() ? tr("导入完成：%1 行的数值未采用（只读参数）：%2")
                                      : tr("%1 行的数值未采用（只读参数）：%2"))
                         .arg(readOnly.size()).arg(CommandReport::shortList(readOnly));
        if (!commands.isEmpty())
            texts << tr("命令参数不导入：%1").arg(CommandReport::shortList(commands));
        return texts.join(QLatin1Char('\n'));
    };
    const auto details = [skipped, readOnly, commands] {
        QStringList parts;
        addFullList(&parts, tr("数值未采用的行（不是十进制数或超出范围）"), skipped);
        addFullList(&parts, tr("数值未采用的行（只读参数）"), readOnly);
        addFullList(&parts, tr("不导入的命令参数"), commands);
        return parts.join(QStringLiteral("\n\n"));
    };
    CommandReport::show(this, titleOf(named(Import)), text, ifAny(details));
}

void ParamsView::initTaskStatusDialog()
{
}

void ParamsView::retranslateUi()
{
    ui->tableWidget->refreshLanguage();
    ui->retranslateUi(this);
    // The form's texts are the all-parameters page's: a group page keeps its own.
    if (!(m_node.m_type == Node::ParamsPage && m_node.m_id == 0)) {
        ui->btnSelectAll->setText(tr("页全选"));
        ui->btnSelectNone->setText(tr("页全不选"));
    }
    setWindowTitle(tr("参数列表"));
    refreshColumnsName();
    refreshOptions();
}

void ParamsView::refreshColumnsName()
{
    TableWidgetEx *table = ui->tableWidget;
    const QPair<int, QString> texts[] = {
        {table->m_selectedIndex, tr("可选项")},
        {table->m_idIndex, tr("编号")},
        {table->m_nameIndex, tr("参数名")},
        {table->m_enNameIndex, tr("参数名")},
        {table->m_curValueIndex, tr("当前值")},
        {table->m_setValueIndex, tr("设置值")},
        {table->m_defValueIndex, tr("默认值")},
        {table->m_minIndex, tr("最小值")},
        {table->m_maxIndex, tr("最大值")},
    };
    for (const auto &t : texts) {
        if (t.first < 0 || t.first >= table->columnCount())
            continue;
        if (QTableWidgetItem *header = table->horizontalHeaderItem(t.first))
            header->setText(t.second);
        else
            table->setHorizontalHeaderItem(t.first, new QTableWidgetItem(t.second));
    }
}

void ParamsView::refreshOptions()
{
    TableWidgetEx *table = ui->tableWidget;
    const bool english = PublicInfo::m_device
            && PublicInfo::m_device->languageText == QLatin1String("en");
    const int column = english ? table->m_enOptionsIndex : table->m_optionsIndex;
    qDebug() << "UploadParams";
    if (column < 0 || table->m_setValueIndex < 0)
        return;
    for (int r = 0; r < table->rowCount(); ++r) {
        const QString options = table->cellText(r, column);
        if (options.isEmpty())
            continue;
        QComboBox *combo = qobject_cast<QComboBox *>(table->cellWidget(r, table->m_setValueIndex));
        if (!combo)
            continue;
        // The entry's position is the value: keep it across the refill, or a
        // later download would write the first option for every choice row
        // (this runs on every show of the main window, too). A box without
        // a value stays without one.
        // Nor is the refill a choice of the user's.
        const QSignalBlocker block(combo);
        const int current = combo->currentIndex();
        combo->clear();
        combo->addItems(options.split(QLatin1Char('|')));
        combo->setCurrentIndex(current < combo->count() ? current : -1);
    }
}

#ifndef PARAMSVIEW_H
#define PARAMSVIEW_H

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

#include "CommandReport.h"
#include "FormControl.h"
#include "Node.h"
#include "ParamMeta.h"

namespace Ui {
class ParamsView;
}

class ModbusThread;

// The parameter page: the parameter grid under six buttons (select all, select
// none, download, upload, import, export). Every transfer is a batch job on a
// ModbusThread of its own; the page never waits for the drive.
//
// Its boxes are titled with the page and the command ("参数列表：上传"), name
// every Id they count (the first few in the text, all in the details) and
// read in the language shown, again after a switch.
class ParamsView : public FormControl
{
    Q_OBJECT
public:
    explicit ParamsView(QWidget *parent = nullptr);
    ~ParamsView() override;

    // What a download did with the rows it looked at: written and
    // acknowledged, not written because nobody changed the value or the
    // drive holds it already, skipped (no value to write, read-only or a
    // command parameter), and the Ids whose write the drive did not
    // acknowledge; of those, the ones never sent (oscilloscope, port closed).
    // invalid: the Ids of the rows whose typed text is no value the row
    // can take (not written), with invalidWhy the reason of each (rendered
    // in the language shown).
    // Of the failed Ids: unanswered (the drive may have taken them), cut
    // (a stop went first: not sent), silent (not sent: the drive had
    // stopped answering). superseded: rows left out because another page
    // wrote their register while the download ran, and the drive
    // acknowledged it (counted as unchanged too).
    struct WriteSummary
    {
        int written = 0;
        int unchanged = 0;
        int skipped = 0;
        QStringList failed;
        QStringList busy;
        QStringList notConnected;
        QStringList invalid;
        QList<CommandReport::Text> invalidWhy;
        QStringList unanswered;
        QStringList cut;
        QStringList silent;
        QStringList superseded;
    };

    // The download of every row of access type "Save" that the save-to-flash
    // command runs before its store command: the same rows and rule as
    // DownloadAll, on the batch thread; it shows no box: `done` gets the
    // summary on this thread once every write was answered (never when the
    // page is gone by then), and the caller reports. Not while another
    // transfer runs (see isTransferRunning); the caller checks the link.
    void downloadSavable(std::function<void(const WriteSummary &)> done);

    // "G01.02（大于最大值 100）, G03.00（不是整数）": the invalid rows of a
    // summary, the first few (CommandReport::shortList).
    static QString invalidList(const WriteSummary &summary);

    // The failed Ids of a summary that went out and were not taken (the
    // drive refused them or its reply was wrong), without those not sent
    // or not answered.
    static QStringList refusedIds(const WriteSummary &summary);
    // One line for each kind of write that is neither taken nor refused:
    // not confirmed (no answer), and not sent (a stop went first, the drive
    // had stopped answering, the oscilloscope held the link, no drive).
    static QStringList notTakenLines(const WriteSummary &summary);
    // For the details of a box that names a summary's Ids: every Id of each
    // list that the texts above cut short, under its heading; empty when
    // they name every one.
    static QString summaryDetails(const WriteSummary &summary);

    // The first few Ids of a list, for a message: CommandReport::shortList.
    // A box that shows it names every one in its details.
    static QString idList(const QStringList &ids);

    // A download writes what the user gave.
    QString writeCommand() const override;
    // Empty: the page names the values the user gave and has not written
    // in the box of its own upload, which every read of the window's
    // commands is (uploadKeepingGiven): they are kept there, and named as
    // kept, Id by Id. The window's box need not name them again.
    QStringList givenNotWritten() const override;

signals:
    // Rows looked at so far by a transfer slot (1 .. row count).
    void sendProgress(int count);
    void sendParam(ParamMeta param);
    // The last transfer job running has ended and its result is shown (or
    // handed to its caller): isTransferRunning is false now.
    void transfersDone();

public slots:
    // Page choice: all parameters (kind 2, id 0) or one group.
    void setGroupNode(Node node);
    void on_btnSelectAll_clicked();
    void on_btnSelectNone_clicked();
    // Write / read the marked rows of the page. The upload is the page's
    // own read: the values it reads replace those the user gave.
    void on_btnDownLoad_clicked();
    void on_btnUpload_clicked();
    // Write every row of access type "Save" / read every row. The job's
    // thread is returned so that a caller can wait for the transfer to end
    // before its next step (it deletes itself once finished and has been
    // handed back to the event loop; the page keeps no reference).
    // Both refuse (nothing is sent, null is returned, the user is told
    // why) while another transfer of the page is running, while no drive is
    // connected and while the oscilloscope holds the link.
    ModbusThread *DownloadAll();
    ModbusThread *UploadAll();
    // The upload a connect or a drive command (reload, factory settings)
    // starts: every row, as UploadAll, but the values the user gave that are
    // not written yet stay in their editors, whichever drive was connected
    // when they were given; the box names them (CommandReport::keptText),
    // exactly the ones the next download writes. Only the page's own
    // upload takes them back (its box names them, replacedText). command:
    // the name of the window's command in the box's title ("连接"), in the
    // language shown; empty: the page's "上传".
    ModbusThread *uploadKeepingGiven(const CommandReport::Text &command = CommandReport::Text());
    // A transfer job of the page has been started and its result has not
    // arrived yet. No second job may run meanwhile: its exchanges would
    // interleave with the first one's on the wire.
    bool isTransferRunning() const;
    // Tells the user that a transfer is running; the texts of the page.
    // command: the one that could not start, for the title (empty: the
    // title is the page's name alone).
    void showTransferRunning(const CommandReport::Text &command = CommandReport::Text());
    // Results of a read job (values applied) and of a write job.
    void updateResult(QMap<QString, int> modbusmap);
    void updateResult2(QMap<QString, int> modbusmap);
    void refreshColumnsName();
    void refreshOptions();
    void retranslateUi();

private slots:
    void on_btnImport_clicked();
    void on_btnExport_clicked();
    void initTaskStatusDialog();
    // The failed Ids a job reports just before its result map, and which
    // of them were never sent.
    void recordFailedIds(QStringList ids);
    void recordUnsentIds(QStringList busy, QStringList notConnected);
    void recordUnconfirmedIds(QStringList unanswered, QStringList cut, QStringList silent);
    // The device forgot what the drive holds (connect, disconnect, reload,
    // factory reset).
    void forgetDriveValues();

private:
    // The page's commands, by their buttons' texts.
    enum Command { Download, Upload, Import, Export };
    static QString commandName(Command command);
    static CommandReport::Text named(Command command);
    // "参数列表：上传": the page and the command, in the language shown.
    static CommandReport::Text titleOf(const CommandReport::Text &command);
    // Whether a transfer may start now; tells the user why not, naming the
    // command.
    bool linkReady(const CommandReport::Text &command);
    // Collects (Id -> set value) of the rows `take` selects that have a
    // value to write; the others are counted in *summary.
    QMap<QString, int> writeJob(const std::function<bool(int)> &take, WriteSummary *summary);
    // Jobs started and not yet reported: the values a write job sends and
    // the rows it left out; done: the caller's, instead of the box.
    // replaceGiven (read jobs): the values read replace the ones the user
    // gave before the job started (givenBefore: TableWidgetEx::givenCount
    // then). command: the name in the title of the job's box.
    struct RunningJob
    {
        QMap<QString, int> values;
        WriteSummary summary;
        std::function<void(const WriteSummary &)> done;
        bool replaceGiven = false;
        quint64 givenBefore = 0;
        CommandReport::Text command;
    };
    ModbusThread *startJob(bool write, RunningJob job);
    // A read of every row; replaceGiven and command as in RunningJob.
    ModbusThread *uploadAll(bool replaceGiven, const CommandReport::Text &command);
    // Acknowledged writes become the rows' drive values; completes *summary.
    void applyWritten(const QMap<QString, int> &job, const QMap<QString, int> &done,
                      const QStringList &failed, WriteSummary *summary);
    // What a read did. kept: Ids of the values the user gave that stay and
    // the next download writes; keptInvalid: typed texts that stay and are
    // no value (not written); replaced: values given that the read replaced.
    struct ReadSummary
    {
        int failed = 0;
        int busy = 0;
        int notConnected = 0;
        int cut = 0;
        QStringList kept;
        QStringList keptInvalid;
        QStringList replaced;
    };
    void showReadResult(const CommandReport::Text &command, const ReadSummary &summary);
    void showWriteResult(const CommandReport::Text &command, const WriteSummary &summary);

    Ui::ParamsView *ui;
    Node m_node;
    // Failed Ids of the jobs whose result has not arrived yet, by job.
    QMap<QObject *, QStringList> m_failedIds;
    struct UnsentIds
    {
        QStringList busy;
        QStringList notConnected;
    };
    QMap<QObject *, UnsentIds> m_unsentIds;
    struct UnconfirmedIds
    {
        QStringList unanswered;
        QStringList cut;
        QStringList silent;
    };
    QMap<QObject *, UnconfirmedIds> m_unconfirmedIds;
    QMap<QObject *, RunningJob> m_runningJobs;
};

#endif // PARAMSVIEW_H

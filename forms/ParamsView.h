#ifndef PARAMSVIEW_H
#define PARAMSVIEW_H

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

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
class ParamsView : public FormControl
{
    Q_OBJECT
public:
    explicit ParamsView(QWidget *parent = nullptr);
    ~ParamsView() override;

signals:
    // Rows looked at so far by a transfer slot (1 .. row count).
    void sendProgress(int count);
    void sendParam(ParamMeta param);

public slots:
    // Page choice: all parameters (kind 2, id 0) or one group.
    void setGroupNode(Node node);
    void on_btnSelectAll_clicked();
    void on_btnSelectNone_clicked();
    // Write / read the marked rows of the page.
    void on_btnDownLoad_clicked();
    void on_btnUpload_clicked();
    // Write every row of access type "Save" / read every row. The job's
    // thread is returned so that a caller can wait for the transfer to end
    // before its next step (it deletes itself once finished and has been
    // handed back to the event loop; the page keeps no reference).
    // Both refuse (nothing is sent, null is returned, the user is told to
    // wait) while another transfer of the page is running.
    ModbusThread *DownloadAll();
    ModbusThread *UploadAll();
    // A transfer job of the page has been started and its result has not
    // arrived yet. No second job may run meanwhile: its exchanges would
    // interleave with the first one's on the wire.
    bool isTransferRunning() const;
    // Tells the user that a transfer is running; the texts of the page.
    void showTransferRunning();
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
    // The failed Ids a job reports just before its result map.
    void recordFailedIds(QStringList ids);

private:
    // Collects (Id -> set value) of the rows `take` selects; a read-only
    // row or one whose value is not known is not collected but counted.
    QMap<QString, int> writeJob(const std::function<bool(int)> &take, int *skipped);
    ModbusThread *startJob(const QMap<QString, int> &job, bool write, int skipped = 0);
    void showResult(int done, int failed, int skipped);

    Ui::ParamsView *ui;
    Node m_node;
    // Failed Ids of the jobs whose result has not arrived yet, by job.
    QMap<QObject *, QStringList> m_failedIds;
    // Jobs started and not yet reported, with the rows each left out.
    QMap<QObject *, int> m_runningJobs;
};

#endif // PARAMSVIEW_H

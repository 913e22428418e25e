#ifndef MODBUSTHREAD_H
#define MODBUSTHREAD_H

#include <QMap>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

// Parameter Id -> value: the job and the result of one batch transfer.
typedef QMap<QString, int> ParamValueMap;

// Reads or writes every Id of a map on a worker thread, in Id order, through
// the device object, and reports once at the end.
//
// Result contract (both signals queued to the receiver's thread):
//  - failedIds(QStringList): the Ids whose exchange did not succeed (rejected,
//    unanswered, link busy, Id not in the catalogue), in Id order; emitted
//    just before finished(), also when the list is empty.
//  - unsentIds(busy, notConnected): of those, the Ids for which nothing
//    went to the drive because the oscilloscope held the link, or because
//    the port was closed (also by a connect or disconnect that ended the
//    job: the Ids it had not done yet); emitted just before failedIds.
//  - unconfirmedIds(unanswered, cut, silent): of the failed Ids, the writes
//    the drive did not answer (it may have taken them; refusals are not
//    among them), the Ids a stop went ahead of (nothing sent), and the
//    writes not sent because the drive had stopped answering; emitted just
//    before unsentIds.
//  - finished(QMap<QString,int>): only the Ids that succeeded, with the value
//    read (read job) or the drive's answer (write job). Failed Ids are left
//    out, so a page filling rows from the map keeps those rows as they were.
// Every Id is attempted, even after failures, unless a connect or disconnect
// ends the job, or (write job) the drive has stopped answering: the rows
// left are not sent into a silent line.
class ModbusThread : public QThread
{
    Q_OBJECT
public:
    ModbusThread();

    // mode false: read every Id; true: write every Id with its value.
    void setParams(ParamValueMap map, bool mode);
    // Write jobs: asked on the worker thread just before each write, in the
    // same hold of the link as the write, so every write in flight has been
    // recorded by then; false leaves the Id out (neither written nor
    // failed, not in any result): its value is no longer one to write.
    // Set before start.
    void setWriteCheck(std::function<bool(const QString &id)> check);

signals:
    void unconfirmedIds(QStringList unanswered, QStringList cut, QStringList silent);
    void unsentIds(QStringList busy, QStringList notConnected);
    void failedIds(QStringList ids);
    void finished(QMap<QString, int> map);

protected:
    void run() override;

private:
    ParamValueMap m_map;
    bool m_mode = false;
    std::function<bool(const QString &id)> m_check;
};

#endif // MODBUSTHREAD_H

#ifndef LINKWORKER_H
#define LINKWORKER_H

#include <QMutex>
#include <QQueue>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <functional>

// The thread on which the window's exchanges with the drive run, one job
// after the other in the order they were posted, so the window never waits
// on the link. Each job is a blocking sequence of exchanges; it tells its
// poster by a queued call when it is done (DeviceBase::post).
class LinkWorker : public QThread
{
    Q_OBJECT
public:
    explicit LinkWorker(QObject *parent = nullptr);
    ~LinkWorker() override;

    void enqueue(std::function<void()> job);
    // Jobs posted and not yet done, the one running included.
    int pending() const;
    // The thread's id once it runs (null before).
    Qt::HANDLE threadId() const { return m_threadId; }
    // Ends the thread once the job under way is done; the jobs still queued
    // are dropped.
    void stop();

protected:
    void run() override;

private:
    mutable QMutex m_mutex;
    QWaitCondition m_wake;
    QQueue<std::function<void()>> m_jobs;
    int m_running = 0;
    bool m_stop = false;
    std::atomic<Qt::HANDLE> m_threadId{nullptr};
};

#endif // LINKWORKER_H

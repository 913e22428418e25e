/*
 * Runs queued jobs one at a time on its own thread. enqueue adds a job under the mutex and wakes
 * run, which takes the job, marks it running and calls it with the lock released. stop clears the
 * queue and ends run after the job in progress. The destructor stops the thread and waits for it.
 */
#include "LinkWorker.h"

#include <QMutexLocker>

LinkWorker::LinkWorker(QObject *parent)
    : QThread(parent)
{
}

LinkWorker::~LinkWorker()
{
    stop();
    wait();
}

void LinkWorker::enqueue(std::function<void()> job)
{
    QMutexLocker lock(&m_mutex);
    // After stop, new jobs are dropped without notice.
    if (m_stop)
        return;
    m_jobs.enqueue(std::move(job));
    m_wake.wakeOne();
}

int LinkWorker::pending() const
{
    QMutexLocker lock(&m_mutex);
    // The job in progress counts too, so pending is zero only when the worker is idle.
    return m_jobs.size() + m_running;
}

void LinkWorker::stop()
{
    QMutexLocker lock(&m_mutex);
    m_stop = true;
    m_jobs.clear();
    m_wake.wakeAll();
}

void LinkWorker::run()
{
    m_threadId = QThread::currentThreadId();
    for (;;) {
        std::function<void()> job;
        {
            QMutexLocker lock(&m_mutex);
            while (m_jobs.isEmpty() && !m_stop)
                m_wake.wait(&m_mutex);
            // A stop ends the loop even if jobs were queued.
            if (m_stop)
                return;
            job = m_jobs.dequeue();
            m_running = 1;
        }
        // The job runs without the lock, so enqueue and pending do not block while it runs.
        job();
        QMutexLocker lock(&m_mutex);
        m_running = 0;
    }
}

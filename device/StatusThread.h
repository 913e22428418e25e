#ifndef STATUSTHREAD_H
#define STATUSTHREAD_H

#include <QMutex>
#include <QThread>
#include <atomic>

// Wakes every second and, while the device is connected and the link is not
// busy with the oscilloscope, has the device read its status block.
class StatusThread : public QThread
{
    Q_OBJECT
public:
    explicit StatusThread(QObject *parent = nullptr);

    // Pause between polls; tests shorten it.
    void setInterval(int msec);
    int interval() const;

    // Holds the polls back until resume(). Returns once a poll under way has
    // ended, so that no status exchange follows the call.
    void pause();
    void resume();

public slots:
    void stop();

protected:
    void run() override;

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_interval{1000};
    std::atomic<bool> m_paused{false};
    QMutex m_pass;   // held through each pass's checks and poll
};

#endif // STATUSTHREAD_H

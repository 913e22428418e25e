#ifndef PERFCOUNTER_H
#define PERFCOUNTER_H

#include <QtGlobal>

// Stopwatch over the monotonic clock.
class PerfCounter
{
public:
    PerfCounter();
    void start();
    // Records the stop count and returns the time since start() in seconds.
    long double elapsedSeconds();

private:
    static qint64 now();

    qint64 m_frequency = 0; // counts per second
    qint64 m_start = 0;
    qint64 m_stop = 0;
};

#endif // PERFCOUNTER_H

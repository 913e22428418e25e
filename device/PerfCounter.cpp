/*
 * Measures intervals in nanoseconds from CLOCK_MONOTONIC, so wall-clock changes do not affect
 * them; elapsedSeconds divides by the fixed 1e9 frequency.
 */
#include "PerfCounter.h"

#include <time.h>

PerfCounter::PerfCounter()
    : m_frequency(1000000000LL)
{
}

qint64 PerfCounter::now()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void PerfCounter::start()
{
    m_start = now();
}

long double PerfCounter::elapsedSeconds()
{
    m_stop = now();
    return (long double)(m_stop - m_start) / (long double)m_frequency;
}

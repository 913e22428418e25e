#ifndef PIMUTEX_H
#define PIMUTEX_H

#include <pthread.h>

// A mutex with priority inheritance: a thread of normal priority that holds
// it runs at the priority of the real-time thread waiting for it. The drive
// simulator answers at real-time priority; without this, a test thread that
// was preempted while it read the simulator's registers on a loaded machine
// would hold the simulated drive's reply back for a whole time slice.
// Lockable as std::mutex is (lock_guard, unique_lock, condition_variable_any).
class PiMutex
{
public:
    PiMutex();
    ~PiMutex();
    PiMutex(const PiMutex &) = delete;
    PiMutex &operator=(const PiMutex &) = delete;

    void lock();
    void unlock();
    bool try_lock();

private:
    pthread_mutex_t m_mutex;
};

#endif // PIMUTEX_H

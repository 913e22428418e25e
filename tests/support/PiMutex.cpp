#include "PiMutex.h"

PiMutex::PiMutex()
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    // Falls back to a plain mutex where the system has no inheritance.
    pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_INHERIT);
    pthread_mutex_init(&m_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
}

PiMutex::~PiMutex()
{
    pthread_mutex_destroy(&m_mutex);
}

void PiMutex::lock()
{
    pthread_mutex_lock(&m_mutex);
}

void PiMutex::unlock()
{
    pthread_mutex_unlock(&m_mutex);
}

bool PiMutex::try_lock()
{
    return pthread_mutex_trylock(&m_mutex) == 0;
}

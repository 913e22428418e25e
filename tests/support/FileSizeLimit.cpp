/*
 * Lowers this process's soft file-size limit while the object lives, then restores the earlier
 * limit and SIGXFSZ handler on destruction.
 */
#include "FileSizeLimit.h"

#include <csignal>

FileSizeLimit::FileSizeLimit(rlim_t bytes)
    : m_earlierHandler(SIG_ERR)
{
    if (getrlimit(RLIMIT_FSIZE, &m_earlier) != 0)
        return;
    m_earlierHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = m_earlier;
    // Only the soft limit drops, so the destructor may raise it back again.
    limit.rlim_cur = bytes;
    m_active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (m_active)
        setrlimit(RLIMIT_FSIZE, &m_earlier);
    if (m_earlierHandler != SIG_ERR)
        std::signal(SIGXFSZ, m_earlierHandler);
}

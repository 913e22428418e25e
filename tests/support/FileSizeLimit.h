#ifndef FILESIZELIMIT_H
#define FILESIZELIMIT_H

#include <sys/resource.h>

// A full disk, as far as this process can tell: while it lives, no file may
// grow past `bytes` (a write beyond fails with EFBIG, "File too large";
// SIGXFSZ is ignored so that the process goes on). Works as root too, where
// a read-only folder would not stop a write.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();

    bool isActive() const { return m_active; }

private:
    struct rlimit m_earlier;
    void (*m_earlierHandler)(int);
    bool m_active = false;
};

#endif // FILESIZELIMIT_H

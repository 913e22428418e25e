#include "KnownValues.h"

#include <QMutexLocker>

KnownValues::KnownValues(QObject *parent)
    : QObject(parent)
{
}

quint64 KnownValues::generation() const
{
    QMutexLocker lock(&m_mutex);
    return m_generation;
}

void KnownValues::record(quint64 generation, quint16 address, int count, std::optional<quint32> value,
                         bool byWrite)
{
    {
        QMutexLocker lock(&m_mutex);
        if (generation != m_generation)
            return;
        for (int i = 0; i < count; ++i) {
            const quint16 at = quint16(address + i);
            if (value)
                m_words.insert(at, quint16((*value >> (16 * (count - 1 - i))) & 0xFFFF));
            else
                m_words.remove(at);
        }
    }
    // Outside the lock: a direct receiver may read the record again. Also
    // when the value stayed the same: a write of it supersedes a user's
    // older edit of that row.
    emit changed(address, count);
    if (byWrite && value)
        emit written(address, count);
}

std::optional<quint32> KnownValues::words(quint16 address, int count) const
{
    QMutexLocker lock(&m_mutex);
    quint32 value = 0;
    for (int i = 0; i < count; ++i) {
        const auto it = m_words.constFind(quint16(address + i));
        if (it == m_words.constEnd())
            return std::nullopt;
        value = (value << 16) | it.value();
    }
    return value;
}

void KnownValues::forget()
{
    {
        QMutexLocker lock(&m_mutex);
        m_words.clear();
        ++m_generation;
    }
    emit forgotten();
}

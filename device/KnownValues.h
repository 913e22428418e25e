#ifndef KNOWNVALUES_H
#define KNOWNVALUES_H

#include <QMap>
#include <QMutex>
#include <QObject>

#include <optional>

// What the drive connected now is known to hold, register word by register
// word: each word as last read from it or acknowledged by it. A word is
// unknown when never read since the connect, after an exchange that may have
// changed it without telling, and after a forget (connect, disconnect,
// reload, factory reset). Any thread may read or record; the signals come on
// the thread that made the change, so receivers in the window get them
// queued.
class KnownValues : public QObject
{
    Q_OBJECT
public:
    explicit KnownValues(QObject *parent = nullptr);

    // Counts the forgets: an exchange begun before one must not record what
    // it learnt of the earlier drive. Take it before the exchange.
    quint64 generation() const;

    // Records `count` words from address, high word first (empty: unknown
    // now), unless a forget came since `generation`. byWrite: the drive
    // acknowledged a write of them (else they were read or made unknown).
    void record(quint64 generation, quint16 address, int count, std::optional<quint32> value,
                bool byWrite = false);
    // The words from address as one value, high word first; empty unless
    // every one of them is known.
    std::optional<quint32> words(quint16 address, int count) const;

    // Every word unknown; a new generation.
    void forget();

signals:
    // Words from address were read, acknowledged (the same value again
    // included) or made unknown.
    void changed(quint16 address, int count);
    // Words from address were acknowledged by a write: the drive took a
    // value given on some page. Emitted right after their changed.
    void written(quint16 address, int count);
    // Everything is unknown now.
    void forgotten();

private:
    mutable QMutex m_mutex;
    QMap<quint16, quint16> m_words;
    quint64 m_generation = 0;
};

#endif // KNOWNVALUES_H

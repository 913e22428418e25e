#ifndef VALUEMARK_H
#define VALUEMARK_H

#include <QCoreApplication>
#include <QString>

class QWidget;

// Marks an editor whose value could not be read, cannot be shown, or did not
// reach the drive: yellow, with the reason as its tool tip. An editor that
// is merely empty because nothing was read yet carries no mark.
class ValueMark
{
    Q_DECLARE_TR_FUNCTIONS(ValueMark)
public:
    static void set(QWidget *editor, const QString &reason);
    static void clear(QWidget *editor);
    static bool isSet(const QWidget *editor);

    // The reasons the pages give.
    static QString readFailed();
    // The port was closed: nothing was asked of the drive.
    static QString notConnected();
    // The link held the request back: nothing went to the drive.
    static QString notSent();
    static QString outOfRange(qint64 value, int min, int max);
    static QString notInList(int value);
};

#endif // VALUEMARK_H

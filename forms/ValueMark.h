#ifndef VALUEMARK_H
#define VALUEMARK_H

#include <QCoreApplication>
#include <QString>

#include <functional>

class QWidget;

// Marks an editor whose value could not be read, cannot be shown, or did not
// reach the drive: yellow, with the reason as its tool tip. An editor that
// is merely empty because nothing was read yet carries no mark.
//
// A reason is kept as the way to render it, not as the text: the editor shows
// it in the language current when it is set, and again in the new one after
// a switch.
class ValueMark
{
    Q_DECLARE_TR_FUNCTIONS(ValueMark)
public:
    // A text rendered in the current language each time it is shown.
    using Text = std::function<QString()>;

    static void set(QWidget *editor, const Text &reason);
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

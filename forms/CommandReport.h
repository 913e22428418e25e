#ifndef COMMANDREPORT_H
#define COMMANDREPORT_H

#include <QCoreApplication>
#include <QString>

#include "DeviceBase.h"

class QWidget;

// What the user is told about a write or a command the drive did not
// acknowledge: a refusal, a reply that never came (the drive may have done
// it), a link held by the oscilloscope, or a command this drive lacks.
class CommandReport
{
    Q_DECLARE_TR_FUNCTIONS(CommandReport)
public:
    // Empty for an acknowledged outcome; otherwise one sentence naming the
    // command ("停止", "保存") and what happened to it.
    static QString failureText(const QString &command, DeviceBase::WriteOutcome outcome);

    // Whether the outcome says nothing went out (a stop went first, the
    // link held it back or was held, no drive, no such command): no write
    // the drive failed.
    static bool notSent(DeviceBase::WriteOutcome outcome);

    // Shows failureText in an information box titled title when the outcome
    // is not an acknowledgement; true when it is one.
    static bool check(QWidget *parent, const QString &title, const QString &command,
                      DeviceBase::WriteOutcome outcome);

    // Whether anything can go out now: a drive is connected and the
    // oscilloscope does not hold the link.
    static bool linkFree();
    // Why nothing can go out now, in a few words ("未连接驱动器",
    // "通讯正在被示波器使用"); empty when it can.
    static QString linkProblem();
    // The same for a command, in failureText's words; empty when it can.
    static QString linkBlocked(const QString &command);
    // Shows linkBlocked in an information box titled title when the command
    // cannot go out; true when it can.
    static bool linkReady(QWidget *parent, const QString &title, const QString &command);

    // What a box says of a file that was not saved: which file, why (the
    // system's words; empty when not known), and, when earlierKept, that
    // the file of that name is as it was before.
    static QString fileNotSaved(const QString &fileName, const QString &reason, bool earlierKept);

    // The same box for a text of the caller's: every information box of
    // the program is shown here, wide enough for its title. It opens above
    // the parent's window and blocks nothing: the call returns at once, the
    // window takes every click meanwhile (a stop above all), and the box
    // goes when the user closes it. Boxes open at once do not cover one
    // another.
    static void show(QWidget *parent, const QString &title, const QString &text);
    // The same box in the upper half of the parent's window, clear of a box
    // that opens centred on it meanwhile (the upload a connect starts).
    static void showAbove(QWidget *parent, const QString &title, const QString &text);

private:
    // WriteNotConnected or WriteBusy when nothing can go out now, else
    // WriteAcknowledged.
    static DeviceBase::WriteOutcome linkOutcome();
};

#endif // COMMANDREPORT_H

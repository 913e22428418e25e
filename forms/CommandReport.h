#ifndef COMMANDREPORT_H
#define COMMANDREPORT_H

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "DeviceBase.h"
#include "ResultBox.h"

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

    // A text rendered in the language shown, at once and after a switch.
    using Text = ResultBox::Text;

    // A page's box title: the page and its command ("运动演示：保存").
    static QString title(const QString &page, const QString &command);

    // Shows failureText in an information box titled title when the outcome
    // is not an acknowledgement; true when it is one.
    static bool check(QWidget *parent, const Text &title, const Text &command, DeviceBase::WriteOutcome outcome);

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
    static bool linkReady(QWidget *parent, const Text &title, const Text &command);

    // What a box says of a file that was not saved: which file, why (the
    // system's words; empty when not known), and, when earlierKept, that
    // the file of that name is as it was before.
    static QString fileNotSaved(const QString &fileName, const QString &reason, bool earlierKept);

    // Every information box of the program is shown here. parent is the page
    // or window that reports; command, for a window, which of its commands
    // (a page has one box: its next report replaces it). A new report of the
    // same source replaces that source's open box, so boxes never pile up.
    //
    // The box blocks nothing: the call returns at once, the window takes
    // every click meanwhile (a stop above all), and the box goes when the
    // user closes it. It opens over no command of its window and no other
    // open box (BoxPlacement), near the reporting page; where the window
    // has no room, beside it. Title, text and details (QMessageBox's
    // detailed text: every Id of a list the text cuts short) are rendered
    // in the language shown, again after a switch.
    static void show(QWidget *parent, const Text &title, const Text &text, const Text &details = Text(),
                     const QString &command = QString());
    // A question, in a box placed and replaced as show's are, that blocks
    // nothing either: its buttons are `choices` (the first the default; a
    // RejectRole one is what Escape and closing the box give). Returns the
    // box, which goes once answered: its finished signal and clickedButton
    // tell the answer.
    static ResultBox *ask(QWidget *parent, const Text &title, const Text &text,
                          const QList<ResultBox::Choice> &choices, const QString &command = QString());

    // A list a box names in its text: the first few entries, and how many
    // more there are; every entry goes in the box's details (fullList).
    static QString shortList(const QStringList &names);
    // Every entry of the list, under its heading, for a box's details.
    static QString fullList(const QString &heading, const QStringList &names);
    // The one text for values the user gave and has not written yet that a
    // read which is not the page's own kept (connect, reconnect, reload,
    // factory settings): names lists them, write is the command that will
    // write them ("下载", "保存").
    static QString keptText(const QStringList &names, const QString &write);
    // The one text for such values that the page's own read replaced.
    static QString replacedText(const QStringList &names);

    // Marks a button the boxes must never cover (a stop, the enable switch).
    static void keepClear(QWidget *button);

private:
    static ResultBox *open(QWidget *parent, const Text &title, const Text &text, const Text &details,
                           const QString &command, const QList<ResultBox::Choice> &choices);
    // WriteNotConnected or WriteBusy when nothing can go out now, else
    // WriteAcknowledged.
    static DeviceBase::WriteOutcome linkOutcome();
};

#endif // COMMANDREPORT_H

#ifndef FORMCONTROL_H
#define FORMCONTROL_H

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "CommandReport.h"
#include "DeviceBase.h"
#include "PublicInfo.h"

class QBoxLayout;
class InputWidgetEx;
class ParamMeta;

// Common base of the pages shown as sub-windows of a main window: a refresh
// hook that its own timer runs once a second, an activation hook, and the
// editor rows of the page by parameter id.
//
// The row rules (build a row from a catalogue record, read all rows, save the
// rows the user changed, send a command) live here so that every page that
// shows catalogue parameters as labelled editors handles them the same way.
// Every exchange runs on the link's thread (runOnLink). A row the user did not
// edit shows what the device knows of its register as it changes; an edit
// stands until it is written, the page's own read replaces it or a write the
// drive acknowledged (from any page) supersedes it.
class FormControl : public QWidget
{
    Q_OBJECT
public:
    explicit FormControl(QWidget *parent = nullptr);

    // A labelled editor for one catalogue record, without parent: a choice row
    // when the record's Chinese "Options" cell is not empty, else a numeric row.
    // The Chinese entries fix the values; the texts shown are the current
    // language's where it has as many.
    static InputWidgetEx *createParamRow(const ParamMeta &meta);

    // A text rendered in the language shown, at once and after a switch.
    using Text = CommandReport::Text;

    // A write of a row that the drive did not acknowledge, or that never
    // went out.
    struct RowOutcome {
        QString id;
        DeviceBase::WriteOutcome outcome = DeviceBase::WriteAcknowledged;
    };
    // What one save did.
    struct SaveResult {
        int written = 0;        // acknowledged writes
        int unchanged = 0;      // rows holding what the drive is known to hold
        QStringList skipped;    // names of rows without a value: nothing written
        QStringList invalid;    // names of rows whose typed text is no value: nothing written
        QStringList skippedIds; // the same rows by id, for a box that renders them again
        QStringList invalidIds;
        QList<RowOutcome> failures;   // writes sent and not acknowledged
        QList<RowOutcome> unsent;     // writes that never went out (a stop first, ...)
        bool allAcknowledged() const { return failures.isEmpty() && unsent.isEmpty(); }
    };

    // Whether a job this page posted to the link has not ended yet; the
    // page takes no click meanwhile but on its stop buttons.
    bool linkJobsRunning() const { return m_linkJobs > 0; }

    // The page's name in a box title ("运动演示"), in the language shown.
    QString pageName() const;
    // The same as a text a box renders again after a switch (a page's
    // window title through its own tr()); the base: the title shown now.
    virtual Text pageNameText() const;
    // What the user gave on this page and has not written yet, by name: a
    // read that is not the page's own (connect, reload, factory settings)
    // keeps it, and the box of that read names it (CommandReport::keptText).
    virtual QStringList givenNotWritten() const;
    // The command that writes it ("保存", "下载"), in the language shown.
    virtual QString writeCommand() const;

signals:
    // The page's last job on the link has ended and its result is shown.
    void linkJobsDone();

public slots:
    // Runs once a second, shown or hidden, connected or not.
    virtual void updateStatus();
    // Runs when the page's sub-window is about to be brought to the front.
    virtual void updateActivated();

protected:
    // Runs `work` on the link's thread (DeviceBase::post) and `done` with
    // its result here; the page is disabled in between (its stop buttons
    // apart), so a second click cannot interleave with the exchanges under
    // way.
    template <typename Work, typename Done>
    void runOnLink(Work work, Done done);
    // A button that stops the drive: it takes clicks also while the page's
    // jobs run. Its command goes by sendStop.
    void keepOpenForStop(QWidget *button);

    // Builds the record's row, adds it to layout (which gives it its owner)
    // and files it in m_widgets under the record's id. The row then follows
    // what the device knows of its registers (below).
    InputWidgetEx *addParamRow(QBoxLayout *layout, const ParamMeta &meta);
    // One readParam per row in id order, on the link. A row read shows the
    // drive's value (an edit of the user's included); a failed read leaves
    // it empty and marked, a read the link held back is marked "未发送".
    // While the drive is not connected or the oscilloscope holds the link
    // nothing is read and the rows stay as they were; a click (its
    // command, "读取") is told why in a box.
    void readRows(const Text &command = Text());

    // One write a save makes: captured on the GUI thread, made on the link.
    struct RowWrite {
        QString id;
        int value = 0;
    };
    // The writes a save makes, in id order: each row the user gave a value
    // that the drive connected now is not known to hold. Fills unchanged,
    // skipped and invalid of *result; an edit equal to what the drive holds
    // is settled here.
    QList<RowWrite> rowsToWrite(SaveResult *result);
    // Makes the writes on the link's thread (inside a runOnLink job),
    // filling written and failures of *result.
    static void writeRows(const QList<RowWrite> &writes, SaveResult *result);
    // rowsToWrite and writeRows in one job; then(result) runs here.
    void saveRows(std::function<void(const SaveResult &)> then);
    // saveRows with its result shown in a box; when the link cannot carry
    // it, only the box that says why. command names the button ("保存").
    void saveRowsAndReport(const Text &command);
    // What a save did, in the language shown.
    static QString saveText(const SaveResult &result);
    // Ids of the rows that hold no value and whose text is no typed
    // mistake: not read, read failed, a drive value the row cannot show.
    QStringList rowsWithoutValue() const;
    // Ids of the rows whose typed text is no value the row can take.
    QStringList rowsWithInvalidText() const;
    // Names of the rows the user gave a value that is not written yet.
    QStringList editedRows() const;
    // Their ids.
    QStringList editedRowIds() const;
    // What every row shows (the rows that hold a value), for rowsNotHeld.
    QList<RowWrite> shownRows() const;
    // On the link: the ids of the rows whose shown value the drive is not
    // known to hold (another page wrote it, or it became unknown, since).
    static QStringList rowsNotHeld(const QList<RowWrite> &shown);
    // One write of a command parameter, on the link; a box titled with the
    // page and command says so when the drive did not acknowledge it or the
    // link could not carry it.
    void sendCommand(const QString &id, int value, const Text &command);
    // The same for a stop: it goes ahead of whatever waits on the link
    // (DeviceBase::postStop), the page's own jobs included.
    void sendStop(const QString &id, int value, const Text &command);
    // Whether the link can carry a click's requests now: a connected drive,
    // not held by the oscilloscope. If not, a box says which.
    bool linkReady(const Text &command);
    // Labels and choice texts of the rows in the current language.
    void retranslateRows();
    // A box title naming this page and command, rendered again after a switch.
    Text boxTitle(const Text &command) const;
    // A row's name in the language shown, from the catalogue (its id where
    // the catalogue names none); callable inside a box's text.
    static QString rowName(const QString &id);
    // The rows' names, joined as a sentence lists them.
    static QString joinNames(const QStringList &ids);

    // Parameter id -> the row showing it on this page (not owned: the rows
    // belong to the page through their layouts).
    QMap<QString, InputWidgetEx *> m_widgets;

private:
    // What the device knows of the registers [address, address+count)
    // changed: rows there that show the drive's value show the known one;
    // an edit of the user's stays (only the page's own read replaces it).
    void followValues(quint16 address, int count);
    // The drive acknowledged a write of those registers (by any page): it
    // supersedes an edit of the rows there.
    void followWrites(quint16 address, int count);
    // Ids of the rows whose registers lie in [address, address+count).
    QStringList rowsAt(quint16 address, int count) const;
    // The drive's values no longer stand (another drive, a reload, a
    // factory reset): the rows show none until read again. Edits stay.
    void forgetRowValues();
    // The row shows the value the device knows, or none.
    void showKnown(const QString &id);

    // Rows the user gave a value (typed, chose, stepped) that was not written
    // or superseded since: the only rows a save writes.
    QSet<QString> m_given;
    // Register words of each row built by addParamRow.
    QMap<QString, int> m_rowWords;
    // Jobs posted by runOnLink or sendStop and not yet ended; of them, the
    // ones that close the page to clicks.
    int m_linkJobs = 0;
    int m_closingJobs = 0;
    void linkJobStarted(bool closes = true);
    void linkJobEnded(bool closes = true);
    // The stop buttons, and what was closed around them.
    QList<QPointer<QWidget>> m_stopButtons;
    QList<QPointer<QWidget>> m_closed;
    void closeAround(QWidget *parent);
};

template <typename Work, typename Done>
void FormControl::runOnLink(Work work, Done done)
{
    linkJobStarted();
    PublicInfo::m_device->post(this, std::move(work), [this, done](auto result) mutable {
        done(std::move(result));
        linkJobEnded();
    });
}

#endif // FORMCONTROL_H

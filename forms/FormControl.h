#ifndef FORMCONTROL_H
#define FORMCONTROL_H

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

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

    // What one save did.
    struct SaveResult {
        int written = 0;        // acknowledged writes
        int unchanged = 0;      // rows holding what the drive was last known to hold
        QStringList skipped;    // names of rows without a value: nothing written
        QStringList failures;   // one sentence per write the drive did not acknowledge
        bool allAcknowledged() const { return failures.isEmpty(); }
    };

    // Whether a job this page posted to the link has not ended yet; the
    // page takes no click meanwhile.
    bool linkJobsRunning() const { return m_linkJobs > 0; }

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
    // its result here; the page is disabled in between, so a second click
    // cannot interleave with the exchanges under way.
    template <typename Work, typename Done>
    void runOnLink(Work work, Done done);

    // Builds the record's row, adds it to layout (which gives it its owner)
    // and files it in m_widgets under the record's id.
    InputWidgetEx *addParamRow(QBoxLayout *layout, const ParamMeta &meta);
    // One readParam per row in id order. A row shows the value returned; a
    // failed read leaves it empty and marked. While the drive is not
    // connected or the oscilloscope holds the link nothing is read and the
    // rows stay as they were; a click (report) is told why in a box.
    void readRows(bool report = false);
    // Writes, in id order, each row that holds a value other than the one
    // the drive connected now is known to hold (or any value, when that is
    // unknown).
    SaveResult saveRows();
    // saveRows with its result shown in a box; when the link cannot carry
    // it, only the box that says why.
    void saveRowsAndReport();
    QString saveText(const SaveResult &result) const;
    // Names of the rows that hold no value.
    QStringList rowsWithoutValue() const;
    // Names of the rows whose last write the drive did not acknowledge and
    // that have not been read again since.
    QStringList unsettledRows() const;
    // One write of a command parameter; a box says so when the drive did not
    // acknowledge it or the link could not carry it. True when it did.
    bool sendCommand(const QString &id, int value, const QString &name);
    // Whether the link can carry a click's requests now: a connected drive,
    // not held by the oscilloscope. If not, a box says which.
    bool linkReady();
    // Labels and choice texts of the rows in the current language.
    void retranslateRows();
    static QString resultTitle();
    static QString joinNames(const QStringList &names);

    // Parameter id -> the row showing it on this page (not owned: the rows
    // belong to the page through their layouts).
    QMap<QString, InputWidgetEx *> m_widgets;

private:
    QString rowName(const QString &id) const;
    // The drive's values no longer stand (another drive, a reload, a
    // factory reset): the rows show none until read again.
    void forgetRowValues();

    // Rows whose last write the drive did not acknowledge: what the drive
    // holds there is not what the user saved.
    QSet<QString> m_unsettled;
    // Jobs posted by runOnLink and not yet ended.
    int m_linkJobs = 0;
    void linkJobStarted();
    void linkJobEnded();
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

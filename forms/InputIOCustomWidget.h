#ifndef INPUTIOCUSTOMWIDGET_H
#define INPUTIOCUSTOMWIDGET_H

#include "CommandReport.h"
#include "DeviceBase.h"
#include "InputWidgetEx.h"
#include "OptionList.h"

class ParamMeta;

namespace Ui {
class InputIOCustomWidget;
}

// One digital input or output: its name, a combo box with its function, a
// check box with its polarity bit and a lamp with its live state bit. Only
// the user writes: settling on an entry (a click in the list, or Return or
// leaving the box after stepping through it) writes the function parameter,
// a click on the check box writes the polarity word with only this row's bit
// changed. A write the drive did not acknowledge is reported, and the row
// then shows what the drive holds; so is a choice or click that cannot be
// sent (not connected, the oscilloscope holding the link), which changes
// nothing.
//
// What the drive holds is the device's to know (DeviceBase::knownParam); the
// row only shows it, and follows it as it changes (DeviceBase::valuesChanged,
// whichever page or row read or wrote it). What the user gave and the row has
// not written yet (an entry stepped to and not settled, a choice or click
// whose write waits for the link) stays through other reads: only the page's
// own read or a write the drive acknowledged (from any page) replaces it. Both
// start empty (no entry, the check box half set) until the drive's values
// are known; a value that could not be read, or has no entry, shows empty
// and marked.
//
// The row's exchanges run on the link's thread (DeviceBase::post); the row
// takes no click meanwhile.
class InputIOCustomWidget : public InputWidgetEx
{
    Q_OBJECT
public:
    explicit InputIOCustomWidget(QWidget *parent = nullptr);
    ~InputIOCustomWidget() override;

    void setLabelText(QString text) override;
    // Fills the function list from the catalogue's Chinese option texts, which
    // give each entry its value; filling it selects no entry and writes nothing.
    void setOptions(QStringList options) override;
    // The entries' texts in the current language, where the list has one
    // text for each entry; otherwise the texts stay.
    void setOptionTexts(const QStringList &texts);
    // Shows the function value the drive holds: the entry carrying it, or none.
    void setValue(int value) override;
    // The answer to the page's read of the function parameter: what the
    // device knows of it when the answer lands, or empty and marked for a
    // failed read; an entry stepped to is replaced.
    void showFunction(const ParamMeta &read);

    void setFunctionId(QString id) override;
    QString functionId() override;
    void setPolarityId(QString id) override;
    QString polarityId() override;
    void setStateId(QString id) override;
    QString stateId() override;
    void setBit(int bit) override;
    // Check box from this row's bit of the word the drive holds; writes nothing.
    void setPolarity(int word) override;
    // The answer to a read of the polarity word: this row's bit of the word
    // the device knows then, or half set and marked for a failed read.
    void showPolarity(const ParamMeta &read);
    // Lamp green when this row's bit of the word is 1, else grey.
    void setStateColor(uint word) override;
    // The form's texts in the current language; the name stays as set.
    void retranslateUi();
    // The drive's values are no longer known: no entry (but one the user
    // stepped to and has not settled: it stays), the check box half set, no
    // marks (they were about a drive no longer asked).
    void showValuesForgotten();
    // Whether the row shows an entry the user stepped to and has not
    // written yet (settling it writes it).
    bool hasStepNotWritten() const;
    // The page's name in the titles of the row's boxes ("DIDO配置：写入…").
    void setPageName(const CommandReport::Text &name);

    static const char *const LampOn;
    static const char *const LampOff;

    // Whether an exchange of this row has not ended yet.
    bool linkJobsRunning() const { return m_linkJobs > 0; }

signals:
    // The row's last exchange has ended and its result is shown.
    void linkJobDone();

private slots:
    void on_checkBox_clicked();
    void chooseFunction(int index);
    // What the device knows of the registers from address changed.
    void followKnown(quint16 address, int count);
    // The drive acknowledged a write of them (by any page).
    void followWrites(quint16 address, int count);

private:
    // Runs work on the link's thread and done with its result here; the row
    // is disabled in between.
    template <typename Work, typename Done>
    void runOnLink(Work work, Done done);
    // Whether the parameter's registers lie in [address, address + count).
    static bool touches(const QString &id, quint16 address, int count);
    // The mark of a read that gave no value.
    static ValueMark::Text readMark(const ParamMeta &read);
    bool bitSet(uint word) const;
    void showFunctionUnknown(const ValueMark::Text &reason);
    void showPolarityUnknown(const ValueMark::Text &reason);
    // The function and the check box as the device knows the drive's values.
    void showKnownFunction();
    void showKnownPolarity();
    // The drive's value once more after a write it did not acknowledge, and
    // a box saying so.
    void reportWrite(const QString &id, DeviceBase::WriteOutcome outcome, bool shown);
    // "写入<name>": a write of the parameter, named in the language shown.
    static CommandReport::Text commandName(const QString &id);
    CommandReport::Text boxTitle(const CommandReport::Text &command) const;
    // The page the row reports for (its box replaces the page's), or the row.
    QWidget *boxSource();
    void report(const QString &id, const CommandReport::Text &text);
    // Whether the link can carry a write of id now; if not, a box says why.
    bool linkReady(const QString &id);

    Ui::InputIOCustomWidget *ui;
    int m_bit = 0;
    QString m_functionId;
    QString m_polarityId;
    QString m_stateId;
    OptionList m_options;
    CommandReport::Text m_pageName;
    int m_linkJobs = 0;
    // A choice or click of the user's whose write has not ended: the row
    // shows it until the write's answer shows what the drive took.
    bool m_functionWriting = false;
    bool m_polarityWriting = false;
};

#endif // INPUTIOCUSTOMWIDGET_H

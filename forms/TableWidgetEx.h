#ifndef TABLEWIDGETEX_H
#define TABLEWIDGETEX_H

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <functional>

#include "Node.h"
#include "OptionList.h"
#include "ParamMeta.h"

class QCheckBox;
class QComboBox;
class QSpinBox;
class QTimer;

// The parameter grid: one row per catalogue parameter (the model list G20.01
// left out) with a check box that marks the row for transfer, the catalogue's
// texts, the value last read and an editor for the value to write.
//
// Row conventions the parameter page relies on: the Id cell holds the id; a
// non-empty Options cell means the editor is a choice box whose entries stand
// for the values of the row's OptionList (taken from the Chinese list, which
// the English one follows entry by entry), otherwise a spin box;
// "checkBox111" checked marks the row.
//
// A row's set value is known only once it was read from the drive, chosen by
// the user or imported; until then (and after a failed read, or a drive value
// the editor cannot hold) its editor shows no value and the row is not to be
// written. What the drive holds is the device object's (knownParam): a
// download writes a value the user or an import gave only where the drive is
// not known to hold it already. A value taken from a read is never written
// back: the drive may have been given another one since (by another page).
// A value the user or an import gave stays in its editor until it is written,
// typed over or replaced by the page's own upload; what other reads find
// shows in the CurValue cell only, and a write the drive acknowledged (from
// any page) supersedes the edit.
//
// Command rows (the family's command parameters) show the drive's value and
// cannot be edited, imported or exported: only their own buttons send them.
class TableWidgetEx : public QTableWidget
{
    Q_DECLARE_TR_FUNCTIONS(TableWidgetEx)
public:
    explicit TableWidgetEx(QWidget *parent = nullptr);

    // commandIds: the family's command parameters.
    void setParamMetas(QMap<QString, ParamMeta> metas, const QStringList &commandIds = QStringList());
    void setNode(Node node);
    // Checks every row, hidden ones included; also what Ctrl+A does here.
    void selectAll() override;
    void selectNone();
    // Lines [id, set value] of the marked rows of the current node, Id order.
    QList<QStringList> exportRows();
    // Checks exactly the rows the lines name with a value the row can hold
    // and sets those values; every other row is unchecked and keeps its
    // value. Lines that give no row a value change nothing, the marks
    // included. Returns the Ids of the rows named with a value not taken (not
    // a decimal number, or outside the row's limits or options), in row
    // order; command rows named go to *commands instead (when given), the
    // read-only rows named to *readOnly (when given: else they are among
    // the Ids returned; the drive takes no value there, so the file gives
    // them none), and the number of rows given a value to *taken (when
    // given).
    QStringList importRows(const QList<QStringList> &lines, QStringList *commands = nullptr,
                           int *taken = nullptr, QStringList *readOnly = nullptr);
    void refreshLanguage();
    void refreshHeaderTexts();
    int columnIndex(const QString &name);
    void initColumnIndexes();
    void hideColumns();
    void setResizeModes();

    // Column widths. Every value column is as wide as the widest value the
    // page's rows show in it (its header included), and no wider: the name
    // column takes the rest.
    void fitColumns();
    // The fit once the events queued now have been handled: an upload, a
    // language switch or a page choice changes many cells at once.
    void scheduleFit();

    // Row helpers for the page.
    QCheckBox *rowCheckBox(int row) const;
    bool isRowMarked(int row) const;
    // True when the row passes the visibility test of the current node.
    bool rowOnPage(int row) const;
    QString cellText(int row, int column) const;
    // The editor's value: the chosen entry's value or the spin box value.
    int rowValue(int row) const;
    // Gives the row a value, as the user or an import does; a value the
    // editor cannot hold (outside Min..Max, not an option) leaves it showing
    // no value. True when shown.
    bool setRowValue(int row, int value);
    // Whether the editor shows a value that may be written (a spin box text
    // that is no value it can hold is none).
    bool rowKnown(int row) const;
    // Whether that value was given by the user or an import, not by a read.
    bool rowGiven(int row) const;
    // The number of values given so far (in any table), and whether the
    // row's was given after the count was that.
    static quint64 givenCount();
    bool rowGivenAfter(int row, quint64 count) const;
    // Why the text the user typed into the row's editor is no value the
    // row can take (beyond Max or Min, not a whole number); empty when it
    // is one, or when nothing was typed.
    QString rowProblem(int row) const;
    // The same reason, rendered in the language shown each time it is
    // called (for a box that outlives the row); empty when there is none.
    std::function<QString()> rowProblemText(int row) const;
    // The first register of the row's value and the number of registers.
    QPair<quint16, int> rowRegisters(int row) const;
    bool rowReadOnly(int row) const;
    bool rowCommand(int row) const;
    // Whether a download has something to write for the row: its editor
    // holds a value the user or an import gave, and the drive connected now
    // is not known to hold that value already.
    bool rowChanged(int row) const;
    // The entries of a choice row; empty for a spin-box row.
    OptionList rowOptions(int row) const;
    // The result of a read: the CurValue cell shows the value as the drive
    // gave it and the editor takes it when it can; a failed read marks the
    // CurValue cell and leaves the editor without a value. A read that was
    // not sent (port closed) marks the cell and leaves the editor as it is.
    void showReadValue(int row, int value);
    void showReadFailed(int row);
    void showNotConnected(int row);
    // An acknowledged write: the drive now holds the value.
    void showWrittenValue(int row, int value);
    // What the device knows of the registers from address changed (read,
    // acknowledged or made unknown): each row whose registers lie there
    // shows the known value in its CurValue cell, and in its editor unless
    // that holds a value the user gave: no other page's read, nor the
    // status poll, takes an edit back.
    void followDriveValues(quint16 address, int count);
    // The drive acknowledged a write of those registers (by any page): the
    // value it took supersedes an older edit of the rows there.
    void followDriveWrites(quint16 address, int count);
    // The row shows what the device knows of its parameter: the CurValue
    // cell, and the editor unless it holds a value the user gave;
    // replaceGiven: also then (the value was written, or read by this page
    // on the user's request), unless the drive's value is unknown.
    void showKnownValue(int row, bool replaceGiven);
    // The device forgot what the drive holds: no CurValue cell shows a
    // drive value any more, and an editor that showed one shows none. Values
    // the user or an import gave stay.
    void forgetDriveValues();

    // Column positions by catalogue column name; -1 when the name is missing.
    int m_selectedIndex = -1;
    int m_groupNameIndex = -1;
    int m_groupNoIndex = -1;
    int m_idIndex = -1;
    int m_addressIndex = -1;
    int m_nameIndex = -1;
    int m_enNameIndex = -1;
    int m_rwTypeIndex = -1;
    int m_lengthIndex = -1;
    int m_byteNumIndex = -1;
    int m_defValueIndex = -1;
    int m_curValueIndex = -1;
    int m_setValueIndex = -1;
    int m_maxIndex = -1;
    int m_minIndex = -1;
    int m_optionsIndex = -1;
    int m_enOptionsIndex = -1;
    int m_groupEnNameIndex = -1;

    Node m_node;
    QStringList m_headers;
    QStringList m_commandIds;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The width a cell needs to show its value whole: for a choice the
    // entry shown, for a number editor every value of its range.
    int cellWidthNeeded(int row, int column) const;
    int comboWidthFor(const QComboBox *combo, const QString &text) const;
    QTimer *m_fitTimer = nullptr;
    int spinWidthFor(const QSpinBox *spin) const;
    mutable int m_comboChrome = -1;
    mutable int m_spinChrome = -1;

    void setHeaderText(int column, const QString &text);
    // mark: what the cell stands for (see CurValueMark in the .cpp).
    void setCurValueText(int row, const QString &text, int mark);
    QWidget *rowEditor(int row) const;
    // Shows the value in the editor, or no value; given: the user's or an
    // import's (else the drive's).
    bool showEditorValue(int row, int value, bool given);
    void clearEditor(int row);
    // Whether the editor of the row can show the value.
    bool rowHolds(int row, int value) const;
    // Per row: the first register and the number of registers of its value.
    QList<QPair<quint16, int>> m_rowRegisters;
    // The rows whose registers lie in [address, address + count).
    QList<int> rowsAt(quint16 address, int count) const;
};

#endif // TABLEWIDGETEX_H

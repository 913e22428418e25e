#ifndef TABLEWIDGETEX_H
#define TABLEWIDGETEX_H

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QVariant>

#include "Node.h"
#include "OptionList.h"
#include "ParamMeta.h"

class QCheckBox;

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
// written. Each row also keeps the drive's value: the one last read, or last
// written and acknowledged; a download writes only what differs from it.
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
    // value. Returns the Ids of the rows named with a value not taken (not a
    // decimal number, or outside the row's limits or options), in row order;
    // command rows named go to *commands instead (when given).
    QStringList importRows(const QList<QStringList> &lines, QStringList *commands = nullptr);
    void refreshLanguage();
    void refreshHeaderTexts();
    int columnIndex(const QString &name);
    void initColumnIndexes();
    void hideColumns();
    void setResizeModes();

    // Row helpers for the page.
    QCheckBox *rowCheckBox(int row) const;
    bool isRowMarked(int row) const;
    // True when the row passes the visibility test of the current node.
    bool rowOnPage(int row) const;
    QString cellText(int row, int column) const;
    // The editor's value: the chosen entry's value or the spin box value.
    int rowValue(int row) const;
    // Shows the value in the editor; a value the editor cannot hold (outside
    // Min..Max, not an option) leaves it showing no value. True when shown.
    bool setRowValue(int row, int value);
    // Whether the editor shows a value that may be written.
    bool rowKnown(int row) const;
    bool rowReadOnly(int row) const;
    bool rowCommand(int row) const;
    // The value the drive is known to hold (last read or acknowledged).
    bool rowDriveKnown(int row) const;
    int rowDriveValue(int row) const;
    // Whether a download has something to write for the row: its editor
    // holds a value and the drive is not known to hold that value already.
    bool rowChanged(int row) const;
    // The entries of a choice row; empty for a spin-box row.
    OptionList rowOptions(int row) const;
    // The result of a read: the CurValue cell shows the value as the drive
    // gave it and the editor takes it when it can; a failed read marks the
    // CurValue cell and leaves the editor without a value.
    void showReadValue(int row, int value);
    void showReadFailed(int row);
    // An acknowledged write: the drive now holds the value.
    void showWrittenValue(int row, int value);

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

private:
    void setHeaderText(int column, const QString &text);
    void setCurValueText(int row, const QString &text, bool failed);
    void setDriveValue(int row, const QVariant &value);
    // Whether the editor of the row can show the value.
    bool rowHolds(int row, int value) const;
};

#endif // TABLEWIDGETEX_H

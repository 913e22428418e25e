#ifndef PARAMMETA_H
#define PARAMMETA_H

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

// One catalogue row: its cells by column name and by position, plus the result
// of the last transfer with the drive (value and message). A plain value.
class ParamMeta
{
public:
    ParamMeta();
    // Cells are named through PublicInfo::m_headerList by position; cells
    // beyond the row's end are simply absent.
    explicit ParamMeta(const QStringList &row);

    QString getId() const;
    QString getGroupNo() const;
    int getAddress() const;   // "Address" as hexadecimal ("0x001E" or "001E"); 0 when unparsable
    int getMin() const;       // "Min" as decimal; 0 when unparsable
    int getMax() const;       // "Max" as decimal; 0 when unparsable

    // By the device object's language: "cn" gives the Chinese cell, anything
    // else the English one (EnName, GroupEnName, EnOptions).
    QString getName() const;
    QString getGroupName() const;
    QString getOptions() const;

    // What the screen shows: the texts above, or the Chinese ones where the
    // catalogue holds no English for them (a name is never shown empty).
    QString shownName() const;
    QString shownGroupName() const;
    QString shownOptions() const;

    int getValue() const;
    void setValue(int value);

    // The cell of a column by name; empty when the record does not hold it.
    QString cell(const QString &column) const;

    QMap<QString, QString> m_columns;
    QStringList m_row;
    QString m_message;
    int m_value = 0;
};

Q_DECLARE_METATYPE(ParamMeta)

#endif // PARAMMETA_H

/*
 * Wraps one catalogue row as a value: the constructor pairs each cell with the column name at its
 * position in the program-wide header list, and every getter reads a cell by that name. Numeric
 * getters fall back to 0 when a cell does not parse, and the text getters choose the Chinese or
 * English column by the device object's language text.
 */
#include "ParamMeta.h"

#include "DeviceBase.h"
#include "PublicInfo.h"

namespace {

// "cn" exactly selects Chinese; before a device object exists there is no
// stored language, and Chinese is the program's own.
bool chinese()
{
    return !PublicInfo::m_device || PublicInfo::m_device->languageText == QLatin1String("cn");
}

} // namespace

ParamMeta::ParamMeta() = default;

ParamMeta::ParamMeta(const QStringList &row)
    : m_row(row)
{
    const QStringList &header = PublicInfo::m_headerList;
    // Pairs only the positions both lists hold: a 16-cell row under the 18 names leaves the last
    // two columns absent, so cell() gives empty for them.
    const int n = qMin(header.size(), row.size());
    for (int i = 0; i < n; ++i)
        m_columns.insert(header.at(i), row.at(i));
}

QString ParamMeta::cell(const QString &column) const
{
    return m_columns.value(column);
}

QString ParamMeta::getId() const
{
    return cell(QStringLiteral("Id"));
}

QString ParamMeta::getGroupNo() const
{
    return cell(QStringLiteral("GroupNo"));
}

int ParamMeta::getAddress() const
{
    // Base 16 accepts an optional 0x prefix.
    bool ok = false;
    // Both "0x001E" and "001E" give 30; an empty or non-hex cell fails and yields 0, the same as
    // address 0.
    const int address = cell(QStringLiteral("Address")).trimmed().toInt(&ok, 16);
    return ok ? address : 0;
}

int ParamMeta::getMin() const
{
    bool ok = false;
    // Decimal only: "-5" gives -5, while "0x10" fails and gives 0.
    const int v = cell(QStringLiteral("Min")).trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

int ParamMeta::getMax() const
{
    bool ok = false;
    const int v = cell(QStringLiteral("Max")).trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

QString ParamMeta::getName() const
{
    return cell(chinese() ? QStringLiteral("Name") : QStringLiteral("EnName"));
}

QString ParamMeta::getGroupName() const
{
    return cell(chinese() ? QStringLiteral("GroupName") : QStringLiteral("GroupEnName"));
}

QString ParamMeta::getOptions() const
{
    return cell(chinese() ? QStringLiteral("Options") : QStringLiteral("EnOptions"));
}

QString ParamMeta::shownName() const
{
    const QString name = getName();
    // In English mode an empty EnName falls back to the Chinese Name cell.
    return name.isEmpty() ? cell(QStringLiteral("Name")) : name;
}

QString ParamMeta::shownGroupName() const
{
    const QString name = getGroupName();
    return name.isEmpty() ? cell(QStringLiteral("GroupName")) : name;
}

QString ParamMeta::shownOptions() const
{
    const QString options = getOptions();
    return options.isEmpty() ? cell(QStringLiteral("Options")) : options;
}

int ParamMeta::getValue() const
{
    return m_value;
}

void ParamMeta::setValue(int value)
{
    m_value = value;
}

/*
 * Column lookup by name for any dataset, and bounds-checked cell reading for the query result that
 * keeps its rows as lists of values.
 */
#include "platform/sql/Dataset.h"

namespace vsql {

int AbstractDataset::columnIndex(const QString& cName) const
{
    // Linear scan, ignoring case; with duplicate names the first match wins.
    for (int i = 0, n = columnCount(); i < n; ++i)
        if (columnName(i).compare(cName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant AbstractDataset::value(int nRow, const QString& cName) const
{
    const int nCol = columnIndex(cName);
    return nCol < 0 ? QVariant() : value(nRow, nCol);
}

Dataset::Dataset(QStringList aColumns, QStringList aTables, QList<QVariantList> aRows)
    : m_aColumns(std::move(aColumns)), m_aTables(std::move(aTables)), m_aRows(std::move(aRows))
{
}

QVariant Dataset::value(int nRow, int nCol) const
{
    // A row outside the list gives a null value; QList::value does the same for a column past the
    // row's end.
    if (nRow < 0 || nRow >= m_aRows.size())
        return {};
    return m_aRows.at(nRow).value(nCol);
}

} // namespace vsql

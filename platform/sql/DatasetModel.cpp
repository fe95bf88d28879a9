/*
 * Exposes a shared dataset to Qt item views as a flat, read-only table. Counts, cells and headers
 * are read straight from the dataset. Incremental fetching is passed through to it, and the model
 * announces any rows the dataset gained.
 */
#include "platform/sql/DatasetModel.h"

namespace vsql {

void DatasetModel::setDataset(std::shared_ptr<AbstractDataset> oData)
{
    beginResetModel();
    m_oData = std::move(oData);
    endResetModel();
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a child level, which this flat table does not have.
    return (parent.isValid() || !m_oData) ? 0 : m_oData->rowCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return (parent.isValid() || !m_oData) ? 0 : m_oData->columnCount();
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!m_oData || !index.isValid())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_oData->value(index.row(), index.column());
    return {};
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !m_oData)
        return {};
    if (orientation == Qt::Horizontal)
        return m_oData->columnName(section);
    // Vertical headers number the rows from 1.
    return section + 1;
}

bool DatasetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_oData && m_oData->canFetchMore();
}

void DatasetModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !m_oData)
        return;
    // The counts taken around the fetch give the range to announce: 50 rows before and 80 after
    // inserts rows 50 to 79.
    const int nBefore = m_oData->rowCount();
    m_oData->fetchMore();
    const int nAfter = m_oData->rowCount();
    // The rows are already read; announcing them now is all the view needs.
    if (nAfter > nBefore) {
        beginInsertRows(QModelIndex(), nBefore, nAfter - 1);
        endInsertRows();
    }
}

} // namespace vsql

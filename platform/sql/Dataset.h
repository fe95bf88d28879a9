#pragma once
// Datasets: a query's materialised result and in-memory rows share one
// read interface so that grids and the navigator can take either.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QList>
#include <QHash>

namespace vsql {

class AbstractDataset {
public:
    virtual ~AbstractDataset() = default;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int nCol) const = 0;
    virtual QVariant value(int nRow, int nCol) const = 0;

    // Case-insensitive, as column names are in the books; -1 when absent.
    int columnIndex(const QString& cName) const;
    QVariant value(int nRow, const QString& cName) const;
    bool isEmpty() const { return rowCount() == 0; }

    // Datasets that read their rows on demand (a long journal shown in a
    // grid) hold the rows read so far in rowCount(); these read the next
    // block. The others hold every row already.
    virtual bool canFetchMore() const { return false; }
    virtual void fetchMore() {}
};

// The rows of a query, with the table each column comes from.
class Dataset : public AbstractDataset {
public:
    Dataset() = default;
    Dataset(QStringList aColumns, QStringList aTables, QList<QVariantList> aRows);

    int rowCount() const override { return static_cast<int>(m_aRows.size()); }
    int columnCount() const override { return static_cast<int>(m_aColumns.size()); }
    QString columnName(int nCol) const override { return m_aColumns.value(nCol); }
    QString columnTable(int nCol) const { return m_aTables.value(nCol); }
    QVariant value(int nRow, int nCol) const override;
    using AbstractDataset::value;
    const QVariantList& row(int nRow) const { return m_aRows.at(nRow); }
    const QStringList& columns() const { return m_aColumns; }

private:
    QStringList m_aColumns;
    QStringList m_aTables;
    QList<QVariantList> m_aRows;
};

} // namespace vsql

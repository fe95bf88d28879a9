#pragma once
// A query read a page at a time, for grids over results too long to hold
// whole (the journal of a year of a big company). Each page is its own short
// query that starts after the last row read, by the query's ordering key
// (keyset paging), so no statement stays open between pages: nothing holds a
// read lock or keeps the connection from committing while the grid is shown,
// and the cost of a page does not grow with how far the reader has gone.
//
// The rows read so far are kept, so a grid scrolls back freely; rowCount()
// counts them and canFetchMore()/fetchMore() read the next page.
//
// The query must end with its WHERE clause (no ORDER BY or LIMIT); the key
// is a list of SQL expressions, ascending, unique together and never NULL
// (e.g. A.Fecha, A.Asiento, A.ID), each also selected as a result column.
// A row hook, called once per row in order, fills computed columns (running
// balances, document numbers) that depend on the rows before.

#include "platform/sql/Dataset.h"
#include <functional>

namespace vsql {

class Database;

class PagedDataset : public AbstractDataset {
public:
    using Connection = std::function<Database*()>;
    using RowHook = std::function<void(QVariantList& aRow, const QStringList& aColumns)>;

    struct Query {
        QString cSelect;          // "SELECT ... FROM ... WHERE ..."
        QVariantList aParams;     // bound to the "?" of cSelect, in order
        QStringList aKeyExprs;    // ordering key, as SQL expressions
        QStringList aKeyColumns;  // the result columns that hold the key
        int nPage = 200;
        // Position in aParams of the value that bounds the leading key from
        // below ("A.Fecha >= ?"), or -1. Later pages move that value up to
        // the last key read, so that the index scan starts there: with a
        // second lower bound the database would use only one of the two and
        // could walk again over every row already read.
        int nFromParam = -1;
    };

    // Reads the first page at once. The connection is asked for on every
    // page, so a dataset outliving its company reads nothing instead of
    // touching a closed connection.
    PagedDataset(Connection bConnection, Query oQuery, RowHook bHook = {});

    int rowCount() const override { return static_cast<int>(m_aRows.size()); }
    int columnCount() const override { return static_cast<int>(m_aColumns.size()); }
    QString columnName(int nCol) const override { return m_aColumns.value(nCol); }
    QVariant value(int nRow, int nCol) const override;
    using AbstractDataset::value;
    const QVariantList& row(int nRow) const { return m_aRows.at(nRow); }

    bool canFetchMore() const override { return !m_lEnd; }
    void fetchMore() override;
    // Reads every remaining row.
    void fetchAll();

    // The database's message of the last failed page ("" when none); a
    // failure ends the reading.
    QString lastError() const { return m_cError; }
    // The page statement, for checking its plan.
    QString pageSql(bool lFirst) const;

private:
    Connection m_bConnection;
    Query m_oQuery;
    RowHook m_bHook;
    QStringList m_aColumns;
    QList<int> m_aKeyCols;
    QList<QVariantList> m_aRows;
    bool m_lEnd = false;
    QString m_cError;
};

} // namespace vsql

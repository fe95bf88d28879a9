/*
 * Reads a keyset-paged query one page at a time and keeps every row read so far. The constructor
 * fixes the page size, checks the key lists and reads the first page. Each fetchMore builds its
 * statement with pageSql, binds the query's own parameters and then the last row's key values, and
 * appends each new row after the hook has run on it. A short page or any SqlError ends the reading
 * for good. fetchAll repeats fetchMore until then.
 */
#include "platform/sql/PagedDataset.h"
#include "platform/sql/SqlDatabase.h"

namespace vsql {

PagedDataset::PagedDataset(Connection bConnection, Query oQuery, RowHook bHook)
    : m_bConnection(std::move(bConnection)), m_oQuery(std::move(oQuery)), m_bHook(std::move(bHook))
{
    // A page size below 1 falls back to 200 rows.
    if (m_oQuery.nPage < 1)
        m_oQuery.nPage = 200;
    // With an empty key, or expression and column counts that differ, no page is ever read: the
    // error is kept and m_lEnd makes fetchMore return at once.
    if (m_oQuery.aKeyExprs.isEmpty() || m_oQuery.aKeyExprs.size() != m_oQuery.aKeyColumns.size()) {
        m_cError = QStringLiteral("Clave de paginación no válida");
        m_lEnd = true;
        return;
    }
    fetchMore();
}

QVariant PagedDataset::value(int nRow, int nCol) const
{
    if (nRow < 0 || nRow >= m_aRows.size())
        return {};
    return m_aRows.at(nRow).value(nCol);
}

QString PagedDataset::pageSql(bool lFirst) const
{
    const QStringList& k = m_oQuery.aKeyExprs;
    QString cSql = m_oQuery.cSelect;
    if (!lFirst) {
        // (k1, k2, k3) > (?, ?, ?) written out; the leading column is also
        // bounded as a plain range (the query's own bound, moved up, or an
        // added one) so that an index on it starts the scan at the last row.
        QString cCond = k.last() + QStringLiteral(" > ?");
        // For keys k1, k2, k3 this nests to "k1 > ? OR (k1 = ? AND (k2 > ? OR (k2 = ? AND (k3 >
        // ?))))": five placeholders, 2n-1 for n keys.
        for (int i = static_cast<int>(k.size()) - 2; i >= 0; --i)
            cCond = QStringLiteral("%1 > ? OR (%1 = ? AND (%2))").arg(k.at(i), cCond);
        if (m_oQuery.nFromParam < 0)
            cSql += QStringLiteral(" AND %1 >= ?").arg(k.first());
        cSql += QStringLiteral(" AND (%1)").arg(cCond);
    }
    cSql += QStringLiteral(" ORDER BY ") + k.join(QStringLiteral(", "));
    cSql += QStringLiteral(" LIMIT %1").arg(m_oQuery.nPage);
    return cSql;
}

void PagedDataset::fetchMore()
{
    if (m_lEnd)
        return;
    Database* pDb = m_bConnection ? m_bConnection() : nullptr;
    if (!pDb || !pDb->isOpen()) {
        m_lEnd = true;
        return;
    }
    const bool lFirst = m_aRows.isEmpty();
    try {
        Statement st = pDb->prepare(pageSql(lFirst));
        st.bindAll(m_oQuery.aParams);
        if (!lFirst) {
            const QVariantList& aLast = m_aRows.last();
            int nParam = static_cast<int>(m_oQuery.aParams.size()) + 1;
            // Binding follows pageSql's placeholder order. With 3 params, 3 keys and no
            // nFromParam: 4 is the leading bound, 5 and 6 take k1, 7 and 8 take k2, 9 takes k3.
            if (m_oQuery.nFromParam >= 0 && m_oQuery.nFromParam < m_oQuery.aParams.size())
                st.bind(m_oQuery.nFromParam + 1, aLast.at(m_aKeyCols.first()));
            else
                st.bind(nParam++, aLast.at(m_aKeyCols.first()));
            for (int i = 0; i < m_aKeyCols.size(); ++i) {
                const QVariant& u = aLast.at(m_aKeyCols.at(i));
                st.bind(nParam++, u);
                if (i < m_aKeyCols.size() - 1)
                    st.bind(nParam++, u);
            }
        }
        // Column names and key positions are found only on the first page. A missing key column
        // throws, which the catch below turns into the end of reading.
        if (m_aColumns.isEmpty()) {
            for (int i = 0, n = st.columnCount(); i < n; ++i)
                m_aColumns << st.columnName(i);
            for (const QString& c : std::as_const(m_oQuery.aKeyColumns)) {
                const int n = columnIndex(c);
                if (n < 0)
                    throw SqlError(QStringLiteral("La columna clave %1 no está en la consulta").arg(c));
                m_aKeyCols << n;
            }
        }
        int nRead = 0;
        const int nCols = static_cast<int>(m_aColumns.size());
        while (st.next()) {
            QVariantList aRow;
            aRow.reserve(nCols);
            for (int i = 0; i < nCols; ++i)
                aRow << st.value(i);
            if (m_bHook)
                m_bHook(aRow, m_aColumns);
            m_aRows << aRow;
            ++nRead;
        }
        // Only a short page ends the reading, so a last page that is exactly full costs one more
        // query that returns no rows.
        if (nRead < m_oQuery.nPage)
            m_lEnd = true;
    } catch (const SqlError& e) {
        m_cError = e.message();
        m_lEnd = true;
    }
}

void PagedDataset::fetchAll()
{
    while (!m_lEnd)
        fetchMore();
}

} // namespace vsql

#include "services/TConfigRow.h"
#include "services/TMyDataSource.h"
#include "services/TSqlBuild.h"

bool TConfigRow::Load()
{
    const vsql::Dataset ds = m_oDs.query(QStringLiteral("SELECT rowid AS _rowid_, * FROM Config LIMIT 1"));
    m_aColumns.clear();
    m_hColumns.clear();
    m_aValues.clear();
    for (int i = 1; i < ds.columnCount(); ++i) {
        m_aColumns << ds.columnName(i);
        const QString cClave = m_aColumns.last().toCaseFolded();
        if (!m_hColumns.contains(cClave))
            m_hColumns.insert(cClave, i - 1);
    }
    m_lRow = ds.rowCount() > 0;
    if (m_lRow) {
        m_nRowId = ds.value(0, 0).toLongLong();
        m_aValues = ds.row(0).mid(1);
    }
    return m_lRow;
}

int TConfigRow::columnIndex(const QString& cColumn) const
{
    return m_hColumns.value(cColumn.toCaseFolded(), -1);
}

QVariant TConfigRow::value(const QString& cColumn) const
{
    const int n = columnIndex(cColumn);
    return (m_lRow && n >= 0) ? m_aValues.at(n) : QVariant();
}

void TConfigRow::setValue(const QString& cColumn, const QVariant& uValue)
{
    const int n = columnIndex(cColumn);
    if (n < 0 || !m_lRow)
        throw vsql::SqlError(QStringLiteral("No existe la columna %1 en la configuración de la empresa").arg(cColumn));
    // The name comes from the table's own columns, never from outside.
    QString cName = m_aColumns.at(n);
    cName.replace(QLatin1Char('"'), QLatin1String("\"\""));
    m_oDs.run(QStringLiteral("UPDATE Config SET \"%1\" = ? WHERE rowid = ?").arg(cName), {uValue, m_nRowId});
    m_aValues[n] = SqlBindValue(uValue);
}

void TConfigRow::setCachedValue(const QString& cColumn, const QVariant& uValue)
{
    const int n = columnIndex(cColumn);
    if (n < 0 || !m_lRow) {
        Load();
        return;
    }
    m_aValues[n] = SqlBindValue(uValue);
}

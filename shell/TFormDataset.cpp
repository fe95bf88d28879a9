/*
 * Keeps a current row and a one-row edit buffer over a dataset. TTableDataset reads a whole table
 * through TMyDataSource and writes the buffer back by the table's rowid, as an INSERT or an
 * UPDATE. Append and Edit start the buffer, and FieldPut records changes only outside Browse.
 * FieldGet prefers buffered values, and Update writes them, returns to Browse and rereads the
 * table with the written row made current. read() is the one reading path: Open, Refresh and
 * Update all go through it.
 */
#include "shell/TFormDataset.h"
#include "services/TMyDataSource.h"

#include <QRegularExpression>

// ---------------------------------------------------------------- TFormDataset

void TFormDataset::GoTo(int nRow)
{
    // Clamps into range. With 5 rows, GoTo(9) gives 4 and GoTo(-3) gives 0. With no rows the
    // result is -1.
    if (rowCount() == 0)
        m_nRecNo = -1;
    else
        m_nRecNo = qBound(0, nRow, rowCount() - 1);
}

QVariant TFormDataset::FieldGet(const QString& cField) const
{
    // Buffer keys are upper-cased, so field names match whatever their case.
    const QString cUp = cField.toUpper();
    // While editing, fields not yet put fall through to the stored row. While appending, they read
    // as null.
    if (m_nState != Browse && m_hBuffer.contains(cUp))
        return m_hBuffer.value(cUp);
    if (m_nState == Appending || m_nRecNo < 0)
        return QVariant();
    return value(m_nRecNo, cField);
}

void TFormDataset::FieldPut(const QString& cField, const QVariant& uValue)
{
    // A put made in Browse is dropped without notice, so Append or Edit must come first.
    if (m_nState != Browse)
        m_hBuffer.insert(cField.toUpper(), uValue);
}

void TFormDataset::Append()
{
    m_hBuffer.clear();
    m_nState = Appending;
}

bool TFormDataset::Edit()
{
    // Refuses when there is no current row. Clearing the buffer discards any unsaved earlier
    // changes.
    if (m_nRecNo < 0)
        return false;
    m_hBuffer.clear();
    m_nState = Editing;
    return true;
}

void TFormDataset::Cancel()
{
    m_hBuffer.clear();
    m_nState = Browse;
}

// ---------------------------------------------------------------- TTableDataset

TTableDataset::TTableDataset(const QString& cTabla, const QString& cOrden, TMyDataSource* oDs)
    : m_oDs(oDs), m_cTabla(cTabla), m_cOrden(cOrden)
{
}

QVariant TTableDataset::value(int nRow, int nCol) const
{
    if (nRow < 0 || nRow >= m_aRows.size())
        return QVariant();
    return m_aRows.at(nRow).value(nCol);
}

void TTableDataset::read(qint64 nKeepRowId)
{
    if (!m_oDs)
        throw vsql::SqlError(QStringLiteral("No hay ninguna empresa abierta"));
    // The quoted name returned here is the one placed in the SQL. The columns are read anew on
    // every read, so the order check and Update use the current schema.
    const QString cQuoted = m_oDs->CheckedTable(m_cTabla);
    m_aCols = m_oDs->columnsOf(m_cTabla);
    // The order is a list of the table's own columns, each optionally DESC.
    QString cOrden;
    // Each comma-separated part must be a column of the table, optionally followed by ASC or DESC.
    // "fecha desc, codigo" becomes ORDER BY "fecha" DESC, "codigo". "codigo;x" is no column, so it
    // throws before any query runs.
    if (!m_cOrden.isEmpty()) {
        QStringList aPartes;
        for (const QString& cParte : m_cOrden.split(QLatin1Char(','))) {
            QStringList a = cParte.simplified().split(QLatin1Char(' '));
            if (a.isEmpty() || !m_aCols.contains(a[0], Qt::CaseInsensitive)
                || (a.size() > 1 && a[1].compare(QStringLiteral("DESC"), Qt::CaseInsensitive) != 0
                    && a[1].compare(QStringLiteral("ASC"), Qt::CaseInsensitive) != 0)
                || a.size() > 2)
                throw vsql::SqlError(QStringLiteral("Orden no válido: ") + m_cOrden);
            aPartes << QLatin1Char('"') + a[0] + QLatin1Char('"') + (a.size() > 1 ? QLatin1Char(' ') + a[1].toUpper() : QString());
        }
        cOrden = QStringLiteral(" ORDER BY ") + aPartes.join(QStringLiteral(", "));
    }
    // rowid comes first so it can be split off each row.
    const vsql::Dataset ds = m_oDs->query(QStringLiteral("SELECT rowid, * FROM ") + cQuoted + cOrden);
    m_aRows.clear();
    m_aRowIds.clear();
    int nKeep = -1;
    for (int i = 0; i < ds.rowCount(); ++i) {
        QVariantList r = ds.row(i);
        // takeFirst removes the rowid, so each stored row's values line up with m_aCols.
        const qint64 nId = r.takeFirst().toLongLong();
        if (nId == nKeepRowId)
            nKeep = i;
        m_aRowIds << nId;
        m_aRows << r;
    }
    m_lOpen = true;
    // The row with the kept id becomes current wherever the new order puts it. Otherwise the old
    // position is clamped: current 7 with only 5 rows left gives 4, and -1 (never read) gives 0.
    if (nKeep >= 0)
        m_nRecNo = nKeep;
    else
        GoTo(m_nRecNo < 0 ? 0 : m_nRecNo);
}

void TTableDataset::Open()
{
    // Starting at -1 makes the first read land on row 0.
    m_nRecNo = -1;
    read(-1);
}

void TTableDataset::Refresh()
{
    // Passing the current row's id keeps that record current even if rows were added or reordered.
    read(m_nRecNo >= 0 && m_nRecNo < m_aRowIds.size() ? m_aRowIds.at(m_nRecNo) : -1);
}

void TTableDataset::Update()
{
    if (m_nState == Browse)
        return;
    try {
        if (!m_oDs)
            throw vsql::SqlError(QStringLiteral("No hay ninguna empresa abierta"));
        const QString cQuoted = m_oDs->CheckedTable(m_cTabla);
        QStringList aCols;
        QVariantList aValues;
        for (auto it = m_hBuffer.cbegin(); it != m_hBuffer.cend(); ++it) {
            // Buffer keys are upper-case, so each key is matched case-insensitively against the
            // schema to get the column's real name. A key with no column throws before anything is
            // written.
            const int n = m_aCols.indexOf(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(it.key()) + QStringLiteral("$"),
                                                             QRegularExpression::CaseInsensitiveOption));
            if (n < 0)
                throw vsql::SqlError(QStringLiteral("No existe la columna ") + it.key());
            aCols << QLatin1Char('"') + m_aCols.at(n) + QLatin1Char('"');
            aValues << it.value();
        }
        qint64 nRowId = -1;
        if (m_nState == Appending) {
            QStringList aMarks;
            for (int i = 0; i < aCols.size(); ++i)
                aMarks << QStringLiteral("?");
            // An append with no fields put inserts a row of defaults.
            const QString cSql = aCols.isEmpty()
                ? QStringLiteral("INSERT INTO ") + cQuoted + QStringLiteral(" DEFAULT VALUES")
                : QStringLiteral("INSERT INTO ") + cQuoted + QStringLiteral(" (") + aCols.join(QLatin1Char(','))
                    + QStringLiteral(") VALUES (") + aMarks.join(QLatin1Char(',')) + QLatin1Char(')');
            m_oDs->run(cSql, aValues);
            // The new row's id, so that read() makes it the current row.
            nRowId = m_oDs->lastInsertId();
        } else {
            // An edit with an empty buffer writes nothing but still rereads.
            nRowId = m_aRowIds.value(m_nRecNo, -1);
            if (!aCols.isEmpty()) {
                QStringList aSet;
                for (const QString& c : aCols)
                    aSet << c + QStringLiteral(" = ?");
                // The rowid is bound last, to match the WHERE placeholder after the SET values.
                aValues << nRowId;
                m_oDs->run(QStringLiteral("UPDATE ") + cQuoted + QStringLiteral(" SET ") + aSet.join(QStringLiteral(", "))
                               + QStringLiteral(" WHERE rowid = ?"),
                           aValues);
            }
        }
        // Reached only on success. On a throw the buffer and state stay pending, and the message
        // is kept for LastError before it is rethrown.
        m_hBuffer.clear();
        m_nState = Browse;
        read(nRowId);
    } catch (const vsql::SqlError& e) {
        setLastError(e.message());
        throw;
    }
}

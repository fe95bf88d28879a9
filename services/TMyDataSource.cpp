/*
 * Runs the program's statements on the database after SqlBuild has turned them into bound form,
 * and records every SqlError with the statement that raised it. Through guarded, a failure is
 * thrown again when lAbortOnErrors is set and otherwise gives the result type's default value.
 * tryRun and CheckedTable report failure whatever that setting says. Connect empties the stored
 * key before it opens the file, so the key is used at most once.
 */
#include "services/TMyDataSource.h"
#include "services/TSqlBuild.h"

template <class F>
auto TMyDataSource::guarded(const QString& cSql, F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const vsql::SqlError& e) {
        // Records the statement as the caller wrote it, with its placeholders and not the bound
        // values; RecordError collapses its whitespace.
        RecordError(e.message(), cSql, e.code());
        if (lAbortOnErrors)
            throw;
        // With lAbortOnErrors off the caller gets a value-initialised result, and a void f gives
        // nothing.
        return decltype(f())();
    }
}

bool TMyDataSource::Connect()
{
    // The key is moved out and cleared before opening, so it is not kept even when opening fails.
    const QString cKey = m_cKey;
    m_cKey.clear();
    if (!open(cFile, cKey, ReadWrite)) {
        RecordError(lastError(), QString(), 0);
        return false;
    }
    return true;
}

void TMyDataSource::Disconnect()
{
    close();
}

void TMyDataSource::RecordError(const QString& cMessage, const QString& cStatement, int nCode)
{
    m_aErrors << TDsError{cMessage, cStatement.simplified(), nCode};
    setLastError(cMessage);
}

void TMyDataSource::run(const QString& cSql, const QVariantList& aArgs)
{
    guarded(cSql, [&] {
        const TBoundSql b = SqlBuild(cSql, aArgs);
        vsql::Database::run(b.cSql, b.aParams);
    });
}

bool TMyDataSource::tryRun(const QString& cSql, const QVariantList& aArgs)
{
    try {
        const TBoundSql b = SqlBuild(cSql, aArgs);
        vsql::Database::run(b.cSql, b.aParams);
        return true;
    } catch (const vsql::SqlError& e) {
        // Unlike run, the failure is recorded and given back as false even when lAbortOnErrors is
        // set.
        RecordError(e.message(), cSql, e.code());
        return false;
    }
}

QVariant TMyDataSource::scalar(const QString& cSql, const QVariantList& aArgs)
{
    return guarded(cSql, [&] {
        const TBoundSql b = SqlBuild(cSql, aArgs);
        return vsql::Database::scalar(b.cSql, b.aParams);
    });
}

vsql::Dataset TMyDataSource::query(const QString& cSql, const QVariantList& aArgs)
{
    return guarded(cSql, [&] {
        const TBoundSql b = SqlBuild(cSql, aArgs);
        return vsql::Database::query(b.cSql, b.aParams);
    });
}

QList<QVariantList> TMyDataSource::queryArray(const QString& cSql, const QVariantList& aArgs)
{
    // Errors are handled by query; the dataset's rows are copied in order.
    const vsql::Dataset ds = query(cSql, aArgs);
    QList<QVariantList> aRows;
    aRows.reserve(ds.rowCount());
    for (int i = 0; i < ds.rowCount(); ++i)
        aRows << ds.row(i);
    return aRows;
}

QVariantList TMyDataSource::queryRow(const QString& cSql, const QVariantList& aArgs)
{
    return guarded(cSql, [&] {
        const TBoundSql b = SqlBuild(cSql, aArgs);
        vsql::Statement st = vsql::Database::prepare(b.cSql);
        st.bindAll(b.aParams);
        QVariantList aRow;
        // Only the first row is read; with no row the returned list stays empty.
        if (st.next())
            for (int i = 0, n = st.columnCount(); i < n; ++i)
                aRow << st.value(i);
        return aRow;
    });
}

vsql::Statement TMyDataSource::prepare(const QString& cSql, const QVariantList& aArgs)
{
    return guarded(cSql, [&] {
        const TBoundSql b = SqlBuild(cSql, aArgs);
        vsql::Statement st = vsql::Database::prepare(b.cSql);
        st.bindAll(b.aParams);
        return st;
    });
}

void TMyDataSource::Rollback()
{
    // Only inside a transaction, since a ROLLBACK with none open would itself be an error.
    if (inTransaction())
        vsql::Database::tryRun(QStringLiteral("ROLLBACK"));
}

QString TMyDataSource::CheckedTable(const QString& cTable)
{
    // Matches the name whatever its case and returns the schema's own spelling, so a request for
    // foo finds table Foo and gives "Foo".
    const QVariant u = scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE"),
                              {cTable});
    // No row gives an invalid value; the error is recorded and thrown even when lAbortOnErrors is
    // off.
    if (!u.isValid()) {
        const QString cMsg = QStringLiteral("No existe la tabla %1").arg(cTable);
        RecordError(cMsg, QString(), 1);
        throw vsql::SqlError(cMsg, 1);
    }
    QString cName = u.toString();
    // Doubling every double quote keeps the name a single identifier once it is wrapped in quotes.
    cName.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + cName + QLatin1Char('"');
}

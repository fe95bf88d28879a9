#pragma once
// The connection every company, master or template file is opened with.
// Its statements take "?" placeholders filled by SqlBuild (every value
// bound), it keeps the list of the errors it met (the services object's
// error report reads the last one), and it carries the database version.

#include "platform/sql/SqlDatabase.h"
#include "platform/sql/Dataset.h"
#include <QList>

class TMyDataSource : public vsql::Database {
public:
    struct TDsError {
        QString cMessage;    // the database's message
        QString cStatement;  // the statement that failed, without its values
        int nCode = 0;       // the database's result code
    };

    // Settings, in the order the services object gives them before connecting.
    bool lAbortOnErrors = true;    // a failing statement throws instead of returning quietly
    bool lAllowMessages = false;   // no event processing while a statement runs
    bool lDatesAsStrings = true;   // dates travel as "yyyy-MM-dd" text
    bool lDisplayErrors = false;   // no message box of the connection's own
    int nVersion = 1;              // the database version the program works with
    QString cFile;                 // path of the file

    // The key is kept only until Connect uses it.
    void SetKey(const QString& cKey) { m_cKey = cKey; }
    // Opens cFile with the key; a wrong key or a foreign file fails with a
    // clear message in lastError() and writes nothing.
    bool Connect();
    void Disconnect();
    bool IsConnected() const { return isOpen(); }

    // The program's statements ("?" forms of SqlBuild).
    void run(const QString& cSql, const QVariantList& aArgs = {});
    bool tryRun(const QString& cSql, const QVariantList& aArgs = {});
    QVariant scalar(const QString& cSql, const QVariantList& aArgs = {});
    vsql::Dataset query(const QString& cSql, const QVariantList& aArgs = {});
    // The rows as an array of value lists.
    QList<QVariantList> queryArray(const QString& cSql, const QVariantList& aArgs = {});
    // The first row ("" columns when there is none).
    QVariantList queryRow(const QString& cSql, const QVariantList& aArgs = {});
    using vsql::Database::prepare;
    vsql::Statement prepare(const QString& cSql, const QVariantList& aArgs);

    void Begin() { run(QStringLiteral("BEGIN")); }
    void Commit() { run(QStringLiteral("COMMIT")); }
    // Never throws: a rollback after a failure must not hide the failure.
    void Rollback();

    // A table name from outside the program's own text, checked against the
    // schema and quoted; throws SqlError when there is no such table.
    QString CheckedTable(const QString& cTable);

    const QList<TDsError>& errors() const { return m_aErrors; }
    void ClearErrors() { m_aErrors.clear(); }
    void RecordError(const QString& cMessage, const QString& cStatement, int nCode);

private:
    template <class F>
    auto guarded(const QString& cSql, F&& f) -> decltype(f());

    QString m_cKey;
    QList<TDsError> m_aErrors;
};

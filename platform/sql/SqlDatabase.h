#pragma once
// Keyed SQLite (SQLCipher) connection, prepared statements with bound values,
// and RAII transactions. Nothing here knows about the books; the services
// object and the template builder sit on top.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <QByteArray>
#include <stdexcept>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace vsql {

// Raised by the throwing forms (run, query, scalar) and caught by guarded blocks.
class SqlError : public std::runtime_error {
public:
    explicit SqlError(const QString& cMsg, int nCode = 0)
        : std::runtime_error(cMsg.toStdString()), m_cMsg(cMsg), m_nCode(nCode) {}
    QString message() const { return m_cMsg; }
    int code() const { return m_nCode; }
private:
    QString m_cMsg;
    int m_nCode;
};

class Database;
class Dataset;

// A prepared statement. Placeholders: "?", "?NNN", ":name", "@name", "$name".
// Every value is bound, never spliced into the text.
class Statement {
public:
    Statement() = default;
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    bool isValid() const { return m_pStmt != nullptr; }
    int parameterCount() const;

    // Index is 1-based, as in SQLite. QDate binds as "yyyy-MM-dd", bool as 1/0,
    // a null or invalid QVariant as NULL.
    Statement& bind(int nIndex, const QVariant& uValue);
    Statement& bind(const QString& cName, const QVariant& uValue);
    Statement& bindAll(const QVariantList& aValues);
    // The same without a variant, for inserts of many rows: an invalid date
    // binds NULL, a null text binds "" as its variant would.
    Statement& bindNull(int nIndex);
    Statement& bindInt64(int nIndex, qint64 nValue);
    Statement& bindDouble(int nIndex, double nValue);
    Statement& bindText(int nIndex, const QString& cValue);
    Statement& bindDate(int nIndex, const QDate& dValue);
    void clearBindings();

    // Advances one row: true while a row is available. Errors throw SqlError.
    bool next();
    // Runs to completion (for statements without rows). Errors throw SqlError.
    void run();
    void reset();

    int columnCount() const;
    QString columnName(int nCol) const;
    // The table the column comes from ("" for expressions).
    QString columnTable(int nCol) const;
    QVariant value(int nCol) const;
    QVariant value(const QString& cName) const;
    int columnIndex(const QString& cName) const;

    // The current row's value without building a QVariant, for fills of many
    // rows. Kinds as SQLite gives them; the text stays valid until the next
    // step or reset.
    enum ColumnKind { KindInteger = 1, KindFloat = 2, KindText = 3, KindBlob = 4, KindNull = 5 };
    int columnKind(int nCol) const;
    qint64 columnInt64(int nCol) const;
    double columnDouble(int nCol) const;
    const char* columnUtf8(int nCol, int* pLen) const;

private:
    friend class Database;
    Statement(Database* pDb, sqlite3_stmt* pStmt) : m_pDb(pDb), m_pStmt(pStmt) {}
    void check(int rc) const;
    Database* m_pDb = nullptr;
    sqlite3_stmt* m_pStmt = nullptr;
};

class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    enum OpenMode { ReadWrite = 0, ReadOnly = 1, Create = 2 };

    // Opens (or, with Create, creates) the file with the key. An empty key opens
    // an unkeyed file. A wrong key or a file that is not a database fails with
    // a clear message and leaves the file untouched.
    bool open(const QString& cPath, const QString& cKey, int nMode = ReadWrite);
    void close();
    bool isOpen() const { return m_pDb != nullptr; }
    QString path() const { return m_cPath; }
    QString lastError() const { return m_cLastError; }
    sqlite3* handle() const { return m_pDb; }

    Statement prepare(const QString& cSql);  // throws SqlError
    // Convenience forms: prepare, bind in order, run.
    void run(const QString& cSql, const QVariantList& aParams = {});
    QVariant scalar(const QString& cSql, const QVariantList& aParams = {});
    Dataset query(const QString& cSql, const QVariantList& aParams = {});
    // Runs a script of several statements (no parameters). Throws on failure.
    void execScript(const QString& cSql);
    // Non-throwing form of run, leaving the message in lastError().
    bool tryRun(const QString& cSql, const QVariantList& aParams = {});


    qint64 lastInsertId() const;
    int changes() const;
    bool inTransaction() const;
    bool tableExists(const QString& cTable);
    QStringList columnsOf(const QString& cTable);

    // "Ok" when the linked SQLite is SQLCipher, else empty.
    static QString cipherVersion();

    // Why a file cannot serve as a database, in the user's words, with the
    // engine's own text in pDetail: it does not exist, it cannot be read
    // (permissions), the key is not its key or it is not a database of the
    // program, or it is damaged (naming the first failing integrity check).
    // Empty when the file opens with the key and passes the check.
    static QString diagnose(const QString& cPath, const QString& cKey, QString* pDetail = nullptr);

    void setLastError(const QString& cMsg) { m_cLastError = cMsg; }

private:
    sqlite3* m_pDb = nullptr;
    QString m_cPath;
    QString m_cLastError;
    int m_nLastCode = 0;   // the engine's result code and text of a failed open
    QString m_cLastEngine;
};

// Begins on construction; rolls back on destruction unless committed, so an
// exception or an early return leaves the file as it was.
class Transaction {
public:
    explicit Transaction(Database& oDb);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();
    bool isActive() const { return m_lActive; }
private:
    Database& m_oDb;
    bool m_lActive = false;
};

// Copies a whole database file through SQLite's backup API (safe while open).
bool backupTo(Database& oSource, const QString& cDestPath, const QString& cDestKey, QString* pError);

} // namespace vsql

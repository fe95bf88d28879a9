#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include "platform/sql/SqlDatabase.h"
#include "platform/sql/Dataset.h"
#include "platform/sql/SqlFunctions.h"
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace vsql {

namespace {

QString dbMessage(sqlite3* pDb)
{
    return pDb ? QString::fromUtf8(sqlite3_errmsg(pDb)) : QStringLiteral("Base de datos no abierta");
}

// How long a statement waits for another connection's write to end.
constexpr int kEsperaOcupado = 5000;

// The cipher parameters of the files we write, pinned so that a later library
// with other defaults still opens them. 4 KiB pages: each page is encrypted on
// its own, and small pages made large journals several times slower.
const char* const kCipherSettings =
    "PRAGMA cipher_page_size = 4096;"
    "PRAGMA kdf_iter = 64000;"
    "PRAGMA cipher_use_hmac = ON;";

// Before the engine's first use: it keeps no count of its memory (nothing
// reads it), which spares a lock around every one of its allocations, and an
// insert of a journal line makes a few dozen.
void preparaMotor()
{
    static const bool lHecho = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    Q_UNUSED(lHecho);
}

// A date as the books store it, "yyyy-MM-dd", written out by hand for the
// years of four digits (the same text the format string gives, without
// parsing the format for every line of a journal).
QByteArray textoFecha(const QDate& d)
{
    int nAnio = 0, nMes = 0, nDia = 0;
    d.getDate(&nAnio, &nMes, &nDia);
    if (nAnio < 1 || nAnio > 9999)
        return d.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    char c[10];
    auto pon = [&c](int nPos, int nCifras, int nValor) {
        for (int i = nCifras - 1; i >= 0; --i, nValor /= 10)
            c[nPos + i] = char('0' + nValor % 10);
    };
    pon(0, 4, nAnio);
    c[4] = '-';
    pon(5, 2, nMes);
    c[7] = '-';
    pon(8, 2, nDia);
    return QByteArray(c, 10);
}

} // namespace

// ---------------------------------------------------------------- Statement

Statement::Statement(Statement&& o) noexcept : m_pDb(o.m_pDb), m_pStmt(o.m_pStmt)
{
    o.m_pStmt = nullptr;
}

Statement& Statement::operator=(Statement&& o) noexcept
{
    if (this != &o) {
        if (m_pStmt)
            sqlite3_finalize(m_pStmt);
        m_pDb = o.m_pDb;
        m_pStmt = o.m_pStmt;
        o.m_pStmt = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    if (m_pStmt)
        sqlite3_finalize(m_pStmt);
}

void Statement::check(int rc) const
{
    if (rc != SQLITE_OK && rc != SQLITE_ROW && rc != SQLITE_DONE) {
        const QString cMsg = dbMessage(m_pDb ? m_pDb->handle() : nullptr);
        if (m_pDb)
            m_pDb->setLastError(cMsg);
        throw SqlError(cMsg, rc);
    }
}

int Statement::parameterCount() const
{
    return m_pStmt ? sqlite3_bind_parameter_count(m_pStmt) : 0;
}

Statement& Statement::bind(int nIndex, const QVariant& u)
{
    if (!u.isValid() || u.isNull())
        return bindNull(nIndex);
    switch (u.typeId()) {
    case QMetaType::Bool:
        return bindInt64(nIndex, u.toBool() ? 1 : 0);
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return bindInt64(nIndex, u.toLongLong());
    case QMetaType::Double: case QMetaType::Float:
        return bindDouble(nIndex, u.toDouble());
    case QMetaType::QDate:
        // An invalid date held in a variant has always gone in as ''.
        return u.toDate().isValid() ? bindDate(nIndex, u.toDate()) : bindText(nIndex, QString());
    case QMetaType::QDateTime:
        return bindText(nIndex, u.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case QMetaType::QByteArray: {
        const QByteArray b = u.toByteArray();
        check(sqlite3_bind_blob(m_pStmt, nIndex, b.constData(), b.size(), SQLITE_TRANSIENT));
        return *this;
    }
    default:
        return bindText(nIndex, u.toString());
    }
}

Statement& Statement::bind(const QString& cName, const QVariant& u)
{
    // Accept the name with or without its prefix character, whichever the SQL uses.
    QByteArray b = cName.toUtf8();
    if (!b.isEmpty() && QByteArray(":@$").contains(b.at(0)))
        b.remove(0, 1);
    int n = 0;
    for (char cPrefix : {':', '@', '$'}) {
        n = sqlite3_bind_parameter_index(m_pStmt, (QByteArray(1, cPrefix) + b).constData());
        if (n)
            break;
    }
    if (n == 0)
        throw SqlError(QStringLiteral("Parámetro desconocido: %1").arg(cName));
    return bind(n, u);
}

Statement& Statement::bindAll(const QVariantList& aValues)
{
    for (int i = 0; i < aValues.size(); ++i)
        bind(i + 1, aValues.at(i));
    return *this;
}

Statement& Statement::bindNull(int nIndex)
{
    check(sqlite3_bind_null(m_pStmt, nIndex));
    return *this;
}

Statement& Statement::bindInt64(int nIndex, qint64 nValue)
{
    check(sqlite3_bind_int64(m_pStmt, nIndex, nValue));
    return *this;
}

Statement& Statement::bindDouble(int nIndex, double nValue)
{
    check(sqlite3_bind_double(m_pStmt, nIndex, nValue));
    return *this;
}

Statement& Statement::bindText(int nIndex, const QString& cValue)
{
    const QByteArray b = cValue.toUtf8();
    check(sqlite3_bind_text(m_pStmt, nIndex, b.constData(), b.size(), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindDate(int nIndex, const QDate& dValue)
{
    if (!dValue.isValid())
        return bindNull(nIndex);
    const QByteArray b = textoFecha(dValue);
    check(sqlite3_bind_text(m_pStmt, nIndex, b.constData(), b.size(), SQLITE_TRANSIENT));
    return *this;
}

void Statement::clearBindings()
{
    sqlite3_clear_bindings(m_pStmt);
}

bool Statement::next()
{
    const int rc = sqlite3_step(m_pStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const QString cMsg = dbMessage(m_pDb->handle());
    sqlite3_reset(m_pStmt);
    m_pDb->setLastError(cMsg);
    throw SqlError(cMsg, rc);
}

void Statement::run()
{
    while (next()) {
    }
}

void Statement::reset()
{
    sqlite3_reset(m_pStmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_pStmt);
}

QString Statement::columnName(int nCol) const
{
    return QString::fromUtf8(sqlite3_column_name(m_pStmt, nCol));
}

QString Statement::columnTable(int nCol) const
{
    const char* p = sqlite3_column_table_name(m_pStmt, nCol);
    return p ? QString::fromUtf8(p) : QString();
}

QVariant Statement::value(int nCol) const
{
    switch (sqlite3_column_type(m_pStmt, nCol)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(m_pStmt, nCol)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_pStmt, nCol));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_pStmt, nCol));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(m_pStmt, nCol)));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(m_pStmt, nCol));
        return QVariant(QByteArray(p, sqlite3_column_bytes(m_pStmt, nCol)));
    }
    default:
        return QVariant();
    }
}

int Statement::columnKind(int nCol) const
{
    return sqlite3_column_type(m_pStmt, nCol);
}

qint64 Statement::columnInt64(int nCol) const
{
    return sqlite3_column_int64(m_pStmt, nCol);
}

double Statement::columnDouble(int nCol) const
{
    return sqlite3_column_double(m_pStmt, nCol);
}

const char* Statement::columnUtf8(int nCol, int* pLen) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_pStmt, nCol));
    if (pLen)
        *pLen = sqlite3_column_bytes(m_pStmt, nCol);
    return p;
}

int Statement::columnIndex(const QString& cName) const
{
    for (int i = 0, n = columnCount(); i < n; ++i)
        if (columnName(i).compare(cName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Statement::value(const QString& cName) const
{
    const int n = columnIndex(cName);
    return n < 0 ? QVariant() : value(n);
}

// ---------------------------------------------------------------- Database

Database::~Database()
{
    close();
}

bool Database::open(const QString& cPath, const QString& cKey, int nMode)
{
    close();
    m_cLastError.clear();
    m_cLastEngine.clear();
    m_nLastCode = 0;
    const bool lCreate = nMode & Create;
    if (!lCreate && !QFileInfo::exists(cPath)) {
        m_cLastError = QStringLiteral("No existe el fichero de base de datos %1").arg(cPath);
        return false;
    }
    // Only a regular file holds a database: opening a pipe or a device
    // would block, or read something that is no database, for ever.
    if (QFileInfo::exists(cPath) && !QFileInfo(cPath).isFile()) {
        m_cLastError = QStringLiteral("%1 no es un fichero de base de datos").arg(cPath);
        return false;
    }
    int nFlags = (nMode & ReadOnly) ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (lCreate)
        nFlags |= SQLITE_OPEN_CREATE;
    preparaMotor();
    sqlite3* pDb = nullptr;
    int rc = sqlite3_open_v2(cPath.toUtf8().constData(), &pDb, nFlags, nullptr);
    if (rc != SQLITE_OK) {
        m_nLastCode = pDb ? sqlite3_extended_errcode(pDb) : rc;
        m_cLastEngine = dbMessage(pDb);
        m_cLastError = QStringLiteral("No se puede abrir la base de datos %1: %2").arg(cPath, dbMessage(pDb));
        sqlite3_close(pDb);
        return false;
    }
    if (!cKey.isEmpty()) {
        const QByteArray k = cKey.toUtf8();
        rc = sqlite3_key(pDb, k.constData(), k.size());
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(pDb, kCipherSettings, nullptr, nullptr, nullptr);
    }
    // Another program writing the file holds it for a moment: the first
    // read waits for it as every later one does.
    sqlite3_busy_timeout(pDb, kEsperaOcupado);
    // Reading the schema is what proves the key: a wrong key or a foreign file
    // fails here, before anything could be written.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(pDb, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED)) {
        m_nLastCode = sqlite3_extended_errcode(pDb);
        m_cLastEngine = dbMessage(pDb);
        m_cLastError = QStringLiteral("El fichero %1 está ocupado por otro programa que está escribiendo en él. "
                                      "Inténtelo de nuevo en unos momentos.")
                           .arg(QFileInfo(cPath).fileName());
        sqlite3_close(pDb);
        return false;
    }
    if (rc != SQLITE_OK) {
        m_nLastCode = sqlite3_extended_errcode(pDb);
        m_cLastEngine = dbMessage(pDb);
        m_cLastError = QStringLiteral("El fichero %1 no es una base de datos de la aplicación o la clave no es válida")
                           .arg(QFileInfo(cPath).fileName());
        sqlite3_close(pDb);
        return false;
    }
    // The program's files hold the books: only their owner may read them.
    if (lCreate)
        QFile::setPermissions(cPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A page cache large enough for the hot indexes of a big journal: without
    // it every evicted page must be encrypted again and read pages decrypted.
    sqlite3_exec(pDb, "PRAGMA cache_size = -32768; PRAGMA temp_store = MEMORY;", nullptr, nullptr, nullptr);
    sqlite3_exec(pDb, "PRAGMA foreign_keys = OFF;", nullptr, nullptr, nullptr);
    // Files keep the rollback journal, pinned here so that a file left in
    // write-ahead-log mode is brought back: with a log beside the file, a
    // committed change may live only in the log, and every plain copy of an
    // open company (new companies from the master, copies, packages,
    // backups) would silently miss it. A commit here waits for the disk,
    // which bounds one-entry-per-transaction saves (bench/README.md); batch
    // work saves many entries in one transaction.
    if (!(nMode & ReadOnly))
        sqlite3_exec(pDb, "PRAGMA journal_mode = DELETE;", nullptr, nullptr, nullptr);
    registerFunctions(pDb);
    m_pDb = pDb;
    m_cPath = cPath;
    return true;
}

void Database::close()
{
    if (m_pDb) {
        sqlite3_close_v2(m_pDb);
        m_pDb = nullptr;
    }
}

Statement Database::prepare(const QString& cSql)
{
    if (!m_pDb)
        throw SqlError(QStringLiteral("Base de datos no abierta"));
    sqlite3_stmt* pStmt = nullptr;
    const QByteArray b = cSql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_pDb, b.constData(), b.size(), &pStmt, nullptr);
    if (rc != SQLITE_OK) {
        m_cLastError = dbMessage(m_pDb);
        throw SqlError(m_cLastError, rc);
    }
    return Statement(this, pStmt);
}

void Database::run(const QString& cSql, const QVariantList& aParams)
{
    Statement st = prepare(cSql);
    st.bindAll(aParams);
    st.run();
}

bool Database::tryRun(const QString& cSql, const QVariantList& aParams)
{
    try {
        run(cSql, aParams);
        return true;
    } catch (const SqlError& e) {
        m_cLastError = e.message();
        return false;
    }
}

QVariant Database::scalar(const QString& cSql, const QVariantList& aParams)
{
    Statement st = prepare(cSql);
    st.bindAll(aParams);
    return st.next() ? st.value(0) : QVariant();
}

Dataset Database::query(const QString& cSql, const QVariantList& aParams)
{
    Statement st = prepare(cSql);
    st.bindAll(aParams);
    QStringList aCols, aTables;
    for (int i = 0, n = st.columnCount(); i < n; ++i) {
        aCols << st.columnName(i);
        aTables << st.columnTable(i);
    }
    QList<QVariantList> aRows;
    while (st.next()) {
        QVariantList aRow;
        aRow.reserve(aCols.size());
        for (int i = 0; i < aCols.size(); ++i)
            aRow << st.value(i);
        aRows << aRow;
    }
    return Dataset(aCols, aTables, aRows);
}

void Database::execScript(const QString& cSql)
{
    if (!m_pDb)
        throw SqlError(QStringLiteral("Base de datos no abierta"));
    char* pErr = nullptr;
    const int rc = sqlite3_exec(m_pDb, cSql.toUtf8().constData(), nullptr, nullptr, &pErr);
    if (rc != SQLITE_OK) {
        m_cLastError = pErr ? QString::fromUtf8(pErr) : dbMessage(m_pDb);
        sqlite3_free(pErr);
        throw SqlError(m_cLastError, rc);
    }
}

qint64 Database::lastInsertId() const
{
    return m_pDb ? sqlite3_last_insert_rowid(m_pDb) : 0;
}

int Database::changes() const
{
    return m_pDb ? sqlite3_changes(m_pDb) : 0;
}

bool Database::inTransaction() const
{
    return m_pDb && sqlite3_get_autocommit(m_pDb) == 0;
}

bool Database::tableExists(const QString& cTable)
{
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE"),
                  {cTable}).toInt() > 0;
}

QStringList Database::columnsOf(const QString& cTable)
{
    // PRAGMA takes no bound values, so the name is checked against the schema first.
    QStringList aCols;
    if (!tableExists(cTable))
        return aCols;
    QString cName = cTable;
    cName.replace(QLatin1Char('"'), QLatin1String("\"\""));
    Statement st = prepare(QStringLiteral("PRAGMA table_info(\"%1\")").arg(cName));
    while (st.next())
        aCols << st.value(1).toString();
    return aCols;
}

QString Database::cipherVersion()
{
    Database oDb;
    preparaMotor();
    sqlite3* pDb = nullptr;
    if (sqlite3_open_v2(":memory:", &pDb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(pDb);
        return {};
    }
    QString cVersion;
    sqlite3_stmt* pStmt = nullptr;
    if (sqlite3_prepare_v2(pDb, "PRAGMA cipher_version;", -1, &pStmt, nullptr) == SQLITE_OK
        && sqlite3_step(pStmt) == SQLITE_ROW) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(pStmt, 0));
        cVersion = p ? QString::fromUtf8(p) : QString();
    }
    sqlite3_finalize(pStmt);
    sqlite3_close(pDb);
    return cVersion;
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database& oDb) : m_oDb(oDb)
{
    m_oDb.run(QStringLiteral("BEGIN IMMEDIATE"));
    m_lActive = true;
}

Transaction::~Transaction()
{
    if (m_lActive)
        rollback();
}

void Transaction::commit()
{
    if (!m_lActive)
        return;
    m_oDb.run(QStringLiteral("COMMIT"));
    m_lActive = false;
}

void Transaction::rollback()
{
    if (!m_lActive)
        return;
    m_lActive = false;
    if (m_oDb.inTransaction())
        m_oDb.tryRun(QStringLiteral("ROLLBACK"));
}

// ---------------------------------------------------------------- copies

bool backupTo(Database& oSource, const QString& cDestPath, const QString& cDestKey, QString* pError)
{
    Database oDest;
    if (!oDest.open(cDestPath, cDestKey, Database::Create)) {
        if (pError)
            *pError = oDest.lastError();
        return false;
    }
    sqlite3_backup* pBak = sqlite3_backup_init(oDest.handle(), "main", oSource.handle(), "main");
    if (!pBak) {
        if (pError)
            *pError = dbMessage(oDest.handle());
        return false;
    }
    const int rc = sqlite3_backup_step(pBak, -1);
    sqlite3_backup_finish(pBak);
    if (rc != SQLITE_DONE) {
        if (pError)
            *pError = dbMessage(oDest.handle());
        return false;
    }
    return true;
}

} // namespace vsql

namespace vsql {

QString Database::diagnose(const QString& cPath, const QString& cKey, QString* pDetail)
{
    auto detail = [&](const QString& c) {
        if (pDetail)
            *pDetail = c;
    };
    detail(QString());
    const QFileInfo oInfo(cPath);
    if (!oInfo.exists())
        return QStringLiteral("El fichero no existe.");
    // Opening a pipe or a device to read it would wait for ever.
    if (!oInfo.isFile())
        return QStringLiteral("No es un fichero de datos: es una carpeta, una tubería o un dispositivo.");
    {
        QFile oFile(cPath);
        if (!oFile.open(QIODevice::ReadOnly)) {
            detail(oFile.errorString());
            return QStringLiteral("No se puede leer el fichero: no tiene permiso de lectura o está bloqueado.");
        }
    }
    Database oDb;
    if (!oDb.open(cPath, cKey, ReadOnly)) {
        detail(oDb.m_cLastEngine.isEmpty() ? oDb.lastError() : oDb.m_cLastEngine);
        if ((oDb.m_nLastCode & 0xFF) == SQLITE_BUSY || (oDb.m_nLastCode & 0xFF) == SQLITE_LOCKED)
            return QStringLiteral("El fichero está ocupado por otro programa que está escribiendo en él. "
                                  "Inténtelo de nuevo en unos momentos.");
        if ((oDb.m_nLastCode & 0xFF) == SQLITE_CORRUPT)
            return QStringLiteral("El fichero está dañado: falla la comprobación de integridad: no se puede leer su esquema.");
        if ((oDb.m_nLastCode & 0xFF) == SQLITE_CANTOPEN || (oDb.m_nLastCode & 0xFF) == SQLITE_PERM)
            return QStringLiteral("No se puede leer el fichero: no tiene permiso de lectura o está bloqueado.");
        return QStringLiteral("La clave no es la de este fichero o no es una base de datos de Tabulon.");
    }
    // The first problem the engine's own check finds names what is damaged;
    // a page too broken to check fails the check itself.
    try {
        Statement q = oDb.prepare(QStringLiteral("PRAGMA integrity_check(10)"));
        QStringList aFound;
        while (q.next()) {
            const QString c = q.value(0).toString();
            if (c != QLatin1String("ok") && !c.startsWith(QLatin1String("*** in database")))
                aFound << c;
        }
        if (!aFound.isEmpty()) {
            detail(aFound.join(QLatin1Char('\n')));
            return QStringLiteral("El fichero está dañado: falla la comprobación de integridad: ") + aFound.first();
        }
    } catch (const SqlError& e) {
        detail(e.message());
        return QStringLiteral("El fichero está dañado: falla la comprobación de integridad: ") + e.message();
    }
    return QString();
}

} // namespace vsql

// Provides the SQL-side helpers that registerFunctions installs on a connection: scalar functions
// for date parts, NULL-skipping concatenation, case folding and the program's rounding, plus a
// collation built on spanishFoldKey and spanishCompare. Each callback reads its arguments as UTF-8
// text or numbers through the sqlite3_value API and answers through sqlite3_result_*. NULL input
// gives NULL for the date parts, the case functions and round. Both collation names use the same
// callback, so ESP and NOCASE order rows identically. registerFunctions has to run on each new
// connection before any SQL that names these functions or collations is prepared.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>
#include "platform/sql/SqlFunctions.h"
#include "platform/sql/Redondeo.h"
#include <QByteArray>

namespace vsql {

namespace {

// Reads the argument as UTF-8 using its byte count, so the length comes from SQLite rather than
// from a terminator. A value with no text form gives a null QString.
QString textArg(sqlite3_value* pVal)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(pVal));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(pVal)) : QString();
}

// SQLITE_TRANSIENT makes SQLite copy the bytes. That copy is needed because the QByteArray is
// destroyed when this function returns.
void resultText(sqlite3_context* pCtx, const QString& cText)
{
    const QByteArray b = cText.toUtf8();
    sqlite3_result_text(pCtx, b.constData(), b.size(), SQLITE_TRANSIENT);
}

// Dates are stored as "yyyy-MM-dd"; anything shorter has no such part.
void datePart(sqlite3_context* pCtx, sqlite3_value* pVal, int nFrom, int nLen)
{
    if (sqlite3_value_type(pVal) == SQLITE_NULL) {
        sqlite3_result_null(pCtx);
        return;
    }
    const QString c = textArg(pVal);
    // A string too short to hold the part gives NULL. For example, "2024-05" asked for the day
    // (from 8, length 2) needs 10 characters.
    if (c.size() < nFrom + nLen) {
        sqlite3_result_null(pCtx);
        return;
    }
    bool lOk = false;
    // "2024-05-17" gives year 2024 (0,4), month 5 (5,2) and day 17 (8,2). A slice that is not a
    // number gives NULL.
    const int n = c.mid(nFrom, nLen).toInt(&lOk);
    if (lOk)
        sqlite3_result_int(pCtx, n);
    else
        sqlite3_result_null(pCtx);
}

void fnYear(sqlite3_context* c, int, sqlite3_value** v) { datePart(c, v[0], 0, 4); }
void fnMonth(sqlite3_context* c, int, sqlite3_value** v) { datePart(c, v[0], 5, 2); }
void fnDay(sqlite3_context* c, int, sqlite3_value** v) { datePart(c, v[0], 8, 2); }

// NULL arguments are skipped instead of making the whole result NULL. With no arguments, or with
// all of them NULL, the result is empty text.
void fnConcat(sqlite3_context* pCtx, int nArgs, sqlite3_value** aVals)
{
    QString c;
    for (int i = 0; i < nArgs; ++i)
        if (sqlite3_value_type(aVals[i]) != SQLITE_NULL)
            c += textArg(aVals[i]);
    resultText(pCtx, c);
}

void fnUpper(sqlite3_context* pCtx, int, sqlite3_value** v)
{
    if (sqlite3_value_type(v[0]) == SQLITE_NULL)
        sqlite3_result_null(pCtx);
    else
        resultText(pCtx, textArg(v[0]).toUpper());
}

void fnLower(sqlite3_context* pCtx, int, sqlite3_value** v)
{
    if (sqlite3_value_type(v[0]) == SQLITE_NULL)
        sqlite3_result_null(pCtx);
    else
        resultText(pCtx, textArg(v[0]).toLower());
}

// SQLite hands each operand as a length and a pointer without a terminator, hence the explicit
// lengths in fromUtf8.
int collate(void*, int n1, const void* p1, int n2, const void* p2)
{
    const QString a = QString::fromUtf8(static_cast<const char*>(p1), n1);
    const QString b = QString::fromUtf8(static_cast<const char*>(p2), n2);
    return spanishCompare(a, b);
}

} // namespace

QString spanishFoldKey(const QString& cText)
{
    // Ñ maps to a private-use code point placed just after N's weight by the
    // comparison below; every other letter loses its accent.
    QString cOut;
    cOut.reserve(cText.size());
    // Upper-casing first makes case irrelevant before each character is folded.
    for (QChar ch : cText.toUpper()) {
        switch (ch.unicode()) {
        case 0x00D1: cOut += QChar(0xE000); break;  // Ñ
        case 0x00C7: cOut += QLatin1Char('C'); break; // Ç
        default: {
            // Canonical decomposition splits an accented letter into its base plus combining
            // marks. Keeping only the first character drops the accent, so É becomes E.
            const QString d = QString(ch).normalized(QString::NormalizationForm_D);
            cOut += d.isEmpty() ? ch : d.at(0);
        }
        }
    }
    return cOut;
}

int spanishCompare(const QString& a, const QString& b)
{
    const QString ka = spanishFoldKey(a);
    const QString kb = spanishFoldKey(b);
    const int n = static_cast<int>(qMin(ka.size(), kb.size()));
    // Weight of a folded character: Ñ sits between N and O.
    auto weight = [](QChar c) -> int {
        if (c.unicode() == 0xE000)
            return ('N' << 1) + 1;
        return c.unicode() << 1;
    };
    for (int i = 0; i < n; ++i) {
        const int wa = weight(ka.at(i));
        const int wb = weight(kb.at(i));
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    // When the common prefix is equal, the shorter key sorts first, so "PEN" comes before "PENA".
    if (ka.size() == kb.size())
        return 0;
    return ka.size() < kb.size() ? -1 : 1;
}

// round(X) and round(X, N) as the program rounds: the engine's own takes
// 1.005 to 1.00 (its binary form), and the triggers keep Saldos with it.
static void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    // Decimals are clamped to 0..15, so round(x, -1) rounds to 0 decimals and round(x, 20) to 15.
    const int nDec = argc > 1 ? qBound(0, sqlite3_value_int(argv[1]), 15) : 0;
    sqlite3_result_double(ctx, Redondea(sqlite3_value_double(argv[0]), nDec));
}

void registerFunctions(sqlite3* pDb)
{
    // SQLITE_DETERMINISTIC lets the engine use these functions in indexes and fold constant calls.
    // Registering under the built-in names upper, lower and round replaces the engine's own
    // versions on this connection.
    const int nFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(pDb, "year", 1, nFlags, nullptr, fnYear, nullptr, nullptr);
    sqlite3_create_function(pDb, "month", 1, nFlags, nullptr, fnMonth, nullptr, nullptr);
    sqlite3_create_function(pDb, "day", 1, nFlags, nullptr, fnDay, nullptr, nullptr);
    sqlite3_create_function(pDb, "concat", -1, nFlags, nullptr, fnConcat, nullptr, nullptr);
    sqlite3_create_function(pDb, "upper", 1, nFlags, nullptr, fnUpper, nullptr, nullptr);
    sqlite3_create_function(pDb, "lower", 1, nFlags, nullptr, fnLower, nullptr, nullptr);
    sqlite3_create_function(pDb, "round", 1, nFlags, nullptr, fnRound, nullptr, nullptr);
    sqlite3_create_function(pDb, "round", 2, nFlags, nullptr, fnRound, nullptr, nullptr);
    sqlite3_create_collation(pDb, "ESP", SQLITE_UTF8, nullptr, collate);
    sqlite3_create_collation(pDb, "NOCASE", SQLITE_UTF8, nullptr, collate);
}

} // namespace vsql

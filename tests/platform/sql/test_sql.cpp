/*
 * Tests the vsql wrapper over an SQLCipher database. Each test opens a Database on a file in its
 * own temporary folder and works through run, query, scalar or a prepared Statement. It then
 * checks the returned values, the raw bytes left on disk or the error text. The areas covered are
 * the key (a wrong or absent key fails and writes nothing), rollback of a Transaction left by a
 * throw, exact binding of values, the added SQL functions and collation, backups, rounding, a file
 * held busy by another connection, and paths that are not regular files.
 */
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QFile>
#include <QDate>
#include <chrono>
#include <future>
#include <thread>
#include <sys/stat.h>
#include "platform/sql/SqlDatabase.h"
#include "platform/sql/Redondeo.h"
#include "tests/support/Mitades.h"
#include "platform/sql/Dataset.h"
#include "platform/sql/SqlFunctions.h"

using namespace vsql;

namespace {
// Key used by every keyed open in this file; the tests use "otra" and an empty QString as the
// wrong keys.
const QString kKey = QStringLiteral("clave-de-prueba");

// Fixture whose QTemporaryDir is new for each test and removed with it, so names like "a.db" or
// "t.db" can repeat across tests without clashing.
struct SqlTest : ::testing::Test {
    QTemporaryDir oDir;
    // Joins a bare file name onto the test's temporary folder.
    QString path(const QString& c) const { return oDir.filePath(c); }
};
} // namespace

TEST(SqlCipher, LinkedLibraryIsSqlCipher)
{
    // An empty cipherVersion would leave the keyed-file tests below checking nothing, so this
    // guards their premise.
    EXPECT_FALSE(Database::cipherVersion().isEmpty());
}

TEST_F(SqlTest, KeyedFileOpensOnlyWithItsKey)
{
    {
        // The inner block destroys oDb before the file is read raw, so the table and row are in
        // the file when its bytes are taken.
        Database oDb;
        ASSERT_TRUE(oDb.open(path("a.db"), kKey, Database::Create));
        oDb.run("CREATE TABLE T (x TEXT)");
        oDb.run("INSERT INTO T VALUES (?)", {"secreto"});
    }
    QFile f(path("a.db"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray aBytes = f.readAll();
    f.close();
    // Neither the stored text nor the plain SQLite header appears anywhere, so the header and the
    // data pages are both enciphered with kKey.
    EXPECT_FALSE(aBytes.contains("secreto"));
    EXPECT_FALSE(aBytes.startsWith("SQLite format 3"));

    Database oWrong;
    // lastError holds a Spanish message that blames the key; only a fragment of it is matched.
    EXPECT_FALSE(oWrong.open(path("a.db"), QStringLiteral("otra"), Database::ReadWrite));
    EXPECT_TRUE(oWrong.lastError().contains(QStringLiteral("clave no es válida")));
    Database oPlain;
    // Opening with no key fails too, because the file does not start with a plain SQLite header.
    EXPECT_FALSE(oPlain.open(path("a.db"), QString(), Database::ReadWrite));

    // The failed attempts wrote nothing.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Byte-for-byte equality with aBytes shows that neither failed open wrote to the file.
    EXPECT_EQ(f.readAll(), aBytes);
    f.close();

    Database oRight;
    // Called without a mode, open reopens an existing file; the next test shows that it does not
    // create a missing one.
    ASSERT_TRUE(oRight.open(path("a.db"), kKey));
    EXPECT_EQ(oRight.scalar("SELECT x FROM T").toString(), QStringLiteral("secreto"));
}

TEST_F(SqlTest, ForeignFileIsRefusedUntouched)
{
    QFile f(path("texto.db"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' are neither plain SQLite nor a file enciphered with kKey.
    f.write(QByteArray(4096, 'x'));
    f.close();
    Database oDb;
    EXPECT_FALSE(oDb.open(path("texto.db"), kKey));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The refused file keeps its content exactly.
    EXPECT_EQ(f.readAll(), QByteArray(4096, 'x'));
    Database oMissing;
    EXPECT_FALSE(oMissing.open(path("no-existe.db"), kKey));
    // A failed open of a missing path without Database::Create leaves no empty file behind.
    EXPECT_FALSE(QFile::exists(path("no-existe.db")));
}

TEST_F(SqlTest, FailedTransactionLeavesFileAsItWas)
{
    Database oDb;
    ASSERT_TRUE(oDb.open(path("t.db"), kKey, Database::Create));
    oDb.run("CREATE TABLE T (id INTEGER PRIMARY KEY, x TEXT NOT NULL)");
    oDb.run("INSERT INTO T (x) VALUES ('a')");
    try {
        // The Transaction is never committed here: the throw from the NOT NULL insert unwinds it,
        // and its destructor rolls back the 'b' insert and the update.
        Transaction oTx(oDb);
        oDb.run("INSERT INTO T (x) VALUES ('b')");
        oDb.run("UPDATE T SET x = 'z'");
        oDb.run("INSERT INTO T (x) VALUES (NULL)");  // fails: NOT NULL
        oTx.commit();
        FAIL() << "the failing insert should have thrown";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains("NOT NULL"));
    }
    // The connection is no longer in a transaction after the unwind, so a later statement would
    // not join a half-done one.
    EXPECT_FALSE(oDb.inTransaction());
    const Dataset ds = oDb.query("SELECT x FROM T ORDER BY id");
    // Only the row inserted before the Transaction remains, and it still holds 'a', not the 'z'
    // written by the rolled-back update.
    ASSERT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(ds.value(0, 0).toString(), QStringLiteral("a"));
}

TEST_F(SqlTest, BoundValuesRoundTripExactly)
{
    Database oDb;
    ASSERT_TRUE(oDb.open(path("b.db"), kKey, Database::Create));
    oDb.run("CREATE TABLE T (c TEXT, n REAL, i INTEGER, l INTEGER, d TEXT, z TEXT)");
    // The text mixes a quote, LIKE wildcards, non-ASCII letters and an injection-shaped tail;
    // bound as a value, it must come back unchanged and match itself with '='.
    const QString cText = QStringLiteral("O'Brien 100% _x_ ñandú \"; DROP TABLE T; --");
    Statement st = oDb.prepare("INSERT INTO T VALUES (:c, :n, :i, :l, :d, :z)");
    // bind accepts the parameter name with ':', with '@' or bare, and all three reach the ':name'
    // parameters of the SQL. The bool true is stored as 1, the QDate as "yyyy-MM-dd" text and the
    // empty QVariant as NULL.
    st.bind(":c", cText).bind("n", 1234.5).bind("@i", 42).bind("l", true).bind("d", QDate(2024, 2, 29)).bind("z", QVariant());
    st.run();
    Statement rd = oDb.prepare("SELECT c, n, i, l, d, z FROM T");
    // next steps to the first result row and returns true when one exists.
    ASSERT_TRUE(rd.next());
    EXPECT_EQ(rd.value(0).toString(), cText);
    EXPECT_DOUBLE_EQ(rd.value(1).toDouble(), 1234.5);
    EXPECT_EQ(rd.value(2).toLongLong(), 42);
    EXPECT_EQ(rd.value(3).toLongLong(), 1);
    EXPECT_EQ(rd.value(4).toString(), QStringLiteral("2024-02-29"));
    EXPECT_TRUE(rd.value(5).isNull());
    // columnTable gives the table a result column comes from.
    EXPECT_EQ(rd.columnTable(0), QStringLiteral("T"));
    EXPECT_EQ(oDb.scalar("SELECT count(*) FROM T WHERE c = ?", {cText}).toInt(), 1);
}

TEST_F(SqlTest, TypedBindsStoreWhatTheVariantBindsStore)
{
    Database oDb;
    ASSERT_TRUE(oDb.open(path("t.db"), kKey, Database::Create));
    oDb.run("CREATE TABLE T (k INTEGER, c TEXT, n REAL, i INTEGER, d TEXT)");
    // The dates are a leap day, year 1 and year 999 (both need zero padding to four digits), the
    // last year 9999, an invalid QDate and a negative year.
    const QList<QDate> aFechas{QDate(2024, 2, 29), QDate(1, 1, 1), QDate(999, 12, 31), QDate(9999, 12, 31), QDate(), QDate(-5, 3, 4)};
    Statement stV = oDb.prepare("INSERT INTO T VALUES (1, ?, ?, ?, ?)");
    Statement stT = oDb.prepare("INSERT INTO T VALUES (2, ?, ?, ?, ?)");
    for (const QDate& d : aFechas) {
        // The year-1 row gets a null QString, to show how a null text is bound; every other row
        // gets text carrying its year.
        const QString cTexto = d.year() == 1 ? QString() : QStringLiteral("ñandú %1").arg(d.year());
        // The variant path binds the invalid date as an empty QVariant, that is NULL.
        stV.bindAll({cTexto, -0.1, qint64(1) << 40, d.isValid() ? QVariant(d) : QVariant()});
        stV.run();
        // reset lets the same prepared statement run again with the next pass's binds.
        stV.reset();
        // The typed path passes the invalid QDate straight to bindDate; the row comparison below
        // shows that it stores the same NULL.
        stT.bindText(1, cTexto).bindDouble(2, -0.1).bindInt64(3, qint64(1) << 40).bindDate(4, d);
        stT.run();
        stT.reset();
    }
    // Collects every row of a query, so two queries can be compared value by value and in order.
    auto filas = [&oDb](const char* cSql) {
        const Dataset ds = oDb.query(cSql);
        QList<QVariantList> a;
        for (int i = 0; i < ds.rowCount(); ++i)
            a << ds.row(i);
        return a;
    };
    // Row by row the same values and the same kinds, dates as "yyyy-MM-dd".
    EXPECT_EQ(filas("SELECT c, typeof(c), n, i, typeof(i), d, typeof(d) FROM T WHERE k = 1 ORDER BY rowid"),
              filas("SELECT c, typeof(c), n, i, typeof(i), d, typeof(d) FROM T WHERE k = 2 ORDER BY rowid"));
    const QList<QVariantList> aD = filas("SELECT d FROM T WHERE k = 2 ORDER BY rowid");
    ASSERT_EQ(aD.size(), aFechas.size());
    const QStringList aEsperadas{"2024-02-29", "0001-01-01", "0999-12-31", "9999-12-31"};
    for (int i = 0; i < aEsperadas.size(); ++i)
        EXPECT_EQ(aD.at(i).value(0).toString(), aEsperadas.at(i));
    // The invalid date stored through bindDate reads back as NULL.
    EXPECT_TRUE(aD.at(4).value(0).isNull());
    // For the negative year the expectation is whatever QDate::toString gives with the same
    // format, not a fixed literal.
    EXPECT_EQ(aD.at(5).value(0).toString(), QDate(-5, 3, 4).toString(QStringLiteral("yyyy-MM-dd")));
    // A null text is an empty text, not NULL (the second date's row).
    EXPECT_EQ(oDb.scalar("SELECT quote(c) FROM T WHERE k = 2 AND rowid = 4").toString(), QStringLiteral("''"));
}

TEST_F(SqlTest, DateFunctionsAndConcat)
{
    Database oDb;
    ASSERT_TRUE(oDb.open(path("f.db"), kKey, Database::Create));
    // year, month and day split "yyyy-MM-dd" text, and year(NULL) stays NULL. concat skips the
    // NULL and turns 3 into text, so 'a', NULL, 'b', 3 gives "ab3".
    const Dataset ds = oDb.query("SELECT year('2024-02-29'), month('2024-02-29'), day('2024-02-29'), year(NULL), concat('a', NULL, 'b', 3)");
    EXPECT_EQ(ds.value(0, 0).toInt(), 2024);
    EXPECT_EQ(ds.value(0, 1).toInt(), 2);
    EXPECT_EQ(ds.value(0, 2).toInt(), 29);
    EXPECT_TRUE(ds.value(0, 3).isNull());
    EXPECT_EQ(ds.value(0, 4).toString(), QStringLiteral("ab3"));
}

TEST_F(SqlTest, SpanishUpperAndCollation)
{
    Database oDb;
    ASSERT_TRUE(oDb.open(path("c.db"), kKey, Database::Create));
    // upper and lower also map ñ and the accented vowels, which SQLite's built-in ASCII-only
    // functions leave as they are.
    EXPECT_EQ(oDb.scalar("SELECT upper('ñandú árbol')").toString(), QStringLiteral("ÑANDÚ ÁRBOL"));
    EXPECT_EQ(oDb.scalar("SELECT lower('ÑANDÚ')").toString(), QStringLiteral("ñandú"));
    // The NOCASE collation on this column is the one the results below rely on: it ignores case
    // and accents but keeps ñ as a letter of its own.
    oDb.run("CREATE TABLE N (x TEXT COLLATE NOCASE)");
    for (const char* c : {"Oso", "ñu", "Nube", "nadie", "Árbol", "azul", "Zorro"})
        oDb.run("INSERT INTO N VALUES (?)", {QString::fromUtf8(c)});
    const Dataset ds = oDb.query("SELECT x FROM N ORDER BY x");
    QStringList aGot;
    for (int i = 0; i < ds.rowCount(); ++i)
        aGot << ds.value(i, 0).toString();
    // "Árbol" comes before "azul" because the accent is ignored and 'r' < 'z'. "nadie" comes
    // before "Nube" because case is ignored. "ñu" falls between "Nube" and "Oso".
    EXPECT_EQ(aGot, (QStringList{"Árbol", "azul", "nadie", "Nube", "ñu", "Oso", "Zorro"}));
    // 'ARBOL' equals 'Árbol' under the column's collation.
    EXPECT_EQ(oDb.scalar("SELECT count(*) FROM N WHERE x = 'ARBOL'").toInt(), 1);
    // 'NU' does not equal 'ñu', because Ñ is not folded to N.
    EXPECT_EQ(oDb.scalar("SELECT count(*) FROM N WHERE x = 'NU'").toInt(), 0);
    // spanishCompare is the same comparison called directly: N < Ñ < O, and á equals A.
    EXPECT_LT(spanishCompare("N", "Ñ"), 0);
    EXPECT_LT(spanishCompare("Ñ", "O"), 0);
    EXPECT_EQ(spanishCompare("á", "A"), 0);
}

TEST_F(SqlTest, BackupCopiesAKeyedFile)
{
    Database oDb;
    ASSERT_TRUE(oDb.open(path("src.db"), kKey, Database::Create));
    oDb.run("CREATE TABLE T (x INTEGER)");
    oDb.run("INSERT INTO T VALUES (7)");
    QString cErr;
    // backupTo writes a copy keyed with the given key; on failure cErr holds the reason, which is
    // streamed into the assertion message.
    ASSERT_TRUE(backupTo(oDb, path("copia.bak"), kKey, &cErr)) << cErr.toStdString();
    Database oCopy;
    // The copy opens with the same key and holds the row written to the source.
    ASSERT_TRUE(oCopy.open(path("copia.bak"), kKey));
    EXPECT_EQ(oCopy.scalar("SELECT x FROM T").toInt(), 7);
}

TEST_F(SqlTest, RoundInSqlTakesEveryHalfAwayFromZeroAsTheProgramDoes)
{
    Database oDb;
    ASSERT_TRUE(oDb.open(path("r.db"), kKey, Database::Create));
    // Each kMitades entry carries a value, its text for the failure message and its expected
    // cents.
    for (const TMitad& m : kMitades) {
        // SQL round(?, 2) must give exactly what Redondea gives for the same value, so sums done
        // in SQL and in the program agree.
        EXPECT_EQ(oDb.scalar(QStringLiteral("SELECT round(?, 2)"), {m.nValor}).toDouble(), vsql::Redondea(m.nValor)) << m.cTexto;
        EXPECT_EQ(vsql::Centimos(m.nValor), m.nCentimos) << m.cTexto;
        // Rounding the value times 100 in SQL and casting the result to INTEGER gives the same
        // cents as Centimos.
        EXPECT_EQ(oDb.scalar(QStringLiteral("SELECT CAST(round(? * 100) AS INTEGER)"), {m.nValor}).toLongLong(), m.nCentimos)
            << m.cTexto;
    }
    // round keeps NULL as NULL.
    EXPECT_TRUE(oDb.scalar(QStringLiteral("SELECT round(NULL, 2)")).isNull());
    // Text is converted to a number first: '2.5' rounds away from zero to 3.
    EXPECT_EQ(oDb.scalar(QStringLiteral("SELECT round('2.5')")).toDouble(), 3.0);
}

// Another connection writing the file (holding its exclusive lock, as a
// commit does): a second one opening it waits for the write within the busy
// timeout, and when the file stays busy says so instead of blaming the key.
TEST_F(SqlTest, UnaSegundaConexionEsperaAlQueEscribeYSiNoAcabaDiceQueEstaOcupado)
{
    {
        // This block creates the table and closes, so the writer below opens a file that already
        // exists.
        Database oDb;
        ASSERT_TRUE(oDb.open(path("e.db"), kKey, Database::Create));
        oDb.run("CREATE TABLE T (x INTEGER)");
    }
    Database oEscritor;
    ASSERT_TRUE(oEscritor.open(path("e.db"), kKey));
    {
        // The writer lets go while the second one waits.
        oEscritor.run("BEGIN EXCLUSIVE");
        oEscritor.run("INSERT INTO T VALUES (1)");
        // The promise starts the writer's 300 ms countdown only when the reader is about to open,
        // so the reader is already waiting when COMMIT arrives. 300 ms must stay within the busy
        // timeout for the open to succeed.
        std::promise<void> oEmpieza;
        std::thread oHilo([&] {
            oEmpieza.get_future().wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // oEscritor is used from this thread while the main thread only blocks inside
            // oLector.open.
            oEscritor.run("COMMIT");
        });
        Database oLector;
        oEmpieza.set_value();
        const bool lAbre = oLector.open(path("e.db"), kKey);
        // The thread is joined before the ASSERT: returning from the test with a joinable
        // std::thread would call std::terminate.
        oHilo.join();
        ASSERT_TRUE(lAbre) << oLector.lastError().toStdString();
        // The reader sees the row that was committed while it waited.
        EXPECT_EQ(oLector.scalar("SELECT count(*) FROM T").toInt(), 1);
    }
    // The writer never lets go within the timeout.
    oEscritor.run("BEGIN EXCLUSIVE");
    Database oLector;
    // With the exclusive lock never released, open gives up once the timeout ends.
    EXPECT_FALSE(oLector.open(path("e.db"), kKey));
    // The message names the file by its bare name, not by its full path.
    EXPECT_EQ(oLector.lastError(), QStringLiteral("El fichero e.db está ocupado por otro programa que está escribiendo en él. "
                                                  "Inténtelo de nuevo en unos momentos."));
    // diagnose reports the same cause without the file name.
    EXPECT_EQ(Database::diagnose(path("e.db"), kKey),
              QStringLiteral("El fichero está ocupado por otro programa que está escribiendo en él. Inténtelo de nuevo en unos momentos."));
    oEscritor.run("ROLLBACK");
    // After ROLLBACK releases the lock, the same Database object can open the file even though its
    // earlier open failed.
    EXPECT_TRUE(oLector.open(path("e.db"), kKey)) << oLector.lastError().toStdString();
}

// Only a regular file is opened as a database: a pipe named as a company
// would block the open for ever, a folder is no database either.
TEST_F(SqlTest, LoQueNoEsUnFicheroNormalNoSeAbre)
{
    const QString cTuberia = path("tuberia.db");
    // mkfifo creates a named pipe; opening one for reading blocks until a writer appears.
    ASSERT_EQ(::mkfifo(QFile::encodeName(cTuberia).constData(), 0600), 0);
    // Both the pipe and the temporary folder itself are tried as database paths.
    for (const QString& c : {cTuberia, oDir.path()}) {
        Database oDb;
        EXPECT_FALSE(oDb.open(c, kKey));
        EXPECT_TRUE(oDb.lastError().contains(QStringLiteral("no es un fichero de base de datos"))) << oDb.lastError().toStdString();
        // diagnose also returns a reason for each of them.
        EXPECT_FALSE(Database::diagnose(c, kKey).isEmpty());
    }
}

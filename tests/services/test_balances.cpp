/*
 * Checks the balance and listing reads of the accounting service reached through OSRV against a
 * small test company. SetUp fills the chart and the books shown in the comment below, and each
 * test then calls one read and compares its rows with values worked out by hand from those books.
 * Many comparisons go through filas, which flattens a dataset into one string per row so that a
 * whole result compares at once. Some tests add their own lines first. Others swap in the message,
 * beep or cursor hooks to count side effects, then restore them. The last test uses a company that
 * is not open, to check that every read fails.
 */
#include <gtest/gtest.h>
#include <QDate>
#include "platform/sql/SqlDatabase.h"
#include "platform/ui/VlmMsg.h"
#include "services/CursorOcupado.h"
#include "services/Importes.h"
#include "services/Pitido.h"
#include "services/TContaDatasets.h"
#include "services/TSqliteContaServicios.h"
#include "tests/support/TTestCompany.h"

// Readable failures for lists of texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& c, std::ostream* os)
{
    *os << '"' << c.toStdString() << '"';
}
QT_END_NAMESPACE

// A small company of 2024 whose books show each rule of the balances:
//   2023  4300000001 D 100.00 (only last year's balance)
//   2024  entry 1 "A" 01-01  5720000001 D 1000.00 / 1000000001 H 1000.00
//         entry 2 "1" 15-02  6000000001 D 200.00 / 5720000001 H 200.00
//         entry 3 "1" 10-03  4000000001 D 50.00 / 4000000001 H 50.00 (cancel out)
//         entry 4 "1" 10-03  5700000001 D 0.00 (a zero line)
//         entry 5 "1" 20-04  5720000002 D 0.10 / 9990000001 H 0.10 (group 999 undefined)
//         entry 6 "R" 31-12  1290000001 D 200.00 / 6000000001 H 200.00

namespace {

// gtest builds a new fixture for each test, so SetUp's twelve lines are inserted before every test
// body. Counts such as the 15 lines expected after the analytic search are these twelve plus that
// test's own additions.
struct BalancesTest : ::testing::Test {
    // Each helper below writes through this company's database. SetUp asserts that the company is
    // valid before anything is inserted.
    TTestCompany oCo;

    // Writes one journal line straight into Apuntes with bound values and nothing else. It does
    // not check that the account exists in Cuentas, and the missing-account test depends on that.
    // Concepto defaults to "Prueba" and Color to 0.
    void linea(qint64 nAsiento, const QString& cDiario, const QString& cFecha, const QString& cCuenta, const QString& cTipo,
               double nImporte, const QString& cConcepto = QStringLiteral("Prueba"), int nColor = 0)
    {
        // Username is the service's own cUserName, so the session test can tell these lines apart
        // from the one it inserts as 'OTRO'.
        oCo.db().run(QStringLiteral("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe, Color, Username) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {nAsiento, cDiario, cFecha, cCuenta, cConcepto, cTipo, nImporte, nColor, OSRV->cUserName});
    }
    // INSERT OR REPLACE means a repeated code replaces the earlier row instead of failing. Every
    // account made here gets Tipo 'D'.
    void cuenta(const QString& cCodigo, const QString& cNombre)
    {
        oCo.db().run(QStringLiteral("INSERT OR REPLACE INTO Cuentas (Codigo, Nombre, Tipo) VALUES (?, ?, 'D')"), {cCodigo, cNombre});
    }
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against an
        // invalid company.
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        // The nine accounts the books use. Account 7770000009, used later, is left out on purpose.
        for (const auto& [c, n] : QList<QPair<QString, QString>>{{"1000000001", "Capital"},      {"1290000001", "Resultado"},
                                                                 {"4000000001", "Proveedor uno"}, {"4300000001", "Cliente uno"},
                                                                 {"5700000001", "Caja"},          {"5720000001", "Banco uno"},
                                                                 {"5720000002", "Banco dos"},     {"6000000001", "Compras"},
                                                                 {"9990000001", "Sin grupo"}})
            cuenta(c, n);
        // Removes every grouping whose code starts with 999. Account 9990000001 then has no group
        // at level 3, and the sums test expects the "Cuenta de agrupación no definida" name for
        // it.
        oCo.db().run("DELETE FROM CtasAgrup WHERE Codigo LIKE '999%'");
        // The only 2023 line. It gives the customer a previous balance of 100 and makes journal
        // "1" start in 2023, which the journal navigation test relies on when it steps back from
        // that date.
        linea(90, "1", "2023-06-01", "4300000001", "D", 100.00);
        // Entry 1 is on journal "A". The period-movement test expects it never to count, so there
        // 572 shows 0.10 and not 1000.10 on the debit side.
        linea(1, "A", "2024-01-01", "5720000001", "D", 1000.00);
        linea(1, "A", "2024-01-01", "1000000001", "H", 1000.00);
        linea(2, "1", "2024-02-15", "6000000001", "D", 200.00);
        linea(2, "1", "2024-02-15", "5720000001", "H", 200.00);
        // Entry 3 debits and credits the same account by 50. The balance is 0, but the sums are
        // 50/50, so the default trial balance keeps the row.
        linea(3, "1", "2024-03-10", "4000000001", "D", 50.00);
        linea(3, "1", "2024-03-10", "4000000001", "H", 50.00);
        // A zero line. The trial balance drops it, the analytic search still lists it, and the
        // ledger test expects it to leave the running balance unchanged.
        linea(4, "1", "2024-03-10", "5700000001", "D", 0.00);
        // 0.10 amounts test rounding to the cent. The other side goes to the 999 account that has
        // no group.
        linea(5, "1", "2024-04-20", "5720000002", "D", 0.10);
        linea(5, "1", "2024-04-20", "9990000001", "H", 0.10);
        // Entry 6 on journal "R". The trial balance and BalMovPeriodo calls show it only when
        // their fourth argument is false.
        linea(6, "R", "2024-12-31", "1290000001", "D", 200.00);
        linea(6, "R", "2024-12-31", "6000000001", "H", 200.00);
    }
};

// "cuenta debe haber sdoant" per row, to compare whole results at once.
QStringList filas(const std::shared_ptr<vsql::MemDataset>& oDs)
{
    // Each row becomes "CUENTA DEBE HABER SDOANT" with two decimals, for example "5720000001
    // 1000.00 200.00 0.00". A whole dataset then compares with a single EXPECT_EQ, and on failure
    // the PrintTo above prints every row.
    QStringList a;
    // A null dataset gives a one-element marker list, so the comparison fails with a readable
    // message instead of dereferencing null.
    if (!oDs)
        return {"<nullptr>"};
    for (int i = 0; i < oDs->rowCount(); ++i)
        a << QStringLiteral("%1 %2 %3 %4")
                 .arg(oDs->value(i, "CUENTA").toString())
                 .arg(oDs->value(i, "DEBE").toDouble(), 0, 'f', 2)
                 .arg(oDs->value(i, "HABER").toDouble(), 0, 'f', 2)
                 .arg(oDs->value(i, "SDOANT").toDouble(), 0, 'f', 2);
    return a;
}

// Returns the NOMBRE of the first row whose CUENTA matches, or a marker text when no row does. oDs
// is dereferenced without a check, so it must not be null.
QString nombreDe(const std::shared_ptr<vsql::MemDataset>& oDs, const QString& cCuenta)
{
    for (int i = 0; i < oDs->rowCount(); ++i)
        if (oDs->value(i, "CUENTA").toString() == cCuenta)
            return oDs->value(i, "NOMBRE").toString();
    return QStringLiteral("<no está>");
}

} // namespace

TEST_F(BalancesTest, TrialBalanceReadsSaldosWithItsFilters)
{
    struct Case {
        const char* cQue;
        std::shared_ptr<vsql::MemDataset> oDs;
        QStringList aFilas;
    };
    // Arguments are year, last month, previous balance, a flag whose false value brings in entry
    // 6, and then an optional from bound and to bound. The quoted bound "2' OR '1'='1", taken as
    // text, sorts after "1290000001" but before "4..."; with entry 6 left out, only 1000000001
    // remains. If it ran as SQL it would widen the range instead.
    const QList<Case> aCases = {
        // No previous balance: non-zero sums only (the zero line drops, the
        // cancelled-out account stays), no regularisation, no last year.
        {"por defecto", OSRV->BalComprobacion(2024),
         {"1000000001 0.00 1000.00 0.00", "4000000001 50.00 50.00 0.00", "5720000001 1000.00 200.00 0.00",
          "5720000002 0.10 0.00 0.00", "6000000001 200.00 0.00 0.00", "9990000001 0.00 0.10 0.00"}},
        {"con regularización", OSRV->BalComprobacion(2024, 12, false, false),
         {"1000000001 0.00 1000.00 0.00", "1290000001 200.00 0.00 0.00", "4000000001 50.00 50.00 0.00",
          "5720000001 1000.00 200.00 0.00", "5720000002 0.10 0.00 0.00", "6000000001 200.00 200.00 0.00",
          "9990000001 0.00 0.10 0.00"}},
        {"hasta enero", OSRV->BalComprobacion(2024, 1), {"1000000001 0.00 1000.00 0.00", "5720000001 1000.00 0.00 0.00"}},
        // With the previous balance the customer of last year joins with 0
        // and 0; the all-zero cash account is dropped.
        {"con saldo anterior", OSRV->BalComprobacion(2024, 12, true),
         {"1000000001 0.00 1000.00 0.00", "4000000001 50.00 50.00 0.00", "4300000001 0.00 0.00 100.00",
          "5720000001 1000.00 200.00 0.00", "5720000002 0.10 0.00 0.00", "6000000001 200.00 0.00 0.00",
          "9990000001 0.00 0.10 0.00"}},
        {"rango de cuentas", OSRV->BalComprobacion(2024, 12, true, true, "4000000000", "4999999999"),
         {"4000000001 50.00 50.00 0.00", "4300000001 0.00 0.00 100.00"}},
        {"sólo desde", OSRV->BalComprobacion(2024, 12, false, true, "6000000000"),
         {"6000000001 200.00 0.00 0.00", "9990000001 0.00 0.10 0.00"}},
        // A bound typed by the user is a value, never SQL.
        {"cuenta con comillas", OSRV->BalComprobacion(2024, 12, false, true, "", "2' OR '1'='1"), {"1000000001 0.00 1000.00 0.00"}},
    };
    // Every case runs, even after one fails. cQue names the failing case.
    for (const Case& c : aCases)
        EXPECT_EQ(filas(c.oDs), c.aFilas) << c.cQue;

    // Besides the rows, the dataset shape is fixed: five columns, the name taken from the chart,
    // and the third column declared numeric with two decimals.
    const auto oBal = OSRV->BalComprobacion(2024);
    EXPECT_EQ(nombreDe(oBal, "5720000001"), QStringLiteral("Banco uno"));
    ASSERT_EQ(oBal->columnCount(), 5);
    EXPECT_EQ(oBal->field(2).cType, 'N');
    EXPECT_EQ(oBal->field(2).nDec, 2);
}

TEST_F(BalancesTest, SumsAndBalancesGroupByLevelWithGroupingNames)
{
    // Group names are read from CtasAgrup rather than written in, so the test follows whatever
    // grouping names the company ships.
    const QString cNombre572 = oCo.db().scalar("SELECT Nombre FROM CtasAgrup WHERE Codigo = '572'").toString();
    const QString cNombre57 = oCo.db().scalar("SELECT Nombre FROM CtasAgrup WHERE Codigo = '57'").toString();
    // Stops the test if the company has no 572 group, since an empty name compared with an empty
    // name would pass for nothing.
    ASSERT_FALSE(cNombre572.isEmpty());

    // At level 3, 572 adds up 5720000001 and 5720000002: debit 1000 + 0.10 = 1000.10, credit 200.
    // The zero line's 570 is absent. 430 appears only through its previous balance of 100.
    const auto oN3 = OSRV->BalSumas(2024, 12, true, true, QString(), QString(), 3);
    EXPECT_EQ(filas(oN3), (QStringList{"100 0.00 1000.00 0.00", "400 50.00 50.00 0.00", "430 0.00 0.00 100.00",
                                       "572 1000.10 200.00 0.00", "600 200.00 0.00 0.00", "999 0.00 0.10 0.00"}));
    EXPECT_EQ(nombreDe(oN3, "572"), cNombre572);
    EXPECT_EQ(nombreDe(oN3, "999"), QStringLiteral("Cuenta de agrupación no definida"));

    // At level 2, 57 merges 570 and 572 into one row. The trailing space in the filter matches the
    // code field and not a longer code.
    const auto oN2 = OSRV->BalSumas(2024, 12, false, true, QString(), QString(), 2);
    EXPECT_EQ(nombreDe(oN2, "57"), cNombre57);
    EXPECT_EQ(filas(oN2).filter("57 "), (QStringList{"57 1000.10 200.00 0.00"}));

    // The default level is 4: 5720 exists only when the chart has it.
    const auto oN4 = OSRV->BalSumas(2024);
    EXPECT_EQ(filas(oN4).filter("5720 "), (QStringList{"5720 1000.10 200.00 0.00"}));
    // An invalid QVariant means the chart has no 5720 group, and then the undefined-group text is
    // expected instead.
    const QVariant u5720 = oCo.db().scalar("SELECT Nombre FROM CtasAgrup WHERE Codigo = '5720'");
    EXPECT_EQ(nombreDe(oN4, "5720"), u5720.isValid() ? u5720.toString() : QStringLiteral("Cuenta de agrupación no definida"));

    // At the account level every row is an account and keeps its own name.
    const auto oN10 = OSRV->BalSumas(2024, 12, false, true, QString(), QString(), 10);
    EXPECT_EQ(filas(oN10).filter("5720000001 "), (QStringList{"5720000001 1000.00 200.00 0.00"}));
    EXPECT_EQ(nombreDe(oN10, "5720000001"), QStringLiteral("Banco uno"));
}

TEST_F(BalancesTest, LinesOnAnAccountMissingFromTheChartStayAndTheTotalsEqualTheJournal)
{
    // The line writer does not check accounts: such lines must never drop out.
    linea(7, "1", "2024-05-02", "5720000001", "D", 12.34);
    // The second line goes to an account that exists nowhere in Cuentas.
    linea(7, "1", "2024-05-02", "7770000009", "H", 12.34);
    const auto oBal = OSRV->BalComprobacion(2024, 12, false, false);
    ASSERT_TRUE(oBal);
    // Sums are kept in integer cents through Importes::Centimos, so comparing them with the
    // journal total is exact.
    qint64 nDebe = 0, nHaber = 0;
    QString cNombre;
    for (int i = 0; i < oBal->rowCount(); ++i) {
        nDebe += Importes::Centimos(oBal->value(i, "DEBE").toDouble());
        nHaber += Importes::Centimos(oBal->value(i, "HABER").toDouble());
        if (oBal->value(i, "CUENTA").toString() == QStringLiteral("7770000009"))
            cNombre = oBal->value(i, 1).toString();
    }
    EXPECT_EQ(cNombre, QStringLiteral("Cuenta no definida"));
    // Every 2024 entry balances, so the journal total is twice each side. 2 × (1000 + 200 + 50 + 0
    // + 0.10 + 200 + 12.34) = 2924.88, which is 292488 cents; each side must come to 146244 cents.
    const qint64 nDiario = oCo.db().scalar("SELECT SUM(CAST(round(Importe * 100) AS INTEGER)) FROM Apuntes "
                                           "WHERE Fecha BETWEEN '2024-01-01' AND '2024-12-31'").toLongLong();
    EXPECT_EQ(nDebe, nDiario / 2);
    EXPECT_EQ(nHaber, nDiario / 2);
    EXPECT_EQ(nDebe, nHaber);
    // At level 3 the unknown account still forms its own group, 777.
    const QStringList aSumas = filas(OSRV->BalSumas(2024, 12, false, false, QString(), QString(), 3));
    EXPECT_TRUE(aSumas.contains(QStringLiteral("777 0.00 12.34 0.00"))) << aSumas.join(" | ").toStdString();
    // Arguments are year, first month, last month, the regularisation flag and the level. May
    // alone holds only entry 7.
    const auto oMov = OSRV->BalMovPeriodo(2024, 5, 5, false, 3);
    EXPECT_TRUE(filas(oMov).contains(QStringLiteral("777 0.00 12.34 0.00")));
    // In the ledger listing, the unknown account's single line also keeps its place, under the
    // fallback name.
    const auto oExtracto = OSRV->ListadoExtracto("7770000000", "7779999999");
    ASSERT_TRUE(oExtracto);
    ASSERT_EQ(oExtracto->rowCount(), 1);
    EXPECT_EQ(oExtracto->value(0, "Nombre").toString(), QStringLiteral("Cuenta no definida"));
}

TEST_F(BalancesTest, MovementsOfAPeriodNeverCountTheOpeningEntry)
{
    // The fourth argument true leaves entry 6 out, so there is no 129 row and 600 shows only its
    // debit. Entry 1 on journal "A" never counts, leaving 572 with 0.10 and 200. The zero line
    // gives a 570 row of zeros, and 2023's 430 is absent.
    EXPECT_EQ(filas(OSRV->BalMovPeriodo(2024, 1, 12, true, 3)),
              (QStringList{"400 50.00 50.00 0.00", "570 0.00 0.00 0.00", "572 0.10 200.00 0.00", "600 200.00 0.00 0.00",
                           "999 0.00 0.10 0.00"}));
    // March to June covers entries 3, 4 and 5 only.
    EXPECT_EQ(filas(OSRV->BalMovPeriodo(2024, 3, 6, true, 3)),
              (QStringList{"400 50.00 50.00 0.00", "570 0.00 0.00 0.00", "572 0.10 0.00 0.00", "999 0.00 0.10 0.00"}));
    // December with false brings in just the regularisation entry.
    EXPECT_EQ(filas(OSRV->BalMovPeriodo(2024, 12, 12, false, 3)), (QStringList{"129 200.00 0.00 0.00", "600 0.00 200.00 0.00"}));
}

TEST_F(BalancesTest, NextAndPreviousAccountWithLines)
{
    // Returns the code and name of the next account, in the given direction, that has lines in the
    // year. Going back from 5720000001 lands on 5700000001, which has only the zero line, so a
    // zero line counts.
    EXPECT_EQ(OSRV->BuscaCuentaConSaldo("5720000001"), (QStringList{"5720000002", "Banco dos"}));
    EXPECT_EQ(OSRV->BuscaCuentaConSaldo("5720000001", -1), (QStringList{"5700000001", "Caja"}));
    // Last year's customer has no line in 2024.
    EXPECT_EQ(OSRV->BuscaCuentaConSaldo("4000000001", 1), (QStringList{"5700000001", "Caja"}));
    // Nothing with lines lies after 9990000001, and the result is an empty list.
    EXPECT_TRUE(OSRV->BuscaCuentaConSaldo("9990000001", 1).isEmpty());
}

TEST_F(BalancesTest, LedgerOpensWithThePreviousBalanceRow)
{
    vsql::MemDataset oDs;
    // The result holds the opening row plus the account's two 2024 lines.
    ASSERT_TRUE(OSRV->DatasetExtracto(oDs, "5720000001", QDate(2024, 1, 1), QDate(2024, 12, 31)));
    ASSERT_EQ(oDs.rowCount(), 3);
    // The opening row is dated the day before the start, uses "-" for journal and side and has ID
    // 0. From 1 January it carries nothing.
    EXPECT_EQ(oDs.value(0, "FECHA").toDate(), QDate(2023, 12, 31));
    EXPECT_EQ(oDs.value(0, "DIARIO").toString(), QStringLiteral("-"));
    EXPECT_EQ(oDs.value(0, "CONCEPTO").toString(), QStringLiteral("Saldo anterior ..."));
    EXPECT_EQ(oDs.value(0, "TIPO").toString(), QStringLiteral("-"));
    EXPECT_EQ(oDs.value(0, "IMPORTE").toDouble(), 0.0);
    EXPECT_EQ(oDs.value(0, "SALDO").toDouble(), 0.0);
    EXPECT_EQ(oDs.value(0, "ID").toLongLong(), 0);
    // Running balance: +1000 from entry 1, then −200 from entry 2, giving 800.
    EXPECT_EQ(oDs.value(1, "SALDO").toDouble(), 1000.0);
    EXPECT_EQ(oDs.value(2, "SALDO").toDouble(), 800.0);

    // From a later date the earlier movements of the year are carried.
    ASSERT_TRUE(OSRV->DatasetExtracto(oDs, "5720000001", QDate(2024, 3, 1), QDate(2024, 12, 31)));
    ASSERT_EQ(oDs.rowCount(), 1);
    EXPECT_EQ(oDs.value(0, "FECHA").toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(oDs.value(0, "IMPORTE").toDouble(), 800.0);
    EXPECT_EQ(oDs.value(0, "SALDO").toDouble(), 800.0);

    // Never from last year: the customer starts 2024 at 0.
    ASSERT_TRUE(OSRV->DatasetExtracto(oDs, "4300000001", QDate(2024, 6, 1), QDate(2024, 12, 31)));
    EXPECT_EQ(oDs.value(0, "SALDO").toDouble(), 0.0);
}

TEST_F(BalancesTest, LedgerRunningBalanceIsExactToTheCentOverTenThousandLines)
{
    // Amounts whose binary forms do not add up exactly (0.10, 0.29, 1.15 ...).
    const double aImportes[] = {0.10, 0.29, 1.15, 0.07, 33.33, 0.01, 1234.56, 0.30};
    qint64 nCentimos = 0;
    QList<qint64> aEsperado;
    {
        // The 10,000 inserts are committed as one transaction.
        vsql::Transaction oTx(oCo.db());
        for (int i = 0; i < 10000; ++i) {
            const double n = aImportes[i % 8];
            const bool lHaber = (i % 3) == 0;
            linea(1000 + i, "1", QDate(2024, 1, 1).addDays(i / 30).toString("yyyy-MM-dd"), "5700000001", lHaber ? "H" : "D", n);
            // The expected running balance is kept in exact integer cents, one value per line, in
            // insertion order.
            nCentimos += (lHaber ? -1 : 1) * Importes::Centimos(n);
            aEsperado << nCentimos;
        }
        oTx.commit();
    }
    vsql::MemDataset oDs;
    ASSERT_TRUE(OSRV->DatasetExtracto(oDs, "5700000001", QDate(2024, 1, 1), QDate(2024, 12, 31)));
    // The opening row, the zero line of entry 4 (10-03) and the 10,000 lines.
    ASSERT_EQ(oDs.rowCount(), 10002);
    // Starts past the opening row. nFila runs ahead of i once the zero line has been passed.
    int nFila = 1;
    int nComprobadas = 0;
    qint64 nCero = 0;   // the zero line adds nothing wherever it falls
    for (int i = 0; i < 10000; ++i, ++nFila) {
        // The zero line of entry 4 falls among the 10 March lines (i from 2070 to 2099). Its
        // balance must equal the previous line's, or 0 if it came first, and it is then skipped.
        if (oDs.value(nFila, "ASIENTO").toLongLong() == 4) {
            EXPECT_EQ(oDs.value(nFila, "SALDO").toDouble(), i ? aEsperado.at(i - 1) / 100.0 : 0.0);
            ++nFila;
            ++nCero;
        }
        // Exact double equality only holds if the dataset's balance equals cents / 100.0 with no
        // accumulated drift. ASSERT stops at the first mismatching line.
        ASSERT_EQ(oDs.value(nFila, "SALDO").toDouble(), aEsperado.at(i) / 100.0) << "línea " << i;
        ++nComprobadas;
    }
    EXPECT_EQ(nComprobadas, 10000);
    EXPECT_EQ(nCero, 1);
    // And it agrees with the balance kept in Saldos.
    const qint64 nSaldos = oCo.db().scalar("SELECT round( ( sum( Debe ) - sum( Haber ) ) * 100 ) FROM Saldos WHERE Cuenta = '5700000001' AND Periodo = 2024").toLongLong();
    EXPECT_EQ(nSaldos, nCentimos);
}

TEST_F(BalancesTest, JournalDayNumbersEntriesAndBeepsWhenNoDayIsLeft)
{
    int nPitidos = 0;
    // SetPitido returns the previous hook, which is put back at the end. The lambda counts beeps.
    const auto bAnterior = SetPitido([&nPitidos] { ++nPitidos; });
    vsql::MemDataset oDs;
    QDate dFecha(2024, 3, 10);
    // Journal "1" on 10 March has entry 3 (two lines) and entry 4 (one line). DOCUM numbers the
    // entries within the day, 1, 1, 2, and the balance of 4000000001 is 50 − 50 = 0.
    ASSERT_TRUE(OSRV->DatasetDiario(oDs, dFecha, "1"));
    ASSERT_EQ(oDs.rowCount(), 3);
    EXPECT_EQ(oDs.value(0, "DOCUM").toLongLong(), 1);
    EXPECT_EQ(oDs.value(1, "DOCUM").toLongLong(), 1);
    EXPECT_EQ(oDs.value(2, "DOCUM").toLongLong(), 2);
    EXPECT_EQ(oDs.value(0, "NOMCTA").toString(), QStringLiteral("Proveedor uno"));
    EXPECT_EQ(oDs.value(0, "SALDOCTA").toDouble(), 0.0);
    EXPECT_EQ(oDs.value(2, "FECHA").toDate(), dFecha);

    // Direction 1 moves dFecha to the next day with lines in journal "1", which is 20 April with
    // entry 5. The date is passed by reference and updated.
    ASSERT_TRUE(OSRV->DatasetDiario(oDs, dFecha, "1", 1));
    EXPECT_EQ(dFecha, QDate(2024, 4, 20));
    EXPECT_EQ(oDs.value(0, "SALDOCTA").toDouble(), 0.10);
    EXPECT_EQ(nPitidos, 0);
    // The last day with lines: the date stays and a beep sounds.
    ASSERT_TRUE(OSRV->DatasetDiario(oDs, dFecha, "1", 1));
    EXPECT_EQ(dFecha, QDate(2024, 4, 20));
    EXPECT_EQ(oDs.rowCount(), 2);
    EXPECT_EQ(nPitidos, 1);
    // Journal "1" started in 2023 (the customer's line); back from there beeps too.
    dFecha = QDate(2023, 6, 1);
    EXPECT_TRUE(OSRV->DatasetDiario(oDs, dFecha, "1", -1));
    EXPECT_EQ(dFecha, QDate(2023, 6, 1));
    EXPECT_EQ(nPitidos, 2);
    SetPitido(bAnterior);
}

TEST_F(BalancesTest, JournalListingPagedGivesTheSameRowsAndDocumentNumbers)
{
    linea(7, "1", "2024-04-20", "5700000001", "D", 5.00);
    linea(7, "1", "2024-04-20", "4300000001", "H", 5.00);
    // A line without entry number is listed (as entry 0) and never lost between pages.
    oCo.db().run("INSERT INTO Apuntes (Diario, Fecha, Cuenta, Tipo, Importe) VALUES ('1', '2024-03-10', '5700000001', 'D', 1)");
    // Journal "1" over 2024 only, so entries 1 and 6 (other journals) and the 2023 line are out.
    // Rows are ordered by date, then entry, with the NULL entry first. DOCUM restarts each day: on
    // 10 March the entries NULL, 3 and 4 get 1, 2 and 3.
    const auto oList = OSRV->ListadoDiario(QDate(2024, 1, 1), QDate(2024, 12, 31), "1");
    ASSERT_TRUE(oList);
    QStringList aList;
    for (int i = 0; i < oList->rowCount(); ++i)
        aList << QStringLiteral("%1/%2/%3/%4").arg(oList->value(i, "FECHA").toDate().toString("yyyy-MM-dd"),
                                                    oList->value(i, "ASIENTO").toString(), oList->value(i, "CUENTA").toString(),
                                                    oList->value(i, "DOCUM").toString());
    EXPECT_EQ(aList, (QStringList{"2024-02-15/2/6000000001/1", "2024-02-15/2/5720000001/1", "2024-03-10/0/5700000001/1",
                                  "2024-03-10/3/4000000001/2", "2024-03-10/3/4000000001/2", "2024-03-10/4/5700000001/3",
                                  "2024-04-20/5/5720000002/1",
                                  "2024-04-20/5/9990000001/1", "2024-04-20/7/5700000001/2", "2024-04-20/7/4300000001/2"}));

    // Page sizes 1, 2, 4 and 100. The first fetch holds one page, capped at the 10 rows there are.
    // fetchAll must then bring the remaining pages with no row lost or repeated and the same DOCUM
    // numbers.
    for (int nPagina : {1, 2, 4, 100}) {
        // Called with null dates, it is expected to give exactly the 2024 list above.
        const auto oPag = OSRV->ListadoDiarioPaginado(QDate(), QDate(), "1", nPagina);
        ASSERT_TRUE(oPag);
        EXPECT_EQ(oPag->rowCount(), std::min(nPagina, 10));
        oPag->fetchAll();
        QStringList aPag;
        for (int i = 0; i < oPag->rowCount(); ++i)
            aPag << QStringLiteral("%1/%2/%3/%4").arg(oPag->value(i, "Fecha").toString(), oPag->value(i, "Asiento").toString(),
                                                       oPag->value(i, "Cuenta").toString(), oPag->value(i, "Docum").toString());
        EXPECT_EQ(aPag, aList) << nPagina;
    }
}

TEST_F(BalancesTest, AnalyticSearchBindsEveryCriterion)
{
    // Entry 20 is the only one on journal "M" and has colour 3. Its concept contains an
    // apostrophe.
    linea(20, "M", "2024-05-31", "6000000001", "D", 75.00, "Amortización de O'Brien", 3);
    linea(20, "M", "2024-05-31", "5720000001", "H", 75.00, "Amortización", 3);
    linea(21, "1", "2024-06-01", "4300000001", "D", 50.00, "Factura 50% dto", 0);
    // 'Obra''s' is SQL quoting for Obra's. Entry 20 carries both labels.
    oCo.db().run("INSERT INTO ApuntesEtiquetas (Asiento, Etiqueta) VALUES (20, 'Obra'), (20, 'Obra''s'), (21, 'Obra')");

    struct Case {
        const char* cQue;
        QString cDesde, cHasta;
        double nImpDesde, nImpHasta;
        int nTipo, nDiario;
        QStringList aEtiquetas;
        QString cTexto;
        int nColor;
        QStringList aIds;   // "asiento:cuenta"
    };
    // nTipo 1 keeps debits and 2 keeps credits, as the exact-amount and quoted-label cases show.
    // nImpHasta 0 leaves no upper limit, so 50 means "50 or more". Rows come ordered by date. The
    // lower bound "' OR 1=1 --" starts with a quote, which sorts before every digit, so it matches
    // all 14 lines of 2024. Text is matched without regard to case, and '%' and '_' are taken
    // literally; no concept contains '_'.
    const QList<Case> aCases = {
        {"diario 12 = amortización", "", "", 0, 0, 0, 12, {}, "", 0, {"20:6000000001", "20:5720000001"}},
        {"color 3", "", "", 0, 0, 0, 0, {}, "", 3, {"20:6000000001", "20:5720000001"}},
        {"desde sin hasta", "6000000000", "", 0, 0, 0, 0, {}, "", 0, {"2:6000000001", "5:9990000001", "20:6000000001", "6:6000000001"}},
        {"importe 50 sin hasta", "", "", 50, 0, 0, 0, {}, "", 0,
         {"1:5720000001", "1:1000000001", "2:6000000001", "2:5720000001", "3:4000000001", "3:4000000001", "20:6000000001",
          "20:5720000001", "21:4300000001", "6:1290000001", "6:6000000001"}},
        {"importe exacto", "", "", 50, 50, 1, 0, {}, "", 0, {"3:4000000001", "21:4300000001"}},
        {"texto con comilla", "", "", 0, 0, 0, 0, {}, "o'brien", 0, {"20:6000000001"}},
        {"texto con %", "", "", 0, 0, 0, 0, {}, "50%", 0, {"21:4300000001"}},
        {"texto comodín literal", "", "", 0, 0, 0, 0, {}, "_", 0, {}},
        {"etiquetas una vez por línea", "", "", 0, 0, 0, 0, {"Obra", "Obra's"}, "", 0,
         {"20:6000000001", "20:5720000001", "21:4300000001"}},
        {"etiqueta con comilla", "", "", 0, 0, 2, 0, {"Obra's"}, "", 0, {"20:5720000001"}},
        {"inyección en cuenta", "' OR 1=1 --", "", 0, 0, 0, 0, {}, "", 0,
         {"1:5720000001", "1:1000000001", "2:6000000001", "2:5720000001", "3:4000000001", "3:4000000001", "4:5700000001",
          "5:5720000002", "5:9990000001", "20:6000000001", "20:5720000001", "21:4300000001", "6:1290000001", "6:6000000001"}},
    };
    for (const Case& c : aCases) {
        vsql::MemDataset oDs;
        const bool lHay = OSRV->DatasetAnalitica(oDs, c.cDesde, c.cHasta, QDate(2024, 1, 1), QDate(2024, 12, 31), c.nImpDesde,
                                                 c.nImpHasta, c.nTipo, c.nDiario, c.aEtiquetas, c.cTexto, c.nColor);
        QStringList aIds;
        for (int i = 0; i < oDs.rowCount(); ++i)
            aIds << oDs.value(i, "ASIENTO").toString() + ":" + oDs.value(i, "CUENTA").toString();
        // The return value must be true exactly when rows were found.
        EXPECT_EQ(lHay, !c.aIds.isEmpty()) << c.cQue;
        EXPECT_EQ(aIds, c.aIds) << c.cQue;
    }
    // Nothing was changed by any of the searches.
    EXPECT_EQ(oCo.db().scalar("SELECT count(*) FROM Apuntes").toInt(), 15);
}

TEST_F(BalancesTest, PortfolioFinancialGroupsStayInsideTheDateRange)
{
    cuenta("5200000001", "Préstamo");
    linea(30, "1", "2024-02-01", "4000000001", "H", 10.00);
    // Its date, 2023, is outside the range requested below.
    linea(31, "1", "2023-02-01", "5200000001", "H", 20.00);   // out of the range
    linea(32, "1", "2024-02-01", "5200000001", "H", 30.00);
    const auto oList = OSRV->ListadoCartera(4, 1, QDate(), QDate(), QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_TRUE(oList);
    QStringList aAsientos;
    for (int i = 0; i < oList->rowCount(); ++i)
        aAsientos << oList->value(i, "Asiento").toString();
    // Only which entries appear is checked, so the list is sorted to ignore row order. Entry 3
    // appears twice because both of its lines are on 4000000001.
    aAsientos.sort();
    EXPECT_EQ(aAsientos, (QStringList{"3", "3", "30", "32"}));

    vsql::MemDataset oDs;
    ASSERT_TRUE(OSRV->DatasetCartera(oDs, 2, QDate(2024, 1, 1), QDate(2024, 12, 31), QDate(), QDate(), false, 0, 0, true));
    QStringList aCartera;
    for (int i = 0; i < oDs.rowCount(); ++i)
        aCartera << oDs.value(i, "Asiento").toString() + ":" + oDs.value(i, "Cuenta").toString();
    // Only credit lines appear here, entry 3 once through its H line, ordered by date: entries 30
    // and 32 (1 February) come before entry 3 (10 March).
    EXPECT_EQ(aCartera, (QStringList{"30:4000000001", "32:5200000001", "3:4000000001"}));
}

TEST_F(BalancesTest, UnknownLayoutTableIsRefusedAndReported)
{
    TScopedRecordingPresenter oRec;
    vsql::MemDataset oDs;
    // A layout table name carrying SQL must be refused with one message. Apuntes must still exist
    // afterwards.
    EXPECT_FALSE(OSRV->DatasetBalSituacion(oDs, "BalancePyme; DROP TABLE Apuntes"));
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_TRUE(oRec->aShown.at(0).cText.contains("No existe la tabla BalancePyme; DROP TABLE Apuntes"))
        << oRec->aShown.at(0).cText.toStdString();
    EXPECT_TRUE(oCo.db().tableExists("Apuntes"));
    // The company's own layout loads, in row-number order (in place of the shipped one).
    oCo.db().run("DELETE FROM PygPyme");
    oCo.db().run("INSERT INTO PygPyme (Codigo, Id, Calculo, Descrip, Cuentas) VALUES ('10', 'B', '1', 'Total', 'A'), ('9', 'A', '0', 'Ventas', '700')");
    EXPECT_TRUE(OSRV->DatasetPyG(oDs));
    ASSERT_EQ(oDs.rowCount(), 2);
    EXPECT_EQ(oDs.value(0, "CODIGO").toLongLong(), 9);
    EXPECT_EQ(oDs.value(1, "ID").toString(), QStringLiteral("B"));
    // No line touches account 700, so the amount is 0.
    EXPECT_EQ(oDs.value(1, "IMPACT").toDouble(), 0.0);
}

TEST_F(BalancesTest, SessionListsThisUsersNewEntriesAndNumbersThem)
{
    // Lines of entries above nUltAsiento that are written by this user form the session. SetUp's
    // entries 1 to 6 and 90 fall below it.
    OSRV->nUltAsiento = 100;
    linea(101, "1", "2024-05-01", "5720000001", "D", 1.00);
    linea(101, "1", "2024-05-01", "4300000001", "H", 1.00);
    linea(102, "1", "2024-05-01", "5720000001", "D", 2.00);   // same date and side: next number
    linea(102, "1", "2024-05-01", "4300000001", "H", 2.00);
    linea(103, "1", "2024-05-01", "4300000001", "H", 3.00);   // another side: back to 1
    linea(103, "1", "2024-05-01", "5720000001", "D", 3.00);
    linea(104, "2", "2024-05-02", "5720000001", "D", 4.00);   // another date: back to 1
    linea(104, "2", "2024-05-02", "4300000001", "H", 4.00);
    // A line written under another user, which the session must leave out.
    oCo.db().run("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Tipo, Importe, Username) "
                 "VALUES (105, '1', '2024-05-02', '5720000001', 'D', 9, 'OTRO')");
    vsql::MemDataset oDs;
    ASSERT_TRUE(OSRV->DatasetSesion(oDs));
    QStringList a;
    for (int i = 0; i < oDs.rowCount(); ++i)
        a << oDs.value(i, "ASIENTO").toString() + ":" + oDs.value(i, "DOCUM").toString();
    // The numbers follow the rules in the comments above: the same date and side continue the
    // count, and another side or another date restarts it at 1.
    EXPECT_EQ(a, (QStringList{"101:1", "101:1", "102:2", "102:2", "103:1", "103:1", "104:1", "104:1"}));
    EXPECT_EQ(oDs.value(0, "CUENTA").toString(), QStringLiteral("5720000001"));
    EXPECT_EQ(oDs.value(0, "NOMCTA").toString(), QStringLiteral("Banco uno"));
    // Current balance of the bank in every year kept: 1000 - 200 + 1 + 2 + 3 + 4 + 9.
    EXPECT_EQ(oDs.value(0, "SALDOCTA").toDouble(), 819.0);
}

TEST_F(BalancesTest, LinesToMatchOnlyOnAccountsStillOpen)
{
    cuenta("4300000002", "Cliente dos");
    cuenta("4300000003", "Cliente tres");
    linea(40, "1", "2024-05-01", "4300000002", "D", 75.00);
    linea(41, "1", "2024-05-02", "4300000003", "D", 75.00);
    // Client three then nets to zero and is no longer open.
    linea(42, "1", "2024-05-03", "4300000003", "H", 75.00);   // settles client three
    // 75.001 is equal to 75.00 at the cent, so this line matches too.
    linea(43, "1", "2024-05-04", "4300000002", "D", 75.001);  // the same amount at the cent
    // Looks for lines of 75 on the debit side in accounts starting "43". Each result pairs
    // something with the account code in second. 4300000001 has no 75 line, and client three is
    // settled.
    const auto a = OSRV->BuscaCuentaParaPunteo("43", 75.00, "D");
    QStringList aCuentas;
    for (const auto& o : a)
        aCuentas << o.second;
    EXPECT_EQ(aCuentas, (QStringList{"4300000002", "4300000002"}));
    // A date of 30 April finds nothing. With 1 May and the full account code, only the line of
    // that day is found.
    EXPECT_TRUE(OSRV->BuscaCuentaParaPunteo("43", 75.00, "D", QDate(2024, 4, 30)).isEmpty());
    EXPECT_EQ(OSRV->BuscaCuentaParaPunteo("4300000002", 75.00, "D", QDate(2024, 5, 1)).size(), 1);
}

TEST_F(BalancesTest, EveryOtherDatasetReadsItsRowsWithoutAnError)
{
    TScopedRecordingPresenter oRec;
    oCo.db().run("INSERT INTO Terceros (Codigo, Nombre, Cif) VALUES (7, 'Proveedor Siete', 'B12345678')");
    // Bases 0.1 + 0.2 = 0.3 and quotas 0.021 + 0.042 + 0.01 = 0.073, which is 0.07 at the cent.
    // The total is 0.373, which is 0.37. VAT code 0 is left out of the joined codes.
    oCo.db().run("INSERT INTO Facturas (Asiento, Tipo, Fecha, NumDoc, Sujeto, CtaSujeto, CodIva1, CodIva2, CodIva3, Base1, Base2, "
                 "Iva1, Iva2, Rec1) VALUES (2, 'S', '2024-02-15', 'F-1', 7, '4000000001', 1, 3, 0, 0.1, 0.2, 0.021, 0.042, 0.01)");
    oCo.db().run("INSERT INTO Notas (AsientoID, Nota) VALUES (2, 'Nota')");
    oCo.db().run("INSERT INTO Remesas (Operacion, Fecha) VALUES (1, '2024-03-01'), (1, '2023-03-01'), (2, '2024-03-01')");
    // Gives entry 3's credit line a state and a due date, so the portfolio reads below have a row.
    oCo.db().run("UPDATE Apuntes SET EstadoID = 6, FecVencim = '2024-03-15' WHERE Asiento = 3 AND Tipo = 'H'");
    oCo.db().run("DELETE FROM ActivosTipo");  // only the type made here
    oCo.db().run("INSERT INTO ActivosTipo (ActivoID, Nombre) VALUES (1, 'Mobiliario')");
    oCo.db().run("INSERT INTO Activos (ID, Nombre, Tipo, FechaCompra, ValorCompra) VALUES (1, 'Mesa', 1, '2024-01-10', 1000), "
                 "(2, 'Silla', 1, '2024-01-10', 100)");
    oCo.db().run("UPDATE Activos SET FechaBaja = '2024-06-01' WHERE ID = 2");
    // Two depreciation rows for asset 1. The listing below expects only the 97.5 of 2024, not
    // 197.5.
    oCo.db().run("INSERT INTO ActivosApuntes (Activo, Periodo, Importe, Dias, Asiento) VALUES (1, 2025, 100, 365, 0), (1, 2024, 97.5, 356, 6)");

    vsql::MemDataset oDs;
    // Invoice book: the sums to the cent, the VAT codes joined, the note clip and the colour.
    ASSERT_TRUE(OSRV->DatasetFacturas(oDs, "S"));
    ASSERT_EQ(oDs.rowCount(), 1);
    EXPECT_EQ(oDs.value(0, "NOMBRE").toString(), QStringLiteral("Proveedor Siete"));
    EXPECT_EQ(oDs.value(0, "BASE").toDouble(), 0.3);
    EXPECT_EQ(oDs.value(0, "CUOTAS").toDouble(), 0.07);
    EXPECT_EQ(oDs.value(0, "TOTALFAC").toDouble(), 0.37);
    EXPECT_EQ(oDs.value(0, "CODIVAS").toString(), QStringLiteral("1,3"));
    // CLIP counts the note attached to entry 2.
    EXPECT_EQ(oDs.value(0, "CLIP").toLongLong(), 1);
    EXPECT_FALSE(OSRV->DatasetFacturas(oDs, "R"));
    EXPECT_TRUE(OSRV->DatasetFactura(2)->rowCount() == 1);

    // Lines by id, ordered by date.
    const QList<qint64> aIds{oCo.db().scalar("SELECT Id FROM Apuntes WHERE Asiento = 5 AND Tipo = 'D'").toLongLong(),
                             oCo.db().scalar("SELECT Id FROM Apuntes WHERE Asiento = 2 AND Tipo = 'D'").toLongLong()};
    ASSERT_TRUE(OSRV->DatasetPorListaIds(oDs, aIds));
    ASSERT_EQ(oDs.rowCount(), 2);
    EXPECT_EQ(oDs.value(0, "ID").toLongLong(), aIds.at(1));
    EXPECT_EQ(oDs.value(0, "CUENTA").toString(), QStringLiteral("6000000001"));
    EXPECT_EQ(oDs.value(1, "SALDOCTA").toDouble(), 0.10);
    // An empty id list gives false.
    EXPECT_FALSE(OSRV->DatasetPorListaIds(oDs, {}));

    // Reconciliation: open lines of an amount on accounts 4..., by side.
    ASSERT_TRUE(OSRV->DatasetConcImporte(oDs, 50.0, "H"));
    ASSERT_EQ(oDs.rowCount(), 1);
    EXPECT_EQ(oDs.value(0, "CUENTA").toString(), QStringLiteral("4000000001"));
    EXPECT_FALSE(oDs.value(0, "PUNTEO").toBool());
    EXPECT_EQ(oDs.value(0, "IMPORTE2").toDouble(), 50.0);
    ASSERT_TRUE(OSRV->DatasetConcCuenta(oDs, "", "H"));
    EXPECT_EQ(oDs.rowCount(), 1);
    // Marks both lines of entry 3 as matched. The debit then only shows up when the fourth
    // argument asks for matched lines as well.
    oCo.db().run("UPDATE Apuntes SET Punteo = 1 WHERE Asiento = 3");
    EXPECT_FALSE(OSRV->DatasetConcCuenta(oDs, "4000000001", "D"));
    ASSERT_TRUE(OSRV->DatasetConcCuenta(oDs, "4000000001", "D", true));
    EXPECT_TRUE(oDs.value(0, "PUNTEO2").toBool());

    // Masters and the rest.
    ASSERT_TRUE(OSRV->DatasetCuentas(oDs));
    EXPECT_EQ(oDs.columnCount(), 3);
    EXPECT_EQ(oDs.rowCount(), oCo.db().scalar("SELECT count(*) FROM Cuentas").toInt());
    ASSERT_TRUE(OSRV->DatasetTerceros(oDs));
    EXPECT_EQ(oDs.value(0, "Cif").toString(), QStringLiteral("B12345678"));
    EXPECT_EQ(oDs.columnCount(), oCo.db().columnsOf("Terceros").size());

    ASSERT_TRUE(OSRV->DatasetCartera(oDs, 2));
    EXPECT_EQ(oDs.columnName(2), QStringLiteral("Nombre"));
    EXPECT_EQ(oDs.columnName(9), QStringLiteral("FPagoId"));
    EXPECT_EQ(oDs.value(0, "Nombre").toString(), QStringLiteral("Proveedor uno"));
    ASSERT_TRUE(OSRV->DatasetCarteraFusion(oDs, "4000000001"));
    ASSERT_EQ(oDs.rowCount(), 1);
    EXPECT_EQ(oDs.value(0, "ESTADO").toLongLong(), 1);
    // Operation 1 has two remittances that differ only in year, and one row is expected.
    ASSERT_TRUE(OSRV->DatasetRemesa(oDs, 1));
    EXPECT_EQ(oDs.rowCount(), 1);
    EXPECT_EQ(OSRV->DatasetRemesa(2)->rowCount(), 1);

    ASSERT_TRUE(OSRV->DatasetActivosDetalle(oDs, 1));
    ASSERT_EQ(oDs.rowCount(), 2);
    EXPECT_EQ(oDs.value(0, "PERIODO").toLongLong(), 2024);
    const auto oActivos = OSRV->ListadoActivos();
    ASSERT_TRUE(oActivos);
    // Silla has a FechaBaja, so only Mesa is listed.
    ASSERT_EQ(oActivos->rowCount(), 1);   // the one taken out of service is left out
    EXPECT_EQ(oActivos->value(0, "Amortizado").toDouble(), 97.5);
    EXPECT_EQ(OSRV->DatasetActivosTipo()->rowCount(), 1);

    const auto oFormas = OSRV->ListadoFormasDePago();
    ASSERT_TRUE(oFormas);
    EXPECT_EQ(oFormas->rowCount(), oCo.db().scalar("SELECT count(*) FROM FormasDePago AS FP INNER JOIN TipoEfectos AS TE "
                                                   "ON FP.TipoEfectoID = TE.TipoEfectoID").toInt());
    QList<bool> aCursor;
    // The hook records each busy-cursor change. The previous hook is put back right after the
    // call.
    const auto bCursorAntes = TCursorOcupado::SetHook([&aCursor](bool l) { aCursor << l; });
    const auto oExtractos = OSRV->ListadoExtracto("5720000000", "5729999999");
    TCursorOcupado::SetHook(bCursorAntes);
    ASSERT_TRUE(oExtractos);
    QStringList aCuentas;
    for (int i = 0; i < oExtractos->rowCount(); ++i)
        aCuentas << oExtractos->value(i, "Cuenta").toString();
    // The two 5720000001 lines (entries 1 and 2) and the one 5720000002 line, in account order.
    EXPECT_EQ(aCuentas, (QStringList{"5720000001", "5720000001", "5720000002"}));
    EXPECT_EQ(aCursor, (QList<bool>{true, false}));   // the busy cursor came and went with the listing

    // None of these reads may have shown a message.
    EXPECT_TRUE(oRec->aShown.isEmpty()) << oRec->aShown.value(0).cText.toStdString();
}

TEST(BalancesSinEmpresa, EveryReadFailsWithOneMessageAndNoRows)
{
    TTestCompany::TOptions oOpt;
    // The company is built but not opened, so every read below is expected to fail.
    oOpt.lOpen = false;
    TTestCompany oCo(oOpt);
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TScopedRecordingPresenter oRec;
    EXPECT_EQ(OSRV->BalComprobacion(2024), nullptr);
    EXPECT_EQ(OSRV->BalSumas(2024), nullptr);
    EXPECT_EQ(OSRV->ListadoDiarioPaginado(), nullptr);
    vsql::MemDataset oDs;
    QDate dFecha(2024, 1, 1);
    EXPECT_FALSE(OSRV->DatasetDiario(oDs, dFecha));
    EXPECT_TRUE(oDs.isEmpty());
    // BalSumas stops at its trial balance: one message per call.
    ASSERT_EQ(oRec->aShown.size(), 4);
    for (const auto& o : oRec->aShown)
        EXPECT_TRUE(o.cText.contains(QStringLiteral("No hay ninguna empresa abierta"))) << o.cText.toStdString();
}

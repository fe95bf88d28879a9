// Year-end on the services object: regularisation, closing and their undo,
// on small books made in each test.
#include <gtest/gtest.h>
#include <QDate>
#include "journal/TAsientoContable.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "tests/invoices/FacturaFixture.h"
#include "tests/statements/EstadosFixture.h"
#include "tests/support/TTestCompany.h"


namespace {

// The result account used by every regularisation in these tests, except the one that checks a
// nonexistent account.
const QString kResultado = QStringLiteral("1290000000");
const QString kTextoRegul = QStringLiteral("Regularización del ejercicio");

struct CierreTest : ::testing::Test {
    TTestCompany oCo;
    TScopedRecordingPresenter oRec;

    TMyDataSource& db() { return oCo.db(); }

    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        // Every account is inserted with type 'D', whatever group it belongs to; INSERT OR REPLACE
        // overwrites any the company already has.
        for (const auto& [c, n] : QList<QPair<QString, QString>>{
                 {"1000000001", "Capital"}, {"5720000001", "Banco"}, {"6000000001", "Compras"},
                 {"6080000001", "Devoluciones de compras"}, {"6290000001", "Otros servicios"}, {"7000000001", "Ventas"},
                 {"4300000001", "Cliente"}, {"5700000001", "Caja"}})
            db().run("INSERT OR REPLACE INTO Cuentas (Codigo, Nombre, Tipo) VALUES (?, ?, 'D')", {c, n});
    }

    qint64 asiento(const QString& cDiario, const QDate& dFecha, const QStringList& aLineas)
    {
        // Posts through the shared helper, so entries are saved as the program saves them.
        return est::GrabaAsiento(cDiario, dFecha, aLineas);
    }

    // The lines of one journal in the year, "cuenta D|H importe" in order of entry and line.
    QStringList lineas(const QString& cDiario, int nAnio)
    {
        QStringList a;
        // printf('%.2f') always gives two decimals, so 1000 reads "1000.00". Ordering by Asiento
        // and then ID keeps lines in entry order and line order within each entry.
        for (const QVariantList& r : db().queryArray(
                 "SELECT Cuenta, Tipo, printf('%.2f', Importe) FROM Apuntes WHERE Diario = ? AND substr(Fecha, 1, 4) = ? "
                 "ORDER BY Asiento, ID",
                 {cDiario, QString::number(nAnio)}))
            a << r.value(0).toString() + ' ' + r.value(1).toString() + ' ' + r.value(2).toString();
        return a;
    }

    // Runs a one-value query and returns it as an integer, for counts.
    qint64 n(const QString& cSql, const QVariantList& aArgs = {}) { return db().scalar(cSql, aArgs).toLongLong(); }

    QString config(const char* c)
    {
        // Keeps at most ten characters, the length of a YYYY-MM-DD date, so date columns compare
        // as plain dates and Periodo stays as it is.
        return db().scalar(QStringLiteral("SELECT %1 FROM Config").arg(QLatin1String(c))).toString().left(10);
    }
};

TEST_F(CierreTest, RegularizaLlevaGastosEIngresosAResultadosConElSignoQueLosSalda)
{
    asiento("1", {2024, 3, 1}, {"6000000001 D 1000", "5720000001 H 1000"});
    asiento("1", {2024, 4, 1}, {"5720000001 D 1500", "7000000001 H 1500"});
    // A purchase return with its usual credit balance: the regularisation debits it.
    asiento("1", {2024, 5, 1}, {"5720000001 D 40", "6080000001 H 40"});
    // Lines that cancel out leave nothing to regularise.
    asiento("1", {2024, 6, 1}, {"6290000001 D 33.37", "6290000001 D 66.73", "5720000001 H 100.10"});
    asiento("1", {2024, 6, 2}, {"5720000001 D 100.10", "6290000001 H 100.10"});

    // Each group 6 and 7 account with a balance is reversed, in account order, and the difference
    // goes to 129. Sales 1500 plus the return 40, less purchases 1000, gives 540 on the credit
    // side. Account 6290 nets 33.37 + 66.73 − 100.10 − ... to 0, so it gets no line.
    ASSERT_TRUE(OSRV->Regulariza({2024, 12, 31}, kResultado, kTextoRegul)) << OSRV->cErrorMsg.toStdString();
    EXPECT_EQ(lineas("R", 2024), (QStringList{"6000000001 H 1000.00", "6080000001 D 40.00", "7000000001 D 1500.00",
                                              "1290000000 H 540.00"}));
    EXPECT_EQ(n("SELECT COUNT(*) FROM Apuntes WHERE Diario = 'R' AND Fecha = '2024-12-31' AND Concepto = ?", {kTextoRegul}), 4);
    // A regularisation that succeeds shows no message.
    EXPECT_TRUE(oRec->aShown.isEmpty());

    // A loss goes to the debit of the result account.
    ASSERT_TRUE(OSRV->AnulaRegul());
    // Undoing removes every R line of the year, so the next regularisation starts clean.
    EXPECT_EQ(lineas("R", 2024), QStringList());
    asiento("1", {2024, 7, 1}, {"6000000001 D 2000", "5720000001 H 2000"});
    ASSERT_TRUE(OSRV->Regulariza({2024, 12, 31}, kResultado, kTextoRegul));
    // With another 2000 of purchases, 1540 − 3000 = −1460, so the result lands on the debit side.
    EXPECT_EQ(lineas("R", 2024).last(), QStringLiteral("1290000000 D 1460.00"));
}

TEST_F(CierreTest, UnaSegundaRegularizacionSeRechazaSinTocarNada)
{
    asiento("1", {2024, 3, 1}, {"6000000001 D 1000", "5720000001 H 1000"});
    ASSERT_TRUE(OSRV->Regulariza({2024, 12, 31}, kResultado, kTextoRegul));
    // Snapshots of the R lines and of the total line count, so the rejected second run can be
    // shown to change nothing.
    const QStringList aAntes = lineas("R", 2024);
    const qint64 nLineas = n("SELECT COUNT(*) FROM Apuntes");

    EXPECT_FALSE(OSRV->Regulariza({2024, 12, 31}, kResultado, kTextoRegul));
    EXPECT_EQ(lineas("R", 2024), aAntes);
    EXPECT_EQ(n("SELECT COUNT(*) FROM Apuntes"), nLineas);
    // A rejected run shows exactly one message, under the regularisation title.
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cTitle, QStringLiteral("Regularización contable"));
    EXPECT_TRUE(oRec->aShown[0].cText.contains(
        QStringLiteral("Ya existe una regularización en el ejercicio activo. Anúlela antes de volver a regularizar.")));
}

TEST_F(CierreTest, CierraSaldaCadaCuentaYAbreElAnioSiguienteConLineasPunteadas)
{
    asiento("1", {2024, 1, 10}, {"5720000001 D 5000", "1000000001 H 5000"});
    asiento("1", {2024, 2, 10}, {"4300000001 D 121.45", "5720000001 H 121.45"});
    // Balance 0: neither a closing nor an opening line.
    asiento("1", {2024, 3, 10}, {"5700000001 D 10.01", "5720000001 H 10.01"});
    asiento("1", {2024, 3, 11}, {"5720000001 D 10.01", "5700000001 H 10.01"});

    ASSERT_TRUE(OSRV->Cierra(QStringLiteral("Cierre del ejercicio"), QStringLiteral("Apertura del ejercicio")))
        << OSRV->cErrorMsg.toStdString();
    // Closing balances are reversed in account order. The bank is 5000 − 121.45 − 10.01 + 10.01 =
    // 4878.55 on the debit side, so its closing line is on the credit side. Account 5700 nets to
    // zero and is skipped.
    EXPECT_EQ(lineas("C", 2024), (QStringList{"1000000001 D 5000.00", "4300000001 H 121.45", "5720000001 H 4878.55"}));
    // The opening on 1 January of the next year repeats each balance on its original side.
    EXPECT_EQ(lineas("A", 2025), (QStringList{"1000000001 H 5000.00", "4300000001 D 121.45", "5720000001 D 4878.55"}));
    // No closing or opening line is left with Punteo 0, so all of them are ticked.
    EXPECT_EQ(n("SELECT COUNT(*) FROM Apuntes WHERE Diario IN ('A', 'C') AND Punteo = 0"), 0);
    EXPECT_EQ(n("SELECT COUNT(*) FROM Apuntes WHERE Diario = 'C' AND Fecha = '2024-12-31' AND Concepto = 'Cierre del ejercicio'"), 3);
    EXPECT_EQ(n("SELECT COUNT(*) FROM Apuntes WHERE Diario = 'A' AND Fecha = '2025-01-01' AND Concepto = 'Apertura del ejercicio'"), 3);
    // The active year, the Config row's year and date range, and the earliest allowed date all
    // move on to 2025.
    EXPECT_EQ(OSRV->Periodo(), 2025);
    EXPECT_EQ(config("Periodo"), QStringLiteral("2025"));
    EXPECT_EQ(config("FecRangoIni"), QStringLiteral("2025-01-01"));
    EXPECT_EQ(config("FecRangoFin"), QStringLiteral("2025-12-31"));
    EXPECT_EQ(OSRV->FechaMin(), QDate(2025, 1, 1));
    EXPECT_TRUE(oRec->aShown.isEmpty());
}

TEST_F(CierreTest, UnFalloAlGrabarLaAperturaNoDejaNingunAsientoNiCambiaElAnio)
{
    asiento("1", {2024, 1, 10}, {"5720000001 D 5000", "1000000001 H 5000"});
    // The trigger aborts any insert into journal A, so the closing fails only at the opening step.
    db().run("CREATE TRIGGER TR_Prueba BEFORE INSERT ON Apuntes WHEN NEW.Diario = 'A' "
             "BEGIN SELECT RAISE(ABORT, 'apertura rechazada'); END");
    const qint64 nLineas = n("SELECT COUNT(*) FROM Apuntes");
    const qint64 nSiguiente = OSRV->GetSiguienteAsiento();

    EXPECT_FALSE(OSRV->Cierra(QStringLiteral("Cierre"), QStringLiteral("Apertura")));
    // The line count is unchanged, so the closing lines written before the failure are undone as
    // well.
    EXPECT_EQ(n("SELECT COUNT(*) FROM Apuntes"), nLineas);
    EXPECT_EQ(n("SELECT COUNT(*) FROM Saldos WHERE Diario IN ('A', 'C')"), 0);
    EXPECT_EQ(OSRV->Periodo(), 2024);
    EXPECT_EQ(config("Periodo"), QStringLiteral("2024"));
    EXPECT_EQ(config("FecRangoFin"), QStringLiteral("2024-12-31"));
    // The next entry number is unchanged too, so a failed closing uses up no numbers.
    EXPECT_EQ(OSRV->GetSiguienteAsiento(), nSiguiente);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cTitle, QStringLiteral("Cierre contable"));
    // The message names the failing step and carries the database's own error text.
    EXPECT_TRUE(oRec->aShown[0].cText.contains(QStringLiteral("Grabación de asiento de apertura")));
    EXPECT_TRUE(oRec->aShown[0].cText.contains(QStringLiteral("apertura rechazada")));

    // Once the cause is gone the same closing goes through.
    db().run("DROP TRIGGER TR_Prueba");
    EXPECT_TRUE(OSRV->Cierra(QStringLiteral("Cierre"), QStringLiteral("Apertura")));
    EXPECT_EQ(OSRV->Periodo(), 2025);
}

TEST_F(CierreTest, UnFalloEnCualquierOperacionDejaLosLibrosComoEstaban)
{
    asiento("1", {2024, 1, 10}, {"5720000001 D 5000", "1000000001 H 5000"});
    asiento("1", {2024, 3, 1}, {"6000000001 D 1000", "5720000001 H 1000"});
    // Snapshots journal lines, balances and the Config year, range and entry counter, so a failed
    // operation can be compared against them whole.
    auto foto = [&] {
        return QList<QList<QVariantList>>{db().queryArray("SELECT * FROM Apuntes ORDER BY ID"),
                                          db().queryArray("SELECT * FROM Saldos ORDER BY Cuenta, Periodo, Mes, Diario"),
                                          db().queryArray("SELECT Periodo, FecRangoIni, FecRangoFin, AsientoID FROM Config")};
    };
    // A result account that does not exist: the entry is refused whole.
    QList<QList<QVariantList>> aAntes = foto();
    EXPECT_FALSE(OSRV->Regulariza({2024, 12, 31}, QStringLiteral("1299999999"), kTextoRegul));
    EXPECT_EQ(foto(), aAntes);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cTitle, QStringLiteral("Regularización contable"));
    // The message names the account that is missing.
    EXPECT_TRUE(oRec->aShown[0].cText.contains(QStringLiteral("Cuenta inexistente: 1299999999")));

    // The undo of a closing that cannot delete the opening keeps the year closed.
    ASSERT_TRUE(OSRV->Regulariza({2024, 12, 31}, kResultado, kTextoRegul));
    ASSERT_TRUE(OSRV->Cierra(QStringLiteral("Cierre"), QStringLiteral("Apertura")));
    // Blocks deleting opening lines, so AnulaCierre fails after the closing has gone through.
    db().run("CREATE TRIGGER TR_Prueba BEFORE DELETE ON Apuntes WHEN OLD.Diario = 'A' "
             "BEGIN SELECT RAISE(ABORT, 'borrado rechazado'); END");
    aAntes = foto();
    oRec->aShown.clear();
    EXPECT_FALSE(OSRV->AnulaCierre());
    EXPECT_EQ(foto(), aAntes);
    // The year stays at 2025 because the undo was rolled back.
    EXPECT_EQ(OSRV->Periodo(), 2025);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cTitle, QStringLiteral("Anulación cierre"));
    EXPECT_TRUE(oRec->aShown[0].cText.contains(QStringLiteral("borrado rechazado")));
}

TEST_F(CierreTest, UnaEmpresaConMasDeMilCuentasConSaldoCierraYReabreTodas)
{
    // More accounts than one statement can bind values for.
    vsql::Transaction oTx(db());
    for (int i = 1; i <= 1200; ++i) {
        // "44" followed by i padded to eight digits gives ten-digit codes from 4400000001 to
        // 4400001200. Each gets a debit of 10 plus i hundredths, so 10.01 up to 22.00.
        const QString c = QStringLiteral("44%1").arg(i, 8, 10, QLatin1Char('0'));
        db().run("INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES (?, ?, 'D')", {c, QStringLiteral("Deudor %1").arg(i)});
        db().run("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe, Username) "
                 "VALUES (1, '1', '2024-05-01', ?, 'Venta', 'D', ?, 'TEST')",
                 {c, 10.0 + i / 100.0});
    }
    // The subquery runs before this row exists, so it sums only the 1200 debits: 12000 +
    // 720600/100 = 19206.00. That balances the entry and puts the capital account on the credit
    // side.
    db().run("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe, Username) "
             "VALUES (1, '1', '2024-05-01', '1000000001', 'Ventas', 'H', (SELECT round(sum(Importe), 2) FROM Apuntes), 'TEST')");
    oTx.commit();
    ASSERT_TRUE(OSRV->Cierra(QStringLiteral("Cierre"), QStringLiteral("Apertura"))) << OSRV->cErrorMsg.toStdString();
    // Each of the 1200 debtors plus the capital account gives one closing line and one opening
    // line.
    EXPECT_EQ(n("SELECT COUNT(*) FROM Apuntes WHERE Diario = 'C'"), 1201);
    EXPECT_EQ(n("SELECT COUNT(*) FROM Apuntes WHERE Diario = 'A'"), 1201);
    EXPECT_EQ(OSRV->Periodo(), 2025);
}

TEST_F(CierreTest, AnularUnCierreQueNoExisteSeRechazaYConservaLaAperturaDelUsuario)
{
    // A first year opened by hand: its "A" entry is the user's own.
    asiento("A", {2024, 1, 1}, {"5720000001 D 5000", "1000000001 H 5000"});
    // With no closing of the year before, the undo is refused and the user's own A entry keeps
    // both its lines.
    EXPECT_FALSE(OSRV->AnulaCierre());
    EXPECT_EQ(lineas("A", 2024).size(), 2);
    EXPECT_EQ(OSRV->Periodo(), 2024);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cTitle, QStringLiteral("Anulación cierre"));
    EXPECT_TRUE(oRec->aShown[0].cText.contains(QStringLiteral("No existe ningún cierre del ejercicio anterior que anular.")));
}

// The whole year-end on books with invoices, and back.
struct CicloAnual : fac::FacturaTest {
    // Every Saldos row equals the sums of the journal lines of its account,
    // year, month and journal, and the other way round (in cents).
    qint64 saldosDescuadrados()
    {
        // Groups every journal line by account, year, month and journal, and sums debit and credit
        // separately in cents, the same shape as a Saldos row.
        const QString cLineas = QStringLiteral(
            "SELECT Cuenta, CAST(substr(Fecha, 1, 4) AS INTEGER), CAST(substr(Fecha, 6, 2) AS INTEGER), Diario, "
            "SUM(CASE WHEN Tipo = 'D' THEN CAST(round(Importe * 100) AS INTEGER) ELSE 0 END), "
            "SUM(CASE WHEN Tipo = 'D' THEN 0 ELSE CAST(round(Importe * 100) AS INTEGER) END) FROM Apuntes GROUP BY 1, 2, 3, 4");
        const QString cSaldos = QStringLiteral(
            "SELECT Cuenta, Periodo, Mes, Diario, CAST(round(Debe * 100) AS INTEGER), CAST(round(Haber * 100) AS INTEGER) FROM Saldos");
        // EXCEPT both ways counts the rows found in only one of the two sets; 0 means Saldos
        // matches the journal exactly.
        return cuenta("SELECT (SELECT COUNT(*) FROM (" + cLineas + " EXCEPT " + cSaldos + ")) + (SELECT COUNT(*) FROM (" + cSaldos
                      + " EXCEPT " + cLineas + "))");
    }
    qint64 asientosDescuadrados()
    {
        // Counts entry numbers, across all journals and years, whose debit and credit differ in
        // cents.
        return cuenta("SELECT COUNT(*) FROM (SELECT Asiento FROM Apuntes GROUP BY Asiento HAVING "
                      "SUM(CASE WHEN Tipo = 'D' THEN CAST(round(Importe * 100) AS INTEGER) ELSE 0 END) <> "
                      "SUM(CASE WHEN Tipo = 'D' THEN 0 ELSE CAST(round(Importe * 100) AS INTEGER) END))");
    }
    void compruebaLibros(const char* cPaso)
    {
        // Labels any failure with the step name, so the failing stage of the cycle shows in the
        // output.
        SCOPED_TRACE(cPaso);
        EXPECT_EQ(saldosDescuadrados(), 0);
        EXPECT_EQ(asientosDescuadrados(), 0);
    }
    QList<QVariantList> foto(const QString& cSql) { return db().queryArray(cSql); }
    QList<QList<QVariantList>> fotoLibros()
    {
        // Besides lines and balances, the snapshot holds cash-basis rows and the Config year and
        // range, since the closing writes a cash-basis row and changes the year.
        return {foto("SELECT * FROM Apuntes ORDER BY ID"), foto("SELECT * FROM Saldos ORDER BY Cuenta, Periodo, Mes, Diario"),
                foto("SELECT * FROM CriterioCaja ORDER BY CriterioCajaID"),
                foto("SELECT Periodo, FecRangoIni, FecRangoFin FROM Config")};
    }
    // Debit minus credit per account of a year, every journal counted.
    QMap<QString, qint64> saldos(int nAnio)
    {
        QMap<QString, qint64> h;
        // Nets debit minus credit in cents per account over every journal of the year, keeping
        // only nonzero accounts. After the closing, a closed year therefore comes out empty.
        for (const QVariantList& r : db().queryArray(
                 "SELECT Cuenta, SUM(CAST(round(Debe * 100) AS INTEGER) - CAST(round(Haber * 100) AS INTEGER)) FROM Saldos "
                 "WHERE Periodo = ? GROUP BY Cuenta",
                 {nAnio}))
            if (r.value(1).toLongLong() != 0)
                h.insert(r.value(0).toString(), r.value(1).toLongLong());
        return h;
    }
};

TEST_F(CicloAnual, RegularizarCerrarYDeshacerDejaLosLibrosComoEstaban)
{
    db().run("INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('6080000000', 'Devoluciones de compras', 'H'), "
             "('1000000000', 'Capital', 'H')");
    // The year: capital, a received and an issued invoice, a purchase return
    // with its credit balance, and the bank.
    for (auto bFactura : {&fac::FacturaTest::recibida, &fac::FacturaTest::emitida}) {
        TFacturaContable f;
        bFactura(f);
        ASSERT_TRUE(f.GrabarFactura()) << OSRV->cErrorMsg.toStdString();
    }
    for (const QStringList& a : {QStringList{"5720000000 D 10000", "1000000000 H 10000"},
                                 QStringList{"5720000000 D 35.50", "6080000000 H 35.50"}}) {
        TAsientoContable o;
        o.dFecha = QDate(2024, 6, 1);
        o.lCheckReten = false;
        for (const QString& c : a)
            o.AddApunte(c.section(' ', 0, 0), QStringLiteral("Movimiento"), c.section(' ', 1, 1), c.section(' ', 2, 2).toDouble());
        ASSERT_TRUE(o.GrabaAsiento()) << o.cError.toStdString();
    }
    // A cash-basis invoice of 2022 paid but for 0,50: the closing of 2024 records the remainder.
    db().run("INSERT INTO Facturas (Asiento, Tipo, Fecha, Sujeto, CodIva1, Base1, Iva1, CriterioCaja) VALUES (-7, 'S', '2022-05-10', 1, 1, 100, 21, 1)");
    db().run("INSERT INTO CriterioCaja (AsientoFac, AsientoPag, FecPago, BasePago, IvaPago) VALUES (-7, 0, '2023-02-01', 100, 20.50)");
    compruebaLibros("antes");
    const QList<QList<QVariantList>> aAntes = fotoLibros();

    ASSERT_TRUE(OSRV->Regulariza({2024, 12, 31}, QStringLiteral("1290000000"), "Regularización")) << OSRV->cErrorMsg.toStdString();
    compruebaLibros("regularizado");
    // Taken after the regularisation, when groups 6 and 7 must all be zero; it is the map the
    // opening must reproduce in 2025.
    const QMap<QString, qint64> hCierre = saldos(2024);
    for (auto it = hCierre.cbegin(); it != hCierre.cend(); ++it)
        EXPECT_FALSE(it.key().startsWith('6') || it.key().startsWith('7')) << it.key().toStdString();

    ASSERT_TRUE(OSRV->Cierra("Cierre", "Apertura")) << OSRV->cErrorMsg.toStdString();
    compruebaLibros("cerrado");
    EXPECT_EQ(saldos(2025), hCierre);
    EXPECT_TRUE(saldos(2024).isEmpty());
    // The closing records the unpaid 0.50 as a payment dated 31 December 2024, with AsientoPag −1.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM CriterioCaja WHERE AsientoPag = -1 AND FecPago = '2024-12-31' AND "
                     "round(BasePago + IvaPago, 2) = 0.5"),
              1);

    // Undoing runs in reverse order, closing first and then regularisation. Afterwards the
    // snapshot, cash-basis rows included, must match the one taken before.
    ASSERT_TRUE(OSRV->AnulaCierre()) << OSRV->cErrorMsg.toStdString();
    compruebaLibros("cierre anulado");
    EXPECT_EQ(OSRV->Periodo(), 2024);
    ASSERT_TRUE(OSRV->AnulaRegul()) << OSRV->cErrorMsg.toStdString();
    compruebaLibros("regularización anulada");
    EXPECT_EQ(fotoLibros(), aAntes);
    EXPECT_EQ(OSRV->FechaMin(), QDate(2024, 1, 1));
    EXPECT_EQ(OSRV->FechaMax(), QDate(2024, 12, 31));
}

} // namespace

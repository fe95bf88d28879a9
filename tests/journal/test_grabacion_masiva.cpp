// Many entries saved as one batch: the books equal a fresh sum afterwards
// whichever way Saldos is kept, an entry refused by its validation is left
// out, and a batch that fails leaves the books (and the Saldos trigger)
// exactly as they were.
#include "journal/TAsientoContable.h"
#include "services/TGrabacionMasiva.h"
#include "tests/support/LibrosFixture.h"

namespace {

class GrabacionMasiva : public libros::LibrosTest, public ::testing::WithParamInterface<TGrabacionMasiva::Saldos> {
protected:
    void SetUp() override
    {
        libros::LibrosTest::SetUp();
        for (const char* c : {"4300000001", "4300000002", "7000000001"})
            db().run("INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES (?, 'Cuenta', 'D')", {c});
    }

    // Entry n: a sale and its collection, dated across two years.
    static TAsientoContable venta(int n)
    {
        TAsientoContable o;
        o.dFecha = QDate(2024, 1 + n % 12, 1 + n % 28).addYears(n % 5 == 0 ? 1 : 0);
        o.cDiario = n % 3 == 0 ? "2" : "1";
        const double nImp = 10.01 * (n + 1);
        const QString cCli = n % 2 ? "4300000001" : "4300000002";
        o.AddApunte(cCli, "Venta", "D", nImp);
        o.AddApunte("7000000001", "Venta", "H", nImp);
        o.AddApunte("5720000000", "Cobro", "D", nImp);
        o.AddApunte(cCli, "Cobro", "H", nImp);
        return o;
    }

    // Rows of Saldos that differ from a fresh sum of the lines, both ways.
    qint64 diferencias()
    {
        const QString cFresco =
            "SELECT Cuenta, CAST(substr(Fecha, 1, 4) AS INTEGER), CAST(substr(Fecha, 6, 2) AS INTEGER) AS m, Diario, "
            "sum(CASE WHEN Tipo = 'D' THEN CAST(round(Importe * 100) AS INTEGER) ELSE 0 END), "
            "sum(CASE WHEN Tipo = 'D' THEN 0 ELSE CAST(round(Importe * 100) AS INTEGER) END) "
            "FROM Apuntes GROUP BY Cuenta, 2, m, Diario";
        const QString cSaldos = "SELECT Cuenta, Periodo, Mes, Diario, CAST(round(Debe * 100) AS INTEGER), "
                                "CAST(round(Haber * 100) AS INTEGER) FROM Saldos";
        return cuenta("SELECT count(*) FROM (" + cFresco + " EXCEPT " + cSaldos + ")") +
               cuenta("SELECT count(*) FROM (" + cSaldos + " EXCEPT " + cFresco + ")");
    }

    qint64 disparadores() { return cuenta("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'Apuntes'"); }
};

TEST_P(GrabacionMasiva, SaldosIgualesAUnaSumaNuevaYUnAsientoRechazadoQuedaFuera)
{
    // Books that already hold an entry, so the years are added up with it.
    ASSERT_TRUE(venta(100).GrabaAsiento());
    const qint64 nContador = cuenta("SELECT AsientoID FROM Config");
    const qint64 nDisparadores = disparadores();
    {
        TGrabacionMasiva oLote(db(), 41, GetParam());
        ASSERT_TRUE(oLote.lActiva) << oLote.cError.toStdString();
        for (int n = 0; n < 41; ++n) {
            TAsientoContable o = venta(n);
            if (n == 7)
                o.AddApunte("7000000001", "Descuadre", "H", 1);  // refused: does not balance
            oLote.EmpiezaUnidad();
            oLote.TerminaUnidad(o.GrabaAsiento(false));
            ASSERT_FALSE(oLote.Roto());
        }
        ASSERT_TRUE(oLote.Confirma()) << oLote.cError.toStdString();
    }
    // The entry before, and forty of the batch's forty-one.
    EXPECT_EQ(cuenta("SELECT count(DISTINCT Asiento) FROM Apuntes"), 41);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Apuntes"), 41 * 4);
    // Numbers without a gap, and the counter on the last one.
    EXPECT_EQ(cuenta("SELECT max(Asiento) FROM Apuntes"), nContador + 40);
    EXPECT_EQ(cuenta("SELECT AsientoID FROM Config"), nContador + 40);
    EXPECT_EQ(diferencias(), 0);
    EXPECT_EQ(disparadores(), nDisparadores);

    // The trigger keeps Saldos again after the batch.
    ASSERT_TRUE(venta(200).GrabaAsiento());
    EXPECT_EQ(diferencias(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modos, GrabacionMasiva,
                         ::testing::Values(TGrabacionMasiva::Saldos::Disparador, TGrabacionMasiva::Saldos::Regenera));

TEST_F(GrabacionMasiva, SinConfirmarLosLibrosQuedanComoEstaban)
{
    ASSERT_TRUE(venta(1).GrabaAsiento());
    const QList<QVariantList> aAntes = db().queryArray("SELECT * FROM Saldos ORDER BY 1, 2, 3, 4");
    const qint64 nContador = cuenta("SELECT AsientoID FROM Config");
    const qint64 nDisparadores = disparadores();
    {
        TGrabacionMasiva oLote(db(), TGrabacionMasiva::kLineasSinDisparador);
        ASSERT_TRUE(oLote.RegeneraSaldos());
        EXPECT_LT(disparadores(), nDisparadores);
        // A second batch on the same books is refused while one is open.
        TGrabacionMasiva oOtro(db(), 10);
        EXPECT_FALSE(oOtro.lActiva);
        for (int n = 0; n < 10; ++n) {
            oLote.EmpiezaUnidad();
            oLote.TerminaUnidad(venta(n).GrabaAsiento(false));
        }
        EXPECT_EQ(cuenta("SELECT count(*) FROM Apuntes"), 44);
        // A save that wrote part of itself and then failed: nothing is kept.
        oLote.EmpiezaUnidad();
        TAsientoContable o = venta(10);
        ASSERT_TRUE(o.GrabaAsiento(false));
        oLote.TerminaUnidad(false);
        EXPECT_TRUE(oLote.Roto());
        EXPECT_FALSE(oLote.Confirma());
        EXPECT_FALSE(oLote.lActiva);
    }
    EXPECT_EQ(cuenta("SELECT count(*) FROM Apuntes"), 4);
    EXPECT_EQ(db().queryArray("SELECT * FROM Saldos ORDER BY 1, 2, 3, 4"), aAntes);
    EXPECT_EQ(cuenta("SELECT AsientoID FROM Config"), nContador);
    EXPECT_EQ(disparadores(), nDisparadores);
    EXPECT_FALSE(db().inTransaction());
    // Saving goes on as before, numbered after the last kept entry.
    TAsientoContable o = venta(2);
    ASSERT_TRUE(o.GrabaAsiento());
    EXPECT_EQ(o.nAsiento, nContador + 1);
    EXPECT_EQ(diferencias(), 0);
}

// The page cache grows with the lines a batch expects, within its bounds,
// and is what it was once the batch is over.
TEST_F(GrabacionMasiva, LaCacheCreceConLasLineasPrevistasYSeRestaura)
{
    const qint64 nAntes = cuenta("PRAGMA cache_size");
    auto cacheCon = [&](qint64 nLineas) {
        TGrabacionMasiva oLote(db(), nLineas);
        EXPECT_TRUE(oLote.lActiva);
        return -cuenta("PRAGMA cache_size") * 1024;  // negative: KiB
    };
    const qint64 nPoca = cacheCon(10), nMillon = cacheCon(1000000), nMuchas = cacheCon(100000000);
    EXPECT_EQ(nPoca, 256LL << 20);
    EXPECT_GT(nMillon, 300LL << 20);
    EXPECT_EQ(nMuchas, 1024LL << 20);
    EXPECT_EQ(cuenta("PRAGMA cache_size"), nAntes);
}

// The year added up again gives what the database's own GROUP BY gives,
// NULLs included (a NULL text is a group of its own, a sum without any
// amount is NULL), drops the year's rows without lines and leaves the other
// years alone.
TEST_F(GrabacionMasiva, SaldosDeUnAnioComoLosSumaLaBaseDeDatos)
{
    const char* cIns = "INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Tipo, Importe) VALUES (?, ?, ?, ?, ?, ?)";
    const QList<QVariantList> aLineas{
        {1, "1", "2024-03-05", "4300000001", "D", 0.1},   {1, "1", "2024-03-09", "4300000001", "D", 0.2},
        {1, "1", "2024-03-09", "4300000001", "H", 1234.56}, {2, "2", "2024-03-10", "4300000001", "D", 7.07},
        {3, QVariant(), "2024-11-30", "7000000001", "H", 5}, {4, "1", "2024-12-31", QVariant(), "D", 3},
        {5, "1", "2024-06-01", "4300000002", "D", QVariant()},
        {6, "1", "2024-07-01", "4300000002", "D", QVariant()}, {6, "1", "2024-07-02", "4300000002", "D", 2.5},
        {7, "1", "2023-12-31", "4300000001", "D", 9.99},
    };
    for (const QVariantList& a : aLineas)
        db().run(cIns, a);
    db().run("INSERT INTO Saldos (Cuenta, Periodo, Mes, Diario, Debe, Haber) VALUES ('6000000001', 2024, 5, '1', 10, 0)");
    const QList<QVariantList> aOtroAnio = db().queryArray("SELECT * FROM Saldos WHERE Periodo <> 2024 ORDER BY 1, 2, 3, 4");
    const QString cOrden = "ORDER BY Cuenta IS NULL, Cuenta, Mes, Diario IS NULL, Diario";
    const QList<QVariantList> aEsperado = db().queryArray(
        "SELECT Cuenta, 2024 AS Periodo, CAST(substr(Fecha, 6, 2) AS INTEGER) AS Mes, Diario, "
        "sum(CASE WHEN Tipo = 'D' THEN CAST(round(Importe * 100) AS INTEGER) ELSE 0 END) / 100.0, "
        "sum(CASE WHEN Tipo = 'D' THEN 0 ELSE CAST(round(Importe * 100) AS INTEGER) END) / 100.0 "
        "FROM Apuntes WHERE Fecha >= '2024' AND Fecha < '2025' GROUP BY Cuenta, Mes, Diario " + cOrden);
    ASSERT_EQ(aEsperado.size(), 6);

    TGrabacionMasiva::RegeneraSaldosPeriodo(db(), 2024);

    EXPECT_EQ(db().queryArray("SELECT Cuenta, Periodo, Mes, Diario, Debe, Haber FROM Saldos WHERE Periodo = 2024 " + cOrden),
              aEsperado);
    EXPECT_EQ(db().queryArray("SELECT * FROM Saldos WHERE Periodo <> 2024 ORDER BY 1, 2, 3, 4"), aOtroAnio);
    // Spot checks: whole cents, and a debit made only of lines without amount.
    EXPECT_EQ(cuenta("SELECT count(*) FROM Saldos WHERE Cuenta = '4300000001' AND Periodo = 2024 AND Mes = 3 AND Diario = '1' "
                     "AND Debe = 0.3 AND Haber = 1234.56"),
              1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Saldos WHERE Cuenta = '4300000002' AND Mes = 6 AND Debe IS NULL AND Haber = 0"), 1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Saldos WHERE Cuenta = '6000000001'"), 0);
}

} // namespace

// A batch whose every save was refused has written nothing: it does not
// confirm as a success, and says why.
TEST_F(GrabacionMasiva, UnLoteSinNingunaGrabacionBuenaNoSeConfirma)
{
    const qint64 nContador = cuenta("SELECT AsientoID FROM Config");
    TGrabacionMasiva oLote(db(), 3);
    ASSERT_TRUE(oLote.lActiva) << oLote.cError.toStdString();
    for (int n = 0; n < 3; ++n) {
        TAsientoContable o = venta(n);
        o.AddApunte("7000000001", "Descuadre", "H", 1);
        oLote.EmpiezaUnidad();
        oLote.TerminaUnidad(o.GrabaAsiento(false));
    }
    EXPECT_FALSE(oLote.Roto());
    EXPECT_FALSE(oLote.Confirma());
    EXPECT_EQ(oLote.cError, QStringLiteral("No se pudo grabar ninguna de las 3 operaciones del lote; no se ha guardado nada"));
    EXPECT_EQ(cuenta("SELECT count(*) FROM Apuntes"), 0);
    EXPECT_EQ(cuenta("SELECT AsientoID FROM Config"), nContador);
    EXPECT_FALSE(db().inTransaction());
}

// Saldos kept by the triggers is proved against the lines of every year
// the batch touched before anything is kept: a difference (here put in by
// hand, as a faulty path would leave it) rolls the whole batch back.
TEST_F(GrabacionMasiva, SaldosQueNoCuadranConSusLineasDeshacenElLote)
{
    ASSERT_TRUE(venta(1).GrabaAsiento());
    const QList<QVariantList> aAntes = db().queryArray("SELECT * FROM Saldos ORDER BY 1, 2, 3, 4");
    TGrabacionMasiva oLote(db(), 4, TGrabacionMasiva::Saldos::Disparador);
    ASSERT_TRUE(oLote.lActiva) << oLote.cError.toStdString();
    for (int n = 2; n < 6; ++n) {
        oLote.EmpiezaUnidad();
        oLote.TerminaUnidad(venta(n).GrabaAsiento(false));
    }
    EXPECT_EQ(oLote.PeriodosTocados(), (QList<int>{2024, 2025}));
    db().run("UPDATE Saldos SET Debe = Debe + 0.01 WHERE Cuenta = '7000000001' AND Periodo = 2024 AND Mes = 4");
    EXPECT_FALSE(oLote.Confirma());
    EXPECT_TRUE(oLote.cError.startsWith(QStringLiteral("Los saldos del ejercicio 2024 no coinciden con sus apuntes"))) << oLote.cError.toStdString();
    EXPECT_EQ(cuenta("SELECT count(*) FROM Apuntes"), 4);
    EXPECT_EQ(db().queryArray("SELECT * FROM Saldos ORDER BY 1, 2, 3, 4"), aAntes);
}

// Another program writing the company: the batch waits for it within the
// busy timeout and, when it does not let go, says so in Spanish without
// having started.
TEST_F(GrabacionMasiva, UnLoteQueNoPuedeEmpezarPorqueOtroEscribeLoDiceEnEspanol)
{
    std::unique_ptr<TMyDataSource> oOtro = OSRV->NuevoDataSource(oCo.companyPath());
    ASSERT_TRUE(oOtro);
    oOtro->run("BEGIN IMMEDIATE");
    {
        TGrabacionMasiva oLote(db(), 10);
        EXPECT_FALSE(oLote.lActiva);
        EXPECT_EQ(oLote.cError, QStringLiteral("La base de datos está ocupada por otro proceso. Inténtelo de nuevo en unos momentos."));
        EXPECT_EQ(TGrabacionMasiva::Actual(), nullptr);
    }
    EXPECT_FALSE(db().inTransaction());
    oOtro->run("ROLLBACK");
    TGrabacionMasiva oLote(db(), 10);
    EXPECT_TRUE(oLote.lActiva) << oLote.cError.toStdString();
}

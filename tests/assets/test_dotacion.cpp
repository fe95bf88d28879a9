// The year's depreciation posted and undone on small books made in each
// test, the asset writers' transactions, and the seeded asset types.
#include <gtest/gtest.h>

#include "assets/core/ActivosDatos.h"
#include "assets/core/Amortizacion.h"
#include "journal/GrabadorAsientos.h"
#include "platform/sql/MemDataset.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "tests/support/TTestCompany.h"

namespace {

// Title expected on the single message shown when a posting fails, checked in
// AMissingAccountHalfWayPostsNothing.
const QString kTitulo = QStringLiteral("Generar amortización del ejercicio en curso");

// Each test gets a freshly built company and a scoped recording presenter, so any message the
// services show is kept in oRec->aShown instead of opening a window. An empty aShown at the end of
// a test is how it checks that no message appeared.
struct Dotacion : ::testing::Test {
    TTestCompany oCo;  // company year 2024
    TScopedRecordingPresenter oRec;

    TMyDataSource& db() { return oCo.db(); }

    void SetUp() override
    {
        // An invalid company stops the test here, printing the company's own error, before any
        // table is touched.
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        // Done in SetUp, so it runs before every posting, undo or quota deletion the test bodies
        // make.
        RegistraGrabadorAsientos();
    }

    // An asset of a seeded type with its schedule: {year, quota, entry}.
    void activo(int nId, const QString& cNombre, int nTipo, const QList<std::tuple<int, double, qint64>>& aCuotas)
    {
        // Every asset shares the purchase date, value 1000, method 1 and 4 years. Only the id,
        // name and type vary, so the posted accounts come from the type and the amounts come from
        // the schedule rows.
        db().run("INSERT INTO Activos (ID, Nombre, Tipo, FechaCompra, ValorCompra, Metodo, Anios) "
                 "VALUES (?, ?, ?, '2023-01-01', 1000, 1, 4)",
                 {nId, cNombre, nTipo});
        // Each tuple becomes one schedule row of 365 days, and an entry of 0 is stored as NULL to
        // mark the quota unposted. For example, {2024, 120, 0} gives Periodo 2024, Importe 120 and
        // Asiento NULL.
        for (const auto& [nPeriodo, nImporte, nAsiento] : aCuotas)
            db().run("INSERT INTO ActivosApuntes (Activo, Periodo, Importe, Dias, Asiento) VALUES (?, ?, ?, 365, ?)",
                     {nId, nPeriodo, nImporte, nAsiento ? QVariant(nAsiento) : QVariant()});
    }

    // Takes the first column of the first row as an integer, for counts and entry numbers.
    qint64 entero(const QString& cSql, const QVariantList& a = {}) { return db().scalar(cSql, a).toLongLong(); }

    // The books as the posting and its undo touch them: lines, non-zero
    // balances and the schedules (an unposted row is 0 or NULL alike).
    QString libros()
    {
        // Builds one text snapshot from three queries. Fields end in '|', rows end in a newline
        // and each query ends in "--", so two snapshots are equal only when journal lines,
        // balances and schedules all match.
        QString c;
        // The Saldos query drops groups whose rounded sums are both zero, so a balance posted and
        // then reversed compares equal to no balance at all.
        for (const char* cSql :
             {"SELECT Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe FROM Apuntes ORDER BY ID",
              "SELECT Cuenta, Periodo, Mes, Diario, round(sum(Debe), 2), round(sum(Haber), 2) FROM Saldos "
              "GROUP BY Cuenta, Periodo, Mes, Diario HAVING round(sum(Debe), 2) <> 0 OR round(sum(Haber), 2) <> 0 "
              "ORDER BY 1, 2, 3, 4",
              "SELECT ID, Activo, Periodo, Importe, Dias, COALESCE(Asiento, 0) FROM ActivosApuntes ORDER BY ID"}) {
            // The SQL is plain ASCII, so Latin-1 conversion keeps it intact.
            for (const QVariantList& a : db().queryArray(QString::fromLatin1(cSql))) {
                for (const QVariant& u : a)
                    c += u.toString() + QLatin1Char('|');
                c += QLatin1Char('\n');
            }
            c += QStringLiteral("--\n");
        }
        return c;
    }
};

}  // namespace

TEST_F(Dotacion, PostsTheYearsQuotasOneEntryEachAndUndoRestoresTheBooks)
{
    // 16 Maquinaria (6810 / 2813), 30 Equipos informáticos (6810 / 2817),
    // 31 Sistemas y programas (6800 / 2806).
    activo(1, "Torno", 16, {{2023, 120, 0}, {2024, 120, 0}, {2025, 120, 0}});
    // Posting at 2024-12-31 looks only at 2024 rows: Torno 120, Portátil 250.55 and the
    // programme's 0. Torno's 2023 and 2025 rows and Prensa's only row are outside the year.
    activo(2, "Portátil", 30, {{2024, 250.55, 0}});
    activo(3, "Programa de gestión", 31, {{2024, 0, 0}, {2025, 333.33, 0}});  // a quota of 0 is never posted
    activo(4, "Prensa", 16, {{2023, 99, 0}});                                  // nothing in 2024
    // Snapshot taken before any posting; the final undo must give it back exactly.
    const QString cAntes = libros();

    QList<QPair<int, int>> aPasos;
    const QDate dFecha(2024, 12, 31);
    // The callback records each (step, total) pair. The three 2024 rows give a total of 3,
    // reported from step 0 to step 3.
    ASSERT_TRUE(OSRV->ActivoGeneraDotEj(dFecha, [&](int n, int nMax) { aPasos << qMakePair(n, nMax); }));
    EXPECT_EQ(aPasos, (QList<QPair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));  // zero quota walked too

    // Only Torno and Portátil get an entry. The zero quota and the other years' rows keep Asiento
    // NULL.
    EXPECT_EQ(db().queryArray("SELECT Activo, Periodo FROM ActivosApuntes WHERE Asiento > 0 ORDER BY Activo"),
              (QList<QVariantList>{{1, 2024}, {2, 2024}}));
    // Portátil is type 30, so its entry debits 6810000000 and credits 2817000000 for 250.55 in
    // journal M on the posting date. The concept is "Amortización " plus the asset name, and
    // ordering by Tipo puts D before H.
    const qint64 nAsiento = entero("SELECT Asiento FROM ActivosApuntes WHERE Activo = 2 AND Periodo = 2024");
    EXPECT_EQ(db().queryArray("SELECT Diario, Fecha, Cuenta, Concepto, Tipo, Importe FROM Apuntes WHERE Asiento = ? "
                              "ORDER BY Tipo",
                              {nAsiento}),
              (QList<QVariantList>{{"M", "2024-12-31", "6810000000", "Amortización Portátil", "D", 250.55},
                                   {"M", "2024-12-31", "2817000000", "Amortización Portátil", "H", 250.55}}));
    // One entry per posted quota: two in all.
    EXPECT_EQ(entero("SELECT count(DISTINCT Asiento) FROM Apuntes"), 2);
    EXPECT_TRUE(oRec->aShown.isEmpty());

    // Posting again finds nothing left and still succeeds.
    ASSERT_TRUE(OSRV->ActivoGeneraDotEj(dFecha));
    // Rows that already carry an entry are skipped, so the count stays at 2.
    EXPECT_EQ(entero("SELECT count(DISTINCT Asiento) FROM Apuntes"), 2);

    // A quota added afterwards is the only one the next posting takes.
    db().run("INSERT INTO ActivosApuntes (Activo, Periodo, Importe, Dias) VALUES (4, 2024, 50, 365)");
    // Only Prensa's new 50 quota is unposted, so exactly one more entry appears.
    ASSERT_TRUE(OSRV->ActivoGeneraDotEj(dFecha));
    EXPECT_EQ(entero("SELECT count(DISTINCT Asiento) FROM Apuntes"), 3);
    // The entry is deleted first because its number is found through the schedule row, which must
    // still exist. Removing both brings the books back to the starting snapshot, where that row
    // did not exist.
    db().run("DELETE FROM Apuntes WHERE Asiento = (SELECT Asiento FROM ActivosApuntes WHERE Activo = 4 AND Periodo = 2024)");
    db().run("DELETE FROM ActivosApuntes WHERE Activo = 4 AND Periodo = 2024");

    // An entry of another year's quota is left alone by the undo.
    db().run("UPDATE ActivosApuntes SET Asiento = 999 WHERE Activo = 1 AND Periodo = 2023");
    // Undoes the year posted at 2024-12-31.
    ASSERT_TRUE(OSRV->ActivoAnulaDotEj());
    // The 2023 row still carries 999, so the undo did not clear it.
    EXPECT_EQ(entero("SELECT Asiento FROM ActivosApuntes WHERE Activo = 1 AND Periodo = 2023"), 999);
    // Puts the 2023 row back to unposted so that the comparison with the snapshot below can
    // succeed.
    db().run("UPDATE ActivosApuntes SET Asiento = NULL WHERE Asiento = 999");
    // The undo removed both entries, their balances and the 2024 marks, leaving the starting
    // books.
    EXPECT_EQ(libros(), cAntes);
    EXPECT_TRUE(oRec->aShown.isEmpty());
}

TEST_F(Dotacion, AMissingAccountHalfWayPostsNothing)
{
    // Type 90 gives asset 3 an accumulated account the posting cannot use. Assets 1, 2 and 4 use
    // type 23, so the failure comes between quotas that could be posted.
    db().run("INSERT INTO ActivosTipo (ActivoID, Nombre, Familia, CoefMax, PerMax, CuentaDot, CuentaAcum) "
             "VALUES (90, 'Sin cuenta', '2', 10, 20, '6810000000', '2819999999')");
    activo(1, "Mesa", 23, {{2024, 100, 0}});
    activo(2, "Silla", 23, {{2024, 50, 0}});
    activo(3, "Estantería", 90, {{2024, 75, 0}});
    activo(4, "Armario", 23, {{2024, 80, 0}});
    const QString cAntes = libros();
    // The next entry number is kept so the test can prove that the failed run used none.
    const qint64 nContador = OSRV->GetSiguienteAsiento();

    // A failure part-way must roll everything back: the books are unchanged, no row is marked, the
    // counter is unchanged and no transaction is left open.
    EXPECT_FALSE(OSRV->ActivoGeneraDotEj(QDate(2024, 12, 31)));
    EXPECT_EQ(libros(), cAntes);
    EXPECT_EQ(entero("SELECT count(*) FROM ActivosApuntes WHERE Asiento > 0"), 0);
    EXPECT_EQ(OSRV->GetSiguienteAsiento(), nContador);
    EXPECT_FALSE(db().inTransaction());
    // Exactly one message, with the posting title and a text naming the concept of the entry that
    // could not be written.
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.at(0).cTitle, kTitulo);
    EXPECT_TRUE(oRec->aShown.at(0).cText.contains(QStringLiteral("Amortización Estantería")))
        << oRec->aShown.at(0).cText.toStdString();
}

TEST_F(Dotacion, DeletingAPostedQuotaTakesItsEntryInOneTransaction)
{
    // The 2024 quota gets posted and the 2025 quota stays unposted.
    activo(1, "Furgoneta", 22, {{2024, 200, 0}, {2025, 200, 0}});
    ASSERT_TRUE(OSRV->ActivoGeneraDotEj(QDate(2024, 12, 31)));
    // Entry number and row id of the posted quota: the two keys BorraCuotaPosteada takes.
    const qint64 nAsiento = entero("SELECT Asiento FROM ActivosApuntes WHERE Periodo = 2024");
    const qint64 nFila = entero("SELECT ID FROM ActivosApuntes WHERE Periodo = 2024");
    const QString cAntes = libros();

    // The row cannot go: the entry's deletion is rolled back with it.
    db().run("CREATE TRIGGER NoBorrar BEFORE DELETE ON ActivosApuntes BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    QString cMotivo;
    // The reason given is a fixed text, not the trigger's 'bloqueado'. Unchanged books show the
    // entry's lines were restored together with the row.
    EXPECT_FALSE(ActivosDatos::BorraCuotaPosteada(nAsiento, nFila, cMotivo));
    EXPECT_EQ(cMotivo, QStringLiteral("No se pudo borrar la cuota seleccionada"));
    EXPECT_EQ(libros(), cAntes);
    EXPECT_FALSE(db().inTransaction());

    db().run("DROP TRIGGER NoBorrar");
    // Without the trigger the entry's lines and the 2024 row both go, leaving only the 2025 row.
    ASSERT_TRUE(ActivosDatos::BorraCuotaPosteada(nAsiento, nFila, cMotivo));
    EXPECT_EQ(entero("SELECT count(*) FROM Apuntes WHERE Asiento = ?", {nAsiento}), 0);
    EXPECT_EQ(entero("SELECT count(*) FROM ActivosApuntes WHERE Activo = 1"), 1);
}

TEST_F(Dotacion, AnAssetWithPostedQuotasGoesOnlyWhenConfirmed)
{
    activo(1, "Furgoneta", 22, {{2024, 200, 0}, {2025, 200, 0}});
    ASSERT_TRUE(OSRV->ActivoGeneraDotEj(QDate(2024, 12, 31)));
    // With no extra flags the asset with a posted quota is refused, the reason naming asset 1 is
    // placed in cErrorMsg, and both schedule rows stay.
    EXPECT_FALSE(OSRV->BorraActivo(1));
    EXPECT_EQ(OSRV->cErrorMsg, QStringLiteral("El activo 1 tiene dotaciones contabilizadas. No se puede borrar."));
    EXPECT_EQ(entero("SELECT count(*) FROM ActivosApuntes"), 2);

    // With both extra flags true, the asset and all its schedule rows are deleted.
    ASSERT_TRUE(OSRV->BorraActivo(1, true, true));
    EXPECT_EQ(entero("SELECT count(*) FROM Activos"), 0);
    EXPECT_EQ(entero("SELECT count(*) FROM ActivosApuntes"), 0);
    EXPECT_EQ(entero("SELECT count(*) FROM Apuntes"), 2);  // its entry stays: the user reverses it
    EXPECT_TRUE(oRec->aShown.isEmpty());
}

TEST_F(Dotacion, TheScheduleIsStoredInsideTheCallersTransaction)
{
    // The stored schedule is one 2024 row of 500.
    activo(1, "Furgoneta", 22, {{2024, 500, 0}});
    const QString cAntes = libros();
    vsql::MemDataset oDet;
    // A replacement schedule built in memory: 300 for 2024 and 200 for 2025.
    ActivosDatos::LlenaDetalle(oDet, ActivosDatos::Filas({{2024, 300, 365}, {2025, 200, 365}}));
    // The test opens the transaction itself. The update must write inside it without committing,
    // so the transaction is still open afterwards and two rows are visible.
    db().Begin();
    ASSERT_TRUE(OSRV->ActualizaActivosDetalle(oDet, 1, false));
    EXPECT_TRUE(db().inTransaction());
    EXPECT_EQ(entero("SELECT count(*) FROM ActivosApuntes"), 2);
    // Rolling back restores the single 500 row, which proves ActualizaActivosDetalle did not
    // commit on its own.
    db().Rollback();
    EXPECT_EQ(libros(), cAntes);
}

// Every shipped type: codes 1, 2, 3... without gaps, names that fit,
// limits that allow some life and accounts a new company has.
TEST_F(Dotacion, SeededTypesAreUsable)
{
    // Seeded types as loaded for the depreciation schedule, expected to number 33.
    const QList<Amortizacion::TTipo> aTipos = ActivosDatos::CargaTipos();
    ASSERT_EQ(aTipos.size(), 33);
    for (int i = 0; i < aTipos.size(); ++i) {
        const Amortizacion::TTipo& o = aTipos.at(i);
        const std::string cTipo = o.cNombre.toStdString();
        // Ids must follow 1, 2, 3… in load order, leaving no gaps.
        EXPECT_EQ(o.nActivoID, i + 1) << cTipo;
        EXPECT_LE(o.cNombre.size(), 20) << cTipo;
        EXPECT_TRUE(o.nFamilia == 1 || o.nFamilia == 2) << cTipo;
        EXPECT_GT(o.nCoefMax, 0) << cTipo;
        // The minimum years implied by the maximum coefficient must not exceed the maximum period.
        // Otherwise no schedule could meet both limits.
        EXPECT_LE(Amortizacion::AniosMinimos(o.nCoefMax), o.nPerMax) << cTipo;
        EXPECT_TRUE(OSRV->ExisteCuenta(o.cCuentaDot)) << cTipo;
        EXPECT_TRUE(OSRV->ExisteCuenta(o.cCuentaAcum)) << cTipo;
        // Family 1 charges 6800000000 and family 2 charges 6810000000, as in the first test for
        // types 31 and 16/30.
        EXPECT_EQ(o.cCuentaDot, o.nFamilia == 1 ? QStringLiteral("6800000000") : QStringLiteral("6810000000")) << cTipo;
    }
    // Four families are offered, though the seeded types use only the first two.
    EXPECT_EQ(OSRV->ArrayActivosFamilias(),
              (QStringList{"1: Inmovilizado intangible", "2: Inmovilizado material", "3: Inversiones inmobiliarias",
                           "4: Arrendamiento financiero"}));
}

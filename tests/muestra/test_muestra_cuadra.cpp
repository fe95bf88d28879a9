// The sample company's books agree with its returns: every entry that
// carries VAT is an invoice of the books, so the 303 of each quarter is what
// the VAT accounts moved in it, and every withholding belongs to a posted
// entry, so the 111 and the 115 are what the withholding account took.
#include "muestra/TEmpresaPrueba.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "taxes/core/TAeatModelo.h"
#include "tests/support/TTestCompany.h"

#include <gtest/gtest.h>

namespace {

qint64 casilla(const TAeatModelo& o, int n)
{
    return Importes::Centimos(o.Casilla(n).toNumber());
}

// Credit less debit of the accounts under cPrefijo in the quarter, outside
// the VAT settlements (the entries that touch 4750 or 4700) and the
// regularisation, closing and opening.
qint64 movimientos(TMyDataSource& db, const QString& cPrefijo, int nAnio, int nTrimestre, bool lSoloHaber = false)
{
    const QDate dDesde(nAnio, 3 * nTrimestre - 2, 1);
    const QDate dHasta = dDesde.addMonths(3).addDays(-1);
    return db.scalar(QStringLiteral("SELECT coalesce(sum(CASE WHEN Tipo = 'H' THEN CAST(round(Importe * 100) AS INTEGER) "
                                    "WHEN ? THEN 0 ELSE -CAST(round(Importe * 100) AS INTEGER) END), 0) FROM Apuntes A "
                                    "WHERE Cuenta LIKE ? AND Fecha BETWEEN ? AND ? AND Diario NOT IN ('R', 'C', 'A') "
                                    "AND NOT EXISTS (SELECT 1 FROM Apuntes L WHERE L.Asiento = A.Asiento "
                                    "AND (L.Cuenta LIKE '4750%' OR L.Cuenta LIKE '4700%'))"),
                     {lSoloHaber ? 1 : 0, cPrefijo + QLatin1Char('%'), dDesde, dHasta})
        .toLongLong();
}

} // namespace

TEST(EmpresaPrueba, LasDeclaracionesDeCadaTrimestreCuadranConLasCuentas)
{
    TTestCompany::TOptions oOpc;
    oOpc.lOpen = false;
    TTestCompany oCo(oOpc);
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    QString cError;
    ASSERT_TRUE(TEmpresaPrueba::Crea(2026, &cError)) << cError.toStdString();
    ASSERT_TRUE(OSRV->AbrirEmpresa(TEmpresaPrueba::Fichero(), false));
    TMyDataSource& db = *OSRV->GetDSEmpresa();
    TScopedRecordingPresenter oRec;

    // No VAT outside the invoices of the books, no withholding without its
    // entry, no invoice numbered in another year.
    EXPECT_EQ(db.scalar("SELECT count(DISTINCT Asiento) FROM Apuntes A WHERE (Cuenta LIKE '472%' OR Cuenta LIKE '477%') "
                        "AND Diario NOT IN ('R', 'C', 'A') AND Asiento NOT IN (SELECT Asiento FROM Facturas) "
                        "AND NOT EXISTS (SELECT 1 FROM Apuntes L WHERE L.Asiento = A.Asiento AND L.Cuenta LIKE '4750%')").toInt(),
              0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Retenciones WHERE Asiento NOT IN (SELECT Asiento FROM Apuntes)").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT group_concat(NumDoc, ' ') FROM Facturas WHERE (NumDoc LIKE '%202_%' AND NumDoc NOT LIKE "
                        "'%' || substr(Fecha, 1, 4) || '%') OR (NumDoc LIKE '%/2_%' AND NumDoc NOT LIKE '%/' || substr(Fecha, 3, 2) || '%')")
                  .toString(),
              QString());

    const struct {
        int nAnio, nTrimestre;
    } aTrimestres[] = {{2025, 1}, {2025, 2}, {2025, 3}, {2025, 4}, {2026, 1}};
    for (const auto& t : aTrimestres) {
        const QString cPeriodo = QString::number(t.nTrimestre) + QLatin1Char('T');
        SCOPED_TRACE(QString::number(t.nAnio).toStdString() + " " + cPeriodo.toStdString());
        TAeatModelo o303(303, 2022);
        ASSERT_TRUE(o303.LoadData(t.nAnio, cPeriodo));
        ASSERT_TRUE(o303.Calculate());
        const qint64 nDevengado = movimientos(db, QStringLiteral("477"), t.nAnio, t.nTrimestre);
        const qint64 nDeducible = -movimientos(db, QStringLiteral("472"), t.nAnio, t.nTrimestre);
        EXPECT_GT(nDevengado, 0);
        EXPECT_EQ(casilla(o303, 27), nDevengado);
        EXPECT_EQ(casilla(o303, 45), nDeducible);

        TAeatModelo o111(111, 2016), o115(115, 2015);
        ASSERT_TRUE(o111.LoadData(t.nAnio, cPeriodo));
        ASSERT_TRUE(o111.Calculate());
        ASSERT_TRUE(o115.LoadData(t.nAnio, cPeriodo));
        ASSERT_TRUE(o115.Calculate());
        EXPECT_GT(casilla(o111, 28), 0);
        EXPECT_GT(casilla(o115, 3), 0);
        EXPECT_EQ(casilla(o111, 28) + casilla(o115, 3), movimientos(db, QStringLiteral("4751"), t.nAnio, t.nTrimestre, true));
    }
    EXPECT_TRUE(oRec->aShown.isEmpty());
}

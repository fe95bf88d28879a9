// The account ledger's decisions (TVistaExtracto), reconciliation marks in
// one transaction, reassignment and the working range, without widgets.
#include "journal/TAsientoContable.h"
#include "journal/editor/TAsientoEditor.h"
#include "journal/ledger/TProcesosLibros.h"
#include "journal/ledger/TVistaExtracto.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "tests/journal/LibrosFixture.h"
#include "tests/support/TTestCompany.h"
#include <gtest/gtest.h>

namespace {

using libros::Graba;

class Libros : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        OSRV->SetUserRights(false, false, false);
        libros::CreaCuentas(oCo.db());
    }
    TVistaExtracto Extracto(const QString& cCta, const QDate& d1, const QDate& d2)
    {
        TVistaExtracto v;
        v.cCodigo = cCta;
        v.dDesde = d1;
        v.dHasta = d2;
        v.SetData();
        return v;
    }
    TTestCompany oCo;
};

} // namespace

TEST(VistaExtracto, PeriodLinksGiveTheYearAndItsQuarters)
{
    const struct {
        int n;
        QDate d1, d2;
    } a[] = {{0, {2024, 1, 1}, {2024, 12, 31}}, {1, {2024, 1, 1}, {2024, 3, 31}}, {2, {2024, 4, 1}, {2024, 6, 30}},
             {3, {2024, 7, 1}, {2024, 9, 30}},  {4, {2024, 10, 1}, {2024, 12, 31}}, {7, {2024, 1, 1}, {2024, 12, 31}}};
    for (const auto& c : a) {
        const auto [d1, d2] = TVistaExtracto::RangoPeriodo(2024, c.n);
        EXPECT_EQ(d1, c.d1) << c.n;
        EXPECT_EQ(d2, c.d2) << c.n;
    }
}

TEST_F(Libros, OpeningRowStartsTheRunningBalanceAndIsNeverOpenedNorReconciled)
{
    Graba(QDate(2024, 2, 10), 100);
    Graba(QDate(2024, 4, 5), 30, QStringLiteral("H"));
    Graba(QDate(2024, 4, 7), 12.5);
    // From 1 January: an opening row of 0.
    TVistaExtracto v = Extracto(QStringLiteral("5720000001"), QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_EQ(v.nFilas(), 4);
    EXPECT_TRUE(v.lApertura(0));
    EXPECT_EQ(v.oDs->value(0, QStringLiteral("CONCEPTO")).toString(), QStringLiteral("Saldo anterior ..."));
    EXPECT_EQ(v.oDs->value(0, QStringLiteral("SALDO")).toDouble(), 0.0);
    // From 1 April: the February debit is the opening row and the next
    // balance builds on it.
    v = Extracto(QStringLiteral("5720000001"), QDate(2024, 4, 1), QDate(2024, 12, 31));
    ASSERT_EQ(v.nFilas(), 3);
    EXPECT_EQ(v.oDs->value(0, QStringLiteral("IMPORTE")).toDouble(), 100.0);
    EXPECT_EQ(v.oDs->value(1, QStringLiteral("SALDO")).toDouble(), 70.0);
    EXPECT_EQ(v.oDs->value(2, QStringLiteral("SALDO")).toDouble(), 82.5);
    // The opening row counts in neither total.
    EXPECT_EQ(v.nDebe, 12.5);
    EXPECT_EQ(v.nHaber, 30.0);
    EXPECT_EQ(v.nDifer, -17.5);
    EXPECT_EQ(v.nSaldo, 82.5);
    EXPECT_EQ(v.DestinoEdicion(0), TVistaApuntes::Nada);
    EXPECT_EQ(v.DestinoEdicion(1), TVistaApuntes::EditorAsiento);
    EXPECT_FALSE(v.CambiaConciliado(0, QDate(2024, 5, 1)));
    EXPECT_EQ(v.FilasDeApuntes({0, 1, 2}), (QList<int>{1, 2}));
    // No account: no rows.
    v = Extracto(QString(), QDate(2024, 1, 1), QDate(2024, 12, 31));
    EXPECT_EQ(v.nFilas(), 0);
}

TEST_F(Libros, NeighbourAccountsWithLinesInTheDates)
{
    Graba(QDate(2024, 3, 1), 10, QStringLiteral("D"), QStringLiteral("4300000001"));
    Graba(QDate(2025, 3, 1), 10, QStringLiteral("D"), QStringLiteral("4300000002"));  // outside the dates
    TVistaExtracto v = Extracto(QStringLiteral("5720000001"), QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_TRUE(v.CuentaVecina(-1));
    EXPECT_EQ(v.cCodigo, QStringLiteral("4300000001"));
    EXPECT_EQ(v.cNombre, QStringLiteral("Cliente Uno"));
    EXPECT_EQ(v.nFilas(), 2);
    EXPECT_FALSE(v.CuentaVecina(-1));
    EXPECT_EQ(v.cCodigo, QStringLiteral("4300000001"));
    ASSERT_TRUE(v.CuentaVecina(1));
    EXPECT_EQ(v.cCodigo, QStringLiteral("5720000001"));
}

TEST_F(Libros, ReconcilingMarksTheLineWithItsDayAndAnEmptyDayClearsBoth)
{
    Graba(QDate(2024, 3, 1), 10);
    TVistaExtracto v = Extracto(QStringLiteral("5720000001"), QDate(2024, 1, 1), QDate(2024, 12, 31));
    const qint64 nId = v.nId(1);
    ASSERT_TRUE(v.CambiaConciliado(1, QDate(2024, 3, 9)));
    EXPECT_TRUE(v.oDs->value(1, QStringLiteral("PUNTEO")).toBool());
    EXPECT_EQ(oCo.db().scalar(QStringLiteral("SELECT FecPago FROM Apuntes WHERE ID = ?"), {nId}).toString().left(10),
              QStringLiteral("2024-03-09"));
    ASSERT_TRUE(v.CambiaConciliado(1, QDate()));
    EXPECT_FALSE(v.oDs->value(1, QStringLiteral("PUNTEO")).toBool());
    EXPECT_FALSE(v.oDs->value(1, QStringLiteral("FECPAGO")).toDate().isValid());
    EXPECT_EQ(oCo.db().scalar(QStringLiteral("SELECT count(*) FROM Apuntes WHERE ID = ? AND Punteo = 0 AND FecPago IS NULL"), {nId})
                  .toInt(),
              1);
    // A read-only user changes nothing.
    TScopedRecordingPresenter oRec;
    OSRV->SetUserRights(false, true, false);
    EXPECT_FALSE(v.CambiaConciliado(1, QDate(2024, 3, 9)));
    EXPECT_EQ(oCo.db().scalar(QStringLiteral("SELECT Punteo FROM Apuntes WHERE ID = ?"), {nId}).toInt(), 0);
}

TEST_F(Libros, ReconcilingAWholeLedgerIsAllOrNone)
{
    for (int i = 1; i <= 4; ++i)
        Graba(QDate(2024, 3, i), 10 * i);
    TVistaExtracto v = Extracto(QStringLiteral("5720000001"), QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_EQ(v.nFilas(), 5);
    // The books refuse the third line's update.
    const qint64 nTercera = v.nId(3);
    oCo.db().run(QStringLiteral("CREATE TRIGGER tNoConcilia BEFORE UPDATE OF Punteo ON Apuntes WHEN NEW.ID = %1 "
                                "BEGIN SELECT RAISE(ABORT, 'no se concilia'); END")
                     .arg(nTercera));
    {
        TScopedRecordingPresenter oRec;
        EXPECT_FALSE(v.ConciliaFilas({0, 1, 2, 3, 4}, QDate(2024, 3, 31)));
        ASSERT_EQ(oRec->aShown.size(), 1);  // told once
        EXPECT_TRUE(oRec->aShown[0].cText.contains(QStringLiteral("no se concilia"))) << oRec->aShown[0].cText.toStdString();
    }
    EXPECT_EQ(oCo.db().scalar(QStringLiteral("SELECT count(*) FROM Apuntes WHERE Punteo <> 0 OR FecPago IS NOT NULL")).toInt(), 0);
    for (int r = 0; r < v.nFilas(); ++r)
        EXPECT_FALSE(v.oDs->value(r, QStringLiteral("PUNTEO")).toBool()) << r;
    oCo.db().run(QStringLiteral("DROP TRIGGER tNoConcilia"));
    // Without the refusal every line but the opening row is marked.
    ASSERT_TRUE(v.ConciliaFilas({0, 1, 2, 3, 4}, QDate(2024, 3, 31)));
    EXPECT_EQ(oCo.db().scalar(QStringLiteral("SELECT count(*) FROM Apuntes WHERE Cuenta = '5720000001' AND Punteo <> 0 "
                                             "AND FecPago LIKE '2024-03-31%'"))
                  .toInt(),
              4);
    EXPECT_FALSE(v.oDs->value(0, QStringLiteral("PUNTEO")).toBool());
}

TEST_F(Libros, ReassignmentChecksTheAccountsFirst)
{
    const struct {
        const char* cOrg;
        const char* cDes;
        const char* cMsg;
        TReasignacion::Campo n;
    } a[] = {{"", "4300000002", "Debe indicar la cuenta origen", TReasignacion::Origen},
             {"4300000001", "  ", "Debe indicar la cuenta destino", TReasignacion::Destino},
             {"4300000001  ", "4300000001", "La cuenta origen y destino no pueden ser la misma", TReasignacion::Destino}};
    Graba(QDate(2024, 3, 1), 10);
    for (const auto& c : a) {
        TScopedRecordingPresenter oRec;
        TReasignacion o;
        o.cOrigen = QString::fromLatin1(c.cOrg);
        o.cDestino = QString::fromLatin1(c.cDes);
        EXPECT_EQ(o.Valida(), c.n) << c.cMsg;
        ASSERT_EQ(oRec->aShown.size(), 1);
        EXPECT_EQ(oRec->aShown[0].cText, QString::fromUtf8(c.cMsg));
    }
    EXPECT_EQ(oCo.db().scalar(QStringLiteral("SELECT count(*) FROM Apuntes WHERE Cuenta = '4300000001'")).toInt(), 1);
}

TEST_F(Libros, ReassigningOnlyCreditLinesKeepsTheOriginAndBalancesFollowTheLines)
{
    Graba(QDate(2024, 3, 1), 10, QStringLiteral("D"));   // the customer on the credit side
    Graba(QDate(2024, 3, 2), 25, QStringLiteral("H"));   // the customer on the debit side
    Graba(QDate(2024, 5, 2), 7, QStringLiteral("D"));
    TReasignacion o;
    o.cOrigen = QStringLiteral("4300000001");
    o.cDestino = QStringLiteral("4300000002");
    o.dDesde = QDate(2024, 1, 1);
    o.dHasta = QDate(2024, 12, 31);
    o.nLado = 3;
    o.lBorrar = true;
    TScopedRecordingPresenter oRec;
    ASSERT_EQ(o.Valida(), TReasignacion::Ninguno);
    QString cInfo;
    ASSERT_TRUE(o.Ejecuta(cInfo));
    EXPECT_EQ(cInfo, QStringLiteral("Proceso de reasignación realizado con éxito. No obstante, no se pudo borrar la cuenta por "
                                    "tener aún movimientos."));
    EXPECT_EQ(oCo.db().scalar(QStringLiteral("SELECT count(*) FROM Apuntes WHERE Cuenta = '4300000001' AND Tipo = 'D'")).toInt(), 1);
    EXPECT_EQ(oCo.db().scalar(QStringLiteral("SELECT count(*) FROM Apuntes WHERE Cuenta = '4300000001' AND Tipo = 'H'")).toInt(), 0);
    EXPECT_EQ(oCo.db().scalar(QStringLiteral("SELECT count(*) FROM Cuentas WHERE Codigo = '4300000001'")).toInt(), 1);
    // The balances kept by the books follow the lines of both accounts.
    for (const QString& c : {QStringLiteral("4300000001"), QStringLiteral("4300000002")}) {
        // In cents, so that both sides read the same.
        const QString cLineas = QStringLiteral("SELECT CAST(round(ifnull(sum(CASE WHEN Tipo = 'D' THEN Importe ELSE 0 END), 0) * 100) AS INTEGER) "
                                               "|| '/' || CAST(round(ifnull(sum(CASE WHEN Tipo = 'H' THEN Importe ELSE 0 END), 0) * 100) AS INTEGER) "
                                               "FROM Apuntes WHERE Cuenta = ?");
        const QString cSaldos = QStringLiteral("SELECT CAST(round(ifnull(sum(Debe), 0) * 100) AS INTEGER) || '/' || "
                                               "CAST(round(ifnull(sum(Haber), 0) * 100) AS INTEGER) FROM Saldos WHERE Cuenta = ?");
        EXPECT_EQ(oCo.db().scalar(cSaldos, {c}).toString(), oCo.db().scalar(cLineas, {c}).toString()) << c.toStdString();
    }
    EXPECT_EQ(oCo.db().scalar(QStringLiteral("SELECT sum(Haber) FROM Saldos WHERE Cuenta = '4300000002'")).toDouble(), 17.0);
    // Every line reassigned: the origin goes.
    o.nLado = 1;
    ASSERT_TRUE(o.Ejecuta(cInfo));
    EXPECT_EQ(cInfo, QStringLiteral("Proceso de reasignación realizado con éxito."));
    EXPECT_EQ(oCo.db().scalar(QStringLiteral("SELECT count(*) FROM Cuentas WHERE Codigo = '4300000001'")).toInt(), 0);
}

TEST_F(Libros, AReversedWorkingRangeIsStoredAndThenNoDateIsInIt)
{
    EXPECT_EQ(RangoTrabajo(), std::make_pair(QDate(2024, 1, 1), QDate(2024, 12, 31)));
    ASSERT_TRUE(GuardaRangoTrabajo(QDate(2024, 9, 30), QDate(2024, 3, 1)));
    EXPECT_EQ(RangoTrabajo(), std::make_pair(QDate(2024, 9, 30), QDate(2024, 3, 1)));
    EXPECT_EQ(oCo.db().scalar(QStringLiteral("SELECT FecRangoIni FROM Config")).toString().left(10), QStringLiteral("2024-09-30"));
    for (const QDate& d : {QDate(2024, 1, 1), QDate(2024, 3, 1), QDate(2024, 6, 1), QDate(2024, 9, 30)})
        EXPECT_FALSE(OSRV->FechaEnRango(d)) << d.toString(Qt::ISODate).toStdString();
    // The editor refuses every save.
    TScopedRecordingPresenter oRec;
    TAsientoEditor o;
    ASSERT_TRUE(o.Alta());
    o.dFecha = QDate(2024, 6, 1);
    EXPECT_EQ(o.Graba(), TAsientoEditor::Detenido);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_TRUE(oRec->aShown[0].cText.startsWith(QStringLiteral("Fecha fuera del rango establecido para la empresa")));
}

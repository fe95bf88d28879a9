// Writers and deleters of the books on a small company: single-column
// writers, deletions with their refusals, reassignment, remittances, asset
// schedules, bank-rule priorities and the deletion of all movements.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <functional>
#include "platform/sql/MemDataset.h"
#include "platform/ui/VlmMsg.h"
#include "services/DbKey.h"
#include "services/TSqliteContaServicios.h"
#include "tests/support/TTestCompany.h"

namespace {

struct TLinea {
    qint64 nAsiento;
    QString cFecha;
    QString cCuenta;
    QString cTipo;
    double nImporte;
    QString cDiario = QStringLiteral("1");
};

qint64 linea(TMyDataSource& oDs, const TLinea& l)
{
    oDs.run("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {l.nAsiento, l.cDiario, l.cFecha, l.cCuenta, "Prueba", l.cTipo, l.nImporte});
    return oDs.lastInsertId();
}

void cuenta(TMyDataSource& oDs, const QString& cCodigo, const QString& cNombre = "Cuenta de prueba")
{
    oDs.run("INSERT OR REPLACE INTO Cuentas (Codigo, Nombre, Tipo) VALUES (?, ?, 'D')", {cCodigo, cNombre});
}

void factura(TMyDataSource& oDs, qint64 nAsiento, const QString& cTipo, const QString& cFecha, const QString& cCta)
{
    oDs.run("INSERT INTO Facturas (Asiento, Tipo, Fecha, Sujeto, CtaSujeto, TrasCta1, CriterioCaja) VALUES (?, ?, ?, 1, ?, ?, 1)",
            {nAsiento, cTipo, cFecha, cCta, cCta});
}

void pagoCaja(TMyDataSource& oDs, qint64 nFactura, qint64 nPago)
{
    oDs.run("INSERT INTO CriterioCaja (AsientoFac, AsientoPag, CodIvaID, FecPago, BasePago, IvaPago) VALUES (?, ?, 1, '2024-05-01', 100, 21)",
            {nFactura, nPago});
}

qint64 entero(TMyDataSource& oDs, const QString& cSql, const QVariantList& aArgs = {})
{
    return oDs.scalar(cSql, aArgs).toLongLong();
}

// Debit and credit that Saldos holds for an account, in cents.
std::pair<qint64, qint64> saldo(TMyDataSource& oDs, const QString& cCuenta)
{
    const QVariantList a = oDs.queryRow("SELECT round(COALESCE(sum(Debe), 0) * 100), round(COALESCE(sum(Haber), 0) * 100) "
                                        "FROM Saldos WHERE Cuenta = ?",
                                        {cCuenta});
    return {a.value(0).toLongLong(), a.value(1).toLongLong()};
}

// Every row of the tables the writers touch, to prove that a failed writer
// left the books exactly as they were.
QString volcado(TMyDataSource& oDs)
{
    QString c;
    for (const char* cTabla : {"Apuntes", "ApuntesEtiquetas", "Saldos", "AeatLog", "Facturas", "Retenciones", "CriterioCaja",
                               "Efectos", "Remesas", "Cuentas", "Terceros", "Notas", "Activos", "ActivosApuntes",
                               "BancosAuto", "ModelosHistorico"}) {
        c += QLatin1String(cTabla) + QLatin1Char(':');
        for (const QVariantList& aFila : oDs.queryArray(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(cTabla)))) {
            for (const QVariant& u : aFila)
                c += u.toString() + QLatin1Char('|');
            c += QLatin1Char('\n');
        }
    }
    return c;
}

// A small set of books: two customers' invoices with cash-basis payments,
// a payment entry, tags, a note, a remittance, an asset and a bank rule.
void libros(TMyDataSource& oDs)
{
    for (const char* c : {"4300000001", "4300000002", "5720000001", "7000000001", "7000000002", "6810000001", "2810000001"})
        cuenta(oDs, QLatin1String(c));
    oDs.run("INSERT INTO Terceros (Codigo, Nombre, Cliente, CuentaCliente, CuentaContra) VALUES (1, 'CLIENTE UNO', 1, '4300000001', '7000000001')");
    // Entry 1: issued cash-basis invoice; entry 2: its collection.
    linea(oDs, {1, "2024-03-10", "4300000001", "D", 121.0});
    linea(oDs, {1, "2024-03-10", "7000000001", "H", 121.0});
    factura(oDs, 1, "R", "2024-03-10", "4300000001");
    linea(oDs, {2, "2024-05-01", "5720000001", "D", 121.0});
    linea(oDs, {2, "2024-05-01", "4300000001", "H", 121.0});
    pagoCaja(oDs, 1, 2);
    oDs.run("INSERT INTO ApuntesEtiquetas (Asiento, Etiqueta) VALUES (1, 'VENTAS')");
    oDs.run("INSERT INTO Notas (AsientoID, Nota) VALUES (1, 'Nota de la venta')");
    oDs.run("INSERT INTO Remesas (Operacion, Fecha) VALUES (1, '2024-06-01')");
    oDs.run("INSERT INTO Activos (ID, Nombre, Tipo) VALUES (1, 'Ordenador', 1)");
    oDs.run("INSERT INTO ActivosApuntes (Activo, Periodo, Importe, Dias, Asiento) VALUES (1, 2024, 300, 366, 0)");
    oDs.run("INSERT INTO BancosAuto (Alias, Nombre, Prioridad) VALUES ('R1', 'Regla', 5)");
}

class WritersLibros : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_oCo.isValid()) << m_oCo.error().toStdString();
        libros(db());
    }
    TMyDataSource& db() { return m_oCo.db(); }
    TScopedRecordingPresenter m_oRec;
    TTestCompany m_oCo;
};

} // namespace

TEST_F(WritersLibros, BorraCuentaWithLinesIsRefusedSilently)
{
    OSRV->cErrorMsg.clear();
    EXPECT_FALSE(OSRV->BorraCuenta("4300000001"));
    EXPECT_EQ(OSRV->cErrorMsg, "Cuenta 4300000001 con movimientos. No se puede borrar.");
    EXPECT_TRUE(m_oRec->aShown.isEmpty());
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Cuentas WHERE Codigo = '4300000001'"), 1);

    // An account without lines goes.
    EXPECT_TRUE(OSRV->BorraCuenta("4300000002"));
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Cuentas WHERE Codigo = '4300000002'"), 0);
    EXPECT_TRUE(m_oRec->aShown.isEmpty());
}

TEST_F(WritersLibros, ReasignaCuentaMovesOnlyTheSideAskedForAndSaldosFollow)
{
    // Account 4300000001 holds 121 debit (entry 1, March) and 121 credit
    // (entry 2, May); a July debit lies outside the range.
    linea(db(), {3, "2024-07-15", "4300000001", "D", 50.0});
    struct TCaso {
        int nLado;
        std::pair<qint64, qint64> oViejaSaldo;  // what stays on the old account
        std::pair<qint64, qint64> oNuevaSaldo;  // what moves to the new one
    };
    const TCaso aCasos[] = {
        {1, {5000, 0}, {12100, 12100}},
        {2, {5000, 12100}, {12100, 0}},
        {3, {17100, 0}, {0, 12100}},
    };
    for (const TCaso& c : aCasos) {
        SCOPED_TRACE(c.nLado);
        ASSERT_TRUE(OSRV->ReasignaCuenta("4300000001", "4300000002", QDate(2024, 1, 1), QDate(2024, 6, 30), false, false,
                                         c.nLado, 1));
        EXPECT_TRUE(m_oRec->aShown.isEmpty());
        EXPECT_EQ(saldo(db(), "4300000001"), c.oViejaSaldo);
        EXPECT_EQ(saldo(db(), "4300000002"), c.oNuevaSaldo);
        // The invoice of the range moves whatever the side.
        EXPECT_EQ(db().scalar("SELECT CtaSujeto || TrasCta1 FROM Facturas WHERE Asiento = 1").toString(),
                  "43000000024300000002");
        // Third parties were not asked for.
        EXPECT_EQ(db().scalar("SELECT CuentaCliente FROM Terceros WHERE Codigo = 1").toString(), "4300000001");

        // Back to the starting books for the next case.
        ASSERT_TRUE(OSRV->ReasignaCuenta("4300000002", "4300000001", QDate(2024, 1, 1), QDate(2024, 6, 30)));
        EXPECT_EQ(saldo(db(), "4300000002"), std::make_pair(qint64(0), qint64(0)));
    }
}

TEST_F(WritersLibros, ReasignaCuentaInvoiceKindThirdPartiesAndDeletion)
{
    factura(db(), 5, "S", "2024-04-01", "4300000001");  // a received invoice on the same account

    // Issued invoices only; third parties too; delete the old account,
    // which still has a line after the range and so stays.
    linea(db(), {3, "2024-07-15", "4300000001", "D", 50.0});
    ASSERT_TRUE(OSRV->ReasignaCuenta("4300000001", "4300000002", QDate(2024, 1, 1), QDate(2024, 6, 30), true, true, 1, 2));
    EXPECT_EQ(db().scalar("SELECT CtaSujeto FROM Facturas WHERE Asiento = 1").toString(), "4300000002");
    EXPECT_EQ(db().scalar("SELECT CtaSujeto FROM Facturas WHERE Asiento = 5").toString(), "4300000001");
    EXPECT_EQ(db().scalar("SELECT CuentaCliente FROM Terceros WHERE Codigo = 1").toString(), "4300000002");
    EXPECT_EQ(OSRV->cErrorMsg, "Cuenta 4300000001 con movimientos. No se puede borrar.");
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Cuentas WHERE Codigo = '4300000001'"), 1);
    EXPECT_TRUE(m_oRec->aShown.isEmpty());

    // Once the last line has moved, the old account is deleted.
    ASSERT_TRUE(OSRV->ReasignaCuenta("4300000001", "4300000002", QDate(2024, 1, 1), QDate(2024, 12, 31), true));
    EXPECT_TRUE(OSRV->cErrorMsg.isEmpty());
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Cuentas WHERE Codigo = '4300000001'"), 0);
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Apuntes WHERE Cuenta = '4300000001'"), 0);
}

TEST_F(WritersLibros, ReasignaCuentaRefusesBadInputAndChangesNothing)
{
    const QString cAntes = volcado(db());
    struct TCaso {
        QString cVieja, cNueva, cMensaje;
    };
    const TCaso aCasos[] = {
        {"4300000001", "4309999999", "No existe la cuenta destino 4309999999"},
        {"4300000001", "4300000001", "La cuenta origen y destino no pueden ser la misma"},
        {"", "4300000002", "Debe indicar la cuenta origen y la cuenta destino"},
    };
    for (const TCaso& c : aCasos) {
        SCOPED_TRACE(c.cMensaje.toStdString());
        m_oRec->aShown.clear();
        EXPECT_FALSE(OSRV->ReasignaCuenta(c.cVieja, c.cNueva, QDate(2024, 1, 1), QDate(2024, 12, 31), true, true));
        ASSERT_EQ(m_oRec->aShown.size(), 1);
        EXPECT_EQ(m_oRec->aShown.at(0).cTitle, "Reasignación de cuenta contable");
        EXPECT_EQ(m_oRec->aShown.at(0).cText, "Error en Tabulon: Reasignación de cuenta contable\r\n\r\n" + c.cMensaje);
        EXPECT_EQ(volcado(db()), cAntes);
    }
}

TEST_F(WritersLibros, BancosAutoPrioridadRenumbersKeepingTheOrder)
{
    db().run("DELETE FROM BancosAuto");
    db().run("INSERT INTO BancosAuto (Alias, Prioridad) VALUES ('SIETE', 7), ('CINCO_A', 5), ('CINCO_B', 5)");
    ASSERT_TRUE(OSRV->BancosAutoPrioridad(10));
    EXPECT_EQ(entero(db(), "SELECT Prioridad FROM BancosAuto WHERE Alias = 'SIETE'"), 30);
    const QList<QVariantList> aCinco = db().queryArray("SELECT Prioridad FROM BancosAuto WHERE Alias LIKE 'CINCO%' ORDER BY Prioridad");
    ASSERT_EQ(aCinco.size(), 2);
    EXPECT_EQ(aCinco.at(0).at(0).toInt(), 10);
    EXPECT_EQ(aCinco.at(1).at(0).toInt(), 20);

    EXPECT_TRUE(OSRV->BancosAutoSetPrioridad("SIETE", 1));
    EXPECT_EQ(entero(db(), "SELECT Prioridad FROM BancosAuto WHERE Alias = 'SIETE'"), 1);
}

// A failure half-way through a writer of several statements: the rows
// written before it are rolled back, the user is told once under the
// writer's title.
TEST_F(WritersLibros, FailureHalfWayLeavesTheBooksAsBefore)
{
    struct TCaso {
        const char* cTrigger;  // fires on a statement late in the writer
        std::function<bool()> bEscritor;
        QString cTitulo;
    };
    const TCaso aCasos[] = {
        {"AFTER DELETE ON Remesas", [] { return OSRV->BorraMovimientos(); }, "Borrado de movimientos"},
        {"AFTER DELETE ON Terceros", [] { return OSRV->BorraTodo(); }, "Borrado de toda la información contable"},
        {"AFTER UPDATE ON Terceros",
         [] { return OSRV->ReasignaCuenta("4300000001", "4300000002", QDate(2024, 1, 1), QDate(2024, 12, 31), true, true); },
         "Reasignación de cuenta contable"},
        {"AFTER DELETE ON CriterioCaja", [] { return OSRV->BorraAsiento(2); }, "Borrado del asiento"},
        {"AFTER DELETE ON CriterioCaja", [] { return OSRV->BorraDiario("1", QDate(2024, 5, 1)); }, "Borrado del asiento"},
        {"AFTER UPDATE ON ActivosApuntes", [] { return OSRV->ActivoAnulaDotEj(); },
         "Anular amortización del ejercicio en curso"},
        {"AFTER UPDATE ON Apuntes", [] { return OSRV->GuardaNota(1, ""); }, "Establecimiento de nota en apunte"},
        {"AFTER UPDATE ON BancosAuto WHEN NEW.Alias = 'R1'", [] { return OSRV->BancosAutoPrioridad(10); },
         "Cambio de prioridad en automatismos bancarios"},
    };
    // Depreciation posted as entry 3, so that its undo has work to do.
    linea(db(), {3, "2024-12-31", "6810000001", "D", 300.0, "M"});
    linea(db(), {3, "2024-12-31", "2810000001", "H", 300.0, "M"});
    db().run("UPDATE ActivosApuntes SET Asiento = 3");
    db().run("INSERT INTO BancosAuto (Alias, Prioridad) VALUES ('R2', 1)");

    for (const TCaso& c : aCasos) {
        SCOPED_TRACE(c.cTitulo.toStdString() + " / " + c.cTrigger);
        m_oRec->aShown.clear();
        const QString cAntes = volcado(db());
        db().run(QStringLiteral("CREATE TEMP TRIGGER TR_Fallo %1 BEGIN SELECT RAISE(ABORT, 'fallo'); END").arg(QLatin1String(c.cTrigger)));
        EXPECT_FALSE(c.bEscritor());
        db().run("DROP TRIGGER TR_Fallo");
        EXPECT_FALSE(db().inTransaction());
        EXPECT_EQ(volcado(db()), cAntes);
        ASSERT_EQ(m_oRec->aShown.size(), 1);
        EXPECT_EQ(m_oRec->aShown.at(0).cTitle, c.cTitulo);
        EXPECT_TRUE(m_oRec->aShown.at(0).cText.contains("fallo")) << m_oRec->aShown.at(0).cText.toStdString();
    }
}

TEST_F(WritersLibros, BorraMovimientosKeepsABackupAndTheMasters)
{
    const QString cBak = m_oCo.dataDir() + "Empresa.bak";
    QFile::remove(cBak);
    {
        QFile f(cBak);  // an older copy is replaced
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("copia anterior");
    }
    ASSERT_TRUE(OSRV->BorraMovimientos());
    EXPECT_TRUE(m_oRec->aShown.isEmpty());

    for (const char* cTabla : {"Apuntes", "ApuntesEtiquetas", "Facturas", "Retenciones", "Efectos", "Saldos",
                               "ActivosApuntes", "ModelosHistorico", "Remesas", "CriterioCaja"})
        EXPECT_EQ(entero(db(), QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(cTabla))), 0) << cTabla;
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Terceros"), 1);
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Notas"), 1);
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Activos"), 1);
    EXPECT_GT(entero(db(), "SELECT count(*) FROM Cuentas"), 0);

    // The copy is a keyed database of the books as they were.
    vsql::Database oBak;
    ASSERT_TRUE(oBak.open(cBak, DbKey::value())) << oBak.lastError().toStdString();
    EXPECT_EQ(oBak.scalar("SELECT count(*) FROM Apuntes").toInt(), 4);
    EXPECT_EQ(oBak.scalar("SELECT count(*) FROM CriterioCaja").toInt(), 1);
    oBak.close();
    EXPECT_FALSE(QFile::exists(cBak + ".tmp"));

    // Without lines there is nothing to keep: no new copy is made.
    ASSERT_TRUE(QFile::remove(cBak));
    ASSERT_TRUE(OSRV->BorraMovimientos());
    EXPECT_FALSE(QFile::exists(cBak));
}

TEST_F(WritersLibros, BorraMovimientosWithoutItsCopyDeletesNothing)
{
    // A folder where the copy should go: the copy cannot replace it.
    const QString cBak = m_oCo.dataDir() + "Empresa.bak";
    ASSERT_TRUE(QDir().mkpath(cBak + "/dentro"));
    const QString cAntes = volcado(db());
    EXPECT_FALSE(OSRV->BorraMovimientos());
    EXPECT_EQ(volcado(db()), cAntes);
    ASSERT_EQ(m_oRec->aShown.size(), 1);
    EXPECT_EQ(m_oRec->aShown.at(0).cTitle, "Borrado de movimientos");
    EXPECT_TRUE(m_oRec->aShown.at(0).cText.contains("No se ha borrado ningún movimiento."));
}

TEST_F(WritersLibros, BorraAsientoTakesItsCashBasisRows)
{
    // A second payment of the same invoice (entry 4).
    linea(db(), {4, "2024-06-01", "5720000001", "D", 10.0});
    linea(db(), {4, "2024-06-01", "4300000001", "H", 10.0});
    pagoCaja(db(), 1, 4);
    db().run("INSERT INTO Efectos (ApunteID, Asiento, Tipo) VALUES (1, 1, 1)");
    db().run("INSERT INTO Retenciones (Asiento, Tipo, CuotaIrpf) VALUES (1, 2, 5)");

    // The payment entry takes only its own payment rows.
    ASSERT_TRUE(OSRV->BorraAsiento(2));
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Apuntes WHERE Asiento = 2"), 0);
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM CriterioCaja"), 1);
    EXPECT_EQ(entero(db(), "SELECT AsientoPag FROM CriterioCaja"), 4);

    // The invoice's entry takes all its payments, its rows in every table, not its note.
    ASSERT_TRUE(OSRV->BorraAsiento(1));
    for (const char* cTabla : {"Apuntes", "Facturas", "Retenciones", "ApuntesEtiquetas", "Efectos"})
        EXPECT_EQ(entero(db(), QStringLiteral("SELECT count(*) FROM %1 WHERE Asiento = 1").arg(QLatin1String(cTabla))), 0) << cTabla;
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM CriterioCaja"), 0);
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Notas WHERE AsientoID = 1"), 1);
    EXPECT_EQ(saldo(db(), "7000000001"), std::make_pair(qint64(0), qint64(0)));
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Apuntes"), 2);
    EXPECT_TRUE(m_oRec->aShown.isEmpty());
}

TEST_F(WritersLibros, BorraDiarioDeletesTheJournalOfThatDayOnly)
{
    linea(db(), {4, "2024-05-01", "5720000001", "D", 10.0, "2"});  // another journal, same day
    linea(db(), {4, "2024-05-01", "4300000001", "H", 10.0, "2"});
    ASSERT_TRUE(OSRV->BorraDiario("1", QDate(2024, 5, 1)));
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Apuntes WHERE Asiento = 2"), 0);
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Apuntes WHERE Asiento IN (1, 4)"), 4);
    // The collection is gone, so is its cash-basis payment.
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM CriterioCaja"), 0);
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Facturas WHERE Asiento = 1"), 1);
}

TEST_F(WritersLibros, EntryFlagsAndNotes)
{
    const qint64 nId = entero(db(), "SELECT min(ID) FROM Apuntes WHERE Asiento = 2");
    // Reconciliation: the date given, none for an empty date, today when
    // missing, and always none when un-reconciling.
    struct TCaso {
        bool lConc;
        std::optional<QDate> dFecha;
        QVariant uEsperada;
    };
    const TCaso aCasos[] = {
        {true, QDate(2024, 5, 3), QString("2024-05-03")},
        {true, QDate(), QVariant()},
        {true, std::nullopt, QDate::currentDate().toString("yyyy-MM-dd")},
        {false, QDate(2024, 5, 3), QVariant()},
    };
    for (const TCaso& c : aCasos) {
        ASSERT_TRUE(OSRV->CambiaEstadoConc(nId, c.lConc, c.dFecha));
        const QVariantList a = db().queryRow("SELECT Punteo, FecPago FROM Apuntes WHERE ID = ?", {nId});
        EXPECT_EQ(a.at(0).toInt(), c.lConc ? 1 : 0);
        EXPECT_EQ(a.at(1), c.uEsperada);
    }

    ASSERT_TRUE(OSRV->CambiaEstadoRetenido(nId, true));
    EXPECT_EQ(entero(db(), "SELECT Retenido FROM Apuntes WHERE ID = ?", {nId}), 1);

    ASSERT_TRUE(OSRV->CambiaEstadoColor(2, 4));
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Apuntes WHERE Asiento = 2 AND Color = 4"), 2);
    ASSERT_TRUE(OSRV->CambiaEstadoColor(2, 0));
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Apuntes WHERE Asiento = 2 AND Color IS NULL"), 2);

    ASSERT_TRUE(OSRV->CambiaEtiqueta("VENTAS", "INGRESOS"));
    EXPECT_EQ(db().scalar("SELECT Etiqueta FROM ApuntesEtiquetas WHERE Asiento = 1").toString(), "INGRESOS");

    ASSERT_TRUE(OSRV->GuardaNota(2, "Cobro en efectivo", "", "http://ejemplo/doc.pdf"));
    EXPECT_EQ(db().queryRow("SELECT Nota, Url2 FROM Notas WHERE AsientoID = 2"),
              (QVariantList{"Cobro en efectivo", "http://ejemplo/doc.pdf"}));
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Apuntes WHERE Asiento = 2 AND Nota = 1"), 2);
    ASSERT_TRUE(OSRV->GuardaNota(2, "  ", " ", "", ""));
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Notas WHERE AsientoID = 2"), 0);
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Apuntes WHERE Asiento = 2 AND Nota = 0"), 2);
    EXPECT_TRUE(m_oRec->aShown.isEmpty());
}

TEST_F(WritersLibros, ThirdPartyDefaultsAreTrueOnlyForAnExistingThirdParty)
{
    EXPECT_TRUE(OSRV->SetTerceroCuentaContra(1, "7000000002"));
    EXPECT_TRUE(OSRV->SetTerceroCuentaDirecto(1, "5720000001"));
    EXPECT_TRUE(OSRV->SetTerceroFPago(1, 6));
    EXPECT_TRUE(OSRV->SetTerceroIvaDefecto(1, 3));
    EXPECT_EQ(db().queryRow("SELECT CuentaContra, CuentaDirecto, FPagoID, IvaDefecto FROM Terceros WHERE Codigo = 1"),
              (QVariantList{"7000000002", "5720000001", 6, 3}));
    EXPECT_FALSE(OSRV->SetTerceroCuentaContra(99, "7000000002"));
    EXPECT_FALSE(OSRV->SetTerceroFPago(99, 6));
    EXPECT_TRUE(m_oRec->aShown.isEmpty());
}

TEST_F(WritersLibros, LayoutSettingsGoToTheActiveTableWithTheirQuotes)
{
    for (const char* cTabla : {"BalanceNormal", "BalancePyme", "PygPyme"})
        db().run(QStringLiteral("INSERT INTO %1 (Codigo, Cuentas, Nota) VALUES ('10100', '', '')").arg(QLatin1String(cTabla)));
    // The company uses the small-company layouts (3).
    ASSERT_TRUE(OSRV->SetBalSitConfig(10100, "200,201,-280", "Nota 'uno'; DROP TABLE Apuntes"));
    ASSERT_TRUE(OSRV->SetPyGConfig("10100", "700", "N'2"));
    // The shipped layouts are there too: only row 10100 is looked at.
    EXPECT_EQ(db().queryRow("SELECT Cuentas, Nota FROM BalancePyme WHERE Codigo = '10100'"),
              (QVariantList{"200,201,-280", "Nota 'uno'; DROP TABLE Apuntes"}));
    EXPECT_EQ(db().queryRow("SELECT Cuentas, Nota FROM BalanceNormal WHERE Codigo = '10100'"), (QVariantList{"", ""}));
    EXPECT_EQ(db().queryRow("SELECT Cuentas, Nota FROM PygPyme WHERE Codigo = '10100'"), (QVariantList{"700", "N'2"}));
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Apuntes"), 4);
}

TEST_F(WritersLibros, NuevaRemesaAssignsTheQualifyingBills)
{
    // Receivables due in the year: a direct debit (method 6, commercial),
    // one by cash (method 1, not a bill), one already paid, one held back.
    const struct {
        QString cCuenta;
        int nFPago;
        QVariant uFecPago;
        int nRetenido;
        int nEstado;
    } aBills[] = {
        {"4300000001", 6, QVariant(), 0, 1},  // qualifies
        {"4300000002", 6, QVariant(), 0, 3},  // qualifies
        {"4300000001", 1, QVariant(), 0, 1},
        {"4300000001", 6, QString("2024-04-01"), 0, 1},
        {"4300000001", 6, QVariant(), 1, 1},
        {"4300000001", 6, QVariant(), 0, 0},  // state 0 is not for collection remittances
        {"4000000001", 6, QVariant(), 0, 1},  // a payable
    };
    // First, with none of them there: no remittance is left behind.
    const qint64 nRemesas = entero(db(), "SELECT count(*) FROM Remesas");
    EXPECT_EQ(OSRV->NuevaRemesa(1, QDate(2024, 6, 1)), 0);
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Remesas"), nRemesas);

    for (const auto& b : aBills)
        db().run("INSERT INTO Apuntes (Asiento, Fecha, Cuenta, Tipo, Importe, FecVencim, FPagoID, FecPago, Retenido, EstadoID) "
                 "VALUES (10, '2024-03-01', ?, 'D', 100, '2024-04-30', ?, ?, ?, ?)",
                 {b.cCuenta, b.nFPago, b.uFecPago, b.nRetenido, b.nEstado});
    EXPECT_EQ(OSRV->NuevaRemesa(1, QDate(2024, 6, 1), 2), 2);
    const QVariantList aRem = db().queryRow("SELECT RemesaID, Operacion, Fecha, BancoID, FecEnviada FROM Remesas ORDER BY RemesaID DESC");
    EXPECT_EQ(aRem.mid(1), (QVariantList{1, "2024-06-01", 2, QVariant()}));
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Apuntes WHERE RemesaID = ?", {aRem.at(0)}), 2);
    // Nothing left to assign; a due-date range that misses the bills assigns nothing either.
    EXPECT_EQ(OSRV->NuevaRemesa(1), 0);
    db().run("UPDATE Apuntes SET RemesaID = NULL");
    EXPECT_EQ(OSRV->NuevaRemesa(2, QDate(), 0, QDate(), QDate(), QDate(2024, 5, 1), QDate(2024, 5, 31)), 0);
    // Payables by transfer (operation 5, method 2): none here; an unknown operation gives 0.
    EXPECT_EQ(OSRV->NuevaRemesa(5), 0);
    EXPECT_EQ(OSRV->NuevaRemesa(9), 0);
    EXPECT_TRUE(m_oRec->aShown.isEmpty());

    // A database failure: -1 and nothing shown, nothing left.
    db().run("CREATE TEMP TRIGGER TR_Fallo AFTER UPDATE OF RemesaID ON Apuntes BEGIN SELECT RAISE(ABORT, 'fallo'); END");
    const QString cAntes = volcado(db());
    EXPECT_EQ(OSRV->NuevaRemesa(1), -1);
    EXPECT_EQ(volcado(db()), cAntes);
    EXPECT_TRUE(m_oRec->aShown.isEmpty());
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(WritersLibros, AssetScheduleUndoAndDeletion)
{
    // Schedule: 2024 posted as entry 3; 2025 and 2026 pending.
    linea(db(), {3, "2024-12-31", "6810000001", "D", 300.0, "M"});
    linea(db(), {3, "2024-12-31", "2810000001", "H", 300.0, "M"});
    db().run("UPDATE ActivosApuntes SET Asiento = 3");
    db().run("INSERT INTO ActivosApuntes (Activo, Periodo, Importe, Dias, Asiento) VALUES (1, 2025, 300, 365, NULL)");

    vsql::MemDataset oDet({{"ASIENTO", 'N', 9, 0}, {"PERIODO", 'N', 4, 0}, {"IMPORTE", 'N', 13, 2}, {"DIAS", 'N', 3, 0}, {"ID", 'N', 9, 0}});
    oDet.appendRow({3, 2024, 300.0, 366, 0});
    oDet.appendRow({0, 2025, 250.004, 365, 0});
    oDet.appendRow({0, 2026, 50.0, 120, 0});
    ASSERT_TRUE(OSRV->ActualizaActivosDetalle(oDet, 1));
    EXPECT_EQ(db().queryArray("SELECT Periodo, Importe, Dias, COALESCE(Asiento, 0) FROM ActivosApuntes WHERE Activo = 1 ORDER BY Periodo"),
              (QList<QVariantList>{{2024, 300.0, 366, 3}, {2025, 250.0, 365, 0}, {2026, 50.0, 120, 0}}));

    // A posted asset is not deleted, and nothing is said.
    EXPECT_FALSE(OSRV->BorraActivo(1));
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Activos WHERE ID = 1"), 1);

    // Undoing the year's depreciation deletes its entry and unmarks the row.
    ASSERT_TRUE(OSRV->ActivoAnulaDotEj());
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Apuntes WHERE Asiento = 3"), 0);
    EXPECT_EQ(entero(db(), "SELECT Asiento FROM ActivosApuntes WHERE Periodo = 2024"), 0);
    EXPECT_EQ(saldo(db(), "6810000001"), std::make_pair(qint64(0), qint64(0)));

    const qint64 nFila = entero(db(), "SELECT ID FROM ActivosApuntes WHERE Periodo = 2026");
    ASSERT_TRUE(OSRV->BorraActivoApunte(nFila));
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM ActivosApuntes WHERE Activo = 1"), 2);

    ASSERT_TRUE(OSRV->BorraActivo(1));
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Activos"), 0);
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM ActivosApuntes"), 0);
    EXPECT_TRUE(m_oRec->aShown.isEmpty());
}

TEST_F(WritersLibros, NuevoTerceroTemplateNewRowAndEdit)
{
    // Without a record: the template of a new third party, nothing saved.
    std::optional<TCiHash> oTer;
    ASSERT_TRUE(OSRV->NuevoTercero(oTer));
    ASSERT_TRUE(oTer.has_value());
    EXPECT_FALSE(oTer->value("Codigo").isValid());
    EXPECT_EQ(oTer->value("cifpais").toString(), "ES");
    EXPECT_EQ(oTer->value("Nombre").toString(), "");
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Terceros"), 1);

    // Saved with an empty code: a new row with the next code; the record
    // becomes the saved row. Keys that are not columns are left out.
    oTer->insert("NOMBRE", "PROVEEDOR DOS");
    oTer->insert("CuentaProveedor", "4000000002");
    oTer->insert("NoEsColumna", "x");
    ASSERT_TRUE(OSRV->NuevoTercero(oTer));
    EXPECT_EQ(oTer->value("Codigo").toLongLong(), 2);
    EXPECT_EQ(db().queryRow("SELECT Nombre, CuentaProveedor, CifPais FROM Terceros WHERE Codigo = 2"),
              (QVariantList{"PROVEEDOR DOS", "4000000002", "ES"}));

    // Saved again: the same row is edited.
    oTer->insert("Nombre", "PROVEEDOR D'OS");
    ASSERT_TRUE(OSRV->NuevoTercero(oTer));
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Terceros"), 2);
    EXPECT_EQ(db().scalar("SELECT Nombre FROM Terceros WHERE Codigo = 2").toString(), "PROVEEDOR D'OS");

    // A failure: false, nothing said, nothing saved, the record as it was.
    db().run("CREATE TEMP TRIGGER TR_Fallo AFTER INSERT ON Terceros BEGIN SELECT RAISE(ABORT, 'fallo'); END");
    std::optional<TCiHash> oOtro = TCiHash();
    oOtro->insert("Nombre", "OTRO");
    EXPECT_FALSE(OSRV->NuevoTercero(oOtro));
    EXPECT_EQ(oOtro->value("Nombre").toString(), "OTRO");
    EXPECT_FALSE(oOtro->contains("Codigo"));
    EXPECT_EQ(entero(db(), "SELECT count(*) FROM Terceros"), 2);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_TRUE(m_oRec->aShown.isEmpty());
}

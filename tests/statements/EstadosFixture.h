/*
 * Builds the books that the balance-sheet and profit-and-loss tests read. GrabaAsiento posts an
 * entry through TAsientoContable. The EstadosTest fixture, on a fresh TTestCompany, adds accounts,
 * rewrites the small-company layout tables row by row, and can load two years of books with
 * invoices, a regularisation and a closing. A test first lets SetUp check the company, then lays
 * out rows with disena and posts with asiento or librosReales, then builds a TEstadoContable and
 * reads its rows back in cents with importes. resultado and saldo129 work out the expected figures
 * straight from Apuntes in SQL, so they can be checked against the statement.
 */
#pragma once
// Books for the balance sheet and profit-and-loss tests: a small layout
// written in the test, or the shipped layouts on two years of realistic
// books (the first one regularised and closed).
#include <gtest/gtest.h>
#include <QDate>
#include "invoices/TFacturaContable.h"
#include "journal/TAsientoContable.h"
#include "platform/sql/MemDataset.h"
#include "platform/ui/VlmMsg.h"
#include "services/Importes.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "statements/core/TEstadoContable.h"
#include "tests/support/TTestCompany.h"

// PrintTo sits in Qt's namespace so gtest finds it by argument-dependent lookup and prints QString
// values in quotes when an expectation fails.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& c, std::ostream* os)
{
    *os << '"' << c.toStdString() << '"';
}
QT_END_NAMESPACE

namespace est {

// An entry saved as the program saves one; its lines "cuenta D|H importe".
inline qint64 GrabaAsiento(const QString& cDiario, const QDate& dFecha, const QStringList& aLineas)
{
    TAsientoContable o;
    o.cDiario = cDiario;
    o.dFecha = dFecha;
    o.lCheckReten = false;
    for (const QString& c : aLineas) {
        const QStringList p = c.split(' ');
        o.AddApunte(p[0], QStringLiteral("Prueba"), p[1], p[2].toDouble());
    }
    // This is EXPECT rather than ASSERT because gtest's ASSERT macros only compile in functions
    // that return void. A failed save records cError and still returns whatever nAsiento holds.
    EXPECT_TRUE(o.GrabaAsiento()) << o.cError.toStdString();
    return o.nAsiento;
}

// One layout row: Id, Calculo, Cuentas (and the year's-result flag).
struct Fila {
    QString cId;
    // Copied into the layout's Calculo column unchanged.
    int nCalculo = 0;
    QString cCuentas;
    // Written as RtdoEjer 1 or 0, and only for balance-sheet layouts; the profit-and-loss table
    // has no such column.
    bool lRtdo = false;
    // Left empty, the row is described as "Fila " plus its Id.
    QString cDescrip = {};
};

class EstadosTest : public ::testing::Test {
protected:
    TTestCompany oCo;
    TScopedRecordingPresenter oRec;

    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        OSRV->lShowErrors = false;
    }

    TMyDataSource& db() { return oCo.db(); }

    void cuentas(const QList<QPair<QString, QString>>& a, const QString& cTipo = QStringLiteral("D"))
    {
        // INSERT OR REPLACE overwrites an account the company already has, so the given name and
        // type win. Type defaults to "D"; librosReales passes "H" for its credit accounts.
        for (const auto& [c, n] : a)
            db().run("INSERT OR REPLACE INTO Cuentas (Codigo, Nombre, Tipo) VALUES (?, ?, ?)", {c, n, cTipo});
    }

    qint64 asiento(const QString& cDiario, const QDate& dFecha, const QStringList& aLineas)
    {
        return GrabaAsiento(cDiario, dFecha, aLineas);
    }

    // Replaces the active small-company layout (the fixture's company uses it).
    void disena(TTipoEstado nTipo, const QList<Fila>& aFilas)
    {
        // Only BalSit writes BalancePyme; every other statement type writes PygPyme.
        const bool lBal = nTipo == TTipoEstado::BalSit;
        const QString cTabla = lBal ? QStringLiteral("BalancePyme") : QStringLiteral("PygPyme");
        // The whole table is emptied, so the layout ends up holding exactly aFilas.
        db().run(QStringLiteral("DELETE FROM ") + cTabla);
        int n = 0;
        for (const Fila& f : aFilas) {
            // Codigo is 10, 20, 30 and so on in list order, so three rows keep the order given,
            // with gaps of ten.
            n += 10;
            const QString cDesc = f.cDescrip.isEmpty() ? QStringLiteral("Fila ") + f.cId : f.cDescrip;
            if (lBal)
                db().run(QStringLiteral("INSERT INTO BalancePyme (Codigo, Id, Calculo, Descrip, Cuentas, RtdoEjer, Nota, CodOficial) "
                                        "VALUES (?, ?, ?, ?, ?, ?, '', '')"),
                         {n, f.cId, f.nCalculo, cDesc, f.cCuentas, f.lRtdo ? 1 : 0});
            else
                db().run(QStringLiteral("INSERT INTO PygPyme (Codigo, Id, Calculo, Descrip, Cuentas, Nota, CodOficial) "
                                        "VALUES (?, ?, ?, ?, ?, '', '')"),
                         {n, f.cId, f.nCalculo, cDesc, f.cCuentas});
        }
    }

    // The year's and the prior amount of a row, in cents.
    static QPair<qint64, qint64> importes(const TEstadoContable& o, const QString& cId)
    {
        // Looks for the first row whose Id column matches. Both amounts are turned into whole
        // cents with Importes::Centimos so tests can compare integers.
        for (int r = 0; r < o.oDs->rowCount(); ++r)
            if (o.oDs->value(r, o.nColId()).toString() == cId)
                return {Importes::Centimos(o.oDs->value(r, o.nColAct()).toDouble()),
                        Importes::Centimos(o.oDs->value(r, o.nColAnt()).toDouble())};
        // A missing row fails the test but returns {0, 0}, so the rest of the test still runs.
        ADD_FAILURE() << "no row " << cId.toStdString();
        return {0, 0};
    }

    // Two years of books: 2023 regularised and closed, 2024 open.
    void librosReales()
    {
        db().run("UPDATE Config SET Periodo = 2023, FecRangoIni = '2023-01-01', FecRangoFin = '2023-12-31', DiarioFacRec = '3', DiarioFacEmi = '2', CtaRetenRec = '4751000000', "
                 "CtaRetenEmi = '4730000000', CtaDirecto = '5720000001'");
        // Reloads the configuration record after the direct UPDATE, so the services object works
        // with 2023 and the journals and accounts just written.
        OSRV->oRSConfig()->Load();
        cuentas({{"5720000001", "Banco principal"},
                 {"5720000002", "Banco póliza"},
                 {"2170000000", "Equipos informáticos"},
                 {"4300000001", "Cliente uno"},
                 {"4720002100", "IVA soportado 21%"},
                 {"6000000000", "Compras de mercaderías"},
                 {"6260000000", "Servicios bancarios"},
                 {"6290000000", "Otros servicios"},
                 {"6400000000", "Sueldos y salarios"},
                 {"6420000000", "Seguridad Social a cargo de la empresa"},
                 {"6620000000", "Intereses de deudas"},
                 {"6810000000", "Amortización del inmovilizado material"},
                 {"6300000000", "Impuesto corriente"}});
        cuentas({{"1000000000", "Capital social"},
                 {"1290000000", "Resultado del ejercicio"},
                 {"1700000000", "Préstamo a largo plazo"},
                 {"5200000000", "Préstamo a corto plazo"},
                 {"5230000000", "Proveedores de inmovilizado"},
                 {"2817000000", "Amortización acumulada equipos"},
                 {"4000000001", "Proveedor uno"},
                 {"4751000000", "HP acreedora por retenciones"},
                 {"4750000000", "HP acreedora por IVA"},
                 {"4752000000", "HP acreedora por Impuesto sobre Sociedades"},
                 {"4760000000", "Seguridad Social acreedora"},
                 {"4770002100", "IVA repercutido 21%"},
                 {"7000000000", "Ventas de mercaderías"},
                 {"7050000000", "Prestaciones de servicios"}},
                QStringLiteral("H"));
        // Third party 1 is the supplier and 2 the client, matching nSujeto in the factura lambda
        // below.
        db().run("INSERT INTO Terceros (Codigo, Nombre, Proveedor, CuentaProveedor) VALUES (1, 'PROVEEDOR UNO', 1, '4000000001')");
        db().run("INSERT INTO Terceros (Codigo, Nombre, Cliente, CuentaCliente) VALUES (2, 'CLIENTE UNO', 1, '4300000001')");

        // "S" records a received invoice from party 1 with VAT code 1; any other type records an
        // issued one to party 2 with code 21. For a base of 10000, VAT is 2100 and the single
        // payment, due 30 days later, is 12100, the amount the supplier is paid on 25 May.
        const auto factura = [&](const QString& cTipo, const QDate& d, const QString& cDoc, double nBase, const QString& cCta) {
            TFacturaContable f;
            f.cTipo = cTipo;
            f.dFecha = d;
            f.cDocum = cDoc;
            const bool lRec = cTipo == QLatin1String("S");
            f.nSujeto = lRec ? 1 : 2;
            f.cCtaSujeto = lRec ? QStringLiteral("4000000001") : QStringLiteral("4300000001");
            f.cConcepto = (lRec ? QStringLiteral("S/ Factura Nº ") : QStringLiteral("N/ Factura Nº ")) + cDoc;
            f.nCodIva1 = lRec ? 1 : 21;
            f.nBase1 = nBase;
            f.nIva1 = Importes::Redondea(nBase * 0.21);
            f.cTrasCta1 = cCta;
            f.nTrasImp1 = nBase;
            f.nFPagoID = 3;
            f.nPago1 = Importes::Redondea(nBase * 1.21);
            f.dVto1 = d.addDays(30);
            EXPECT_TRUE(f.GrabarFactura()) << f.cError.toStdString();
        };

        // 2023
        asiento("1", {2023, 1, 2}, {"5720000001 D 60000", "1000000000 H 60000"});
        asiento("1", {2023, 1, 10}, {"5720000001 D 30000", "1700000000 H 20000", "5200000000 H 10000"});
        asiento("1", {2023, 2, 1}, {"2170000000 D 3000", "4720002100 D 630", "5230000000 H 3630"});
        factura("S", {2023, 3, 15}, "C-1", 10000, "6000000000");
        factura("R", {2023, 4, 20}, "V-1", 25000, "7000000000");
        asiento("1", {2023, 5, 20}, {"5720000001 D 20000", "4300000001 H 20000"});
        asiento("1", {2023, 5, 25}, {"4000000001 D 12100", "5720000001 H 12100"});
        asiento("1", {2023, 6, 30}, {"6400000000 D 2000", "4751000000 H 300", "4760000000 H 127", "5720000001 H 1573"});
        asiento("1", {2023, 6, 30}, {"6420000000 D 600", "4760000000 H 600"});
        asiento("1", {2023, 7, 31}, {"6260000000 D 25.40", "5720000001 H 25.40"});
        asiento("1", {2023, 8, 31}, {"6290000000 D 500", "5720000002 H 500"});
        asiento("1", {2023, 9, 30}, {"6620000000 D 310.25", "5720000001 H 310.25"});
        // This is the VAT settlement: output 5250 is 21% of 25000, input 2730 is 2100 plus 630,
        // and 2520 is left owing.
        asiento("1", {2023, 10, 20}, {"4770002100 D 5250", "4720002100 H 2730", "4750000000 H 2520"});
        asiento("1", {2023, 12, 31}, {"6810000000 D 600", "2817000000 H 600"});
        asiento("1", {2023, 12, 31}, {"6300000000 D 2891.09", "4752000000 H 2891.09"});
        // Regularises 2023 into account 129 and closes the year, which moves the active year on,
        // so the 2024 entries below are posted into the new year.
        EXPECT_TRUE(OSRV->Regulariza({2023, 12, 31}, QStringLiteral("1290000000"), QStringLiteral("Regularización")));
        EXPECT_TRUE(OSRV->Cierra(QStringLiteral("Cierre del ejercicio"), QStringLiteral("Apertura del ejercicio")))
            << OSRV->cErrorMsg.toStdString();
        // 2024
        factura("R", {2024, 2, 10}, "V-2", 8000, "7050000000");
        factura("S", {2024, 3, 5}, "C-2", 3000, "6000000000");
        asiento("1", {2024, 3, 31}, {"6260000000 D 12.35", "5720000001 H 12.35"});
        asiento("1", {2024, 4, 30}, {"6400000000 D 2000", "4751000000 H 300", "4760000000 H 127", "5720000001 H 1573"});
        asiento("1", {2024, 6, 30}, {"5200000000 D 5000", "6620000000 D 150.10", "5720000001 H 5150.10"});
        asiento("1", {2024, 9, 1}, {"5720000002 D 900", "5720000001 H 900"});
    }

    // Credit less debit of groups 6 and 7 in the year up to a month (13 is
    // the whole year), outside regularisation and closing.
    qint64 resultado(int nAnio, int nMes = 12)
    {
        // Credit counts plus and debit minus, each line rounded to cents before summing. Journals
        // R and C are left out, and the month filter caps nMes at 12, so 13 gives the same figure
        // as 12. For example, a 2000 debit to a group-6 account and a 2500 credit to a group-7
        // account give 50000.
        return db().scalar("SELECT COALESCE( SUM( CASE WHEN Tipo = 'H' THEN CAST( round( Importe * 100 ) AS INTEGER ) "
                           "ELSE - CAST( round( Importe * 100 ) AS INTEGER ) END ), 0 ) FROM Apuntes "
                           "WHERE substr( Cuenta, 1, 1 ) IN ( '6', '7' ) AND Diario NOT IN ( 'R', 'C' ) AND substr( Fecha, 1, 4 ) = ? "
                           "AND CAST( substr( Fecha, 6, 2 ) AS INTEGER ) <= ?",
                           {QString::number(nAnio), std::min(nMes, 12)})
            .toLongLong();
    }

    // The credit balance of account 129 up to a month, outside regularisation
    // and closing.
    qint64 saldo129(int nAnio, int nMes)
    {
        // Uses the same sign and rounding as resultado, but for accounts beginning 129. Because
        // journal R is excluded, the result the regularisation posts to 129 is not counted here.
        return db().scalar("SELECT COALESCE( SUM( CASE WHEN Tipo = 'H' THEN CAST( round( Importe * 100 ) AS INTEGER ) "
                           "ELSE - CAST( round( Importe * 100 ) AS INTEGER ) END ), 0 ) FROM Apuntes "
                           "WHERE Cuenta LIKE '129%' AND Diario NOT IN ( 'R', 'C' ) AND substr( Fecha, 1, 4 ) = ? "
                           "AND CAST( substr( Fecha, 6, 2 ) AS INTEGER ) <= ?",
                           {QString::number(nAnio), std::min(nMes, 12)})
            .toLongLong();
    }
};

} // namespace est

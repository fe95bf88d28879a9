// Lookups and lists of the books on a small fixture company (year 2024).
#include <gtest/gtest.h>
#include "platform/ui/VlmMsg.h"
#include "services/Cuentas.h"
#include "services/TContaServicios.h"
#include "tests/support/TTestCompany.h"

namespace {

// Appends one journal line to Apuntes for entry nAsiento. The concept is always 'c' and the user
// comes from OSRV. Color is nAsiento % 7, so entry 4 gets colour 4, which RecuperaColor checks
// later. A nonzero nPunteo is what makes AsientoConciliado true for entry 4.
void linea(TMyDataSource& oDs, qint64 nAsiento, const char* cDiario, const QDate& dFecha, const char* cCuenta,
           const char* cTipo, double nImporte, int nPunteo = 0)
{
    oDs.run("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe, Punteo, Color, Username) "
            "VALUES (?, ?, ?, ?, 'c', ?, ?, ?, ?, ?)",
            {nAsiento, cDiario, dFecha, cCuenta, cTipo, nImporte, nPunteo, int(nAsiento % 7), OSRV->cUserName});
}

// Adds an invoice of Tipo 'R' on entry nAsiento with a single VAT line (CodIva1, Base1, Iva1). The
// services read its total as base plus VAT, so 100 + 21 gives the 121 used in the duplicate
// checks.
void factura(TMyDataSource& oDs, qint64 nAsiento, const QDate& dFecha, const char* cNumDoc, int nSujeto, double nBase,
             double nIva, int nCodIva = 1, int nFPago = 1)
{
    oDs.run("INSERT INTO Facturas (Asiento, Tipo, Fecha, NumDoc, Sujeto, CodIva1, Base1, Iva1, FPagoID) "
            "VALUES (?, 'R', ?, ?, ?, ?, ?, ?, ?)",
            {nAsiento, dFecha, cNumDoc, nSujeto, nCodIva, nBase, nIva, nFPago});
}

// The books of the fixture: last year's balance on 5720000001, this year's
// opening entry on 1 January, sales, a payment, regularisation and closing.
void libros(TMyDataSource& oDs)
{
    // INSERT OR REPLACE makes these accounts exist whatever the template company already holds.
    // Each is named "Cuenta <code>" and typed by GETTIPO.
    for (const char* c : {"4300000007", "4300000008", "5720000001", "7000000000", "4770000000", "1290000000"})
        oDs.run("INSERT OR REPLACE INTO Cuentas (Codigo, Nombre, Tipo) VALUES (?, ?, ?)",
                {c, QString("Cuenta ") + c, GETTIPO(c)});
    // This distinct name is what GetCuentaInfo and GetCuentasConNombre find by name.
    oDs.run("UPDATE Cuentas SET Nombre = 'Banco Rural' WHERE Codigo = '5720000001'");
    // Entry 1 is dated 2023, the year before the company year, so it only counts where a call asks
    // for last year (-1 or 2023).
    linea(oDs, 1, "1", QDate(2023, 6, 1), "5720000001", "D", 500.0);
    linea(oDs, 1, "1", QDate(2023, 6, 1), "7000000000", "H", 500.0);
    linea(oDs, 1, "1", QDate(2023, 6, 1), "6290000000", "D", 50.0);  // an account with last year's balance only
    linea(oDs, 1, "1", QDate(2023, 6, 1), "1290000000", "H", 50.0);
    // Entry 2, in journal A on 1 January, is the opening. GetMovCuenta leaves journals A and C out
    // unless asked, and GetSaldoAnteriorCuenta does not count it on that same day.
    linea(oDs, 2, "A", QDate(2024, 1, 1), "5720000001", "D", 500.0);
    linea(oDs, 2, "A", QDate(2024, 1, 1), "1290000000", "H", 500.0);
    // Entry 3 is a sale of 100 plus 21 VAT, so 4300000007 is debited 121 in January; the
    // ExistenceTable invoice sits on this entry.
    linea(oDs, 3, "1", QDate(2024, 1, 1), "4300000007", "D", 121.0);
    linea(oDs, 3, "1", QDate(2024, 1, 1), "7000000000", "H", 100.0);
    linea(oDs, 3, "1", QDate(2024, 1, 1), "4770000000", "H", 21.0);
    // Entry 4 collects the sale into the bank on 10 February with Punteo 1; from 11 February the
    // bank stands at 500 + 121 = 621.
    linea(oDs, 4, "1", QDate(2024, 2, 10), "5720000001", "D", 121.0, 1);
    linea(oDs, 4, "1", QDate(2024, 2, 10), "4300000007", "H", 121.0);
    // 0.1 and 0.2 are not exact in binary, and their double sum differs from 0.3. The checks below
    // expect 620.7 and 0.3 with exact EXPECT_EQ, so these lines test how the services add such
    // amounts.
    linea(oDs, 5, "2", QDate(2024, 3, 31), "5720000001", "H", 0.1);
    linea(oDs, 5, "2", QDate(2024, 3, 31), "5720000001", "H", 0.2);
    linea(oDs, 5, "2", QDate(2024, 3, 31), "4300000008", "D", 0.3);
    // Entry 6, in journal R on 31 December, cancels the 100 of sales income; GetSaldosCuenta
    // leaves it out of December unless asked.
    linea(oDs, 6, "R", QDate(2024, 12, 31), "7000000000", "D", 100.0);
    linea(oDs, 6, "R", QDate(2024, 12, 31), "1290000000", "H", 100.0);
    // Entry 7, in journal C, closes the bank. 620.7 is its balance after entry 5 (621 - 0.3), and
    // it brings the year's balance to 0.
    linea(oDs, 7, "C", QDate(2024, 12, 31), "5720000001", "H", 620.7);
    linea(oDs, 7, "C", QDate(2024, 12, 31), "1290000000", "D", 620.7);
}

} // namespace

// Each query runs once with a key that exists and once with one that does not. Both answers go
// into a table that a single loop checks, labelled by cQue on failure.
TEST(Consultas, ExistenceTable)
{
    // Records any message the services show; the last check expects none during these lookups.
    TScopedRecordingPresenter oRec;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    libros(oDs);
    // Third party 12 owns customer account 4300000007, the one entry 3 uses.
    oDs.run("INSERT INTO Terceros (Codigo, Nombre, Cif, CuentaCliente) VALUES (12, 'ACME SA', 'B12345674', '4300000007')");
    // The invoice sits on entry 3 with VAT code 1 and payment method 2. That gives the true side
    // of ExisteFacturaEnAsiento, HayFacturasConFPago and HayFacturasConTipoIva.
    factura(oDs, 3, QDate(2024, 1, 1), "F-1", 12, 100.0, 21.0, 1, 2);
    // A portfolio row on entry 3 makes HayEfectosEnAsiento(3) true and leaves entry 4 without one.
    oDs.run("INSERT INTO Efectos (ApunteID, Asiento, Tipo) VALUES (1, 3, 1)");
    oDs.run("INSERT INTO Etiquetas (Nombre) VALUES ('Revisar')");
    // The tag is stored as 'Revisar' but looked up as "revisar", so EtiquetaUsada must compare
    // without case.
    oDs.run("INSERT INTO ApuntesEtiquetas (Asiento, Etiqueta) VALUES (4, 'Revisar')");
    // After clearing the table, 3 is the only asset type. ExisteActivoTipo(4) and
    // HayActivosConTipo(1) are then false whatever the template ships.
    oDs.run("DELETE FROM ActivosTipo");  // only the type made here
    oDs.run("INSERT INTO ActivosTipo (ActivoID, Nombre) VALUES (3, 'Mobiliario')");
    oDs.run("INSERT INTO Activos (ID, Nombre, Tipo) VALUES (1, 'Mesa', 3)");
    // Asset 1 has one row per year. The 2023 row has Asiento 0, so ActivoUtilizado(1, 2023) is
    // false, while 2024, posted on entry 9, is true.
    oDs.run("INSERT INTO ActivosApuntes (Activo, Periodo, Importe, Asiento) VALUES (1, 2023, 10, 0), (1, 2024, 10, 9)");
    // The value is stored as text; UltimaLiquidacionIva(2024) returns it as the number 1234.56,
    // and a year with no row gives 0.
    oDs.run("INSERT INTO ModelosHistorico (Modelo, Ejercicio, Periodo, Casilla, Valor) VALUES ('303', 2024, '4T', '71', '1234.56')");
    oDs.run("INSERT INTO Usuarios (Codigo, Nombre) VALUES (5, 'ANA')");
    // Any code read from TiposIva exists, so ExisteTipoIva(uTipoIva) must be true, while 99999 is
    // taken as absent.
    const QVariant uTipoIva = oDs.scalar("SELECT MIN(Codigo) FROM TiposIva");
    ASSERT_TRUE(uTipoIva.isValid());

    struct TCase {
        const char* cQue;
        bool lSi;
        bool lNo;
    };
    TContaServicios& o = *OSRV;
    // All calls run as the array is built, after every insert above. ExisteTercero given text
    // searches tax ids, so "12" is not found, although the integer 12 is.
    const TCase aCases[] = {
        {"ExisteCuenta", o.ExisteCuenta("4300000007"), o.ExisteCuenta("4300000009")},
        {"ExisteCuentaAgrupacion", o.ExisteCuentaAgrupacion("430"), o.ExisteCuentaAgrupacion("999")},
        {"ExisteActivoTipo", o.ExisteActivoTipo(3), o.ExisteActivoTipo(4)},
        {"ExisteAsiento", o.ExisteAsiento(4), o.ExisteAsiento(40)},
        {"ExisteTercero cif", o.ExisteTercero(QString("B12345674")), o.ExisteTercero(QString("12"))},
        {"ExisteTercero codigo", o.ExisteTercero(12), o.ExisteTercero(13)},
        {"ExisteFacturaEnAsiento", o.ExisteFacturaEnAsiento(3), o.ExisteFacturaEnAsiento(4)},
        {"ExisteTipoIva", o.ExisteTipoIva(uTipoIva), o.ExisteTipoIva(99999)},
        {"ExisteUsuario", o.ExisteUsuario(5), o.ExisteUsuario(6)},
        {"HayMovimientosEnCuenta", o.HayMovimientosEnCuenta("4300000008"), o.HayMovimientosEnCuenta("4300000009")},
        {"HayFacturasConFPago", o.HayFacturasConFPago(2), o.HayFacturasConFPago(1)},
        {"HayFacturasConTipoIva", o.HayFacturasConTipoIva(1), o.HayFacturasConTipoIva(2)},
        {"HayActivosConTipo", o.HayActivosConTipo(3), o.HayActivosConTipo(1)},
        {"HayEfectosEnAsiento", o.HayEfectosEnAsiento(3), o.HayEfectosEnAsiento(4)},
        {"TerceroUtilizado", o.TerceroUtilizado(12), o.TerceroUtilizado(13)},
        {"AsientoConciliado", o.AsientoConciliado(4), o.AsientoConciliado(3)},
        {"EtiquetaUsada", o.EtiquetaUsada("revisar"), o.EtiquetaUsada("Urgente")},
        {"ActivoUtilizado", o.ActivoUtilizado(1), o.ActivoUtilizado(2)},
        {"ActivoUtilizado año", o.ActivoUtilizado(1, 2024), o.ActivoUtilizado(1, 2023)},  // 2023 posted nothing
        {"HayDatosEnModelo", o.HayDatosEnModelo("303", 2024, "4T"), o.HayDatosEnModelo("303", 2024, "3T")},
    };
    for (const TCase& c : aCases) {
        EXPECT_TRUE(c.lSi) << c.cQue;
        EXPECT_FALSE(c.lNo) << c.cQue;
    }
    // The compare is exact on the double parsed from '1234.56'.
    EXPECT_EQ(o.UltimaLiquidacionIva(2024), 1234.56);
    EXPECT_EQ(o.UltimaLiquidacionIva(2023), 0);
    EXPECT_TRUE(oRec->aShown.isEmpty());
}

// Invoice 10 falls in the company year 2024 and invoice 11 in 2023. Both are for third party 12,
// who is not added to Terceros in this test.
TEST(Consultas, DuplicateInvoicesWithinTheCompanyYear)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    factura(oDs, 10, QDate(2024, 5, 2), "A-7", 12, 100.0, 21.0);
    factura(oDs, 11, QDate(2023, 5, 2), "B-1", 12, 10.0, 0.0);
    EXPECT_TRUE(OSRV->ExisteFacturaConMismoNumero(12, "A-7"));
    EXPECT_TRUE(OSRV->ExisteFacturaConMismoNumero(12, "A-7   "));  // trailing blanks do not count
    EXPECT_FALSE(OSRV->ExisteFacturaConMismoNumero(12, "A-7", 10));  // the invoice being edited
    EXPECT_FALSE(OSRV->ExisteFacturaConMismoNumero(13, "A-7"));
    EXPECT_FALSE(OSRV->ExisteFacturaConMismoNumero(12, "B-1"));  // another year
    // A number with a quote and SQL comment marks must match no invoice rather than every row.
    EXPECT_FALSE(OSRV->ExisteFacturaConMismoNumero(12, "' OR 1=1 --"));

    // Invoice 10 totals 100 + 21 = 121. A difference of 0.001 still matches; one of 0.01 does not.
    EXPECT_TRUE(OSRV->ExisteFacturaConMismaFechaImporte(12, QDate(2024, 5, 2), 121.0));
    EXPECT_TRUE(OSRV->ExisteFacturaConMismaFechaImporte(12, QDate(2024, 5, 2), 120.999));
    EXPECT_FALSE(OSRV->ExisteFacturaConMismaFechaImporte(12, QDate(2024, 5, 2), 121.01));
    EXPECT_FALSE(OSRV->ExisteFacturaConMismaFechaImporte(12, QDate(2024, 5, 2), 121.0, 10));
    EXPECT_FALSE(OSRV->ExisteFacturaConMismaFechaImporte(12, QDate(2024, 5, 3), 121.0));
    // Unlike the number check, this one finds the 2023 invoice: its 10 + 0 lies within the same
    // margin of 10.004.
    EXPECT_TRUE(OSRV->ExisteFacturaConMismaFechaImporte(12, QDate(2023, 5, 2), 10.004));
    EXPECT_EQ(OSRV->GetNumDocDeAsiento(10), "A-7");
    // Entry 99 has no invoice and gives an empty string.
    EXPECT_EQ(OSRV->GetNumDocDeAsiento(99), "");

    // The invoice a credit note refers to: the latest of that number up to the date.
    EXPECT_FALSE(OSRV->GetFacturaAbono("", 12, QDate(2024, 6, 1)).has_value());
    // A null date finds nothing. With 1 May the only A-7, dated 2 May, is later than the date and
    // is not taken.
    EXPECT_FALSE(OSRV->GetFacturaAbono("A-7", 12, QDate()).has_value());
    EXPECT_FALSE(OSRV->GetFacturaAbono("A-7", 12, QDate(2024, 5, 1)).has_value());
    // The result carries the invoice's base, VAT, surcharge, total and date, the date as ISO text.
    const auto oAbono = OSRV->GetFacturaAbono("A-7", 12, QDate(2024, 6, 1));
    ASSERT_TRUE(oAbono.has_value());
    EXPECT_EQ(oAbono->value("base").toDouble(), 100.0);
    EXPECT_EQ(oAbono->value("Iva").toDouble(), 21.0);
    EXPECT_EQ(oAbono->value("Rec").toDouble(), 0.0);
    EXPECT_EQ(oAbono->value("Total").toDouble(), 121.0);
    EXPECT_EQ(oAbono->value("Fecha").toString(), "2024-05-02");
}

// Third party 12 holds customer and supplier accounts, while 430 holds only CuentaTrabajador and
// CuentaSocio. Its code 430 checks that a code is not confused with an account prefix.
TEST(Consultas, ThirdPartiesByKeyAccountTaxIdAndName)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    oDs.run("INSERT INTO Terceros (Codigo, Nombre, Cif, CuentaCliente, CuentaProveedor, CuentaTrabajador, CuentaSocio) "
            "VALUES (12, 'ACME SA', 'B12345674', '4300000007', '4000000005', '', ''), "
            "(430, 'CODIGO 430', '', '', '', '4650000002', '5510000003')");
    // In these cases nModo picks what the key matches: 1 the code, 2 CuentaCliente, 3
    // CuentaProveedor, 4 CuentaTrabajador, 5 CuentaSocio.
    struct TCase {
        QVariant uClave;
        int nModo;
        qint64 nCodigo;  // 0: none
    };
    // A dotted key expands to ten digits with zeros between its parts: "430.7" becomes 4300000007,
    // and the double 430.7 does the same. In mode 2, "12" and 12 still find code 12, but "430"
    // alone does not find code 430.
    const TCase aCases[] = {
        {QString("430.7"), 2, 12},
        {430.7, 2, 12},
        {QString("4300000007"), 2, 12},
        {12, 2, 12},
        {QString("12"), 2, 12},
        {QString("400.5"), 3, 12},
        {QString("410.5"), 3, 0},
        {QString("465.2"), 4, 430},
        {QString("551.3"), 5, 430},
        {QString("430.7"), 3, 0},  // a customer key is not looked up as a supplier's
        {430, 1, 430},
        {QString("430"), 2, 0},  // "430" expands to 4300000000: no such customer account
        {QString("99"), 1, 0},
    };
    for (const TCase& c : aCases) {
        const auto o = OSRV->GetTerceroInfo(c.uClave, c.nModo);
        // A missing result counts as code 0.
        EXPECT_EQ(o ? o->value("CODIGO").toLongLong() : 0, c.nCodigo)
            << c.uClave.toString().toStdString() << " modo " << c.nModo;
    }
    ASSERT_TRUE(OSRV->GetTerceroInfo(12).has_value());
    EXPECT_EQ(OSRV->GetTerceroInfo(12)->value("nombre").toString(), "ACME SA");
    // Lookup by account finds a CuentaProveedor (4000000005 of 12) as well as a CuentaSocio
    // (5510000003 of 430).
    EXPECT_EQ(OSRV->GetTerceroInfoPorCuenta("4000000005")->value("Codigo").toInt(), 12);
    EXPECT_EQ(OSRV->GetTerceroInfoPorCuenta("5510000003")->value("Codigo").toInt(), 430);
    // Empty keys find nobody, though third parties have empty role accounts.
    EXPECT_FALSE(OSRV->GetTerceroInfoPorCuenta("").has_value());
    EXPECT_FALSE(OSRV->GetTerceroInfoPorCIF(" ").has_value());
    EXPECT_FALSE(OSRV->GetTerceroInfoPorNombre("").has_value());
    // Tax ids are trimmed and compared without case, but whole: "B1234567", one character short,
    // finds nobody.
    EXPECT_EQ(OSRV->GetTerceroInfoPorCIF(" b12345674 ")->value("Codigo").toInt(), 12);
    EXPECT_FALSE(OSRV->GetTerceroInfoPorCIF("B1234567").has_value());
    // Leading blanks and case are ignored in names.
    EXPECT_EQ(OSRV->GetTerceroInfoPorNombre("  acme sa")->value("Codigo").toInt(), 12);
    // Names and tax ids as typed: case and accents do not matter, the Ñ does.
    oDs.run("INSERT INTO Terceros (Codigo, Nombre, Cif) VALUES (77, 'Bar Peña', 'x1234567l')");
    // Only "Bár Pena" contains "Pena". Its accent is ignored, but its N differs from Ñ, so it
    // finds nobody; the other three spellings find 77.
    for (const char* c : {"Bar Peña", "BAR PEÑA", "bar peña", "Bár Pena"}) {
        const auto o = OSRV->GetTerceroInfoPorNombre(QString::fromUtf8(c));
        const bool lEne = QString::fromUtf8(c).contains(QStringLiteral("Pena"));
        EXPECT_EQ(o ? o->value("Codigo").toInt() : 0, lEne ? 0 : 77) << c;
    }
    // The tax id is stored in lower case and still found in upper case, both here and by
    // ExisteTercero.
    EXPECT_EQ(OSRV->GetTerceroInfoPorCIF("X1234567L")->value("Codigo").toInt(), 77);
    EXPECT_TRUE(OSRV->ExisteTercero(QStringLiteral("X1234567L")));
}

// Runs on the libros fixture. nD and nH start at -1, so a call that fails to write them shows up
// in the checks.
TEST(Consultas, BalancesAndMovements)
{
    TScopedRecordingPresenter oRec;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    libros(oCo.db());
    TContaServicios& o = *OSRV;
    double nD = -1, nH = -1;

    // All journals count in the balance, closing included.
    EXPECT_EQ(o.GetSaldoCuenta("5720000001", 0, 12, &nD, &nH), 0.0);
    // Debits are 500 + 121 and credits are 0.1 + 0.2 + 620.7, so both sides are 621. With year 0
    // as the company year, the balance is 0.
    EXPECT_EQ(nD, 621.0);
    EXPECT_EQ(nH, 621.0);
    // The third argument is the last month counted. Through February the bank holds 500 + 121 =
    // 621; through March, 621 - 0.3 = 620.7.
    EXPECT_EQ(o.GetSaldoCuenta("5720000001", 2024, 2, &nD, &nH), 621.0);
    EXPECT_EQ(o.GetSaldoCuenta("5720000001", 2024, 3), 620.7);
    // Last year's balance only: -1 is the year before.
    EXPECT_EQ(o.GetSaldoCuenta("5720000001", -1, 12, &nD, &nH), 500.0);
    EXPECT_EQ(nD, 500.0);
    EXPECT_EQ(nH, 0.0);
    // Only last year's balance: nothing this year, nothing before a date of this year.
    EXPECT_EQ(o.GetSaldoCuenta("6290000000", 0, 12, &nD, &nH), 0.0);
    EXPECT_EQ(nD, 0.0);
    EXPECT_EQ(o.GetSaldoCuenta("6290000000", -1), 50.0);
    // 6290000000 has only entry 1's 50, dated 1 June 2023. Year 2023 through month 6 counts it;
    // through month 5 does not.
    EXPECT_EQ(o.GetSaldoCuenta("6290000000", 2023, 6), 50.0);
    EXPECT_EQ(o.GetSaldoCuenta("6290000000", 2023, 5), 0.0);
    // The balance before a date uses only that date's year here. A 2024 date sees none of the 2023
    // line, while 2 June 2023 sees its 50.
    EXPECT_EQ(o.GetSaldoAnteriorCuenta("6290000000", QDate(2024, 6, 1)), 0.0);
    EXPECT_EQ(o.GetSaldoAnteriorCuenta("6290000000", QDate(2023, 6, 2)), 50.0);
    EXPECT_EQ(o.GetMovCuenta("629", -1).toDouble(), 50.0);
    // GetSaldosCuenta returns two lists of twelve monthly amounts, this year's first and last
    // year's second; index 5 is June.
    const auto aSolo = o.GetSaldosCuenta("629");
    ASSERT_TRUE(aSolo.has_value());
    EXPECT_EQ(aSolo->first, QList<double>(12, 0.0));
    EXPECT_EQ(aSolo->second.value(5), 50.0);
    // No movements: 0 and 0.
    EXPECT_EQ(o.GetSaldoCuenta("4300000009", 0, 12, &nD, &nH), 0.0);
    EXPECT_EQ(nD, 0.0);
    EXPECT_EQ(nH, 0.0);

    // Movements by prefix, without opening and closing by default.
    EXPECT_EQ(o.GetMovCuenta("572").toDouble(), 120.7);
    // By default journals A and C are left out, so 121 - 0.1 - 0.2 = 120.7. A list naming A
    // selects only entry 2's 500.
    EXPECT_EQ(o.GetMovCuenta("572", 0, 12, {"A"}).toDouble(), 500.0);  // the opening entry alone
    // Journal codes match without case. A and C together give 500 - 620.7 = -120.7.
    EXPECT_EQ(o.GetMovCuenta("572", 0, 12, {"a", "c"}).toDouble(), -120.7);
    EXPECT_EQ(o.GetMovCuenta("572", 0, 12, {"NOT"}).toDouble(), 0.0);  // nothing left out
    EXPECT_EQ(o.GetMovCuenta("572", 0, 12, {}).toDouble(), 0.0);       // no journal listed
    // Prefix "43" sums both customers. 4300000007 nets 121 - 121 = 0, and 4300000008 adds its 0.3.
    EXPECT_EQ(o.GetMovCuenta("43").toDouble(), 0.3);
    // January has no bank line outside the opening, since entry 4 falls in February.
    EXPECT_EQ(o.GetMovCuenta("572", 0, 1).toDouble(), 0.0);
    // A leading "not" makes the list journals to leave out, and the final true returns debit and
    // credit apart. Here they are entry 6's 100 debit and entry 3's 100 credit.
    const QVariantList aPar = o.GetMovCuenta("7", 0, 12, {"not", "A", "C"}, true).toList();
    ASSERT_EQ(aPar.size(), 2);
    EXPECT_EQ(aPar[0].toDouble(), 100.0);
    EXPECT_EQ(aPar[1].toDouble(), 100.0);
    // Last year 7000000000 has only entry 1's 500 credit, so debit minus credit is -500.
    EXPECT_EQ(o.GetMovCuenta("7", -1).toDouble(), -500.0);
    EXPECT_EQ(o.GetMovCuenta("%").toDouble(), 0.0);  // a wildcard typed by a user matches only itself

    // Balance before a date, from the lines, exact to the day.
    EXPECT_EQ(o.GetSaldoAnteriorCuenta("5720000001", QDate(2024, 1, 1)), 0.0);
    // Lines on the given day are not counted. 1 January gives 0 and 2 January the opening 500; 11
    // February adds entry 4's 121; 31 December leaves the closing out, giving 620.7.
    EXPECT_EQ(o.GetSaldoAnteriorCuenta("5720000001", QDate(2024, 1, 2)), 500.0);
    EXPECT_EQ(o.GetSaldoAnteriorCuenta("5720000001", QDate(2024, 2, 10)), 500.0);
    EXPECT_EQ(o.GetSaldoAnteriorCuenta("5720000001", QDate(2024, 2, 11)), 621.0);
    EXPECT_EQ(o.GetSaldoAnteriorCuenta("5720000001", QDate(2024, 12, 31)), 620.7);
    EXPECT_EQ(o.GetSaldoAnteriorCuenta("4300000007", QDate(2024, 1, 2)), 121.0);
    EXPECT_EQ(o.GetSaldoAnteriorCuenta("4300000009", QDate(2024, 6, 1)), 0.0);

    // Monthly movements of the year and the year before.
    const auto aSaldos = o.GetSaldosCuenta("7000");
    ASSERT_TRUE(aSaldos.has_value());
    // January holds the sale's -100, and June of last year entry 1's -500.
    EXPECT_EQ(aSaldos->first.value(0), -100.0);
    EXPECT_EQ(aSaldos->first.value(11), 0.0);  // regularisation left out
    EXPECT_EQ(aSaldos->second.value(5), -500.0);
    // true adds the regularisation back, a 100 debit in December.
    const auto aConRegul = o.GetSaldosCuenta("7000", true);
    EXPECT_EQ(aConRegul->first.value(11), 100.0);
    // No line starts with 68, so no value comes back at all. 629, which has only last-year lines,
    // still got twelve zeros plus its June.
    EXPECT_FALSE(o.GetSaldosCuenta("68").has_value());

    // The account found by the start of its code or name, with its year's totals.
    QString cCodigo = "5720000001", cNombre = "x";
    double nDebe = 0, nHaber = 0;
    // GetCuentaInfo matches the start of the code, or of the name when the code is empty, and
    // succeeds with a single match. It then writes back the full code, the name and the year's
    // debit and credit, 621 each here.
    EXPECT_TRUE(o.GetCuentaInfo(cCodigo, cNombre, nDebe, nHaber));
    EXPECT_EQ(cCodigo, "5720000001");
    EXPECT_EQ(cNombre, "Banco Rural");
    EXPECT_EQ(nDebe, 621.0);
    EXPECT_EQ(nHaber, 621.0);
    cCodigo = "4300";
    cNombre = "x";
    EXPECT_FALSE(o.GetCuentaInfo(cCodigo, cNombre, nDebe, nHaber));  // two accounts match
    // A failed lookup clears the name.
    EXPECT_EQ(cNombre, "");
    cCodigo.clear();
    cNombre = "Banco R";
    // With the code empty, the name prefix "Banco R" matches only the renamed account.
    EXPECT_TRUE(o.GetCuentaInfo(cCodigo, cNombre, nDebe, nHaber));
    EXPECT_EQ(cCodigo, "5720000001");
    EXPECT_EQ(o.GetCuentasConNombre("Banco Rural"), QStringList({"5720000001"}));
    cCodigo = "572";
    EXPECT_FALSE(o.GetCuentaInfo(cCodigo, cNombre, nDebe, nHaber));  // the shipped 5720000000 matches too
    EXPECT_TRUE(oRec->aShown.isEmpty());
}

// Adds VAT types 901 to 903 beside the shipped ones. Only 901's OnLine column gets a value, bound
// as the single parameter.
TEST(Consultas, VatPercentagesAndAccounts)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    // Each line of the OnLine text reads country;VAT;surcharge, with a comma as decimal mark in
    // 22,5 and 1,5.
    oDs.run("INSERT INTO TiposIva (Codigo, Tipo, Nombre, Iva, Recargo, CuentaIva, CuentaRec, Deducible, AutoRep, "
            "CuentaIvaAuto, ClaveHacienda, OnLine, StandBy) VALUES "
            "(901, 2, 'UE', 21, 5.2, '4770000021', '4770000052', 1, 0, '4720000099', '5', ?, 0), "
            "(902, 1, 'Soportado', 10, 1.4, '4720000010', '4720000014', 0, 1, '4770000010', '1', '', 0), "
            "(903, 1, 'Antiguo', 16, 4, '', '', 1, 0, '', '', '', 1)",
            {QString("DE;19;0\r\nfr;20;0\r\nIT;22,5;1,5")});
    const auto oUe = OSRV->GetIvaInfo(901);
    ASSERT_TRUE(oUe.has_value());
    double nRec = -1;
    // "FR" matches the lower-case fr line: VAT 20, surcharge 0.
    EXPECT_EQ(OSRV->GetExCuotaIva(*oUe, "FR", &nRec), 20.0);
    EXPECT_EQ(nRec, 0.0);
    // "22,5" and "1,5" come back as 22.5 and 1.5.
    EXPECT_EQ(OSRV->GetExCuotaIva(*oUe, "it", &nRec), 22.5);
    EXPECT_EQ(nRec, 1.5);
    // ES is not in the table, yet it takes the record's own 21 and 5.2. PT, also absent, gives 0
    // and a message.
    EXPECT_EQ(OSRV->GetExCuotaIva(*oUe, "es", &nRec), 21.0);
    EXPECT_EQ(nRec, 5.2);
    // cErrorMsg is cleared first, so the message compared next can only come from this call.
    OSRV->cErrorMsg.clear();
    EXPECT_EQ(OSRV->GetExCuotaIva(*oUe, "PT", &nRec), 0.0);
    EXPECT_EQ(nRec, 0.0);
    EXPECT_EQ(OSRV->cErrorMsg, "No se encontró la cuota de Iva para el país: PT en el registro de IVA de ID: 901");
    EXPECT_EQ(OSRV->GetExCuotaIva(*OSRV->GetIvaInfo(902), "FR", &nRec), 10.0);  // not an EU sale

    QString cIva, cRec, cAuto;
    bool lDed = true;
    // The call fills the VAT and surcharge accounts and the Deducible flag, 0 here and so false.
    // Because AutoRep is 1, it also fills the CuentaIvaAuto account.
    EXPECT_TRUE(OSRV->GetIvaCuentas(902, cIva, cRec, lDed, cAuto));
    EXPECT_EQ(cIva, "4720000010");
    EXPECT_EQ(cRec, "4720000014");
    EXPECT_FALSE(lDed);
    EXPECT_EQ(cAuto, "4770000010");
    // 901 stores CuentaIvaAuto 4720000099 but has AutoRep 0.
    EXPECT_TRUE(OSRV->GetIvaCuentas(901, cIva, cRec, lDed, cAuto));
    EXPECT_EQ(cAuto, "");  // no self-charge: no account
    // An unknown code returns false.
    EXPECT_FALSE(OSRV->GetIvaCuentas(999, cIva, cRec, lDed, cAuto));

    // Lists of VAT types: by kind, leaving out those on stand-by.
    QStringList aSop, aRep;
    // The kind letter matches without case. "s" lists Tipo 1 types such as 902 and "R" Tipo 2
    // types such as 901. 903 is Tipo 1 but has StandBy 1, so it is not in the s list.
    for (const QVariantList& r : OSRV->ArrayTiposIva("s"))
        aSop << r.value(0).toString();
    for (const QVariantList& r : OSRV->ArrayTiposIva("R"))
        aRep << r.value(0).toString();
    EXPECT_TRUE(aSop.contains("902"));
    EXPECT_FALSE(aSop.contains("903"));
    EXPECT_FALSE(aSop.contains("901"));
    EXPECT_TRUE(aRep.contains("901"));
    ASSERT_FALSE(OSRV->ArrayTiposIva("S").isEmpty());
    // Each row carries 14 values, the first being the code.
    EXPECT_EQ(OSRV->ArrayTiposIva("S").first().size(), 14);
    // The invoice editor's two lists are those same rows, whole.
    EXPECT_EQ(OSRV->ArrayTiposIvaSop(), OSRV->ArrayTiposIva("S"));
    EXPECT_EQ(OSRV->ArrayTiposIvaRep(), OSRV->ArrayTiposIva("R"));
    QStringList aRepCodigos;
    for (const QVariantList& r : OSRV->ArrayTiposIvaRep())
        aRepCodigos << r.value(0).toString();
    EXPECT_TRUE(aRepCodigos.contains("901"));
    EXPECT_FALSE(aRepCodigos.contains("902"));
}

TEST(Consultas, NotesColoursAndLists)
{
    TScopedRecordingPresenter oRec;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    libros(oDs);
    oDs.run("INSERT INTO Notas (AsientoID, Nota, Url1) VALUES (4, 'Cobro en efectivo', 'ftp://doc/4.pdf')");
    // The note's columns come back by name; Url3, never written, is empty.
    const TCiHash h = OSRV->RecuperaNota(4);
    EXPECT_EQ(h.value("Nota").toString(), "Cobro en efectivo");
    EXPECT_EQ(h.value("url1").toString(), "ftp://doc/4.pdf");
    EXPECT_EQ(h.value("Url3").toString(), "");
    // Entry 5 has no note. The result still has five keys, with AsientoID set to 5 and the text
    // empty.
    const TCiHash hVacia = OSRV->RecuperaNota(5);
    EXPECT_EQ(hVacia.value("AsientoID").toLongLong(), 5);
    EXPECT_EQ(hVacia.keys().size(), 5);
    EXPECT_EQ(hVacia.value("Nota").toString(), "");
    const vsql::Dataset oNotas = OSRV->ApuntesConNotas();
    ASSERT_EQ(oNotas.rowCount(), 1);
    EXPECT_EQ(oNotas.value(0, "Nota").toString(), "Cobro en efectivo");
    // linea stored 4 % 7 = 4 as the colour; an entry with no lines gives 0.
    EXPECT_EQ(OSRV->RecuperaColor(4), 4);
    EXPECT_EQ(OSRV->RecuperaColor(99), 0);
    // 7 is the highest entry number libros writes.
    EXPECT_EQ(OSRV->GetUltimoAsiento(), 7);

    // Clearing the shipped rows leaves exactly the two written here.
    oDs.run("DELETE FROM Conceptos");
    oDs.run("INSERT INTO Conceptos (Codigo, Nombre) VALUES (2, 'Cobro'), (10, 'Pago')");
    // The list is ordered by numeric code, so 2 comes before 10, which text order would reverse.
    EXPECT_EQ(OSRV->ArrayConceptos(), QStringList({"2: Cobro", "10: Pago"}));
    oDs.run("INSERT INTO Bancos (Codigo, Nombre, CtaConta) VALUES (2, 'Caja Rural   ', '5720000002'), (1, 'Banco', '5720000001')");
    QStringList aCtas;
    // Banks are sorted by code with trailing blanks trimmed from names, and aCtas gets each
    // CtaConta in the same order. false drops the code prefix.
    EXPECT_EQ(OSRV->ArrayBancos(true, &aCtas), QStringList({"1: Banco", "2: Caja Rural"}));
    EXPECT_EQ(aCtas, QStringList({"5720000001", "5720000002"}));
    EXPECT_EQ(OSRV->ArrayBancos(false), QStringList({"Banco", "Caja Rural"}));
    EXPECT_EQ(OSRV->GetBancoInfoPorCuenta("5720000002")->value("Codigo").toInt(), 2);
    EXPECT_EQ(OSRV->GetBancoInfo(1)->value("CtaConta").toString(), "5720000001");
    oDs.run("DELETE FROM EstadoEfectos");
    oDs.run("INSERT INTO EstadoEfectos (EstadoEfectoID, Nombre) VALUES (1, 'Pendiente'), (0, 'Inicial')");
    // Code 0 is inserted last but listed first.
    EXPECT_EQ(OSRV->ArrayEstadoEfectos(), QStringList({"0: Inicial", "1: Pendiente"}));
    EXPECT_EQ(OSRV->ArrayEstadoEfectos(false), QStringList({"Inicial", "Pendiente"}));
    EXPECT_EQ(OSRV->NombreCuentaAgrupacion("430"), "Clientes");
    EXPECT_EQ(OSRV->NombreCuentaAgrupacion("999"), "");
    // Grouping entries read "code: name (D)"; 430 is a shipped grouping named Clientes.
    EXPECT_TRUE(OSRV->ArrayCuentasAgrupacion().contains("430: Clientes (D)"));
    oDs.run("INSERT INTO Etiquetas (Nombre) VALUES ('Zeta'), ('alfa')");
    // Tags sort without case: "alfa" comes before "Zeta", although 'Z' precedes 'a' in byte order.
    EXPECT_EQ(OSRV->GetEtiquetas(), QStringList({"alfa", "Zeta"}));
    oDs.run("INSERT INTO Modelos (Modelo, Version, Nombre, OrigenDatos, Inactivo) VALUES "
            "('999', '1', 'Prueba', 7, 0), ('998', '1', 'Baja', 7, 1)");
    // Lists only the active models with data source 7, as "Modelo#Version: Nombre"; 998 is
    // inactive.
    EXPECT_EQ(OSRV->ArrayAeatModelos(7), QStringList({"999#1: Prueba"}));
    EXPECT_TRUE(oRec->aShown.isEmpty());
}

// ValidaCartera checks the portfolio settings and writes one line per problem into cMsg, each
// ending in \r\n.
TEST(Consultas, PortfolioSettingsCheck)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    QString cMsg;
    // With two shipped groupings removed and the template's settings as they are, the messages
    // list the missing accounts first, then the bank VAT type, then the two groupings, 4112 last.
    oDs.run("DELETE FROM CtasAgrup WHERE Codigo IN ('4317', '4112')");
    EXPECT_FALSE(OSRV->ValidaCartera(cMsg));
    EXPECT_TRUE(cMsg.startsWith("No esta definida la cuenta contable para Ingresos extraordinarios por devolución de "
                                "efectos\r\nNo está definida la cuenta contable para Intereses por descuento de efectos\r\n"))
        << cMsg.toStdString();
    EXPECT_TRUE(cMsg.contains("No está definido el tipo de IVA soportado para operaciones bancarias\r\n"));
    EXPECT_TRUE(cMsg.contains("No se encontra la cuenta de agrupación 4317 (Ef. Com. renegociados:)\r\n"));
    EXPECT_TRUE(cMsg.endsWith("No se encontra la cuenta de agrupación 4112 (Ef. Com. gestión pago:)\r\n"));

    // Accounts exist for three of the four settings; 5209000000 gets none, so its message remains.
    for (const char* c : {"7690000000", "6650000000", "6269000000"})
        oDs.run("INSERT INTO Cuentas (Codigo, Nombre) VALUES (?, 'x')", {c});
    oDs.run("INSERT INTO CtasAgrup (Codigo, Nombre) VALUES ('4317', 'r'), ('4112', 'g')");
    const QVariant uIva = oDs.scalar("SELECT MIN(Codigo) FROM TiposIva");
    OSRV->oRSConfig()->setValue("CtaIngExtDevEfe", "7690000000");
    OSRV->oRSConfig()->setValue("CtaIntDtoEfe", "6650000000");
    OSRV->oRSConfig()->setValue("CtaSerBcoSim", "6269000000");
    OSRV->oRSConfig()->setValue("CtaDeuEfeDes", "5209000000");
    OSRV->oRSConfig()->setValue("TipIvaBco", 99999);
    EXPECT_FALSE(OSRV->ValidaCartera(cMsg));
    // cMsg is rewritten, not appended to. It holds only the two problems left, each message ending
    // with the value it refers to.
    EXPECT_EQ(cMsg, "No se encontró la cuenta contable para Deudas por efectos descontados 5209000000\r\n"
                    "No se encontró el tipo de IVA soportado para operaciones bancarias99999\r\n");
    oDs.run("INSERT INTO Cuentas (Codigo, Nombre) VALUES ('5209000000', 'x')");
    // An existing type, here the lowest code, clears the last problem.
    OSRV->oRSConfig()->setValue("TipIvaBco", uIva);
    EXPECT_TRUE(OSRV->ValidaCartera(cMsg)) << cMsg.toStdString();
    EXPECT_TRUE(cMsg.isEmpty());
}

// With lOpen false the company is built but not opened. Each call below then gives false, empty, 0
// or no value, and nothing is shown.
TEST(Consultas, NoCompanyGivesNeutralAnswers)
{
    TScopedRecordingPresenter oRec;
    TTestCompany::TOptions o;
    o.lOpen = false;
    TTestCompany oCo(o);
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    EXPECT_FALSE(OSRV->ExisteCuenta("4300000001"));
    EXPECT_FALSE(OSRV->GetTerceroInfo(1).has_value());
    EXPECT_EQ(OSRV->GetSaldoCuenta("5720000001"), 0.0);
    EXPECT_EQ(OSRV->GetMovCuenta("5").toDouble(), 0.0);
    EXPECT_TRUE(OSRV->ArrayConceptos().isEmpty());
    EXPECT_FALSE(OSRV->GetSaldosCuenta("5").has_value());
    // Even so, RecuperaNota hands back the entry number it was given.
    EXPECT_EQ(OSRV->RecuperaNota(3).value("AsientoID").toLongLong(), 3);
    EXPECT_TRUE(oRec->aShown.isEmpty());
}

// Dropping objects the queries read makes them fail. Each failing call shows one message and
// returns its neutral answer.
TEST(Consultas, DatabaseFailureIsReportedOnce)
{
    TScopedRecordingPresenter oRec;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    oCo.db().run("DROP TABLE Notas");
    const TCiHash h = OSRV->RecuperaNota(4);
    EXPECT_EQ(h.value("Nota").toString(), "");
    ASSERT_EQ(oRec->aShown.size(), 1);
    // The title names the note lookup, and the text names the missing table.
    EXPECT_EQ(oRec->aShown[0].cTitle, "Recuperación de nota del apunte");
    EXPECT_TRUE(oRec->aShown[0].cText.contains("Notas"));
    // ExisteFacturaConMismaFechaImporte reads FacturasConTotal. With the view gone it returns
    // false and adds exactly a second message.
    oCo.db().run("DROP VIEW FacturasConTotal");
    EXPECT_FALSE(OSRV->ExisteFacturaConMismaFechaImporte(1, QDate(2024, 1, 1), 1.0));
    EXPECT_EQ(oRec->aShown.size(), 2);
}

#include <gtest/gtest.h>
#include "platform/ui/VlmMsg.h"
#include "services/Periodos.h"
#include "services/TSqliteContaServicios.h"
#include "tests/support/TTestCompany.h"
#include <ostream>

// Failures show the rows as text.
static void PrintTo(const QStringList& a, std::ostream* os)
{
    *os << "\n  " << a.join(QStringLiteral("\n  ")).toStdString();
}

namespace {

struct TLinea {
    int nCodIva = 0;
    double nBase = 0, nIva = 0, nRec = 0;
};

void tercero(TMyDataSource& oDs, int nCodigo, const QString& cNombre, const QString& cPais = "ES", bool lGrupo = false)
{
    oDs.run("INSERT INTO Terceros (Codigo, Nombre, Cif, CifPais, GrupoEmpresa, CodPostal, Provincia) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {nCodigo, cNombre, QStringLiteral("B%1").arg(nCodigo, 8, 10, QLatin1Char('0')), cPais, lGrupo, "28001", "Madrid"});
}

void factura(TMyDataSource& oDs, int nAsiento, const QString& cTipo, const QDate& dFecha, int nSujeto,
             const QList<TLinea>& aLineas, bool lCaja = false)
{
    QVariantList a{nAsiento, cTipo, dFecha, nSujeto, QStringLiteral("F-%1").arg(nAsiento), lCaja};
    for (int n = 0; n < 3; ++n) {
        const TLinea l = aLineas.value(n);
        a << l.nCodIva << l.nBase << l.nIva << l.nRec;
    }
    oDs.run("INSERT INTO Facturas (Asiento, Tipo, Fecha, Sujeto, NumDoc, CriterioCaja,"
            " CodIva1, Base1, Iva1, Rec1, CodIva2, Base2, Iva2, Rec2, CodIva3, Base3, Iva3, Rec3)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            a);
}

void pago(TMyDataSource& oDs, int nAsientoFac, const QDate& dFecha, int nCodIva, double nBase, double nIva, int nFPago = 1)
{
    oDs.run("INSERT INTO CriterioCaja (AsientoFac, AsientoPag, CodIvaID, FPagoID, FecPago, BasePago, IvaPago)"
            " VALUES (?, ?, ?, ?, ?, ?, ?)",
            {nAsientoFac, 900 + nAsientoFac, nCodIva, nFPago, dFecha, nBase, nIva});
}

// Rows of a dataset as "field=value" texts of the fields asked for, to
// compare whole tables at once.
QStringList filas(const vsql::AbstractDataset& oDs, const QStringList& aCampos)
{
    QStringList a;
    for (int r = 0; r < oDs.rowCount(); ++r) {
        QStringList aFila;
        for (const QString& c : aCampos) {
            const QVariant u = oDs.value(r, c);
            aFila << (u.typeId() == QMetaType::Double ? QString::number(u.toDouble(), 'f', 2) : u.toString());
        }
        a << aFila.join(QLatin1Char(' '));
    }
    return a;
}

} // namespace

TEST(AeatPeriodos, RangosDeLosPeriodos)
{
    struct TCaso {
        int nAnio;
        const char* cPeriodo;
        QDate dDesde, dHasta;
    };
    const TCaso aCasos[] = {
        {2024, "2T", QDate(2024, 4, 1), QDate(2024, 6, 30)},
        {2024, "4t", QDate(2024, 10, 1), QDate(2024, 12, 31)},
        {2024, "02", QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {2025, "02", QDate(2025, 2, 1), QDate(2025, 2, 28)},
        {2025, "12", QDate(2025, 12, 1), QDate(2025, 12, 31)},
        {2024, "A", QDate(2024, 1, 1), QDate(2024, 12, 31)},
        {2024, "0A", QDate(2024, 1, 1), QDate(2024, 12, 31)},
        {2024, "13", QDate(), QDate()},
        {2024, "00", QDate(), QDate()},
        {2024, "5T", QDate(), QDate()},
    };
    for (const TCaso& c : aCasos) {
        const TRangoFechas r = RangoPeriodo(c.nAnio, c.cPeriodo);
        EXPECT_EQ(r.dDesde, c.dDesde) << c.nAnio << " " << c.cPeriodo;
        EXPECT_EQ(r.dHasta, c.dHasta) << c.nAnio << " " << c.cPeriodo;
    }
}

// 3,005.06 is left out and 3,005.07 declared, even when the doubles of
// the invoices add up to 3005.0600000000004; a third party of the
// business group is declared like any other; a line whose type is not
// counted in the 347 and invoices of other years stay out.
TEST(Aeat347, UmbralTrimestresYGrupo)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    tercero(oDs, 1, "ALFA");
    tercero(oDs, 2, "BETA");
    tercero(oDs, 3, "GAMMA", "ES", true);
    // ALFA: 1,024.15 + 1,980.91 = 3,005.06 (exempt type 5, counted in the 347).
    factura(oDs, 1, "S", QDate(2024, 2, 1), 1, {{5, 1024.15}});
    factura(oDs, 2, "S", QDate(2024, 8, 1), 1, {{5, 1980.91}});
    // BETA: 2,483.53 + 521.54 = 3,005.07; the intra-community line does not count.
    factura(oDs, 3, "S", QDate(2024, 5, 20), 2, {{1, 2483.53, 521.54}, {10, 500.0, 105.0}});
    factura(oDs, 4, "R", QDate(2024, 5, 20), 2, {{21, 100.0, 21.0}});
    // GAMMA (business group): 1,210 in the first quarter, 2,420 cash basis in the last.
    factura(oDs, 5, "R", QDate(2024, 1, 1), 3, {{21, 1000.0, 210.0}});
    factura(oDs, 6, "R", QDate(2024, 12, 31), 3, {{21, 2000.0, 420.0}}, true);
    factura(oDs, 7, "R", QDate(2023, 12, 31), 3, {{21, 9000.0, 1890.0}});
    factura(oDs, 8, "R", QDate(2025, 1, 1), 3, {{21, 9000.0, 1890.0}});

    const auto o347 = OSRV->Aeat347(2024);
    ASSERT_TRUE(o347);
    EXPECT_EQ(filas(*o347, {"TIPO", "SUJETO", "NOMBRE", "CIFPAIS", "TOTAL347", "TOTAL347_1", "TOTAL347_2", "TOTAL347_3",
                            "TOTAL347_4", "TOTALCRITCAJA"}),
              QStringList({"R 3 GAMMA ES 3630.00 1210.00 0.00 0.00 2420.00 2420.00",
                           "S 2 BETA ES 3005.07 0.00 3005.07 0.00 0.00 0.00"}));
}

// Two identical VAT lines of one invoice are two lines of the books: the
// VAT report lists both and the summaries add both.
TEST(AeatIva, DosLineasIgualesCuentanDosVeces)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    tercero(oDs, 1, "CLIENTE");
    tercero(oDs, 2, "ITALIA", "IT");
    factura(oDs, 1, "R", QDate(2024, 3, 10), 1, {{21, 100.0, 21.0}, {21, 100.0, 21.0}});
    factura(oDs, 2, "R", QDate(2024, 3, 11), 2, {{28, 300.0}, {28, 300.0}});

    const auto oInf = OSRV->InformeIva(2, QDate(2024, 1, 1), QDate(2024, 3, 31));
    ASSERT_TRUE(oInf);
    EXPECT_EQ(filas(*oInf, {"Asiento", "CodIva", "Base", "Iva"}),
              QStringList({"1 21 100.00 21.00", "1 21 100.00 21.00", "2 28 300.00 0.00", "2 28 300.00 0.00"}));

    // Narrowed by internal key (3, intra-community) or by tax-agency key (0).
    const auto oClave = OSRV->InformeIva(2, QDate(2024, 1, 1), QDate(2024, 3, 31), "", "", 3, 3);
    ASSERT_TRUE(oClave);
    EXPECT_EQ(filas(*oClave, {"Asiento"}), QStringList({"2", "2"}));
    const auto oHac = OSRV->InformeIva(2, QDate(2024, 1, 1), QDate(2024, 3, 31), "1", "1", 0, 9, 0, 0, 2);
    ASSERT_TRUE(oHac);
    EXPECT_EQ(filas(*oHac, {"Asiento"}), QStringList({"1", "1"}));
    {
        TScopedRecordingPresenter oRec;
        EXPECT_FALSE(OSRV->InformeIva(2, QDate(2024, 1, 1), QDate(2024, 3, 31), "1 OR 1=1"));
        ASSERT_EQ(oRec->aShown.size(), 1);
        EXPECT_TRUE(oRec->aShown.at(0).cText.endsWith("Código de tercero no válido: 1 OR 1=1"));
    }

    const auto oRes = OSRV->ResumenIva(QDate(2024, 1, 1), QDate(2024, 3, 31));
    ASSERT_TRUE(oRes);
    QStringList aConCifras;
    for (const QString& c : filas(*oRes, {"CODIGO", "BASE", "CUOTAIVA"}))
        if (!c.endsWith(" 0.00 0.00"))
            aConCifras << c;
    EXPECT_EQ(aConCifras, QStringList({"21 200.00 42.00", "28 600.00 0.00"}));
    // Every type stays in the summary, with or without figures.
    EXPECT_EQ(oRes->rowCount(), oDs.scalar("SELECT count(*) FROM TiposIva").toInt());

    const auto o349 = OSRV->Aeat349(2024, "1T");
    ASSERT_TRUE(o349);
    EXPECT_EQ(filas(*o349, {"TIPO", "SUJETO", "BASE"}), QStringList({"R 2 600.00"}));
}

// Intra-community bases: key 4 in both books, key 5 only on received
// invoices; the quarter takes 1 April and 30 June and nothing around them.
TEST(Aeat349, ClavesYTrimestre)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    tercero(oDs, 1, "PROVEEDOR UE", "FR");
    tercero(oDs, 2, "CLIENTE UE", "DE");
    factura(oDs, 1, "S", QDate(2024, 4, 1), 1, {{10, 1000.0, 210.0}, {13, 500.0, 105.0}, {1, 70.0, 14.7}});
    factura(oDs, 2, "S", QDate(2024, 6, 30), 1, {{10, 0.10, 0.02}});
    factura(oDs, 3, "S", QDate(2024, 3, 31), 1, {{10, 999.0, 209.79}});
    factura(oDs, 4, "R", QDate(2024, 5, 5), 2, {{28, 800.0}, {32, 50.0, 10.5}});
    factura(oDs, 5, "R", QDate(2024, 7, 1), 2, {{28, 999.0}});

    const auto o349 = OSRV->Aeat349(2024, "2T");
    ASSERT_TRUE(o349);
    EXPECT_EQ(filas(*o349, {"TIPO", "SUJETO", "CIFPAIS", "BASE"}), QStringList({"R 2 DE 800.00", "S 1 FR 1500.10"}));

    TScopedRecordingPresenter oRec;
    EXPECT_FALSE(OSRV->Aeat349(2024, "13"));
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_TRUE(oRec->aShown.at(0).cText.contains("Periodo no válido: 2024-13"));
}

// The VAT return's summary: a self-charged received line keeps a quota of
// 0 in the invoice and is reported as base x rate (1,000.50 x 21 % =
// 210.105, rounded half away to 210.11); the surcharge counts apart and
// only where there is one; cash-basis invoices count by their payments.
// Rows come as first met: issued invoices, received ones, then payments.
TEST(AeatIva, ResumenIvaAeatAutorepercusionYRecargo)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    tercero(oDs, 1, "PROVEEDOR UE", "FR");
    tercero(oDs, 2, "CLIENTE");
    factura(oDs, 1, "S", QDate(2024, 1, 15), 1, {{10, 1000.50, 0.0}});
    factura(oDs, 2, "R", QDate(2024, 2, 1), 2, {{21, 100.0, 21.0, 5.2}, {21, 50.0, 10.5, 0.0}});
    factura(oDs, 3, "R", QDate(2024, 2, 2), 2, {{22, 10.0, 1.0, 0.0}});
    // Cash basis: only the payment inside the quarter counts.
    factura(oDs, 4, "R", QDate(2023, 11, 2), 2, {{21, 400.0, 84.0}}, true);
    pago(oDs, 4, QDate(2024, 3, 1), 21, 200.0, 42.0);
    pago(oDs, 4, QDate(2024, 4, 1), 21, 200.0, 42.0);

    const auto oRes = OSRV->ResumenIvaAeat(QDate(2024, 1, 1), QDate(2024, 3, 31));
    ASSERT_TRUE(oRes);
    EXPECT_EQ(filas(*oRes, {"TIPO", "CLAVE", "PORCEN", "BASE", "CUOTA", "RECARGO", "DEDUC", "AUTOREP"}),
              QStringList({"R 0 21.00 350.00 73.50 false true false",
                           "R 0 5.20 100.00 5.20 true true false",
                           "R 0 10.00 10.00 1.00 false true false",
                           "R 0 1.40 0.00 0.00 true true false",
                           "S 4 21.00 1000.50 210.11 false true true",
                           "S 4 0.00 0.00 0.00 true true true"}));

    // The totals per type: with the cash-basis box the cash-basis invoice
    // counts by its payment in the range, without it by its date (2023).
    auto tipo21 = [](const vsql::MemDataset& o) {
        for (int r = 0; r < o.rowCount(); ++r)
            if (o.value(r, "CODIGO").toInt() == 21)
                return filas(o, {"BASE", "CUOTAIVA", "CUOTAREC"}).at(r);
        return QString();
    };
    const auto oCaja = OSRV->ResumenIva(QDate(2024, 1, 1), QDate(2024, 3, 31), 2, true);
    const auto oSinCaja = OSRV->ResumenIva(QDate(2024, 1, 1), QDate(2024, 3, 31), 2, false);
    ASSERT_TRUE(oCaja && oSinCaja);
    EXPECT_EQ(tipo21(*oCaja), "350.00 73.50 5.20");
    EXPECT_EQ(tipo21(*oSinCaja), "150.00 31.50 5.20");
}

// The 340 of December: the last day is in, the next January is not; each
// book is numbered on its own; a cash-basis invoice gives one record per
// payment date in the month with what was paid.
TEST(Aeat340, DiciembreNumeracionYCriterioCaja)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    tercero(oDs, 1, "CLIENTE");
    factura(oDs, 1, "R", QDate(2024, 12, 1), 1, {{21, 100.0, 21.0}});
    factura(oDs, 2, "S", QDate(2024, 12, 2), 1, {{6, 200.0, 42.0}});
    factura(oDs, 3, "R", QDate(2024, 12, 31), 1, {{21, 300.0, 63.0}}, true);
    factura(oDs, 4, "R", QDate(2025, 1, 1), 1, {{21, 400.0, 84.0}});
    factura(oDs, 5, "R", QDate(2024, 11, 30), 1, {{21, 500.0, 105.0}});
    pago(oDs, 3, QDate(2024, 12, 31), 21, 100.0, 21.0, 1);
    pago(oDs, 3, QDate(2024, 12, 31), 21, 0.10, 0.02, 1);
    pago(oDs, 3, QDate(2024, 12, 31), 21, 50.0, 10.5, 2);
    pago(oDs, 3, QDate(2025, 1, 10), 21, 149.90, 31.48, 1);

    const auto o340 = OSRV->Aeat340(2024, 12);
    ASSERT_TRUE(o340);
    EXPECT_EQ(filas(*o340, {"TIPO", "NUMDOC", "NUMREG", "ESBI", "FPAGOID", "CCIMPORTE"}),
              QStringList({"R F-1 1 0 0 0.00", "S F-2 1 1 0 0.00", "R F-3 2 0 1 121.12", "R F-3 3 0 2 60.50"}));
}

// Storing a return: every box above 0, type 1 as it is, type 2 as a plain
// number, the others with two decimals; earlier figures are replaced. A
// failure keeps the earlier figures and is reported under its title.
TEST(AeatModelos, GuardaDatosModelo)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    oDs.run("INSERT INTO ModelosHistorico (Modelo, Ejercicio, Periodo, Casilla, Tipo, Valor) VALUES ('303', 2024, '2T', '99', 3, '1.00')");

    vsql::MemDataset oCampos({{"CASILLA", 'C', 10, 0}, {"TIPO", 'N', 2, 0}, {"VALOR", 'C', 250, 0}});
    oCampos.appendRow({"01", 3, 1234.5});
    oCampos.appendRow({"02", 2, 12});
    oCampos.appendRow({"03", 1, "Texto libre"});
    oCampos.appendRow({"04", 4, -0.004});
    oCampos.appendRow({"05", 3, 2.675});
    oCampos.appendRow({"0", 3, 77});
    ASSERT_TRUE(OSRV->GuardaDatosModelo(oCampos, 303, 2024, "2T"));

    const auto oHist = OSRV->DatasetModelosHistorico(303, 2024, "2T");
    ASSERT_TRUE(oHist);
    EXPECT_EQ(filas(*oHist, {"CASILLA", "TIPO", "VALOR"}),
              QStringList({"01 3 1234.50", "02 2 12", "03 1 Texto libre", "04 4 0.00", "05 3 2.68"}));

    TScopedRecordingPresenter oRec;
    vsql::MemDataset oSinValor({{"CASILLA", 'C', 10, 0}, {"TIPO", 'N', 2, 0}});
    oSinValor.appendRow({"01", 3});
    EXPECT_FALSE(OSRV->GuardaDatosModelo(oSinValor, 303, 2024, "2T"));
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.at(0).cTitle, "Guardar datos modelo Aeat");
    EXPECT_EQ(oDs.scalar("SELECT count(*) FROM ModelosHistorico WHERE Modelo = '303'").toInt(), 5);
    EXPECT_FALSE(oDs.inTransaction());
}

// A model's fields written back: the order restarts at 1 on each page,
// the work columns stay out of the table, and the header comes back.
TEST(AeatModelos, CamposDelModeloIdaYVuelta)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    oDs.run("INSERT INTO Modelos (Modelo, Version, Nombre, OrigenDatos, PreCalc, PostCalc, Exportable)"
            " VALUES ('990', '0', 'Prueba', 2, 'a := 1', '', 1)");

    vsql::MemDataset oCampos({{"PAGINA", 'N', 2, 0}, {"ORDEN", 'N', 4, 0}, {"CASILLA", 'C', 10, 0}, {"NOMBRE", 'C', 40, 0},
                              {"TIPO", 'N', 2, 0}, {"VALOR", 'C', 250, 0}});
    oCampos.appendRow({1, 7, "01", "Base", 3, "100"});
    oCampos.appendRow({1, 3, "02", "Cuota", 3, "21"});
    oCampos.appendRow({2, 9, "03", "Resultado", 3, "21"});
    ASSERT_TRUE(OSRV->UpdCamposModeloAeat(&oCampos, 990));

    vsql::MemDataset oLeido;
    TContaServicios::TModeloAeatCab oCab;
    ASSERT_TRUE(OSRV->DatasetModeloAeat(oLeido, 990, 0, &oCab));
    EXPECT_EQ(filas(oLeido, {"PAGINA", "ORDEN", "CASILLA", "NOMBRE", "VALOR"}),
              QStringList({"1 1 01 Base ", "1 2 02 Cuota ", "2 1 03 Resultado "}));
    EXPECT_EQ(oCab.cNombre, "Prueba");
    EXPECT_EQ(oCab.nOrigenDatos, 2);
    EXPECT_EQ(oCab.cPreCalc, "a := 1");
    EXPECT_TRUE(oCab.lExportable);

    // Without a dataset the fields are only deleted.
    ASSERT_TRUE(OSRV->UpdCamposModeloAeat(nullptr, 990));
    EXPECT_FALSE(OSRV->DatasetModeloAeat(oLeido, 990));
}

// The SII states: nothing marked writes nothing; the marked rows are
// written and unmarked; when the writing fails nothing is kept and the
// marks stay for the next try.
TEST(AeatSII, ActualizaSII)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    tercero(oDs, 1, "CLIENTE");
    factura(oDs, 1, "R", QDate(2024, 3, 1), 1, {{21, 100.0, 21.0}, {23, 10.0, 0.4}});
    factura(oDs, 2, "R", QDate(2024, 3, 2), 1, {{21, 200.0, 42.0}});
    factura(oDs, 3, "S", QDate(2024, 3, 3), 1, {{1, 300.0, 63.0}});
    oDs.run("UPDATE Facturas SET FechaSii = '2024-03-05' WHERE Asiento = 1");
    EXPECT_EQ(OSRV->LastSII(), QDate(2024, 3, 5));

    vsql::MemDataset oSii;
    ASSERT_TRUE(OSRV->DatasetSII(oSii, 1, QDate(2024, 3, 1), QDate(2024, 3, 31)));
    EXPECT_EQ(filas(oSii, {"ASIENTO", "NOMBRE", "BASE", "IVA", "TOTAL", "TIPOIVA1", "CAMBIADO"}),
              QStringList({"1 CLIENTE 110.00 21.40 131.40 21.00 0", "2 CLIENTE 200.00 42.00 242.00 21.00 0"}));
    EXPECT_EQ(oSii.value(0, "FECHAABONO").toDate(), QDate::currentDate());

    EXPECT_TRUE(OSRV->ActualizaSII(oSii));
    EXPECT_EQ(oDs.scalar("SELECT count(*) FROM Facturas WHERE Aeat <> 0").toInt(), 0);

    oSii.setValue(0, "AEAT", 1);
    oSii.setValue(0, "AEATRESULT", "Correcto");
    oSii.setValue(0, "CAMBIADO", 1);
    oSii.setValue(1, "AEAT", -3);
    oSii.setValue(1, "AEATRESULT", "Error de envío");
    oSii.setValue(1, "CAMBIADO", 1);
    oDs.run("CREATE TEMP TRIGGER TR_FallaSii BEFORE UPDATE OF Aeat ON Facturas WHEN NEW.Aeat = -3"
            " BEGIN SELECT RAISE(ABORT, 'fallo simulado'); END");
    EXPECT_FALSE(OSRV->ActualizaSII(oSii));
    EXPECT_EQ(oDs.scalar("SELECT count(*) FROM Facturas WHERE Aeat <> 0").toInt(), 0);
    EXPECT_EQ(oSii.value(0, "CAMBIADO").toInt(), 1);
    EXPECT_EQ(oSii.value(1, "CAMBIADO").toInt(), 1);

    oDs.run("DROP TRIGGER TR_FallaSii");
    EXPECT_TRUE(OSRV->ActualizaSII(oSii));
    EXPECT_EQ(filas(oDs.query("SELECT Asiento, Aeat, AeatResult FROM Facturas ORDER BY Asiento"), {"Asiento", "Aeat", "AeatResult"}),
              QStringList({"1 1 Correcto", "2 -3 Error de envío", "3 0 "}));
    EXPECT_EQ(oSii.value(0, "CAMBIADO").toInt(), 0);
    EXPECT_EQ(oSii.value(1, "CAMBIADO").toInt(), 0);
}

// The log of altered entries: a line deleted and written again unchanged
// (an entry rewritten whole) is no alteration; a line deleted for good or
// changed is, inside the period only.
TEST(AeatLog, RegistroDeApuntesAlterados)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    auto linea = [&](int nAsiento, const QDate& d, const QString& cCuenta, const QString& cTipo, double n) {
        oDs.run("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe) VALUES (?, '1', ?, ?, 'x', ?, ?)",
                {nAsiento, d, cCuenta, cTipo, n});
    };
    linea(1, QDate(2024, 2, 10), "5720000001", "D", 100.0);
    linea(1, QDate(2024, 2, 10), "7000000001", "H", 100.0);
    linea(2, QDate(2024, 2, 20), "5720000001", "D", 50.0);
    linea(2, QDate(2024, 2, 20), "7000000001", "H", 50.0);
    linea(3, QDate(2024, 3, 1), "5720000001", "D", 70.0);
    linea(3, QDate(2024, 3, 1), "7000000001", "H", 70.0);
    // Entry 1 rewritten unchanged; entry 2 loses its lines; entry 3 (March) too.
    oDs.run("DELETE FROM Apuntes WHERE Asiento IN (1, 2, 3)");
    linea(1, QDate(2024, 2, 10), "5720000001", "D", 100.0);
    linea(1, QDate(2024, 2, 10), "7000000001", "H", 100.0);

    const auto oLog = OSRV->AeatLog(2024, "02");
    ASSERT_TRUE(oLog);
    EXPECT_EQ(filas(*oLog, {"OPERACION", "ASIENTO", "CUENTA", "TIPO", "IMPORTE"}),
              QStringList({"B 2 5720000001 D 50.00", "B 2 7000000001 H 50.00"}));
    EXPECT_EQ(oDs.scalar("SELECT count(*) FROM AeatLog WHERE Asiento = 1").toInt(), 0);
    EXPECT_EQ(OSRV->AeatLog(2024, "1T")->rowCount(), 4);
}

// The VAT book with the cash-basis box also holds the cash-basis invoices
// of earlier dates paid in the range; without it only the range's.
TEST(AeatIva, ListadoIvaCriterioCaja)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    tercero(oDs, 1, "UNO");
    tercero(oDs, 2, "DOS");
    factura(oDs, 1, "R", QDate(2023, 12, 20), 1, {{21, 400.0, 84.0}}, true);
    pago(oDs, 1, QDate(2024, 2, 1), 21, 400.0, 84.0);
    factura(oDs, 2, "R", QDate(2024, 1, 5), 2, {{21, 10.0, 2.1}});
    factura(oDs, 3, "R", QDate(2024, 1, 6), 1, {{21, 20.0, 4.2}});
    factura(oDs, 4, "S", QDate(2024, 1, 7), 1, {{1, 30.0, 6.3}});

    const auto oCon = OSRV->ListadoIva(2, QDate(2024, 1, 1), QDate(2024, 3, 31));
    ASSERT_TRUE(oCon);
    EXPECT_EQ(filas(*oCon, {"ASIENTO", "TERNOM", "BASE1", "CRITCAJA"}),
              QStringList({"1 UNO 400.00 true", "2 DOS 10.00 false", "3 UNO 20.00 false"}));
    const auto oSin = OSRV->ListadoIva(2, QDate(2024, 1, 1), QDate(2024, 3, 31), "1", "1", 1, false);
    ASSERT_TRUE(oSin);
    EXPECT_EQ(filas(*oSin, {"ASIENTO"}), QStringList({"3"}));
}

// The 190: per payee and key the withholding on received invoices of the
// range, and the number of payees.
TEST(Aeat190, DetalleYTotal)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TMyDataSource& oDs = oCo.db();
    tercero(oDs, 1, "ABOGADA");
    tercero(oDs, 2, "ASESOR");
    oDs.run("UPDATE Terceros SET ClaveIrpf = 'G', SubClaveIrpf = '01'");
    auto reten = [&](int nAsiento, int nTipo, const QDate& d, int nSujeto, double nBase, double nCuota) {
        oDs.run("INSERT INTO Retenciones (Asiento, Tipo, Fecha, Sujeto, BaseIrpf, PorIrpf, CuotaIrpf) VALUES (?, ?, ?, ?, ?, 15, ?)",
                {nAsiento, nTipo, d, nSujeto, nBase, nCuota});
    };
    reten(1, 1, QDate(2024, 1, 10), 1, 1000.10, 150.02);
    reten(2, 1, QDate(2024, 12, 31), 1, 200.20, 30.03);
    reten(3, 1, QDate(2024, 6, 1), 2, 500.0, 75.0);
    reten(4, 2, QDate(2024, 6, 1), 2, 900.0, 135.0);
    reten(5, 1, QDate(2025, 1, 1), 2, 900.0, 135.0);

    const auto oDet = OSRV->Aeat190Detalle(QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_TRUE(oDet);
    EXPECT_EQ(filas(*oDet, {"NOMBRE", "CLAVE", "SUBCLAVE", "BASE", "CUOTA"}),
              QStringList({"ABOGADA G 01 1200.30 180.05", "ASESOR G 01 500.00 75.00"}));
    const auto oTot = OSRV->Aeat190Total(QDate(2024, 1, 1), QDate(2024, 12, 31));
    ASSERT_TRUE(oTot);
    EXPECT_EQ(filas(*oTot, {"PERSONAS", "BASE", "CUOTA"}), QStringList({"2 1700.30 255.05"}));
}

// The operation keys come from the master database.
TEST(AeatIva, ClavesDeOperacionDelMaestro)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    const int nMaestro = OSRV->oDSGeneral()->scalar("SELECT count(*) FROM FacturasClaveOperacion WHERE Origen = 'SF' AND Tipo = 'R'").toInt();
    ASSERT_GT(nMaestro, 0);
    const vsql::Dataset oSf = OSRV->DatasetAeatIva("SF", "R");
    EXPECT_EQ(oSf.rowCount(), nMaestro);
    const vsql::Dataset oEx = OSRV->DatasetAeatIva("EX");
    EXPECT_GE(oEx.columnIndex("Valor"), 0);
}

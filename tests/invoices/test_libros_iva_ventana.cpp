// The VAT book, report and summary, the withholding page, its dialog and
// its book, as the listings come out (TReport::aLineas, one PDF, one
// spreadsheet) and as the dialogs behave.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "components/TVlmControls.h"
#include "invoices/listados/ListadosIva.h"
#include "invoices/ventanas/TFldRetenciones.h"
#include "invoices/ventanas/TFrmIvaPrint.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "shell/TEnlacesPeriodo.h"
#include "shell/TReport.h"
#include "tests/masters/ModalHelper.h"
#include "tests/support/PaginaPrueba.h"
#include "tests/support/TTestCompany.h"

namespace {

// Runs an external program and returns what it wrote to standard output, decoded as UTF-8;
// standard error is dropped, so a program that is missing or fails gives an empty string and the
// caller's contains() checks fail with that output printed.
QString ejecuta(const QString& cPrograma, const QStringList& aArgs)
{
    QProcess p;
    p.start(cPrograma, aArgs);
    // The wait result is ignored: after at most 60 seconds whatever output has arrived is
    // returned, finished or not.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Seeds the test company with four parties, one payment method, four received invoices, one
// cash-basis payment and two issued invoices. Every test below reads this data, and the expected
// registers, totals and group footers are worked out from it.
class LibrosIva : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An invalid company stops the test here and prints its error, before any insert runs
        // against a missing database.
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        // All three flags false gives full rights; the tests below pass true as the second flag to
        // act as a read-only user.
        OSRV->SetUserRights(false, false, false);
        // Parties 1 and 2 are suppliers under withholding key G with subkeys 01 and 02. Party 3 is
        // both supplier and customer under key A with an empty subkey. Party 4 is a French
        // customer, which is why an issued invoice shows a country rate.
        db().run("INSERT INTO Terceros (Codigo, Nombre, Cif, Proveedor, Cliente, CifPais, ClaveIrpf, SubClaveIrpf) VALUES "
                 "(1, 'SUMINISTROS NORTE SL', 'B11111111', 1, 0, 'ES', 'G', '01'),"
                 " (2, 'ANA PEREZ GIL', '22222222J', 1, 0, 'ES', 'G', '02'),"
                 " (3, 'TALLERES SUR SA', 'A33333333', 1, 1, 'ES', 'A', ''),"
                 " (4, 'CLIENT FRANCE SARL', 'FR444', 0, 1, 'FR', '', '')");
        // Method 91 is named by the cash-basis payment below; its name and the bank account come
        // out together as "Transferencia banco (ES12 3456)".
        db().run("INSERT INTO FormasDePago (FPagoID, Nombre) VALUES (91, 'Transferencia banco')");
        // Received: two in March (one with two VAT lines), one in January,
        // and a cash-basis one of the year before paid in February.
        db().run("INSERT INTO Facturas (Asiento, Tipo, Fecha, NumDoc, AbonaDoc, Sujeto, Concepto, CriterioCaja, CodIva1, Base1,"
                 " Iva1, CodIva2, Base2, Iva2) VALUES"
                 " (30, 'S', '2024-03-10', 'N-30', '', 2, 'Material de oficina', 0, 1, 100, 21, 0, 0, 0),"
                 " (20, 'S', '2024-03-05', 'S-20', 'S-02', 1, 'Compras de marzo', 0, 1, 200, 42, 2, 50, 5),"
                 " (10, 'S', '2024-01-20', 'T-10', '', 3, 'Reparación', 0, 1, 300, 63, 0, 0, 0),"
                 " (5, 'S', '2023-12-10', 'V-5', '', 1, 'Compra diciembre', 1, 1, 1000, 210, 0, 0, 0)");
        // Half of invoice V-5 (base 1000, VAT 210) is paid as entry 40 on 2024-02-10, inside the
        // first quarter: 500 + 105 = 605, the total checked on its "Pagos:" line.
        db().run("INSERT INTO CriterioCaja (AsientoFac, AsientoPag, CodIvaID, FPagoID, CuentaBancaria, FecPago, BasePago, IvaPago)"
                 " VALUES (5, 40, 1, 91, 'ES12 3456', '2024-02-10', 500, 105)");
        // Issued: with surcharge, and a distance sale to France.
        db().run("INSERT INTO Facturas (Asiento, Tipo, Fecha, NumDoc, Sujeto, Concepto, CodIva1, Base1, Iva1, Rec1) VALUES"
                 " (50, 'R', '2024-02-01', 'A-1', 3, 'Venta', 21, 1000, 210, 52), (51, 'R', '2024-02-02', 'A-2', 4, 'Vente',"
                 " 32, 100, 20, 0)");
    }
    // The data source belongs to the company object, so every insert and count in a test hits the
    // same database the listings read.
    TMyDataSource& db() { return oCo.db(); }
    // Builds the first quarter of 2024. Order 1 gives the "ORDENADO POR FECHA" title checked
    // below, and order 2 gives per-party footers. Cash basis is left at its default, which the
    // cash-basis test relies on to get payments and the note.
    static TOpcionesLibroIva libro(int nOrden = 1)
    {
        TOpcionesLibroIva o;
        o.dDesde = QDate(2024, 1, 1);
        o.dHasta = QDate(2024, 3, 31);
        o.nOrden = nOrden;
        return o;
    }
    // The data lines' texts of one column.
    static QStringList columna(TReport& r, int nCol)
    {
        // Header, footer and total lines are skipped, so indices into the result count data lines
        // only. value() returns an empty string when a line has fewer texts, so a short line never
        // throws.
        QStringList a;
        for (const TReport::TLinea& l : r.aLineas())
            if (l.nTipo == TReport::TLinea::Datos)
                a << l.aTextos.value(nCol);
        return a;
    }
    TTestCompany oCo;
};

TEST_F(LibrosIva, ElLibroImprimeBloquesDeTresLineasYElRegistroCorreEnCualquierOrden)
{
    // With cash basis off, V-5 (dated 2023) drops out and three received invoices remain in the
    // quarter. Whatever the sort, the registers must print as 1, 2, 3 in sequence.
    for (int nOrden : {1, 2, 3}) {
        TOpcionesLibroIva o = libro(nOrden);
        o.lCriterioCaja = false;
        auto r = ListadoLibroIva(o);
        ASSERT_TRUE(r);
        QStringList aReg = columna(*r, 1);
        // The second and third lines of each block leave the register blank; removing the blanks
        // leaves one register per invoice.
        aReg.removeAll(QString());
        EXPECT_EQ(aReg, (QStringList{"1", "2", "3"})) << nOrden;
    }
    TOpcionesLibroIva o = libro();
    o.lCriterioCaja = false;
    auto r = ListadoLibroIva(o);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cJobName(), QStringLiteral("Tabulon: Libro de Iva"));
    // The third title line repeats the date range and, with no parties chosen, the default party
    // range "Primero -- Último".
    EXPECT_EQ(r->aTitle, (QStringList{"*** LIBRO DE IVA SOPORTADO ORDENADO POR FECHA ***", "",
                                      "( Fechas: 01-01-2024 -- 31-03-2024  #  Proveedores: Primero -- Último )"}));
    const QList<TReport::TLinea>& a = r->aLineas();
    // The first block: the January invoice, one VAT line; its second and
    // third lines carry the concept and the document with blank amounts.
    ASSERT_GE(a.size(), 3);
    // Each block's first line holds the cash-basis flag, the register, the date, "code: name (tax
    // id)", the rate and the base. Amounts use a decimal comma: 21,00 and 300,00 for T-10.
    EXPECT_EQ(a[0].aTextos.mid(0, 6), (QStringList{"No", "1", "20-01-2024", "3: TALLERES SUR SA (A33333333)", "21,00", "300,00"}));
    EXPECT_EQ(a[1].aTextos.mid(3), (QStringList{"Reparación", "", "", "", "", ""}));
    EXPECT_EQ(a[2].aTextos.mid(3), (QStringList{"T-10", "", "", "", "", ""}));
    // The rectifying document and the second VAT line.
    const int n = static_cast<int>(columna(*r, 3).indexOf(QStringLiteral("S-20 ( abona a: S-02)")));
    ASSERT_GE(n, 0);
    // The second VAT line (code 2, base 50 at 10 %, VAT 5) sits on the line just above the
    // document, beside the concept, so a two-rate invoice still fills three lines.
    EXPECT_EQ(columna(*r, 4).at(n - 1), QStringLiteral("10,00"));
    EXPECT_EQ(columna(*r, 6).at(n - 1), QStringLiteral("5,00"));
    // The closing total: 300 + 250 + 100, and with VAT.
    const QStringList aTexto = columna(*r, 3);
    const int nTotal = static_cast<int>(aTexto.indexOf(QStringLiteral("Total general")));
    ASSERT_GE(nTotal, 0);
    // Bases 300 + 200 + 50 + 100 = 650; VAT 63 + 42 + 5 + 21 = 131, giving a total of 781.
    EXPECT_EQ(columna(*r, 5).at(nTotal), QStringLiteral("650,00"));
    EXPECT_EQ(columna(*r, 8).at(nTotal), QStringLiteral("781,00"));
}

// The surcharge rate shows only on the invoice that charged one.
TEST_F(LibrosIva, ElRecargoSoloDondeSeCobro)
{
    TOpcionesLibroIva o = libro();
    // Issued invoices: A-1 and A-2 in February.
    o.nTipo = 2;  // issued
    o.lCriterioCaja = false;
    auto r = ListadoLibroIva(o);
    ASSERT_TRUE(r);
    const QStringList aDoc = columna(*r, 3), aTasas = columna(*r, 4), aRec = columna(*r, 7);
    const int nA1 = static_cast<int>(aDoc.indexOf(QStringLiteral("A-1"))), nA2 = static_cast<int>(aDoc.indexOf(QStringLiteral("A-2")));
    // The amounts sit two lines above the document line, so an index below 2 would read outside
    // the block.
    ASSERT_GE(nA1, 2);
    ASSERT_GE(nA2, 2);
    // A-1 charged 52 surcharge on base 1000, so its rate shows the VAT rate plus the surcharge
    // rate: 21,00 + 5,20.
    EXPECT_EQ(aTasas.at(nA1 - 2), QStringLiteral("21,00 + 5,20"));
    EXPECT_EQ(aRec.at(nA1 - 2), QStringLiteral("52,00"));
    // A-2 has no surcharge, so its rate cell keeps a value but has no "+".
    EXPECT_FALSE(aTasas.at(nA2 - 2).contains(QLatin1Char('+'))) << aTasas.at(nA2 - 2).toStdString();
    EXPECT_FALSE(aTasas.at(nA2 - 2).isEmpty());
}

TEST_F(LibrosIva, LaFacturaDeCajaDelAnoAnteriorPagadaEnElRangoSaleConSusPagosYLaNota)
{
    // Default options keep cash basis on, so V-5 of 2023 comes in because it was paid inside the
    // range.
    auto r = ListadoLibroIva(libro());
    ASSERT_TRUE(r);
    const QStringList aCaja = columna(*r, 0);
    const int n = static_cast<int>(aCaja.indexOf(QStringLiteral("Pagos:")));
    // The "Pagos:" line follows the invoice's three-line block, so n - 3 is its first line, which
    // carries "Sí" as a cash-basis invoice.
    ASSERT_GE(n, 3);
    EXPECT_EQ(aCaja.at(n - 3), QStringLiteral("Sí"));
    EXPECT_EQ(columna(*r, 1).at(n), QStringLiteral("40"));
    EXPECT_EQ(columna(*r, 2).at(n), QStringLiteral("10-02-2024"));
    EXPECT_EQ(columna(*r, 3).at(n), QStringLiteral("Transferencia banco (ES12 3456)"));
    EXPECT_EQ(columna(*r, 4).at(n), QStringLiteral("21,00"));
    EXPECT_EQ(columna(*r, 8).at(n), QStringLiteral("605,00"));
    EXPECT_TRUE(aCaja.last().startsWith(QStringLiteral("Nota: Las facturas con criterio de caja")));
    // The note line's first column uses font number 2.
    EXPECT_EQ(r->aLineas().last().aFuentes.value(0), 2);

    TOpcionesLibroIva o = libro();
    o.lCriterioCaja = false;
    r = ListadoLibroIva(o);
    const QStringList aSin = columna(*r, 0);
    EXPECT_FALSE(aSin.contains(QStringLiteral("Pagos:")));
    EXPECT_FALSE(aSin.last().startsWith(QStringLiteral("Nota:")));
    // Without cash basis, neither the payment, the note nor the 2023 invoice itself appears.
    EXPECT_FALSE(columna(*r, 3).contains(QStringLiteral("V-5")));
}

TEST_F(LibrosIva, PorTerceroConSaltoCadaTerceroEmpiezaPagina)
{
    TOpcionesLibroIva o = libro(2);
    o.lCriterioCaja = false;
    // Party subtotals with a page break after each party.
    o.lSubTercero = o.lSaltoTercero = true;
    auto r = ListadoLibroIva(o);
    ASSERT_TRUE(r);
    QStringList aPies;
    int nSaltos = 0;
    for (const TReport::TLinea& l : r->aLineas()) {
        if (l.nTipo == TReport::TLinea::PieGrupo)
            aPies << l.cEtiqueta;
        nSaltos += l.lSalto ? 1 : 0;
    }
    EXPECT_EQ(aPies, (QStringList{"Total 1: SUMINISTROS NORTE SL (B11111111)", "Total 2: ANA PEREZ GIL (22222222J)",
                                  "Total 3: TALLERES SUR SA (A33333333)"}));
    // Three parties give three footers but only two breaks: none before the first, so the book
    // runs to three pages.
    EXPECT_EQ(nSaltos, 2);
    EXPECT_EQ(r->nPages(), 3);
}

TEST_F(LibrosIva, ElDialogoDelLibroHabilitaLosSaltosYElEnlaceCeroEsElEjercicio)
{
    TFrmFacturasPrint d;
    // Opens on kind 2 with an April–June range.
    d.Prepara(2, QDate(2024, 4, 1), QDate(2024, 6, 30));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Impresión de facturas"));
    EXPECT_EQ(d.nTipoIva(), 2);
    EXPECT_TRUE(d.oChkSubFecha->isEnabled());
    // The date subtotal is offered in date order, but its page break stays off until the subtotal
    // is ticked.
    EXPECT_FALSE(d.oChkSaltoFecha->isEnabled());
    EXPECT_FALSE(d.oChkSubTercero->isEnabled());
    d.oChkSubFecha->setChecked(true);
    EXPECT_TRUE(d.oChkSaltoFecha->isEnabled());
    // Button 2 of the order group switches to party order: the date options go grey and the party
    // ones take their place.
    d.oRadOrden->buttonGroup()->button(2)->click();
    EXPECT_FALSE(d.oChkSubFecha->isEnabled());
    EXPECT_FALSE(d.oChkSaltoFecha->isEnabled());
    EXPECT_TRUE(d.oChkSubTercero->isEnabled());
    EXPECT_FALSE(d.oChkSaltoTercero->isEnabled());
    d.oChkSubTercero->setChecked(true);
    EXPECT_TRUE(d.oChkSaltoTercero->isEnabled());
    // The date-subtotal box was ticked before the switch, yet the options read false, so a
    // disabled box does not reach the options.
    EXPECT_FALSE(d.Opciones().lSubFecha);

    // Link 0 sets the company's whole year, 2024-01-01 to 2024-12-31.
    d.oEnlaces->Pulsa(0);
    EXPECT_EQ(d.oDtFecIni->date(), QDate(2024, 1, 1));
    EXPECT_EQ(d.oDtFecFin->date(), QDate(2024, 12, 31));
    // A customer code typed in, then the kind changed: both fields empty.
    d.oEdTerIni->oEdCodigo->setText(QStringLiteral("3"));
    // Sale() looks the typed code up and fills in the party's name.
    d.oEdTerIni->Sale();
    EXPECT_EQ(d.oEdTerIni->oNoNombre->text(), QStringLiteral("TALLERES SUR SA"));
    // Changing the kind empties the party code and name, so a customer code is never kept as a
    // supplier filter.
    d.oRadTipo->buttonGroup()->button(1)->click();
    EXPECT_TRUE(d.oEdTerIni->cCodigo().isEmpty());
    EXPECT_TRUE(d.oEdTerIni->oNoNombre->text().isEmpty());
    // The spreadsheet has no page number.
    d.oRadSalida->buttonGroup()->button(3)->click();
    EXPECT_FALSE(d.oSpPagina->isEnabled());

    TFrmInformeIva i;
    i.oEnlaces->Pulsa(0);
    EXPECT_EQ(i.oDtFecIni->date(), QDate(2024, 1, 1));
    TFrmResumenIvaPrint s;
    // On the summary dialog, link 2 covers April to June 2024.
    s.oEnlaces->Pulsa(2);
    EXPECT_EQ(s.oDtFecIni->date(), QDate(2024, 4, 1));
    EXPECT_EQ(s.oDtFecFin->date(), QDate(2024, 6, 30));
}

TEST_F(LibrosIva, ElInformeFiltraClavesYSusPagosNoLlevanAsiento)
{
    TOpcionesInformeIva o;
    o.dDesde = QDate(2024, 1, 1);
    o.dHasta = QDate(2024, 3, 31);
    auto r = ListadoInformeIva(o);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cJobName(), QStringLiteral("Tabulon: Informe de Iva"));
    EXPECT_EQ(r->aTitle.last(), QStringLiteral("Fechas: 01-01-2024 -- 31-03-2024  #  Proveedores: Primero -- Último"));
    // One block per used VAT line: four lines in the range.
    EXPECT_EQ(columna(*r, 1).count(QStringLiteral("1")), 3);
    EXPECT_EQ(columna(*r, 1).count(QStringLiteral("2")), 1);
    EXPECT_EQ(r->oHeader.size(), 2);

    // Issued, the French sale at the country's rate.
    o.nTipo = 2;
    o.lSubtotales = true;
    r = ListadoInformeIva(o);
    ASSERT_TRUE(r);
    const int n = static_cast<int>(columna(*r, 2).indexOf(QStringLiteral("4: CLIENT FRANCE SARL (FR444)")));
    ASSERT_GE(n, 0);
    // Code 32 has no fixed rate; the French sale shows 20,00 from its VAT of 20 on a base of 100.
    EXPECT_EQ(columna(*r, 3).at(n), QStringLiteral("20,00"));
    QStringList aPies;
    for (const TReport::TLinea& l : r->aLineas())
        if (l.nTipo == TReport::TLinea::PieGrupo)
            aPies << l.cEtiqueta;
    // With subtotals on, the issued report groups by date, one footer per invoice day.
    EXPECT_EQ(aPies, (QStringList{"Total 01-02-2024", "Total 02-02-2024"}));

    // The cash-basis invoice of the year before is not widened into the report.
    TOpcionesInformeIva p;
    p.dDesde = QDate(2023, 12, 1);
    p.dHasta = QDate(2023, 12, 31);
    r = ListadoInformeIva(p);
    ASSERT_TRUE(r);
    const QStringList aCaja = columna(*r, 0);
    const int k = static_cast<int>(aCaja.indexOf(QStringLiteral("Pagos:")));
    ASSERT_GE(k, 0);
    // Unlike the book, the report's payment line has no entry column: the date is in column 1, the
    // method in 2 and the rate in 3.
    EXPECT_EQ(columna(*r, 1).at(k), QStringLiteral("10-02-2024"));
    EXPECT_EQ(columna(*r, 2).at(k), QStringLiteral("Transferencia banco (ES12 3456)"));
    EXPECT_EQ(columna(*r, 3).at(k), QStringLiteral("21,00"));
    EXPECT_TRUE(aCaja.last().startsWith(QStringLiteral("Nota:")));
    // Turning cash basis off removes both the payment line and the closing note.
    p.lCriterioCaja = false;
    r = ListadoInformeIva(p);
    EXPECT_FALSE(columna(*r, 0).contains(QStringLiteral("Pagos:")));
    EXPECT_FALSE(columna(*r, 0).last().startsWith(QStringLiteral("Nota:")));
}

TEST_F(LibrosIva, ElResumenAgrupaPorTipoYClaveSinTotalGeneral)
{
    TOpcionesResumenIva o;
    o.dDesde = QDate(2024, 1, 1);
    o.dHasta = QDate(2024, 3, 31);
    auto r = ListadoResumenIva(o);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cJobName(), QStringLiteral("Tabulon: Resumen de Iva"));
    EXPECT_EQ(r->aTitle, (QStringList{"*** RESUMEN DE IVA ORDENADO POR CLAVE INTERNA ***", "", "( Fechas: 01-01-2024 -- 31-03-2024 )"}));
    QStringList aPies;
    bool lTotal = false;
    for (const TReport::TLinea& l : r->aLineas()) {
        if (l.nTipo == TReport::TLinea::PieGrupo)
            aPies << l.cEtiqueta;
        lTotal = lTotal || l.nTipo == TReport::TLinea::Total;
    }
    // The summary closes with no grand-total line; only group footers appear.
    EXPECT_FALSE(lTotal);
    // Groups run by kind (received, then issued) and, inside each, by inner key. Received invoices
    // use only key 0; issued ones use keys 0 and 8.
    EXPECT_EQ(aPies, (QStringList{"Total Clave Interna (0)", "Total Soportado deducible", "Total Clave Interna (0)",
                                  "Total Clave Interna (8)", "Total Repercutido deducible"}));
    const QStringList aTexto = columna(*r, 3);
    // Each VAT code is described by its code, VAT rate, surcharge rate and 347 flag. Code 32 shows
    // "variable" for both rates.
    EXPECT_TRUE(aTexto.contains(QStringLiteral("Cod: 21, Iva %: 21, Rec %: 5,2, 347: Sí")));
    EXPECT_TRUE(aTexto.contains(QStringLiteral("Cod: 32, Iva %: variable, Rec %: variable, 347: No")));
    EXPECT_EQ(columna(*r, 0).last(), ::LibrosIva::NotaResumen());

    // A period without invoices: titles, header and the note alone.
    o.dDesde = QDate(2024, 7, 1);
    o.dHasta = QDate(2024, 9, 30);
    o.lCriterioCaja = true;
    r = ListadoResumenIva(o);
    ASSERT_TRUE(r);
    // With no invoices in the period, the one data line left is the note; no group or footer lines
    // are added.
    ASSERT_EQ(r->aLineas().size(), 1);
    EXPECT_EQ(r->aLineas().first().aTextos.value(0), ::LibrosIva::NotaResumen());
    // With cash basis on, the last title line gets the cash-basis sentence appended.
    EXPECT_TRUE(r->aTitle.last().endsWith(QStringLiteral(" / Utilizando criterio de caja en facturas que lo incorporen.")));

    // The spreadsheet: the company and year first.
    QTemporaryDir oDir;
    const QString cXlsx = oDir.filePath(QStringLiteral("resumen.xlsx"));
    o.dDesde = QDate(2024, 1, 1);
    o.dHasta = QDate(2024, 3, 31);
    r = ListadoResumenIva(o);
    ASSERT_TRUE(r->ToExcel(cXlsx));
    // A helper script prints the workbook's cells. TABULON_SOURCE_DIR is joined to the script path
    // by string-literal concatenation.
    const QString c = ejecuta(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TABULON_SOURCE_DIR "/tests/shell/fixtures/xlsx_cells.py"), cXlsx});
    // The spreadsheet carries the company name and year, as the PDF does.
    EXPECT_TRUE(c.contains(QStringLiteral("Empresa de Prueba (2024)"))) << c.toStdString();
    EXPECT_TRUE(c.contains(QStringLiteral("Total Repercutido deducible"))) << c.toStdString();
}

// ---------------------------------------------------------------- withholding

class RetencionesVentana : public LibrosIva {
protected:
    // Adds four withholdings of type 1 and one of type 2 on top of the invoice data. Each amount
    // is base times rate over 100: 300 × 15 % = 45, 100 × 7 % = 7, 1000 × 15 % = 150.
    void SetUp() override
    {
        LibrosIva::SetUp();
        db().run("INSERT INTO Retenciones (Asiento, Tipo, Fecha, Sujeto, BaseIrpf, PorIrpf, CuotaIrpf) VALUES"
                 " (10, 1, '2024-01-20', 3, 300, 15, 45), (20, 1, '2024-03-05', 1, 200, 15, 30),"
                 " (21, 1, '2024-03-06', 1, 100, 7, 7), (30, 1, '2024-03-10', 2, 100, 15, 15),"
                 " (31, 2, '2024-02-01', 3, 1000, 15, 150)");
    }
};

TEST_F(RetencionesVentana, ElLibroCuentaPerceptoresPorCambioDeTerceroYSaleEnPdf)
{
    // Party 1 under G-01 with two rows, party 2 under G-02: two payees.
    Retenciones::TOpciones o;
    o.dDesde = QDate(2024, 1, 1);
    o.dHasta = QDate(2024, 12, 31);
    // Covers the whole of 2024. The type-2 row is absent from the "A PAGAR" book.
    auto r = ListadoRetenciones(o);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cJobName(), QStringLiteral("Tabulon: Libro de Retenciones"));
    EXPECT_EQ(r->aTitle.first(), QStringLiteral("*** LIBRO DE RETENCIONES A PAGAR ***"));
    QStringList aPies;
    for (const TReport::TLinea& l : r->aLineas())
        if (l.nTipo == TReport::TLinea::PieGrupo)
            aPies << l.cEtiqueta;
    // Footers come per key-subkey, then per key with the number of payees. Party 3 has an empty
    // subkey, hence "A-". Under G, party 1's two rows count once because payees are counted when
    // the party changes, and party 2 makes the second.
    EXPECT_EQ(aPies, (QStringList{"Clave-SubClave: A-", "Clave: A (Perceptores: 1)", "Clave-SubClave: G-01",
                                  "Clave-SubClave: G-02", "Clave: G (Perceptores: 2)"}));
    // Key A sorts first, so party 3 opens the listing.
    EXPECT_EQ(columna(*r, 2).first(), QStringLiteral("3: TALLERES SUR SA (A33333333)"));

    QTemporaryDir oDir;
    const QString cPdf = oDir.filePath(QStringLiteral("retenciones.pdf"));
    ASSERT_TRUE(r->GenPDF(cPdf)) << r->cError().toStdString();
    // The -layout flag keeps column positions; "-" sends the text to standard output for
    // ejecuta().
    const QString c = ejecuta(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cPdf, QStringLiteral("-")});
    EXPECT_TRUE(c.contains(QStringLiteral("*** LIBRO DE RETENCIONES A PAGAR ***"))) << c.toStdString();
    EXPECT_TRUE(c.contains(QStringLiteral("Clave: G (Perceptores: 2)"))) << c.toStdString();
    EXPECT_TRUE(c.contains(QStringLiteral("Empresa de Prueba (2024)"))) << c.toStdString();
}

TEST_F(RetencionesVentana, LaPaginaFiltraPorTipoYFechasYSuprimeConPregunta)
{
    // Messages and questions are recorded instead of shown, so the test can read them and script
    // the answers.
    TScopedRecordingPresenter oRec;
    TPagina<TFldRetenciones> oPag;
    EXPECT_EQ(oPag->nHelpId, 2020);
    // The page opens on type 1 for the company's year: four of the five rows.
    EXPECT_EQ(oPag->oRS()->rowCount(), 4);
    EXPECT_EQ(oPag->oRS()->dDesde, QDate(2024, 1, 1));
    oPag->oRadTipo->buttonGroup()->button(2)->click();
    // Type 2 leaves only the 1000-base row.
    EXPECT_EQ(oPag->oRS()->rowCount(), 1);
    oPag->oRadTipo->buttonGroup()->button(1)->click();
    // Link 1 ends the range on 2024-03-31. All four type-1 rows fall in January to March, so the
    // count stays 4.
    oPag->oEnlaces->Pulsa(1);
    EXPECT_EQ(oPag->oDtFecFin->date(), QDate(2024, 3, 31));
    EXPECT_EQ(oPag->oRS()->rowCount(), 4);
    oPag->oDtFecIni->setDate(QDate(2024, 3, 1));
    // Starting on 2024-03-01 drops the January row, leaving the three March rows.
    EXPECT_EQ(oPag->oRS()->rowCount(), 3);

    // A read-only user deletes nothing; then "No" keeps, "Sí" deletes.
    OSRV->SetUserRights(false, true, false);
    oPag->DeleteRecord();
    // With the read-only flag set, the row count stays at 5.
    EXPECT_EQ(db().scalar("SELECT count(*) FROM Retenciones").toInt(), 5);
    OSRV->SetUserRights(false, false, false);
    // Counting the messages before the call lets the next check prove the question was actually
    // asked.
    const int nAntes = static_cast<int>(oRec->aShown.size());
    oRec->answer(VLM_NO);
    oPag->DeleteRecord();
    EXPECT_EQ(db().scalar("SELECT count(*) FROM Retenciones").toInt(), 5);
    ASSERT_GT(oRec->aShown.size(), nAntes);
    EXPECT_EQ(oRec->aShown.last().cText, QStringLiteral("¿Desea suprimir la retención seleccionada?"));
    oRec->answer(VLM_SI);
    oPag->DeleteRecord();
    EXPECT_EQ(db().scalar("SELECT count(*) FROM Retenciones").toInt(), 4);
    // One March row is gone, leaving two in the filtered page.
    EXPECT_EQ(oPag->oRS()->rowCount(), 2);
    // No return windows installed: the entries say the process is pending.
    oPag->Aeat190();
    EXPECT_EQ(oRec->aShown.last().cText, QStringLiteral("Proceso pendiente de realización, disculpe las molestias."));
}

TEST_F(RetencionesVentana, UnaFilaAManoTomaMenosUnoYMenosDosSoloAlAceptar)
{
    TScopedRecordingPresenter oRec;
    // The form writes through a dataset of its own, opened for all of 2024.
    auto oDs = std::make_shared<TRetencionesDataset>();
    oDs->SetDataSource(&db());
    oDs->dDesde = QDate(2024, 1, 1);
    oDs->dHasta = QDate(2024, 12, 31);
    oDs->Open();
    TModalHelper oModal;
    // First try: no third party; no number is taken for a row still refused,
    // so the form never shows the inner key beside "(Auto)".
    oModal.Paso([&](QWidget* w) {
        auto* d = qobject_cast<TFrmRetencion*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Altas de Retenciones"));
        // A new row shows entry 0 with the "(Auto)" label, and type 1 is preselected.
        EXPECT_EQ(d->oEdAsiento->text(), QStringLiteral("0"));
        EXPECT_FALSE(d->oLblAuto->isHidden());
        EXPECT_EQ(d->oRadTipo->Value(), 1);
        d->oEdBase->setValue(1000);
        d->oEdPorcentaje->setValue(15);
        // 1000 × 15 % = 150.
        d->CalculaCuota();
        EXPECT_DOUBLE_EQ(d->oEdCuota->value(), 150.0);
        QTest::mouseClick(d->oBtnOk, Qt::LeftButton);
        // OK without a party is refused with a message. The entry still reads 0, so no number was
        // taken for the refused row.
        EXPECT_EQ(oRec->aShown.last().cText, QStringLiteral("Sujeto inválido"));
        EXPECT_EQ(d->oEdAsiento->text(), QStringLiteral("0"));
        d->oEdSujeto->setText(QStringLiteral("2"));
        EXPECT_TRUE(d->SaleSujeto());
        EXPECT_EQ(d->oNoSujeto->text(), QStringLiteral("ANA PEREZ GIL"));
        // The second OK, now with party 2, is accepted and closes the form.
        QTest::mouseClick(d->oBtnOk, Qt::LeftButton);
    });
    TFrmRetencion oFrm(nullptr, oDs);
    ASSERT_TRUE(oFrm.Append());
    // The first hand-made row gets entry -1, holding party 2 and amount 150.
    EXPECT_EQ(db().scalar("SELECT Sujeto || '/' || CuotaIrpf FROM Retenciones WHERE Asiento = -1").toString(),
              QStringLiteral("2/150.0"));
    // -2 has not been handed out yet; it comes only with the next accepted row.
    EXPECT_FALSE(db().scalar("SELECT 1 FROM Retenciones WHERE Asiento = -2").isValid());

    oModal.Paso([&](QWidget* w) {
        auto* d = qobject_cast<TFrmRetencion*>(w);
        ASSERT_NE(d, nullptr);
        d->oEdSujeto->setText(QStringLiteral("1"));
        d->oEdBase->setValue(50);
        d->oEdPorcentaje->setValue(19);
        // The amount is typed by hand; it matches 50 × 19 % = 9.5.
        d->oEdCuota->setValue(9.5);
        QTest::mouseClick(d->oBtnOk, Qt::LeftButton);
    });
    TFrmRetencion oFrm2(nullptr, oDs);
    ASSERT_TRUE(oFrm2.Append());
    EXPECT_TRUE(db().scalar("SELECT 1 FROM Retenciones WHERE Asiento = -2").isValid());
    // No window other than the two scripted forms appeared.
    EXPECT_EQ(oModal.nInesperados(), 0) << oModal.aInesperados().join(QLatin1Char(',')).toStdString();

    // A read-only user adds nothing.
    OSRV->SetUserRights(false, true, false);
    TFrmRetencion oFrm3(nullptr, oDs);
    // A read-only user gets false from Append(), and the count of negative entries stays at two.
    EXPECT_FALSE(oFrm3.Append());
    EXPECT_EQ(db().scalar("SELECT count(*) FROM Retenciones WHERE Asiento < 0").toInt(), 2);
}

TEST_F(RetencionesVentana, ElDialogoDelLibroDejaFueraLaZetaYVaciaTercerosAlCambiarDeTipo)
{
    TFrmRetencionesPrint d;
    // Kind 2 is the preview and kind 3 the spreadsheet export, each with its own title.
    d.SetTipo(2);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Previsualización de retenciones"));
    d.SetTipo(3);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Exportación a Excel de retenciones"));
    EXPECT_EQ(d.oCboClaveIni->currentText(), QStringLiteral("A "));
    EXPECT_EQ(d.oCboClaveFin->currentText(), QStringLiteral("Y"));
    // The key range runs from "A " to "Y": 25 entries, Z not among them.
    EXPECT_EQ(d.oCboClaveFin->count(), 25);
    d.oEnlaces->Pulsa(0);
    EXPECT_EQ(d.Opciones().dHasta, QDate(2024, 12, 31));
    d.oEdTerIni->oEdCodigo->setText(QStringLiteral("1"));
    // Changing the type clears the typed party code, as the book dialog does.
    d.oRadTipo->buttonGroup()->button(2)->click();
    EXPECT_TRUE(d.oEdTerIni->cCodigo().isEmpty());
    // This text is not taken as a party code: Informe() builds nothing and shows a message.
    d.oEdTerIni->oEdCodigo->setText(QStringLiteral("1 OR 1=1"));
    TScopedRecordingPresenter oRec;
    EXPECT_EQ(d.Informe(), nullptr);
    EXPECT_EQ(oRec->aShown.last().cText, QStringLiteral("Código de tercero inválido"));
}

} // namespace

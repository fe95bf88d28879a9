// The invoice editor's figures and keys without a window (TFacturaEditor):
// dues and their dates, per-country rates and the column headers, the SII
// key proposal, bank mode, and the save with the reset for the next invoice.
#include "FacturaFixture.h"
#include "invoices/editor/TFacturaEditor.h"

using namespace fac;

namespace {

// The editor tests run on the invoice fixture plus two extra payment methods and company VAT
// defaults.
class EditorFactura : public FacturaTest {
protected:
    void SetUp() override
    {
        // The base setup comes first, so the rows added here go into its data.
        FacturaTest::SetUp();
        // A method paying half at once, and one of four monthly dues.
        db().run("INSERT INTO FormasDePago (FPagoID, Nombre, Vencimientos, Desplazamiento, Intervalo, Entrada) "
                 "VALUES (50, 'Mitad al contado', 0, 0, 0, 50), (51, 'Cuatro plazos', 4, 30, 30, 0)");
        // TipIvaRec and TipIvaEmi get the codes 1 and 21; reloading the config makes the cached
        // settings hold them.
        db().run("UPDATE Config SET TipIvaRec = 1, TipIvaEmi = 21");
        OSRV->oRSConfig()->Load();
    }

    // Position of a VAT type (by code) in the editor's list of its kind.
    static int pos(const TFacturaEditor& e, int nCodigo)
    {
        // pos searches aIvaTipo linearly by the code in column 0. It returns -1 when the code is
        // absent, the value the editor treats as no type chosen.
        for (int i = 0; i < e.aIvaTipo().size(); ++i)
            if (e.aIvaTipo().at(i).value(0).toInt() == nCodigo)
                return i;
        return -1;
    }
    static int posFpago(const TFacturaEditor& e, int nId)
    {
        // A method's id is the number NumeroInicial reads from the start of its entry in
        // aFormasPago.
        for (int i = 0; i < e.aFormasPago.size(); ++i)
            if (TFacturaEditor::NumeroInicial(e.aFormasPago.at(i)) == nId)
                return i;
        return -1;
    }
    // A new received invoice to the supplier of the fixture, on 15-03-2024.
    void alta(TFacturaEditor& e, const QString& cTipo = QStringLiteral("S"))
    {
        // The lists are loaded before Alta, so the type and method positions refer to filled
        // lists.
        e.CargaListas();
        e.Alta(cTipo, QDate(2024, 3, 15));
        // The subject is code 2 for an issued invoice and code 1 for a received one; a false
        // return means it was not found.
        ASSERT_TRUE(e.SalidaSujeto(cTipo == QLatin1String("R") ? QStringLiteral("2") : QStringLiteral("1")));
        e.cDocum = QStringLiteral("A-1");
        // The first transfer account is sales for an issued invoice and purchases for a received
        // one.
        e.AsignaTrasCta(1, cTipo == QLatin1String("R") ? kVentas : kCompras, QStringLiteral("Cuenta"));
    }
};

// ---------------------------------------------------------------- dues

TEST_F(EditorFactura, DuesFromThePaymentMethod)
{
    struct Caso {
        const char* cNombre;
        int nFPago;
        double nPorRet;
        double nContado;
        std::array<double, 3> aPago;
        // aDias holds the three dues; -1 means no due and an invalid date.
        std::array<int, 3> aDias;  // days after the issue date, -1 empty
    };
    const Caso aCasos[] = {
        {"tres plazos 30/30", 11, 0, 0, {33.34, 33.34, 33.32}, {30, 60, 90}},
        {"con retención del 15%", 11, 15, 0, {28.34, 28.34, 28.32}, {30, 60, 90}},
        {"todo al contado", 1, 0, 100, {0, 0, 0}, {-1, -1, -1}},
        {"mitad al contado sin plazos", 50, 0, 50, {0, 0, 0}, {-1, -1, -1}},
        {"cuatro plazos en tres", 51, 0, 0, {33.34, 33.34, 33.32}, {30, 60, 90}},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cNombre);
        TFacturaEditor e;
        alta(e);
        // Exempt type 5 makes the total equal the base of 100, so the dues split 100 directly.
        e.aPosIva[0] = pos(e, 5);  // exempt: the total is the base
        e.aBase[0] = 100;
        e.nPorRet = c.nPorRet;
        // CambiaFpago chooses the method by its position in the list and recomputes cash and dues.
        // For 100 in three: 33.333 becomes 33.34 for the first two and the last takes 100 - 66.68
        // = 33.32. With 15 % withheld, 85 splits the same way into 28.34, 28.34 and 28.32.
        e.CambiaFpago(posFpago(e, c.nFPago));
        EXPECT_DOUBLE_EQ(e.nTotalFra, 100);
        EXPECT_DOUBLE_EQ(e.nContado, c.nContado);
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(e.aPago[i], c.aPago[i]) << i;
            EXPECT_EQ(e.aVto[i], c.aDias[i] < 0 ? QDate() : QDate(2024, 3, 15).addDays(c.aDias[i])) << i;
        }
        // Only method 50 leaves the payments short: its half in cash with no dues gives 50 against
        // 100.
        EXPECT_EQ(Importes::Centimos(e.nTotalPagos) == Importes::Centimos(100 - 100 * c.nPorRet / 100),
                  c.nFPago != 50);
    }
}

// A credit note, issued or received, by a method with dues: the dues are
// the invoice's, negative, and it is saved.
TEST_F(EditorFactura, ACreditNoteFallsDueInNegativeAmountsAndIsSaved)
{
    const struct {
        const char* cTipo;
        int nIva;
        double nTotal;
        int nFPago;
        std::array<double, 3> aPago;
        int nDias;
    } aCasos[] = {
        {"R", 21, -121, 2, {-121, 0, 0}, 0},  // issued at 21 %, "Transferencia"
        {"S", 5, -100, 11, {-33.34, -33.34, -33.32}, 30},  // received, exempt
    };
    for (const auto& c : aCasos) {
        SCOPED_TRACE(c.cTipo);
        TScopedRecordingPresenter oRec;
        TFacturaEditor e;
        alta(e, QString::fromLatin1(c.cTipo));
        e.aPosIva[0] = pos(e, c.nIva);
        e.aBase[0] = -100;
        e.CambiaFpago(posFpago(e, c.nFPago));
        EXPECT_DOUBLE_EQ(e.nTotalFra, c.nTotal);
        EXPECT_DOUBLE_EQ(e.nContado, 0);
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(e.aPago[i], c.aPago[i]) << i;
        // The first due date is the issue date plus the method's days: 0 for the transfer, 30 for
        // the three dues.
        EXPECT_EQ(e.aVto[0], QDate(2024, 3, 15).addDays(c.nDias));
        // On failure the last message shown is printed to explain why.
        EXPECT_EQ(e.Graba(), TFacturaEditor::Grabado) << (oRec->aShown.isEmpty() ? "" : oRec->aShown.last().cText.toStdString());
    }
}

TEST_F(EditorFactura, PaymentsThatDoNotAddUpAreRefused)
{
    TScopedRecordingPresenter oRec;
    TFacturaEditor e;
    alta(e);
    e.aBase[0] = 100;
    // Method 50 puts half in cash and writes no dues, so cash plus dues fall short of the total.
    // The save stops with the focus on the first due.
    e.CambiaFpago(posFpago(e, 50));
    EXPECT_EQ(e.Graba(), TFacturaEditor::Detenido);
    ASSERT_FALSE(oRec->aShown.isEmpty());
    EXPECT_EQ(oRec->aShown.last().cText,
              QStringLiteral("Error en suma de vencimientos más contado, no coincide con el total factura"));
    EXPECT_EQ(e.nFoco, TFacturaEditor::FocoVto1);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Facturas"), 0);
}

TEST_F(EditorFactura, ANewIssueDateRecomputesTheDuesAndKeepsTheirDates)
{
    TFacturaEditor e;
    alta(e);
    e.aBase[0] = 100;
    e.CambiaFpago(posFpago(e, 11));
    // The dates written by method 11 are kept to compare after the change.
    const auto aFechas = e.aVto;
    e.dFecha = QDate(2024, 3, 20);
    e.aBase[0] = 200;
    // CalculaImportes recomputes the dues for the new base (200 at 21 % = 242) but leaves their
    // dates alone.
    e.CalculaImportes();
    EXPECT_EQ(e.aVto, aFechas);
    EXPECT_DOUBLE_EQ(e.aPago[0] + e.aPago[1] + e.aPago[2], 242);
    // Another method writes its own dates.
    e.CambiaFpago(posFpago(e, 3));
    EXPECT_EQ(e.aVto[0], QDate(2024, 4, 19));
    EXPECT_FALSE(e.aVto[1].isValid());
}

TEST_F(EditorFactura, FieldExitsKeepWhatTheUserTyped)
{
    TFacturaEditor e;
    alta(e);
    e.aBase[0] = 100;
    e.nPorRet = 15;
    e.CambiaFpago(posFpago(e, 3));
    ASSERT_DOUBLE_EQ(e.aPago[0], 106);  // 121 less 15 of withholding
    // Withholding base typed: the quota from it, the dues again.
    e.nBaseRet = 50;
    // A base of 50 at 15 % gives the quota 7.5, and the due becomes 121 - 7.5 = 113.5.
    e.CalculaRetencion(true);
    e.CalculaVencimientos();
    EXPECT_DOUBLE_EQ(e.nCuotaRet, 7.5);
    EXPECT_DOUBLE_EQ(e.aPago[0], 113.5);
    // Cash typed: kept, only the total of payments follows.
    e.nContado = 13.5;
    // With true, the typed cash is kept and only nTotalPagos follows: 13.5 + 113.5 = 127.
    e.CalculaVencimientos(true);
    EXPECT_DOUBLE_EQ(e.nContado, 13.5);
    EXPECT_DOUBLE_EQ(e.aPago[0], 113.5);
    EXPECT_DOUBLE_EQ(e.nTotalPagos, 127);
    // A transfer amount typed: kept, only its total follows.
    e.aTrasImp = {60, 40, 0};
    // With true, the typed transfer amounts are kept and only their total, 60 + 40 = 100, is
    // computed.
    e.CalculaTraspaso(true);
    EXPECT_DOUBLE_EQ(e.aTrasImp[0], 60);
    EXPECT_DOUBLE_EQ(e.nTrasTotal, 100);
    // The full recalculation puts the base back on the first account.
    e.aTrasImp = {60, 30, 0};
    // Without the flag the whole base goes back to the first transfer account and the others
    // become 0.
    e.CalculaImportes();
    EXPECT_DOUBLE_EQ(e.aTrasImp[0], 100);
    EXPECT_DOUBLE_EQ(e.aTrasImp[1], 0);
    // Quotas typed with the amounts box checked stay; the totals follow them.
    e.lIvaNoCalc = true;
    e.aIva[0] = 20;
    e.CalculaImportes();
    EXPECT_DOUBLE_EQ(e.aIva[0], 20);
    EXPECT_DOUBLE_EQ(e.nTotalFra, 120);
}

// ---------------------------------------------------------------- rates and headers

TEST_F(EditorFactura, RatesQuotasAndHeaders)
{
    TScopedRecordingPresenter oRec;
    TFacturaEditor e;
    alta(e);
    e.aBase[0] = 100;
    e.CalculaImportes();
    // The company's default received type gives 21 on a base of 100 and the header "(21%) Cuota".
    EXPECT_DOUBLE_EQ(e.aIva[0], 21);
    EXPECT_EQ(e.cLblIva, QStringLiteral("(21%) Cuota"));
    EXPECT_EQ(e.cLblRec, QStringLiteral("Recargo"));
    // Not subject to VAT: no quota whatever the type, the headers as they were.
    e.lSujetoaIva = false;
    e.aPosIva[0] = pos(e, 2);
    e.CalculaImportes();
    EXPECT_DOUBLE_EQ(e.aIva[0], 0);
    EXPECT_DOUBLE_EQ(e.nTotalFra, 100);
    EXPECT_EQ(e.cLblIva, QStringLiteral("(21%) Cuota"));

    // Distance sales: the customer's country gives the rate.
    struct Caso {
        const char* cPais;
        double nIva;
        const char* cCabecera;
        bool lAviso;
    };
    // Type 32 takes its rate from the customer's country. An empty country gives 0 without a
    // message; one with no rate found (US) gives 0 and shows one message.
    const Caso aCasos[] = {{"FR", 20, "(20%) Cuota", false},
                           {"", 0, "Cuota", false},
                           {"US", 0, "Cuota", true}};
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cPais);
        // The messages are cleared per case, so each case counts only its own.
        oRec->aShown.clear();
        TFacturaEditor r;
        alta(r, QStringLiteral("R"));
        r.cSujPais = QString::fromLatin1(c.cPais);
        r.aPosIva[0] = pos(r, 32);
        r.aBase[0] = 100;
        r.CalculaImportes();
        EXPECT_DOUBLE_EQ(r.aIva[0], c.nIva);
        EXPECT_EQ(r.cLblIva, QString::fromUtf8(c.cCabecera));
        if (c.lAviso) {
            ASSERT_EQ(oRec->aShown.size(), 1);
            EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("No se encontró la cuota de Iva para el país: US"));
        } else {
            EXPECT_TRUE(oRec->aShown.isEmpty());
        }
    }
    // The list's item of a variable-rate type and of a fixed one.
    TFacturaEditor r;
    alta(r, QStringLiteral("R"));
    // A variable-rate type is listed without rates; a fixed one shows its VAT and surcharge rates.
    EXPECT_EQ(r.aItemsIva.at(pos(r, 32)), QStringLiteral("32: Ventas a distancia UE (ventanilla única) (% variables)"));
    EXPECT_EQ(r.aItemsIva.at(pos(r, 21)), QStringLiteral("21: IVA repercutido 21% ( Iva %: 21- Rec %: 5.2)"));
    // Cabecera writes the rate with a decimal comma before the given label.
    EXPECT_EQ(TFacturaEditor::Cabecera(QStringLiteral("Cuota"), 10.5), QStringLiteral("(10,5%) Cuota"));
}

// ---------------------------------------------------------------- SII keys

TEST_F(EditorFactura, TypedKeysSurviveProposalsUntilEmptied)
{
    TFacturaEditor e;
    alta(e);
    // A first ticket number makes AeatCheck propose F2, as shown once the typed key is emptied.
    e.nTiqIni = 1;
    e.cClaveFac = QStringLiteral("F3");
    // lClaveFacUsuario marks the key as typed, so AeatCheck leaves it.
    e.lClaveFacUsuario = true;
    e.AeatCheck();
    EXPECT_EQ(e.cClaveFac, QStringLiteral("F3"));
    e.cClaveFac.clear();
    // With the key empty the proposal applies again and the typed mark is cleared.
    e.AeatCheck();
    EXPECT_EQ(e.cClaveFac, QStringLiteral("F2"));
    EXPECT_FALSE(e.lClaveFacUsuario);
}

TEST_F(EditorFactura, RectifyingInvoiceKeys)
{
    TFacturaContable f;
    recibida(f);
    f.nPago1 = 0;
    f.nContado = 121;
    // Invoice F-17, paid in cash, is saved so the editor can find it as the invoice being
    // rectified.
    ASSERT_TRUE(f.GrabarFactura()) << f.cError.toStdString();
    const QString cFalta = QStringLiteral("BaseRectificada");
    struct Caso {
        double nTotal;
        const char* cTipo;
        bool lImportes;
    };
    for (const Caso& c : {Caso{121, "S", false}, Caso{60.5, "I", true}}) {
        SCOPED_TRACE(c.cTipo);
        TFacturaEditor e;
        alta(e);
        e.dFecha = QDate(2024, 4, 2);
        e.cAbona = QStringLiteral("F-17");
        // BuscaAbono looks up the invoice named in cAbona and fills hAbono when it finds it.
        e.BuscaAbono();
        ASSERT_TRUE(e.hAbono.has_value());
        e.nTotalFra = c.nTotal;
        e.AeatCheck();
        EXPECT_EQ(e.cClaveFac, QStringLiteral("R1"));
        const TCiHash& h = e.oFactura.hAeatExtra;
        // FechaRectificada is the original's issue date written as dd-MM-yyyy.
        EXPECT_EQ(h.value(QStringLiteral("FechaRectificada")).toString(), QStringLiteral("15-03-2024"));
        EXPECT_EQ(h.value(QStringLiteral("TipoRectificativa")).toString(), QString::fromLatin1(c.cTipo));
        EXPECT_EQ(h.contains(cFalta), c.lImportes);
        if (c.lImportes) {
            EXPECT_EQ(h.value(QStringLiteral("BaseRectificada")).toString(), QStringLiteral("100.00"));
            EXPECT_EQ(h.value(QStringLiteral("CuotaRectificada")).toString(), QStringLiteral("21.00"));
            EXPECT_EQ(h.value(QStringLiteral("CuotaRecargoRectificada")).toString(), QStringLiteral("0.00"));
        }
    }
}

TEST_F(EditorFactura, RegimeKeysOfIssuedZeroRateTypes)
{
    struct Caso {
        int nTipoIva;
        bool lCaja;
        const char* cRegimen;
        const char* cExtra;
        const char* cValor;
    };
    // Each case is a type code, the cash-basis flag, the expected regime key and the extra value
    // that type writes; with cash basis the regime is 07 instead of 02.
    const Caso aCasos[] = {
        {27, false, "02", "TipoNoExenta", "E2"},  // export, subject but exempt
        {29, false, "", "NoSujeta", "E6"},        // not subject: no regime of its own
        {27, true, "07", "TipoNoExenta", "E2"},   // cash basis comes first
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.nTipoIva);
        TFacturaEditor e;
        alta(e, QStringLiteral("R"));
        e.lCriterioCaja = c.lCaja;
        e.aPosIva[0] = pos(e, c.nTipoIva);
        e.AeatCheck();
        EXPECT_EQ(e.cClaveReg, QString::fromLatin1(c.cRegimen));
        EXPECT_EQ(e.oFactura.hAeatExtra.value(QString::fromLatin1(c.cExtra)).toString(), QString::fromLatin1(c.cValor));
    }
}

// ---------------------------------------------------------------- bank mode

TEST_F(EditorFactura, BankMovementBaseUsesTheRateOfTheTypeShown)
{
    TFacturaEditor e;
    e.CargaListas();
    // An outgoing movement of 121 from the bank account, with a padded lower-case document.
    TMovimientoBanco m;
    m.dFechaOp = QDate(2024, 5, 6);
    m.nImporte = 121;
    m.cEntSal = QStringLiteral("S");
    m.cCuenta = kBanco;
    m.cDocumento = QStringLiteral("  rec 55 ");
    // DesdeBancos makes an outgoing movement a received invoice (nTipo 1) with base 100 at 21 %.
    // It trims and upper-cases the document, takes the operation date, and pays directly from the
    // movement's account.
    e.DesdeBancos(m);
    EXPECT_EQ(e.nTipo, 1);
    EXPECT_DOUBLE_EQ(e.aBase[0], 100);
    EXPECT_DOUBLE_EQ(e.nTotalFra, 121);
    EXPECT_EQ(e.cDocum, QStringLiteral("REC 55"));
    EXPECT_EQ(e.dFecha2, m.dFechaOp);
    EXPECT_TRUE(e.lDirecto);
    EXPECT_EQ(e.cCtaDirecto, kBanco);
    // Bank mode hands the invoice over and saves nothing.
    ASSERT_TRUE(e.SalidaSujeto(QStringLiteral("1")));
    e.AsignaTrasCta(1, kCompras, QStringLiteral("Compras"));
    e.CalculaImportes();
    // In bank mode the save returns Devuelto and hands the invoice over in oFactura without
    // writing to Facturas.
    EXPECT_EQ(e.Graba(), TFacturaEditor::Devuelto);
    EXPECT_EQ(e.oFactura.cDocum, QStringLiteral("REC 55"));
    EXPECT_EQ(cuenta("SELECT count(*) FROM Facturas"), 0);
}

// Amounts no base reaches at 21 % (100,00: 82,64 gives 99,99 and 82,65
// gives 100,01) still make an invoice whose total is the movement's; the
// base follows a type chosen afterwards.
TEST_F(EditorFactura, BankMovementTotalIsAlwaysTheMovementsAmount)
{
    struct Caso {
        double nImporte;
        double nBase;
        double nIva;
    };
    // The quota is the amount less the rounded base, not the base times the rate: 100 / 1.21 =
    // 82.644 gives 82.64, and the quota is 17.36, not 17.35. Likewise 1234.56 gives 1020.30 and
    // 214.26.
    for (const Caso& c : {Caso{121, 100, 21}, Caso{100, 82.64, 17.36}, Caso{0.05, 0.04, 0.01}, Caso{1234.56, 1020.3, 214.26}}) {
        SCOPED_TRACE(c.nImporte);
        TFacturaEditor e;
        e.CargaListas();
        TMovimientoBanco m;
        m.dFechaOp = QDate(2024, 5, 6);
        m.nImporte = c.nImporte;
        m.cEntSal = QStringLiteral("S");
        m.cCuenta = kBanco;
        e.DesdeBancos(m);
        EXPECT_DOUBLE_EQ(e.aBase[0], c.nBase);
        EXPECT_DOUBLE_EQ(e.aIva[0], c.nIva);
        EXPECT_DOUBLE_EQ(e.nTotalFra, c.nImporte);
        // An exempt type afterwards: the whole amount is the base.
        e.aPosIva[0] = pos(e, 5);
        e.BaseDesdeBanco();
        EXPECT_DOUBLE_EQ(e.aBase[0], c.nImporte);
        EXPECT_DOUBLE_EQ(e.nTotalFra, c.nImporte);
    }
}

// ---------------------------------------------------------------- saving

TEST_F(EditorFactura, SaveRemembersChoicesAndStartsTheNextInvoiceAfresh)
{
    TScopedRecordingPresenter oRec;
    TFacturaContable f;
    recibida(f);
    f.nPago1 = 0;
    f.nContado = 121;
    // F-17, paid in cash, is the invoice the new one will rectify.
    ASSERT_TRUE(f.GrabarFactura());

    TFacturaEditor e;
    alta(e);
    e.cDocum = QStringLiteral("F-18");
    e.cAbona = QStringLiteral("F-17");
    e.BuscaAbono();
    e.aBase[0] = 50;
    e.CambiaFpago(posFpago(e, 11));
    // AeatCheck with a found original adds the rectifying extra values.
    e.AeatCheck();
    ASSERT_TRUE(e.oFactura.hAeatExtra.contains(QStringLiteral("FechaRectificada")));
    e.lModify = true;
    ASSERT_EQ(e.Graba(), TFacturaEditor::Grabado) << (oRec->aShown.isEmpty() ? "" : oRec->aShown.last().cText.toStdString());
    const qint64 n = e.nAsientoGrabado;
    EXPECT_GT(n, 0);
    // The save also writes the transfer account, the method (11) and the VAT type (1) used to the
    // subject's Terceros row.
    EXPECT_EQ(db().scalar("SELECT CuentaContra || '|' || FPagoID || '|' || IvaDefecto FROM Terceros WHERE Codigo = 1")
                  .toString(),
              kCompras + QStringLiteral("|11|1"));
    EXPECT_EQ(cuenta("SELECT count(*) FROM Facturas WHERE Asiento = ?", {n}), 1);

    // Ready for the next one: kind, VAT type, transfer account and method kept, the rest empty.
    EXPECT_TRUE(e.lAlta);
    EXPECT_TRUE(e.cDocum.isEmpty());
    EXPECT_TRUE(e.cAbona.isEmpty());
    EXPECT_TRUE(e.cSujeto.isEmpty());
    EXPECT_EQ(e.aTrasCta[0], kCompras);
    EXPECT_EQ(e.GetIvaInfo(1, TFacturaEditor::Codigo).toInt(), 1);
    EXPECT_EQ(TFacturaEditor::NumeroInicial(e.TextoFpago()), 11);
    EXPECT_DOUBLE_EQ(e.aBase[0], 0);
    // The reset recalculates with method 11, so nLastFpagoID is set again.
    EXPECT_EQ(e.nLastFpagoID, 11);  // the reset's recalculation wrote the dates again
    // The number shown is the one the next save with an entry would get.
    EXPECT_EQ(e.nAsientoMostrado, OSRV->GetSiguienteAsiento());

    // A plain invoice after the rectifying one carries none of its extra values.
    ASSERT_TRUE(e.SalidaSujeto(QStringLiteral("1")));
    e.cDocum = QStringLiteral("F-19");
    e.aBase[0] = 10;
    e.CalculaImportes();
    e.AeatCheck();
    ASSERT_EQ(e.Graba(), TFacturaEditor::Grabado);
    TFacturaContable g(e.nAsientoGrabado);
    EXPECT_FALSE(g.hAeatExtra.contains(QStringLiteral("FechaRectificada")));
    EXPECT_TRUE(g.cAbono.isEmpty());
}

TEST_F(EditorFactura, EditingWithoutAChangeSavesNothing)
{
    TFacturaContable f;
    recibida(f);
    ASSERT_TRUE(f.GrabarFactura());
    // The IDs and amounts of every line, joined, show whether any line was rewritten.
    const QString cAntes = db().scalar("SELECT group_concat(ID || Importe) FROM Apuntes").toString();
    TFacturaEditor e;
    e.CargaListas();
    // Edit loads the invoice, sets the editing caption, and turns on both flags that keep the
    // loaded quotas and dues as they are.
    ASSERT_TRUE(e.Edit(f.nAsiento));
    EXPECT_EQ(e.cCaption, QStringLiteral("Edición de factura"));
    EXPECT_DOUBLE_EQ(e.aPago[0], 121);
    EXPECT_TRUE(e.lIvaNoCalc && e.lVtoNoCalc);
    // With nothing changed the save returns SinCambios and writes nothing, but still reports the
    // invoice's number.
    EXPECT_EQ(e.Graba(), TFacturaEditor::SinCambios);
    EXPECT_EQ(e.nAsientoGrabado, f.nAsiento);
    EXPECT_EQ(db().scalar("SELECT group_concat(ID || Importe) FROM Apuntes").toString(), cAntes);
}

TEST_F(EditorFactura, BlankInvoiceWithoutEntryTakesANegativeNumber)
{
    TScopedRecordingPresenter oRec;
    TFacturaEditor e;
    alta(e);
    e.CalculaImportes();
    // A received invoice with no base stops at the first-base check.
    EXPECT_EQ(e.Graba(), TFacturaEditor::Detenido);
    EXPECT_TRUE(oRec->aShown.last().cText.startsWith(QStringLiteral("Debe indicar el importe de la primera base")));
    // SinAsiento(true) shows a negative number, and the blank invoice then saves with no lines.
    e.SinAsiento(true);
    EXPECT_LT(e.nAsientoMostrado, 0);
    EXPECT_EQ(e.Graba(), TFacturaEditor::Grabado);
    EXPECT_LT(e.nAsientoGrabado, 0);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Apuntes"), 0);
    EXPECT_EQ(cuenta("SELECT count(*) FROM Facturas WHERE Asiento < 0"), 1);
}

TEST_F(EditorFactura, AcceptChecksInOrder)
{
    TScopedRecordingPresenter oRec;
    TFacturaContable f;
    recibida(f);
    // F-17 is saved first so the duplicate case can find it.
    ASSERT_TRUE(f.GrabarFactura());
    struct Caso {
        const char* cNombre;
        std::function<void(TFacturaEditor&)> bCambio;
        const char* cMensaje;
        TFacturaEditor::Foco nFoco;
    };
    // Each case breaks a valid invoice in one way and names the message and the field that should
    // get the focus; SinFoco means no field.
    const Caso aCasos[] = {
        {"documento", [](TFacturaEditor& e) { e.cDocum.clear(); }, "No puede dejar el campo documento en blanco",
         TFacturaEditor::FocoDocum},
        {"tercero", [](TFacturaEditor& e) { e.LimpiaSujeto(); }, "No puede dejar el campo proveedor en en blanco",
         TFacturaEditor::FocoSujeto},
        {"duplicada", [](TFacturaEditor& e) { e.cDocum = QStringLiteral("F-17"); },
         "Ya existe una factura de ese mismo Proveedor con el mismo número de documento", TFacturaEditor::FocoDocum},
        {"tipo", [](TFacturaEditor& e) { e.aPosIva[0] = -1; }, "Debe asignar el tipo de IVA", TFacturaEditor::SinFoco},
        {"segunda base", [](TFacturaEditor& e) { e.aBase[1] = 5; },
         "Debe indicar el tipo de IVA para la segunda base imponible", TFacturaEditor::SinFoco},
        {"traspaso", [](TFacturaEditor& e) { e.aTrasImp[0] = 90; e.aTrasImp[1] = 10; },
         "No ha indicado la cuenta contable para la base imponible", TFacturaEditor::FocoTrasCta2},
        {"suma traspaso", [](TFacturaEditor& e) { e.aTrasImp[0] = 90; },
         "Error en suma de cuentas de traspaso, no coincide con la base imponible", TFacturaEditor::FocoTrasImp1},
        {"cuenta inexistente", [](TFacturaEditor& e) { e.aTrasCta[0] = QStringLiteral("6290000009"); },
         "No se encontró la cuenta contable 6290000009", TFacturaEditor::FocoTrasCta1},
        {"cuenta directa", [](TFacturaEditor& e) { e.lDirecto = true; e.cCtaDirecto = QStringLiteral("5700000009"); },
         "No se econtró la cuenta de cobros/pagos directos: 5700000009", TFacturaEditor::FocoCtaDirecto},
    };
    for (const Caso& c : aCasos) {
        SCOPED_TRACE(c.cNombre);
        TFacturaEditor e;
        alta(e);
        e.aBase[0] = 100;
        // Base 100 with method 3 gives a single due of 121, so the invoice passes until bCambio
        // breaks it.
        e.CambiaFpago(posFpago(e, 3));
        c.bCambio(e);
        // Only the messages from this case's save are checked.
        oRec->aShown.clear();
        EXPECT_EQ(e.Graba(), TFacturaEditor::Detenido);
        ASSERT_FALSE(oRec->aShown.isEmpty());
        EXPECT_EQ(oRec->aShown.last().cText, QString::fromUtf8(c.cMensaje));
        EXPECT_EQ(e.nFoco, c.nFoco);
    }
    // None of the refused saves added a row; only F-17 is in Facturas.
    EXPECT_EQ(cuenta("SELECT count(*) FROM Facturas"), 1);
}

} // namespace

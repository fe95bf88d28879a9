// The entry an invoice posts: which lines, on which side, in which journal,
// and the invoices whose entry could not hold them.
#include "FacturaFixture.h"

using namespace fac;

namespace {

using FacturaAsiento = FacturaTest;

TEST_F(FacturaAsiento, RecibidaConUnVencimiento)
{
    TFacturaContable f;
    recibida(f);
    ASSERT_TRUE(f.GrabarFactura()) << f.cError.toStdString();
    // The first invoice in empty books takes entry 1, and Config.AsientoID ends at that number.
    EXPECT_EQ(f.nAsiento, 1);
    EXPECT_TRUE(f.lAlta);
    // Purchases are debited 100 and VAT paid is debited 21. The supplier is credited base plus
    // VAT, 100 + 21 = 121.
    EXPECT_EQ(lineas(1), (QList<Linea>{{kCompras, "D", 100}, {kProveedor, "H", 121}, {kIvaSop21, "D", 21}}));

    const QList<QVariantList> a = db().queryArray(
        "SELECT Diario, Fecha, Concepto, Iva, Retencion, CriterioCaja, FPagoID, TerceroID, FecVencim, FecPago, Punteo "
        "FROM Apuntes WHERE Asiento = 1 ORDER BY ID");
    ASSERT_EQ(a.size(), 3);
    // Every line is in journal 3, the one for received invoices (EmitidaEsLaGemelaInvertida
    // expects 2 for issued ones). Each is dated at issue, has the document in the concept, is
    // flagged as VAT, and has no withholding, no cash basis and no reconciliation.
    for (const QVariantList& r : a) {
        EXPECT_EQ(r[0].toString(), QStringLiteral("3"));
        EXPECT_EQ(r[1].toString(), QStringLiteral("2024-03-15"));
        EXPECT_EQ(r[2].toString(), QStringLiteral("S/ Factura Nº F-17"));
        EXPECT_EQ(r[3].toInt(), 1);
        EXPECT_EQ(r[4].toInt(), 0);
        EXPECT_EQ(r[5].toInt(), 0);
        EXPECT_EQ(r[10].toInt(), 0);
    }
    // Only the supplier's line is a payable with its method, party and due date.
    EXPECT_EQ(a[1][6].toInt(), 3);
    EXPECT_EQ(a[1][7].toInt(), 1);
    // 2024-04-14 is 30 days after the issue date 2024-03-15.
    EXPECT_EQ(a[1][8].toString(), QStringLiteral("2024-04-14"));
    // The purchases line has no method, party or due date, and the VAT line has no due date.
    EXPECT_TRUE(a[0][6].isNull() && a[0][7].isNull() && a[0][8].isNull() && a[2][8].isNull());

    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Facturas WHERE Asiento = 1 AND Tipo = 'S' AND NumDoc = 'F-17'"), 1);
    EXPECT_EQ(cuenta("SELECT AsientoID FROM Config"), 1);
    // The balances follow the lines.
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Haber FROM Saldos WHERE Cuenta = ?", {kProveedor}).toDouble(), 121);
}

TEST_F(FacturaAsiento, EmitidaEsLaGemelaInvertida)
{
    TFacturaContable f;
    emitida(f);
    ASSERT_TRUE(f.GrabarFactura()) << f.cError.toStdString();
    // The amounts are the same with the sides swapped: sales are credited, the customer is
    // debited, and VAT charged is credited.
    EXPECT_EQ(lineas(f.nAsiento), (QList<Linea>{{kVentas, "H", 100}, {kCliente, "D", 121}, {kIvaRep21, "H", 21}}));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes WHERE Asiento = ? AND Diario = '2' AND Iva = 1", {f.nAsiento}), 3);
}

// Types that move the VAT elsewhere: reverse charge (the company charges
// itself the VAT it deducts), non-deductible VAT (a cost like the base),
// and the surcharge of an issued invoice.
TEST_F(FacturaAsiento, TiposDeIvaQueDesplazanLaCuota)
{
    struct Caso {
        const char* cNombre;
        const char* cTipo;
        int nCodIva;
        double nIva, nRec, nPago;
        QList<Linea> aEsperado;
    } aCasos[] = {
        {"autorepercutido", "S", 10, 0, 0, 100,
         {{kCompras, "D", 100}, {kProveedor, "H", 100}, {"4771002100", "H", 21}, {kIvaSop21, "D", 21}}},
        {"no deducible", "S", 18, 21, 0, 121, {{kCompras, "D", 100}, {kProveedor, "H", 121}, {kCompras, "D", 21}}},
        {"con recargo", "R", 21, 21, 5.20, 126.20,
         {{kVentas, "H", 100}, {kCliente, "D", 126.20}, {kIvaRep21, "H", 21}, {"4770000520", "H", 5.20}}},
    };
    // Type 10, reverse charge: the invoice carries no VAT, the supplier is owed 100, and the entry
    // both credits 21 to 4771002100 and debits 21 of VAT paid. Type 18: the 21 is debited to
    // purchases along with the base. Type 21, issued: the customer owes 126.20 = 100 + 21 + 5.20,
    // and the surcharge is credited to its own account.
    for (const Caso& c : aCasos) {
        TFacturaContable f;
        // A type starting with 'R' selects the issued-invoice setup. Each case then overrides only
        // the first VAT line and the first payment.
        c.cTipo[0] == 'R' ? emitida(f) : recibida(f);
        // Gives each case its own document number.
        f.cDocum = QString::fromUtf8(c.cNombre);
        f.nCodIva1 = c.nCodIva;
        f.nIva1 = c.nIva;
        f.nRec1 = c.nRec;
        f.nPago1 = c.nPago;
        QString cMsg;
        EXPECT_TRUE(f.ValidaFactura(cMsg)) << c.cNombre << ": " << cMsg.toStdString();
        ASSERT_TRUE(f.GrabarFactura()) << c.cNombre << ": " << f.cError.toStdString();
        EXPECT_EQ(lineas(f.nAsiento), c.aEsperado) << c.cNombre;
    }
}

// Quotas from the types: base x rate / 100, halves away from zero; nothing
// for a party not subject to VAT or on a reverse-charge type; surcharge only
// for a party that pays it.
TEST_F(FacturaAsiento, CuotasDesdeLosTipos)
{
    struct Caso {
        int nCodIva;
        double nBase;
        bool lSujeto, lRecargo;
        double nIva, nRec;
    } aCasos[] = {
        {1, 100, true, false, 21, 0},
        {1, 0.50, true, false, 0.11, 0},      // 0.105 rounds up
        {1, -0.50, true, false, -0.11, 0},    // and away from zero below it
        {21, 12.35, true, true, 2.59, 0.64},  // 2.5935 and 0.6422
        {21, 100, true, false, 21, 0},
        {21, 100, false, true, 0, 0},         // not subject to VAT
        {10, 100, true, false, 0, 0},         // reverse charge
        {17, 100, true, false, 10.50, 0},     // 10.5 %
        {99, 100, true, false, 0, 0},         // unknown type
    };
    for (const Caso& c : aCasos) {
        TFacturaContable f;
        f.nCodIva2 = c.nCodIva;
        f.nBase2 = c.nBase;
        // Both quotas start at 99, so a case that yields nothing must still overwrite them to 0.
        f.nIva2 = 99;
        f.nRec2 = 99;
        // The two flags are the party's liability to VAT and to the surcharge, as the cases'
        // lSujeto and lRecargo columns name them.
        f.CalculaIva(c.lSujeto, c.lRecargo);
        EXPECT_DOUBLE_EQ(f.nIva2, c.nIva) << c.nCodIva << ' ' << c.nBase;
        EXPECT_DOUBLE_EQ(f.nRec2, c.nRec) << c.nCodIva << ' ' << c.nBase;
    }
}

TEST_F(FacturaAsiento, RetencionRecibidaYEmitida)
{
    for (const bool lEmitida : {false, true}) {
        TFacturaContable f;
        lEmitida ? emitida(f) : recibida(f);
        f.nRetPor = 15;
        f.nRetBase = 100;
        f.nRetCuota = 15;
        // 100 + 21 - 15 = 106 is owed after withholding 15 % of the base of 100.
        f.nPago1 = 106;
        ASSERT_TRUE(f.GrabarFactura()) << f.cError.toStdString();
        // The withholding line sits opposite the party. It is credited to 4751000000 on a received
        // invoice and debited to 4730000000 on an issued one. Each of the four lines carries
        // Retencion = 1.
        const QList<Linea> aEsperado = lEmitida
            ? QList<Linea>{{kVentas, "H", 100}, {kCliente, "D", 106}, {kIvaRep21, "H", 21}, {"4730000000", "D", 15}}
            : QList<Linea>{{kCompras, "D", 100}, {kProveedor, "H", 106}, {kIvaSop21, "D", 21}, {"4751000000", "H", 15}};
        EXPECT_EQ(lineas(f.nAsiento), aEsperado);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes WHERE Asiento = ? AND Retencion = 1", {f.nAsiento}), 4);
        EXPECT_TRUE(f.lRetencion);
        // The withholding record holds Tipo 1 and party 1 for a received invoice, and Tipo 2 and
        // party 2 for an issued one, with base, rate and quota as set.
        EXPECT_EQ(db().scalar("SELECT Tipo || '|' || Fecha || '|' || Sujeto || '|' || BaseIrpf || '|' || PorIrpf || '|' "
                              "|| CuotaIrpf FROM Retenciones WHERE Asiento = ?",
                              {f.nAsiento})
                      .toString(),
                  lEmitida ? QStringLiteral("2|2024-03-15|2|100.0|15.0|15.0") : QStringLiteral("1|2024-03-15|1|100.0|15.0|15.0"));

        // Saved again without withholding, the record goes.
        f.nRetPor = f.nRetBase = f.nRetCuota = 0;
        // The invoice is saved again on the same entry. Without withholding, the payment goes back
        // to the full 121 so that the entry still balances.
        f.nPago1 = 121;
        ASSERT_TRUE(f.GrabarFactura()) << f.cError.toStdString();
        EXPECT_FALSE(f.lRetencion);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Retenciones WHERE Asiento = ?", {f.nAsiento}), 0);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes WHERE Asiento = ? AND Retencion = 1", {f.nAsiento}), 0);
    }
}

// A record left behind by some earlier road still goes when the invoice is
// saved with no withholding, whatever the object believed.
TEST_F(FacturaAsiento, CuotaCeroBorraLaRetencionAunqueElObjetoNoLaConozca)
{
    TFacturaContable f;
    recibida(f);
    ASSERT_TRUE(f.GrabarFactura());
    // The record is added behind the object's back, so lRetencion stays false.
    db().run("INSERT INTO Retenciones (Asiento, Tipo, Fecha, Sujeto, BaseIrpf, PorIrpf, CuotaIrpf) "
             "VALUES (?, 1, '2024-03-15', 1, 100, 15, 15)",
             {f.nAsiento});
    ASSERT_FALSE(f.lRetencion);
    // The second save must still remove the record, even though the object never flagged a
    // withholding.
    ASSERT_TRUE(f.GrabarFactura());
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Retenciones"), 0);
}

TEST_F(FacturaAsiento, DosAltasSeguidasConElMismoObjeto)
{
    TFacturaContable f;
    recibida(f);
    f.nRetPor = 15;
    f.nRetBase = 100;
    f.nRetCuota = 15;
    f.nPago1 = 106;
    ASSERT_TRUE(f.GrabarFactura());
    const qint64 nPrimera = f.nAsiento;
    // Zeroing nAsiento and changing the document makes the next save a new invoice. It takes the
    // next number and its own withholding record, because the withholding fields carry over.
    f.nAsiento = 0;
    f.cDocum = QStringLiteral("F-18");
    ASSERT_TRUE(f.GrabarFactura());
    EXPECT_EQ(f.nAsiento, nPrimera + 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Retenciones"), 2);
}

TEST_F(FacturaAsiento, PagoDirectoDelContado)
{
    TFacturaContable f;
    recibida(f);
    // No due payment: the whole 121 is paid on the spot through 5700000000.
    f.nPago1 = 0;
    f.dVto1 = QDate();
    f.nContado = 121;
    f.lPagoDirect = true;
    f.cPagoDirect = QStringLiteral("5700000000");
    ASSERT_TRUE(f.GrabarFactura()) << f.cError.toStdString();
    // Two extra lines settle the payable at once: 5700000000 is credited 121 and the supplier is
    // debited 121.
    EXPECT_EQ(lineas(f.nAsiento), (QList<Linea>{{kCompras, "D", 100},
                                                {kProveedor, "H", 121},
                                                {"5700000000", "H", 121},
                                                {kProveedor, "D", 121},
                                                {kIvaSop21, "D", 21}}));
    // The payable is born settled: reconciled and paid at the issue date.
    EXPECT_EQ(db().scalar("SELECT Punteo || '|' || FecPago || '|' || FecVencim || '|' || FPagoID || '|' || TerceroID "
                          "FROM Apuntes WHERE Asiento = ? ORDER BY ID LIMIT 1 OFFSET 1",
                          {f.nAsiento})
                  .toString(),
              QStringLiteral("1|2024-03-15|2024-03-15|3|1"));

    // Without its own account the company's direct-payment account is used
    // for the posting, while validation asks for one.
    TFacturaContable g;
    recibida(g);
    g.cDocum = QStringLiteral("F-20");
    g.nPago1 = 0;
    g.dVto1 = QDate();
    g.nContado = 121;
    g.lPagoDirect = true;
    QString cMsg;
    EXPECT_FALSE(g.ValidaFactura(cMsg));
    EXPECT_EQ(cMsg, QStringLiteral("Cuenta contable de pago directo inexistente\r\n"));
    ASSERT_TRUE(g.GrabarFactura()) << g.cError.toStdString();
    // Index 2 is the payment line, the same position as in f's entry above.
    EXPECT_EQ(lineas(g.nAsiento).at(2), (Linea{kBanco, "H", 121}));
}

TEST_F(FacturaAsiento, CriterioDeCajaConPagoDirecto)
{
    // This bank row's CodIban, CodBanco, CodSuc, CodDC and CodCuenta joined together give the
    // CuentaBancaria expected below: ES76 + 2100 + 0000 + 65 + 0000000001.
    db().run("INSERT INTO Bancos (Codigo, Nombre, CodIban, CodBanco, CodSuc, CodDC, CodCuenta, CtaConta) "
             "VALUES (1, 'Banco', 'ES76', '2100', '0000', '65', '0000000001', '5720000000')");
    TFacturaContable f;
    recibida(f);
    f.lCriterCaja = true;
    f.nPago1 = 0;
    f.dVto1 = QDate();
    f.nContado = 121;
    f.lPagoDirect = true;
    f.cPagoDirect = kBanco;
    ASSERT_TRUE(f.GrabarFactura()) << f.cError.toStdString();
    // lPagoCCaja reports that this save recorded the cash-basis payment.
    EXPECT_TRUE(f.lPagoCCaja);
    // The invoice's own entry is both AsientoFac and AsientoPag. The full 100 and 21 are declared
    // at the issue date.
    EXPECT_EQ(db().scalar("SELECT AsientoFac || '|' || AsientoPag || '|' || CodIvaID || '|' || CuentaBancaria || '|' || "
                          "FecPago || '|' || BasePago || '|' || IvaPago FROM CriterioCaja")
                  .toString(),
              QStringLiteral("%1|%1|1|ES7621000000650000000001|2024-03-15|100.0|21.0").arg(f.nAsiento));
    // All five lines of the entry, the payment lines included, carry the cash-basis flag.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes WHERE Asiento = ? AND CriterioCaja = 1", {f.nAsiento}), 5);

    // Saved again: the payment is recorded once only.
    ASSERT_TRUE(f.GrabarFactura()) << f.cError.toStdString();
    // On the second save nothing is recorded again. lPagoCCaja is false, there is still one row,
    // and none of the entry's lines keeps the CriterioCaja flag.
    EXPECT_FALSE(f.lPagoCCaja);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM CriterioCaja"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes WHERE Asiento = ? AND CriterioCaja = 1", {f.nAsiento}), 0);
}

TEST_F(FacturaAsiento, FacturaCeroYTraspasoSinImporte)
{
    TFacturaContable f;
    recibida(f);
    f.nBase1 = 0;
    f.nIva1 = 0;
    f.nTrasImp1 = 0;
    f.nPago1 = 0;
    f.dVto1 = QDate();
    f.nCodIva2 = 2;  // a second type with nothing on it
    // With every amount zero the invoice counts as zero. The entry still gets type 1's three lines
    // at 0, and no line for the empty type 2.
    ASSERT_TRUE(f.EsFacturaZero());
    ASSERT_TRUE(f.GrabarFactura()) << f.cError.toStdString();
    EXPECT_EQ(lineas(f.nAsiento), (QList<Linea>{{kCompras, "D", 0}, {kProveedor, "H", 0}, {kIvaSop21, "D", 0}}));
}

// What the books must never take: an entry that does not balance, a base
// with no account, an unknown or blank account. Each is refused with its
// reason, writes nothing and takes no number.
TEST_F(FacturaAsiento, AsientosQueNoSePuedenGrabar)
{
    // How the expected totals arise. A payment of 120.99 leaves Haber one cent short. A transfer
    // of 90 lowers Debe to 90 + 21 = 111. An unknown type posts no VAT line, so Debe is 100. Type
    // 10 with 21 of VAT gives Debe 100 + 21 = 121 against Haber 121 + 21 = 142.
    struct Caso {
        const char* cNombre;
        std::function<void(TFacturaContable&)> bCambio;
        QString cMotivo;
    } aCasos[] = {
        {"pagos que no suman el total", [](TFacturaContable& f) { f.nPago1 = 120.99; },
         QStringLiteral("El asiento de la factura no cuadra: Debe 121,00, Haber 120,99. Revise bases, cuotas, retención y pagos.")},
        {"traspaso distinto de la base", [](TFacturaContable& f) { f.nTrasImp1 = 90; },
         QStringLiteral("El asiento de la factura no cuadra: Debe 111,00, Haber 121,00. Revise bases, cuotas, retención y pagos.")},
        {"tipo desconocido con cuota", [](TFacturaContable& f) { f.nCodIva1 = 99; },
         QStringLiteral("El asiento de la factura no cuadra: Debe 100,00, Haber 121,00. Revise bases, cuotas, retención y pagos.")},
        {"autorepercutido con cuota en factura", [](TFacturaContable& f) { f.nCodIva1 = 10; },
         QStringLiteral("El asiento de la factura no cuadra: Debe 121,00, Haber 142,00. Revise bases, cuotas, retención y pagos.")},
        {"sin cuenta de traspaso", [](TFacturaContable& f) { f.cTrasCta1.clear(); },
         QStringLiteral("Cuenta contable de traspaso 1ª no asignada: no se ha podido crear el apunte contable de la factura")},
        {"importe de traspaso 2ª sin cuenta",
         [](TFacturaContable& f) {
             // 60 + 40 = 100 still matches the base, so the only fault is the missing second
             // account.
             f.nTrasImp1 = 60;
             f.nTrasImp2 = 40;
         },
         QStringLiteral("Cuenta contable de traspaso 2ª no asignada: no se ha podido crear el apunte contable de la factura")},
        {"cuenta inexistente", [](TFacturaContable& f) { f.cTrasCta1 = QStringLiteral("6999999999"); },
         QStringLiteral("No existe la cuenta 6999999999")},
        {"cuenta del sujeto en blanco", [](TFacturaContable& f) { f.cCtaSujeto.clear(); },
         QStringLiteral("Cuenta contable en blanco")},
        {"retención sin cuenta en la empresa",
         [this](TFacturaContable& f) {
             db().run("UPDATE Config SET CtaRetenRec = ''");
             // The company's record is reloaded after the update, so the blank withholding account
             // applies to this invoice.
             OSRV->oRSConfig()->Load();
             f.nRetCuota = 15;
             f.nPago1 = 106;
         },
         QStringLiteral("Cuenta contable en blanco")},
    };
    for (const Caso& c : aCasos) {
        // The recording presenter captures shown messages. lShowErrors is on so that the failure
        // is shown, and it must be shown exactly once.
        TScopedRecordingPresenter oRec;
        OSRV->lShowErrors = true;
        TFacturaContable f;
        recibida(f);
        c.bCambio(f);
        EXPECT_FALSE(f.GrabarFactura()) << c.cNombre;
        EXPECT_TRUE(f.lError) << c.cNombre;
        EXPECT_EQ(f.cError, c.cMotivo) << c.cNombre;
        ASSERT_EQ(oRec->aShown.size(), 1u) << c.cNombre;
        EXPECT_EQ(oRec->aShown[0].cTitle, QStringLiteral("Grabación de factura"));
        EXPECT_TRUE(oRec->aShown[0].cText.endsWith(c.cMotivo)) << oRec->aShown[0].cText.toStdString();
        // No number is taken: nAsiento stays 0 and the company's counter below stays 0 as well.
        EXPECT_EQ(f.nAsiento, 0) << c.cNombre;
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Facturas") + cuenta("SELECT COUNT(*) FROM Apuntes")
                      + cuenta("SELECT COUNT(*) FROM Retenciones"),
                  0)
            << c.cNombre;
        EXPECT_EQ(cuenta("SELECT AsientoID FROM Config"), 0) << c.cNombre;
    }
}

} // namespace

// Remittances: creation, edits, the four steps of each kind with their
// bill states and bank entries, the refusals, and one step failing half-way
// leaving the books exactly as they were.
#include "CarteraFixture.h"
#include "invoices/TFacturaContable.h"
#include "portfolio/Cartera.h"
#include "portfolio/CarteraDePrueba.h"
#include <QTemporaryDir>
#include "portfolio/TEfecto.h"
#include "portfolio/TRemesa.h"

using namespace cart;

namespace {

// Fixture for the remittance model tests. Each test starts with the portfolio registered by SetUp,
// and the helpers below build ready bills and new remittances, then read states and generated
// entries back with plain SQL rather than through cached objects.
class Remesas : public CarteraTest {
protected:
    void SetUp() override
    {
        // The base fixture's setup runs first and RegistraCartera second, so every test here
        // starts with the portfolio registered.
        CarteraTest::SetUp();
        RegistraCartera();
    }
    // A receivable bill of 100 in state 1 (ready for a remittance).
    qint64 porGestionar(double nImporte = 100, qint64 nTercero = 15, const QDate& dVto = QDate(2024, 4, 20))
    {
        // The bill is posted on 1 March with the fixed 7 and the given third party, then moved
        // from state 0 to 1 on 2 March. With nTercero 0 the line carries no third party, which the
        // first test uses for bill b.
        const qint64 nId = efecto(kCliente, nImporte, QDate(2024, 3, 1), dVto, 7, nTercero);
        TEfecto oEf(nId);
        // EXPECT rather than ASSERT, so a failed move is reported with the bill's own cError but
        // the id is still returned to the caller.
        EXPECT_TRUE(oEf.NuevoEstado(1, 0, QDate(2024, 3, 2))) << oEf.cError.toStdString();
        return nId;
    }
    qint64 nueva(int nOperacion)
    {
        // NuevaRemesa takes the operation kind, the date 1 April 2024 and bank 1, and must return
        // a positive value. The new remittance's id is then taken as the highest RemesaID, so this
        // relies on a new remittance getting the largest id.
        EXPECT_GT(OSRV->NuevaRemesa(nOperacion, QDate(2024, 4, 1), 1), 0);
        return db().scalar("SELECT MAX(RemesaID) FROM Remesas").toLongLong();
    }
    // Reads the state straight from Apuntes, so it sees what the last step committed rather than
    // any value held in a TEfecto.
    int estado(qint64 nId) { return db().scalar("SELECT EstadoID FROM Apuntes WHERE ID = ?", {nId}).toInt(); }
    qint64 ultimoGen(qint64 nId)
    {
        // Among the bill's Efectos rows, the one with the highest EfectoID holds the entry of its
        // latest state change. lineas() then lists that entry's lines.
        return db().scalar("SELECT AsientoGen FROM Efectos WHERE ApunteID = ? ORDER BY EfectoID DESC LIMIT 1", {nId}).toLongLong();
    }
};

// Collection management: a bill excluded leaves on sending; a line typed
// without third party is listed (its beneficiary found by its account),
// sent and expired with the others.
TEST_F(Remesas, GestionDeCobroCompleta)
{
    // Three bills of 100. b is created with third party 0, while a and c belong to third party 15.
    const qint64 a = porGestionar(100), b = porGestionar(100, 0), c = porGestionar(100);
    // Kind 1, collection management, takes all three ready bills into the new remittance.
    const qint64 nRem = nueva(1);
    TRemesa oR(nRem);
    ASSERT_TRUE(oR.cError.isEmpty()) << oR.cError.toStdString();
    EXPECT_EQ(oR.nEstado, 1);
    // A new remittance is in state 1, shown as its name plus its date in day-month-year form.
    EXPECT_EQ(oR.Estado(), QStringLiteral("Creada (01-04-2024)"));
    auto o = oR.GetEfectos();
    ASSERT_EQ(o->rowCount(), 3);
    // Row 1 is b. Its name comes through its account, because its line has no third party.
    EXPECT_EQ(o->value(1, "TerNombre").toString(), QStringLiteral("FERRETERIA RUIZ SL"));
    // ESTADO 2 in the grid marks a row as left out. Enviar then releases that bill from the
    // remittance instead of sending it.
    o->setValue(2, "ESTADO", 2);  // c stays out
    ASSERT_TRUE(oR.Validar());
    ASSERT_TRUE(oR.Enviar(QDate(2024, 4, 10))) << oR.cError.toStdString();
    EXPECT_EQ(oR.nEstado, 2);
    EXPECT_EQ(db().scalar("SELECT FecEnviada FROM Remesas WHERE RemesaID = ?", {nRem}).toString(), QStringLiteral("2024-04-10"));
    // a and b go to state 4 on sending. c keeps state 1 and its RemesaID is cleared, so it is free
    // to join another remittance.
    EXPECT_EQ(estado(a), 4);
    EXPECT_EQ(estado(b), 4);
    EXPECT_EQ(estado(c), 1);
    EXPECT_TRUE(db().scalar("SELECT RemesaID FROM Apuntes WHERE ID = ?", {c}).isNull());
    // b's sending entry moves its 100 between two receivable accounts, even though b's own line
    // has no third party.
    EXPECT_EQ(lineas(ultimoGen(b)), (QList<Linea>{{"4312000015", "D", 100}, {"4310000015", "H", 100}}));
    // Once sent, GetEfectos lists only the two bills that went.
    EXPECT_EQ(oR.GetEfectos()->rowCount(), 2);

    // Charges as a plain entry.
    ASSERT_TRUE(oR.CobrarGestionCobro(QDate(2024, 4, 12), 10)) << oR.cError.toStdString();
    // Charges of 10 with no invoice number give a two-line entry, charges account against the
    // bank, and the remittance moves to state 3.
    EXPECT_EQ(oR.nEstado, 3);
    EXPECT_EQ(lineas(oR.nAsiCobrada), (QList<Linea>{{"6260000000", "D", 10}, {kBanco, "H", 10}}));
    EXPECT_EQ(db().scalar("SELECT Concepto FROM Apuntes WHERE Asiento = ? LIMIT 1", {oR.nAsiCobrada}).toString(),
              QStringLiteral("Servicios bancarios por remesa ") + QString::number(nRem));

    // Expiry: due dates still ahead refuse it; with them past, b returned.
    db().run("UPDATE Apuntes SET FecVencim = ? WHERE ID = ?", {QDate::currentDate(), a});
    // A due date of today counts as not yet due for Validar. GetEfectos(true) reloads the bills,
    // so the changed date is the one checked.
    oR.GetEfectos(true);
    EXPECT_FALSE(oR.Validar());
    EXPECT_EQ(oR.cError, QStringLiteral("Existen efectos que aún no han vencido. Imposible continuar"));
    // With the date put back, validation passes again after a second reload.
    db().run("UPDATE Apuntes SET FecVencim = '2024-04-20' WHERE ID = ?", {a});
    o = oR.GetEfectos(true);
    ASSERT_TRUE(oR.Validar());
    // Row 1 is b. At expiry the rows marked ESTADO 2 are the returned ones, and the rest are
    // settled through the bank.
    o->setValue(1, "ESTADO", 2);
    ASSERT_TRUE(oR.VencerGestionCobro(QDate(2024, 4, 25))) << oR.cError.toStdString();
    // a ends in state 7, with the bank debited 100. b ends in state 6, moved to another receivable
    // account.
    EXPECT_EQ(estado(a), 7);
    EXPECT_EQ(estado(b), 6);
    EXPECT_EQ(lineas(ultimoGen(a)), (QList<Linea>{{kBanco, "D", 100}, {"4312000015", "H", 100}}));
    EXPECT_EQ(lineas(ultimoGen(b)), (QList<Linea>{{"4315000015", "D", 100}, {"4312000015", "H", 100}}));
    EXPECT_EQ(oR.nEstado, 4);
    // A fresh TRemesa reloads from the database. State 4 and b's mark are kept, and Historia lists
    // every state reached with its date, joined by CRLF and with no trailing separator.
    TRemesa oOtra(nRem);
    EXPECT_EQ(oOtra.nEstado, 4);
    EXPECT_EQ(oOtra.GetEfectos()->value(1, "ESTADO").toInt(), 2);
    EXPECT_EQ(oOtra.Historia(), QStringLiteral("Creada (01-04-2024)\r\nEnviada (10-04-2024)\r\nCobrada (12-04-2024)\r\n"
                                               "Vencida (25-04-2024)"));
    saldosCuadran();
}

// The bank's invoice for the charges: a received invoice of base 10 and
// 21 % VAT, paid at once from the remittance's bank, so no payable stays
// open on the bank's supplier account.
TEST_F(Remesas, GastosConFacturaDelBanco)
{
    // Bank charges get VAT type 1 and received invoices go to journal '3'. The configuration is
    // reloaded so the step sees the change. The 2.10 expected on a base of 10 is 21 %.
    db().run("UPDATE Config SET TipIvaBco = 1, DiarioFacRec = '3'");
    OSRV->oRSConfig()->Load();
    db().run("INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('4100000009', 'Banco Uno acreedor', 'H')");
    // The bank is linked to supplier 9, whose payable account 4100000009 receives the invoice.
    db().run("INSERT INTO Terceros (Codigo, Nombre, Proveedor, CuentaProveedor) VALUES (9, 'BANCO UNO SA', 1, '4100000009')");
    db().run("UPDATE Bancos SET Tercero = 9 WHERE Codigo = 1");
    porGestionar();
    TRemesa oR(nueva(1));
    ASSERT_TRUE(oR.Enviar(QDate(2024, 4, 10)));
    // An invoice number such as "B-55" turns the charges into a received invoice instead of a
    // plain entry.
    ASSERT_TRUE(oR.CobrarGestionCobro(QDate(2024, 4, 12), 10, QStringLiteral("B-55"))) << oR.cError.toStdString();
    const QVariantList f = db().queryRow("SELECT Tipo, NumDoc, Sujeto, Base1, Iva1, Concepto FROM Facturas WHERE Asiento = ?",
                                         {oR.nAsiCobrada});
    EXPECT_EQ(f.value(0).toString(), QStringLiteral("S"));
    EXPECT_EQ(f.value(1).toString(), QStringLiteral("B-55"));
    EXPECT_EQ(f.value(2).toInt(), 9);
    EXPECT_DOUBLE_EQ(f.value(3).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(f.value(4).toDouble(), 2.10);
    EXPECT_EQ(f.value(5).toString(), QStringLiteral("S/ FRA Nº B-55"));
    // The supplier's balance ends at 0 and the bank is credited 10 + 2.10 = 12.10 in the same
    // entry, so the invoice is paid at once.
    EXPECT_DOUBLE_EQ(OSRV->GetSaldoCuenta(QStringLiteral("4100000009")), 0.0);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT SUM(Importe) FROM Apuntes WHERE Asiento = ? AND Cuenta = ? AND Tipo = 'H'",
                                 {oR.nAsiCobrada, kBanco}).toDouble(),
                     12.10);
    // Without the bank's third party: the step is refused and nothing stays.
    porGestionar();
    TRemesa oR2(nueva(1));
    ASSERT_TRUE(oR2.Enviar(QDate(2024, 4, 10)));
    // The bank now points at third party 99, which does not exist. SetRemesaID with the
    // remittance's own id reloads it, so the step sees the changed bank.
    db().run("UPDATE Bancos SET Tercero = 99 WHERE Codigo = 1");
    oR2.SetRemesaID(oR2.nRemesaID());
    // foto() snapshots the data, so comparing it after the refusal shows that nothing was written.
    const QString cAntes = foto();
    EXPECT_FALSE(oR2.CobrarGestionCobro(QDate(2024, 4, 12), 10, QStringLiteral("B-56")));
    EXPECT_EQ(oR2.cError, QStringLiteral("Error en búsqueda de tercero 99"));
    // The refused step leaves the remittance in state 2, and the snapshot matches.
    EXPECT_EQ(oR2.nEstado, 2);
    EXPECT_EQ(foto(), cAntes);
}

// With zero charges the collection step still moves to state 3, but it posts nothing. nAsiCobrada
// is 0 in memory and AsiCobrada stays NULL in the table.
TEST_F(Remesas, GastosCeroSinAsiento)
{
    porGestionar();
    TRemesa oR(nueva(1));
    ASSERT_TRUE(oR.Enviar(QDate(2024, 4, 10)));
    ASSERT_TRUE(oR.CobrarGestionCobro(QDate(2024, 4, 12), 0));
    EXPECT_EQ(oR.nEstado, 3);
    EXPECT_EQ(oR.nAsiCobrada, 0);
    EXPECT_TRUE(db().scalar("SELECT AsiCobrada FROM Remesas WHERE RemesaID = ?", {oR.nRemesaID()}).isNull());
}

// Discount of 1.000 (300 + 700), interest 20, charges 5; at expiry the
// bill of 300 comes back with charges of 4.
TEST_F(Remesas, Descuento)
{
    // Bills of 300 and 700 are sent in a kind 2 (discount) remittance.
    const qint64 a = porGestionar(300), b = porGestionar(700);
    TRemesa oR(nueva(2));
    ASSERT_TRUE(oR.Enviar(QDate(2024, 4, 10))) << oR.cError.toStdString();
    // Discount sending puts the bills in state 5 and uses a different receivable account from
    // collection management.
    EXPECT_EQ(estado(a), 5);
    EXPECT_EQ(lineas(ultimoGen(a)), (QList<Linea>{{"4311000015", "D", 300}, {"4310000015", "H", 300}}));
    // Received 1000, interest 20 and charges 5. The bank gets 1000 - 20 - 5 = 975, interest and
    // charges are debited, and the full 1000 is credited to 5208000000.
    ASSERT_TRUE(oR.CobrarGestionDto(QDate(2024, 4, 11), 1000, 20, 5)) << oR.cError.toStdString();
    EXPECT_EQ(lineas(oR.nAsiCobrada), (QList<Linea>{{kBanco, "D", 975}, {"6650000000", "D", 20}, {"6260000000", "D", 5},
                                                    {"5208000000", "H", 1000}}));
    // Row 0, the 300 bill, is marked as returned before expiry.
    oR.GetEfectos()->setValue(0, "ESTADO", 2);
    // Expiry with charges of 4. The returned 300 is debited back to 5208000000 along with the
    // charges, and the bank is credited 300 + 4 = 304. The paid 700 cancels its share directly, so
    // 5208000000 nets 1000 - 700 - 300 = 0.
    ASSERT_TRUE(oR.VencerGestionDto(QDate(2024, 4, 25), 4)) << oR.cError.toStdString();
    EXPECT_EQ(estado(a), 6);
    EXPECT_EQ(estado(b), 7);
    EXPECT_EQ(lineas(ultimoGen(a)), (QList<Linea>{{"4315000015", "D", 300}, {"4311000015", "H", 300}}));
    EXPECT_EQ(lineas(ultimoGen(b)), (QList<Linea>{{"5208000000", "D", 700}, {"4311000015", "H", 700}}));
    EXPECT_EQ(lineas(oR.nAsiVencida), (QList<Linea>{{"5208000000", "D", 300}, {"6260000000", "D", 4}, {kBanco, "H", 304}}));
    EXPECT_DOUBLE_EQ(OSRV->GetSaldoCuenta(QStringLiteral("5208000000")), 0.0);
    saldosCuadran();
}

// Transfers: paid with no charges (no entry), then expired: every bill
// paid from the bank.
TEST_F(Remesas, TransferenciasPagadasYVencidas)
{
    // Two payables: a of 250 for supplier 3 and b of 50 with no third party. Both enter the kind 5
    // (transfers) remittance.
    const qint64 a = efecto(kProveedor, 250, QDate(2024, 3, 1), QDate(2024, 4, 20), 3, 3);
    const qint64 b = efecto(kProveedor, 50, QDate(2024, 3, 1), QDate(2024, 4, 20), 3);
    TRemesa oR(nueva(5));
    ASSERT_EQ(oR.GetEfectos()->rowCount(), 2);
    ASSERT_TRUE(oR.Enviar(QDate(2024, 4, 10)));
    // Sending a payable moves it from the supplier account to another payable account.
    EXPECT_EQ(lineas(ultimoGen(a)), (QList<Linea>{{kProveedor, "D", 250}, {"4012000003", "H", 250}}));
    // Paying with 0 charges reaches state 3 and posts no entry.
    ASSERT_TRUE(oR.PagarTransfer(QDate(2024, 4, 11), 0));
    EXPECT_EQ(oR.nEstado, 3);
    // For kind 5, Estado(3, false) gives the bare name "Pagada".
    EXPECT_EQ(oR.Estado(3, false), QStringLiteral("Pagada"));
    EXPECT_EQ(oR.nAsiCobrada, 0);
    // No bill is marked, so VencerPagos settles each one from the bank and both end in state 7.
    ASSERT_TRUE(oR.VencerPagos(QDate(2024, 4, 11))) << oR.cError.toStdString();
    EXPECT_EQ(estado(a), 7);
    EXPECT_EQ(estado(b), 7);
    EXPECT_EQ(lineas(ultimoGen(b)), (QList<Linea>{{"4012000003", "D", 50}, {kBanco, "H", 50}}));
    EXPECT_EQ(oR.nEstado, 4);
}

// A transfer remittance is not sent while a transfer its file cannot carry
// stays in it: each bill is named, nothing is posted, the state stays
// "Creada". A bill left out of the remittance is not checked.
TEST_F(Remesas, TransferenciasSinIbanValidoNoSeEnvian)
{
    // Each case holds a label, the supplier's IBAN prefix and account number, and a text the error
    // must contain.
    struct TCaso {
        const char* cQue;
        const char* cIban;
        const char* cCta;
        const char* cMensaje;
    };
    // An empty IBAN gives the incomplete-IBAN message. The other two build a full IBAN from
    // prefix, bank 2100, branch 0418, check 45 and account, differ only in check digits or
    // account, and the message quotes that IBAN.
    const TCaso aCasos[] = {
        {"sin IBAN", "", "", "no tiene su cuenta IBAN completa"},
        {"dígitos de control mal", "ES92", "0200051332", "no es válida: ES9221000418450200051332"},
        {"cuenta mal", "ES91", "0200051333", "no es válida: ES9121000418450200051333"},
    };
    for (const TCaso& c : aCasos) {
        SCOPED_TRACE(c.cQue);
        // INSERT OR REPLACE rewrites supplier 6 on each pass. The bank fields stay blank in the
        // no-IBAN case.
        db().run("INSERT OR REPLACE INTO Terceros (Codigo, Nombre, Proveedor, CuentaProveedor, BcoIban, BcoCod, BcoSuc, BcoDC,"
                 " BcoCta) VALUES (6, 'SIN CUENTA SL', 1, '4000000006', ?, ?, ?, ?, ?)",
                 {QString::fromUtf8(c.cIban), *c.cIban ? "2100" : "", *c.cIban ? "0418" : "", *c.cIban ? "45" : "",
                  QString::fromUtf8(c.cCta)});
        db().run("INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('4000000006', 'Sin cuenta', 'H')");
        // Each pass adds a good bill a and two bills for supplier 6. Earlier passes' bills still
        // sit in their own unsent remittances, so each new remittance holds exactly these three.
        const qint64 a = efecto(kProveedor, 250, QDate(2024, 3, 1), QDate(2024, 4, 20), 3, 3);
        const qint64 b = efecto(QStringLiteral("4000000006"), 80, QDate(2024, 3, 1), QDate(2024, 4, 20), 3, 6);
        const qint64 d = efecto(QStringLiteral("4000000006"), 20, QDate(2024, 3, 1), QDate(2024, 4, 20), 3, 6);
        TRemesa oR(nueva(5));
        ASSERT_EQ(oR.GetEfectos()->rowCount(), 3);
        const QString cAntes = foto();
        // CompruebaTransfer checks only the rows still in the remittance and names every failing
        // bill in one message.
        EXPECT_FALSE(oR.CompruebaTransfer());
        EXPECT_TRUE(oR.cError.contains(QString::fromUtf8(c.cMensaje))) << oR.cError.toStdString();
        // Each bill named as the user sees it, never by its line number.
        for (const char* cBill : {"a SIN CUENTA SL (vencimiento 20-04-2024, 80,00, 4000000006, ",
                                  "a SIN CUENTA SL (vencimiento 20-04-2024, 20,00, 4000000006, "})
            EXPECT_TRUE(oR.cError.contains(QString::fromUtf8(cBill))) << oR.cError.toStdString();
        // The good bill of 250 never appears in the message.
        EXPECT_FALSE(oR.cError.contains(QStringLiteral("250,00"))) << oR.cError.toStdString();
        // Bills are named by third party, due date, amount and account, never as "apunte" plus
        // their id.
        for (qint64 n : {a, b, d})
            EXPECT_FALSE(oR.cError.contains(QStringLiteral("apunte ") + QString::number(n))) << oR.cError.toStdString();
        oR.cError.clear();
        // Enviar refuses as well. The state stays 1 and the snapshot is unchanged.
        EXPECT_FALSE(oR.Enviar(QDate(2024, 4, 10)));
        EXPECT_EQ(oR.nEstado, 1);
        EXPECT_EQ(foto(), cAntes);
        // Only the last case goes on to leave the failing bills out and send the rest.
        if (&c != &aCasos[std::size(aCasos) - 1])
            continue;
        // The failing bills left out, the rest goes.
        for (int i = 0; i < oR.GetEfectos()->rowCount(); ++i)
            if (oR.GetEfectos()->value(i, "ID").toLongLong() != a)
                oR.GetEfectos()->setValue(i, "ESTADO", 2);
        // With b and d marked ESTADO 2 the check passes, because left-out rows are not checked.
        ASSERT_TRUE(oR.CompruebaTransfer()) << oR.cError.toStdString();
        ASSERT_TRUE(oR.Enviar(QDate(2024, 4, 10))) << oR.cError.toStdString();
        EXPECT_EQ(oR.nEstado, 2);
    }
}

TEST_F(Remesas, PagoConGastos)
{
    // Transfer charges of 3.5 give a two-line entry, charges account against the bank. Its concept
    // is "Transferencias remesa" plus the id.
    efecto(kProveedor, 250, QDate(2024, 3, 1), QDate(2024, 4, 20), 3, 3);
    TRemesa oR(nueva(5));
    ASSERT_TRUE(oR.Enviar(QDate(2024, 4, 10)));
    ASSERT_TRUE(oR.PagarTransfer(QDate(2024, 4, 11), 3.5));
    EXPECT_EQ(lineas(oR.nAsiCobrada), (QList<Linea>{{"6260000000", "D", 3.5}, {kBanco, "H", 3.5}}));
    EXPECT_EQ(db().scalar("SELECT Concepto FROM Apuntes WHERE Asiento = ? LIMIT 1", {oR.nAsiCobrada}).toString(),
              QStringLiteral("Transferencias remesa ") + QString::number(oR.nRemesaID()));
}

// The third bill cannot change state (another screen moved it): the whole
// sending rolls back and the remittance stays Creada.
TEST_F(Remesas, FalloEnElTercerEfectoDejaLosLibrosComoEstaban)
{
    // Four ready bills. The third one, c, is moved to state 3 after the remittance has loaded its
    // rows.
    porGestionar();
    porGestionar();
    const qint64 c = porGestionar();
    porGestionar();
    TRemesa oR(nueva(1));
    ASSERT_EQ(oR.GetEfectos()->rowCount(), 4);
    db().run("UPDATE Apuntes SET EstadoID = 3 WHERE ID = ?", {c});
    const QString cAntes = foto();
    // Enviar fails on c and names its id. The bills handled before it are rolled back with the
    // rest, as the unchanged snapshot shows.
    EXPECT_FALSE(oR.Enviar(QDate(2024, 4, 10)));
    EXPECT_TRUE(oR.cError.contains(QString::number(c))) << oR.cError.toStdString();
    EXPECT_EQ(oR.nEstado, 1);
    // The failed send leaves no sending date in memory either.
    EXPECT_FALSE(oR.dFecEnviada.isValid());
    EXPECT_EQ(foto(), cAntes);
}

TEST_F(Remesas, GrabarValidarYSuprimir)
{
    const qint64 a = porGestionar(), b = porGestionar();
    const qint64 nRem = nueva(1);
    // A second NuevaRemesa returns 0, because both ready bills already belong to nRem.
    EXPECT_EQ(OSRV->NuevaRemesa(1, QDate(2024, 4, 1), 1), 0);  // nothing left to take
    TRemesa oR(nRem);
    auto o = oR.GetEfectos();
    // With every row left out, Validar refuses.
    o->setValue(0, "ESTADO", 2);
    o->setValue(1, "ESTADO", 2);
    EXPECT_FALSE(oR.Validar());
    EXPECT_EQ(oR.cError, QStringLiteral("Debe tener al menos un efecto en la remesa. Imposible continuar"));
    // Row 1 goes back in with ESTADO 1. Grabar then writes the observations and date and releases
    // the bill left out, a.
    o->setValue(1, "ESTADO", 1);
    oR.cObserv = QStringLiteral("Entregar antes del día 15");
    oR.dFecha = QDate(2024, 4, 2);
    ASSERT_TRUE(oR.Grabar()) << oR.cError.toStdString();
    EXPECT_TRUE(db().scalar("SELECT RemesaID FROM Apuntes WHERE ID = ?", {a}).isNull());
    EXPECT_EQ(db().scalar("SELECT Observ || '|' || Fecha FROM Remesas WHERE RemesaID = ?", {nRem}).toString(),
              QStringLiteral("Entregar antes del día 15|2024-04-02"));
    EXPECT_EQ(oR.GetEfectos()->rowCount(), 1);
    // Suprimir releases the remaining bill b and deletes the remittance row.
    ASSERT_TRUE(oR.Suprimir());
    EXPECT_TRUE(db().scalar("SELECT RemesaID FROM Apuntes WHERE ID = ?", {b}).isNull());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Remesas").toInt(), 0);
    // Loading a missing id fills cError and leaves the id at 0.
    TRemesa oNo(nRem);
    EXPECT_EQ(oNo.cError, QStringLiteral("Remesa: ") + QString::number(nRem) + QStringLiteral(" no encontrada"));
    EXPECT_EQ(oNo.nRemesaID(), 0);
}

TEST_F(Remesas, NombresDeTiposYEstados)
{
    TRemesa oR;
    // Operacion reads the kind names from TipoRemesas. Kind 6 yields an empty string.
    EXPECT_EQ(oR.Operacion(1), db().scalar("SELECT Nombre FROM TipoRemesas WHERE TipoRemesaID = 1").toString());
    EXPECT_EQ(oR.Operacion(6), QString());
    // ExportGestionCobro only shows one message.
    oR.ExportGestionCobro();
    ASSERT_EQ(oMsgs->aShown.size(), 1);
    EXPECT_EQ(oMsgs->aShown.at(0).cText, QStringLiteral("Desarrollo a medida. Consulte con su distribuidor"));
}

// Two returned bills of 300 and 200 merged with income 20 into two
// instalments of 260: both go to state 9 (4317... debited, 4315...
// credited) and one entry creates the new bills.
TEST_F(Remesas, FusionDeEfectos)
{
    QList<qint64> aIds;
    // Each bill goes from state 1 to 4 to 6, with the previous state passed to NuevoEstado each
    // time.
    for (double n : {300.0, 200.0}) {
        const qint64 nId = porGestionar(n);
        TEfecto oEf(nId);
        ASSERT_TRUE(oEf.NuevoEstado(4, 1, QDate(2024, 5, 1)));
        ASSERT_TRUE(oEf.NuevoEstado(6, 4, QDate(2024, 5, 20)));
        aIds << nId;
    }
    // nVivo is never moved from its first state, so it serves as a bill the fusion must refuse.
    const qint64 nVivo = efecto(kCliente, 10);
    const QString cAntes = foto();
    // Amounts that do not add up, or a bill that is not returned: refused, nothing written.
    EXPECT_FALSE(OSRV->CarteraFusion(15, aIds, QDate(2024, 6, 1), 20, 0, 10, {QDate(2024, 7, 1), QDate(2024, 7, 31)}, {260, 250}));
    // The refusal is read from cErrorMsg, because no message is shown.
    EXPECT_EQ(oMsgs->aShown.size(), 0);  // errors are not shown in tests (lShowErrors off)
    EXPECT_TRUE(OSRV->cErrorMsg.contains(QStringLiteral("No coinciden los importes"))) << OSRV->cErrorMsg.toStdString();
    // With nVivo in the list the fusion is refused. The snapshot below covers both refusals.
    EXPECT_FALSE(OSRV->CarteraFusion(15, {aIds[0], nVivo}, QDate(2024, 6, 1), 0, 310, 10));
    EXPECT_TRUE(OSRV->cErrorMsg.contains(QStringLiteral("no es un efecto devuelto o incobrable"))) << OSRV->cErrorMsg.toStdString();
    EXPECT_EQ(foto(), cAntes);
    // Instalments of 260 + 260 = 520 match. Each bill moves to state 9, and one entry debits the
    // two new bills, credits income of 20 and credits 500 to 4317000015, so that account nets 0.
    ASSERT_TRUE(OSRV->CarteraFusion(15, aIds, QDate(2024, 6, 1), 20, 0, 10, {QDate(2024, 7, 1), QDate(2024, 7, 31)}, {260, 260}))
        << OSRV->cErrorMsg.toStdString();
    for (qint64 nId : aIds) {
        EXPECT_EQ(estado(nId), 9);
        const QList<Linea> l = lineas(ultimoGen(nId));
        ASSERT_EQ(l.size(), 2);
        EXPECT_EQ(l[0].cCuenta, QStringLiteral("4317000015"));
        EXPECT_EQ(l[1].cCuenta, QStringLiteral("4315000015"));
    }
    const qint64 nAsi = db().scalar("SELECT MAX(Asiento) FROM Apuntes").toLongLong();
    EXPECT_EQ(lineas(nAsi), (QList<Linea>{{kCliente, "D", 260}, {kCliente, "D", 260}, {"7690000000", "H", 20},
                                          {"4317000015", "H", 500}}));
    // The new bills carry the given due dates, payment form 10, third party 15 and a fixed
    // concept.
    EXPECT_EQ(db().scalar("SELECT GROUP_CONCAT(FecVencim || '/' || FPagoID || '/' || TerceroID || '/' || Concepto, ';') FROM "
                          "Apuntes WHERE Asiento = ? AND Tipo = 'D'",
                          {nAsi})
                  .toString(),
              QStringLiteral("2024-07-01/10/15/Fusion de efectos comerciales;2024-07-31/10/15/Fusion de efectos comerciales"));
    EXPECT_DOUBLE_EQ(OSRV->GetSaldoCuenta(QStringLiteral("4317000015")), 0.0);
    saldosCuadran();
}

} // namespace

namespace {

// The sample company's portfolio builds on a fresh company and leaves one
// remittance sent, one ready for its transfer file and a bill returned.
TEST(CarteraDePruebaEmpresa, FacturasEfectosYRemesas)
{
    // TTestCompany builds a fresh company, and CarteraDePrueba fills in 2024's sample portfolio,
    // reporting any failure in cError.
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    QString cError;
    ASSERT_TRUE(CarteraDePrueba(2024, &cError)) << cError.toStdString();
    TMyDataSource& db = oCo.db();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Facturas").toInt(), 8);
    // States are read in ID order over lines with a payment form that are still unmatched, or that
    // are in state 7, and concatenated into one string.
    EXPECT_EQ(db.scalar("SELECT GROUP_CONCAT(EstadoID, '') FROM (SELECT EstadoID FROM Apuntes WHERE FPagoID IS NOT NULL "
                        "AND Punteo = 0 OR EstadoID = 7 ORDER BY ID)").toString(),
              QStringLiteral("74440006"));
    // One kind 1 remittance sent on 15 March and one kind 5 remittance not yet sent.
    EXPECT_EQ(db.scalar("SELECT GROUP_CONCAT(Operacion || ':' || IFNULL(FecEnviada, '-'), ' ') FROM Remesas").toString(),
              QStringLiteral("1:2024-03-15 5:-"));
    TRemesa oR(db.scalar("SELECT RemesaID FROM Remesas WHERE Operacion = 5").toLongLong());
    QTemporaryDir oDir;
    // The unsent transfer remittance must export its file into a temporary directory.
    EXPECT_TRUE(oR.ExportTransfer(oDir.filePath("Remesa.txt"), QDate(2024, 3, 28))) << oR.cError.toStdString();
}

} // namespace

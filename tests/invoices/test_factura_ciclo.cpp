// The invoice's life: validation, numbering with and without entry, loading
// what was saved, editing, tags, extra values, and a save that fails
// half-way leaving the books as they were.
#include "FacturaFixture.h"

using namespace fac;

namespace {

using FacturaCiclo = FacturaTest;

TEST_F(FacturaCiclo, ValidacionMensajePorCadaComprobacion)
{
    {
        // The baseline: a valid invoice makes ValidaFactura return true and empty the message, so
        // the "sin tocar" text it held before is gone.
        TFacturaContable f;
        recibida(f);
        QString cMsg = QStringLiteral("sin tocar");
        EXPECT_TRUE(f.ValidaFactura(cMsg));
        EXPECT_TRUE(cMsg.isEmpty());
    }
    // bCambio breaks the valid invoice in one way only; cMsg is the single message that change
    // must produce, without its line ending.
    struct Caso {
        std::function<void(TFacturaContable&)> bCambio;
        QString cMsg;
    } aCasos[] = {
        {[](TFacturaContable& f) { f.cTipo = QStringLiteral("X"); }, "Tipo de factura (S/R) no definido"},
        {[](TFacturaContable& f) { f.cDocum.clear(); }, "Número de documento inexistente"},
        {[](TFacturaContable& f) { f.nSujeto = 0; }, "Código del sujeto pasivo inexistente"},
        {[](TFacturaContable& f) { f.cCtaSujeto = QStringLiteral("4000000099"); },
         "Cuenta contable del sujeto pasivo 4000000099 no encontrada"},
        {[](TFacturaContable& f) {
             // The direct-payment account is checked only when lPagoDirect is on, so both fields
             // are set.
             f.lPagoDirect = true;
             f.cPagoDirect = QStringLiteral("5720000099");
         },
         "Cuenta contable de pago directo 5720000099 no encontrada"},
        {[](TFacturaContable& f) { f.dFecha = QDate(2023, 12, 31); }, "La fecha ha de ser igual o mayor que la de la empresa"},
        {[](TFacturaContable& f) { f.nFPagoID = 0; }, "Debe establecer el código de forma de pago"},
        {[](TFacturaContable& f) { f.nFPagoID = 77; }, "Forma de pago 77no econtrada"},
        {[](TFacturaContable& f) { f.nCodIva1 = 0; }, "Debe establecer el código de tipo de Iva para la base imponible 1ª"},
        {[](TFacturaContable& f) { f.nCodIva1 = 88; }, "No se encontró el tipo de Iva 88"},
        {[](TFacturaContable& f) {
             // 60 + 40 still adds up to the base of 100 (the 100.01 case below trips the sum
             // check), so only the unknown second account is reported.
             f.nTrasImp1 = 60;
             f.nTrasImp2 = 40;
             f.cTrasCta2 = QStringLiteral("6000000099");
         },
         "Cuenta contable de traspaso 2ª 6000000099 no encontrada"},
        {[](TFacturaContable& f) {
             // 100 + 21 equals the total of 121, so the sum passes and only the missing date of
             // the second due is reported.
             f.nPago1 = 100;
             f.nPago2 = 21;
         },
         "Debe indicar la fecha para el vencimiento 2º"},
        {[](TFacturaContable& f) {
             // At 15 % on a base of 100 the quota must be 15; the quota is not set here, so it is
             // reported as invalid.
             f.nRetPor = 15;
             f.nRetBase = 100;
         },
         "Cuota de retención inválida"},
        {[](TFacturaContable& f) { f.nTrasImp1 = 100.01; }, "No coincide la suma de traspasos con la suma de bases imponibles"},
        {[](TFacturaContable& f) { f.nPago1 = 120.99; }, "No coincide la suma de pagos con el total de la factura"},
        {[](TFacturaContable& f) { f.lReadOnly = true; }, "Factura de sólo lectura por tener efectos en cartera asociados"},
    };
    // A fresh invoice per case keeps one case's change from reaching the next.
    for (const Caso& c : aCasos) {
        TFacturaContable f;
        recibida(f);
        c.bCambio(f);
        QString cMsg;
        EXPECT_FALSE(f.ValidaFactura(cMsg)) << c.cMsg.toStdString();
        // ValidaFactura appends one line, ending in "\r\n", for each failed check.
        EXPECT_EQ(cMsg, c.cMsg + QStringLiteral("\r\n"));
        // Validation reports only through cMsg; lError is for load and save failures.
        EXPECT_FALSE(f.lError) << "validation leaves the error members alone";
    }

    // An empty invoice collects every message, in order.
    TFacturaContable v;
    // A default object with its type and date also cleared fails every check that has nothing to
    // look at.
    v.cTipo.clear();
    v.dFecha = QDate();
    QString cMsg;
    EXPECT_FALSE(v.ValidaFactura(cMsg));
    // A failed check does not stop the ones after it. Checks on a missing value report it as
    // absent: no account code is shown in the subject-account message.
    EXPECT_EQ(cMsg, QStringLiteral("Tipo de factura (S/R) no definido\r\nNúmero de documento inexistente\r\n"
                                   "Código del sujeto pasivo inexistente\r\nCuenta contable del sujeto pasivo inexistente\r\n"
                                   "Fecha de expedición de factura no asignada\r\n"
                                   "Debe establecer el código de forma de pago\r\n"
                                   "Debe establecer la base imponible de la factura\r\n"
                                   "Ningún importe asignado a cuentas contables de traspaso\r\n"));
}

TEST_F(FacturaCiclo, NumeroDeDocumentoRepetido)
{
    TFacturaContable f;
    recibida(f);
    // Saving puts a row with this subject and document F-17 in Facturas.
    ASSERT_TRUE(f.GrabarFactura());
    QString cMsg;
    // The duplicate check leaves out the invoice's own saved row, so the saved invoice still
    // validates.
    EXPECT_TRUE(f.ValidaFactura(cMsg)) << "the invoice itself is no duplicate";
    TFacturaContable g;
    recibida(g);
    // g has the same subject and document but no number yet, so the saved row counts as a
    // duplicate.
    EXPECT_FALSE(g.ValidaFactura(cMsg));
    EXPECT_EQ(cMsg, QStringLiteral("Ya existe una factura de ese sujeto con el mismo número de documento\r\n"));
}

TEST_F(FacturaCiclo, SinAsientoNumerosNegativosNuncaReutilizados)
{
    TFacturaContable f;
    recibida(f);
    // Without an entry, no lines go to Apuntes, but the withholding and the tags are still stored
    // under the invoice's number.
    f.lSinAsiento = true;
    f.aEtiquet = {QStringLiteral("Trimestre 1")};
    // 15 % of 100 gives the quota 15, and the single due of 106 is the total of 121 less that
    // withholding.
    f.nRetPor = 15;
    f.nRetBase = 100;
    f.nRetCuota = 15;
    f.nPago1 = 106;
    ASSERT_TRUE(f.GrabarFactura()) << f.cError.toStdString();
    // Numbers for invoices without an entry come from a negative counter, so the first one is -1.
    EXPECT_EQ(f.nAsiento, -1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes"), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Retenciones WHERE Asiento = -1"), 1);
    // Facturas.Etiquetas holds the number of tags, here one.
    EXPECT_EQ(cuenta("SELECT Etiquetas FROM Facturas WHERE Asiento = -1"), 1);

    TFacturaContable g;
    recibida(g);
    g.cDocum = QStringLiteral("F-18");
    g.lSinAsiento = true;
    ASSERT_TRUE(g.GrabarFactura());
    EXPECT_EQ(g.nAsiento, -2);
    // Deleting -2 frees the row but not the number.
    ASSERT_TRUE(OSRV->BorraAsiento(-2));

    TFacturaContable h;
    recibida(h);
    h.cDocum = QStringLiteral("F-19");
    h.lSinAsiento = true;
    ASSERT_TRUE(h.GrabarFactura());
    EXPECT_EQ(h.nAsiento, -3) << "a deleted number is not given again";
    // Config.AsientoIDNeg keeps the last negative number given out, so it reads -3 even though -2
    // is gone.
    EXPECT_EQ(cuenta("SELECT AsientoIDNeg FROM Config"), -3);
    EXPECT_EQ(cuenta("SELECT AsientoID FROM Config"), 0) << "the entry counter is left alone";

    // Loaded and saved again it stays without entry, tags and all.
    TFacturaContable c(-1);
    // The constructor with a number loads that invoice and reports failure through lError and
    // cError.
    ASSERT_FALSE(c.lError) << c.cError.toStdString();
    EXPECT_TRUE(c.lSinAsiento);
    EXPECT_EQ(c.aEtiquet, QStringList{QStringLiteral("Trimestre 1")});
    // Clearing lSinAsiento on a loaded invoice does not give it an entry: with its negative number
    // it is saved again as -1, still with no lines.
    c.lSinAsiento = false;
    ASSERT_TRUE(c.GrabarFactura()) << c.cError.toStdString();
    EXPECT_EQ(c.nAsiento, -1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes"), 0);
    // The tag stays in ApuntesEtiquetas under -1 although there are no lines to carry it.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM ApuntesEtiquetas WHERE Asiento = -1"), 1);
}

TEST_F(FacturaCiclo, CargaDevuelveLoGrabado)
{
    TFacturaContable f;
    // emitida builds an issued invoice. The type R, the date 15-03-2024, document F-17 and subject
    // 2 checked after loading come from it.
    emitida(f);
    f.dFechaOp = QDate(2024, 3, 10);
    f.cAbono = QStringLiteral("F-01");
    f.nCodIva2 = 22;
    f.nBase2 = 50;
    f.nIva2 = 5;
    f.cTrasCta2 = QStringLiteral("7000000000");
    f.nTrasImp2 = 50;
    // The cash amount and the two dues must add up to the invoice total, or GrabarFactura would
    // refuse the save.
    f.nContado = 20;
    f.nPago1 = 100;
    f.nPago2 = 56;
    f.dVto2 = QDate(2024, 5, 14);
    f.nTiqIni = 101;
    f.nTiqFin = 180;
    f.cClaveFac = QStringLiteral("F2");
    f.cClaveReg = QStringLiteral("01");
    f.lCriterCaja = true;
    f.aEtiquet = {QStringLiteral("Uno"), QStringLiteral("Dos")};
    f.hAeatExtra.insert(QStringLiteral("TipoComunicacion"), QStringLiteral("A0"));
    // A key with an empty value is still stored, and it is found again after loading.
    f.hAeatExtra.insert(QStringLiteral("ReferenciaCatastral"), QString());
    ASSERT_TRUE(f.GrabarFactura()) << f.cError.toStdString();

    // Loading by the number the save assigned.
    TFacturaContable c(f.nAsiento);
    ASSERT_FALSE(c.lError) << c.cError.toStdString();
    EXPECT_EQ(c.cTipo, QStringLiteral("R"));
    EXPECT_EQ(c.dFecha, QDate(2024, 3, 15));
    EXPECT_EQ(c.dFechaOp, QDate(2024, 3, 10));
    EXPECT_EQ(c.cDocum, QStringLiteral("F-17"));
    EXPECT_EQ(c.cAbono, QStringLiteral("F-01"));
    EXPECT_EQ(c.nSujeto, 2);
    EXPECT_EQ(c.cCtaSujeto, kCliente);
    EXPECT_EQ(c.nCodIva2, 22);
    EXPECT_DOUBLE_EQ(c.nBase2, 50);
    EXPECT_DOUBLE_EQ(c.nIva2, 5);
    EXPECT_EQ(c.cTrasCta2, kVentas);
    EXPECT_DOUBLE_EQ(c.nContado, 20);
    EXPECT_DOUBLE_EQ(c.nPago2, 56);
    EXPECT_EQ(c.dVto2, QDate(2024, 5, 14));
    // The third due was never set, so its date loads as an invalid QDate.
    EXPECT_FALSE(c.dVto3.isValid());
    EXPECT_EQ(c.nFPagoID, 3);
    EXPECT_EQ(c.nTiqIni, 101);
    EXPECT_EQ(c.nTiqFin, 180);
    EXPECT_EQ(c.cClaveFac, QStringLiteral("F2"));
    EXPECT_EQ(c.cClaveReg, QStringLiteral("01"));
    EXPECT_TRUE(c.lCriterCaja);
    // nEtiquet is filled on load with the number of tags.
    EXPECT_EQ(c.nEtiquet, 2);
    EXPECT_EQ(c.aEtiquet, (QStringList{QStringLiteral("Uno"), QStringLiteral("Dos")}));
    // AeatExtra finds keys whatever their case: the lower-case name finds "TipoComunicacion".
    EXPECT_EQ(c.AeatExtra(QStringLiteral("tipocomunicacion")).toString(), QStringLiteral("A0"));
    EXPECT_TRUE(c.hAeatExtra.contains(QStringLiteral("ReferenciaCatastral")));
    EXPECT_FALSE(c.lRetencion);
    EXPECT_FALSE(c.lReadOnly);
    EXPECT_FALSE(c.lSinAsiento);
}

TEST_F(FacturaCiclo, CargaDeUnNumeroDesconocido)
{
    // The recording presenter collects each message that would be shown, and lShowErrors makes
    // load and save errors show one.
    TScopedRecordingPresenter oRec;
    OSRV->lShowErrors = true;
    // Number 99 was never saved: the load fails, shows one message titled "Carga de factura", and
    // leaves nAsiento at 0.
    TFacturaContable f(99);
    EXPECT_TRUE(f.lError);
    EXPECT_EQ(f.cError, QStringLiteral("Factura con asiento nº 99 no econtrada"));
    ASSERT_EQ(oRec->aShown.size(), 1u);
    EXPECT_EQ(oRec->aShown[0].cTitle, QStringLiteral("Carga de factura"));
    EXPECT_EQ(f.nAsiento, 0);

    TFacturaContable g;
    recibida(g);
    // CargaFactura with true as its second argument fails without showing anything and leaves the
    // members set by recibida untouched.
    EXPECT_FALSE(g.CargaFactura(99, true));
    EXPECT_TRUE(g.lError);
    EXPECT_EQ(oRec->aShown.size(), 1u) << "silent";
    EXPECT_EQ(g.cDocum, QStringLiteral("F-17")) << "no member changed";
}

TEST_F(FacturaCiclo, EdicionConservaNumeroYRehaceLineasYEtiquetas)
{
    TFacturaContable f;
    recibida(f);
    f.aEtiquet = {QStringLiteral("A"), QStringLiteral("B")};
    ASSERT_TRUE(f.GrabarFactura());
    const qint64 n = f.nAsiento;
    // Marking the saved lines as reconciled lets the test see that an edit replaces the lines
    // instead of updating them.
    db().run("UPDATE Apuntes SET Punteo = 1 WHERE Asiento = ?", {n});

    TFacturaContable c(n);
    ASSERT_FALSE(c.lError);
    // A base of 200 at 21 % gives the quota 42 and a total of 242, which the single due must
    // match.
    c.nBase1 = c.nTrasImp1 = 200;
    c.nIva1 = 42;
    c.nPago1 = 242;
    c.aEtiquet = {QStringLiteral("C")};
    ASSERT_TRUE(c.GrabarFactura()) << c.cError.toStdString();
    // lAlta stays false after saving an invoice that was loaded.
    EXPECT_FALSE(c.lAlta);
    EXPECT_EQ(c.nAsiento, n);
    // The rewritten entry is purchases debit 200, supplier credit 242 and VAT debit 42.
    EXPECT_EQ(lineas(n), (QList<Linea>{{kCompras, "D", 200}, {kProveedor, "H", 242}, {kIvaSop21, "D", 42}}));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes WHERE Punteo = 1"), 0) << "reconciliation marks go with the old lines";
    // Each of the three new lines carries Etiquetas = 1, the count of its single tag.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes WHERE Etiquetas = 1"), 3);
    EXPECT_EQ(db().scalar("SELECT group_concat(Etiqueta) FROM ApuntesEtiquetas WHERE Asiento = ?", {n}).toString(),
              QStringLiteral("C"));
    EXPECT_EQ(cuenta("SELECT Etiquetas FROM Facturas WHERE Asiento = ?", {n}), 1);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Base1 FROM Facturas WHERE Asiento = ?", {n}).toDouble(), 200);
    // The edit keeps its number, so the entry counter moved only for the first save.
    EXPECT_EQ(cuenta("SELECT AsientoID FROM Config"), 1);

    // Only the tags.
    c.aEtiquet = {QStringLiteral("D"), QStringLiteral("E")};
    // GrabaEtiquetas rewrites only the tags: two rows in ApuntesEtiquetas, and a count of 2 on
    // each line and on the invoice row.
    ASSERT_TRUE(c.GrabaEtiquetas());
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM ApuntesEtiquetas WHERE Asiento = ?", {n}), 2);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes WHERE Etiquetas = 2"), 3);
    EXPECT_EQ(cuenta("SELECT Etiquetas FROM Facturas WHERE Asiento = ?", {n}), 2);
}

// A save that fails half-way, at any step, leaves no invoice row, line,
// withholding, tag or cash-basis payment; the number it took stays used.
TEST_F(FacturaCiclo, FalloAMitadNoDejaNada)
{
    db().run("INSERT INTO Bancos (Codigo, Nombre, CtaConta) VALUES (1, 'Banco', '5720000000')");
    // Each trigger rejects one insert at a different step of the save. All share the name falla,
    // so each is dropped before the next is created.
    const char* aTriggers[] = {
        // the third line of the entry
        "CREATE TEMP TRIGGER falla BEFORE INSERT ON Apuntes WHEN (SELECT COUNT(*) FROM Apuntes WHERE Asiento = NEW.Asiento) = 2 "
        "BEGIN SELECT RAISE(ABORT, 'tercera línea rechazada'); END",
        // the withholding record, the last thing written
        "CREATE TEMP TRIGGER falla BEFORE INSERT ON Retenciones BEGIN SELECT RAISE(ABORT, 'retención rechazada'); END",
        // the cash-basis payment
        "CREATE TEMP TRIGGER falla BEFORE INSERT ON CriterioCaja BEGIN SELECT RAISE(ABORT, 'pago rechazado'); END",
    };
    // nIntentos counts the failed saves, each of which uses up one entry number.
    qint64 nIntentos = 0;
    for (const char* cTrigger : aTriggers) {
        db().run(QString::fromUtf8(cTrigger));
        TScopedRecordingPresenter oRec;
        OSRV->lShowErrors = true;
        TFacturaContable f;
        recibida(f);
        // Cash basis, a direct payment, a withholding and a tag make the save reach Retenciones,
        // CriterioCaja and ApuntesEtiquetas as well as Apuntes.
        f.lCriterCaja = true;
        f.lPagoDirect = true;
        f.cPagoDirect = kBanco;
        // 50 in cash plus a due of 56 make 106, the total of 121 less the withholding of 15.
        f.nContado = 50;
        f.nPago1 = 56;
        f.nRetPor = 15;
        f.nRetBase = 100;
        f.nRetCuota = 15;
        f.aEtiquet = {QStringLiteral("X")};
        EXPECT_FALSE(f.GrabarFactura()) << cTrigger;
        ++nIntentos;
        // After the failure nAsiento goes back to 0 and lRetencion to false, although a number was
        // taken.
        EXPECT_EQ(f.nAsiento, 0);
        EXPECT_FALSE(f.lRetencion);
        ASSERT_EQ(oRec->aShown.size(), 1u);
        EXPECT_EQ(oRec->aShown[0].cTitle, QStringLiteral("Grabación de factura"));
        // The check covers Saldos as well, so the account balances the lines would have moved must
        // also come back empty.
        for (const char* cTabla : {"Facturas", "Apuntes", "Retenciones", "CriterioCaja", "ApuntesEtiquetas", "Saldos"})
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(cTabla))), 0)
                << cTabla << " tras " << cTrigger;
        // The number is taken outside the work that is rolled back, so AsientoID ends up equal to
        // the number of failed attempts.
        EXPECT_EQ(cuenta("SELECT AsientoID FROM Config"), nIntentos) << "the number taken stays used";
        // The save's own transaction is closed after the failure.
        EXPECT_FALSE(db().inTransaction());
        // Temporary triggers are dropped through the temp schema, and this frees the name for the
        // next trigger.
        db().run("DROP TRIGGER temp.falla");
    }

    // An edit that fails leaves the invoice as it was.
    OSRV->lShowErrors = false;
    TFacturaContable f;
    recibida(f);
    ASSERT_TRUE(f.GrabarFactura());
    const qint64 n = f.nAsiento;
    // The first save that succeeds takes the next number after the ones the failures used.
    EXPECT_EQ(n, nIntentos + 1);
    // The third-line trigger again, now against an edit of an invoice that already has its lines.
    db().run(QString::fromUtf8(aTriggers[0]));
    f.nBase1 = f.nTrasImp1 = 200;
    f.nIva1 = 42;
    f.nPago1 = 242;
    EXPECT_FALSE(f.GrabarFactura());
    // The failed edit keeps the number, the old lines and Base1 at 100.
    EXPECT_EQ(f.nAsiento, n);
    EXPECT_EQ(lineas(n), (QList<Linea>{{kCompras, "D", 100}, {kProveedor, "H", 121}, {kIvaSop21, "D", 21}}));
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Base1 FROM Facturas WHERE Asiento = ?", {n}).toDouble(), 100);
}

// Inside a caller's transaction the save neither commits nor rolls back;
// when the caller rolls back, even the number goes back.
TEST_F(FacturaCiclo, DentroDeLaTransaccionDelLlamador)
{
    TFacturaContable f;
    recibida(f);
    // The caller opens the transaction; GrabarFactura(false) works inside it without committing or
    // rolling back.
    db().Begin();
    ASSERT_TRUE(f.GrabarFactura(false)) << f.cError.toStdString();
    // The save left the caller's transaction open.
    EXPECT_TRUE(db().inTransaction());
    db().Rollback();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Facturas") + cuenta("SELECT COUNT(*) FROM Apuntes"), 0);
    // The number was taken inside the caller's transaction, so the rollback puts AsientoID back
    // too.
    EXPECT_EQ(cuenta("SELECT AsientoID FROM Config"), 0);
}

// An invoice handed over with its own number (from another company) is
// written under it, and the counters move past it.
TEST_F(FacturaCiclo, NumeroDadoSinFilaSeInsertaYLosContadoresLoSaltan)
{
    TFacturaContable f;
    recibida(f);
    // A number set before saving, with no row under it, is used as given and counts as an edit,
    // not a new invoice (lAlta false).
    f.nAsiento = -5;
    ASSERT_TRUE(f.GrabarFactura()) << f.cError.toStdString();
    EXPECT_FALSE(f.lAlta);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Facturas WHERE Asiento = -5"), 1);
    // A negative number means no entry, so no lines are written.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes"), 0);

    TFacturaContable g;
    recibida(g);
    g.cDocum = QStringLiteral("F-30");
    g.nAsiento = 12;
    ASSERT_TRUE(g.GrabarFactura()) << g.cError.toStdString();
    // The positive number 12 gets its three lines.
    EXPECT_EQ(lineas(12).size(), 3);

    TFacturaContable h;
    recibida(h);
    h.cDocum = QStringLiteral("F-31");
    h.lSinAsiento = true;
    ASSERT_TRUE(h.GrabarFactura());
    // Both counters jump past the given numbers: the next invoice without an entry gets -6 after
    // -5, and the next with one gets 13 after 12.
    EXPECT_EQ(h.nAsiento, -6);
    TFacturaContable i;
    recibida(i);
    i.cDocum = QStringLiteral("F-32");
    ASSERT_TRUE(i.GrabarFactura());
    EXPECT_EQ(i.nAsiento, 13);
}

TEST_F(FacturaCiclo, NoSustituyeUnAsientoSinFactura)
{
    // Two lines under entry 7, with Iva 0, form an accounting entry that has no invoice.
    db().run("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe, Iva) VALUES "
             "(7, '1', '2024-02-01', '5720000000', 'Cobro', 'D', 50, 0), (7, '1', '2024-02-01', '4300000001', 'Cobro', 'H', 50, 0)");
    TFacturaContable f;
    recibida(f);
    f.nAsiento = 7;
    // Saving an invoice under number 7 is refused rather than replacing that entry.
    EXPECT_FALSE(f.GrabarFactura());
    EXPECT_EQ(f.cError, QStringLiteral("El asiento nº 7 es un asiento contable sin factura y no puede sustituirse por una factura"));
    // The two original lines under 7 are left as they were.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes WHERE Asiento = 7 AND Iva = 0"), 2);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Facturas"), 0);
}

TEST_F(FacturaCiclo, SoloLecturaConEfectos)
{
    TFacturaContable f;
    recibida(f);
    ASSERT_TRUE(f.GrabarFactura());
    // An Efectos row under the invoice's number makes it read-only when it is loaded.
    db().run("INSERT INTO Efectos (ApunteID, Asiento, Tipo, NewEstadoID, OldEstadoID) VALUES (1, ?, 1, 1, 0)", {f.nAsiento});
    TScopedRecordingPresenter oRec;
    OSRV->lShowErrors = true;
    TFacturaContable c(f.nAsiento);
    ASSERT_TRUE(c.lReadOnly);
    // Any change will do: the read-only check stops the save before anything is written.
    c.nPago1 = 0;
    EXPECT_FALSE(c.GrabarFactura());
    ASSERT_EQ(oRec->aShown.size(), 1u);
    EXPECT_EQ(oRec->aShown[0].cTitle, QStringLiteral("Grabación de factura"));
    // The message shown on saving goes on past ValidaFactura's wording and also names cash-basis
    // operations.
    EXPECT_TRUE(oRec->aShown[0].cText.endsWith(QStringLiteral(
        "Factura de sólo lectura por tener efectos en cartera asociados u operaciones de criterio de caja imputadas.")));
    EXPECT_EQ(lineas(f.nAsiento).size(), 3);
    // Tags are not a change of the invoice and are still allowed.
    c.aEtiquet = {QStringLiteral("Revisada")};
    // GrabaEtiquetas is still allowed on a read-only invoice.
    EXPECT_TRUE(c.GrabaEtiquetas());
}

TEST_F(FacturaCiclo, InitTomaElCriterioDeCajaDeLaEmpresa)
{
    // The company setting is changed in Config and then reloaded, so the cached settings hold it.
    db().run("UPDATE Config SET CriterioCaja = 1");
    OSRV->oRSConfig()->Load();
    TFacturaContable f;
    // The constructor does not read the company's cash-basis setting; Init does.
    EXPECT_FALSE(f.lCriterCaja) << "a new object does not read the company";
    recibida(f);
    // Init also empties what recibida set: number 0, empty document, type S and today's date.
    f.Init();
    EXPECT_TRUE(f.lCriterCaja);
    EXPECT_EQ(f.nAsiento, 0);
    EXPECT_TRUE(f.cDocum.isEmpty());
    EXPECT_EQ(f.cTipo, QStringLiteral("S"));
    EXPECT_EQ(f.dFecha, QDate::currentDate());
}

TEST_F(FacturaCiclo, DatasetDeLineasSinGrabar)
{
    TFacturaContable f;
    recibida(f);
    // oDataset builds the entry's lines in memory without writing them. Row 1 is the supplier's
    // credit of 121 with its due date and third-party id.
    const auto oRs = f.oDataset();
    ASSERT_EQ(oRs->rowCount(), 3);
    EXPECT_EQ(oRs->value(1, "CUENTA").toString(), kProveedor);
    EXPECT_EQ(oRs->value(1, "TIPO").toString(), QStringLiteral("H"));
    EXPECT_DOUBLE_EQ(oRs->value(1, "IMPORTE").toDouble(), 121);
    EXPECT_EQ(oRs->value(1, "FECVENCIM").toDate(), QDate(2024, 4, 14));
    EXPECT_EQ(oRs->value(1, "TERCEROID").toLongLong(), 1);
    // The dataset is also kept in oRS.
    EXPECT_EQ(f.oRS, oRs);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes"), 0);

    // The unknown account is found while the lines are built: a TErrorBreak is thrown with the
    // subsystem "Tabulon".
    f.cTrasCta1 = QStringLiteral("6999999999");
    try {
        f.oDataset();
        ADD_FAILURE() << "an unknown account must raise";
    } catch (const TErrorBreak& e) {
        EXPECT_EQ(e.error().cDescription, QStringLiteral("No existe la cuenta 6999999999"));
        EXPECT_EQ(e.error().cSubSystem, QStringLiteral("Tabulon"));
    }
}

TEST_F(FacturaCiclo, ValoresExtraDeHacienda)
{
    TFacturaContable f;
    f.hAeatExtra.insert(QStringLiteral("FechaRectificada"), QStringLiteral("01-02-2024"));
    // A key not in the known list is neither stored nor returned: setting it gives an invalid
    // QVariant.
    EXPECT_FALSE(f.AeatExtra(QStringLiteral("NoDefinida"), QStringLiteral("x")).isValid());
    EXPECT_FALSE(f.hAeatExtra.contains(QStringLiteral("NoDefinida")));
    // With a second argument AeatExtra stores the new value and returns the one it replaces,
    // matching the key whatever its case.
    EXPECT_EQ(f.AeatExtra(QStringLiteral("fecharectificada"), QStringLiteral("02-02-2024")).toString(),
              QStringLiteral("01-02-2024"));
    EXPECT_EQ(f.AeatExtra(QStringLiteral("FechaRectificada")).toString(), QStringLiteral("02-02-2024"));

    // LoadAeatExtra lists every known key in Tag and Valor columns, with the values the hash
    // holds.
    const auto oLista = f.LoadAeatExtra();
    ASSERT_GT(oLista->rowCount(), 5);
    int nFecha = -1;
    for (int r = 0; r < oLista->rowCount(); ++r)
        if (oLista->value(r, "Tag").toString() == QLatin1String("FechaRectificada"))
            nFecha = r;
    ASSERT_GE(nFecha, 0);
    EXPECT_EQ(oLista->value(nFecha, "Valor").toString(), QStringLiteral("02-02-2024"));
    // The first listed key has no value yet.
    EXPECT_EQ(oLista->value(0, "Valor").toString(), QString());

    // Every listed key is kept, empty ones too.
    oLista->setValue(0, "Valor", QStringLiteral("A1"));
    // SaveAeatExtra writes back every row, so the hash ends with one entry for each listed key,
    // empty ones included.
    f.SaveAeatExtra(*oLista);
    EXPECT_EQ(f.hAeatExtra.size(), oLista->rowCount());
    EXPECT_EQ(f.AeatExtra(oLista->value(0, "Tag").toString()).toString(), QStringLiteral("A1"));
    EXPECT_TRUE(f.hAeatExtra.contains(QStringLiteral("ReferenciaCatastral")));
}

} // namespace

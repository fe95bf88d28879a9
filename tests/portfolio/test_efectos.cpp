// Bills and their states: the transitions with their entries, log rows and
// line marks; undo back to the very same books; refused transitions with
// their messages; the portfolio accounts and their names.
#include "CarteraFixture.h"
#include "portfolio/TEfecto.h"
#include "portfolio/TEfectoOper.h"
#include "invoices/TFacturaContable.h"

using namespace cart;

namespace {

struct Paso {
    int nNuevo;
    QString cDebe;   // empty: the step posts no entry
    QString cHaber;
};

struct Camino {
    const char* cNombre;
    QString cCuenta;
    bool lDetalle;
    QList<Paso> aPasos;
};

class Efectos : public CarteraTest {};

// Every transition the states allow, receivable and payable, with and
// without a sub-account per customer: the entry's accounts, the log row,
// the line's state, payment date and mark, Saldos after each step; then
// undo, step by step, brings back exactly the books as they were.
TEST_F(Efectos, CaminosDeEstadosYDeshacer)
{
    // B is the account every direct collection debits and every payment credits; the same code
    // closes the paths that end in state 7.
    const QString B = kBanco;
    // Each step's credit is the previous step's debit for receivables, and each step's debit is
    // the previous step's credit for payables. So the amount always leaves the account where the
    // last step put it. With detail the portfolio codes keep a per-account suffix (4310000015);
    // without it the suffix is zero-filled (4310000000).
    const QList<Camino> aCaminos = {
        {"cobro 0-1-4-7", kCliente, true,
         {{1, "4310000015", kCliente}, {4, "4312000015", "4310000015"}, {7, B, "4312000015"}}},
        {"cobro girado 0-2-3-5-7", kCliente, true,
         {{2, "4316000015", kCliente}, {3, "4310000015", "4316000015"}, {5, "4311000015", "4310000015"},
          {7, "5208000000", "4311000015"}}},
        {"cobro devuelto 0-1-5-6-8-9", kCliente, true,
         {{1, "4310000015", kCliente}, {5, "4311000015", "4310000015"}, {6, "4315000015", "4311000015"},
          {8, "4360000015", "4315000015"}, {9, "4317000015", "4360000015"}}},
        {"cobro sin detalle 0-1-4-6-7", kCliente, false,
         {{1, "4310000000", kCliente}, {4, "4312000000", "4310000000"}, {6, "4315000000", "4312000000"},
          {7, B, "4315000000"}}},
        {"cobro directo 0-7", kCliente, true, {{7, B, kCliente}}},
        {"deudor 0-1-4-7", kDeudor, true,
         {{1, "4410000007", kDeudor}, {4, "4412000007", "4410000007"}, {7, B, "4412000007"}}},
        {"pago 0-1-4-7", kProveedor, true,
         {{1, kProveedor, "4010000003"}, {4, "4010000003", "4012000003"}, {7, "4012000003", B}}},
        // A returned payable posts nothing; paying it afterwards takes the
        // amount from where it really is (4012...), not from the supplier.
        {"pago 0-1-4-6-7", kProveedor, true,
         {{1, kProveedor, "4010000003"}, {4, "4010000003", "4012000003"}, {6, "", ""}, {7, "4012000003", B}}},
        {"pago sin detalle 0-4-6-7", kProveedor, false,
         {{4, kProveedor, "4012000000"}, {6, "", ""}, {7, "4012000000", B}}},
        {"pago directo 0-7", kProveedor, true, {{7, kProveedor, B}}},
    };
    // The detail setting is written to Config and then reloaded through OSRV, so each path's bill
    // is handled with its own setting.
    for (const Camino& c : aCaminos) {
        SCOPED_TRACE(c.cNombre);
        db().run("UPDATE Config SET CarteraConDetalle = ?", {c.lDetalle ? 1 : 0});
        OSRV->oRSConfig()->Load();
        // A fresh bill of 1234.56 on the path's account; its line starts in state 0, as the next
        // assertion checks.
        const qint64 nId = efecto(c.cCuenta, 1234.56);
        TEfecto oEf(nId);
        ASSERT_EQ(oEf.nEstadoID, 0);
        // Expected kind: 1 when the account starts with 4 and its second digit is 3 or more, 2
        // otherwise. For example 4310000015 gives 1 and 4000000004 gives 2.
        ASSERT_EQ(oEf.nTipo, c.cCuenta.startsWith(QLatin1String("4")) && c.cCuenta.at(1) >= QLatin1Char('3') ? 1 : 2);
        // aFotos[i] holds the snapshot taken before step i, so undoing step i must give exactly
        // that text back.
        QStringList aFotos;
        // The line's current state, passed to NuevoEstado as the old one and expected in
        // OldEstadoID.
        int nViejo = 0;
        for (int i = 0; i < c.aPasos.size(); ++i) {
            const Paso& p = c.aPasos.at(i);
            SCOPED_TRACE(p.nNuevo);
            aFotos << foto();
            // Each step gets the next day (10, 11, 12, ...), so every log row and entry of a path
            // has its own date.
            const QDate d(2024, 5, 10 + i);
            // The last argument is the same 1 that the refusal test passes to SetBanco; a step
            // into 7 without a bank is refused there.
            ASSERT_TRUE(oEf.NuevoEstado(p.nNuevo, nViejo, d, 1)) << oEf.cError.toStdString();
            // The newest log row of the line, by EfectoID rather than by date, is the one this
            // step has just written.
            const QVariantList e = db().queryRow("SELECT NewEstadoID, OldEstadoID, FechaOp, AsientoGen, Tipo, Asiento FROM Efectos "
                                                 "WHERE ApunteID = ? ORDER BY EfectoID DESC LIMIT 1",
                                                 {nId});
            EXPECT_EQ(e.value(0).toInt(), p.nNuevo);
            EXPECT_EQ(e.value(1).toInt(), nViejo);
            EXPECT_EQ(e.value(2).toString(), d.toString(Qt::ISODate));
            EXPECT_EQ(e.value(4).toInt(), oEf.nTipo);
            // A step that posts nothing, such as a returned payable, leaves AsientoGen null.
            if (p.cDebe.isEmpty()) {
                EXPECT_TRUE(e.value(3).isNull());
            } else {
                // The entry has exactly two lines: debit then credit, each for the whole bill
                // amount.
                const QList<Linea> aEsperado = {{p.cDebe, "D", 1234.56}, {p.cHaber, "H", 1234.56}};
                EXPECT_EQ(lineas(e.value(3).toLongLong()), aEsperado);
                // Diario and Fecha are joined into one string, so a receivable step on 10 May
                // expects "42024-05-10" and a payable one expects "52024-05-10".
                EXPECT_EQ(db().scalar("SELECT Diario || Fecha FROM Apuntes WHERE Asiento = ?", {e.value(3)}).toString(),
                          (oEf.nTipo == 1 ? QStringLiteral("4") : QStringLiteral("5")) + d.toString(Qt::ISODate));
            }
            const QVariantList l = db().queryRow("SELECT EstadoID, FecPago, Punteo FROM Apuntes WHERE ID = ?", {nId});
            EXPECT_EQ(l.value(0).toInt(), p.nNuevo);
            // Only state 7 writes the payment date; every other state leaves FecPago empty.
            EXPECT_EQ(l.value(1).toString(), p.nNuevo == 7 ? d.toString(Qt::ISODate) : QString());
            // Punteo is 1 for states 7, 8 and 9 and 0 below them.
            EXPECT_EQ(l.value(2).toInt(), p.nNuevo >= 7 ? 1 : 0);
            // GetOpers holds one row per step recorded so far.
            EXPECT_EQ(oEf.GetOpers()->rowCount(), i + 1);
            // saldosCuadran checks the Saldos totals against the entries after every step, not
            // only at the end.
            saldosCuadran();
            nViejo = p.nNuevo;
        }
        // Undo walks back from the last step. After undoing step i the books must match the
        // snapshot taken just before that step was made.
        for (int i = c.aPasos.size() - 1; i >= 0; --i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(oEf.BorraUltimoEstado()) << oEf.cError.toStdString();
            EXPECT_EQ(foto(), aFotos.at(i));
        }
        // With no steps left, undo fails with this message and AnteriorEstado reports -1.
        EXPECT_FALSE(oEf.BorraUltimoEstado());
        EXPECT_EQ(oEf.cError, QStringLiteral("No se encontró ningún movimiento de estado en el efecto"));
        EXPECT_EQ(oEf.AnteriorEstado(), -1);
    }
}

// One refused transition: the account and line side, the kind for SetTipo, and the old state,
// which is both written on the line and declared. It also holds the new state, whether a bank and
// a payment date are set, the entry date and the full expected message.
struct Rechazo {
    const char* cNombre;
    QString cCuenta;
    QString cLado;     // side of the bill line; empty: the usual one
    int nTipo;
    int nViejo;        // stated and stored
    int nNuevo;
    bool lBanco;
    bool lFechaPago;
    QDate dFecha;
    QString cMensaje;
};

TEST_F(Efectos, TransicionesRechazadasNoCambianNada)
{
    // Every failed check appends its text followed by CRLF, so several failures add up in check
    // order, as in "nuevo 0" and "pago 1 a 2".
    const QString F = QStringLiteral("\r\n");
    const QDate d(2024, 5, 10);
    const QList<Rechazo> a = {
        {"nuevo 0", kCliente, "", 1, 0, 0, true, true, d,
         "El nuevo estado no puede ser 'Por asignar'" + F + "Nuevo y viejo estado son idénticos" + F},
        {"1 a 1", kCliente, "", 1, 1, 1, true, true, d,
         "Nuevo y viejo estado son idénticos" + F + "El cambio al estado 'Por gestionar' es sólo posible desde el estado 'Por asignar'" + F},
        {"año anterior", kCliente, "", 1, 0, 1, true, true, QDate(2023, 12, 31),
         "Fecha inválida: el año ha de ser igual o mayor que el de la empresa" + F},
        {"sin fecha", kCliente, "", 1, 0, 1, true, true, QDate(), "Fecha no asignada" + F},
        {"0 a 3", kCliente, "", 1, 0, 3, true, true, d,
         "El cambio al estado 'Aceptado' es sólo posible desde el estado 'Por aceptar'" + F},
        {"0 a 4 cobro", kCliente, "", 1, 0, 4, true, true, d,
         "El cambio en efectos a cobrar al estado 'Gestión de cobro' es sólo posible desde el estado 'Aceptado' o 'Por gestionar'" + F},
        {"3 a 4 pago", kProveedor, "", 2, 3, 4, true, true, d,
         "El cambio en efectos a pagar al estado 'Gestión de pago' es sólo posible desde el estado Por gestionar' o 'Sin Asignar'" + F},
        {"0 a 5", kCliente, "", 1, 0, 5, true, true, d,
         "El cambio al estado 'Gestión de descuento' es sólo posible desde el estado 'Aceptado' o 'Por gestionar'" + F},
        {"1 a 6", kCliente, "", 1, 1, 6, true, true, d,
         "El cambio al estado 'Devuelto' es sólo posible desde el estado 'Gestión de cobro' o 'Gestión de descuento'" + F},
        {"9 a 7", kCliente, "", 1, 9, 7, true, true, d,
         "El cambio al estado 'Cobrado/Pagado' no es posible desde estados de 'Incobrable' o 'Renegociado'" + F},
        {"7 sin banco ni fecha de pago", kCliente, "", 1, 0, 7, false, false, d,
         "Cuenta bancaria no asignada en la operación de Cobro/Pago del efecto" + F
             + "Fecha de pago no asignada en la operación de Cobro/Pago del efecto" + F},
        {"7 a 8", kCliente, "", 1, 7, 8, true, true, d,
         "El cambio al estado 'Incobrable' no es posible desde el estado 'Cobrado/Pagado' o 'Renegociado'" + F},
        {"4 a 9", kCliente, "", 1, 4, 9, true, true, d,
         "El cambio al estado 'Renegociado' es sólo posible desde el estado 'Devuelto' o 'Incobrable'" + F},
        {"pago 0 a 2", kProveedor, "", 2, 0, 2, true, true, d,
         "Los estados 'Por Aceptar' o 'Aceptado' no son admitidos en efectos a pagar" + F},
        {"pago 1 a 2", kProveedor, "", 2, 1, 2, true, true, d,
         "El cambio al estado 'Por aceptar' es sólo posible desde el estado 'Por asignar'" + F
             + "Los estados 'Por Aceptar' o 'Aceptado' no son admitidos en efectos a pagar" + F},
        {"pago 1 a 5", kProveedor, "", 2, 1, 5, true, true, d,
         "El estado 'En gestión de descuento' no es admitido en efectos a pagar" + F},
        {"pago 6 a 9", kProveedor, "", 2, 6, 9, true, true, d,
         "Los estados 'Incobrables' o 'Renegociado' no son admitidos en efectos a pagar" + F},
        {"cobro por el haber", kCliente, "H", 1, 0, 1, true, true, d, "No se pudo crear el asiento contable" + F},
        {"pago sobre una 43", kCliente, "", 2, 0, 1, true, true, d, "No se pudo crear el asiento contable" + F},
        {"sin tipo", kCliente, "", 0, 0, 1, true, true, d, "No se pudo crear el asiento contable" + F},
    };
    for (const Rechazo& r : a) {
        SCOPED_TRACE(r.cNombre);
        const qint64 nId = efecto(r.cCuenta, 100, QDate(2024, 3, 1), QDate(2024, 4, 1), 7, 0, r.cLado);
        // The line is put straight into the old state, so the declared and stored states agree and
        // only the rule under test can fail.
        db().run("UPDATE Apuntes SET EstadoID = ? WHERE ID = ?", {r.nViejo, nId});
        // A refused GrabaEfecto must leave every table as this snapshot shows.
        const QString cAntes = foto();
        TEfectoOper o;
        o.SetTipo(r.nTipo);
        o.SetApunte(nId);
        o.dFechaApu = r.dFecha;
        if (r.lFechaPago)
            o.dFechaPago = r.dFecha;
        o.SetEstadoOld(r.nViejo);
        o.SetEstadoNew(r.nNuevo);
        if (r.lBanco)
            o.SetBanco(1);
        // The last three cases pass the transition rules and fail only when the entry is built.
        // They are a receivable on the credit side, kind 2 on a 43 account, and kind 0.
        EXPECT_FALSE(o.GrabaEfecto());
        EXPECT_EQ(o.cError, r.cMensaje);
        EXPECT_EQ(foto(), cAntes);
    }
}

TEST_F(Efectos, LineaDesconocidaOSinFormaDePago)
{
    const QString cMsg = QStringLiteral("No se encontró el apunte contable o éste no tiene forma de pago asignada");
    // The null due date and the 0 where the cash-basis test passes FPagoID 7 give a line with no
    // payment method.
    const qint64 nSinForma = efecto(kCliente, 50, QDate(2024, 3, 1), QDate(), 0);
    // 999999 is an ID that no line has; it fails the same way as the line without a payment
    // method.
    for (qint64 nId : {qint64(999999), nSinForma}) {
        TEfectoOper o;
        o.SetTipo(1);
        o.SetApunte(nId);
        // SetApunte reports at once through cError and leaves nApunte at 0, so the later
        // GrabaEfecto has no line and is refused.
        EXPECT_EQ(o.cError, cMsg);
        EXPECT_EQ(o.nApunte(), 0);
        EXPECT_FALSE(o.GrabaEfecto());
        // TEfecto built on the same ID gives the same message and -1 as its state.
        TEfecto e(nId);
        EXPECT_EQ(e.cError, cMsg);
        EXPECT_EQ(e.nEstadoID, -1);
    }
    // Without SetApunte, ValidaEfecto stops on the missing line number, ending the message with
    // CRLF like the other validation messages.
    TEfectoOper o;
    o.SetTipo(1);
    EXPECT_FALSE(o.ValidaEfecto());
    EXPECT_EQ(o.cError, QStringLiteral("Número de apunte no asignado\r\n"));
}

// A screen that shows a bill in an old state must not write a history
// that undo would replay wrongly.
TEST_F(Efectos, EstadoViejoQueNoEsElDeLaLineaSeRechaza)
{
    const qint64 nId = efecto(kCliente, 80);
    TEfecto oEf(nId);
    ASSERT_TRUE(oEf.NuevoEstado(1, 0, QDate(2024, 5, 1)));
    const QString cAntes = foto();
    // The line is already in state 1, so declaring 0 as the old state is refused, although 0 to 1
    // was accepted just before.
    EXPECT_FALSE(oEf.NuevoEstado(1, 0, QDate(2024, 5, 2)));
    EXPECT_TRUE(oEf.cError.contains(QStringLiteral("no está en el estado indicado"))) << oEf.cError.toStdString();
    EXPECT_EQ(foto(), cAntes);
}

// Portfolio accounts are created on first use with the group's label and,
// with a sub-account per customer, the customer's name.
TEST_F(Efectos, CuentasDeCarteraYSusNombres)
{
    TEfectoOper o;
    o.SetTipo(1);
    // MezClaCuenta joins a two-digit group code to the bill account's prefix and suffix and
    // creates the account when it is absent. With kind 1 and detail, group "10" on the customer
    // gives 4310000015.
    EXPECT_EQ(o.MezClaCuenta("10", kCliente), QStringLiteral("4310000015"));
    // The new account is named after the group's label, a colon and the customer's name;
    // receivable portfolio accounts get Tipo D.
    EXPECT_EQ(OSRV->GetDSEmpresa()->scalar("SELECT Nombre || '|' || Tipo FROM Cuentas WHERE Codigo = '4310000015'").toString(),
              QStringLiteral("Ef. Com. en cartera: Ferretería Ruiz|D"));
    // No group row 4417: a debtor's renegotiated account is named after the bill's account.
    EXPECT_EQ(o.MezClaCuenta("17", kDeudor), QStringLiteral("4417000007"));
    EXPECT_EQ(db().scalar("SELECT Nombre FROM Cuentas WHERE Codigo = '4417000007'").toString(),
              QStringLiteral("4400000007: Deudor Siete"));
    // Without detail the suffix is zero and the name stops after the group label's colon.
    o.lConDetalle = false;
    EXPECT_EQ(o.MezClaCuenta("10", kCliente), QStringLiteral("4310000000"));
    EXPECT_EQ(o.MezClaCuenta("17", kDeudor), QStringLiteral("4417000000"));
    EXPECT_EQ(db().scalar("SELECT Nombre FROM Cuentas WHERE Codigo = '4310000000'").toString(), QStringLiteral("Ef. Com. en cartera:"));
    // Without detail and with no group row to name it, the account gets this placeholder name.
    EXPECT_EQ(db().scalar("SELECT Nombre FROM Cuentas WHERE Codigo = '4417000000'").toString(),
              QStringLiteral("Cuenta por asignar ???"));
    // Kind 2 builds on the 40 prefix, and the new account gets Tipo H.
    o.SetTipo(2);
    EXPECT_EQ(o.MezClaCuenta("12", kProveedor), QStringLiteral("4012000000"));
    EXPECT_EQ(db().scalar("SELECT Nombre || '|' || Tipo FROM Cuentas WHERE Codigo = '4012000000'").toString(),
              QStringLiteral("Ef. Com. gestión pago:|H"));
    EXPECT_TRUE(o.cError.isEmpty());
    // A group the chart does not have: the error names the code, which is still given.
    EXPECT_EQ(o.MezClaCuenta("10", QStringLiteral("4990000001")), QStringLiteral("4910000000"));
    EXPECT_EQ(o.cError, QStringLiteral("Error en creación de cuenta 4910000000"));
}

// Undo after a step into 8 or 9 gives the line back what it had: from 8 to
// 6 the mark goes; from 9 back to 8 it stays, as 8 had set it.
TEST_F(Efectos, DeshacerIncobrableYRenegociado)
{
    const qint64 nId = efecto(kCliente, 300);
    TEfecto oEf(nId);
    ASSERT_TRUE(oEf.NuevoEstado(1, 0, QDate(2024, 5, 1)));
    ASSERT_TRUE(oEf.NuevoEstado(4, 1, QDate(2024, 5, 2)));
    ASSERT_TRUE(oEf.NuevoEstado(6, 4, QDate(2024, 5, 3)));
    ASSERT_TRUE(oEf.NuevoEstado(8, 6, QDate(2024, 5, 4)));
    ASSERT_TRUE(oEf.NuevoEstado(9, 8, QDate(2024, 5, 5)));
    // Reads the line's state, mark and payment date as one string; the payment date is empty when
    // null.
    auto marca = [&] { return db().scalar("SELECT EstadoID || '|' || Punteo || '|' || IFNULL(FecPago, '') FROM Apuntes WHERE ID = ?", {nId}).toString(); };
    // State 9 keeps the mark set by 8 and has no payment date.
    EXPECT_EQ(marca(), QStringLiteral("9|1|"));
    EXPECT_EQ(oEf.AnteriorEstado(), 8);
    // Undoing 9 returns to 8 with the mark still set; undoing 8 returns to 6 and clears it.
    ASSERT_TRUE(oEf.BorraUltimoEstado());
    EXPECT_EQ(marca(), QStringLiteral("8|1|"));
    ASSERT_TRUE(oEf.BorraUltimoEstado());
    EXPECT_EQ(marca(), QStringLiteral("6|0|"));
}

// A step recorded with an earlier date than the previous one is still the
// newest: undo takes it, and the history lists by date.
TEST_F(Efectos, DeshacerUnPasoConFechaAnterior)
{
    const qint64 nId = efecto(kCliente, 120);
    TEfecto oEf(nId);
    ASSERT_TRUE(oEf.NuevoEstado(1, 0, QDate(2024, 6, 10)));
    // This step is recorded second but dated nine days before the first.
    ASSERT_TRUE(oEf.NuevoEstado(4, 1, QDate(2024, 6, 1)));
    const auto oOps = oEf.GetOpers();
    ASSERT_EQ(oOps->rowCount(), 2);
    // The history lists in ascending date order, so the step dated 1 June is row 0. Its
    // EstadoNewDes is the state's name from EstadoEfectos.
    EXPECT_EQ(oOps->value(0, "NewEstadoID").toInt(), 4);
    EXPECT_EQ(oOps->value(0, "EstadoNewDes").toString(),
              db().scalar("SELECT Nombre FROM EstadoEfectos WHERE EstadoEfectoID = 4").toString());
    // AnteriorEstado takes the newest recorded step, whose old state is 1, not the earliest-dated
    // one.
    EXPECT_EQ(oEf.AnteriorEstado(), 1);
    ASSERT_TRUE(oEf.BorraUltimoEstado());
    EXPECT_EQ(oEf.nEstadoID, 1);
    // Undo removed the 4312 entry and left only the 4310 line from step 1.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Apuntes WHERE Cuenta = '4312000015'").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Apuntes WHERE Cuenta = '4310000015'").toInt(), 1);
}

// A bill of a cash-basis invoice collected: the collection records the
// invoice's payment with the bank's account number; undo takes it away.
TEST_F(Efectos, CobroDeFacturaEnCriterioDeCaja)
{
    // Issued invoices are posted to journal 2, a different journal from the bills' 4.
    db().run("UPDATE Config SET DiarioFacEmi = '2'");
    OSRV->oRSConfig()->Load();
    // The VAT account the invoice posts to is created if it is missing.
    db().run("INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('4770002100', 'IVA repercutido 21', 'H')");
    TFacturaContable f;
    f.cTipo = QStringLiteral("R");
    f.dFecha = QDate(2024, 3, 15);
    f.cDocum = QStringLiteral("A-1");
    f.nSujeto = 15;
    f.cCtaSujeto = kCliente;
    f.cConcepto = QStringLiteral("N/ Factura Nº A-1");
    f.nCodIva1 = 21;
    f.nBase1 = 100;
    f.nIva1 = 21;
    f.cTrasCta1 = kVentas;
    f.nTrasImp1 = 100;
    // One payment of 121 (base 100 plus VAT 21) with method 7, due 14 April, under cash basis; its
    // customer line becomes the bill.
    f.nFPagoID = 7;
    f.nPago1 = 121;
    f.dVto1 = QDate(2024, 4, 14);
    f.lCriterCaja = true;
    QString cMsg;
    ASSERT_TRUE(f.ValidaFactura(cMsg)) << cMsg.toStdString();
    ASSERT_TRUE(f.GrabarFactura()) << f.cError.toStdString();
    const qint64 nId = db().scalar("SELECT ID FROM Apuntes WHERE Asiento = ? AND Cuenta = ? AND FPagoID = 7", {f.nAsiento, kCliente})
                           .toLongLong();
    ASSERT_GT(nId, 0);
    TEfecto oEf(nId);
    ASSERT_TRUE(oEf.NuevoEstado(1, 0, QDate(2024, 4, 1)));
    // The snapshot is taken after step 1, so only the collection and its undo are compared.
    const QString cAntes = foto();
    ASSERT_TRUE(oEf.NuevoEstado(7, 1, QDate(2024, 4, 14), 1)) << oEf.cError.toStdString();
    // The collection's entry is the highest AsientoGen in the log.
    const qint64 nGen = db().scalar("SELECT MAX(AsientoGen) FROM Efectos").toLongLong();
    // The cash-basis rows link the invoice's entry to the collection's entry. Their base and VAT
    // sums, rounded to cents, must total the invoice's 100 and 21.
    const QVariantList r = db().queryRow("SELECT AsientoFac, AsientoPag, CuentaBancaria, FecPago, round(SUM(BasePago),2), "
                                         "round(SUM(IvaPago),2) FROM CriterioCaja");
    EXPECT_EQ(r.value(0).toLongLong(), f.nAsiento);
    EXPECT_EQ(r.value(1).toLongLong(), nGen);
    EXPECT_EQ(r.value(2).toString(), QStringLiteral("ES7621000001230000000001"));
    EXPECT_EQ(r.value(3).toString(), QStringLiteral("2024-04-14"));
    EXPECT_DOUBLE_EQ(r.value(4).toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(r.value(5).toDouble(), 21.0);
    // Undoing the collection also removes its cash-basis rows, since the books must match the
    // snapshot.
    ASSERT_TRUE(oEf.BorraUltimoEstado());
    EXPECT_EQ(foto(), cAntes);
}

} // namespace

// The log of bill operations is numbered in a field of 10 digits wherever
// the books go: the operation that would take the number past it is
// refused with the reason, and the books stay as they were (its entry too).
TEST_F(Efectos, ElRegistroDeOperacionesNoPasaDeSuUltimoNumero)
{
    const qint64 nId = efecto(kCliente, 100);
    // A log row already holds 9999999999, the largest 10-digit number; ApunteID 0 ties it to no
    // line.
    db().run("INSERT INTO Efectos (EfectoID, ApunteID, Asiento, Tipo, NewEstadoID, OldEstadoID, FechaOp) "
             "VALUES (9999999999, 0, 0, 1, 0, 0, '2024-01-01')");
    const QString cAntes = foto();
    TEfecto oEf(nId);
    // The next number would be 10000000000, which has 11 digits, so the step is refused.
    EXPECT_FALSE(oEf.NuevoEstado(1, 0, QDate(2024, 5, 10), 1));
    EXPECT_TRUE(oEf.cError.contains(QStringLiteral("No quedan números para el registro de operaciones de efectos: el último que "
                                                   "admite la empresa es el 9.999.999.999.")))
        << oEf.cError.toStdString();
    // The refused step leaves no entry behind either.
    EXPECT_EQ(foto(), cAntes);
}

// The journal entry: validation, saving in one transaction, rewriting an
// existing entry, the entry counter, withholding detection, cash-basis
// payments and reconciliation marks.
#include "journal/TAsientoContable.h"
#include "platform/ui/VlmMsg.h"
#include "services/TConfigRow.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "tests/support/TTestCompany.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

// The fixed date of every entry. The EjercicioCerrado case shows that a date in 2023 falls before
// the company's first year.
const QDate kFecha(2024, 3, 5);

// Adds the accounts the entries use. The helpers read the entry counter from Config, an account's
// balance (debit minus credit to the cent, 0 when it has no rows) and the number of lines of an
// entry.
class Asiento : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        TMyDataSource& db = oCo.db();
        for (const auto& c : {std::pair{"4300000001", "Cliente Uno"}, std::pair{"4100000001", "Acreedor Uno"},
                              std::pair{"6230000000", "Servicios de profesionales"}, std::pair{"7050000000", "Prestaciones"},
                              std::pair{"4770002100", "IVA repercutido"}})
            db.run("INSERT OR REPLACE INTO Cuentas (Codigo, Nombre, Tipo) VALUES (?, ?, 'D')", {c.first, c.second});
    }

    TMyDataSource& db() { return oCo.db(); }
    qint64 contador() { return db().scalar("SELECT AsientoID FROM Config").toLongLong(); }
    double saldo(const QString& cCuenta)
    {
        return db().scalar("SELECT ifnull(round(sum(Debe) - sum(Haber), 2), 0) FROM Saldos WHERE Cuenta = ?", {cCuenta}).toDouble();
    }
    qint64 lineas(qint64 nAsiento) { return db().scalar("SELECT count(*) FROM Apuntes WHERE Asiento = ?", {nAsiento}).toLongLong(); }

    // Builds a balanced two-line receipt: the bank debited and customer 4300000001 credited for
    // the same amount, dated kFecha.
    static TAsientoContable cobro(double nImporte = 121)
    {
        TAsientoContable o;
        o.dFecha = kFecha;
        o.AddApunte("5720000000", "Cobro factura 1", "D", nImporte);
        o.AddApunte("4300000001", "Cobro factura 1", "H", nImporte);
        return o;
    }

    TTestCompany oCo;
};

// ---------------------------------------------------------------- validation

struct TCasoValidacion {
    const char* cNombre;
    std::function<void(TAsientoContable&)> bPreparar;
    QString cEsperado;
};

class ValidacionAsiento : public Asiento, public ::testing::WithParamInterface<TCasoValidacion> {};

// ValidaAsiento puts the same text in cError and in the out argument, one message per line ending
// in CRLF. It succeeds only when that text is empty, and lError is set exactly when it fails.
TEST_P(ValidacionAsiento, Mensajes)
{
    TAsientoContable o;
    o.dFecha = kFecha;
    GetParam().bPreparar(o);
    QString cTexto;
    const bool lOk = o.ValidaAsiento(&cTexto);
    EXPECT_EQ(o.cError, GetParam().cEsperado);
    EXPECT_EQ(cTexto, GetParam().cEsperado);
    EXPECT_EQ(lOk, GetParam().cEsperado.isEmpty());
    EXPECT_EQ(o.lError, !lOk);
}

void lineas2(TAsientoContable& o, double nDebe, double nHaber)
{
    o.AddApunte("5720000000", "Cobro", "D", nDebe);
    o.AddApunte("4300000001", "Cobro", "H", nHaber);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, ValidacionAsiento,
    ::testing::Values(
        TCasoValidacion{"Cuadrado", [](TAsientoContable& o) { lineas2(o, 100, 100); }, ""},
        TCasoValidacion{"DescuadreDeUnCentimo", [](TAsientoContable& o) { lineas2(o, 100.00, 100.01); },
                        "No coinciden las sumas de Debe y Haber\r\n"},
        TCasoValidacion{"MilesimasQueRedondeanIgual", [](TAsientoContable& o) { lineas2(o, 100.004, 100.001); }, ""},
        TCasoValidacion{"MedioCentimoRedondeaHaciaArriba", [](TAsientoContable& o) { lineas2(o, 100.005, 100.01); }, ""},
        TCasoValidacion{"MedioCentimoEnUnaDeTresLineas",
                        [](TAsientoContable& o) {
                            // Each line is rounded to the cent before summing. Each 0.005 becomes
                            // 0.01, so the debit is 0.02 against a credit of 0.01. Half a cent on
                            // a single line (100.005 against 100.01) balances.
                            o.AddApunte("5720000000", "Cobro", "D", 0.005);
                            o.AddApunte("5720000000", "Cobro", "D", 0.005);
                            o.AddApunte("4300000001", "Cobro", "H", 0.01);
                        },
                        "No coinciden las sumas de Debe y Haber\r\n"},
        TCasoValidacion{"CuentaInexistente",
                        [](TAsientoContable& o) {
                            // Line numbers in messages count from 1, so the second line is
                            // "registro 2".
                            o.AddApunte("5720000000", "Cobro", "D", 10);
                            o.AddApunte("4309999999", "Cobro", "H", 10);
                        },
                        "Cuenta inexistente: 4309999999 en registro 2\r\n"},
        TCasoValidacion{"CuentaEnBlancoDosMensajes",
                        [](TAsientoContable& o) {
                            // A blank account gives two messages for the same line: the blank one
                            // and the missing-account one.
                            o.AddApunte("", "Cobro", "D", 10);
                            o.AddApunte("4300000001", "Cobro", "H", 10);
                        },
                        "Cuenta en blanco en línea 1\r\nCuenta inexistente:  en registro 1\r\n"},
        TCasoValidacion{"ImporteCero", [](TAsientoContable& o) { lineas2(o, 0, 0); },
                        "Importe cero en línea 1\r\nImporte cero en línea 2\r\n"},
        TCasoValidacion{"ImporteQueRedondeaACero",
                        [](TAsientoContable& o) {
                            o.AddApunte("5720000000", "Cobro", "D", 10);
                            o.AddApunte("4300000001", "Cobro", "H", 10);
                            o.AddApunte("4300000001", "Ajuste", "H", 0.004);
                        },
                        "Importe cero en línea 3\r\n"},
        TCasoValidacion{"EjercicioCerrado", [](TAsientoContable& o) { o.dFecha = QDate(2023, 12, 31); lineas2(o, 5, 5); },
                        "Fecha inválida: el año ha de ser igual o mayor que el de la empresa\r\n"},
        TCasoValidacion{"FechaVaciaDosMensajes", [](TAsientoContable& o) { o.dFecha = QDate(); lineas2(o, 5, 5); },
                        "Fecha no asignada\r\nFecha en blanco\r\n"},
        TCasoValidacion{"SinDiarioNiTextoNiLado",
                        [](TAsientoContable& o) {
                            // A line with a blank side counts on neither side. Its 5 leaves the
                            // debit at 5 against no credit, so the sums also disagree.
                            o.cDiario.clear();
                            o.AddApunte("5720000000", "", "D", 5);
                            o.AddApunte("4300000001", "Cobro", "", 5);
                        },
                        "Diario no asignado\r\nDescripción en blanco en línea 1\r\nTipo (D/H) en blanco en línea 2\r\n"
                        "No coinciden las sumas de Debe y Haber\r\n"},
        TCasoValidacion{"LadoDesconocidoNoSuma",
                        [](TAsientoContable& o) {
                            // An unknown side such as "X" is not reported and is left out of both
                            // sums, so 5 against 5 still balances.
                            lineas2(o, 5, 5);
                            o.AddApunte("4300000001", "Raro", "X", 7);
                        },
                        ""},
        TCasoValidacion{"SinLineas", [](TAsientoContable&) {}, ""},
        TCasoValidacion{"SoloLectura", [](TAsientoContable& o) { lineas2(o, 5, 5); o.lReadOnly = true; },
                        "Asiento de sólo lectura por tener efectos en cartera asociados\r\n"}),
    [](const ::testing::TestParamInfo<TCasoValidacion>& i) { return std::string(i.param.cNombre); });

// A failed validation stops the save before a number is taken: nAsiento stays 0, the counter does
// not move and no line is written. One message appears, ending with the validation text.
TEST_F(Asiento, ValidacionFallidaNoEscribeNiTomaNumero)
{
    TScopedRecordingPresenter oRec;
    TAsientoContable o = cobro();
    // Apunte returns a line that is changed and then stored back with SetApunte. 120.99 against
    // 121 leaves the entry one cent off.
    o.SetApunte(1, [&] { auto a = o.Apunte(1); a.nImporte = 120.99; return a; }());
    const qint64 nAntes = contador();
    EXPECT_FALSE(o.GrabaAsiento());
    EXPECT_EQ(o.nAsiento, 0);
    EXPECT_EQ(contador(), nAntes);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM Apuntes").toInt(), 0);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cTitle, QStringLiteral("Grabar asiento contable"));
    EXPECT_TRUE(oRec->aShown[0].cText.endsWith(QStringLiteral("No coinciden las sumas de Debe y Haber\r\n")));
}

// ---------------------------------------------------------------- saving and rewriting

TEST_F(Asiento, GrabaCargaEditaYRegrabaMoviendoSaldosPorLaDiferencia)
{
    TScopedRecordingPresenter oRec;
    TAsientoContable o;
    o.dFecha = kFecha;
    o.cDiario = "2";
    o.aEtiquet = {"Obra A", "Urgente"};
    o.AddApunte("4300000001", "Factura 7", "D", 121);
    o.AddApunte("7050000000", "Factura 7", "H", 100);
    o.AddApunte("4770002100", "Factura 7", "H", 21);
    {
        auto a = o.Apunte(0);
        a.nTerceroID = 12;
        a.nFPagoID = 3;
        a.dFecVencim = QDate(2024, 4, 5);
        o.SetApunte(0, a);
    }
    const qint64 nContador = contador();
    ASSERT_TRUE(o.GrabaAsiento()) << o.cError.toStdString();
    // A new entry takes the counter plus one and moves the counter to it.
    EXPECT_EQ(o.nAsiento, nContador + 1);
    EXPECT_EQ(contador(), nContador + 1);
    EXPECT_EQ(saldo("4300000001"), 121.0);
    EXPECT_EQ(saldo("7050000000"), -100.0);
    // Saving also updates what the service reports as the last entry.
    EXPECT_EQ(OSRV->GetUltimoAsiento(), o.nAsiento);  // the work session sees it as this user's
    EXPECT_GT(o.nAsiento, OSRV->nUltAsiento);

    // What other screens did to the entry after it was saved.
    const qint64 nIdCliente = o.Apunte(0).nId;
    ASSERT_NE(nIdCliente, 0);
    db().run("UPDATE Apuntes SET Color = 4, Nota = 1 WHERE Asiento = ?", {o.nAsiento});
    db().run("UPDATE Apuntes SET EstadoID = 2, RemesaID = 9, Retenido = 1 WHERE ID = ?", {nIdCliente});

    TAsientoContable e(o.nAsiento);
    ASSERT_FALSE(e.lError) << e.cError.toStdString();
    ASSERT_EQ(e.NumLineas(), 3);
    EXPECT_EQ(e.cDiario, QStringLiteral("2"));
    EXPECT_EQ(e.dFecha, kFecha);
    EXPECT_EQ(e.aEtiquet, (QStringList{"Obra A", "Urgente"}));
    EXPECT_EQ(e.nEtiquet, 2);
    EXPECT_EQ(e.Apunte(0).cNombre, QStringLiteral("Cliente Uno"));
    EXPECT_DOUBLE_EQ(e.Apunte(0).nSaldo, 121.0);
    EXPECT_EQ(e.Apunte(0).nTerceroID, 12);
    EXPECT_EQ(e.Apunte(0).nFPagoID, 3);
    EXPECT_EQ(e.Apunte(0).dFecVencim, QDate(2024, 4, 5));

    // The user corrects the sale: 200 + 42, and drops a tag.
    e.SetApunte(0, [&] { auto a = e.Apunte(0); a.nImporte = 242; return a; }());
    e.SetApunte(1, [&] { auto a = e.Apunte(1); a.nImporte = 200; return a; }());
    e.SetApunte(2, [&] { auto a = e.Apunte(2); a.nImporte = 42; return a; }());
    e.aEtiquet = {"Obra A"};
    ASSERT_TRUE(e.GrabaAsiento()) << e.cError.toStdString();
    EXPECT_EQ(e.nAsiento, o.nAsiento);
    // Rewriting an existing entry keeps its number and leaves the counter alone.
    EXPECT_EQ(contador(), nContador + 1);  // an edit takes no number
    EXPECT_EQ(saldo("4300000001"), 242.0);
    EXPECT_EQ(saldo("7050000000"), -200.0);
    EXPECT_EQ(saldo("4770002100"), -42.0);
    EXPECT_EQ(lineas(e.nAsiento), 3);
    EXPECT_EQ(db().scalar("SELECT group_concat(Etiqueta) FROM ApuntesEtiquetas WHERE Asiento = ?", {e.nAsiento}).toString(),
              QStringLiteral("Obra A"));

    const QList<QVariantList> r = db().queryArray(
        "SELECT Color, Nota, EstadoID, RemesaID, Retenido, TerceroID, Etiquetas, Username, FPagoID, FecVencim, ID "
        "FROM Apuntes WHERE Asiento = ? ORDER BY ID",
        {e.nAsiento});
    ASSERT_EQ(r.size(), 3);
    for (const QVariantList& l : r) {
        EXPECT_EQ(l[0].toInt(), 4);
        EXPECT_EQ(l[1].toInt(), 1);
        EXPECT_EQ(l[6].toInt(), 1);
        EXPECT_EQ(l[7].toString(), OSRV->cUserName);
    }
    EXPECT_EQ(r[0][2].toInt(), 2);
    EXPECT_EQ(r[0][3].toInt(), 9);
    EXPECT_EQ(r[0][4].toInt(), 1);
    EXPECT_EQ(r[0][5].toInt(), 12);
    EXPECT_EQ(r[0][8].toInt(), 3);
    EXPECT_EQ(r[0][9].toString(), QStringLiteral("2024-04-05"));
    EXPECT_TRUE(r[1][3].isNull());
    // The object follows the new rows, so saving it again keeps them too.
    EXPECT_EQ(e.Apunte(0).nId, r[0][10].toLongLong());
    ASSERT_TRUE(e.GrabaAsiento());
    EXPECT_EQ(db().scalar("SELECT EstadoID FROM Apuntes WHERE Asiento = ? AND Cuenta = '4300000001'", {e.nAsiento}).toInt(), 2);

    // Saving without a change leaves every balance as it was.
    const double nAntes = saldo("4300000001");
    ASSERT_TRUE(e.GrabaAsiento());
    EXPECT_EQ(saldo("4300000001"), nAntes);
    // Successful saves of a plain entry show no message at any point in the test.
    EXPECT_TRUE(oRec->aShown.isEmpty());
}

TEST_F(Asiento, ImportesSeGuardanAlCentimo)
{
    TAsientoContable o = cobro(100.005);
    ASSERT_TRUE(o.GrabaAsiento());
    // 100.005 is stored as 100.01 in the line and in the balance, the same half-up rounding that
    // validation uses.
    EXPECT_EQ(db().scalar("SELECT Importe FROM Apuntes WHERE Asiento = ? LIMIT 1", {o.nAsiento}).toDouble(), 100.01);
    EXPECT_EQ(saldo("5720000000"), 100.01);
}

// ---------------------------------------------------------------- the counter

TEST_F(Asiento, FalloTrasTomarNumeroDejaHuecoNuncaDuplicado)
{
    TScopedRecordingPresenter oRec;
    TAsientoContable o1 = cobro(10);
    ASSERT_TRUE(o1.GrabaAsiento());
    // A line the table refuses half-way through the next entry.
    db().run("CREATE TRIGGER TR_Falla BEFORE INSERT ON Apuntes WHEN NEW.Concepto = 'Falla' "
             "BEGIN SELECT RAISE(ABORT, 'linea rechazada'); END");
    TAsientoContable o2;
    o2.dFecha = kFecha;
    o2.aEtiquet = {"X"};
    o2.AddApunte("5720000000", "Bien", "D", 30);
    o2.AddApunte("4300000001", "Falla", "H", 30);
    EXPECT_FALSE(o2.GrabaAsiento());
    EXPECT_TRUE(o2.lError);
    // The number was already taken when the second line failed. The object keeps it and the
    // counter stays advanced, but the rollback removed its lines, its tag and its balance
    // movement, leaving only the first entry's 10.
    EXPECT_EQ(o2.nAsiento, o1.nAsiento + 1);
    EXPECT_EQ(contador(), o1.nAsiento + 1);  // the number stays used: a gap
    EXPECT_EQ(lineas(o2.nAsiento), 0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM ApuntesEtiquetas").toInt(), 0);
    EXPECT_EQ(saldo("5720000000"), 10.0);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cTitle, QStringLiteral("Grabar asiento contable"));
    EXPECT_TRUE(oRec->aShown[0].cText.contains(QStringLiteral("linea rechazada")));

    // The next new entry never takes that number; the failed one, saved
    // again, keeps its own.
    TAsientoContable o3 = cobro(5);
    ASSERT_TRUE(o3.GrabaAsiento());
    EXPECT_EQ(o3.nAsiento, o2.nAsiento + 1);
    db().run("DROP TRIGGER TR_Falla");
    ASSERT_TRUE(o2.GrabaAsiento());
    EXPECT_EQ(lineas(o2.nAsiento), 2);
    EXPECT_EQ(lineas(o3.nAsiento), 2);
    EXPECT_EQ(db().scalar("SELECT count(DISTINCT Asiento) FROM Apuntes").toInt(), 3);
}

TEST_F(Asiento, DentroDeLaTransaccionDelLlamante)
{
    const qint64 nAntes = contador();
    db().Begin();
    TAsientoContable o = cobro(50);
    // With false, the save runs inside the caller's transaction and does not commit. The caller's
    // rollback takes back both the counter and the lines.
    ASSERT_TRUE(o.GrabaAsiento(false));
    EXPECT_EQ(o.nAsiento, nAntes + 1);
    db().Rollback();
    EXPECT_EQ(contador(), nAntes);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM Apuntes").toInt(), 0);

    // A save that fails inside the caller's transaction gives its number
    // back with the caller's rollback, so the object does not keep it.
    TScopedRecordingPresenter oRec;
    db().run("CREATE TRIGGER TR_Falla BEFORE INSERT ON Apuntes BEGIN SELECT RAISE(ABORT, 'no'); END");
    db().Begin();
    TAsientoContable o2 = cobro(60);
    // The failed save leaves the transaction open for the caller. It clears its number because the
    // rollback returns it, so the next plain save takes nAntes + 1 again.
    EXPECT_FALSE(o2.GrabaAsiento(false));
    EXPECT_TRUE(db().inTransaction());  // the caller's to roll back
    db().Rollback();
    EXPECT_EQ(o2.nAsiento, 0);
    EXPECT_EQ(contador(), nAntes);
    db().run("DROP TRIGGER TR_Falla");
    ASSERT_TRUE(o2.GrabaAsiento());
    EXPECT_EQ(o2.nAsiento, nAntes + 1);
}

TEST_F(Asiento, SinNumeroNoSeEscribeNada)
{
    TScopedRecordingPresenter oRec;
    // Without a Config row, no number can be taken. The save fails before writing, with a message
    // of its own title.
    db().run("DELETE FROM Config");  // the counter has nowhere to move
    TAsientoContable o = cobro();
    EXPECT_FALSE(o.GrabaAsiento());
    EXPECT_TRUE(o.lError);
    EXPECT_EQ(o.nAsiento, 0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM Apuntes").toInt(), 0);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cTitle, QStringLiteral("Establecer siguiente asiento contable"));
}

// ---------------------------------------------------------------- entries that are not plain

TEST_F(Asiento, AsientoDeFacturaNoSeCargaNiSeReescribe)
{
    TScopedRecordingPresenter oRec;
    db().run("INSERT INTO Facturas (Asiento, Tipo, Fecha) VALUES (40, 'R', '2024-03-05')");
    db().run("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Concepto, Tipo, Importe, Iva) "
             "VALUES (40, '1', '2024-03-05', '4300000001', 'Fra', 'D', 121, 1)");
    // An entry that has a row in Facturas cannot be loaded as a plain entry: it gives an error and
    // no lines.
    TAsientoContable o(40);
    EXPECT_TRUE(o.lError);
    EXPECT_EQ(o.cError, QStringLiteral("Apunte contable con factura asociada, imposible editarlo directamente"));
    EXPECT_EQ(o.NumLineas(), 0);

    TAsientoContable p = cobro();
    p.nAsiento = 40;
    // Saving over an invoice's entry number fails and leaves the invoice's line, marked Iva 1, as
    // it was.
    EXPECT_FALSE(p.GrabaAsiento());
    EXPECT_EQ(db().scalar("SELECT Iva FROM Apuntes WHERE Asiento = 40").toInt(), 1);
    EXPECT_EQ(lineas(40), 1);

    // An entry number with no lines loads with the not-found message.
    TAsientoContable q(41);
    EXPECT_TRUE(q.lError);
    EXPECT_EQ(q.cError, QStringLiteral("No se econtro el asiento"));
}

TEST_F(Asiento, ConEfectosEnCarteraEsDeSoloLectura)
{
    TScopedRecordingPresenter oRec;
    TAsientoContable o = cobro();
    ASSERT_TRUE(o.GrabaAsiento());
    db().run("INSERT INTO Efectos (ApunteID, Asiento, Tipo, NewEstadoID, OldEstadoID) VALUES (?, ?, 1, 2, 0)",
             {o.Apunte(1).nId, o.nAsiento});
    TAsientoContable e(o.nAsiento);
    EXPECT_TRUE(e.lReadOnly);
    EXPECT_FALSE(e.GrabaAsiento());
    // The object that saved it learns it from the books as well.
    EXPECT_FALSE(o.GrabaAsiento());
    EXPECT_TRUE(o.cError.contains(QStringLiteral("Asiento de sólo lectura por tener efectos en cartera asociados")));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM Apuntes WHERE ID = ?", {o.Apunte(1).nId}).toInt(), 1);
}

// ---------------------------------------------------------------- withholding

class Retencion : public Asiento {
protected:
    // Sets the two withholding accounts in the configuration and adds supplier 5, reachable
    // through account 4100000001, with a 15 % rate.
    void SetUp() override
    {
        Asiento::SetUp();
        OSRV->oRSConfig()->setValue("CtaRetenRec", "4751000000");
        OSRV->oRSConfig()->setValue("CtaRetenEmi", "4730000000");
        db().run("INSERT INTO Terceros (Codigo, Nombre, Proveedor, CuentaProveedor, PorcentIrpf) "
                 "VALUES (5, 'Asesoría Pérez', 1, '4100000001', 15)");
    }
    // A professional's bill of 1000 with 160 withheld (the party's rate is 15 %).
    static TAsientoContable minuta()
    {
        TAsientoContable o;
        o.dFecha = kFecha;
        o.AddApunte("6230000000", "Minuta 3", "D", 1000);
        o.AddApunte("4751000000", "Minuta 3", "H", 160);
        o.AddApunte("4100000001", "Minuta 3", "H", 840);
        return o;
    }
    // Reads the entry's withholding record as type, date, party, base, percentage and quota. The
    // list is empty when there is no record.
    QVariantList registro(qint64 n)
    {
        return db().queryRow("SELECT Tipo, Fecha, Sujeto, BaseIrpf, PorIrpf, CuotaIrpf FROM Retenciones WHERE Asiento = ?", {n});
    }
};

TEST_F(Retencion, GuardaElPorcentajeRealYAvisaDeLaIncongruencia)
{
    TScopedRecordingPresenter oRec;
    TAsientoContable o = minuta();
    ASSERT_TRUE(o.GrabaAsiento());
    EXPECT_TRUE(o.lRetencion);
    const QVariantList r = registro(o.nAsiento);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r[0].toInt(), 1);
    EXPECT_EQ(r[1].toString(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(r[2].toInt(), 5);
    EXPECT_DOUBLE_EQ(r[3].toDouble(), 1000.0);
    // The stored percentage is the real one, 160 / 1000 × 100 = 16, not the party's 15. The party
    // (5) is found through its supplier account on the third line.
    EXPECT_DOUBLE_EQ(r[4].toDouble(), 16.0);
    EXPECT_DOUBLE_EQ(r[5].toDouble(), 160.0);
    // Every line of the entry is marked as part of a withholding.
    EXPECT_EQ(db().scalar("SELECT min(Retencion) FROM Apuntes WHERE Asiento = ?", {o.nAsiento}).toInt(), 1);

    const QString cEsperado = QStringLiteral(
        "Se ha realizado de forma automática el siguiente apunte de retenciones:\r\n\r\n(5) Asesoría Pérez\r\n"
        "Base retención: 1.000,00\r\nPorcentaje %: 16,00\r\nCuota retención: 160,00\r\n\r\n"
        "No obstante, se ha encontrado la siguiente incongruencia que debería revisar:\r\n\r\n"
        "Posible error en base y/o porcentaje de IRPF ya que el porcentaje no coincide con el del tercero. "
        "(Real: 16.00, Tercero: 15.00)");
    // Warned once, after the commit.
    ASSERT_EQ(oRec->aShown.size(), 1);
    // A mismatch makes the message an alert instead of information. The same text is left in
    // cWarningMsg.
    EXPECT_EQ(oRec->aShown[0].nKind, TVlmMsgRequest::Alert);
    EXPECT_EQ(oRec->aShown[0].cText, cEsperado);
    EXPECT_EQ(OSRV->cWarningMsg, cEsperado);
}

TEST_F(Retencion, ElRegistroSigueAlAsiento)
{
    TScopedRecordingPresenter oRec;
    TAsientoContable o = minuta();
    // The party's rate matches: only the summary, as information.
    db().run("UPDATE Terceros SET PorcentIrpf = 16 WHERE Codigo = 5");
    ASSERT_TRUE(o.GrabaAsiento());
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].nKind, TVlmMsgRequest::Info);
    EXPECT_TRUE(oRec->aShown[0].cText.endsWith(QStringLiteral("Cuota retención: 160,00")));

    // Six lines: the record is left alone.
    TAsientoContable e(o.nAsiento);
    e.AddApunte("5720000000", "Pago", "D", 1);
    e.AddApunte("5720000000", "Pago", "H", 1);
    e.AddApunte("5720000000", "Pago", "D", 1);
    e.SetApunte(1, [&] { auto a = e.Apunte(1); a.nImporte = 161; return a; }());
    ASSERT_TRUE(e.GrabaAsiento()) << e.cError.toStdString();
    EXPECT_DOUBLE_EQ(registro(o.nAsiento).value(5).toDouble(), 160.0);

    // Back to three lines with the withholding on the debit side: no party,
    // the record goes and the user is told.
    oRec->aShown.clear();
    TAsientoContable f;
    f.nAsiento = o.nAsiento;  // not loaded: the books say it has a record
    f.dFecha = kFecha;
    // With the withholding on the debit side, no party line is found. The earlier record is
    // deleted, the lines lose their mark, and one message says why.
    f.AddApunte("4751000000", "Minuta 3", "D", 160);
    f.AddApunte("6230000000", "Minuta 3", "H", 100);
    f.AddApunte("4100000001", "Minuta 3", "H", 60);
    ASSERT_TRUE(f.GrabaAsiento());
    EXPECT_TRUE(registro(o.nAsiento).isEmpty());
    EXPECT_FALSE(f.lRetencion);
    EXPECT_EQ(db().scalar("SELECT max(Retencion) FROM Apuntes WHERE Asiento = ?", {o.nAsiento}).toInt(), 0);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText,
              QStringLiteral("No se pudo hacer el asiento de retenciones por no encontrarse el tercero en el apunte"));
}

// A payroll: the withholding has no party in the entry, and the user is told
// once. Paying the tax office what was withheld is no withholding: nothing.
TEST_F(Retencion, LaNominaAvisaUnaVezYElPagoDeRetencionesNada)
{
    const struct {
        const char* cCaso;
        std::vector<std::tuple<const char*, const char*, double>> aLineas;
        qsizetype nMensajes;
    } aCasos[] = {
        {"nómina", {{"6400000000", "D", 2000}, {"4751000000", "H", 300}, {"4760000000", "H", 130}, {"4650000000", "H", 1570}}, 1},
        {"pago del 111", {{"4751000000", "D", 300}, {"5720000000", "H", 300}}, 0},
    };
    // The payroll accounts are added so that validation lets the entry through.
    for (const char* c : {"6400000000", "4760000000", "4650000000"})
        db().run("INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES (?, 'Nómina', 'D')", {c});
    for (const auto& c : aCasos) {
        TScopedRecordingPresenter oRec;
        TAsientoContable o;
        o.dFecha = kFecha;
        for (const auto& [cCuenta, cLado, nImporte] : c.aLineas)
            o.AddApunte(cCuenta, c.cCaso, cLado, nImporte);
        ASSERT_TRUE(o.GrabaAsiento()) << c.cCaso << ": " << o.cError.toStdString();
        // The payroll credits the withholding account with no supplier line, so one message
        // appears. The payment debits the withholding account against the bank and shows nothing.
        ASSERT_EQ(oRec->aShown.size(), c.nMensajes) << c.cCaso;
        if (c.nMensajes)
            EXPECT_EQ(oRec->aShown[0].cText,
                      QStringLiteral("No se pudo hacer el asiento de retenciones por no encontrarse el tercero en el apunte"));
        EXPECT_FALSE(o.lRetencion) << c.cCaso;
    }
}

// With no expense line, the base is worked back from the quota and the party's rate: 150 / 15 ×
// 100 = 1000 at 15 %. The message ends by saying that the base was not found.
TEST_F(Retencion, SinLineaDeBaseLaDeduceDelPorcentaje)
{
    TScopedRecordingPresenter oRec;
    TAsientoContable o;
    o.dFecha = kFecha;
    o.AddApunte("5720000000", "Pago", "D", 1000);
    o.AddApunte("4751000000", "Pago", "H", 150);
    o.AddApunte("4100000001", "Pago", "H", 850);
    ASSERT_TRUE(o.GrabaAsiento());
    const QVariantList r = registro(o.nAsiento);
    EXPECT_DOUBLE_EQ(r.value(3).toDouble(), 1000.0);
    EXPECT_DOUBLE_EQ(r.value(4).toDouble(), 15.0);
    ASSERT_FALSE(oRec->aShown.isEmpty());
    EXPECT_TRUE(oRec->aShown[0].cText.endsWith(QStringLiteral("No se encontró la base de la retención en el apunte.")));
}

TEST_F(Retencion, SinComprobacionNoToca)
{
    TAsientoContable o = minuta();
    // With the check turned off, the same bill writes no withholding record at all.
    o.lCheckReten = false;
    ASSERT_TRUE(o.GrabaAsiento());
    EXPECT_TRUE(registro(o.nAsiento).isEmpty());
}

TEST_F(Retencion, BorrarElAsientoLoDevuelveTodo)
{
    TScopedRecordingPresenter oRec;
    TAsientoContable o = minuta();
    o.aEtiquet = {"Minutas"};
    ASSERT_TRUE(o.GrabaAsiento());
    ASSERT_FALSE(registro(o.nAsiento).isEmpty());
    // BorraAsiento removes the lines, the withholding record, the tags and the balances, so
    // loading the number afterwards fails.
    ASSERT_TRUE(OSRV->BorraAsiento(o.nAsiento));
    EXPECT_EQ(lineas(o.nAsiento), 0);
    EXPECT_TRUE(registro(o.nAsiento).isEmpty());
    EXPECT_EQ(db().scalar("SELECT count(*) FROM ApuntesEtiquetas").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM Saldos").toInt(), 0);
    TAsientoContable e(o.nAsiento);
    EXPECT_TRUE(e.lError);
}

// ---------------------------------------------------------------- cash basis

TEST_F(Asiento, PagoDeFacturaDeCriterioDeCaja)
{
    const qint64 nIva = db().scalar("SELECT Codigo FROM TiposIva WHERE Tipo = 2 AND Iva = 21 LIMIT 1").toLongLong();
    ASSERT_NE(nIva, 0);
    db().run("INSERT INTO Facturas (Asiento, Tipo, Fecha, Sujeto, CtaSujeto, CodIva1, Base1, Iva1, FPagoID, CriterioCaja) "
             "VALUES (70, 'R', '2024-02-01', 1, '4300000001', ?, 100, 21, 1, 1)",
             {nIva});
    TAsientoContable o = cobro(60.5);
    auto a = o.Apunte(1);
    // The customer line names invoice 70 and a bank account. Paying 60.5 of 121 is half the
    // invoice, so the cash-basis row records a base of 50 and VAT of 10.5 on the entry's date.
    a.nConcilID = 70;
    a.cCtaBanco = "ES0012345678";
    o.SetApunte(1, a);
    ASSERT_TRUE(o.GrabaAsiento());
    auto filas = [&] {
        return db().queryArray("SELECT AsientoFac, AsientoPag, CodIvaID, CuentaBancaria, FecPago, BasePago, IvaPago "
                               "FROM CriterioCaja ORDER BY CriterioCajaID");
    };
    QList<QVariantList> r = filas();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0][0].toInt(), 70);
    EXPECT_EQ(r[0][1].toLongLong(), o.nAsiento);
    EXPECT_EQ(r[0][3].toString(), QStringLiteral("ES0012345678"));
    EXPECT_EQ(r[0][4].toString(), QStringLiteral("2024-03-05"));
    EXPECT_DOUBLE_EQ(r[0][5].toDouble(), 50.0);
    EXPECT_DOUBLE_EQ(r[0][6].toDouble(), 10.5);
    // Every line of the paying entry is marked as cash basis.
    EXPECT_EQ(db().scalar("SELECT min(CriterioCaja) FROM Apuntes WHERE Asiento = ?", {o.nAsiento}).toInt(), 1);

    // Loaded and saved again for the full amount: the line no longer carries
    // the invoice, which is found again through the party's account.
    TAsientoContable e(o.nAsiento);
    for (int i = 0; i < 2; ++i)
        e.SetApunte(i, [&] { auto x = e.Apunte(i); x.nImporte = 121; return x; }());
    // Paying the full 121 updates the same single row to 100/21 instead of adding a second one,
    // and the bank account is kept.
    ASSERT_TRUE(e.GrabaAsiento());
    r = filas();
    ASSERT_EQ(r.size(), 1);
    EXPECT_DOUBLE_EQ(r[0][5].toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(r[0][6].toDouble(), 21.0);
    EXPECT_EQ(r[0][3].toString(), QStringLiteral("ES0012345678"));

    // An invoice's own entry records nothing.
    TAsientoContable f = cobro(10);
    f.lIva = true;
    // The line still names invoice 70, but an entry flagged lIva records no payment, so the count
    // stays at one.
    a.nImporte = 10;
    f.SetApunte(1, a);
    ASSERT_TRUE(f.GrabaAsiento());
    EXPECT_EQ(filas().size(), 1);
}

TEST_F(Asiento, PagoCompletoDeTresLineasDeclaraTodoElIva)
{
    const qint64 nIva = db().scalar("SELECT Codigo FROM TiposIva WHERE Tipo = 2 AND Iva = 21 LIMIT 1").toLongLong();
    db().run("INSERT INTO Facturas (Asiento, Tipo, Fecha, Sujeto, CtaSujeto, CodIva1, Base1, Iva1, CodIva2, Base2, Iva2, "
             "CodIva3, Base3, Iva3, FPagoID, CriterioCaja) VALUES (71, 'R', '2024-02-01', 1, '4300000001', "
             "?, 100, 21, ?, 100, 21, ?, 100, 21, 1, 1)",
             {nIva, nIva, nIva});
    // A full payment of 363 covers all three VAT lines of 100 + 21. It writes one row per line,
    // summing 300 and 63.
    TAsientoContable o = cobro(363);
    auto a = o.Apunte(1);
    a.nConcilID = 71;
    o.SetApunte(1, a);
    ASSERT_TRUE(o.GrabaAsiento());
    EXPECT_DOUBLE_EQ(db().scalar("SELECT round(sum(BasePago), 2) FROM CriterioCaja").toDouble(), 300.0);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT round(sum(IvaPago), 2) FROM CriterioCaja").toDouble(), 63.0);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM CriterioCaja").toInt(), 3);
}

// ---------------------------------------------------------------- tags, copies, reconciliation

TEST_F(Asiento, EtiquetasSolas)
{
    TAsientoContable o = cobro();
    ASSERT_TRUE(o.GrabaAsiento());
    o.aEtiquet = {"Una", "Dos", "Tres"};
    // GrabaEtiquetas rewrites only the tags of a saved entry. It sets the Etiquetas count to 3 on
    // every line, and loading returns the tags in order.
    ASSERT_TRUE(o.GrabaEtiquetas());
    EXPECT_EQ(db().scalar("SELECT count(*) FROM ApuntesEtiquetas WHERE Asiento = ?", {o.nAsiento}).toInt(), 3);
    EXPECT_EQ(db().scalar("SELECT min(Etiquetas) FROM Apuntes WHERE Asiento = ?", {o.nAsiento}).toInt(), 3);
    TAsientoContable e(o.nAsiento);
    EXPECT_EQ(e.aEtiquet, (QStringList{"Una", "Dos", "Tres"}));
}

TEST_F(Asiento, CopiaIndependiente)
{
    TAsientoContable o = cobro();
    o.aEtiquet = {"A"};
    o.cDiario = "3";
    // Clone copies the lines and tags, so changes to the copy leave the original's 121 and single
    // tag alone.
    TAsientoContable c = o.Clone();
    c.SetApunte(0, [&] { auto a = c.Apunte(0); a.nImporte = 1; return a; }());
    c.aEtiquet << "B";
    EXPECT_DOUBLE_EQ(o.Apunte(0).nImporte, 121.0);
    EXPECT_EQ(o.aEtiquet.size(), 1);
    EXPECT_EQ(c.cDiario, QStringLiteral("3"));
    EXPECT_EQ(c.NumLineas(), 2);
    TAsientoContable m = std::move(c);
    EXPECT_EQ(m.NumLineas(), 2);
    // A moved-from entry is left empty and can still take new lines.
    EXPECT_EQ(c.NumLineas(), 0);  // what is left behind is an empty entry, not a broken one
    c.AddApunte("5720000000", "x", "D", 1);
    EXPECT_EQ(c.NumLineas(), 1);

    // A grid's dataset bound to the entry edits the lines the save writes.
    auto oGrid = std::make_shared<vsql::MemDataset>();
    o.SetDataset(oGrid);
    EXPECT_EQ(oGrid->rowCount(), 2);
    // After SetDataset, the grid's rows are the entry's lines, so amounts edited in the grid are
    // what the save writes. Init empties the grid but keeps it bound.
    oGrid->setValue(0, "IMPORTE", 130);
    oGrid->setValue(1, "IMPORTE", 130);
    ASSERT_TRUE(o.GrabaAsiento());
    EXPECT_EQ(saldo("5720000000"), 130.0);
    o.Init();
    EXPECT_EQ(oGrid->rowCount(), 0);
    EXPECT_EQ(o.GetDataset(), oGrid);
}

TEST_F(Asiento, ActualizaNombresYSaldosDeLasCuentas)
{
    TAsientoContable f = cobro(40);
    ASSERT_TRUE(f.GrabaAsiento());
    TAsientoContable o;
    o.AddApunte("4300000001", "x", "D", 1);
    o.AddApunte("47", "x", "H", 1);  // several accounts begin with it: left as it is
    o.ActualizaCuentas();
    EXPECT_EQ(o.Apunte(0).cNombre, QStringLiteral("Cliente Uno"));
    // The customer's balance is -40, the credit of the receipt saved above.
    EXPECT_DOUBLE_EQ(o.Apunte(0).nSaldo, -40.0);
    EXPECT_TRUE(o.Apunte(1).cNombre.isEmpty());
    EXPECT_EQ(o.Apunte(1).cCuenta, QStringLiteral("47"));
}

TEST_F(Asiento, PunteaUnaLineaAbierta)
{
    TAsientoContable f1 = cobro(75);
    ASSERT_TRUE(f1.GrabaAsiento());
    const qint64 nIdBanco = f1.Apunte(0).nId;

    TAsientoContable o;
    o.dFecha = QDate(2024, 3, 20);
    QString cCuenta = "572", cMsg;
    // The short code "572" is widened in place to the single account it matches. The one open 75
    // debit line is found and its id is queued in aPunteos.
    ASSERT_TRUE(o.Puntea(cCuenta, 75, "D", QDate(), cMsg));
    EXPECT_EQ(cCuenta, QStringLiteral("5720000000"));
    EXPECT_EQ(o.aPunteos, (QList<qint64>{nIdBanco}));
    o.AddApunte("6260000000", "Comisión", "D", 1);
    o.AddApunte("5720000000", "Comisión", "H", 1);
    ASSERT_TRUE(o.GrabaAsiento());
    // The queued line is marked when the entry is saved, with the entry's date as its payment
    // date.
    EXPECT_EQ(db().queryRow("SELECT Punteo, FecPago FROM Apuntes WHERE ID = ?", {nIdBanco}),
              (QVariantList{1, QStringLiteral("2024-03-20")}));

    // Two open lines of the same amount: only the assisted road resolves them.
    TAsientoContable f2 = cobro(80), f3 = cobro(80);
    ASSERT_TRUE(f2.GrabaAsiento());
    ASSERT_TRUE(f3.GrabaAsiento());
    TAsientoContable p;
    cCuenta = "572";
    // Two open lines of 80 are ambiguous. Without the assisted flag, the call fails with a message
    // telling the user to use it.
    EXPECT_FALSE(p.Puntea(cCuenta, 80, "D", QDate(), cMsg));
    EXPECT_EQ(cMsg, QStringLiteral("ERROR: Más de un registro disponible. Realice la conciliación de forma asistida."));
    cMsg.clear();
    // The chooser receives the candidates and returns an index. -1 leaves the ambiguity
    // unresolved, while size − 1 picks the last line.
    EXPECT_FALSE(p.Puntea(cCuenta, 80, "D", QDate(), cMsg, true, [](const auto&) { return -1; }));
    EXPECT_EQ(cMsg, QStringLiteral("ERROR: No se resolvió la ambigüedad de la operación."));
    ASSERT_TRUE(p.Puntea(cCuenta, 80, "D", QDate(), cMsg, true, [](const auto& a) { return int(a.size()) - 1; }));
    EXPECT_EQ(p.aPunteos.size(), 1);
    cMsg = "sin tocar";
    // When no line matches the amount, the call fails without touching cMsg.
    EXPECT_FALSE(p.Puntea(cCuenta, 999, "D", QDate(), cMsg));
    EXPECT_EQ(cMsg, QStringLiteral("sin tocar"));
}

} // namespace

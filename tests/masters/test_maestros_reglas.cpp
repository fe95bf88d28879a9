// The master-data rules without windows: the due-date rule, the account,
// VAT-type, payment-method, journal, concept and tag checks and guards, the
// tag rename in one transaction and the copy of a table to the defaults.
#include <gtest/gtest.h>

#include "masters/core/ReglasMaestros.h"
#include "masters/core/ReglasTiposIva.h"
#include "masters/core/Vencimientos.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "tests/support/TTestCompany.h"

namespace {

using namespace ReglasMaestros;

void factura(qint64 nAsiento, int nIva1, int nIva2, int nIva3, int nFPago)
{
    OSRV->GetDSEmpresa()->run(QStringLiteral("INSERT INTO Facturas (Asiento, Tipo, Fecha, CodIva1, CodIva2, CodIva3, FPagoID) "
                                             "VALUES (?, 'R', '2024-03-01', ?, ?, ?, ?)"),
                              {nAsiento, nIva1, nIva2, nIva3, nFPago});
}

}  // namespace

// ---------------------------------------------------------------- due dates

TEST(Vencimientos, TableOfMethods)
{
    // Every expected date in the table is counted from this one issue date, so each row lists only
    // day offsets.
    const QDate d(2024, 1, 15);
    // Each row gives the total and the down payment as a percentage of the total: 20 on 100 gives
    // 20 in cash, and 33 on 10 gives 3.3. It then gives the instalment count, the days to the
    // first instalment and between instalments, the expected cash part, the three instalment
    // amounts and their day offsets.
    const struct {
        double nTotal;
        double nEntrada;
        int nVtos, nDesp, nInterv;
        double nContado;
        std::array<double, 3> aImp;
        std::array<int, 3> aDias;  // days after d; -1 no date
    } aCasos[] = {
        {100, 0, 3, 30, 30, 0, {33.34, 33.34, 33.32}, {30, 60, 90}},
        {100, 100, 3, 30, 30, 100, {0, 0, 0}, {-1, -1, -1}},
        {100, 20, 1, 0, 0, 20, {80, 0, 0}, {0, -1, -1}},
        // Four instalments share the rest among the three slots: nothing is lost.
        {100, 0, 4, 30, 30, 0, {33.34, 33.34, 33.32}, {30, 60, 90}},
        {1000, 0, 9, 10, 15, 0, {333.34, 333.34, 333.32}, {10, 25, 40}},
        // A credit note falls due like an invoice, in negative amounts.
        {-100, 0, 3, 30, 30, 0, {-33.34, -33.34, -33.32}, {30, 60, 90}},
        {-121, 0, 1, 0, 0, 0, {-121, 0, 0}, {0, -1, -1}},
        {-10, 33, 2, 0, 30, -3.3, {-3.35, -3.35, 0}, {0, 30, -1}},
        {-100, 100, 3, 30, 30, -100, {0, 0, 0}, {-1, -1, -1}},
        {0, 0, 2, 30, 30, 0, {0, 0, 0}, {-1, -1, -1}},
        {100, 0, 2, 30, 30, 0, {50, 50, 0}, {30, 60, -1}},
        {10, 33, 2, 0, 30, 3.3, {3.35, 3.35, 0}, {0, 30, -1}},
        {0.05, 0, 3, 30, 30, 0, {0.02, 0.02, 0.01}, {30, 60, 90}},
        {250.5, 0, 0, 30, 30, 0, {0, 0, 0}, {-1, -1, -1}},
    };
    // The expected amounts show the rounding. 100 in three gives 33.34 twice, each share rounded
    // up to the cent, and the last slot takes the rest, 100 - 66.68 = 33.32. Negative totals
    // mirror this away from zero, and 0.05 splits as 0.02, 0.02, 0.01.
    for (const auto& c : aCasos) {
        // The plan is built straight from the row, with the down-payment percentage last, so no
        // payment-method record is read here.
        TPlazosPago p{c.nVtos, c.nDesp, c.nInterv, c.nEntrada};
        const TVencimientos v = CalculaVencimientos(p, c.nTotal, d);
        // The label joins total, down payment and count, so a failing row can be told apart in the
        // output.
        const QString cCaso = QStringLiteral("%1/%2/%3").arg(c.nTotal).arg(c.nEntrada).arg(c.nVtos);
        EXPECT_DOUBLE_EQ(v.nContado, c.nContado) << cCaso.toStdString();
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(v.aImportes[i], c.aImp[i]) << cCaso.toStdString() << " slot " << i;
            // A slot with no instalment must hold a null QDate. That is the case for every slot
            // when the total is 0, the down payment is 100 or the count is 0.
            EXPECT_EQ(v.aFechas[i], c.aDias[i] < 0 ? QDate() : d.addDays(c.aDias[i])) << cCaso.toStdString() << " slot " << i;
        }
    }
}

TEST(Vencimientos, FromTheMethodRecordAndWithoutOne)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    // The shipped "Recibo 30-60-90 días".
    const TVencimientos v = CalculaVencimientos(OSRV->GetFormaDePagoInfo(11), 1210, QDate(2024, 5, 31));
    // With method 11 nothing goes to cash, so all of 1210 is spread. Only the sum is checked here;
    // the split itself is left to the table above.
    EXPECT_DOUBLE_EQ(v.nContado, 0);
    EXPECT_DOUBLE_EQ(v.aImportes[0] + v.aImportes[1] + v.aImportes[2], 1210);
    // 31 May plus 30 days is 30 June, and plus 90 days is 29 August, so the offsets run in days
    // from the issue date.
    EXPECT_EQ(v.aFechas[0], QDate(2024, 6, 30));
    EXPECT_EQ(v.aFechas[2], QDate(2024, 8, 29));
    // Code 999 has no method record. The result sends the whole amount to cash, rounded to the
    // cent (50.004 gives 50), and leaves the instalment dates null.
    const TVencimientos s = CalculaVencimientos(OSRV->GetFormaDePagoInfo(999), 50.004, QDate(2024, 5, 31));
    EXPECT_DOUBLE_EQ(s.nContado, 50);
    EXPECT_FALSE(s.aFechas[0].isValid());
}

// ---------------------------------------------------------------- accounts

TEST(ReglasCuentas, CodesChecksAndDeleteGuards)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    // Both results are ten digits long, the length CompruebaCodigoCuenta demands below. The spaces
    // and signs in the second input do not reach the result.
    EXPECT_EQ(NormalizaCuenta(QStringLiteral("43011")), QStringLiteral("4301000001"));
    EXPECT_EQ(NormalizaCuenta(QStringLiteral(" +43.5-")), QStringLiteral("4300000005"));
    // This row makes the duplicate case below fail, and it is also the account whose delete guards
    // are tested further down.
    oCo.db().run(QStringLiteral("INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('4300000001', 'Cliente', 'D')"));
    const struct {
        const char* cCodigo;
        const char* cMensaje;
    } aCasos[] = {
        {"4301000001", ""},
        {"4300000001", "Ya existe una cuenta con dicho código"},
        {"9990000001", "No se encontró la cuenta de agrupación 999"},
        {"43", "El código de una cuenta contable ha de tener 10 dígitos"},
        {"", "No puede dejar el campo 'Código' en blanco"},
    };
    for (const auto& c : aCasos) {
        const TAviso o = CompruebaCodigoCuenta(QString::fromUtf8(c.cCodigo));
        EXPECT_EQ(o.cMensaje, QString::fromUtf8(c.cMensaje)) << c.cCodigo;
        // On each failing row the field reported is CODIGO, and on the accepted row it stays
        // empty.
        EXPECT_EQ(o.cCampo, o.ok() ? QString() : QStringLiteral("CODIGO"));
    }

    // The account exists but has no entries yet, so it may go; one posted entry on it is enough to
    // change the answer.
    EXPECT_TRUE(MotivoNoBorrarCuenta(QStringLiteral("4300000001")).isEmpty());
    oCo.db().run(QStringLiteral("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Tipo, Importe) "
                                "VALUES (1, '1', '2024-01-02', '4300000001', 'D', 10)"));
    EXPECT_EQ(MotivoNoBorrarCuenta(QStringLiteral("4300000001")), QStringLiteral("Cuenta con movimientos. No se puede borrar."));

    // A three-digit heading over accounts stays; deeper headings may go.
    EXPECT_EQ(MotivoNoBorrarCtaAgrup(QStringLiteral("430")),
              QStringLiteral("Existen cuentas contables en dicha cuenta de agrupación, imposible borrarla."));
    // Only the heading 430 matches the existing account 4300000001, so 4300, 43 and 431 are all
    // free to delete here.
    EXPECT_TRUE(MotivoNoBorrarCtaAgrup(QStringLiteral("4300")).isEmpty());
    EXPECT_TRUE(MotivoNoBorrarCtaAgrup(QStringLiteral("43")).isEmpty());
    EXPECT_TRUE(MotivoNoBorrarCtaAgrup(QStringLiteral("431")).isEmpty());

    // The checks come in order: blank code first, then a duplicate code, then a blank name
    // reported on NOMBRE, since 4308 is free but unnamed.
    EXPECT_EQ(CompruebaCtaAgrup(true, QString(), QStringLiteral("x")).cMensaje,
              QStringLiteral("No puede dejar el campo 'Código' en blanco"));
    EXPECT_EQ(CompruebaCtaAgrup(true, QStringLiteral("430"), QStringLiteral("x")).cMensaje,
              QStringLiteral("Ya existe una cuenta con dicho código"));
    EXPECT_EQ(CompruebaCtaAgrup(true, QStringLiteral("4308"), QString()).cCampo, QStringLiteral("NOMBRE"));
    // With false as the first argument the existing code 430 passes, so the duplicate check only
    // applies when that argument is true.
    EXPECT_TRUE(CompruebaCtaAgrup(false, QStringLiteral("430"), QStringLiteral("Clientes")).ok());
}

// ---------------------------------------------------------------- VAT types

TEST(ReglasTiposIva, StateOfTheControls)
{
    using namespace ReglasTiposIva;
    // Received, deductible, self-charged: the account is live.
    TControles c = SetAutoRep({1, 21, true, true, 0});
    // Every flag for the received side is on here, while the zero-quota and on-line options stay
    // off.
    EXPECT_TRUE(c.lSoportado && c.lAutoRep && c.lAutoRepMarcado && c.lCuentaAuto && c.lRecargo);
    EXPECT_FALSE(c.lCuotaCero || c.lOnLine);
    // Not deductible: "Autorepercutido:" unticked and disabled.
    c = SetAutoRep({1, 21, false, true, 0});
    EXPECT_FALSE(c.lAutoRep || c.lAutoRepMarcado || c.lCuentaAuto);
    // Issued at 0 %: the zero-quota options, no surcharge; key 5 opens the on-line memo.
    c = SetAutoRep({2, 0, true, false, 5});
    // Only rate 0 on an issued type turns on the zero-quota options, and at rate 0 the surcharge
    // is off.
    EXPECT_TRUE(c.lCuotaCero && c.lOnLine);
    EXPECT_FALSE(c.lSoportado || c.lRecargo);
    // The same issued type at 21 % loses the zero-quota options and gets the surcharge back, so
    // the rate alone switches between the two groups.
    c = SetAutoRep({2, 21, true, false, 0});
    EXPECT_FALSE(c.lCuotaCero || c.lOnLine);
    EXPECT_TRUE(c.lRecargo);
}

TEST(ReglasTiposIva, AcceptChecksInTheirOrder)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    using namespace ReglasTiposIva;
    // kCta is the VAT account that the valid rows reuse; codes such as 4779999999 and 4770009999
    // are rejected as invalid accounts.
    const QString kCta = QStringLiteral("4770002100");
    // Each row holds the input to Acepta and the message and field it must report. In the first
    // row the zero-quota type is reported before anything about the surcharge, so the zero-quota
    // checks come first.
    const struct {
        TDatos d;
        const char* cMensaje;
        const char* cCampo;
    } aCasos[] = {
        {{2, 0, 5.2, QString(), kCta, 0, QString()}, "Debe seleccionar el tipo para cuota cero", "SIIREPCUOTACEROTIPO"},
        {{2, 0, 0, QString(), QString(), 2, QString()}, "Debe seleccionar el la clave de SII para cuota cero",
         "SIIREPCUOTACEROCLAVE"},
        {{2, 0, 0, QString(), QString(), 2, QStringLiteral("E2")}, "", ""},
        {{1, 0, 0, QString(), QString(), 0, QString()}, "", ""},
        {{2, 21, 0, QString(), QString(), 2, QStringLiteral("E1")}, "Cuenta contable inválida", "CUENTAIVA"},
        {{2, 21, 0, QStringLiteral("4779999999"), QString(), 0, QString()}, "Cuenta contable inválida", "CUENTAIVA"},
        {{2, 21, 5.2, kCta, QStringLiteral("4770009999"), 0, QString()}, "Cuenta contable inválida", "CUENTAREC"},
        {{2, 21, 5.2, kCta, QStringLiteral("4770000520"), 0, QString()}, "", ""},
        // Not deductible: the quota goes to the expense, no VAT account needed;
        // one typed must still exist.
        {{1, 21, 0, QString(), QString(), 0, QString(), false}, "", ""},
        {{1, 21, 0, QStringLiteral("4729999999"), QString(), 0, QString(), false}, "Cuenta contable inválida", "CUENTAIVA"},
        {{1, 21, 0, QString(), QString(), 0, QString(), true}, "Cuenta contable inválida", "CUENTAIVA"},
    };
    for (const auto& c : aCasos) {
        // Acepta may clear fields of its argument, so each row is copied first and the constant
        // table stays as written.
        TDatos d = c.d;
        const TAviso o = Acepta(d);
        EXPECT_EQ(o.cMensaje, QString::fromUtf8(c.cMensaje)) << c.cMensaje;
        EXPECT_EQ(o.cCampo, QString::fromUtf8(c.cCampo)) << c.cMensaje;
    }
    // Rate 0 clears the surcharge and its account; a rate clears the zero-quota options.
    TDatos d{1, 0, 5.2, QString(), QStringLiteral("4770000520"), 0, QString()};
    // Rate 0 with a surcharge of 5.2 and a surcharge account still passes, and Acepta then empties
    // both instead of rejecting them.
    EXPECT_TRUE(Acepta(d).ok());
    EXPECT_EQ(d.nRecargo, 0);
    EXPECT_TRUE(d.cCuentaRec.isEmpty());
    // Rate 21 with zero-quota type 2 and key E1 also passes, and both options are cleared on the
    // way.
    d = {2, 21, 0, kCta, QString(), 2, QStringLiteral("E1")};
    EXPECT_TRUE(Acepta(d).ok());
    EXPECT_EQ(d.nCuotaCeroTipo, 0);
    EXPECT_TRUE(d.cSiiClave.isEmpty());

    // 0 is refused, 21 already exists and 98 is free.
    EXPECT_EQ(CompruebaCodigo(0).cMensaje, QStringLiteral("El código ha se ser un número mayor de 0"));
    EXPECT_EQ(CompruebaCodigo(21).cMensaje, QStringLiteral("Ya existe un tipo de IVA con ese código"));
    EXPECT_TRUE(CompruebaCodigo(98).ok());
}

TEST(ReglasTiposIva, DisuseAndUseByInvoices)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    // Collects the first column of each row ArrayTiposIva returns for "R", so each call reads the
    // table as it stands at that moment.
    auto codigos = [] {
        QList<int> a;
        for (const QVariantList& r : OSRV->ArrayTiposIva(QStringLiteral("R")))
            a << r.value(0).toInt();
        return a;
    };
    ASSERT_TRUE(codigos().contains(22));
    // Setting StandBy removes code 22 from that list without deleting its row.
    oCo.db().run(QStringLiteral("UPDATE TiposIva SET StandBy = 1 WHERE Codigo = 22"));
    EXPECT_FALSE(codigos().contains(22));

    EXPECT_TRUE(ReglasTiposIva::MotivoNoBorrar(23).isEmpty());
    // Invoice 7 holds 21 in its first VAT column and 23 in its third, so the guard reads the third
    // column as well; 24 is on no invoice and stays free.
    factura(7, 21, 0, 23, 0);
    EXPECT_EQ(ReglasTiposIva::MotivoNoBorrar(23), QStringLiteral("Existen facturas utilizando ese tipo de iva, imposible borrarlo."));
    // Code 21 is blocked through the first VAT column of the same invoice.
    EXPECT_FALSE(ReglasTiposIva::MotivoNoBorrar(21).isEmpty());
    EXPECT_TRUE(ReglasTiposIva::MotivoNoBorrar(24).isEmpty());
}

// ---------------------------------------------------------------- payment methods

TEST(ReglasFormasDePago, ChecksAndInvoiceGuard)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    // With true, "1" is a duplicate and "0" is refused. The instalment count is reported on
    // VENCIMIENTOS, where 4 fails and 3 passes.
    EXPECT_EQ(CompruebaFormaDePago(true, QStringLiteral("1"), QStringLiteral("x"), 1).cMensaje,
              QStringLiteral("Código existente, seleccione otro"));
    EXPECT_EQ(CompruebaFormaDePago(true, QStringLiteral("0"), QStringLiteral("x"), 1).cMensaje, QStringLiteral("Código inválido"));
    // This limit of three matches the three slots of TVencimientos; CalculaVencimientos itself
    // takes 4 and still fills only three.
    EXPECT_EQ(CompruebaFormaDePago(true, QStringLiteral("77"), QStringLiteral("x"), 4).cCampo, QStringLiteral("VENCIMIENTOS"));
    EXPECT_TRUE(CompruebaFormaDePago(true, QStringLiteral("77"), QStringLiteral("x"), 3).ok());
    // With false, the existing code 1 and a count of 0 pass.
    EXPECT_TRUE(CompruebaFormaDePago(false, QStringLiteral("1"), QStringLiteral("Contado"), 0).ok());

    // The guard reads FPagoID, which factura writes from its last argument.
    EXPECT_TRUE(MotivoNoBorrarFormaDePago(12).isEmpty());
    factura(8, 21, 0, 0, 12);
    EXPECT_EQ(MotivoNoBorrarFormaDePago(12), QStringLiteral("Existen facturas utilizando esa forma de pago, imposible borrarla."));
}

// ---------------------------------------------------------------- journals, concepts, tags

TEST(ReglasDiarios, CodesConceptsAndTagNames)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    // Journal codes are upper-cased. R counts as a system journal and 1 does not, even though 1
    // already exists.
    EXPECT_EQ(NormalizaDiario(QStringLiteral("a")), QStringLiteral("A"));
    EXPECT_EQ(CompruebaDiario(true, QString()).cMensaje, QStringLiteral("Código inválido"));
    EXPECT_EQ(CompruebaDiario(true, QStringLiteral("1")).cMensaje, QStringLiteral("Código existente, seleccione otro"));
    EXPECT_TRUE(CompruebaDiario(true, QStringLiteral("x")).ok());
    EXPECT_TRUE(EsDiarioSistema(QStringLiteral("R")));
    EXPECT_FALSE(EsDiarioSistema(QStringLiteral("1")));

    // CodigoConcepto accepts one or two digits and returns 0 for anything else, including empty
    // text, letters or three digits. So 0 is also the invalid result, and "00" reads the same as
    // bad input.
    const struct {
        const char* cTexto;
        int nCodigo;
    } aConceptos[] = {{"5", 5}, {"05", 5}, {"00", 0}, {"0", 0}, {"99", 99}, {"", 0}, {"1a", 0}, {"123", 0}};
    for (const auto& c : aConceptos)
        EXPECT_EQ(CodigoConcepto(QString::fromUtf8(c.cTexto)), c.nCodigo) << c.cTexto;
    // TextoConcepto pads back to two digits, so 5 turns into 05, and the check below reports "1"
    // as a duplicate.
    EXPECT_EQ(TextoConcepto(5), QStringLiteral("05"));
    EXPECT_EQ(CompruebaConcepto(true, QStringLiteral("00")).cMensaje, QStringLiteral("Código inválido"));
    EXPECT_EQ(CompruebaConcepto(true, QStringLiteral("1")).cMensaje, QStringLiteral("Código existente, seleccione otro"));
    EXPECT_TRUE(CompruebaConcepto(true, QStringLiteral("55")).ok());
    // The bank concepts keep "01" as text: the same check finds it.
    EXPECT_EQ(CompruebaConcepto(true, QStringLiteral("1"), QStringLiteral("ConceptosBancarios")).cMensaje,
              QStringLiteral("Código existente, seleccione otro"));

    // Names must be letters or digits only, with letters such as ñ allowed, and at most 20
    // characters: the 20-letter name passes and the 21-letter one fails.
    const struct {
        const char* cNombre;
        bool lValida;
    } aEtiquetas[] = {{"IVA21", true}, {"Obra2024", true}, {"Año", true}, {"IVA 21", false}, {"IVA-21", false},
                      {"a.b", false}, {"", false}, {"ABCDEFGHIJKLMNOPQRSTU", false}, {"ABCDEFGHIJKLMNOPQRST", true}};
    for (const auto& c : aEtiquetas)
        EXPECT_EQ(EtiquetaValida(QString::fromUtf8(c.cNombre)), c.lValida) << c.cNombre;
}

TEST(ReglasEtiquetas, RenameWithAndWithoutTheEntriesAndAFailureHalfWay)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    // Records each message shown while the test runs, so the failure text can be read below.
    TScopedRecordingPresenter oRec;
    auto& db = oCo.db();
    db.run(QStringLiteral("INSERT INTO Etiquetas (Nombre) VALUES ('Obra'), ('Viaje')"));
    db.run(QStringLiteral("INSERT INTO ApuntesEtiquetas (Asiento, Etiqueta) VALUES (1, 'Obra'), (2, 'Obra'), (3, 'Viaje')"));
    // Counts the rows of a table whose column equals the value; the table and column are joined
    // into the SQL, and only the value is bound.
    auto en = [&](const QString& cTabla, const QString& cCol, const QString& c) {
        return db.scalar(QStringLiteral("SELECT count(*) FROM ") + cTabla + QStringLiteral(" WHERE ") + cCol
                             + QStringLiteral(" = ?"),
                         {c})
            .toInt();
    };

    // With true, the rename reaches the tag row and both entries tagged Obra.
    ASSERT_TRUE(RenombraEtiqueta(QStringLiteral("Obra"), QStringLiteral("Reforma"), true));
    EXPECT_EQ(en(QStringLiteral("Etiquetas"), QStringLiteral("Nombre"), QStringLiteral("Reforma")), 1);
    EXPECT_EQ(en(QStringLiteral("ApuntesEtiquetas"), QStringLiteral("Etiqueta"), QStringLiteral("Reforma")), 2);

    // With false, only the tag row changes, and entry 3 keeps the old name Viaje.
    ASSERT_TRUE(RenombraEtiqueta(QStringLiteral("Viaje"), QStringLiteral("Viajes"), false));
    EXPECT_EQ(en(QStringLiteral("Etiquetas"), QStringLiteral("Nombre"), QStringLiteral("Viajes")), 1);
    EXPECT_EQ(en(QStringLiteral("ApuntesEtiquetas"), QStringLiteral("Etiqueta"), QStringLiteral("Viaje")), 1);

    // The entries refuse the change: neither the tag nor the entries move.
    db.run(QStringLiteral("CREATE TEMP TRIGGER Falla BEFORE UPDATE ON ApuntesEtiquetas BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    // The temporary trigger aborts any update of ApuntesEtiquetas, so the rename fails on the
    // entries. The checks that follow show the tag row did not change either.
    EXPECT_FALSE(RenombraEtiqueta(QStringLiteral("Reforma"), QStringLiteral("Obras"), true));
    EXPECT_EQ(en(QStringLiteral("Etiquetas"), QStringLiteral("Nombre"), QStringLiteral("Reforma")), 1);
    EXPECT_EQ(en(QStringLiteral("Etiquetas"), QStringLiteral("Nombre"), QStringLiteral("Obras")), 0);
    EXPECT_EQ(en(QStringLiteral("ApuntesEtiquetas"), QStringLiteral("Etiqueta"), QStringLiteral("Reforma")), 2);
    // The failure is shown under the title "Cambio de etiqueta" with the database error text in
    // it.
    ASSERT_FALSE(oRec->aShown.isEmpty());
    EXPECT_EQ(oRec->aShown.last().cTitle, QStringLiteral("Cambio de etiqueta"));
    EXPECT_TRUE(oRec->aShown.last().cText.contains(QStringLiteral("disco lleno")));
    // No transaction is left open after the failed rename.
    EXPECT_FALSE(db.inTransaction());
}

// ---------------------------------------------------------------- defaults

TEST(ReglasDefecto, ACompanyCreatedAfterwardsHasTheTableAndAFailureLeavesTheMaster)
{
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    // Code 90 exists only in the company at first, so its presence in a company made later shows
    // that the copy worked.
    oCo.db().run(QStringLiteral("INSERT INTO TiposIva (Codigo, Tipo, Nombre, Iva, CuentaIva) "
                                "VALUES (90, 2, 'IVA repercutido 15%', 15, '4770002100')"));
    // EstableceDefecto copies the company's TiposIva table to the master file. makeCompany then
    // builds Nueva.db, which must come out holding row 90.
    ASSERT_TRUE(EstableceDefecto(QStringLiteral("TiposIva")));
    ASSERT_TRUE(oCo.makeCompany(QStringLiteral("Nueva.db"), 2025, QStringLiteral("Nueva")));
    {
        // The inner block ends this data source before the master is opened again below.
        auto oNueva = OSRV->NuevoDataSource(oCo.dataDir() + QStringLiteral("Nueva.db"));
        ASSERT_TRUE(oNueva);
        EXPECT_EQ(oNueva->scalar(QStringLiteral("SELECT Nombre FROM TiposIva WHERE Codigo = 90")).toString(),
                  QStringLiteral("IVA repercutido 15%"));
    }

    // The master refuses a row half-way: its table stays as it was.
    const int nAntes = [&] {
        // This trigger is not temporary, so it stays in the master file after this data source
        // goes. It aborts only the insert of code 56, so a copy that includes that code fails part
        // way.
        auto m = OSRV->NuevoDataSource(oCo.masterPath());
        m->run(QStringLiteral("CREATE TRIGGER Falla BEFORE INSERT ON TiposIva WHEN NEW.Codigo = 56 "
                              "BEGIN SELECT RAISE(ABORT, 'sin sitio'); END"));
        // The count taken here, before the failing copy, is the one the master must still show
        // afterwards.
        return m->scalar(QStringLiteral("SELECT count(*) FROM TiposIva")).toInt();
    }();
    // Row 90 is first removed from the company, so a copy that emptied the master's table before
    // failing would lose row 90 there too.
    oCo.db().run(QStringLiteral("DELETE FROM TiposIva WHERE Codigo = 90"));
    EXPECT_FALSE(EstableceDefecto(QStringLiteral("TiposIva")));
    auto m = OSRV->NuevoDataSource(oCo.masterPath());
    ASSERT_TRUE(m);
    // The master keeps both its earlier row count and row 90, so the failed copy left its table as
    // it was.
    EXPECT_EQ(m->scalar(QStringLiteral("SELECT count(*) FROM TiposIva")).toInt(), nAntes);
    EXPECT_EQ(m->scalar(QStringLiteral("SELECT count(*) FROM TiposIva WHERE Codigo = 90")).toInt(), 1);
}

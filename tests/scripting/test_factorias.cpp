// The services object's factories on the sample company, as a process calls
// them, and an invoice's entry and withholding rewritten on their own.

#include "EmpresaMuestra.h"
#include "ScrTestUtil.h"

#include "invoices/TFacturaContable.h"
#include "journal/TAsientoContable.h"
#include "platform/ui/VlmMsg.h"
#include "scripting/ScriptHost.h"
#include "services/TMyDataSource.h"

#include <gtest/gtest.h>

using namespace vscript;

namespace {

// Checks the services object's factories for entries and invoices, run as process scripts on the
// sample company. It also checks the invoice calls that rewrite only the accounting entry or only
// the withholding row. The fixture opens that company, grants user rights and makes oConta
// reachable from scripts before each test, then withdraws it after. Its two queries pick the
// records the tests work on, and every test asserts those exist before running a script.
struct Factorias : ::testing::Test {
    EmpresaDePrueba oEmp;
    TScrFixture f;
    void SetUp() override
    {
        ASSERT_TRUE(oEmp.lAbierta);
        // The last test puts these same three arguments back after its read-only run.
        OSRV->SetUserRights(true, false, false);
        ScrSetConta();
    }
    void TearDown() override { ScrUnsetConta(); }
    TMyDataSource& db() { return *OSRV->GetDSEmpresa(); }
    // An invoice of the sample with a withholding row, and a plain entry.
    qint64 facturaConRetencion()
    {
        // Picks the lowest entry number of an invoice that has a withholding row and no Efectos
        // rows; the tests demand a positive number before using it.
        return db().scalar(QStringLiteral("SELECT F.Asiento FROM Facturas F JOIN Retenciones R ON R.Asiento = F.Asiento "
                                          "WHERE F.Asiento > 0 AND NOT EXISTS (SELECT 1 FROM Efectos E WHERE E.Asiento = F.Asiento) "
                                          "ORDER BY F.Asiento LIMIT 1"))
            .toLongLong();
    }
    qint64 asientoSinFactura()
    {
        // Picks the lowest entry that has more than one line with an Iva of 0; only those lines
        // count toward the two.
        return db().scalar(QStringLiteral("SELECT Asiento FROM Apuntes WHERE Iva = 0 GROUP BY Asiento HAVING count(*) > 1 "
                                          "ORDER BY Asiento LIMIT 1"))
            .toLongLong();
    }
};

}  // namespace

TEST_F(Factorias, EachFactoryGivesTheObjectItsClassGives)
{
    const qint64 nFac = facturaConRetencion(), nAsi = asientoSinFactura();
    ASSERT_GT(nFac, 0);
    ASSERT_GT(nAsi, 0);
    TScopedRecordingPresenter oRec;
    // Eight objects come back in one array: two new entries, a loaded entry, a new invoice, the
    // invoice loaded in two ways, and two silent loads of a missing entry number.
    const Value v = f.run({"FUNCTION Main( nAsi, nFac )",
                           "RETURN { oConta:NuevoApunte(), oConta:NuevoAsiento(), oConta:CargaAsiento( nAsi ), ;",
                           "         oConta:NuevaFactura(), oConta:CargaFactura( nFac ), oConta:NuevaFactura( nFac ), ;",
                           "         oConta:NuevaFactura( 99999999, .T. ), oConta:CargaFactura( 99999999, .T. ) }"},
                          QStringLiteral("Main"), {Value(nAsi), Value(nFac)});
    ASSERT_TRUE(v.isArray()) << s(f.oScript.cError);
    const auto& a = v.array()->items;
    ASSERT_EQ(a.size(), 8u);
    // Entries: new ones empty, the loaded one with the book's lines.
    for (int i : {0, 1}) {
        auto p = ScrAsientoDe(a[size_t(i)]);
        ASSERT_TRUE(p) << i;
        EXPECT_EQ(p->nAsiento, 0);
        EXPECT_EQ(p->NumLineas(), 0);
    }
    auto pAsi = ScrAsientoDe(a[2]);
    ASSERT_TRUE(pAsi);
    EXPECT_EQ(pAsi->nAsiento, nAsi);
    // The loaded entry must hold as many lines as the Apuntes table has for that entry.
    EXPECT_EQ(pAsi->NumLineas(), db().scalar(QStringLiteral("SELECT count(*) FROM Apuntes WHERE Asiento = ?"), {nAsi}).toInt());
    // Invoices: as TFacturaContable() and TFacturaContable( nAsiento, lSilencioso ) give them.
    auto pNueva = ScrFacturaDe(a[3]);
    ASSERT_TRUE(pNueva);
    EXPECT_EQ(pNueva->nAsiento, 0);
    // Built directly in C++ from the same entry, as the reference that the script-made invoices
    // must match.
    const TFacturaContable oEsperada(nFac);
    for (int i : {4, 5}) {
        auto p = ScrFacturaDe(a[size_t(i)]);
        ASSERT_TRUE(p) << i;
        EXPECT_EQ(p->nAsiento, nFac);
        EXPECT_EQ(p->cDocum, oEsperada.cDocum);
        EXPECT_EQ(p->nRetCuota, oEsperada.nRetCuota);
        EXPECT_TRUE(p->lRetencion);
    }
    // The second argument is honoured: a silent load of a missing invoice
    // says nothing and leaves an empty invoice.
    for (int i : {6, 7}) {
        auto p = ScrFacturaDe(a[size_t(i)]);
        ASSERT_TRUE(p) << i;
        EXPECT_EQ(p->nAsiento, 0);
    }
    // Nothing was shown up to here, so the good loads and both silent loads all stayed quiet.
    EXPECT_TRUE(oRec->aShown.isEmpty());
    // Without the second argument, the same missing number raises exactly one message.
    f.run({"FUNCTION Main()", "RETURN oConta:CargaFactura( 99999999 )"}, QStringLiteral("Main"));
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_TRUE(oRec->aShown.first().cText.endsWith(QStringLiteral("Factura con asiento nº 99999999 no econtrada")))
        << s(oRec->aShown.first().cText);
}

TEST_F(Factorias, AnInvoicesEntryAndWithholdingAreWrittenOnTheirOwn)
{
    const qint64 nFac = facturaConRetencion();
    ASSERT_GT(nFac, 0);
    // Ordered by Id so that each run's lines can be compared position by position.
    auto apuntes = [&] {
        return db().queryArray(QStringLiteral("SELECT Cuenta, Tipo, Importe, Concepto FROM Apuntes WHERE Asiento = ? ORDER BY Id"), {nFac});
    };
    auto retencion = [&] {
        return db().queryArray(QStringLiteral("SELECT BaseIrpf, PorIrpf, CuotaIrpf FROM Retenciones WHERE Asiento = ?"), {nFac});
    };
    // Joins the concept and the document number into one string, to show that the entry rewrite
    // leaves the invoice row itself untouched.
    const QString cFacturaAntes =
        db().scalar(QStringLiteral("SELECT Concepto || '|' || NumDoc FROM Facturas WHERE Asiento = ?"), {nFac}).toString();
    const auto aApuntesAntes = apuntes();
    ASSERT_GT(aApuntesAntes.size(), 1);

    // The entry again from the members: the new text on every line, the
    // amounts and the invoice row as they were.
    Value v = f.run({"FUNCTION Main( nFac )", "  LOCAL oFac := oConta:CargaFactura( nFac )",
                     "  oFac:cConcepto := 'Texto reescrito'", "RETURN oFac:GrabarAsiento()"},
                    QStringLiteral("Main"), {Value(nFac)});
    EXPECT_TRUE(v.toBool()) << s(f.oScript.cError);
    const auto aApuntes = apuntes();
    ASSERT_EQ(aApuntes.size(), aApuntesAntes.size());
    // Each line keeps its account and amount while its text is replaced; the Tipo column is read
    // but not compared.
    for (qsizetype i = 0; i < aApuntes.size(); ++i) {
        EXPECT_EQ(aApuntes[i].value(0), aApuntesAntes[i].value(0));
        EXPECT_EQ(aApuntes[i].value(2).toDouble(), aApuntesAntes[i].value(2).toDouble());
        EXPECT_EQ(s(aApuntes[i].value(3).toString()), "Texto reescrito");
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Concepto || '|' || NumDoc FROM Facturas WHERE Asiento = ?"), {nFac}).toString(),
              cFacturaAntes);

    // One transaction: an entry that cannot be posted leaves every line.
    v = f.run({"FUNCTION Main( nFac )", "  LOCAL oFac := oConta:CargaFactura( nFac )", "  oConta:lShowErrors := .F.",
               "  oFac:cConcepto := 'No debe quedar'", "  oFac:cTrasCta1 := '6999999999'",
               "RETURN { oFac:GrabarAsiento(), oFac:cError }"},
              QStringLiteral("Main"), {Value(nFac)});
    // With lShowErrors off, the failure comes back in cError, and that error must name the account
    // set in cTrasCta1.
    ASSERT_TRUE(v.isArray()) << s(f.oScript.cError);
    EXPECT_FALSE(v.array()->items[0].toBool());
    EXPECT_TRUE(v.array()->items[1].toString().contains(QStringLiteral("6999999999"))) << s(v.array()->items[1].toString());
    // The lines still match those left by the first rewrite, text included, so the failed save
    // changed none of them.
    EXPECT_EQ(apuntes(), aApuntes);

    // The withholding row follows its members; the entry stays.
    v = f.run({"FUNCTION Main( nFac )", "  LOCAL oFac := oConta:CargaFactura( nFac )", "  oFac:nRetBase := 1000",
               "  oFac:nRetPor := 19", "  oFac:nRetCuota := 190", "RETURN oFac:GrabarRetencion()"},
              QStringLiteral("Main"), {Value(nFac)});
    EXPECT_TRUE(v.toBool()) << s(f.oScript.cError);
    const auto aRet = retencion();
    // Exactly one withholding row, holding the three members that were set.
    ASSERT_EQ(aRet.size(), 1);
    EXPECT_EQ(aRet[0].value(0).toDouble(), 1000.0);
    EXPECT_EQ(aRet[0].value(1).toDouble(), 19.0);
    EXPECT_EQ(aRet[0].value(2).toDouble(), 190.0);
    // Writing the withholding leaves the entry lines as they were.
    EXPECT_EQ(apuntes(), aApuntes);
    // A zero quota takes the row away.
    v = f.run({"FUNCTION Main( nFac )", "  LOCAL oFac := oConta:CargaFactura( nFac )", "  oFac:nRetCuota := 0",
               "RETURN oFac:GrabarRetencion()"},
              QStringLiteral("Main"), {Value(nFac)});
    // With the quota at 0, the call still reports success while the row is deleted.
    EXPECT_TRUE(v.toBool()) << s(f.oScript.cError);
    EXPECT_TRUE(retencion().isEmpty());

    // An invoice not saved has nothing to rewrite; a read-only user writes nothing.
    TScopedRecordingPresenter oRec;
    v = f.run({"FUNCTION Main()", "  LOCAL oFac := oConta:NuevaFactura()", "  oConta:lShowErrors := .F.",
               "RETURN { oFac:GrabarAsiento(), oFac:GrabarRetencion(), oFac:cError }"},
              QStringLiteral("Main"));
    ASSERT_TRUE(v.isArray()) << s(f.oScript.cError);
    // A new invoice has entry number 0, so both calls fail and leave the same cError.
    EXPECT_FALSE(v.array()->items[0].toBool());
    EXPECT_FALSE(v.array()->items[1].toBool());
    EXPECT_EQ(s(v.array()->items[2].toString()), "La factura no está grabada");
    // This rights pattern is the one the test treats as a read-only user.
    OSRV->SetUserRights(false, true, false);
    v = f.run({"FUNCTION Main( nFac )", "  LOCAL oFac := oConta:CargaFactura( nFac )", "  oFac:cConcepto := 'Solo lectura'",
               "RETURN { oFac:GrabarAsiento(), oFac:GrabarRetencion() }"},
              QStringLiteral("Main"), {Value(nFac)});
    // Put back before any ASSERT below can end the test early and leave the read-only rights set.
    OSRV->SetUserRights(true, false, false);
    ASSERT_TRUE(v.isArray()) << s(f.oScript.cError);
    EXPECT_FALSE(v.array()->items[0].toBool());
    EXPECT_FALSE(v.array()->items[1].toBool());
    // Both calls returned false, and the lines keep the first rewrite's text rather than the
    // read-only one.
    EXPECT_EQ(apuntes(), aApuntes);
}

// The master-data tabs and dialogs offscreen over a temporary company:
// adding, editing and deleting through the dialogs with their checks, the
// guards and questions of the tabs, the read-only user, and the listings as
// PDF and spreadsheet.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "ModalHelper.h"
#include "components/TVlmControls.h"
#include "masters/RegistraMaestros.h"
#include "masters/TFldCuentas.h"
#include "masters/TFldDiarios.h"
#include "masters/TFldFormasDePago.h"
#include "masters/TFldTiposIva.h"
#include "masters/Buscadores.h"
#include "masters/TFrmSelCuenta.h"
#include "masters/TSelectores.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "shell/TFrmMainLink.h"
#include "shell/TPageRegistry.h"
#include "tests/support/PaginaPrueba.h"
#include "tests/support/TTestCompany.h"

namespace {

// The exact text a tab shows when the current rights forbid an action. The read-only test compares
// the last recorded message with it, after a refused delete and after a refused SetDefault.
const QString kSinDerechos = QStringLiteral("No tiene derechos suficientes para realizar esa acción");

// Runs a one-value query with bound values on the open company's data source and converts the
// result with toInt(). An empty or non-numeric result therefore reads as 0.
int contar(const QString& cSql, const QVariantList& a = {})
{
    return OSRV->GetDSEmpresa()->scalar(cSql, a).toInt();
}

// Starts an external program and returns what it wrote to standard output, decoded as UTF-8. The
// listing test searches this text for a title and a value.
QString ejecuta(const QString& cProg, const QStringList& aArgs)
{
    QProcess p;
    p.start(cProg, aArgs);
    // The wait is capped at 30 seconds. A program that cannot start, fails or hangs yields an
    // empty string, so the caller's contains() checks fail instead of blocking the run.
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Finds a descendant widget by type and object name and returns null if there is none. The helpers
// below dereference it at once, so the named button must exist in the dialog.
template <class T>
T* hijo(QWidget* w, const char* cNombre)
{
    return w->findChild<T*>(QString::fromLatin1(cNombre));
}

// Clicks "&Aceptar" of the dialog.
void acepta(QWidget* w)
{
    hijo<QAbstractButton>(w, "BtnOk")->click();
}

// The last step of a dialog: accepts, and a dialog a check kept open is
// cancelled so the test goes on (and fails on what was not saved).
void aceptaYCierra(QWidget* w)
{
    // A dialog whose own check refused the accept is still visible at this point, and the step
    // must not leave it open. done(2) ends it with a code that is neither QDialog::Accepted (1)
    // nor QDialog::Rejected (0).
    acepta(w);
    if (w->isVisible())
        static_cast<QDialog*>(w)->done(2);
}

// Each test builds one of these: a temporary company, and a presenter that records every message
// instead of showing it and answers each question with the value last set through answer(). The
// constructor grants the rights the tests treat as full. The read-only test switches to (false,
// true, false) and back.
struct TEmpresaAbierta {
    TTestCompany oCo;
    TScopedRecordingPresenter oRec;
    TEmpresaAbierta() { OSRV->SetUserRights(true, false, false); }
    // Gathers the texts of all recorded messages in the order shown. A test can then find a
    // message anywhere in the run, not only in last place.
    QStringList textos()
    {
        QStringList a;
        for (const auto& s : oRec->aShown)
            a << s.cText;
        return a;
    }
};

}  // namespace

// The registry is filled first. The failing key is streamed into the failure message, so a missing
// tab is named.
TEST(PaginasMaestros, SevenTabsRegisteredByKey)
{
    RegistraPaginasMaestros();
    for (const char* c : {"CtasAgrup", "Cuentas", "TiposIva", "FormasDePago", "Diarios", "Conceptos", "Etiquetas"})
        EXPECT_TRUE(TPageRegistry::HasPage(QString::fromLatin1(c))) << c;
}

// The account dialog keeps Accept disabled until the code is valid. A code whose grouping account
// 999 does not exist shows a message and stays refused. The short code "43011" is saved as the
// ten-digit "4301000001" with type 'D', and becomes the page's current row.
TEST(PaginasCuentas, ShortCodeNormalisedMissingGroupAndThePickerSeesTheNewAccount)
{
    TEmpresaAbierta e;
    ASSERT_TRUE(e.oCo.isValid()) << e.oCo.error().toStdString();
    // The picker's list is loaded before the dialog runs. The second CargaSiHaceFalta after the
    // save therefore checks that an already loaded list takes in the new account.
    TListaCuentas oLista;
    oLista.CargaSiHaceFalta();
    TPagina<TFldCuentas> oPag;
    TModalHelper h;
    // Each flag starts at the opposite of the value the test expects. If the dialog step never
    // ran, every expectation on it fails instead of passing by default.
    bool lOkAntes = true, lOkMal = true, lOkBien = false;
    // The step is queued before AddRecord opens the dialog modally and runs inside it. AddRecord
    // returns once the dialog is closed, so the captured flags can then be checked.
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmCuentas*>(w);
        lOkAntes = f->oBtnAceptar->isEnabled();
        f->oEdCodigo->setText(QStringLiteral("9990000001"));
        // setText does not leave the field, so the exit handler that checks the code is called by
        // hand after each code.
        f->EdCodigoExit();
        lOkMal = f->oBtnAceptar->isEnabled();
        f->oEdCodigo->setText(QStringLiteral("43011"));
        f->EdCodigoExit();
        lOkBien = f->oBtnAceptar->isEnabled();
        f->oEdNombre->setText(QStringLiteral("Distribuciones Levante, S.L."));
        // Index 0 of the type combo is what the check below expects to be stored as Tipo 'D'.
        f->oCboTipo->setCurrentIndex(0);
        aceptaYCierra(w);
    });
    oPag->AddRecord();
    EXPECT_FALSE(lOkAntes);
    EXPECT_FALSE(lOkMal);
    EXPECT_TRUE(lOkBien);
    EXPECT_TRUE(e.textos().contains(QStringLiteral("No se encontró la cuenta de agrupación 999")));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Cuentas WHERE Codigo = '4301000001' AND Tipo = 'D'")), 1);
    EXPECT_EQ(oPag->Actual(QStringLiteral("Codigo")).toString(), QStringLiteral("4301000001"));
    oLista.CargaSiHaceFalta();
    EXPECT_GE(oLista.Localiza(QStringLiteral("4301000001")), 0);
    EXPECT_EQ(h.nInesperados(), 0);
}

TEST(PaginasCuentas, AccountWithLinesStaysAndGroupingGuards)
{
    TEmpresaAbierta e;
    ASSERT_TRUE(e.oCo.isValid()) << e.oCo.error().toStdString();
    auto& db = e.oCo.db();
    db.run(QStringLiteral("INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('4300000001', 'Cliente', 'D'), "
                          "('4300000002', 'Otro cliente', 'D')"));
    // This single line in Apuntes is what makes 4300000001 undeletable. 4300000002 has no lines
    // and can be removed once the question is answered yes.
    db.run(QStringLiteral("INSERT INTO Apuntes (Asiento, Diario, Fecha, Cuenta, Tipo, Importe) "
                          "VALUES (1, '1', '2024-01-02', '4300000001', 'D', 10)"));
    {
        TPagina<TFldCuentas> oPag;
        ASSERT_TRUE(oPag->Selecciona(QStringLiteral("4300000001")));
        oPag->DeleteRecord();
        // The refusal is an alert, not a question, so the delete stops without asking.
        EXPECT_EQ(e.oRec->aShown.last().cText, QStringLiteral("Cuenta con movimientos. No se puede borrar."));
        EXPECT_EQ(e.oRec->aShown.last().nKind, TVlmMsgRequest::Alert);
        EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Cuentas WHERE Codigo = '4300000001'")), 1);
        ASSERT_TRUE(oPag->Selecciona(QStringLiteral("4300000002")));
        // The answer is set before DeleteRecord because the question is asked inside it. Yes lets
        // the delete go ahead.
        e.oRec->answer(VLM_SI);
        oPag->DeleteRecord();
        EXPECT_EQ(e.oRec->aShown.last().cText, QStringLiteral("¿Desea suprimir la cuenta contable?"));
        EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Cuentas WHERE Codigo = '4300000002'")), 0);
    }
    TPagina<TFldCtasAgrup> oAgr;
    // Grouping 430 has accounts under it, so it is refused with no question. 4300 is deleted after
    // the yes answer.
    ASSERT_TRUE(oAgr->Selecciona(QStringLiteral("430")));
    oAgr->DeleteRecord();
    EXPECT_EQ(e.oRec->aShown.last().cText,
              QStringLiteral("Existen cuentas contables en dicha cuenta de agrupación, imposible borrarla."));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM CtasAgrup WHERE Codigo = '430'")), 1);
    ASSERT_TRUE(oAgr->Selecciona(QStringLiteral("4300")));
    e.oRec->answer(VLM_SI);
    oAgr->DeleteRecord();
    EXPECT_EQ(e.oRec->aShown.last().cText, QStringLiteral("¿Desea suprimir la cuenta de agrupación seleccionada?"));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM CtasAgrup WHERE Codigo = '4300'")), 0);
}

TEST(PaginasTiposIva, DialogStateAndWhatAcceptClears)
{
    TEmpresaAbierta e;
    ASSERT_TRUE(e.oCo.isValid()) << e.oCo.error().toStdString();
    TPagina<TFldTiposIva> oPag;
    TModalHelper h;
    // As above, each flag starts opposite to its expected value, so a step that never ran cannot
    // pass.
    bool lAutoTrasDeducible = true, lAutoActivo = true, lCuotaCero = false, lOnLine = false;
    QString cPrimerMensaje;
    // Issued, rate 0: the zero-quota options are required; key 5 opens the memo.
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmTiposIva*>(w);
        // Auto-repercussion is checked first and deducible unchecked after it. The test then reads
        // what unchecking deducible does to an already checked box: it is expected to end
        // unchecked and disabled.
        f->oChkAutoRep->setChecked(true);
        f->oChkDeducible->setChecked(false);
        lAutoTrasDeducible = f->oChkAutoRep->isChecked();
        lAutoActivo = f->oChkAutoRep->isEnabled();
        f->oEdCodigo->setText(QStringLiteral("60"));
        // Button id 2 of the type group is the issued kind; the row read below expects Tipo 2.
        f->oRadTipo->buttonGroup()->button(2)->click();
        f->oEdNombre->setText(QStringLiteral("Ventas exentas art. 20"));
        f->oEdPorIva->setValue(0);
        // A surcharge and its account are filled in, although the stored row is expected to hold 0
        // and an empty account. Accepting this dialog as set up here clears both.
        f->oEdPorRec->setValue(5.2);
        f->oEdCtaRec->setText(QStringLiteral("4770000520"));
        f->oCboHac->setCurrentIndex(f->oCboHac->findData(5));
        lCuotaCero = f->oGrpCuotaCero->isEnabled();
        lOnLine = f->oMemOnLine->isEnabled();
        // The first accept has no zero-quota choice, so it is refused. The message is read at
        // once, and the guard avoids calling last() on an empty list. The dialog stays open for
        // the second try.
        acepta(w);
        cPrimerMensaje = e.oRec->aShown.isEmpty() ? QString() : e.oRec->aShown.last().cText;
        f->oRadCuotaCero->setValue(2);
        f->oEdSiiClave->setText(QStringLiteral("E1"));
        aceptaYCierra(w);
    });
    oPag->AddRecord();
    EXPECT_FALSE(lAutoTrasDeducible);
    EXPECT_FALSE(lAutoActivo);
    EXPECT_TRUE(lCuotaCero);
    EXPECT_TRUE(lOnLine);
    EXPECT_EQ(cPrimerMensaje, QStringLiteral("Debe seleccionar el tipo para cuota cero"));
    // Six columns in this order. ClaveHacienda comes back as the text "5" for the combo entry
    // whose data is 5.
    const QVariantList r = e.oCo.db().queryRow(QStringLiteral(
        "SELECT Tipo, Recargo, CuentaRec, SiiRepCuotaCeroTipo, SiiRepCuotaCeroClave, ClaveHacienda FROM TiposIva WHERE Codigo = 60"));
    ASSERT_EQ(r.size(), 6);
    EXPECT_EQ(r[0].toInt(), 2);
    EXPECT_EQ(r[1].toDouble(), 0);
    EXPECT_EQ(r[2].toString(), QString());
    EXPECT_EQ(r[3].toInt(), 2);
    EXPECT_EQ(r[4].toString(), QStringLiteral("E1"));
    EXPECT_EQ(r[5].toString(), QStringLiteral("5"));

    // Editing it with a rate clears the zero-quota options.
    ASSERT_TRUE(oPag->Selecciona(60));
    // Editing the same type with rate 21 and a VAT account is expected to reset
    // SiiRepCuotaCeroTipo to 0 and the key to an empty string.
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmTiposIva*>(w);
        f->oEdPorIva->setValue(21);
        f->oEdCtaIva->setText(QStringLiteral("4770002100"));
        aceptaYCierra(w);
    });
    oPag->EditRecord();
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM TiposIva WHERE Codigo = 60 AND Iva = 21 "
                                    "AND SiiRepCuotaCeroTipo = 0 AND SiiRepCuotaCeroClave = ''")),
              1);
    EXPECT_EQ(h.nInesperados(), 0);
}

// The VAT type's account fields behave as every account field: the "."
// shorthand expands on leaving, and a name shows the picker's list of the
// accounts it names before one is chosen.
TEST(PaginasTiposIva, AccountFieldExpandsTheShorthandAndSearchesByName)
{
    TEmpresaAbierta e;
    ASSERT_TRUE(e.oCo.isValid()) << e.oCo.error().toStdString();
    // Selectors are registered so that a name typed in an account field can open the picker.
    // INSERT OR REPLACE lets the two accounts be written even if the codes already exist. The
    // forced refresh makes the picker's list see them.
    RegistraSelectores();
    e.oCo.db().run(QStringLiteral("INSERT OR REPLACE INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('4720000005', 'Cuota prueba"
                                  " reducida', 'D'), ('4720000021', 'Cuota prueba general', 'D')"));
    CUENTASFORZARREFRESCO();
    TPagina<TFldTiposIva> oPag;
    TModalHelper h;
    QString cTrasPunto, cTrasNombre;
    int nFilasLista = -1;
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmTiposIva*>(w);
        // Worked example: "472.5" keeps the part before the dot and the digit after it, with zeros
        // between them up to ten digits, giving "4720000005".
        f->oEdCtaIva->setText(QStringLiteral("472.5"));
        // The signal is emitted by hand because no focus change happens in the offscreen run. It
        // is the same signal a user's leaving the field would send.
        emit f->oEdCtaIva->editingFinished();
        cTrasPunto = f->oEdCtaIva->text();
        f->oEdCtaIva->setText(QStringLiteral("cuota prueba"));
        emit f->oEdCtaIva->editingFinished();  // the picker, below
        cTrasNombre = f->oEdCtaIva->text();
        // The dialog is closed without saving; only the field's text after each expansion matters
        // here.
        static_cast<QDialog*>(w)->done(2);
    });
    // The second step runs in the picker that the name search opens. Both new accounts match
    // "cuota prueba", giving two rows. The expectations show that the list starts on 4720000005,
    // and that Down then Return picks 4720000021.
    h.Paso([&](QWidget* w) {
        auto* f = qobject_cast<TFrmSelCuenta*>(w);
        // An ASSERT inside the lambda only leaves the lambda. The test then fails on the values
        // left unset.
        ASSERT_NE(f, nullptr);
        nFilasLista = f->oLista.nFilas();
        QTest::keyClick(f->oBrowse, Qt::Key_Down);
        QTest::keyClick(f->oBrowse, Qt::Key_Return);
    });
    oPag->AddRecord();
    EXPECT_EQ(cTrasPunto, QStringLiteral("4720000005"));
    EXPECT_EQ(nFilasLista, 2);
    EXPECT_EQ(cTrasNombre, QStringLiteral("4720000021"));
    EXPECT_EQ(h.nInesperados(), 0) << h.aInesperados().join(QStringLiteral(", ")).toStdString();
}

TEST(PaginasFormasDePago, UsedMethodAndReadOnlyUserDeleteNothing)
{
    TEmpresaAbierta e;
    ASSERT_TRUE(e.oCo.isValid()) << e.oCo.error().toStdString();
    // An invoice that uses payment method 3 makes method 3 undeletable.
    e.oCo.db().run(QStringLiteral("INSERT INTO Facturas (Asiento, Tipo, Fecha, FPagoID) VALUES (5, 'R', '2024-02-01', 3)"));
    TPagina<TFldFormasDePago> oPag;
    const int nAntes = contar(QStringLiteral("SELECT count(*) FROM FormasDePago"));
    ASSERT_TRUE(oPag->Selecciona(3));
    oPag->DeleteRecord();
    EXPECT_EQ(e.oRec->aShown.last().cText, QStringLiteral("Existen facturas utilizando esa forma de pago, imposible borrarla."));

    // With these rights the yes answer is ready. A refusal can then come only from the rights
    // check, not from a No, and SetDefault is refused the same way.
    OSRV->SetUserRights(false, true, false);
    ASSERT_TRUE(oPag->Selecciona(4));
    e.oRec->answer(VLM_SI);
    oPag->DeleteRecord();
    EXPECT_EQ(e.oRec->aShown.last().cText, kSinDerechos);
    oPag->SetDefault();
    EXPECT_EQ(e.oRec->aShown.last().cText, kSinDerechos);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM FormasDePago")), nAntes);

    // Deleting a method leaves the others' identifiers where they were.
    OSRV->SetUserRights(true, false, false);
    ASSERT_TRUE(oPag->Selecciona(4));
    e.oRec->answer(VLM_SI);
    oPag->DeleteRecord();
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM FormasDePago")), nAntes - 1);
    EXPECT_EQ(e.oCo.db().scalar(QStringLiteral("SELECT Nombre FROM FormasDePago WHERE FPagoID = 5")).toString(),
              QStringLiteral("Transferencia 90 d."));
    // Drop-downs bind each method to its identifier, not to its position.
    QComboBox oCbo;
    // After 4 is gone, index 3 of the filled combo holds method 5. Its text is "5: Transferencia
    // 90 d." and its data is 5, so a position no longer equals an identifier.
    LlenaComboFormasDePago(&oCbo);
    EXPECT_EQ(oCbo.itemText(3), QStringLiteral("5: Transferencia 90 d."));
    EXPECT_EQ(oCbo.itemData(3).toInt(), 5);
}

TEST(PaginasFormasDePago, DialogStoresTheBillKindIdentifierAndRefusesFourInstalments)
{
    TEmpresaAbierta e;
    ASSERT_TRUE(e.oCo.isValid()) << e.oCo.error().toStdString();
    TPagina<TFldFormasDePago> oPag;
    TModalHelper h;
    QString cMensaje;
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmFormasDePago*>(w);
        f->oEdCodigo->setText(QStringLiteral("40"));
        f->oEdClaveHac->setText(QStringLiteral("C"));
        f->oEdNombre->setText(QStringLiteral("Recibo 4 plazos"));
        // The bill kind is chosen by its identifier through findData, and the row is expected to
        // store TipoEfectoID 3.
        f->oCboTipo->setCurrentIndex(f->oCboTipo->findData(3));
        // Four instalments are refused on the first accept with the "no more than 3" message.
        // Setting 3 lets the second accept save.
        f->oEdVencimientos->setValue(4);
        acepta(w);
        cMensaje = e.oRec->aShown.isEmpty() ? QString() : e.oRec->aShown.last().cText;
        f->oEdVencimientos->setValue(3);
        aceptaYCierra(w);
    });
    oPag->AddRecord();
    EXPECT_EQ(cMensaje, QStringLiteral("El número total de vencimientos aplazados no puede ser mayor de 3"));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM FormasDePago WHERE FPagoID = 40 AND TipoEfectoID = 3 "
                                    "AND Vencimientos = 3 AND ClaveHacienda = 'C'")),
              1);
    EXPECT_EQ(h.nInesperados(), 0);
}

TEST(PaginasDiarios, CodeUpperCaseAndSystemJournalsGuarded)
{
    TEmpresaAbierta e;
    ASSERT_TRUE(e.oCo.isValid()) << e.oCo.error().toStdString();
    TPagina<TFldDiarios> oPag;
    TModalHelper h;
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmDiarios*>(w);
        // A lowercase code is stored upper-cased: "b" becomes "B".
        f->oEdCodigo->setText(QStringLiteral("b"));
        f->oEdNombre->setText(QStringLiteral("Banco"));
        aceptaYCierra(w);
    });
    oPag->AddRecord();
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Diarios WHERE Codigo = 'B' AND Nombre = 'Banco'")), 1);

    // Journal "R" is guarded: edit and delete each show a refusal and nothing else. No step is
    // queued, so nInesperados of 0 confirms that the edit opened no dialog.
    ASSERT_TRUE(oPag->Selecciona(QStringLiteral("R")));
    oPag->EditRecord();
    EXPECT_EQ(e.oRec->aShown.last().cText, QStringLiteral("Registro no editable, proceso abortado"));
    oPag->DeleteRecord();
    EXPECT_EQ(e.oRec->aShown.last().cText, QStringLiteral("Registro no borrable, proceso abortado"));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Diarios WHERE Codigo = 'R'")), 1);
    EXPECT_EQ(h.nInesperados(), 0);
}

TEST(PaginasConceptos, ZeroRefusedFiveStoredAsFive)
{
    TEmpresaAbierta e;
    ASSERT_TRUE(e.oCo.isValid()) << e.oCo.error().toStdString();
    // Code 5 is removed first so that the dialog can create it. "00" is refused as an invalid
    // code, and "5" is stored as the number 5.
    e.oCo.db().run(QStringLiteral("DELETE FROM Conceptos WHERE Codigo = 5"));
    TPagina<TFldConceptos> oPag;
    TModalHelper h;
    QString cMensaje;
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmConceptos*>(w);
        f->oEdCodigo->setText(QStringLiteral("00"));
        f->oEdNombre->setText(QStringLiteral("Nómina"));
        acepta(w);
        cMensaje = e.oRec->aShown.isEmpty() ? QString() : e.oRec->aShown.last().cText;
        f->oEdCodigo->setText(QStringLiteral("5"));
        aceptaYCierra(w);
    });
    oPag->AddRecord();
    EXPECT_EQ(cMensaje, QStringLiteral("Código inválido"));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Conceptos WHERE Codigo = 5 AND Nombre = 'Nómina'")), 1);
    // The delete question focuses "No".
    ASSERT_TRUE(oPag->Selecciona(5));
    // Answering No leaves the concept in place, as the final count shows.
    e.oRec->answer(VLM_NO);
    oPag->DeleteRecord();
    EXPECT_EQ(e.oRec->aShown.last().cText, QStringLiteral("¿Desea suprimir el concepto contable seleccionado?"));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Conceptos WHERE Codigo = 5")), 1);
}

TEST(PaginasEtiquetas, BlanksRefusedAndAUsedTagRenamedWithAndWithoutItsEntries)
{
    TEmpresaAbierta e;
    ASSERT_TRUE(e.oCo.isValid()) << e.oCo.error().toStdString();
    auto& db = e.oCo.db();
    // Each tag is used by one entry, so both renames below ask the question.
    db.run(QStringLiteral("INSERT INTO Etiquetas (Nombre) VALUES ('Obra'), ('Viaje')"));
    db.run(QStringLiteral("INSERT INTO ApuntesEtiquetas (Asiento, Etiqueta) VALUES (1, 'Obra'), (2, 'Viaje')"));
    TPagina<TFldEtiquetas> oPag;
    TModalHelper h;
    QString cMensaje;
    h.Paso([&](QWidget* w) {
        auto* f = static_cast<TFrmEtiquetas*>(w);
        // A space is not a letter or digit, so "IVA 21" is refused. The dialog is then cancelled
        // and the table keeps its two tags.
        f->oEdNombre->setText(QStringLiteral("IVA 21"));
        acepta(w);
        cMensaje = e.oRec->aShown.isEmpty() ? QString() : e.oRec->aShown.last().cText;
        hijo<QAbstractButton>(w, "BtnCancel")->click();
    });
    oPag->AddRecord();
    EXPECT_TRUE(cMensaje.startsWith(QStringLiteral("El nombre de la etiqueta sólo admite letras y números")));
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Etiquetas")), 2);

    // Queues a step that types the new name, sets the answer to the "already used" question, then
    // edits the selected tag. cNueva is copied into the step.
    auto renombra = [&](const QString& cVieja, const QString& cNueva, int nRespuesta) {
        ASSERT_TRUE(oPag->Selecciona(cVieja));
        h.Paso([&, cNueva](QWidget* w) {
            auto* f = static_cast<TFrmEtiquetas*>(w);
            f->oEdNombre->setText(cNueva);
            aceptaYCierra(w);
        });
        e.oRec->answer(nRespuesta);
        oPag->EditRecord();
        EXPECT_EQ(e.oRec->aShown.last().cText, QStringLiteral("Dicha etiqueta ya ha sido usada en algún apunte. ¿Desea continuar?"));
    };
    // Yes renames the tag and its entry in ApuntesEtiquetas. No renames only the tag, and the
    // entry keeps "Viaje".
    renombra(QStringLiteral("Obra"), QStringLiteral("Reforma"), VLM_SI);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Etiquetas WHERE Nombre = 'Reforma'")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM ApuntesEtiquetas WHERE Etiqueta = 'Reforma'")), 1);
    renombra(QStringLiteral("Viaje"), QStringLiteral("Viajes"), VLM_NO);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM Etiquetas WHERE Nombre = 'Viajes'")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM ApuntesEtiquetas WHERE Etiqueta = 'Viaje'")), 1);

    // A used tag cannot be deleted.
    ASSERT_TRUE(oPag->Selecciona(QStringLiteral("Reforma")));
    oPag->DeleteRecord();
    EXPECT_EQ(e.oRec->aShown.last().cText, QStringLiteral("Dicha etiqueta ya ha sido usada en algún apunte, imposible de borrar."));
    EXPECT_EQ(h.nInesperados(), 0);
}

TEST(PaginasMaestros, SetDefaultAsksAndCopiesTheTable)
{
    TEmpresaAbierta e;
    ASSERT_TRUE(e.oCo.isValid()) << e.oCo.error().toStdString();
    e.oCo.db().run(QStringLiteral("INSERT INTO Etiquetas (Nombre) VALUES ('Subvencion')"));
    TPagina<TFldEtiquetas> oPag;
    // SetDefault asks first and then confirms, so the question is second to last among the
    // messages. The tag is expected in the master data source at the company's masterPath, not
    // only in the company itself.
    e.oRec->answer(VLM_SI);
    oPag->SetDefault();
    ASSERT_GE(e.oRec->aShown.size(), 2);
    EXPECT_EQ(e.oRec->aShown[e.oRec->aShown.size() - 2].cText,
              QStringLiteral("A través de esta opción se establecen las actuales etiquetas como etiquetaso por defecto "
                             "para nuevas empresas\r\n\r\n¿Desea continuar?"));
    EXPECT_EQ(e.oRec->aShown.last().cText, QStringLiteral("Proceso realizado correctamente"));
    auto m = OSRV->NuevoDataSource(e.oCo.masterPath());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->scalar(QStringLiteral("SELECT count(*) FROM Etiquetas WHERE Nombre = 'Subvencion'")).toInt(), 1);
}

TEST(PaginasMaestros, OneListingPerTabAsPdfAndSpreadsheet)
{
    TEmpresaAbierta e;
    ASSERT_TRUE(e.oCo.isValid()) << e.oCo.error().toStdString();
    e.oCo.db().run(QStringLiteral("INSERT INTO Etiquetas (Nombre) VALUES ('Subvencion')"));
    QTemporaryDir oTmp;
    // For one tab this writes the listing as a PDF named after the tab's key. pdftotext with
    // "-layout" and "-" turns the PDF into text on standard output. It then writes the listing
    // again as a spreadsheet and reads its cells with the fixture script. The title and the value
    // must appear in both.
    auto comprueba = [&](TFldMaestro* p, const QString& cTitulo, const QString& cDato) {
        auto r = p->Report();
        ASSERT_TRUE(r) << cTitulo.toStdString();
        const QString cPdf = oTmp.filePath(p->cKey + QStringLiteral(".pdf"));
        ASSERT_TRUE(r->GenPDF(cPdf)) << r->cError().toStdString();
        const QString cTexto = ejecuta(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cPdf, QStringLiteral("-")});
        EXPECT_TRUE(cTexto.contains(cTitulo)) << cTexto.left(400).toStdString();
        EXPECT_TRUE(cTexto.contains(cDato)) << cDato.toStdString();
        const QString cXlsx = oTmp.filePath(p->cKey + QStringLiteral(".xlsx"));
        // A new Report is built for the spreadsheet rather than reusing r.
        ASSERT_TRUE(p->Report()->ToExcel(cXlsx));
        const QString cCeldas = ejecuta(QStringLiteral("/usr/bin/python3"),
                                        {QStringLiteral(TABULON_SOURCE_DIR "/tests/shell/fixtures/xlsx_cells.py"), cXlsx});
        EXPECT_TRUE(cCeldas.contains(cTitulo)) << cCeldas.left(400).toStdString();
        EXPECT_TRUE(cCeldas.contains(cDato)) << cDato.toStdString();
    };
    // Each tab in turn, with its listing's title and a value it must show.
    const struct {
        // Builds the tab inside the folder it is given, so each case gets a fresh page.
        std::function<TFldMaestro*(TVlmTabsFolder*)> bPagina;
        const char* cTitulo;
        const char* cDato;
    } aCasos[] = {
        {[](TVlmTabsFolder* f) { return new TFldTiposIva(f); }, "Listado de tipos de IVA e IGIC", "21,00"},
        {[](TVlmTabsFolder* f) { return new TFldCtasAgrup(f); }, "Listado de cuentas de agrupación", "Clientes"},
        {[](TVlmTabsFolder* f) { return new TFldCuentas(f); }, "Listado de cuentas contables", "4720002100"},
        {[](TVlmTabsFolder* f) { return new TFldFormasDePago(f); }, "Listado de formas de pago", "Recibo 30-60-90 días"},
        // The second title of a column, whole (it was cut to "splazamiento").
        {[](TVlmTabsFolder* f) { return new TFldFormasDePago(f); }, "Listado de formas de pago", "Desplazamiento"},
        {[](TVlmTabsFolder* f) { return new TFldDiarios(f); }, "Listado de tipos de diario", "Regularización"},
        {[](TVlmTabsFolder* f) { return new TFldConceptos(f); }, "Listado de conceptos contables", "Seguros sociales"},
        {[](TVlmTabsFolder* f) { return new TFldEtiquetas(f); }, "Listado de etiquetas", "Subvencion"},
    };
    // Each case gets its own folder, and New() is called before the listing is asked for. The two
    // payment-method cases share a key, so the second writes over the first's files.
    for (const auto& c : aCasos) {
        TVlmTabsFolder oFolder;
        TFldMaestro* p = c.bPagina(&oFolder);
        p->New();
        comprueba(p, QString::fromUtf8(c.cTitulo), QString::fromUtf8(c.cDato));
    }
}

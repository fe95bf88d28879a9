// The year-end dialogs and commands, and the balance dialogs, driven as a
// user drives them from the main window.
#include "tests/support/Espera.h"
#include <gtest/gtest.h>
#include <QApplication>
#include <QTest>
#include "components/TVlmControls.h"
#include "components/TVlmThemeManager.h"
#include "journal/TAsientoContable.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "shell/TFrmMain.h"
#include "shell/TPageRegistry.h"
#include "statements/Estados.h"
#include "masters/TEdCuenta.h"
#include "statements/TFrmBalances.h"
#include "statements/TFrmRegul.h"
#include "tests/masters/ModalHelper.h"
#include "tests/support/TTestCompany.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& c, std::ostream* os)
{
    *os << '"' << c.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// oFinTema is declared first, so C++ destroys it last and vlmThemeManagerEnd runs after the
// recording presenter and the company are gone.
struct DialogosTest : ::testing::Test {
    struct TFinTema {
        ~TFinTema() { vlmThemeManagerEnd(); }
    } oFinTema;
    TTestCompany oCo;
    TScopedRecordingPresenter oRec;

    void SetUp() override
    {
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        // All three flags off gives the full-rights user; the read-only test below turns the
        // second one on.
        OSRV->SetUserRights(false, false, false);
        // Registers the statement pages so menu actions can open them.
        RegistraPaginasEstados();
        for (const auto& [c, n] : QList<QPair<QString, QString>>{
                 {"1000000001", "Capital"}, {"5720000001", "Banco"}, {"6000000001", "Compras"}, {"7000000001", "Ventas"}})
            oCo.db().run("INSERT OR REPLACE INTO Cuentas (Codigo, Nombre, Tipo) VALUES (?, ?, 'D')", {c, n});
        // The opening capital entry gives every test a bank balance that a closing can carry
        // forward.
        asiento({"5720000001 D 5000", "1000000001 H 5000"});
    }
    void asiento(const QStringList& aLineas)
    {
        // Every entry is dated 1 June 2024 and left on the entry's default journal.
        TAsientoContable o;
        o.dFecha = QDate(2024, 6, 1);
        o.lCheckReten = false;
        for (const QString& c : aLineas)
            o.AddApunte(c.section(' ', 0, 0), QStringLiteral("Prueba"), c.section(' ', 1, 1), c.section(' ', 2, 2).toDouble());
        ASSERT_TRUE(o.GrabaAsiento()) << o.cError.toStdString();
    }
    QStringList textos()
    {
        QStringList a;
        // Texts of every message shown, in the order they appeared.
        for (const auto& s : oRec->aShown)
            a << s.cText;
        return a;
    }
    qint64 n(const char* cSql) { return oCo.db().scalar(QString::fromUtf8(cSql)).toLongLong(); }
};

TEST_F(DialogosTest, RegulPropone31DeDiciembreLaCuenta129YRechazaFechasFueraDelAnio)
{
    TFrmRegul o;
    o.show();
    // Focus moves only inside the active window.
    QApplication::setActiveWindow(&o);
    EXPECT_EQ(o.windowTitle(), QStringLiteral("Regularización contable"));
    EXPECT_EQ(o.oDatFecha->date(), QDate(2024, 12, 31));
    EXPECT_EQ(o.oCuenta->cCuenta(), QStringLiteral("1290000000"));
    EXPECT_EQ(o.oCuenta->cNombre(), QStringLiteral("Resultado del ejercicio"));
    EXPECT_EQ(o.oEdDescrip->text(), QStringLiteral("Regularización del ejercicio"));
    // The description field accepts at most 28 characters.
    EXPECT_EQ(o.oEdDescrip->maxLength(), 28);
    EXPECT_EQ(o.nHelpId, 4000);

    o.oDatFecha->setFocus();
    o.oDatFecha->setDate(QDate(2025, 1, 1));
    o.oEdDescrip->setFocus();  // leaving the date
    // Waits up to 5000 ms for the check that runs when focus leaves the date.
    ESPERA_IGUAL(oRec->aShown.size(), 1, 5000);
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("Fecha fuera de rango"));
    // Focus goes back to the date so it can be corrected.
    ESPERA_QUE(o.oDatFecha->hasFocus(), 5000);
    // Accepting does not post with the date out of range.
    QTest::mouseClick(o.oBtnOk, Qt::LeftButton);
    // No R line is posted and the dialog stays open.
    EXPECT_EQ(n("SELECT COUNT(*) FROM Apuntes WHERE Diario = 'R'"), 0);
    EXPECT_TRUE(o.isVisible());

    // "129." is filled to ten digits and named.
    o.oCuenta->oEdit->setText(QStringLiteral("129."));
    // Leaving the field expands the dot with zeros up to ten digits and looks up the name.
    o.oCuenta->Sale();
    EXPECT_EQ(o.oCuenta->cCuenta(), QStringLiteral("1290000000"));
    EXPECT_EQ(o.oCuenta->cNombre(), QStringLiteral("Resultado del ejercicio"));
}

TEST_F(DialogosTest, RegulSinCuenta129EmpiezaVacioYAceptarRegulariza)
{
    {
        // In its own block, so this dialog is destroyed before the account is put back.
        oCo.db().run("DELETE FROM Cuentas WHERE Codigo = '1290000000'");
        TFrmRegul o;
        EXPECT_EQ(o.oCuenta->cCuenta(), QString());
        EXPECT_EQ(o.oCuenta->cNombre(), QString());
    }
    oCo.db().run("INSERT INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('1290000000', 'Resultado del ejercicio', 'H')");
    asiento({"6000000001 D 300", "5720000001 H 300"});
    TFrmRegul o;
    o.show();
    QTest::mouseClick(o.oBtnOk, Qt::LeftButton);
    // Result 1 means accepted. The regularisation posts two lines: purchases, and account 129.
    EXPECT_EQ(o.result(), 1);
    EXPECT_EQ(textos(), QStringList{"Proceso realizado con éxito"});
    EXPECT_EQ(n("SELECT COUNT(*) FROM Apuntes WHERE Diario = 'R' AND Fecha = '2024-12-31' AND "
                "Concepto = 'Regularización del ejercicio'"),
              2);
}

TEST_F(DialogosTest, CerrarYAnularRenuevanElTituloDeLaVentana)
{
    TFrmMain oMain(false);
    // Puts the active year in brackets at the end of the main window's title.
    OSRV->MostrarEmpresaActiva();
    EXPECT_TRUE(oMain.windowTitle().endsWith(QStringLiteral("(2024)"))) << oMain.windowTitle().toStdString();

    TModalHelper oModal;
    // The queued step handles the next modal dialog, checks its default texts and accepts it.
    // nPendientes 0 afterwards shows it ran.
    oModal.Paso([](QWidget* w) {
        auto* d = qobject_cast<TFrmCierre*>(w);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->oEdCierre->text(), QStringLiteral("Cierre del ejercicio"));
        EXPECT_EQ(d->oEdApertura->text(), QStringLiteral("Apertura del ejercicio"));
        EXPECT_TRUE(d->oLblNota->text().contains(QStringLiteral("El periodo activo de la empresa es incrementado en uno.")));
        QTest::mouseClick(d->oBtnOk, Qt::LeftButton);
    });
    oMain.MenuAction(QStringLiteral("&Cierre del ejercicio"))->trigger();
    EXPECT_EQ(oModal.nPendientes(), 0);
    EXPECT_EQ(textos(), QStringList{"Proceso realizado con éxito"});
    EXPECT_TRUE(oMain.windowTitle().endsWith(QStringLiteral("(2025)"))) << oMain.windowTitle().toStdString();
    EXPECT_EQ(OSRV->Periodo(), 2025);

    oRec->aShown.clear();
    // The recorder answers yes to the confirmation, so the undo runs and two messages are shown.
    oRec->answer(VLM_SI);
    oMain.MenuAction(QStringLiteral("A&nular último cierre"))->trigger();
    ASSERT_EQ(oRec->aShown.size(), 2);
    EXPECT_EQ(oRec->aShown[0].nKind, TVlmMsgRequest::YesNo);
    EXPECT_EQ(oRec->aShown[0].cText,
              QStringLiteral("¡Atención! Este proceso implica el borrado del diario de apertura "
                             "del ejercicio en curso, del diario de cierre del ejercicio anterior "
                             "y cambiar el ejercicio activo a un año antes. Es muy recomendable "
                             "que realice una copia de seguridad antes de lanzar este proceso.\r\n\r\n¿Desea continuar?"));
    EXPECT_EQ(oRec->aShown[1].cText, QStringLiteral("Proceso realizado con éxito"));
    EXPECT_TRUE(oMain.windowTitle().endsWith(QStringLiteral("(2024)"))) << oMain.windowTitle().toStdString();
    // Both the opening and the closing lines are deleted.
    EXPECT_EQ(n("SELECT COUNT(*) FROM Apuntes WHERE Diario IN ('A', 'C')"), 0);
    EXPECT_EQ(oModal.nInesperados(), 0);
}

TEST_F(DialogosTest, CerrarSinRegularizarPreguntaYConNoNoHaceNada)
{
    asiento({"6000000001 D 300", "5720000001 H 300"});
    TFrmCierre o;
    o.show();
    // Answering no to the unregularised-year question leaves the year and journal C untouched.
    oRec->answer(VLM_NO);
    QTest::mouseClick(o.oBtnOk, Qt::LeftButton);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown[0].cText, QStringLiteral("Las cuentas de los grupos 6 y 7 tienen saldo: el ejercicio no está "
                                                    "regularizado. ¿Desea cerrarlo de todos modos?"));
    EXPECT_EQ(OSRV->Periodo(), 2024);
    EXPECT_EQ(n("SELECT COUNT(*) FROM Apuntes WHERE Diario = 'C'"), 0);
    EXPECT_TRUE(o.isVisible());

    // A closing that fails is told once, under the dialog's title.
    oCo.db().run("CREATE TRIGGER TR_Prueba BEFORE INSERT ON Apuntes WHEN NEW.Diario = 'C' "
                 "BEGIN SELECT RAISE(ABORT, 'cierre rechazado'); END");
    oRec->aShown.clear();
    oRec->answer(VLM_SI);
    QTest::mouseClick(o.oBtnOk, Qt::LeftButton);
    // The first message is the question answered yes; the second is the error under the dialog's
    // title.
    ASSERT_EQ(oRec->aShown.size(), 2);
    EXPECT_EQ(oRec->aShown[1].cTitle, QStringLiteral("Cierre del ejercicio"));
    EXPECT_TRUE(oRec->aShown[1].cText.contains(QStringLiteral("cierre rechazado")));
    EXPECT_EQ(OSRV->Periodo(), 2024);
}

TEST_F(DialogosTest, AnularRegularizacionPreguntaYBorra)
{
    asiento({"6000000001 D 300", "5720000001 H 300"});
    ASSERT_TRUE(OSRV->Regulariza({2024, 12, 31}, "1290000000", "Regularización"));
    TFrmMain oMain(false);
    oRec->answer(VLM_SI);
    oMain.MenuAction(QStringLiteral("&Anular última regularización"))->trigger();
    // Shows the question first, then the success message, and afterwards no R line remains.
    EXPECT_EQ(textos(), (QStringList{"¿Desea anular la regularización del ejercicio activo?", "Proceso realizado con éxito"}));
    EXPECT_EQ(n("SELECT COUNT(*) FROM Apuntes WHERE Diario = 'R'"), 0);
}

TEST_F(DialogosTest, UnUsuarioDeSoloLecturaSoloRecibeElMensajeDeDerechos)
{
    TFrmMain oMain(false);
    // The second flag on makes the user read-only.
    OSRV->SetUserRights(false, true, false);
    TModalHelper oModal;
    for (const char* c : {"&Regularización contable", "&Anular última regularización", "&Cierre del ejercicio",
                          "A&nular último cierre"}) {
        SCOPED_TRACE(c);
        oRec->aShown.clear();
        QAction* a = oMain.MenuAction(QString::fromUtf8(c));
        ASSERT_TRUE(a);
        // Actions stay enabled; the rights message appears when they are triggered.
        EXPECT_TRUE(a->isEnabled());
        a->trigger();
        EXPECT_EQ(textos(), QStringList{"No tiene derechos suficientes para realizar esa acción"});
    }
    // No dialog opens for any of the four actions.
    EXPECT_EQ(oModal.nInesperados(), 0);
    EXPECT_EQ(OSRV->Periodo(), 2024);
}

TEST_F(DialogosTest, LosBalancesSeAbrenConElAnioDeLaEmpresaYUnaCuentaDesconocidaAcotaTalCualSeTeclea)
{
    // The year comes from the configuration, so setting 2023 here must show up in the year spin.
    OSRV->oRSConfig()->setValue("Periodo", 2023);
    TFrmMain oMain(false);
    TModalHelper oModal;
    int nAnio = 0;
    oModal.Paso([&](QWidget* w) {
        auto* d = qobject_cast<TFrmBalSumas*>(w);
        ASSERT_TRUE(d);
        nAnio = d->oSpAnio->value();
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Balance de sumas y saldos"));
        EXPECT_EQ(d->oCtaDesde->cNombre(), QStringLiteral("<PRIMERA>"));
        EXPECT_EQ(d->oCtaHasta->cNombre(), QStringLiteral("<ULTIMA>"));
        EXPECT_EQ(d->oSpGrado->value(), 3);
        // Done with 2 closes the dialog without accepting it.
        d->done(2);
    });
    oMain.MenuAction(QStringLiteral("Balance de s&umas y saldos"))->trigger();
    EXPECT_EQ(nAnio, 2023);
    OSRV->oRSConfig()->setValue("Periodo", 2024);

    TFrmBalSumas o;
    o.show();
    // No account begins with 435: the picker opens on it and is cancelled.
    oModal.Paso([](QWidget* w) { qobject_cast<QDialog*>(w)->done(2); });
    o.oCtaDesde->oEdit->setText(QStringLiteral("4350000000"));
    o.oCtaDesde->Sale();
    // Two steps ran: the menu dialog and the picker.
    EXPECT_EQ(oModal.nPasosHechos(), 2);
    EXPECT_EQ(o.oCtaDesde->cCuenta(), QStringLiteral("4350000000"));
    EXPECT_EQ(o.oCtaDesde->cNombre(), QStringLiteral("<PRIMERA>"));
    // The options keep the code as typed even though no account matches it.
    EXPECT_EQ(o.Opciones().cCtaDesde, QStringLiteral("4350000000"));
    // A known code takes its name.
    o.oCtaHasta->oEdit->setText(QStringLiteral("5720000001"));
    o.oCtaHasta->Sale();
    EXPECT_EQ(o.oCtaHasta->cNombre(), QStringLiteral("Banco"));

    // The spreadsheet output goes with the page number disabled.
    QTemporaryDir oTmp;
    o.oRadExcel->setChecked(true);
    // Choosing the spreadsheet output disables the page number.
    EXPECT_FALSE(o.oSpPagina->isEnabled());
    o.cFicheroExcel = oTmp.filePath("sumas.xlsx");
    o.oChkSubNivel->setChecked(false);
    // Accepting writes the workbook into the temporary folder, which is removed when oTmp goes out
    // of scope.
    EXPECT_TRUE(o.BtnOkClick());
    EXPECT_TRUE(QFile::exists(o.cFicheroExcel));
    EXPECT_EQ(oModal.nInesperados(), 0);
}

TEST_F(DialogosTest, DosListadosSeguidosEmpiezanAmbosEnLaPaginaUno)
{
    TFrmMain oMain(false);
    // Sets the main window's page counter to 41.
    oMain.SetPrnPage(41);  // an earlier listing of 41 pages
    TModalHelper oModal;
    // Each run queues two steps, the dialog and its preview, so two runs make four.
    for (int i = 0; i < 2; ++i) {
        oModal.Paso([](QWidget* w) {
            auto* d = qobject_cast<TFrmBalComprobacion*>(w);
            ASSERT_TRUE(d);
            // Each run starts at page 1, whatever the page counter held.
            EXPECT_EQ(d->oSpPagina->value(), 1);
            EXPECT_EQ(d->nHelpId, 4030);
            QTest::mouseClick(d->oBtnOk, Qt::LeftButton);
        });
        oModal.Paso([](QWidget* w) { qobject_cast<QDialog*>(w)->done(1); });  // the preview
    }
    oMain.MenuAction(QStringLiteral("Balance de &comprobación"))->trigger();
    oMain.MenuAction(QStringLiteral("Balance de &comprobación"))->trigger();
    EXPECT_EQ(oModal.nPasosHechos(), 4);
    EXPECT_EQ(oModal.nInesperados(), 0);
}

} // namespace

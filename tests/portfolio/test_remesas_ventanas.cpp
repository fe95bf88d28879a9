// The remittance screens: creating (and a stray click that must not),
// editing with bills left out, moving up a state through the step
// dialogs (kind 5 in one step, and a failing payment that leaves all as it
// was), deleting, the bank's name by its code and the listing.
#include "CarteraFixture.h"
#include "components/TVlmControls.h"
#include "portfolio/Cartera.h"
#include "portfolio/TEfecto.h"
#include "portfolio/TRemesa.h"
#include "portfolio/TRemesaPasos.h"
#include "portfolio/dialogs/TFldRemesas.h"
#include "portfolio/dialogs/TFrmRemesaEdit.h"
#include "portfolio/dialogs/TFrmRemesaNueva.h"
#include "portfolio/dialogs/TFrmRemesasPasos.h"
#include "shell/TPageRegistry.h"
#include "shell/TReport.h"
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace cart;

namespace {

// Fixture for the remittance screens. It registers the portfolio and collections, resets the user
// rights, and owns the tabs folder that hosts the page.
class RemesasVentanas : public CarteraTest {
protected:
    void SetUp() override
    {
        CarteraTest::SetUp();
        // Stops here if the base setup failed, so the registrations never run on a half-built
        // fixture.
        if (HasFatalFailure())
            return;
        RegistraCartera();
        RegistraCobrosYRemesas();
        // All three rights flags false, so the tests start with a user who may add and delete. One
        // later test switches to read-only.
        OSRV->SetUserRights(false, false, false);
        oFolder = std::make_unique<TVlmTabsFolder>();
    }
    qint64 porGestionar(double nImporte = 100)
    {
        // The same ready bill as in the model tests: 100 receivable for third party 15, moved to
        // state 1 on 2 March.
        const qint64 nId = efecto(kCliente, nImporte, QDate(2024, 3, 1), QDate(2024, 4, 20), 7, 15);
        TEfecto oEf(nId);
        EXPECT_TRUE(oEf.NuevoEstado(1, 0, QDate(2024, 3, 2))) << oEf.cError.toStdString();
        return nId;
    }
    qint64 nueva(int nOperacion, int nBanco = 1)
    {
        // nBanco picks the remittance's bank. The id is read back as the highest RemesaID.
        EXPECT_GT(OSRV->NuevaRemesa(nOperacion, QDate(2024, 4, 1), nBanco), 0);
        return cuenta("SELECT MAX(RemesaID) FROM Remesas");
    }
    TFldRemesas* pagina()
    {
        // The page is built through the registry by its name. New() loads it. A null page fails
        // the test and is returned as is, so callers must ASSERT on it.
        auto* p = qobject_cast<TFldRemesas*>(TPageRegistry::Create(QStringLiteral("Remesas"), oFolder.get(), nullptr));
        EXPECT_NE(p, nullptr);
        if (p)
            p->New();
        return p;
    }
    // Step dialogs answered without a screen: today's values, or cancelled.
    static TRemesaPasos::TPide respuestas(QList<TRemesaPasos::Dialogo>* pPedidos, bool lCancela = false,
                                          const QDate& d = QDate(2024, 4, 11))
    {
        // Each request is appended to *pPedidos, so tests can check which dialogs a step asked
        // for. A cancelling answer returns nullopt. Otherwise only the date is set, and other
        // fields keep the TDatos defaults, such as zero charges.
        return [=](TRemesaPasos::Dialogo n, const QString&, double) -> std::optional<TRemesaPasos::TDatos> {
            pPedidos->append(n);
            if (lCancela)
                return std::nullopt;
            TRemesaPasos::TDatos o;
            o.dFecha = d;
            return o;
        };
    }
    // Owns the folder the page is created in, so the page lives as long as the test.
    std::unique_ptr<TVlmTabsFolder> oFolder;
};

// ---------------------------------------------------------------- creation

TEST_F(RemesasVentanas, CrearConYSinEfectos)
{
    TFldRemesas* p = pagina();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->cCaption(), QStringLiteral("Remesas bancarias"));
    // The page's filter defaults to the whole of 2024, with only live remittances shown.
    EXPECT_EQ(p->oDatDesde->date(), QDate(2024, 1, 1));
    EXPECT_EQ(p->oDatHasta->date(), QDate(2024, 12, 31));
    EXPECT_TRUE(p->oChkVivas->isChecked());
    {
        TFrmRemesaNueva oFrm(p);
        EXPECT_EQ(oFrm.windowTitle(), QStringLiteral("Creación de nueva remesa"));
        ASSERT_EQ(oFrm.aRadOper.size(), 5);
        // The default operation is 1. With no bills yet, OK shows one explanatory message and the
        // page stays empty.
        EXPECT_EQ(oFrm.nOperacion(), 1);
        oFrm.BtnOkClick();
        ASSERT_EQ(oMsgs->aShown.size(), 1);
        EXPECT_EQ(oMsgs->aShown[0].cText, QStringLiteral("No se pudo crear la remesa por no poder asignar ningún efecto: no hay efectos de esa "
                                                        "operación en las fechas indicadas que estén pendientes, no retenidos y fuera de otra "
                                                        "remesa (la columna Estado de la cartera indica la remesa de cada efecto)."));
        EXPECT_EQ(p->oRs->rowCount(), 0);
    }
    porGestionar();
    porGestionar();
    // A bill held back from remittances is not taken.
    const qint64 nRetenido = porGestionar();
    // A held-back bill is skipped, so only 2 of the 3 ready bills are assigned.
    OSRV->CambiaEstadoRetenido(nRetenido, true);
    // The page's dates are the creation's ranges.
    TFrmRemesaNueva oFrm(p);
    // The operation and due-date ranges copy the page's dates, and the remittance date is 1 April.
    oFrm.oDatOpDesde->setDate(p->oDatDesde->date());
    oFrm.oDatOpHasta->setDate(p->oDatHasta->date());
    oFrm.oDatVtoDesde->setDate(p->oDatDesde->date());
    oFrm.oDatVtoHasta->setDate(p->oDatHasta->date());
    oFrm.oDatFecha->setDate(QDate(2024, 4, 1));
    oMsgs->aShown.clear();
    oFrm.BtnOkClick();
    ASSERT_EQ(oMsgs->aShown.size(), 1);
    EXPECT_EQ(oMsgs->aShown[0].cText,
              QStringLiteral("Remesa creada con éxito. Se han asignado un total de 2 efectos a la remesa."));
    // result 1 means accepted. The page then lists the new remittance, and its bank is named from
    // code 1.
    EXPECT_EQ(oFrm.result(), 1);
    ASSERT_EQ(p->oRs->rowCount(), 1);
    EXPECT_EQ(p->NombreBanco(0), QStringLiteral("Banco Uno"));
}

// Only the button (or Enter) creates: a click on the dialog's background
// does nothing at all.
TEST_F(RemesasVentanas, ClickEnElFondoNoCreaNada)
{
    porGestionar();
    TFrmRemesaNueva oFrm(nullptr);
    const QString cAntes = foto();
    // A singleShot of 0 runs once ShowModal's loop starts. It clicks the background near the
    // lower-left corner and the note label, then queues a click on Cancel so the dialog closes
    // after those clicks.
    QTimer::singleShot(0, &oFrm, [&] {
        QTest::mouseClick(&oFrm, Qt::LeftButton, {}, QPoint(3, oFrm.height() - 3));
        QTest::mouseClick(oFrm.oLblNota, Qt::LeftButton);
        QTimer::singleShot(0, &oFrm, [&] { QTest::mouseClick(oFrm.oBtnCancel, Qt::LeftButton); });
    });
    // ShowModal returns 2 for Cancel. With no message and an unchanged snapshot, nothing was
    // created.
    EXPECT_EQ(oFrm.ShowModal(), 2);
    EXPECT_TRUE(oMsgs->aShown.isEmpty());
    EXPECT_EQ(foto(), cAntes);
}

// ---------------------------------------------------------------- edition and steps

TEST_F(RemesasVentanas, EfectoExcluidoPieDe200YEnvio)
{
    porGestionar();
    porGestionar();
    const qint64 c = porGestionar();
    const qint64 nRem = nueva(1);
    TFrmRemesaEdit oFrm;
    ASSERT_TRUE(oFrm.Carga(nRem));
    EXPECT_EQ(oFrm.windowTitle(), QStringLiteral("Edición de remesa"));
    EXPECT_EQ(oFrm.oEdEstado->Value().toString(), QStringLiteral("Creada (01-04-2024)"));
    // Three bills of 100 give a footer total of 300.
    EXPECT_DOUBLE_EQ(oFrm.oEdTotal->Value().toDouble(), 300);
    EXPECT_TRUE(oFrm.HayEstado());
    // In state 1 the date can be edited, and the entry and document buttons stay off.
    EXPECT_TRUE(oFrm.oDatFecha->isEnabled());
    EXPECT_FALSE(oFrm.oBtnApunte->isEnabled());
    EXPECT_FALSE(oFrm.oBtnDocumento->isEnabled());
    oFrm.oGrid->setCurrentIndex(oFrm.oGrid->model()->index(2, 0));
    // CambiaEstado toggles the current row, c, out of the remittance. The total drops to 300 - 100
    // = 200 and column 6's UserRole flag turns false.
    oFrm.CambiaEstado();
    EXPECT_DOUBLE_EQ(oFrm.oEdTotal->Value().toDouble(), 200);
    EXPECT_FALSE(oFrm.oGrid->model()->index(2, 6).data(Qt::UserRole).toBool());

    // answer queues the reply to the next question. Here it is yes to the sending confirmation.
    oMsgs->answer(VLM_SI);
    ASSERT_TRUE(oFrm.SubirEstado());
    ASSERT_EQ(oMsgs->aShown.size(), 2);
    EXPECT_EQ(oMsgs->aShown[0].cText,
              QStringLiteral("Este proceso pasará inmediatamente la remesa a estado Enviada.\r\n\r\n¿Desea continuar?"));
    EXPECT_EQ(oMsgs->aShown[1].cText, QStringLiteral("Remesa traspasada a estado Enviada con éxito."));
    // After sending, 2 bills remain in the remittance and c is released, its NULL RemesaID read as
    // 0.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Apuntes WHERE RemesaID = ?", {nRem}), 2);
    EXPECT_EQ(cuenta("SELECT ifnull(RemesaID, 0) FROM Apuntes WHERE ID = ?", {c}), 0);
    // Once sent, the date is locked, rows can no longer be toggled and the document button turns
    // on. The entry button stays off, because sending sets no charges entry.
    EXPECT_FALSE(oFrm.oDatFecha->isEnabled());
    EXPECT_FALSE(oFrm.HayEstado());
    EXPECT_TRUE(oFrm.oBtnDocumento->isEnabled());
    EXPECT_FALSE(oFrm.oBtnApunte->isEnabled());
}

TEST_F(RemesasVentanas, SinEfectosNoSeEnvia)
{
    porGestionar();
    const qint64 nRem = nueva(1);
    TFrmRemesaEdit oFrm;
    ASSERT_TRUE(oFrm.Carga(nRem));
    // The only bill is toggled out, so nothing is left to send.
    oFrm.oGrid->setCurrentIndex(oFrm.oGrid->model()->index(0, 0));
    oFrm.CambiaEstado();
    const QString cAntes = foto();
    oMsgs->answer(VLM_SI);
    // The confirmation is still asked first. The refusal comes as the second message, titled as a
    // validation error, and nothing is written.
    EXPECT_FALSE(oFrm.SubirEstado());
    ASSERT_EQ(oMsgs->aShown.size(), 2);
    EXPECT_EQ(oMsgs->aShown[1].cTitle, QStringLiteral("Error de validación"));
    EXPECT_EQ(oMsgs->aShown[1].cText, QStringLiteral("Debe tener al menos un efecto en la remesa. Imposible continuar"));
    EXPECT_EQ(foto(), cAntes);
    // Aceptar refuses the same way and keeps the dialog open.
    oMsgs->aShown.clear();
    // BtnOKClick refuses under the dialog's own title, and result stays 0, so the dialog remains
    // open.
    oFrm.BtnOKClick();
    ASSERT_EQ(oMsgs->aShown.size(), 1);
    EXPECT_EQ(oMsgs->aShown[0].cTitle, QStringLiteral("Edición de remesa"));
    EXPECT_EQ(oFrm.result(), 0);
}

TEST_F(RemesasVentanas, CobroSinBaseNiFacturaYApunte)
{
    porGestionar();
    const qint64 nRem = nueva(1);
    TFrmRemesaEdit oFrm;
    ASSERT_TRUE(oFrm.Carga(nRem));
    QList<TRemesaPasos::Dialogo> aPedidos;
    // bPide stands in for the step dialogs: SubirEstado calls it instead of opening a window.
    oFrm.bPide = respuestas(&aPedidos);
    oMsgs->answer(VLM_SI);
    // This first raise is the sending, which asks for no dialog data.
    ASSERT_TRUE(oFrm.SubirEstado());
    // The collection dialog's own questions, driven from its events.
    TFrmRemesasCobroGC oGC;
    // The real dialog is driven inside its own loop. The first OK is answered No to the blank-base
    // question and stays open. The second gets Yes to the base question and Yes to the
    // blank-invoice question, then closes with 1.
    QTimer::singleShot(0, &oGC, [&] {
        EXPECT_EQ(oGC.windowTitle(), QStringLiteral("Cobro de efectos comerciales en gestión de cobro"));
        EXPECT_EQ(oGC.oDatFecha->date(), QDate::currentDate());
        oMsgs->answer(VLM_NO);
        QTest::mouseClick(oGC.oBtnOk, Qt::LeftButton);  // No to the first question: still open
        oMsgs->answer(VLM_SI);
        oMsgs->answer(VLM_SI);
        QTest::mouseClick(oGC.oBtnOk, Qt::LeftButton);
    });
    oMsgs->aShown.clear();
    EXPECT_EQ(oGC.ShowModal(), 1);
    ASSERT_EQ(oMsgs->aShown.size(), 3);
    EXPECT_EQ(oMsgs->aShown[0].cText,
              QStringLiteral("Si deja el campo 'Base imponible' en blanco significa que la operación no ha tenido ningún "
                             "gasto para la empresa.\r\n\r\n¿Desea continuar?"));
    EXPECT_EQ(oMsgs->aShown[2].cText,
              QStringLiteral("Si deja el campo 'Factura' en blanco significa que la operación se ha realizado sin factura "
                             "y por tanto sin IVA.\r\n\r\n¿Desea continuar?"));
    // Datos returns what was entered: base 0 and no invoice. Only the date is then set for the
    // step.
    TRemesaPasos::TDatos oDatos = oGC.Datos();
    EXPECT_DOUBLE_EQ(oDatos.nBase, 0);
    EXPECT_TRUE(oDatos.cFactura.isEmpty());
    oDatos.dFecha = QDate(2024, 4, 11);
    oFrm.bPide = [&](TRemesaPasos::Dialogo n, const QString&, double) -> std::optional<TRemesaPasos::TDatos> {
        aPedidos << n;
        return oDatos;
    };
    oMsgs->answer(VLM_SI);
    ASSERT_TRUE(oFrm.SubirEstado());
    // Only CobroGC was requested, which confirms that sending asked for nothing.
    EXPECT_EQ(aPedidos, (QList<TRemesaPasos::Dialogo>{TRemesaPasos::CobroGC}));
    EXPECT_EQ(oFrm.oRemesa->nEstado, 3);
    // With no charges, state 3 has no entry. The entry button still turns on, the collected action
    // turns off, and rows can be marked again.
    EXPECT_EQ(oFrm.oRemesa->nAsiCobrada, 0);  // no charges, no entry
    EXPECT_TRUE(oFrm.oBtnApunte->isEnabled());
    EXPECT_FALSE(oFrm.oActCobrada->isEnabled());
    EXPECT_TRUE(oFrm.HayEstado());  // returned bills may be marked now
    // A cancelled step dialog changes nothing.
    oFrm.bPide = respuestas(&aPedidos, true);
    // The cancelling answer makes the raise fail with "Proceso cancelado por el usuario", and the
    // state stays 3.
    oMsgs->aShown.clear();
    oMsgs->answer(VLM_SI);
    EXPECT_FALSE(oFrm.SubirEstado());
    ASSERT_EQ(oMsgs->aShown.size(), 2);
    EXPECT_EQ(oMsgs->aShown[1].cTitle, QStringLiteral("Error en cambio de estado de Remesa"));
    EXPECT_EQ(oMsgs->aShown[1].cText, QStringLiteral("Proceso cancelado por el usuario"));
    EXPECT_EQ(oFrm.oRemesa->nEstado, 3);
}

TEST_F(RemesasVentanas, TransferenciaDeEnviadaAVencidaEnUnPaso)
{
    const qint64 a = efecto(kProveedor, 250, QDate(2024, 3, 1), QDate(2024, 4, 20), 3, 3);
    const qint64 nRem = nueva(5);
    TRemesa oR(nRem);
    ASSERT_TRUE(oR.Enviar(QDate(2024, 4, 10)));
    TFrmRemesaEdit oFrm;
    ASSERT_TRUE(oFrm.Carga(nRem));
    QList<TRemesaPasos::Dialogo> aPedidos;
    oFrm.bPide = respuestas(&aPedidos);
    oMsgs->answer(VLM_SI);
    // For kind 5 in state 2, one raise asks only the VencerDto dialog and goes straight to state 4
    // with its date.
    ASSERT_TRUE(oFrm.SubirEstado());
    EXPECT_EQ(aPedidos, (QList<TRemesaPasos::Dialogo>{TRemesaPasos::VencerDto}));
    EXPECT_EQ(oFrm.oRemesa->nEstado, 4);
    EXPECT_EQ(oFrm.oRemesa->dFecVencida, QDate(2024, 4, 11));
    EXPECT_EQ(oMsgs->aShown.last().cText, QStringLiteral("Remesa traspasada a estado Vencida con éxito."));
    // Bill a is settled (state 7). In state 4 the raise button turns off.
    EXPECT_EQ(cuenta("SELECT EstadoID FROM Apuntes WHERE ID = ?", {a}), 7);
    EXPECT_FALSE(oFrm.oBtnSubir->isEnabled());
}

// A payment that fails leaves the bills and the remittance as they were:
// nothing falls due after it.
TEST_F(RemesasVentanas, TransferenciaConPagoFallidoNoVence)
{
    efecto(kProveedor, 250, QDate(2024, 3, 1), QDate(2024, 4, 20), 3, 3);
    const qint64 nRem = nueva(5);
    TRemesa oR(nRem);
    ASSERT_TRUE(oR.Enviar(QDate(2024, 4, 10)));
    TFrmRemesaEdit oFrm;
    ASSERT_TRUE(oFrm.Carga(nRem));
    // nGastos of 3.5 forces a charges entry, and the trigger below makes that entry fail.
    oFrm.bPide = [](TRemesaPasos::Dialogo, const QString&, double) -> std::optional<TRemesaPasos::TDatos> {
        TRemesaPasos::TDatos o;
        o.dFecha = QDate(2024, 4, 11);
        o.nGastos = 3.5;  // the charges' entry is what fails
        return o;
    };
    // The temporary trigger aborts every insert into Apuntes, so the step's posting fails and
    // everything done before it must roll back.
    db().run("CREATE TEMP TRIGGER Falla BEFORE INSERT ON Apuntes BEGIN SELECT RAISE(ABORT, 'fallo provocado'); END");
    const QString cAntes = foto();
    oMsgs->answer(VLM_SI);
    EXPECT_FALSE(oFrm.SubirEstado());
    EXPECT_EQ(oMsgs->aShown.last().cTitle, QStringLiteral("Error en cambio de estado de Remesa"));
    // The snapshot is unchanged. Both the form's remittance and a fresh load still read state 2.
    EXPECT_EQ(foto(), cAntes);
    EXPECT_EQ(oFrm.oRemesa->nEstado, 2);
    EXPECT_EQ(TRemesa(nRem).nEstado, 2);
}

// ---------------------------------------------------------------- the page

TEST_F(RemesasVentanas, SuprimirEnviadaNoYBancoPorCodigo)
{
    // Banks 7 and 3 each get a ledger account, so the page must name each remittance's bank by its
    // own code.
    db().run("INSERT INTO Bancos (Codigo, Nombre, Plaza, CtaConta) VALUES (7, 'Caja Siete', 'Soria', '5720000007'), "
             "(3, 'Banco Tres', 'Lugo', '5720000003')");
    db().run("INSERT OR IGNORE INTO Cuentas (Codigo, Nombre, Tipo) VALUES ('5720000007', 'Caja Siete', 'D'), "
             "('5720000003', 'Banco Tres', 'D')");
    porGestionar();
    const qint64 nEnviada = nueva(1, 7);
    // The first remittance is sent through the model. The second stays in state Creada.
    TRemesa(nEnviada).Enviar(QDate(2024, 4, 10));
    porGestionar();
    const qint64 nCreada = nueva(1, 3);
    TFldRemesas* p = pagina();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->oRs->rowCount(), 2);
    int rEnv = -1, rCre = -1;
    // Rows are matched by REMESAID, because the test does not depend on the page's order.
    for (int i = 0; i < 2; ++i)
        (p->oRs->value(i, p->oRs->fieldIndex("REMESAID")).toLongLong() == nEnviada ? rEnv : rCre) = i;
    EXPECT_EQ(p->NombreBanco(rEnv), QStringLiteral("Caja Siete"));
    // Grid column 2 shows the bank's name. For the sent remittance the UserRole flags of columns 3
    // and 4 are true and false.
    EXPECT_EQ(p->oBrowse->model()->index(rEnv, 2).data().toString(), QStringLiteral("Caja Siete"));
    EXPECT_TRUE(p->oBrowse->model()->index(rEnv, 3).data(Qt::UserRole).toBool());
    EXPECT_FALSE(p->oBrowse->model()->index(rEnv, 4).data(Qt::UserRole).toBool());

    // The listing names the bank by its code too.
    QTemporaryDir oDir;
    // The listing is written to PDF and read back with pdftotext in layout mode, waiting up to 30
    // s. The text must hold the title, the filter summary, both bank names and the sending date.
    const QString cPdf = oDir.filePath("remesas.pdf");
    auto oRep = p->Listado();
    EXPECT_EQ(oRep->cJobName(), QStringLiteral("Tabulon: Listado de Remesas"));
    ASSERT_TRUE(oRep->GenPDF(cPdf));
    QProcess pr;
    pr.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), cPdf, QStringLiteral("-")});
    ASSERT_TRUE(pr.waitForFinished(30000));
    const QString cTexto = QString::fromUtf8(pr.readAllStandardOutput());
    for (const QString& c : {QStringLiteral("*** Listado de Remesas ***"),
                             QStringLiteral("Operación: Ef. com. a cobrar: Gestión de cobro # Fechas: 01-01-2024 - "
                                            "31-12-2024 # Sólo remesas vivas"),
                             QStringLiteral("Caja Siete"), QStringLiteral("Banco Tres"), QStringLiteral("10-04-2024")})
        EXPECT_TRUE(cTexto.contains(c)) << c.toStdString() << "\n" << cTexto.toStdString();

    p->oBrowse->setCurrentIndex(p->oBrowse->model()->index(rEnv, 0));
    // A sent remittance cannot be deleted. One refusal is shown, no question is asked, and both
    // rows remain.
    p->DeleteRecord();
    ASSERT_EQ(oMsgs->aShown.size(), 1);
    EXPECT_EQ(oMsgs->aShown[0].cText, QStringLiteral("Sólo se puede suprimir remesas que aún no hayan sido enviadas"));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Remesas"), 2);

    p->oBrowse->setCurrentIndex(p->oBrowse->model()->index(rCre, 0));
    oMsgs->aShown.clear();
    // For the created remittance, yes to the confirmation deletes it, and the page reloads to one
    // row.
    oMsgs->answer(VLM_SI);
    p->DeleteRecord();
    ASSERT_EQ(oMsgs->aShown.size(), 2);
    EXPECT_EQ(oMsgs->aShown[0].cText, QStringLiteral("¿Desea borrar la remesa seleccionada?"));
    EXPECT_EQ(oMsgs->aShown[1].cText, QStringLiteral("Remesa borrada correctamente"));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Remesas WHERE RemesaID = ?", {nCreada}), 0);
    EXPECT_EQ(p->oRs->rowCount(), 1);

    // A read-only user neither adds nor deletes.
    OSRV->SetUserRights(false, true, false);
    // The rights were just set read-only. AddRecord and DeleteRecord each show a message, the
    // first being the refusal, and the remaining remittance is kept.
    oMsgs->aShown.clear();
    p->AddRecord();
    p->DeleteRecord();
    ASSERT_EQ(oMsgs->aShown.size(), 2);
    EXPECT_EQ(oMsgs->aShown[0].cText, QStringLiteral("No tiene derechos suficientes para realizar esa acción"));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Remesas"), 1);
}

// ---------------------------------------------------------------- step dialogs

TEST_F(RemesasVentanas, DescuentoTotalIngresadoYPreguntas)
{
    TFrmRemesasCobroDto oFrm;
    // nTotal seeds the received field with 1000.
    oFrm.nTotal = 1000;
    QTimer::singleShot(0, &oFrm, [&] {
        EXPECT_EQ(oFrm.windowTitle(), QStringLiteral("Descuento de efectos comerciales"));
        EXPECT_DOUBLE_EQ(oFrm.oEdIngresado->Value().toDouble(), 1000);
        oFrm.oEdIntereses->setText(QStringLiteral("12,35"));
        oFrm.oEdGastos->setFocus();
        oFrm.oEdGastos->setText(QStringLiteral("2,5"));
        // Comma decimals are read: 1000 - 12.35 - 2.5 = 985.15.
        oFrm.CalculaTotal();
        EXPECT_DOUBLE_EQ(oFrm.oEdIngresado->Value().toDouble(), 985.15);
        // A blank interest field raises a question on OK. No keeps the dialog open, and Cancel
        // then closes it with 2.
        oFrm.oEdIntereses->setText(QString());
        oMsgs->answer(VLM_NO);
        QTest::mouseClick(oFrm.oBtnOk, Qt::LeftButton);
        QTest::mouseClick(oFrm.oBtnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(oFrm.ShowModal(), 2);
    ASSERT_EQ(oMsgs->aShown.size(), 1);
    EXPECT_EQ(oMsgs->aShown[0].cText,
              QStringLiteral("Si deja el campo 'Intereses' en blanco significa que el Banco no le ha cobrado nada por el "
                             "desucuento de los efectos.\r\n\r\n¿Desea continuar?"));

    // The two expiry dialogs only have their titles checked, and the collection one starts on
    // today's date.
    TFrmRemesasVencerDto oV;
    EXPECT_EQ(oV.windowTitle(), QStringLiteral("Vencimiento de efectos descontados"));
    TFrmRemesasVencerGC oG;
    EXPECT_EQ(oG.windowTitle(), QStringLiteral("Vencimiento de efectos comerciales en gestión de cobro"));
    EXPECT_EQ(oG.oDatFecha->date(), QDate::currentDate());
}

} // namespace

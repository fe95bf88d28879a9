// A bookkeeper's first days with the program, walked through the main window
// as a user does: a first company of one's own, typed work that is never
// thrown away, help on the page one is on, dates that take what is typed and
// pages that fit the screen.
#include <gtest/gtest.h>

#include "app/Registro.h"
#include "components/TVlmControls.h"
#include "components/TVlmNavigator.h"
#include "components/TVlmThemeManager.h"
#include "invoices/editor/TFldFactura.h"
#include "journal/editor/TFldAsiento.h"
#include "journal/ledger/TFldExtracto.h"
#include "journal/pages/TFldApuntes.h"
#include "maintenance/TFrmCopiasSeg.h"
#include "masters/TFrmSelCuenta.h"
#include "masters/TFrmSelTercero.h"
#include "masters/empresas/TFrmEmpresas.h"
#include "muestra/TEmpresaPrueba.h"
#include "platform/ui/VlmMsg.h"
#include "services/Actualiza.h"
#include "scripting/ventanas/TFldScript.h"
#include "services/TContaServicios.h"
#include "shell/Publisher.h"
#include "shell/StartUp.h"
#include "shell/TFormFolder.h"
#include "shell/TFrmMain.h"
#include "shell/TPageRegistry.h"
#include "tests/masters/ModalHelper.h"
#include "tests/support/Contraste.h"
#include "tests/support/Teclado.h"
#include "tests/support/Espera.h"
#include "tests/support/TTestCompany.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QHeaderView>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QScreen>
#include <QTest>
#include <QToolButton>

namespace {

// Every page and action of the program, registered once for the binary,
// on the application as the program sets it up at start: its style, font
// and message boxes, so the windows measure what the user's measure.
void Registra()
{
    static const bool lHecho = [] {
        RegistraPrograma();
        PreparaAplicacion();
        return true;
    }();
    (void)lHecho;
}

// The theme manager made by the windows of a test ends with it.
struct TFinTema {
    ~TFinTema() { vlmThemeManagerEnd(); }
};

// No network: the start-up neither sends nor looks for anything.
struct TSinRed {
    TTransporteHttp bPrevio;
    TSinRed()
    {
        bPrevio = SetTransporteHttp([](const TPeticionHttp&) {
            TRespuestaHttp r;
            r.cError = QStringLiteral("Could not resolve host");
            return r;
        });
    }
    ~TSinRed() { SetTransporteHttp(bPrevio); }
};

QStringList Empresas(const TTestCompany& oCo)
{
    QStringList a = QDir(oCo.dataDir()).entryList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
    a.removeAll(QStringLiteral("General.db"));
    return a;
}

// The program's main window; the help topics asked for are kept instead of
// starting a browser.
class TMainPrueba : public TFrmMain {
public:
    TMainPrueba() : TFrmMain(false) {}
    void ShowHelp(int nHelpId) override { aAyudas << nHelpId; }
    QList<int> aAyudas;
};

// The sample company of this year open in the main window, 1280 by 800, as
// a user finds it after accepting the first-run offer.
class Muestra : public ::testing::Test {
protected:
    static TTestCompany::TOptions SoloMaestra()
    {
        TTestCompany::TOptions o;
        o.lOpen = false;
        return o;
    }
    void SetUp() override
    {
        Registra();
        ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
        QString cError;
        ASSERT_TRUE(TEmpresaPrueba::Crea(QDate::currentDate().year(), &cError)) << cError.toStdString();
        ASSERT_TRUE(OSRV->AbrirEmpresa(TEmpresaPrueba::Fichero()));
        oMain = std::make_unique<TMainPrueba>();
        oMain->nSplashMs = 0;
        oMain->resize(1280, 800);
        oMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(oMain.get()));
        QApplication::setActiveWindow(oMain.get());
    }
    void TearDown() override
    {
        if (oMain) {
            // Whatever a test left typed is given up.
            TScopedRecordingPresenter oRec;
            for (int i = 0; i < oMain->oFolder->count(); ++i)
                oRec->answer(VLM_NO);
            oMain->CloseTabs();
            oMain.reset();
        }
    }
    static void Procesa() { teclado::Procesa(); }
    static void Teclea(const QString& c) { teclado::Teclea(c); }
    // A new entry with one typed debit line of 100,00 on the bank, not saved.
    TFldAsiento* AsientoSinGrabar()
    {
        auto* p = qobject_cast<TFldAsiento*>(oMain->OpenFolderPage(QStringLiteral("Asiento"), false));
        if (!p || !p->Alta())
            return nullptr;
        p->oBrowse->setFocus();
        Teclea(QString());
        Teclea(QStringLiteral("5720000000"));
        Teclea(QStringLiteral("Cobro"));
        Teclea(QStringLiteral("+"));
        Teclea(QStringLiteral("100"));
        return p;
    }

    TFinTema oFinTema;
    TTestCompany oCo{SoloMaestra()};
    TSinRed oRed;
    std::unique_ptr<TMainPrueba> oMain;
};

} // namespace

// A new data folder, the sample company declined: the one who runs the
// program makes a company of their own from Fichero > Empresas.
TEST(PrimeraSemana, SinLaEmpresaDeEjemploSeCreaUnaPropia)
{
    Registra();
    TFinTema oFinTema;
    TTestCompany::TOptions o;
    o.lOpen = false;
    TTestCompany oCo(o);
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    ASSERT_TRUE(QFile::remove(oCo.companyPath()));
    TSinRed oRed;
    TScopedRecordingPresenter oRec;
    oRec->answer(VLM_NO);  // "¿Desea crear la empresa de ejemplo ...?"
    TFrmMain oMain(false);
    oMain.nSplashMs = 0;
    oMain.show();
    oMain.FormInitialize();
    ASSERT_FALSE(oRec->aShown.isEmpty());
    EXPECT_EQ(oRec->aShown.at(0).cTitle, QStringLiteral("Primera ejecución"));
    EXPECT_TRUE(Empresas(oCo).isEmpty());

    QAction* a = oMain.MenuAction(QStringLiteral("Empresas"));
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    TFormFolder* p = oMain.CurrentPage();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->cKey, QStringLiteral("Empresas"));

    TModalHelper oModal;
    oModal.Paso([](QWidget* w) {
        auto* f = qobject_cast<TFrmEmpresas*>(w);
        ASSERT_TRUE(f);
        auto* e = qobject_cast<QLineEdit*>(f->Control(QStringLiteral("NOMBRE")));
        ASSERT_TRUE(e);
        QTest::keyClicks(e, QStringLiteral("Talleres Ruiz, S.L."));
        f->oBtnOk->click();
    });
    const qsizetype nAntes = oRec->aShown.size();
    p->oBrowse->setFocus();
    QTest::keyClick(p->oBrowse, Qt::Key_Insert);
    for (qsizetype i = nAntes; i < oRec->aShown.size(); ++i)
        ADD_FAILURE() << oRec->aShown.at(i).cText.toStdString();
    EXPECT_EQ(oModal.nPasosHechos(), 1);
    EXPECT_EQ(Empresas(oCo), QStringList{QStringLiteral("Talleres Ruiz SL.db")});

    // The new company opens and may be written: it has no users yet.
    ASSERT_TRUE(OSRV->AbrirEmpresa(QStringLiteral("Talleres Ruiz SL.db")));
    EXPECT_FALSE(OSRV->lUserReadOnly());
    EXPECT_EQ(OSRV->Empresa(), QStringLiteral("Talleres Ruiz, S.L."));
}

// A backup closes every page: an entry typed and not saved is asked about
// first, and "Cancelar" stops the backup with the entry as it was.
TEST_F(Muestra, LaCopiaDeSeguridadPreguntaPorElAsientoSinGrabarYCancelarLoConserva)
{
    TScopedRecordingPresenter oRec;
    TFldAsiento* p = AsientoSinGrabar();
    ASSERT_NE(p, nullptr);
    ASSERT_GE(p->oEd.nLineas(), 1);
    QPointer<TFldAsiento> oPagina(p);
    QTemporaryDir oDestino;
    oRec->answer(VLM_CANCELAR);
    TModalHelper oModal;
    oModal.Paso([&](QWidget* w) {
        auto* f = qobject_cast<TFrmCopiasSeg*>(w);
        ASSERT_TRUE(f);
        f->oEdLocal->setText(oDestino.path());
        f->oBtnLocalSave->click();
        f->close();
    });
    QAction* a = oMain->MenuAction(QStringLiteral("Copias de seguridad"));
    ASSERT_NE(a, nullptr);
    a->trigger();
    EXPECT_EQ(oModal.nPasosHechos(), 1);
    ASSERT_EQ(oRec->aShown.size(), 1);
    EXPECT_EQ(oRec->aShown.at(0).cText, QStringLiteral("¿Desea guardar los cambios?"));
    Procesa();
    ASSERT_TRUE(oPagina);
    EXPECT_TRUE(oPagina->lOpen);
    EXPECT_GE(oPagina->oEd.nLineas(), 1);
    EXPECT_EQ(oPagina->oEd.Valor(0, TAsientoContable::CUENTA).toString(), QStringLiteral("5720000000"));
    EXPECT_TRUE(QDir(oDestino.path()).isEmpty());  // no backup was made
    EXPECT_TRUE(OSRV->HayEmpresaActiva());
    EXPECT_EQ(oModal.nInesperados(), 0) << oModal.aInesperados().join(QStringLiteral(", ")).toStdString();
}

// Escape twice in a typed entry: the first leaves the cell, the second asks
// before the page closes; "No" closes it, "Cancelar" keeps it.
TEST_F(Muestra, EscapeDosVecesEnUnAsientoConLineasPregunta)
{
    for (const int nRespuesta : {VLM_CANCELAR, VLM_NO}) {
        TScopedRecordingPresenter oRec;
        TFldAsiento* p = AsientoSinGrabar();
        ASSERT_NE(p, nullptr);
        QPointer<TFldAsiento> oPagina(p);
        oRec->answer(nRespuesta);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        Procesa();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        Procesa();
        ASSERT_EQ(oRec->aShown.size(), 1) << nRespuesta;
        EXPECT_EQ(oRec->aShown.at(0).cText, QStringLiteral("¿Desea guardar los cambios?"));
        if (nRespuesta == VLM_CANCELAR) {
            ASSERT_TRUE(oPagina);
            EXPECT_TRUE(oPagina->lOpen);
            EXPECT_GE(oPagina->oEd.nLineas(), 1);
            oRec->answer(VLM_NO);
            oMain->CloseTab(oMain->oFolder->indexOf(oPagina));  // asked again, given up
        } else {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(oPagina);
        }
    }
}

// F1 opens the help of the page one is working on, wherever the focus is
// inside it; with no page open, the contents.
TEST_F(Muestra, F1AbreLaAyudaDeLaPaginaConElFoco)
{
    TScopedRecordingPresenter oRec;
    auto f1 = [&] {
        QWidget* w = QApplication::focusWidget() ? QApplication::focusWidget() : oMain.get();
        QTest::keyClick(w, Qt::Key_F1);
        return oMain->aAyudas.isEmpty() ? -1 : oMain->aAyudas.takeLast();
    };
    EXPECT_EQ(f1(), 0);
    const struct {
        const char* cCaso;
        std::function<TFormFolder*()> bAbre;
        int nAyuda;
    } aCasos[] = {
        {"Diario (Ctrl+D)", [&] { QTest::keyClick(oMain.get(), Qt::Key_D, Qt::ControlModifier); return oMain->CurrentPage(); }, 2000},
        {"Facturas (Ctrl+F)", [&] { QTest::keyClick(oMain.get(), Qt::Key_F, Qt::ControlModifier); return oMain->CurrentPage(); }, 2010},
        {"Nuevo asiento", [&] {
             auto* p = qobject_cast<TFldAsiento*>(oMain->OpenFolderPage(QStringLiteral("Asiento"), false));
             return p && p->Alta() ? p : nullptr;
         }, 200010},
        {"Nueva factura", [&] {
             auto* p = qobject_cast<TFldFactura*>(oMain->OpenFolderPage(QStringLiteral("Factura"), false));
             return p && p->Alta() ? p : nullptr;
         }, 201010},
    };
    for (const auto& c : aCasos) {
        TFormFolder* p = c.bAbre();
        ASSERT_NE(p, nullptr) << c.cCaso;
        Procesa();
        ASSERT_TRUE(QApplication::focusWidget() && p->isAncestorOf(QApplication::focusWidget())) << c.cCaso;
        EXPECT_EQ(f1(), c.nAyuda) << c.cCaso;
        // The page's topic is a page of the help beside the program.
        EXPECT_TRUE(QFile::exists(QStringLiteral(TABULON_SOURCE_DIR "/help/%1.html").arg(c.nAyuda))) << c.cCaso;
    }
    EXPECT_TRUE(oRec->aShown.isEmpty()) << oRec->aShown.value(0).cText.toStdString();
}

// Ctrl+D opens the journal with the focus in its date: the date typed at
// once is the one shown. A click into it and a date typed are taken too,
// and a click on the month of the focused date lets the month be retyped.
TEST_F(Muestra, LaFechaDelDiarioTomaLoQueSeTeclea)
{
    TScopedRecordingPresenter oRec;
    const int nAnio = OSRV->Periodo();
    QTest::keyClick(oMain.get(), Qt::Key_D, Qt::ControlModifier);
    auto* p = qobject_cast<TFldApuntes*>(oMain->CurrentPage());
    ASSERT_NE(p, nullptr);
    ESPERA_QUE(QApplication::focusWidget() == p->oDatFecha, 5000);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("15%1%2").arg(2, 2, 10, QLatin1Char('0')).arg(nAnio));
    EXPECT_EQ(p->oDatFecha->date(), QDate(nAnio, 2, 15));

    p->oCboTipo->setFocus();
    ASSERT_NE(QApplication::focusWidget(), p->oDatFecha);
    QLineEdit* e = p->oDatFecha->findChild<QLineEdit*>();
    ASSERT_NE(e, nullptr);
    QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(e->width() - 4, e->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), p->oDatFecha);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0103%1").arg(nAnio));
    EXPECT_EQ(p->oDatFecha->date(), QDate(nAnio, 3, 1));

    QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(4 + e->fontMetrics().horizontalAdvance(QStringLiteral("01-0")), e->height() / 2));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("04"));
    EXPECT_EQ(p->oDatFecha->date(), QDate(nAnio, 4, 1));
}

// In a new entry, Tab from the date opens the first line, as Insert does:
// the account typed next is that line's, never thrown away.
TEST_F(Muestra, TabDesdeLaFechaDelAsientoAbreLaPrimeraLinea)
{
    TScopedRecordingPresenter oRec;
    auto* p = qobject_cast<TFldAsiento*>(oMain->OpenFolderPage(QStringLiteral("Asiento"), false));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->Alta());
    p->oDatFecha->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), p->oDatFecha);
    QTest::keyClick(p->oDatFecha, Qt::Key_Tab);
    Procesa();
    QWidget* f = QApplication::focusWidget();
    ASSERT_TRUE(f && f != p->oBrowse && p->oBrowse->isAncestorOf(f)) << (f ? f->metaObject()->className() : "nada");
    EXPECT_EQ(p->oBrowse->currentIndex().row(), 0);
    Teclea(QStringLiteral("5720000000"));
    EXPECT_GE(p->oEd.nLineas(), 1);
    EXPECT_EQ(p->oEd.Valor(0, TAsientoContable::CUENTA).toString(), QStringLiteral("5720000000"));
    EXPECT_TRUE(oRec->aShown.isEmpty()) << oRec->aShown.value(0).cText.toStdString();
}

// A date typed whole replaces the date shown: in the next entry after a
// save (Alt+A), and after a click on its day, its month or its year.
TEST_F(Muestra, UnaFechaTecleadaEnteraSustituyeALaAnterior)
{
    TScopedRecordingPresenter oRec;
    const int nAnio = OSRV->Periodo();
    TFldAsiento* p = AsientoSinGrabar();
    ASSERT_NE(p, nullptr);
    // The balancing line.
    Teclea(QStringLiteral("5700000000"));
    Teclea(QStringLiteral("Cobro"));
    Teclea(QStringLiteral("-"));
    Teclea(QStringLiteral("100"));
    ASSERT_TRUE(p->oBtnOk->isEnabled()) << p->oEd.nLineas();
    p->oBtnOk->click();  // "&Aceptar", Alt+A
    Procesa();
    ASSERT_TRUE(oRec->aShown.isEmpty()) << oRec->aShown.value(0).cText.toStdString();
    ASSERT_EQ(p->oEd.nLineas(), 0);  // saved: a new entry
    ASSERT_EQ(QApplication::focusWidget(), p->oDatFecha);
    auto fecha = [&](int nDia, int nMes) { return QStringLiteral("%1%2%3").arg(nDia, 2, 10, QLatin1Char('0')).arg(nMes, 2, 10, QLatin1Char('0')).arg(nAnio); };
    QTest::keyClicks(p->oDatFecha, fecha(9, 12));
    EXPECT_EQ(p->oDatFecha->date(), QDate(nAnio, 12, 9));

    QLineEdit* e = p->oDatFecha->findChild<QLineEdit*>();
    ASSERT_NE(e, nullptr);
    const QFontMetrics fm = e->fontMetrics();
    const int nIzq = 4;  // the edit's text margin
    const struct {
        const char* cParte;
        QString cAntes;  // the text before the clicked digit
        int nDia, nMes;
    } aCasos[] = {
        {"día", QString(), 3, 2},
        {"mes", QStringLiteral("03-0"), 17, 11},
        {"año", QStringLiteral("17-11-20"), 28, 6},
    };
    for (const auto& c : aCasos) {
        QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier,
                          QPoint(nIzq + fm.horizontalAdvance(c.cAntes) + 2, e->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), p->oDatFecha) << c.cParte;
        QTest::keyClicks(p->oDatFecha, fecha(c.nDia, c.nMes));
        EXPECT_EQ(p->oDatFecha->date(), QDate(nAnio, c.nMes, c.nDia)) << c.cParte;
    }
    // Leaving the field keeps what was typed.
    QTest::keyClick(p->oDatFecha, Qt::Key_Tab);
    Procesa();
    EXPECT_EQ(p->oEd.dFecha, QDate(nAnio, 6, 28));
    EXPECT_TRUE(oRec->aShown.isEmpty()) << oRec->aShown.value(0).cText.toStdString();
}

// A process typed on the process page and not saved is asked about as any
// editor's work: by Escape, by closing its tab and by changing company;
// "Cancelar" keeps it.
TEST_F(Muestra, ElProcesoSinGuardarSePreguntaAlCerrar)
{
    const struct {
        const char* cComo;
        std::function<void(TFldScript*)> bCierra;
    } aCasos[] = {
        {"Escape", [](TFldScript* p) { QTest::keyClick(p->oEditor, Qt::Key_Escape); }},
        {"pestaña", [&](TFldScript* p) { oMain->CloseTab(oMain->oFolder->indexOf(p)); }},
        {"empresa", [&](TFldScript*) { oMain->CloseTabs(); }},
    };
    for (const auto& c : aCasos) {
        TScopedRecordingPresenter oRec;
        auto* p = qobject_cast<TFldScript*>(oMain->OpenFolderPage(QStringLiteral("Script"), false));
        ASSERT_NE(p, nullptr) << c.cComo;
        QPointer<TFldScript> oPag(p);
        p->oEditor->setFocus();
        QTest::keyClicks(p->oEditor, QStringLiteral("? 'hola'"));
        ASSERT_TRUE(p->lNeedSave()) << c.cComo;
        oRec->answer(VLM_CANCELAR);
        c.bCierra(p);
        Procesa();
        ASSERT_EQ(oRec->aShown.size(), 1) << c.cComo;
        EXPECT_EQ(oRec->aShown.at(0).cText, QStringLiteral("¿Desea guardar los cambios?")) << c.cComo;
        ASSERT_TRUE(oPag) << c.cComo;
        EXPECT_EQ(p->oEditor->toPlainText(), QStringLiteral("? 'hola'")) << c.cComo;
        oRec->answer(VLM_NO);
        oMain->CloseTab(oMain->oFolder->indexOf(p));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(oPag) << c.cComo;
    }
}

// F2 presses the focused field's own button: the entry's account cell and
// the invoice's customer open their pickers. Ctrl+A with a grid focused
// opens the assets, as the menu says, instead of selecting the grid.
TEST_F(Muestra, F2YCtrlAConUnaRejillaConElFoco)
{
    TScopedRecordingPresenter oRec;
    oMain->FormInitialize();  // the program's keys, as at start
    Procesa();
    {
        TModalHelper oModal;
        oModal.Paso([](QWidget* w) {
            auto* o = qobject_cast<TFrmSelCuenta*>(w);
            EXPECT_TRUE(o) << w->metaObject()->className();
            // Its "+" makes the missing account without leaving the entry.
            if (o)
                EXPECT_TRUE(o->oDbNav->button(TVlmNavigator::BtnInsert)->isEnabled());
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
        });
        auto* p = qobject_cast<TFldAsiento*>(oMain->OpenFolderPage(QStringLiteral("Asiento"), false));
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->Alta());
        p->oBrowse->setFocus();
        QTest::keyClick(p->oBrowse, Qt::Key_Insert);
        Procesa();
        QWidget* f = QApplication::focusWidget();
        ASSERT_TRUE(f && p->oBrowse->isAncestorOf(f));
        QTest::keyClicks(f, QStringLiteral("572"));
        QTest::keyClick(f, Qt::Key_F2);
        Procesa();
        EXPECT_EQ(oModal.nPasosHechos(), 1);
        EXPECT_EQ(oModal.nInesperados(), 0) << oModal.aInesperados().join(QStringLiteral(", ")).toStdString();
        oRec->answer(VLM_NO);
        oMain->CloseTab(oMain->oFolder->indexOf(p));
    }
    {
        TModalHelper oModal;
        oModal.Paso([](QWidget* w) {
            EXPECT_TRUE(qobject_cast<TFrmSelTercero*>(w)) << w->metaObject()->className();
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
        });
        auto* p = qobject_cast<TFldFactura*>(oMain->OpenFolderPage(QStringLiteral("Factura"), false));
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(p->Alta());
        p->oEdSujeto->setFocus();
        QTest::keyClick(p->oEdSujeto, Qt::Key_F2);
        Procesa();
        EXPECT_EQ(oModal.nPasosHechos(), 1);
        EXPECT_EQ(oModal.nInesperados(), 0) << oModal.aInesperados().join(QStringLiteral(", ")).toStdString();
        oRec->answer(VLM_NO);
        oMain->CloseTab(oMain->oFolder->indexOf(p));
    }
    QTest::keyClick(oMain.get(), Qt::Key_D, Qt::ControlModifier);
    TFormFolder* d = oMain->CurrentPage();
    ASSERT_TRUE(d && d->oBrowse);
    d->oBrowse->setFocus();
    Procesa();
    auto* g = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
    ASSERT_NE(g, nullptr);
    QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
    Procesa();
    ASSERT_NE(oMain->CurrentPage(), nullptr);
    EXPECT_EQ(oMain->CurrentPage()->cKey, QStringLiteral("Activos"));
}

// The side panel can be read in every theme, as chosen and at the next
// start (a main window made with the theme already set).
TEST_F(Muestra, ElPanelLateralSeLeeEnCadaTema)
{
    TScopedRecordingPresenter oRec;
    QTest::keyClick(oMain.get(), Qt::Key_D, Qt::ControlModifier);
    Procesa();
    for (const QString& cTema : VLMTHEMEMANAGER()->GetThemes(true)) {
        VLMTHEMEMANAGER()->SetTheme(cTema);
        Procesa();
        ASSERT_TRUE(oMain->oExpBar && oMain->oExpBar->isVisible()) << cTema.toStdString();
        const QStringList a = contraste::Ilegibles(oMain->oExpBar->window());
        EXPECT_TRUE(a.isEmpty()) << cTema.toStdString() << ":\n" << a.join('\n').toStdString();
        // The options' icons stand out from the pane as their captions do.
        int nIconos = 0;
        for (QListWidget* l : oMain->oExpBar->findChildren<QListWidget*>()) {
            for (int i = 0; i < l->count() && i < 4; ++i) {
                QListWidgetItem* it = l->item(i);
                if (it->icon().isNull() || it->isSelected() || !l->isVisible())
                    continue;
                const QRect r = l->visualItemRect(it);
                const QRect z(r.left(), r.top(), l->iconSize().width() + 8, r.height());
                const double n = contraste::RazonTexto(l->viewport()->grab(z).toImage());
                EXPECT_GE(n, 3.0) << cTema.toStdString() << ": " << it->text().toStdString();
                ++nIconos;
            }
        }
        EXPECT_GT(nIconos, 0) << cTema.toStdString();
        TMainPrueba oOtra;
        oOtra.nSplashMs = 0;
        oOtra.resize(1280, 800);
        oOtra.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&oOtra));
        const QStringList b = contraste::Ilegibles(&oOtra);
        EXPECT_TRUE(b.isEmpty()) << cTema.toStdString() << " al iniciar:\n" << b.join('\n').toStdString();
    }
}

// Every page fits a 1280 by 800 screen: opening it, and the names shown in
// it filling in, never make the main window need more than 1280 by 800
// points, and the window itself never grows.
TEST_F(Muestra, CadaPaginaCabeEn1280)
{
    TScopedRecordingPresenter oRec;
    TModalHelper oModal;  // a page that asks something at opening is answered "Cancelar"
    QStringList aAnchas, aAbiertas;
    for (const QString& cClase : TPageRegistry::RegisteredClasses()) {
        const QString cKey = cClase.mid(4);
        QPointer<TFormFolder> p = oMain->OpenFolderPage(cKey, false);
        Procesa();
        if (!p)  // refused, or a page that closes itself when it has nothing to show
            continue;
        aAbiertas << cKey;
        // The ledger as it is read: the bank's account over the whole year.
        if (auto* x = qobject_cast<TFldExtracto*>(p.data())) {
            x->CargaCuenta(QStringLiteral("5720000000"), QStringLiteral("Bancos e instituciones de crédito c/c vista, euros"));
            x->SetPeriodo(0);
        }
        // Names filling in (an account's, a third party's) never widen it.
        for (QLabel* l : p->findChildren<QLabel*>())
            if (auto* o = dynamic_cast<TVlmNoEdit*>(l); o && o->cPicture().isEmpty())
                o->setValue(QStringLiteral("Hacienda Pública, acreedora por retenciones practicadas a profesionales"));
        Procesa();
        const QSize oMin = oMain->minimumSizeHint();
        const QSize oPag = p ? p->minimumSizeHint() : QSize();
        if (oMin.width() > 1280 || oPag.width() > 1280 || oMin.height() > 800 || oMain->size() != QSize(1280, 800))
            aAnchas << QStringLiteral("%1 (ventana %2x%3 necesita %4x%5, página %6x%7)")
                           .arg(cKey).arg(oMain->width()).arg(oMain->height()).arg(oMin.width()).arg(oMin.height())
                           .arg(oPag.width()).arg(oPag.height());
        oRec->answer(VLM_NO);
        if (p)
            oMain->CloseTab(oMain->oFolder->indexOf(p));
        Procesa();
    }
    EXPECT_GE(aAbiertas.size(), 20) << aAbiertas.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(aAnchas.isEmpty()) << aAnchas.join(QStringLiteral("; ")).toStdString();
}

// Balances > Situación, Calcular, a click in the grid, Ctrl+End, then the
// accounts (Ctrl+U) or the parties (Ctrl+T): the window keeps its size.
TEST_F(Muestra, LaSituacionCalculadaNoEnsanchaLaVentana)
{
    TScopedRecordingPresenter oRec;
    TModalHelper oModal;
    for (const Qt::Key nTecla : {Qt::Key_U, Qt::Key_T}) {
        TFormFolder* p = oMain->OpenFolderPage(QStringLiteral("BalSit"), false);
        ASSERT_NE(p, nullptr);
        auto* b = p->findChild<QAbstractButton*>(QStringLiteral("Calcular"));
        ASSERT_NE(b, nullptr);
        b->click();
        Procesa();
        ASSERT_NE(p->oBrowse, nullptr);
        ASSERT_GT(p->oBrowse->model()->rowCount(), 0);
        const QRect r = p->oBrowse->visualRect(p->oBrowse->model()->index(0, 0));
        QTest::mouseClick(p->oBrowse->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTest::keyClick(p->oBrowse, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), nTecla, Qt::ControlModifier);
        Procesa();
        EXPECT_EQ(oMain->size(), QSize(1280, 800)) << nTecla;
        EXPECT_LE(oMain->minimumSizeHint().width(), 1280) << nTecla;
        oMain->CloseTabs();
        Procesa();
    }
    EXPECT_EQ(oModal.nInesperados(), 0) << oModal.aInesperados().join(QStringLiteral(", ")).toStdString();
}

// The portfolio grid gives the spare width of the screen to the names, and
// never less than a name's own width.
TEST_F(Muestra, LaCarteraDaElEspacioLibreALosNombres)
{
    TScopedRecordingPresenter oRec;
    oMain->resize(1600, 900);
    TFormFolder* p = oMain->OpenFolderPage(QStringLiteral("CobrosPagos"));
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->oBrowse, nullptr);
    QHeaderView* h = p->oBrowse->horizontalHeader();
    const int nNombre = 4;
    ASSERT_EQ(p->oBrowse->model()->headerData(nNombre, Qt::Horizontal).toString(), QStringLiteral("Nombre"));
    const int nMuestra = p->oBrowse->fontMetrics().horizontalAdvance(QStringLiteral("Construcciones Lázaro")) + 18;
    // Wide: the columns fill the grid, the rest is the name's.
    ESPERA_QUE(h->sectionSize(nNombre) > nMuestra, 5000);
    EXPECT_GE(h->length(), p->oBrowse->viewport()->width() - 1);
    // Narrow: the name keeps its own width and the grid scrolls.
    oMain->resize(1280, 800);
    ESPERA_QUE(h->sectionSize(nNombre) == nMuestra, 5000);
}

// A new invoice: a grey "Aceptar" says what it waits for, and closing the
// half-typed invoice with "Sí" tells why it cannot be saved yet and keeps it.
TEST_F(Muestra, LaFacturaDiceQueFaltaYNoSePierdeAlCerrar)
{
    TScopedRecordingPresenter oRec;
    auto* p = qobject_cast<TFldFactura*>(oMain->OpenFolderPage(QStringLiteral("Factura"), false));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->Alta());
    Procesa();
    EXPECT_FALSE(p->oBtnOk->isEnabled());
    EXPECT_EQ(p->oBtnOk->toolTip(), QStringLiteral("Falta el documento"));
    p->oEdDocum->setFocus();
    QTest::keyClicks(p->oEdDocum, QStringLiteral("F-2041"));
    QTest::keyClick(p->oEdDocum, Qt::Key_Tab);
    Procesa();
    EXPECT_FALSE(p->oBtnOk->isEnabled());
    EXPECT_EQ(p->oBtnOk->toolTip(), QStringLiteral("Falta el proveedor"));

    QPointer<TFldFactura> oPagina(p);
    oRec->answer(VLM_SI);
    oMain->CloseTab(oMain->oFolder->indexOf(p));
    Procesa();
    ASSERT_EQ(oRec->aShown.size(), 2);
    EXPECT_EQ(oRec->aShown.at(0).cText, QStringLiteral("¿Desea guardar los cambios?"));
    EXPECT_EQ(oRec->aShown.at(1).cText, QStringLiteral("La factura no puede grabarse todavía: falta el proveedor."));
    ASSERT_TRUE(oPagina);
    EXPECT_EQ(oPagina->oEdDocum->text(), QStringLiteral("F-2041"));
}

// Actions that close the company: Fichero > Empresas says so first and
// "No" keeps it open; a forced update the user cancels is no error and
// leaves the company open.
TEST_F(Muestra, CerrarLaEmpresaSeAvisaYUnaActualizacionCanceladaLaDejaAbierta)
{
    {
        TScopedRecordingPresenter oRec;
        oRec->answer(VLM_NO);
        oMain->Empresas();
        ASSERT_EQ(oRec->aShown.size(), 1);
        EXPECT_EQ(oRec->aShown.at(0).nKind, TVlmMsgRequest::YesNo);
        EXPECT_TRUE(oRec->aShown.at(0).cText.contains(TEmpresaPrueba::Fichero()));
        EXPECT_TRUE(OSRV->HayEmpresaActiva());
        EXPECT_EQ(oMain->oFolder->count(), 0);
    }
    TScopedRecordingPresenter oRec;
    int nAsistente = 0;
    TAsistenteActualiza bPrevio = AsistenteActualiza();
    AsistenteActualiza() = [&](TContaServicios&, QString&) {
        ++nAsistente;  // the user closes the wizard without updating
        return false;
    };
    oMain->ForzarActualizacion();
    AsistenteActualiza() = bPrevio;
    EXPECT_EQ(nAsistente, 1);
    EXPECT_TRUE(oRec->aShown.isEmpty()) << oRec->aShown.value(0).cText.toStdString();
    EXPECT_TRUE(OSRV->HayEmpresaActiva());
    EXPECT_EQ(OSRV->Empresa(), TEmpresaPrueba::Nombre());
}

// The window as it first starts, before any size is saved: its own minimum
// must not squeeze the button bar, whose captions would then be cut at both
// ends ("etencione", "3alance").
TEST_F(Muestra, LaBarraDeBotonesSeVeEnteraAlArrancar)
{
    TMainPrueba oNueva;
    oNueva.nSplashMs = 0;
    oNueva.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&oNueva));
    Procesa();
    const int nPantalla = oNueva.screen()->availableGeometry().width();
    int nBarra = 0;
    for (QToolButton* b : oNueva.aButtons())
        nBarra += b->sizeHint().width();
    // A screen narrower than the bar itself cuts it; the window still fits.
    if (nBarra + 100 <= nPantalla)
        for (QToolButton* b : oNueva.aButtons())
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    EXPECT_LE(oNueva.width(), nPantalla);
    EXPECT_LE(oNueva.height(), oNueva.screen()->availableGeometry().height());
}

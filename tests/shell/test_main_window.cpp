/*
 * Tests the main window TFrmMain against a temporary test company (TTestCompany), with test pages
 * registered in TPageRegistry, message boxes captured by TScopedRecordingPresenter, and HTTP
 * replaced by a fake. The tests cover opening pages by key as single or multiple instances, the
 * information panel, refusals without a company or without rights, menu enabling, the button mask,
 * the left bar, start-up handling of an error log, saving and reloading preferences, the splash
 * window, page navigation and closing, and checking a download's digest. Each test declares
 * TFinTema first; locals are destroyed in reverse order, so the theme manager ends only after the
 * windows that use it.
 */
#include <gtest/gtest.h>

#include "platform/error/VelmarError.h"
#include "platform/ui/VlmMsg.h"
#include "services/Pitido.h"
#include "services/TContaServicios.h"
#include "shell/Publisher.h"
#include "shell/SettingsFiles.h"
#include "shell/TFormFolder.h"
#include "platform/sql/SqlDatabase.h"
#include "services/Actualiza.h"
#include "services/DbKey.h"
#include "services/TemplateDb.h"
#include "shell/StartUp.h"
#include "shell/TFrmAbout.h"
#include "shell/TFrmMain.h"
#include "shell/TPageRegistry.h"
#include "tests/support/Espera.h"
#include "tests/support/TTestCompany.h"

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QApplication>
#include <QFile>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include "components/TVlmThemeManager.h"

// The theme manager made by the windows of a test is ended with it, so
// tests that run later find the program as it was.
struct TFinTema {
    // Ends the theme manager when the guard goes out of scope.
    ~TFinTema() { vlmThemeManagerEnd(); }
};

namespace {

// A page as later subsystems write them: built in CreateForm.
class TFldPrueba : public TFormFolder {
public:
    TFldPrueba(TVlmTabsFolder* oFolder, TFormFolder* oFrom) : TFormFolder(oFolder, QStringLiteral("Prueba"), oFrom) {}
    // Builds the page's content, a layout holding one label, so the test has a page with visible
    // widgets.
    void CreateForm() override
    {
        auto* l = new QVBoxLayout(this);
        l->addWidget(new QLabel(QStringLiteral("Página de prueba"), this));
    }
};

// A page with a text of its own for the "Información" panel.
class TFldConInfo : public TFormFolder {
public:
    TFldConInfo(TVlmTabsFolder* oFolder, TFormFolder* oFrom) : TFormFolder(oFolder, QStringLiteral("ConInfo"), oFrom)
    {
        // Set in the constructor; the main window is expected to show this text in oLblInfo while
        // the page is selected.
        cInfo = QStringLiteral("Texto propio de la página");
    }
};

// A page with lists of its own that says nothing of the panel.
class TFldListasPropias : public TFormFolder {
public:
    TFldListasPropias(TVlmTabsFolder* oFolder, TFormFolder* oFrom)
        : TFormFolder(oFolder, QStringLiteral("ListasPropias"), oFrom)
    {
    }
    // Replaces the option lists with a single "Otros" entry that closes the tab. No cInfo is set,
    // so the panel is expected to be empty and hidden for this page.
    void SetOptionLists() override
    {
        // oFrmMain() may give null; the list is set only when the page sits inside a main window.
        if (IFrmMain* o = oFrmMain())
            o->SetOptionList(IFrmMain::Otros, {{QStringLiteral("&Cerrar pestaña"), QStringLiteral("door"), [this] { Close(); }}});
    }
};

// Registers TFldPrueba under two keys. The destructor unregisters by the key prefixed with "TFld",
// as each pair here shows, so later tests find neither key.
struct TRegistroPruebas {
    TRegistroPruebas()
    {
        RegisterPage<TFldPrueba>(QStringLiteral("Prueba"));
        RegisterPage<TFldPrueba>(QStringLiteral("Apuntes"));
    }
    ~TRegistroPruebas()
    {
        TPageRegistry::Unregister(QStringLiteral("TFldPrueba"));
        TPageRegistry::Unregister(QStringLiteral("TFldApuntes"));
    }
};

// The endpoint as seen with no network at all; counts the attempts.
struct TSinRed {
    int nLlamadas = 0;
    // Keeps the transport that was installed before, so the destructor can put it back for later
    // tests.
    TTransporteHttp bPrevio;
    TSinRed()
    {
        // Every request is counted and answered with a host-resolution error, as with no network.
        bPrevio = SetTransporteHttp([this](const TPeticionHttp&) {
            ++nLlamadas;
            TRespuestaHttp r;
            r.cError = QStringLiteral("Could not resolve host");
            return r;
        });
    }
    ~TSinRed() { SetTransporteHttp(bPrevio); }
};

} // namespace

TEST(MainWindow, UniqueKeyReselectsAndMultiInstanceKeyOpensAnotherTab)
{
    TFinTema oFinTema;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TRegistroPruebas oReg;
    TFrmMain oMain(false);

    TFormFolder* p1 = oMain.OpenFolderPage(QStringLiteral("Prueba"));
    ASSERT_NE(p1, nullptr);
    EXPECT_EQ(p1->cKey, QStringLiteral("Prueba"));
    // Opening the same key with the default flag reselects the existing page instead of adding a
    // tab.
    TFormFolder* p2 = oMain.OpenFolderPage(QStringLiteral("Prueba"));
    EXPECT_EQ(p1, p2);
    EXPECT_EQ(oMain.oFolder->count(), 1);

    // Passing false allows another instance. Both Apuntes pages share cKey, the tab count rises to
    // 3, and the newest page becomes current.
    TFormFolder* a1 = oMain.OpenFolderPage(QStringLiteral("Apuntes"), false);
    TFormFolder* a2 = oMain.OpenFolderPage(QStringLiteral("Apuntes"), false);
    ASSERT_NE(a1, nullptr);
    ASSERT_NE(a2, nullptr);
    EXPECT_NE(a1, a2);
    EXPECT_EQ(oMain.oFolder->count(), 3);
    EXPECT_EQ(a2->cKey, a1->cKey);
    EXPECT_EQ(oMain.CurrentPage(), a2);

    // A key nobody registered opens nothing.
    EXPECT_EQ(oMain.OpenFolderPage(QStringLiteral("Remesas")), nullptr);
    EXPECT_EQ(oMain.oFolder->count(), 3);

    // Escape closes the selected page; closing the last one hides the page area.
    EXPECT_TRUE(oMain.TeclaMain(Qt::Key_Escape, Qt::NoModifier));
    // Closing a page deletes it later, so the posted DeferredDelete events are delivered before
    // the tabs are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(oMain.oFolder->count(), 2);
    // CloseTabs closes every remaining page; oGbNota is expected to show once no page is left.
    EXPECT_TRUE(oMain.CloseTabs());
    EXPECT_EQ(oMain.oFolder->count(), 0);
    EXPECT_TRUE(oMain.oGbNota->isVisibleTo(&oMain));
}

TEST(MainWindow, InformationPanelShowsTheSelectedPagesOwnText)
{
    TFinTema oFinTema;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    RegisterPage<TFldConInfo>(QStringLiteral("ConInfo"));
    RegisterPage<TFldListasPropias>(QStringLiteral("ListasPropias"));
    struct TFin {
        ~TFin()
        {
            TPageRegistry::Unregister(QStringLiteral("TFldConInfo"));
            TPageRegistry::Unregister(QStringLiteral("TFldListasPropias"));
        }
    } oFin;
    TFrmMain oMain(false);
    oMain.show();
    TFormFolder* pInfo = oMain.OpenFolderPage(QStringLiteral("ConInfo"));
    ASSERT_NE(pInfo, nullptr);
    EXPECT_EQ(oMain.oLblInfo->text(), QStringLiteral("Texto propio de la página"));
    // oSpInfo is shown when the selected page has its own text and hidden for one without.
    EXPECT_TRUE(oMain.oSpInfo->isVisibleTo(&oMain));
    TFormFolder* pListas = oMain.OpenFolderPage(QStringLiteral("ListasPropias"));
    ASSERT_NE(pListas, nullptr);
    EXPECT_EQ(oMain.oLblInfo->text(), QString());
    EXPECT_FALSE(oMain.oSpInfo->isVisibleTo(&oMain));
    pInfo->Select();
    // After reselecting, the label update is awaited for up to 5000 ms, as it may arrive through
    // queued events.
    ESPERA_IGUAL(oMain.oLblInfo->text(), QStringLiteral("Texto propio de la página"), 5000);
}

TEST(MainWindow, WithoutCompanyEveryPageButEmpresasIsRefused)
{
    TFinTema oFinTema;
    TTestCompany::TOptions o;
    // lOpen false creates the company but leaves it closed, so no company is active.
    o.lOpen = false;
    TTestCompany oCo(o);
    ASSERT_TRUE(oCo.isValid()) << oCo.error().toStdString();
    TRegistroPruebas oReg;
    TFrmMain oMain(false);
    // Message boxes are recorded instead of shown, so the refusals can be counted.
    TScopedRecordingPresenter oRec;

    EXPECT_EQ(oMain.OpenFolderPage(QStringLiteral("Prueba")), nullptr);
    // Both the direct open and the Ctrl+D shortcut are refused, giving the two recorded Info boxes
    // checked below.
    EXPECT_TRUE(oMain.TeclaMain(Qt::Key_D, Qt::ControlModifier));  // Ctrl+D: page Apuntes
    ASSERT_EQ(oRec->aShown.size(), 2);
    for (const auto& s : oRec->aShown) {
        EXPECT_EQ(s.cText, QStringLiteral("Debe seleccionar primero una empresa"));
        EXPECT_EQ(s.nKind, TVlmMsgRequest::Info);
    }
    EXPECT_EQ(oMain.oFolder->count(), 0);
    // A page opened without needing a company (as Empresas is) opens.
    EXPECT_NE(oMain.OpenFolderPage(QStringLiteral("Prueba"), true, false), nullptr);
    // Ctrl+I is taken and does nothing.
    EXPECT_TRUE(oMain.TeclaMain(Qt::Key_I, Qt::ControlModifier));
    EXPECT_EQ(oRec->aShown.size(), 2);
    EXPECT_EQ(oMain.oFolder->count(), 1);
}

TEST(MainWindow, MenuEntriesOfPagesNotBuiltAreDisabled)
{
    TFinTema oFinTema;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    TRegistroPruebas oReg;
    TFrmMain oMain(false);
    // MenuAction finds an entry by its menu text.
    QAction* aDiarios = oMain.MenuAction(QStringLiteral("&Diarios contables"));
    QAction* aRemesas = oMain.MenuAction(QStringLiteral("Remesas &bancarias"));
    QAction* aRango = oMain.MenuAction(QStringLiteral("&Rango de trabajo"));
    ASSERT_TRUE(aDiarios && aRemesas && aRango);
    // Entry states are refreshed when a menu is about to show. In the second top-level menu,
    // Diarios has a registered page and stays enabled, while Remesas has none and is disabled.
    // Rango is disabled as long as no action is registered for it.
    emit oMain.oMenu->actions().at(1)->menu()->aboutToShow();
    EXPECT_TRUE(aDiarios->isEnabled());
    EXPECT_FALSE(aRemesas->isEnabled());
    EXPECT_FALSE(aRango->isEnabled());
    // The shortcut is appended to the entry's text after a tab.
    EXPECT_EQ(aDiarios->text(), QStringLiteral("&Diarios contables\tCtrl+D"));

    // A dialog registered later enables its entry and runs behind its guards.
    int nVeces = 0;
    TPageRegistry::RegisterAction(QStringLiteral("RangoTrabajo"), [&](QWidget*) { ++nVeces; });
    // After the action is registered, refreshing the first menu enables Rango. Triggering it
    // passes the guards, since a company is open, and calls the action exactly once.
    emit oMain.oMenu->actions().at(0)->menu()->aboutToShow();
    EXPECT_TRUE(aRango->isEnabled());
    aRango->trigger();
    EXPECT_EQ(nVeces, 1);
    TPageRegistry::UnregisterAction(QStringLiteral("RangoTrabajo"));
}

TEST(MainWindow, ButtonMaskHidesTheButtonsMarkedZero)
{
    TFinTema oFinTema;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    TFrmMain oMain(false);
    // The bar is expected to hold exactly 16 buttons; the mask cases rely on that count.
    ASSERT_EQ(oMain.aButtons().size(), 16);
    struct Caso {
        QString cMask;
        QList<int> aOcultos;  // 1-based
    };
    // Each case gives a mask and the 1-based buttons expected hidden. "0101" hides 1 and 3, and
    // positions past the mask stay shown. In "1x1 0" only the '0' hides button 5, while 'x' and
    // the space do not hide. A mask longer than 16 ignores its extra zeros. Every case expects
    // cButtonsBar to keep the mask as given.
    const QList<Caso> aCasos{{QStringLiteral("0101"), {1, 3}},
                             {QString(), {}},
                             {QStringLiteral("1x1 0"), {5}},
                             {QStringLiteral("11111111111111110000"), {}},
                             {QStringLiteral("0000000000000000"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}};
    for (const Caso& c : aCasos) {
        oMain.UpdButtonsBar(c.cMask);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(oMain.aButtons().at(i)->isHidden(), c.aOcultos.contains(i + 1))
                << c.cMask.toStdString() << " button " << i + 1;
        EXPECT_EQ(oMain.cButtonsBar, c.cMask);
    }
    EXPECT_EQ(oMain.aButtons().at(0)->text(), QStringLiteral("Salir"));
    EXPECT_EQ(oMain.aButtons().at(15)->text(), QStringLiteral("Bancos"));
}

TEST(MainWindow, LeftBarHidesAtFivePixelsAndComesBackAt200)
{
    TFinTema oFinTema;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    TRegistroPruebas oReg;
    TFrmMain oMain(false);
    oMain.resize(1000, 700);
    oMain.show();
    ASSERT_NE(oMain.OpenFolderPage(QStringLiteral("Prueba")), nullptr);
    EXPECT_TRUE(oMain.LeftBarVisible());
    // 120 px keeps the bar; 5 px hides it and clears lShowLeftBar; toggling brings it back 200 px
    // wide.
    oMain.SplitterMoved(120);
    EXPECT_TRUE(oMain.LeftBarVisible());
    oMain.SplitterMoved(5);
    EXPECT_FALSE(oMain.LeftBarVisible());
    EXPECT_FALSE(oMain.lShowLeftBar);
    oMain.ToggleLeftBar();
    EXPECT_TRUE(oMain.LeftBarVisible());
    EXPECT_EQ(oMain.oSplBar->sizes().value(0), 200);
}

TEST(MainWindow, StartUpWithAnErrorLogAndNoNetworkDeletesTheLogAndGoesOn)
{
    TFinTema oFinTema;
    // Runs the start-up twice, answering the recorded Yes/No question with yes and then with no.
    for (const int nRespuesta : {VLM_SI, VLM_NO}) {
        TTestCompany oCo;
        ASSERT_TRUE(oCo.isValid());
        const QString cLog = errorLogPath();
        // The log path lies inside the test company's root, so the file lives in the temporary
        // tree.
        ASSERT_TRUE(cLog.startsWith(oCo.root()));
        {
            QFile f(cLog);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("**** Error ****\r\n");
        }
        TSinRed oRed;
        TScopedRecordingPresenter oRec;
        oRec->answer(nRespuesta);
        TFrmMain oMain(false);
        oMain.nSplashMs = 0;
        oMain.show();
        // FormInitialize runs the start-up steps, including the check of the error log written
        // above.
        oMain.FormInitialize();
#ifndef NDEBUG
        // A build with debugging information neither sends nor deletes the log.
        EXPECT_TRUE(QFile::exists(cLog));
        EXPECT_EQ(oRed.nLlamadas, 0);
        EXPECT_TRUE(oMain.windowTitle().endsWith(QStringLiteral(" (VERSION CON INFORMACION DE DEPURACION)")));
        continue;
#endif
        // In a release build the log is deleted whatever the answer. Yes makes one HTTP attempt
        // and shows the send-failure box second; no makes none.
        EXPECT_FALSE(QFile::exists(cLog));
        ASSERT_GE(oRec->aShown.size(), 1);
        EXPECT_EQ(oRec->aShown.at(0).nKind, TVlmMsgRequest::YesNo);
        if (nRespuesta == VLM_SI) {
            EXPECT_EQ(oRed.nLlamadas, 1);
            ASSERT_GE(oRec->aShown.size(), 2);
            EXPECT_EQ(oRec->aShown.at(1).cText, QStringLiteral("No se pudo enviar el archivo del error a soporte técnico"));
        } else {
            EXPECT_EQ(oRed.nLlamadas, 0);  // nothing leaves without consent
        }
        EXPECT_TRUE(oMain.isVisible());
        EXPECT_TRUE(oMain.isEnabled());
    }
}

TEST(MainWindow, ClosingWritesThePreferencesAndTheNextStartReopensTheCompany)
{
    TFinTema oFinTema;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    {
        TRegistroPruebas oReg;
        TFrmMain oMain(false);
        oMain.nSplashMs = 0;
        oMain.show();
        // Mask "0111" hides button 1 and the toggle hides the top bar. Closing writes both to the
        // user file, where LeePreferencias reads them back together with the open company's path.
        oMain.UpdButtonsBar(QStringLiteral("0111"));
        oMain.ToggleButtonBar();
        ASSERT_NE(oMain.OpenFolderPage(QStringLiteral("Prueba")), nullptr);
        // close succeeds and closes every page.
        EXPECT_TRUE(oMain.close());
        EXPECT_EQ(oMain.oFolder->count(), 0);
    }
    const TIniFile oIni(OSRV->cUserFile());
    const TPreferenciasUsuario o = LeePreferencias(oIni);
    EXPECT_EQ(o.cButtonsBar, QStringLiteral("0111"));
    EXPECT_FALSE(o.lShowTopBar);
    EXPECT_EQ(o.cFilename, oCo.companyPath());

    // Next start: the company is closed; initialising reopens it.
    OSRV->CerrarEmpresa(false);
    ASSERT_FALSE(OSRV->HayEmpresaActiva());
    TScopedRecordingPresenter oRec;
    TFrmMain oMain(false);
    oMain.nSplashMs = 0;
    oMain.show();
    oMain.FormInitialize();
    EXPECT_TRUE(OSRV->HayEmpresaActiva());
    EXPECT_TRUE(oMain.windowTitle().startsWith(QStringLiteral("Tabulon Local - Empresa.db (2024)")))
        << oMain.windowTitle().toStdString();
    EXPECT_TRUE(oMain.aButtons().at(0)->isHidden());
    EXPECT_FALSE(oMain.oBevButtons->isVisibleTo(&oMain));
}

TEST(MainWindow, SplashDisablesTheWindowUntilItClosesAndOnlyAClickRunsTheVersionCheck)
{
    TFinTema oFinTema;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    TFrmMain oMain(false);
    oMain.show();
    // First the splash closes when its timer fires, then by a click. In both cases the window
    // stays disabled while the splash lives. OnMyClose, the version check, is expected to run only
    // on the click.
    for (const bool lClick : {false, true}) {
        int nChecks = 0;
        TFrmAbout* o = oMain.FrmAbout(true);
        ASSERT_NE(o, nullptr);
        o->OnMyClose = [&] { ++nChecks; };
        EXPECT_FALSE(oMain.isEnabled());
        EXPECT_TRUE(o->oTimer()->isActive());
        EXPECT_EQ(o->oTimer()->interval(), 5000);
        QPointer<TFrmAbout> p(o);
        if (lClick) {
            o->MyClose();
        } else {
            // Restarts the timer at 1 ms and processes events until the splash is gone or 5 s
            // pass.
            o->oTimer()->start(1);  // the 5 seconds, shortened
            QElapsedTimer t;
            t.start();
            while (p && p->isVisible() && t.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // The splash is deleted later, so posted deletes are delivered before the QPointer is
        // checked for null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(p.isNull());
        EXPECT_TRUE(oMain.isEnabled());
        EXPECT_EQ(nChecks, lClick ? 1 : 0);
    }
}

TEST(MainWindow, AltArrowsWrapAroundThePagesAndARefusingPageKeepsTheWindowOpen)
{
    TFinTema oFinTema;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    TRegistroPruebas oReg;
    TFrmMain oMain(false);
    oMain.nSplashMs = 0;
    oMain.show();
    // Tabs in order: a, a second Apuntes, c. Alt+Right from c, the last, wraps to a, and Alt+Left
    // from a wraps back to c.
    TFormFolder* a = oMain.OpenFolderPage(QStringLiteral("Apuntes"), false);
    oMain.OpenFolderPage(QStringLiteral("Apuntes"), false);
    TFormFolder* c = oMain.OpenFolderPage(QStringLiteral("Prueba"));
    ASSERT_EQ(oMain.CurrentPage(), c);
    EXPECT_TRUE(oMain.TeclaMain(Qt::Key_Right, Qt::AltModifier));
    EXPECT_EQ(oMain.CurrentPage(), a);
    EXPECT_TRUE(oMain.TeclaMain(Qt::Key_Left, Qt::AltModifier));
    EXPECT_EQ(oMain.CurrentPage(), c);

    bool lDeja = false;
    // The handler returns true with lCanClose set from lDeja. While it refuses, the window must
    // stay open with all 3 tabs; once it allows, close succeeds and every tab goes.
    a->OnClose = [&](TFormFolder*, bool& lCanClose) {
        lCanClose = lDeja;
        return true;
    };
    EXPECT_FALSE(oMain.close());
    EXPECT_TRUE(oMain.isVisible());
    EXPECT_EQ(oMain.oFolder->count(), 3);
    lDeja = true;
    EXPECT_TRUE(oMain.close());
    EXPECT_EQ(oMain.oFolder->count(), 0);
}

TEST(MainWindow, DownloadedVersionIsKeptOnlyWhenItsDigestMatches)
{
    TFinTema oFinTema;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    QTemporaryDir oTmp;
    const QString cOrigen = oTmp.filePath(QStringLiteral("origen/TabulonLocal-2.0.exe"));
    QDir().mkpath(oTmp.filePath(QStringLiteral("origen")));
    QByteArray aBytes(200000, 'x');
    {
        QFile f(cOrigen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(aBytes);
    }
    // The SHA-256 hex digest of the source. The loop tries a wrong digest, "00ff", first and then
    // the right one.
    const QString cSha = QString::fromLatin1(QCryptographicHash::hash(aBytes, QCryptographicHash::Sha256).toHex());
    const QString cDestino = oTmp.filePath(QStringLiteral("escritorio/TabulonLocal-2.0.exe"));
    for (const bool lBuena : {false, true}) {
        TFrmMain oMain(false);
        // cCarpetaDescarga is where the downloaded file is expected to land.
        oMain.cCarpetaDescarga = oTmp.filePath(QStringLiteral("escritorio"));
        TScopedRecordingPresenter oRec;
        oRec->answer(VLM_NO);
        // The download runs asynchronously; the test waits up to 60 s for the boxes. A wrong
        // digest gives one error box and no file. The right digest keeps the file and asks to
        // install, answered No, and one more box follows. No ".part" file may remain in either
        // case.
        oMain.Descarga(QUrl::fromLocalFile(cOrigen).toString(), lBuena ? cSha : QStringLiteral("00ff"));
        const int nCajas = lBuena ? 2 : 1;
        ASSERT_TRUE(QTest::qWaitFor([&] { return oRec->aShown.size() >= nCajas; }, 60000));
        ASSERT_EQ(oRec->aShown.size(), nCajas);
        EXPECT_EQ(QFile::exists(cDestino), lBuena);
        EXPECT_FALSE(QFile::exists(cDestino + QStringLiteral(".part")));
        if (lBuena)
            EXPECT_EQ(oRec->aShown.at(0).cText,
                      QStringLiteral("La nueva versión de Tabulon ya ha sido descargada. ¿Desea instalarla inmediatamente?"));
        else
            EXPECT_TRUE(oRec->aShown.at(0).cText.startsWith(QStringLiteral("Error en descarga de nueva versión de Tabulon:")));
    }
}

TEST(StartUp, FirstRunBuildsTheMasterAndAnOlderMasterGetsTheNewTemplateBeside)
{
    QTemporaryDir oTmp;
    // The trailing slash lets file names be appended directly below.
    const QString cData = oTmp.filePath(QStringLiteral("Data/"));
    QString cError;
    // The first run creates General.db and no Defecto.db; a second call on an up-to-date master
    // changes nothing.
    ASSERT_TRUE(PreparaPlantillas(cData, &cError)) << cError.toStdString();
    EXPECT_TRUE(QFile::exists(cData + QStringLiteral("General.db")));
    EXPECT_FALSE(QFile::exists(cData + QStringLiteral("Defecto.db")));
    ASSERT_TRUE(PreparaPlantillas(cData, &cError));  // up to date: nothing more
    EXPECT_FALSE(QFile::exists(cData + QStringLiteral("Defecto.db")));
    {
        vsql::Database oDb;
        oDb.open(cData + QStringLiteral("General.db"), DbKey::value());
        // Removing the current version's row and adding version 22 makes General.db look older.
        // The next call is then expected to write Defecto.db beside it at TemplateDb::DbVersion.
        oDb.run(QStringLiteral("DELETE FROM Actualizaciones WHERE Version = ?"), {TemplateDb::DbVersion});
        oDb.run(QStringLiteral("INSERT INTO Actualizaciones (Version, Sustituir, SQL) VALUES (22, '', '')"));
    }
    ASSERT_TRUE(PreparaPlantillas(cData, &cError)) << cError.toStdString();
    int nVersion = 0;
    ASSERT_TRUE(VersionActualizaciones(cData + QStringLiteral("Defecto.db"), DbKey::value(), nVersion));
    EXPECT_EQ(nVersion, TemplateDb::DbVersion);
}

TEST(MainWindow, EnterMovesToTheNextControlOfADialogWhenChosen)
{
    TFinTema oFinTema;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    {
        TIniFile oIni(OSRV->cUserFile());
        // The preference is written before FormInitialize, which reads it.
        IniSet(oIni, IniUsuario::IntroNav, true);
    }
    TScopedRecordingPresenter oRec;
    TFrmMain oMain(false);
    oMain.nSplashMs = 0;
    oMain.show();
    oMain.FormInitialize();
    QDialog oDlg(&oMain);
    auto* e1 = new QLineEdit(&oDlg);
    auto* e2 = new QLineEdit(&oDlg);
    auto* l = new QVBoxLayout(&oDlg);
    l->addWidget(e1);
    l->addWidget(e2);
    oDlg.show();
    // The dialog is made active and the first field focused, with events processed so the focus is
    // really set before Enter is sent.
    QApplication::setActiveWindow(&oDlg);
    e1->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(e1->hasFocus());
    QKeyEvent oEnter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(e1, &oEnter);
    // With the preference on, Return on the first field moves focus to the next control.
    EXPECT_TRUE(e2->hasFocus());
    // Resets the application property so Enter behaves as usual in later tests.
    qApp->setProperty("lIntroNav", false);
}

TEST(MainWindow, WriteActionsStopForReadOnlyUsersAndCompanyActionsWithoutCompany)
{
    TFinTema oFinTema;
    TTestCompany oCo;
    ASSERT_TRUE(oCo.isValid());
    int nVeces = 0;
    TPageRegistry::RegisterAction(QStringLiteral("Regularizacion"), [&](QWidget*) { ++nVeces; });
    TFrmMain oMain(false);
    QAction* a = oMain.MenuAction(QStringLiteral("&Regularización contable"));
    ASSERT_NE(a, nullptr);
    {
        TScopedRecordingPresenter oRec;
        // With read-only rights the action must not run and a Stop box explains why. Rights with
        // write access let it run once, and with the company closed it is refused again with the
        // company message.
        OSRV->SetUserRights(false, true, false);  // read-only
        a->trigger();
        EXPECT_EQ(nVeces, 0);
        ASSERT_EQ(oRec->aShown.size(), 1);
        EXPECT_EQ(oRec->aShown.first().cText, QStringLiteral("No tiene derechos suficientes para realizar esa acción"));
        EXPECT_EQ(oRec->aShown.first().nKind, TVlmMsgRequest::Stop);
        OSRV->SetUserRights(true, false, false);
        a->trigger();
        EXPECT_EQ(nVeces, 1);
        OSRV->CerrarEmpresa(false);
        a->trigger();
        EXPECT_EQ(nVeces, 1);
        ASSERT_EQ(oRec->aShown.size(), 2);
        EXPECT_EQ(oRec->aShown.last().cText, QStringLiteral("Debe seleccionar primero una empresa"));
    }
    // Unregistering leaves the entry without an action for later tests.
    TPageRegistry::UnregisterAction(QStringLiteral("Regularizacion"));
}

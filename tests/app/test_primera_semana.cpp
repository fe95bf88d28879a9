// A bookkeeper's first days with the program, walked through the main window
// as a user does: a first company of one's own, typed work that is never
// thrown away, help on the page one is on, dates that take what is typed and
// pages that fit the screen.
#include <gtest/gtest.h>

#include "app/Registro.h"
#include "components/TVlmThemeManager.h"
#include "masters/empresas/TFrmEmpresas.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/Publisher.h"
#include "shell/TFormFolder.h"
#include "shell/TFrmMain.h"
#include "tests/masters/ModalHelper.h"
#include "tests/support/Espera.h"
#include "tests/support/TTestCompany.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace {

// Every page and action of the program, registered once for the binary.
void Registra()
{
    static const bool lHecho = [] {
        RegistraPrograma();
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

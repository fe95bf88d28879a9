// Pictures of the bank statement import and the posting rules for a look by
// eye: the sample company's bank, rules and April statement; the import
// dialog and its summary, the import page with each detail tab, the rules
// page, the ledger its active-account button opens, both tabs of the rule
// editor (and the page waiting beside it), the renumbering and the copy dialogs.
// Usage: tabulon_shot_bancos <output folder>

#include "ShotBancos.h"
#include "ShotComun.h"

#include "banks/RegistraBancos.h"
#include "banks/TFldBancosAuto.h"
#include "banks/TFldBancosImport.h"
#include "banks/TFrmBancosAuto.h"
#include "banks/TFrmBancosAutoExport.h"
#include "banks/TFrmBancosImport.h"
#include "banks/TFrmPrioridades.h"
#include "banks/core/EjemploBancos.h"
#include "journal/pages/TFldApuntes.h"
#include "services/TContaServicios.h"
#include "shell/TFormDataset.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTableWidget>
#include <QFile>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

namespace {

// Takes the picture of the modal window that opens next, then closes it.
void fotoModal(const QString& cFile, std::function<void(QWidget*)> bAntes = {}, int nResultado = 2)
{
    QTimer::singleShot(500, [=] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            std::fprintf(stderr, "no se abrió la ventana de %s\n", qPrintable(cFile));
            return;
        }
        if (bAntes)
            bAntes(w);
        shot::espera(200);
        shot::guarda(w, cFile);
        if (auto* d = qobject_cast<QDialog*>(w))
            d->done(nResultado);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shot::inicia();
    RegistraPaginasBancos();
    RegistraPaginasApuntes();   // the ledger the import page opens
    const QString cOut = shot::carpetaSalida(argc, argv);
    shot::Escena oEscena;
    if (!oEscena.prepara())
        return 1;
    TFrmMain& oMain = *oEscena.oMain;
    if (!shot::rellenaEmpresa({}, true))
        return 1;
    // The sample company brings the bank, its rules and April's statement.
    const QString cFile = OSRV->cRootDir() + bancos::FicheroExtractoEjemplo();
    if (!QFile::exists(cFile)) {
        std::fprintf(stderr, "no está el extracto de la empresa de prueba\n");
        return 1;
    }

    // The import dialog, its summary, then the page.
    {
        TFrmBancosImport oFrm(&oMain);
        oFrm.PonFichero(cFile);
        oFrm.show();
        shot::espera(300);
        shot::guarda(&oFrm, cOut + QStringLiteral("/bancos_importar_dialogo.png"));
        fotoModal(cOut + QStringLiteral("/bancos_importar_info.png"));
        oFrm.Info();
        oFrm.hide();
    }
    auto* p = qobject_cast<TFldBancosImport*>(oMain.OpenFolderPage(QStringLiteral("BancosImport"), true, false));
    if (!p) {
        std::fprintf(stderr, "no se abrió la pestaña de importación\n");
        return 1;
    }
    shot::cargaExtracto(p, &oMain, cFile);
    p->IrA(6);
    for (int i = 0; i < p->oTabs->count(); ++i) {
        p->IrA(i == 2 ? 6 : 0);
        p->oTabs->setCurrentIndex(i);
        shot::espera(200);
        shot::guarda(&oMain, cOut + QStringLiteral("/bancos_pagina_%1.png").arg(i + 1));
    }
    // The active account's ledger on the statement's dates, from its button.
    p->IrA(0);
    p->oTabs->setCurrentIndex(1);
    p->oLineas->setCurrentCell(0, 0);
    shot::espera(200);
    shot::guarda(&oMain, cOut + QStringLiteral("/bancos_pagina_cuenta_activa.png"));
    if (TFormFolder* x = p->VerExtracto()) {
        shot::espera(400);
        shot::guarda(&oMain, cOut + QStringLiteral("/bancos_extracto_cuenta_activa.png"));
        x->Close();
        p->Select();
        shot::espera(200);
    } else {
        std::fprintf(stderr, "no se abrió el extracto de la cuenta activa\n");
        return 1;
    }

    // The rules page and its dialogs.
    auto* r = qobject_cast<TFldBancosAuto*>(oMain.OpenFolderPage(QStringLiteral("BancosAuto"), true, false));
    if (!r) {
        std::fprintf(stderr, "no se abrió la pestaña de automatismos\n");
        return 1;
    }
    shot::espera(300);
    shot::guarda(&oMain, cOut + QStringLiteral("/bancos_reglas.png"));
    // The editor opens beside the page, which waits for it.
    for (const auto& [cAlias, nTab, cFoto] : {std::tuple{"COBROS", 0, "bancos_regla_filtro"},
                                              std::tuple{"COMISION", 1, "bancos_regla_script"}}) {
        r->IrAAlias(QString::fromLatin1(cAlias));
        r->EditRecord();
        shot::espera(400);
        TFrmBancosAuto* e = r->Editor();
        if (!e) {
            std::fprintf(stderr, "no se abrió el editor de %s\n", cAlias);
            return 1;
        }
        e->oTabs->setCurrentIndex(nTab);
        // At the right of the screen, the page's grid left in sight.
        const QRect rPantalla = QGuiApplication::primaryScreen()->availableGeometry();
        e->move(rPantalla.right() - e->frameGeometry().width() + 1, rPantalla.top() + 60);
        shot::espera(300);
        shot::guarda(e, cOut + QStringLiteral("/%1.png").arg(QString::fromLatin1(cFoto)));
        if (nTab == 0)
            QGuiApplication::primaryScreen()->grabWindow(0).save(cOut + QStringLiteral("/bancos_reglas_con_editor.png"));
        e->done(2);
        shot::espera(200);
    }
    fotoModal(cOut + QStringLiteral("/bancos_prioridades.png"));
    r->Reorganiza();
    {
        QList<QVariantList> aReglas;
        for (int i = 0; i < r->oRS->rowCount(); ++i)
            aReglas << QVariantList{r->oRS->value(i, QStringLiteral("Alias")), r->oRS->value(i, QStringLiteral("Nombre"))};
        TFrmBancosAutoExport oExp(&oMain, aReglas);
        oExp.show();
        shot::espera(300);
        shot::guarda(&oExp, cOut + QStringLiteral("/bancos_exportar.png"));
        oExp.hide();
    }
    for (const auto& s : oEscena.oQuiet->aShown)
        std::printf("mensaje: %s | %s\n", qPrintable(s.cTitle), qPrintable(s.cText));
    const int nFilas = p->oBrowse->model()->rowCount();
    std::printf("movimientos: %d\n", nFilas);
    oMain.CloseTabs();
    OSRV->End();
    return nFilas == 30 ? 0 : 2;
}

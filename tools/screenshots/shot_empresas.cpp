// Pictures of the companies tab and the company dialog for a look by eye:
// a throw-away data root with one company, the real main window, the
// "Empresas" tab, "Añadir" opening the dialog on a new company (its first
// page and its accounts page), then the tab listing the new file.
// Usage: tabulon_shot_empresas <output folder>

#include "ShotComun.h"

#include "components/TVlmControls.h"
#include "masters/empresas/TFldEmpresas.h"
#include "masters/empresas/TFrmEmpresas.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "shell/TFrmMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shot::inicia();
    RegistraPaginasEmpresas();
    const QString cOut = shot::carpetaSalida(argc, argv);
    shot::Escena oEscena;
    if (!oEscena.prepara())
        return 1;
    TFrmMain& oMain = *oEscena.oMain;
    TScopedRecordingPresenter& oQuiet = oEscena.oQuiet;
    if (!shot::rellenaEmpresa({}, false))
        return 1;
    auto* p = qobject_cast<TFldEmpresas*>(oMain.OpenFolderPage(QStringLiteral("Empresas"), true, false));
    if (!p) {
        std::fprintf(stderr, "no se abrió la pestaña Empresas\n");
        return 1;
    }
    shot::espera(300);
    shot::guarda(&oMain, cOut + QStringLiteral("/empresas_lista.png"));

    QTimer::singleShot(400, [&] {
        auto* f = qobject_cast<TFrmEmpresas*>(QApplication::activeModalWidget());
        if (!f) {
            std::fprintf(stderr, "no se abrió el diálogo\n");
            return;
        }
        qobject_cast<QLineEdit*>(f->Control(QStringLiteral("NOMBRE")))->setText(QStringLiteral("Ca Ñoño, S.L."));
        qobject_cast<QLineEdit*>(f->Control(QStringLiteral("NIF")))->setText(QStringLiteral("B12345678"));
        qobject_cast<QLineEdit*>(f->Control(QStringLiteral("DOMICILIO")))->setText(QStringLiteral("Calle Mayor, 1"));
        shot::espera(200);
        shot::guarda(f, cOut + QStringLiteral("/empresas_alta_basico.png"));
        for (int i = 0; i < f->oPaginas->count(); ++i) {
            f->oPaginas->setCurrentIndex(i);
            shot::espera(150);
            shot::guarda(f, cOut + QStringLiteral("/empresas_alta_") + QString::number(i + 1) + QStringLiteral(".png"));
        }
        f->oBtnOk->click();
    });
    p->AddRecord();
    shot::espera(300);
    shot::guarda(&oMain, cOut + QStringLiteral("/empresas_despues.png"));
    for (const auto& s : oQuiet->aShown)
        std::printf("mensaje: %s | %s\n", qPrintable(s.cTitle), qPrintable(s.cText));
    const int nFilas = p->oBrowse->model()->rowCount();
    std::printf("empresas: %d\n", nFilas);
    oMain.CloseTabs();
    OSRV->End();
    return nFilas == 2 ? 0 : 2;
}

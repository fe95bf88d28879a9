// Pictures of the third parties for a look by eye: the "Terceros" tab on
// the sample company's parties (a few hundred), every page of the dialog editing a natural
// person with withholding and a bank account, and the three tax-key windows
// with their rows.
// Usage: tabulon_shot_terceros <output folder>

#include "ShotComun.h"

#include "components/TVlmControls.h"
#include "masters/claves/TFrmAeatExtra.h"
#include "masters/claves/TFrmClaveOpInfo.h"
#include "masters/claves/TFrmPercepInfo.h"
#include "masters/terceros/TFldTerceros.h"
#include "masters/terceros/TFrmTerceros.h"
#include "platform/ui/VlmMsg.h"
#include "services/TContaServicios.h"
#include "services/TMyDataSource.h"
#include "shell/TFrmMain.h"

#include <QApplication>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    shot::inicia();
    RegistraPaginasTerceros();
    const QString cOut = shot::carpetaSalida(argc, argv);
    shot::Escena oEscena;
    if (!oEscena.prepara())
        return 1;
    TFrmMain& oMain = *oEscena.oMain;
    if (!shot::rellenaEmpresa({}, true))
        return 1;
    auto* p = qobject_cast<TFldTerceros*>(oMain.OpenFolderPage(QStringLiteral("Terceros"), true, false));
    if (!p) {
        std::fprintf(stderr, "no se abrió la pestaña Terceros\n");
        return 1;
    }
    shot::espera(300);
    shot::guarda(&oMain, cOut + QStringLiteral("/terceros_lista.png"));

    const qint64 nPersona = OSRV->GetDSEmpresa()
                                ->scalar(QStringLiteral("SELECT Codigo FROM Terceros WHERE Nombre = ?"),
                                         {QStringLiteral("Navarro Gil, Lucía")})
                                .toLongLong();
    if (nPersona <= 0) {
        std::fprintf(stderr, "falta el tercero de muestra\n");
        return 1;
    }
    p->SeleccionaCodigo(nPersona);
    int nPaginas = 0;
    QTimer::singleShot(400, [&] {
        auto* f = qobject_cast<TFrmTerceros*>(QApplication::activeModalWidget());
        if (!f) {
            std::fprintf(stderr, "no se abrió el diálogo\n");
            return;
        }
        for (int i = 0; i < f->oPaginas->count(); ++i) {
            f->oPaginas->setCurrentIndex(i);
            shot::espera(150);
            shot::guarda(f, cOut + QStringLiteral("/terceros_pagina_") + QString::number(i + 1) + QStringLiteral(".png"));
            ++nPaginas;
        }
        f->oBtnCancel->click();
    });
    p->EditRecord();

    TFrmPercepInfo oPercep(&oMain);
    oPercep.show();
    for (int r = 0; r < oPercep.oBrwClaves->model()->rowCount(); ++r)
        if (oPercep.oBrwClaves->model()->index(r, 0).data().toString() == QLatin1String("G"))
            oPercep.oBrwClaves->setCurrentIndex(oPercep.oBrwClaves->model()->index(r, 0));
    shot::espera(200);
    shot::guarda(&oPercep, cOut + QStringLiteral("/percepinfo.png"));
    oPercep.hide();

    TFrmClaveOpInfo oClave(&oMain);
    oClave.Prepara(QStringLiteral("SR"), 2);
    oClave.show();
    shot::espera(200);
    shot::guarda(&oClave, cOut + QStringLiteral("/claveop_regimen_emitidas.png"));
    oClave.Prepara(QStringLiteral("SF"), 1);
    shot::espera(150);
    shot::guarda(&oClave, cOut + QStringLiteral("/claveop_factura_recibidas.png"));
    oClave.hide();

    TFrmAeatExtra oExtra(&oMain);
    oExtra.nTipo = 2;
    auto oLista = std::make_shared<vsql::MemDataset>();
    oLista->loadFrom(OSRV->DatasetAeatIva(QStringLiteral("EX")));
    oExtra.SetLista(oLista);
    oExtra.SetClaves(QStringLiteral("F1"), QStringLiteral("01"));
    oExtra.show();
    for (int r = 0; r < oLista->rowCount(); ++r)
        if (!oLista->value(r, QStringLiteral("Valores")).toString().isEmpty()) {
            oExtra.oBrowse->setCurrentIndex(oExtra.oBrowse->model()->index(r, 1));
            break;
        }
    oExtra.BrwChange(true);
    shot::espera(200);
    shot::guarda(&oExtra, cOut + QStringLiteral("/aeatextra.png"));
    oExtra.hide();

    const int nFilas = p->oBrowse->model()->rowCount();
    std::printf("terceros: %d, páginas: %d\n", nFilas, nPaginas);
    oMain.CloseTabs();
    OSRV->End();
    return nFilas > 300 && nPaginas == 6 ? 0 : 2;
}
